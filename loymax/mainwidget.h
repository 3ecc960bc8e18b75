#pragma once

#include "ui/widgets/modulescreen.h"

namespace loymax {

// The Loymax dialogue's screen in the main window. Its named pages (1
// progress, 2 message, 3 payment confirmation) come with the dialogue; until
// then only the amount page is there.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    // 1, 2 or 3 for the named pages, 0 otherwise.
    int currentPage() const;

signals:
    void signalCloseCheque();
    void signalRefundCheque();
    void signalCancel();
};

} // namespace loymax

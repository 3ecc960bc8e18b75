#pragma once

#include "ui/widgets/modulescreen.h"

namespace loyalty {

// The loyalty-proxy dialogue's screen in the main window: the amount page,
// the wait page and the message page; their contents come with the
// dialogue.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

signals:
    void signalSubTotal();
    void signalCancel();
};

} // namespace loyalty

#pragma once

#include "ui/widgets/modulescreen.h"

namespace manzana {

// The Manzana dialogue's screen in the main window: six pages of which one
// is shown (0 amount, 1 progress, 2 message, 3 identification, 4 coupons,
// 5 card change). The pages' contents come with the dialogue.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    enum Page { AmountPage = 0, ProgressPage = 1, MessagePage = 2, IdentificationPage = 3, CouponsPage = 4,
                CardChangePage = 5 };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    // Pages outside 0..5 are ignored.
    void showPage(int page);
    int currentPage() const { return shownPage(); }

signals:
    void signalReject();
    void signalCommit();
    void signalCancel();
};

} // namespace manzana

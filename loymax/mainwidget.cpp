#include "loymax/mainwidget.h"

namespace loymax {

namespace {
constexpr int kLastNamedPage = 3;
} // namespace

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    auto *amountPage = new QWidget;
    amountPage->setFocusPolicy(Qt::StrongFocus);
    addPage(amountPage);
}

int MainWidget::currentPage() const
{
    const int page = shownPage();
    return page >= 1 && page <= kLastNamedPage ? page : 0;
}

} // namespace loymax

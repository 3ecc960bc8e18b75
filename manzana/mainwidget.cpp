#include "manzana/mainwidget.h"

#include <QStackedWidget>

namespace manzana {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    for (int page = AmountPage; page <= CardChangePage; ++page) {
        auto *widget = new QWidget;
        widget->setFocusPolicy(Qt::StrongFocus);
        addPage(widget);
    }
}

void MainWidget::showPage(int page)
{
    if (page >= AmountPage && page <= CardChangePage)
        pages()->setCurrentIndex(page);
}

} // namespace manzana

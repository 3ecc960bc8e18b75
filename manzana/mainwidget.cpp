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

void MainWidget::setDataSource(DataSource *source, DataModel *model)
{
    m_source = source;
    m_model = model;
}

void MainWidget::setIdentification(const QString &holder, const InfoMessage &info)
{
    m_holder = holder;
    m_info = info;
}

void MainWidget::reset()
{
    m_message.clear();
    m_progress.clear();
    m_holder.clear();
    m_info = InfoMessage();
    m_couponsCheck = false;
    showPage(AmountPage);
}

} // namespace manzana

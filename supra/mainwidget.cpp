#include "supra/mainwidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace supra {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    cardEdit = new QLineEdit(page);
    amountEdit = new QLineEdit(page);
    layout->addWidget(cardEdit);
    layout->addWidget(amountEdit);
    layout->addStretch(1);
    addPage(page);
    addInputLine(cardEdit);
    addInputLine(amountEdit);
}

} // namespace supra

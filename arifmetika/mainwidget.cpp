#include "arifmetika/mainwidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace arifmetika {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags)
    : ModuleScreen(false, parent, flags)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    input = new QLineEdit(page);
    layout->addWidget(input);
    layout->addStretch(1);
    addPage(page);
    addInputLine(input);
}

void MainWidget::enterScreen()
{
    input->setFocus(Qt::OtherFocusReason);
    input->grabKeyboard();
}

} // namespace arifmetika

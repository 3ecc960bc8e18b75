#include "ui/dialogs/productmarkwidget_touchscreen.h"

#include "ui/dialogs/touchbutton.h"
#include "ui/widgets/escapekey.h"

#include <QBoxLayout>
#include <QPushButton>

ProductMarkWidget_TouchScreen::ProductMarkWidget_TouchScreen(QWidget *parent, Qt::WindowFlags f)
    : ProductMarkWidget(parent, f)
{
    m_confirm = makeTouchButton(tr("Подтвердить"), this);
    m_denial = makeTouchButton(tr("Отменить"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_denial);
    mainLayout()->addLayout(buttons);
    connect(m_confirm, &QPushButton::clicked, this, &ProductMarkWidget::markEntered);
    connect(m_denial, &QPushButton::clicked, this, &ProductMarkWidget_TouchScreen::denialSlot);
}

void ProductMarkWidget_TouchScreen::denialSlot()
{
    postEscapeKeyPress(this);
}

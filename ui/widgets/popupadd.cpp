/*
 * Shows a single button in a popup window and passes its click on as signalAddItem. toggle() works
 * out the position anew on each call, setShown() only changes the visibility.
 */
#include "ui/widgets/popupadd.h"

#include <QHBoxLayout>
#include <QPushButton>

PopupAdd::PopupAdd(QWidget *parent, QWidget *anchor)
    : QWidget(parent), m_anchor(anchor)
{
    m_addButton = new QPushButton(tr("Добавить"), this);
    m_addButton->setMinimumSize(180, 70);
    m_addButton->setAutoFillBackground(true);
    m_addButton->setStyleSheet(QStringLiteral("background-color: rgb(112, 207, 175); color: rgb(0, 0, 0)"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_addButton);
    setWindowFlags(Qt::Popup);
    setMaximumSize(180, 70);
    connect(m_addButton, &QPushButton::clicked, this, &PopupAdd::signalAddItem);
    hide();
}

void PopupAdd::setItemName(const QString &name)
{
    m_addButton->setText(tr("Добавить ") + name + tr(" в чек"));
}

void PopupAdd::setShown(bool shown)
{
    setVisible(shown);
}

void PopupAdd::toggle()
{
    place();
    setVisible(isHidden());
}

void PopupAdd::place()
{
    // An anchor 400 wide and 50 high gives x = 100 and y = 189, since rect().bottom() is 49.
    // Without an anchor the popup is not moved.
    if (m_anchor)
        move(m_anchor->width() / 2 - 100, m_anchor->rect().bottom() + 140);
}

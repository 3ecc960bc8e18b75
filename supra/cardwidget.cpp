/*
 * Takes a card number in a line edit and emits signalCommit on Enter. The page hands its focus to
 * the field, so input needs no event filter. Cancelling on touch goes through postEscape, not
 * through a signal of this class.
 */
#include "supra/cardwidget.h"

#include "supra/pagecommon.h"

#include "ui/widgets/flattextlabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace supra {

CardWidget::CardWidget(QWidget *parent, bool touch)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pageLabel(tr("Введите номер карты"), this, true));
    // The pattern accepts an empty field so that it can be cleared; slotReturnPressed is what
    // keeps an empty number from being committed.
    m_field = pageField(QStringLiteral("^\\d{0,19}$"), this);
    layout->addWidget(m_field);
    if (touch) {
        QPushButton *cancel = touchButton(tr("Отмена"), this);
        connect(cancel, &QPushButton::clicked, this, &CardWidget::back);
        layout->addWidget(cancel);
    }
    layout->addWidget(pageLabel(QString(), this));
    layout->addStretch(1);
    setFocusPolicy(Qt::StrongFocus);
    // Typing and a card read go into the field.
    setFocusProxy(m_field);
    connect(m_field, &QLineEdit::returnPressed, this, &CardWidget::slotReturnPressed);
}

void CardWidget::enterPage()
{
    // Cleared so that new digits are not appended to a number left from the last visit.
    m_field->clear();
    setFocus(Qt::OtherFocusReason);
}

void CardWidget::slotReturnPressed()
{
    if (!m_field->text().isEmpty())
        emit signalCommit(m_field->text());
}

void CardWidget::back()
{
    postEscape(this);
}

} // namespace supra

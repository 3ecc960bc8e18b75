/*
 * Wraps a keypad in a popup window and relays its text, quantity and "Ok" to the owner. "Ok" and
 * "*" also hide the popup, while toggle() opens it at the target.
 */
#include "ui/widgets/popupwidget.h"

#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>

PopupWidget::PopupWidget(QWidget *parent, QWidget *target)
    : QWidget(parent), m_target(target)
{
    m_keypad = new NumPadWidget({NumPadWidget::RemoveLastDigit, NumPadWidget::Reset, NumPadWidget::QuantityKey,
                                 NumPadWidget::Done},
                                NumPadWidget::Below, this);
    setWindowFlags(Qt::Popup);
    setMinimumSize(500, 300);
    setLayout(m_keypad->buttonLayout());
    connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &PopupWidget::signalChanged);
    connect(m_keypad, &NumPadWidget::signalDone, this, &PopupWidget::signalDone);
    connect(m_keypad, &NumPadWidget::signalDone, this, &QWidget::hide);
    connect(m_keypad, qOverload<Quantity>(&NumPadWidget::signalQuantity), this,
            qOverload<Quantity>(&PopupWidget::signalQuantity));
    // The keypad clears its text after this signal, so signalChanged with the emptied text follows
    // the hiding.
    connect(m_keypad, qOverload<>(&NumPadWidget::signalQuantity), this, &QWidget::hide);
    hide();
}

void PopupWidget::setText(const QString &text)
{
    m_keypad->setText(text);
}

void PopupWidget::toggle()
{
    if (isHidden()) {
        // Shown first because place() needs the width, which the layout settles on showing.
        show();
        place();
    } else {
        hide();
    }
}

void PopupWidget::place()
{
    if (!m_target)
        return;
    const QPoint corner = m_target->mapToGlobal(m_target->rect().bottomRight());
    move(corner.x() - width(), corner.y());
}

void PopupWidget::slotKeyPressed(int key, QString text)
{
    if (!m_target)
        return;
    // sendEvent() delivers the event before it returns, so the event can live on the stack.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendEvent(m_target, &event);
}

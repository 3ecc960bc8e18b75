/*
 * Adds a keypad and a payment-type button to the payment screen and connects them to slots that
 * the base class declares. Keypad text goes to the amount line, done closes the receipt, and back
 * becomes an Escape key press.
 */
#include "ui/closechequewidget_touchscreen.h"

#include "ui/widgets/escapekey.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

CloseChequeWidget_TouchScreen::CloseChequeWidget_TouchScreen(QWidget *parent)
    : CloseChequeWidget_TouchScreen(true, parent)
{
}

CloseChequeWidget_TouchScreen::CloseChequeWidget_TouchScreen(bool moneyMode, QWidget *parent)
    : CloseChequeWidget(parent)
{
    putDueBesideSums();
    numPad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
    receivedBlock()->addLayout(numPad->buttonLayout());
    payMethodButton = new QPushButton(tr("Метод Оплаты"), this);
    payMethodButton->setMinimumHeight(60);
    // Added after the keypad, so the button stands below it.
    receivedBlock()->addWidget(payMethodButton);
    connect(payMethodButton, &QPushButton::clicked, this, &CloseChequeWidget::toNext);
    connect(numPad, &NumPadWidget::signalCurrentNumber, this, &CloseChequeWidget_TouchScreen::slotChangeCurrentNumber);
    connect(numPad, &NumPadWidget::signalDone, this, &CloseChequeWidget::closeCheque);
    connect(numPad, &NumPadWidget::signalBack, this, &CloseChequeWidget_TouchScreen::back);
    // The public constructor passes true; the ZK2W layout passes false and leaves the keypad's
    // mode untouched.
    if (moneyMode)
        numPad->setMoneyMode(true);
}

void CloseChequeWidget_TouchScreen::slotChangeCurrentNumber(QString text)
{
    // Replaces the whole line, including text typed on a keyboard.
    amountLine()->setText(text);
}

void CloseChequeWidget_TouchScreen::back()
{
    postEscapeKeyPress(this);
}

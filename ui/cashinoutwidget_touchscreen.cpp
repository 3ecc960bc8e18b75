/*
 * Puts a keypad under the amount line and wires its number, done and back signals to the base
 * screen's slots, so tapped and typed amounts end in the same check. amountReset() restarts the
 * keypad whenever the base screen empties or refills the line.
 */
#include "ui/cashinoutwidget_touchscreen.h"

#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QSignalBlocker>

CashInOutWidget_TouchScreen::CashInOutWidget_TouchScreen(QWidget *parent)
    : CashInOutWidget_TouchScreen(true, parent)
{
}

CashInOutWidget_TouchScreen::CashInOutWidget_TouchScreen(bool moneyMode, QWidget *parent)
    : CashInOutWidget(parent)
{
    numPad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
    screenLayout()->addLayout(numPad->buttonLayout());
    if (moneyMode)
        numPad->setMoneyMode(true);
    connect(numPad, &NumPadWidget::signalCurrentNumber, this, &CashInOutWidget::slotChangeCurrentNumber);
    connect(numPad, &NumPadWidget::signalDone, this, &CashInOutWidget::slotEditingFinished);
    connect(numPad, &NumPadWidget::signalBack, this, &CashInOutWidget::back);
}

void CashInOutWidget_TouchScreen::amountReset()
{
    // The line keeps what the screen put there; the next tap starts anew.
    const QSignalBlocker quiet(numPad);
    // A number signalled from here would reach slotChangeCurrentNumber() and overwrite the figure
    // just offered.
    numPad->clear();
}

/*
 * Builds a one-column touch screen of cashier row, totals, receipt table, code line and keys, then
 * wires the inputs it handles itself. The keypad's done signal sends the typed code and clears the
 * entry, while the correction key sends recAdjust and then the current line's code. Both restart
 * the idle timer first.
 */
#include "ui/chequewidget_zk2wscreen.h"

#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

ChequeWidget_ZK2WScreen::ChequeWidget_ZK2WScreen(QWidget *parent)
    : TouchChequeWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, false, parent)
{
    // No layout below takes this label, and a visible child outside a layout would lie in the
    // screen's top left corner.
    modeLabel->hide();
    auto *top = new QHBoxLayout;
    top->addLayout(cashierRow());
    top->addWidget(makeTouchButton(tr("Вход"), Orange));
    top->addWidget(makeTouchButton(tr("Выход"), Orange));

    auto *keys = new QHBoxLayout;
    keys->addLayout(columnOf({makeTouchButton(tr("Количество"), Blue), makeTouchButton(tr("Вес"), Blue),
                              makeTouchButton(tr("Справка"), Blue), makeTouchButton(tr("Сервис"), Blue)}));
    keys->addLayout(keypad->buttonLayout());
    keys->addLayout(columnOf({makeTouchButton(tr("Вверх"), Green), makeTouchButton(tr("Вниз"), Green),
                              makeTouchButton(tr("Да"), Green), makeTouchButton(tr("Нет"), Green)}));
    QPushButton *refund = makeTouchButton(tr("Возврат"), NoColour);
    // A disabled button emits no clicked(), so cashIn goes out from here only while something has
    // enabled it.
    refund->setEnabled(false);
    connect(refund, &QPushButton::clicked, this, &ChequeWidget::cashIn);
    auto *grid = new QGridLayout;
    grid->addWidget(refund, 0, 0);
    grid->addWidget(makeTouchButton(tr("ДЯ"), Green), 0, 1);
    grid->addWidget(makeTouchButton(tr("Подытог"), Red, 180), 1, 0, 1, 4);
    keys->addLayout(grid);

    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(totalsRow(true));
    layout->addWidget(table);
    layout->addWidget(codeEdit);
    layout->addLayout(rowOf({makeTouchButton(tr("Аннуляция"), Blue), makeTouchButton(tr("Коррекция"), Green)}));
    layout->addLayout(keys);
    installScreenLayout(layout);

    // functionButton() finds a button by its caption, so this text has to match the one given to
    // makeTouchButton() above.
    const QString correction = tr("Коррекция");
    connectSignalButtons({correction});
    connect(functionButton(correction), &QPushButton::clicked, this, &ChequeWidget_ZK2WScreen::recAdjustSlot);
    connect(keypad, &NumPadWidget::signalDone, this, &ChequeWidget_ZK2WScreen::addProductToReceipt);
    connect(table, &QTableView::clicked, this, &ChequeWidget_ZK2WScreen::selectedNewRow);
}

void ChequeWidget_ZK2WScreen::recAdjustSlot()
{
    emit signalRestartIddleTimer();
    emit recAdjust();
    // Without a current line the row is -1, and signalCode is still emitted with what lineCode()
    // returns for it.
    const int r = table->currentIndex().isValid() ? table->currentIndex().row() : -1;
    emit signalCode(lineCode(r));
}

void ChequeWidget_ZK2WScreen::addProductToReceipt()
{
    emit signalRestartIddleTimer();
    // The text has to be read before clearEntry() empties the line.
    emit signalCode(codeEdit->text());
    clearEntry();
}

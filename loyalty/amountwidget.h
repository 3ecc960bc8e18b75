#pragma once

#include "core/cashcurrency.h"

#include <QWidget>

class FlatTextLabel;
class NumPadWidget;
class QAbstractItemModel;
class QDataWidgetMapper;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace loyalty {

class DataSource;

// The amount page of the loyalty dialogue: the receipt's sums, the card's
// points and the amount to pay with them. Typed texts go to the data
// source, which cuts them to the points available; the page only shows
// what the model says.
class AmountWidget : public QWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setDataSource(DataSource *source);
    void setModel(QAbstractItemModel *model);
    void resetEntry();
    // A payment was applied: the amount can no longer change.
    bool isEntryLocked() const;
    void activate();

    bool eventFilter(QObject *watched, QEvent *event) override;

    QLineEdit *payEdit() const { return m_payEdit; }
    NumPadWidget *keypad() const { return m_keypad; }
    QPushButton *nextButton() const { return m_nextButton; }
    QFrame *keypadFrame() const { return m_keypadFrame; }
    FlatTextLabel *availableValue() const { return m_availableValue; }
    FlatTextLabel *chequeTextLabel() const { return m_chequeText; }

signals:
    void signalNext();
    void signalUpdatePaymentAmount(const QString &text);
    void signalSetBonusAmount(const Currency &amount);
    void signalReject();

public slots:
    void dataChanged(int row);
    void slotInvalidate();
    void slotChangeCurrentNumber(const QString &newNumber);
    void back();
    void next();
    void chAmountMode();
    void slotReturnPressed();

private:
    FlatTextLabel *m_title = nullptr;
    FlatTextLabel *m_amountLabel = nullptr;
    FlatTextLabel *m_amountValue = nullptr;
    FlatTextLabel *m_discountLabel = nullptr;
    FlatTextLabel *m_discountValue = nullptr;
    FlatTextLabel *m_chequeAmountLabel = nullptr;
    FlatTextLabel *m_chequeAmountValue = nullptr;
    FlatTextLabel *m_balanceLabel = nullptr;
    FlatTextLabel *m_balanceValue = nullptr;
    FlatTextLabel *m_availableLabel = nullptr;
    FlatTextLabel *m_availableValue = nullptr;
    FlatTextLabel *m_payLabel = nullptr;
    QLineEdit *m_payEdit = nullptr;
    NumPadWidget *m_keypad = nullptr;
    QPushButton *m_nextButton = nullptr;
    QFrame *m_payFrame = nullptr;
    QFrame *m_keypadFrame = nullptr;
    FlatTextLabel *m_chequeText = nullptr;
    QGridLayout *m_grid = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    bool entryStarted = false;
    bool restartWhole = true;
    // Where the next digit goes, counted from the end: 3 whole part, 2 first
    // decimal, 1 second decimal.
    int cursorOffset = 3;
    const bool touch;

    void refreshTouchButtons();
    void selectCursor();
    void rereadRow();
    void postKey(int key);
    void typeDigit(const QString &digit);
};

} // namespace loyalty

#pragma once

#include "core/cashcurrency.h"
#include "ui/widgets/moneyentrywidget.h"

class FlatTextLabel;
class QAbstractItemModel;
class QFrame;
class QGridLayout;
class QPushButton;

namespace loyalty {

class DataSource;

// The amount page of the loyalty dialogue: the receipt's sums, the card's
// points and the amount to pay with them. Typed texts go to the data
// source, which cuts them to the points available; the page only shows
// what the model says.
class AmountWidget : public MoneyEntryWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setDataSource(DataSource *source);
    void setModel(QAbstractItemModel *model);
    void activate();

    QLineEdit *payEdit() const { return entry(); }
    QPushButton *nextButton() const { return m_nextButton; }
    QFrame *keypadFrame() const { return m_keypadFrame; }
    FlatTextLabel *availableValue() const { return m_availableValue; }
    FlatTextLabel *chequeTextLabel() const { return m_chequeText; }

signals:
    void signalSetBonusAmount(const Currency &amount);
    void signalReject();

public slots:
    void slotChangeCurrentNumber(const QString &newNumber);
    void back();
    void next();
    void chAmountMode();

protected:
    void sendAmount(const QString &text) override;
    // The keypad's number and the available amount are read as numbers.
    bool exceedsAvailable(const QString &typed, const QString &available) const override;
    void followLock() override { refreshTouchButtons(); }
    void readRow() override;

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
    QPushButton *m_nextButton = nullptr;
    QFrame *m_payFrame = nullptr;
    QFrame *m_keypadFrame = nullptr;
    FlatTextLabel *m_chequeText = nullptr;
    QGridLayout *m_grid = nullptr;

    void refreshTouchButtons();
};

} // namespace loyalty

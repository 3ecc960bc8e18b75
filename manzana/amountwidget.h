#pragma once

#include "core/cashcurrency.h"
#include "ui/widgets/moneyentrywidget.h"

class FlatTextLabel;

namespace manzana {

class DataModel;

// The bonus page: the card holder, the cheque sums and balances, and the
// amount of bonuses to pay with. Typed texts go to the data source, which
// clamps them; the page only shows what the model says. Every key goes on
// to the window too, F5 sends like Enter, and the separator always starts
// the amount again.
class AmountWidget : public MoneyEntryWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setModel(DataModel *model);
    bool isEntryDisabled() const { return isEntryLocked(); }
    void updateDoneButton();

    FlatTextLabel *holderLine() const { return m_holder; }
    // Value label of a grid row (0..8).
    FlatTextLabel *value(int row) const { return m_values.value(row); }

    // The point size the page's texts have now (16 unless the page is too short).
    int textPointSize() const { return m_pointSize; }

public slots:
    bool numKeyPressed(const QString &digit);
    bool commaPeriodKeyPressed();
    bool upDownKeyPressed();
    bool numpadKeyPressed(const QString &text);
    bool endReturnKeyPressed();
    bool slotTouchDoneButtonPressed();
    bool slotPayKeyPressed();
    bool slotReturnKeyPressed();
    void getNewValue(const QString &text);
    void slotInvalidate() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void sendAmount(const QString &text) override;
    void followLock() override { updateDoneButton(); }
    void readRow() override;

signals:
    void signalSetBonusAmount(const CashCurrency &value);
    void signalReject();

private:
    enum ValueRow { SumRow = 0, DiscountedRow, BalanceRow, StatusBalanceRow, WriteoffRow, StatusWriteoffRow,
                    ChargedRow, StatusChargedRow, AvailableRow, RowCount };

    FlatTextLabel *m_holder = nullptr;
    QList<FlatTextLabel *> m_values;
    QFrame *m_entryFrame = nullptr;
    QList<FlatTextLabel *> m_labels;
    int m_pointSize = 0;
    // The keypad's keys with their own minimum heights.
    QList<QPair<QWidget *, int> > m_keys;

    void setTextPointSize(int size);
    void setKeysCompact(bool compact);
    // The largest text size, up to 16 points, at which every row fits the page.
    void fitTextToHeight();
};

} // namespace manzana

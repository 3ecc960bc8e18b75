#pragma once

#include "core/cashcurrency.h"

#include <QWidget>

class FlatTextLabel;
class NumPadWidget;
class QDataWidgetMapper;
class QFrame;
class QLineEdit;

namespace manzana {

class DataModel;

// The bonus page: the card holder, the cheque sums and balances, and the
// amount of bonuses to pay with. Typed texts go to the data source, which
// clamps them; the page only shows what the model says.
class AmountWidget : public QWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setModel(DataModel *model);
    void resetEntry();
    bool isEntryDisabled() const;
    void updateDoneButton();

    QDataWidgetMapper *mapper() const { return m_mapper; }
    QLineEdit *entry() const { return m_entry; }
    NumPadWidget *keypad() const { return m_keypad; }
    FlatTextLabel *holderLine() const { return m_holder; }
    // Value label of a grid row (0..8).
    FlatTextLabel *value(int row) const { return m_values.value(row); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The point size the page's texts have now (16 unless the page is too short).
    int textPointSize() const { return m_pointSize; }

public slots:
    bool numKeyPressed(const QString &digit);
    bool commaPeriodKeyPressed();
    bool upDownKeyPressed();
    bool numpadKeyPressed(const QString &text);
    bool endReturnKeyPressed();
    void slotReturnPressed();
    bool slotTouchDoneButtonPressed();
    bool slotPayKeyPressed();
    bool slotReturnKeyPressed();
    void getNewValue(const QString &text);
    void slotInvalidate();
    void dataChanged(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

signals:
    void signalNext();
    void signalUpdatePaymentAmount(const QString &text);
    void signalSetBonusAmount(const CashCurrency &value);
    void signalReject();

private:
    enum ValueRow { SumRow = 0, DiscountedRow, BalanceRow, StatusBalanceRow, WriteoffRow, StatusWriteoffRow,
                    ChargedRow, StatusChargedRow, AvailableRow, RowCount };

    const bool touch;
    bool started = false;
    bool replaceInteger = true;
    int position = 3;
    FlatTextLabel *m_holder = nullptr;
    QList<FlatTextLabel *> m_values;
    QFrame *m_entryFrame = nullptr;
    QLineEdit *m_entry = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    NumPadWidget *m_keypad = nullptr;
    QList<FlatTextLabel *> m_labels;
    int m_pointSize = 0;
    // The keypad's keys with their own minimum heights.
    QList<QPair<QWidget *, int> > m_keys;

    void selectEntry();
    void setTextPointSize(int size);
    void setKeysCompact(bool compact);
    // The largest text size, up to 16 points, at which every row fits the page.
    void fitTextToHeight();
    void postKey(int key);
};

} // namespace manzana

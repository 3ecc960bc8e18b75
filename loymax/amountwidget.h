#pragma once

#include "core/cashcurrency.h"
#include "ui/widgets/moneyentrywidget.h"

#include <QList>

class FlatTextLabel;
class QFrame;
class QGridLayout;
class QPushButton;

namespace loymax {

class DataModel;

// The bonus amount page: the card holder, the sums of the direct discount,
// the amount payable with points and the amount to pay. Typed texts go to
// the data source, which limits them; the field shows what the model says.
class AmountWidget : public MoneyEntryWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setModel(DataModel *model);
    // The keyboard to the page; in touch mode the keypad starts at 0.00.
    void focusEntry();
    bool isEntryDisabled() const { return isEntryLocked(); }

    QPushButton *nextButton() const { return m_nextButton; }
    FlatTextLabel *holderLine() const { return m_holder; }
    FlatTextLabel *lowerLine() const { return m_lower; }
    // Value labels: sum, discount sum, sum with discount, available.
    FlatTextLabel *value(int row) const { return m_values.value(row); }

    // The point size the page's texts are drawn in (20, less on a narrow page).
    int textPointSize() const { return m_pointSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void sendAmount(const QString &text) override;
    // A longer holder name may need smaller type.
    void followLock() override;

public slots:
    void slotChangeCurrentNumber(const QString &text);
    void back();
    void next();
    // The largest size up to 20 points at which every row fits the page.
    void fitText();

signals:
    void signalSetBonusAmount(const Currency &value);
    void signalCloseCheque();

private:
    enum ValueRow { SumRow = 0, DiscountRow, SumWithDiscountRow, AvailableRow, RowCount };

    FlatTextLabel *m_holder = nullptr;
    FlatTextLabel *m_lower = nullptr;
    QList<FlatTextLabel *> m_values;
    QPushButton *m_nextButton = nullptr;
    QList<FlatTextLabel *> m_labels;
    int m_pointSize = 20;
    QList<FlatTextLabel *> m_captions;
    QGridLayout *m_gridLayout = nullptr;
    QFrame *m_gridFrame = nullptr;

    void updateTouchControls();
    void applyPointSize(int size);
};

} // namespace loymax

#pragma once

#include "core/cashcurrency.h"

#include <QList>
#include <QWidget>

class FlatTextLabel;
class NumPadWidget;
class QDataWidgetMapper;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace loymax {

class DataModel;

// The bonus amount page: the card holder, the sums of the direct discount,
// the amount payable with points and the amount to pay. Typed texts go to
// the data source, which limits them; the field shows what the model says.
class AmountWidget : public QWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setModel(DataModel *model);
    // The typing state starts anew.
    void resetEntry();
    // The keyboard to the page; in touch mode the keypad starts at 0.00.
    void focusEntry();
    bool isEntryDisabled() const;

    QDataWidgetMapper *mapper() const { return m_mapper; }
    QLineEdit *entry() const { return m_entry; }
    NumPadWidget *keypad() const { return m_keypad; }
    QPushButton *nextButton() const { return m_nextButton; }
    FlatTextLabel *holderLine() const { return m_holder; }
    FlatTextLabel *lowerLine() const { return m_lower; }
    // Value labels: sum, discount sum, sum with discount, available.
    FlatTextLabel *value(int row) const { return m_values.value(row); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    // The point size the page's texts are drawn in (20, less on a narrow page).
    int textPointSize() const { return m_pointSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;

public slots:
    void dataChanged(int row);
    void slotReturnPressed();
    void slotInvalidate();
    void slotChangeCurrentNumber(const QString &text);
    void back();
    void next();
    // The largest size up to 20 points at which every row fits the page.
    void fitText();

signals:
    void signalNext();
    void signalUpdatePaymentAmount(const QString &text);
    void signalSetBonusAmount(const Currency &value);
    void signalCloseCheque();

private:
    enum ValueRow { SumRow = 0, DiscountRow, SumWithDiscountRow, AvailableRow, RowCount };

    const bool touch;
    bool typing = false;
    bool newWholePart = true;
    int position = 3;
    FlatTextLabel *m_holder = nullptr;
    FlatTextLabel *m_lower = nullptr;
    QList<FlatTextLabel *> m_values;
    QFrame *m_entryFrame = nullptr;
    QLineEdit *m_entry = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    NumPadWidget *m_keypad = nullptr;
    QPushButton *m_nextButton = nullptr;
    QList<FlatTextLabel *> m_labels;
    int m_pointSize = 20;
    QList<FlatTextLabel *> m_captions;
    QGridLayout *m_gridLayout = nullptr;
    QFrame *m_gridFrame = nullptr;

    void digitTyped(QChar digit);
    void pointTyped();
    void arrowPressed();
    void updateTouchControls();
    void selectEntry();
    void readRow();
    void postKey(int key);
    void applyPointSize(int size);
};

} // namespace loymax

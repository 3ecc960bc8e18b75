/*
 * Declares a page that turns keys into amount texts sent as signals and shows what the model
 * returns. setPaymentAmount connects it to an entry, resetEntry makes the next digit start a new
 * amount, and markShown arms signalReject. The accessors expose the typing state without changing
 * it.
 */
#pragma once

#include <QWidget>

class FlatTextLabel;
class QDataWidgetMapper;
class QLineEdit;
class QAbstractItemModel;

namespace arifmetika {

class PaymentAmount;

// The amount page: its read-only field is edited digit by digit like a
// cash register's display, the entry deciding what amount it stands for.
class PaymentAmountWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PaymentAmountWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setPaymentAmount(PaymentAmount *entry);
    void setModel(QAbstractItemModel *model);
    void resetEntry();
    void markShown();

    QLineEdit *amountField() const { return m_amount; }
    bool isEditing() const { return editing; }
    int cursorOffset() const { return m_cursorOffset; }
    bool isExtended() const { return extended; }
    FlatTextLabel *providerLabel() const { return m_provider; }
    FlatTextLabel *categoryLabel() const { return m_category; }
    FlatTextLabel *feeLabel() const { return m_fee; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void dataChanged(int index);
    void slotReturnPressed();
    void slotInvalidate();
    void slotSetExtendedMode(bool extended);

signals:
    void signalNext(const QString &text);
    void signalPrev(const QString &text);
    // Carries a proposed text after a digit or a separator key, while signalSetPaymentAmount
    // carries the amount submitted with Return or Enter.
    void signalUpdatePaymentAmount(const QString &text);
    void signalSetPaymentAmount(const QString &text);
    void signalReject();

private:
    FlatTextLabel *m_provider = nullptr;
    FlatTextLabel *m_category = nullptr;
    FlatTextLabel *m_fee = nullptr;
    FlatTextLabel *m_accountLabel = nullptr;
    FlatTextLabel *m_accountNumber = nullptr;
    FlatTextLabel *m_change = nullptr;
    FlatTextLabel *m_caption = nullptr;
    FlatTextLabel *m_remaining = nullptr;
    QList<QWidget *> m_extendedRows;
    QLineEdit *m_amount = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    bool extended = false;
    // Set by markShown and cleared by Return, Enter or the rejection itself, so one showing
    // rejects at most once.
    bool shown = false;
    bool editing = false;
    // Distance from the end of the text to the character the next digit is inserted before: 3, 2
    // or 1.
    int m_cursorOffset = 3;

    void applyCursor();
    void typeDigit(int digit);
};

} // namespace arifmetika

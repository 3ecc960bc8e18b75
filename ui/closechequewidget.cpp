/*
 * Takes the payment for one receipt: the cashier enters an amount for the current payment type,
 * m_payment collects it, and endReceipt is emitted with the collected payment. setPaymentSums()
 * starts a receipt by storing its sums and dropping earlier amounts. Enter leads to addPayment()
 * and the total key to closeCheque(), and both pass the typed text through processAddPayment().
 * closeArifmetika() is a second way out that emits the paid sum instead of ending the receipt, and
 * closeArifmetikaCheque() ends it with a new due sum. While m_locked is set, these entry points
 * and the change of type do nothing, except closeArifmetikaCheque().
 */
#include "ui/closechequewidget.h"

#include "core/hotkeys.h"
#include "core/typedamount.h"
#include "receipt/paymenttypes.h"
#include "ui/screenlabels.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// Hot-key table entry of the close keys.
enum { HotkeyTotal = 19 };
// Index of cash among the payment types, and the starting type when a receipt does not fix one.
constexpr int kCash = 0;

DblVTextLabel *figureLabel(const QString &caption, QWidget *parent)
{
    auto *label = new DblVTextLabel(QStringLiteral("0.00"), caption, parent);
    label->setMargin(4);
    label->setOrder(true);
    label->setLabelPointSize(20);
    label->setLabelBold(true);
    label->setAlignments(1, 0);
    return label;
}

// A shortcut works only once its action has been added to a widget. With this context it fires
// while the focus is in the owner or in one of its children, so also while the cashier types in
// amountEdit.
QAction *keyAction(const QList<QKeySequence> &keys, QWidget *owner)
{
    auto *action = new QAction(owner);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(action);
    return action;
}

} // namespace

CloseChequeWidget::CloseChequeWidget(QWidget *parent)
    : QWidget(parent)
{
    // Queued connections can carry these types only when Qt knows them by name.
    qRegisterMetaType<Payment>("Payment");
    qRegisterMetaType<Currency>("Currency");
    setContentsMargins(4, 4, 4, 4);
    const QBrush mid = palette().brush(QPalette::Active, QPalette::Mid);

    titleLabel = boldScreenLine(tr("Закрытие чека"), this);
    titleLabel->setBackBrush(mid);
    m_sumLabel = figureLabel(tr("Сумма чека"), this);
    m_discountLabel = figureLabel(tr("Скидка"), this);
    m_dueLabel = figureLabel(tr("Сумма со скидкой"), this);

    amountEdit = new QLineEdit(this);
    amountEdit->setFont(boldFont(font(), 20));
    amountEdit->setFocusPolicy(Qt::StrongFocus);
    amountEdit->setTextMargins(2, 2, 2, 2);
    // Up to six digits, then optionally a point or comma with up to two more: "125,5" and ".5"
    // pass, "1234567" does not. Each part is optional, so an empty line passes too and Enter still
    // emits returnPressed.
    amountEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$")), this));
    connect(amountEdit, &QLineEdit::returnPressed, this, &CloseChequeWidget::addPayment);

    payTypeLabel = boldScreenLine(QString(), this);
    payTypeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    infoLabel = new QLabel(this);
    infoLabel->setWordWrap(true);
    infoLabel->setFont(boldFont(font(), 20));
    infoLabel->setAlignment(Qt::AlignCenter);
    infoLabel->setScaledContents(true);
    // An empty line takes no room from the keypad on a small screen.
    infoLabel->hide();

    messageLabel = boldScreenLine(QString(), this);
    // Named for the window's picture check, which finds the change by it.
    messageLabel->setObjectName(QStringLiteral("message"));
    messageLabel->setBackBrush(mid);
    // Large sums and their change take a second line on a narrow screen.
    messageLabel->setWordWrap(true);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(titleLabel);
    sumsRow = new QHBoxLayout;
    sumsRow->addWidget(m_sumLabel);
    sumsRow->addWidget(m_discountLabel);
    main->addLayout(sumsRow);
    main->addWidget(m_dueLabel);
    auto *entry = new QHBoxLayout;
    entry->addWidget(amountEdit, 2);
    entry->addWidget(payTypeLabel, 3);
    main->addLayout(entry);

    receivedLayout = new QVBoxLayout;
    receivedLayout->setContentsMargins(8, 0, 8, 0);
    // A label's position in receivedLabels is its payment type index, which processAddPayment()
    // relies on when it fills them.
    for (int i = 0; i < paymentTypeCount(); ++i) {
        auto *line = new DblHTextLabel(tr("Получено : ") + paymentTypeName(i), QStringLiteral("0.00"), this);
        line->setFrame(0);
        line->setLabelPointSize(12);
        line->setHeaderPointSize(14);
        line->setHeaderBold(true);
        line->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->setHeaderAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setAlignments(4, 1);
        line->setProportional(true);
        line->hide();
        receivedLayout->addWidget(line);
        receivedLabels.append(line);
    }
    main->addLayout(receivedLayout);
    main->addWidget(infoLabel);
    main->addStretch(2);
    main->addWidget(messageLabel);

    connect(keyAction({QKeySequence(Qt::Key_Down)}, this), &QAction::triggered, this, &CloseChequeWidget::toNext);
    connect(keyAction({QKeySequence(Qt::Key_Up)}, this), &QAction::triggered, this, &CloseChequeWidget::toPrev);
    m_totalAction = keyAction(hotkeysForAction(HotkeyTotal), this);
    connect(m_totalAction, &QAction::triggered, this, &CloseChequeWidget::closeCheque);

    // The due sum has to be set first, since setEditText() works out the remainder from it.
    recalcSums();
    setEditText();
}

void CloseChequeWidget::putDueBesideSums()
{
    // A widget sits in one layout at a time, so the label leaves the column before it joins the
    // row.
    layout()->removeWidget(m_dueLabel);
    sumsRow->addWidget(m_dueLabel);
}

// For a payment type with the flag set, the change rounding counts as extra discount. With a sum
// of 100.30, a discount of 5.00 and a rounding of 0.30, such a type shows a discount of 5.30 and a
// due sum of 95.00; another type shows 5.00 and 95.30.
void CloseChequeWidget::recalcSums()
{
    m_discountShown = m_receiptDiscount;
    if (paymentTypeFlag(m_index))
        m_discountShown += m_changeRounding;
    m_amountDue = m_receiptSum - m_discountShown;
    m_sumLabel->setText(m_receiptSum.toString());
    m_discountLabel->setText(m_discountShown.toString());
    m_dueLabel->setText(m_amountDue.toString());
}

void CloseChequeWidget::setPaymentSums(const CashCurrency &receiptSum, const CashCurrency &receiptDiscount,
                                       const CashCurrency &changeRounding, int paymentIndex)
{
    // An index within the table ties the receipt to that type and moveType() then refuses to
    // change it. Any other value, such as -1, leaves the choice to the cashier and starts at cash.
    m_typeFixed = paymentIndex >= 0 && paymentIndex < paymentTypeCount();
    m_index = m_typeFixed ? paymentIndex : kCash;
    m_receiptSum = receiptSum;
    m_receiptDiscount = receiptDiscount;
    m_changeRounding = changeRounding;
    recalcSums();
    resetPayment();
    setEditText();
}

// Forgets the received amounts and hides their lines, while a type fixed by setPaymentSums()
// stays. The payment is cleared before setEditText(), so the proposed remainder is the whole due
// sum again.
void CloseChequeWidget::resetPayment()
{
    if (!m_typeFixed)
        m_index = kCash;
    m_payment.clear();
    for (DblHTextLabel *line : qAsConst(receivedLabels))
        line->hide();
    setEditText();
    messageLabel->setText(QString());
}

void CloseChequeWidget::setEditText()
{
    CashCurrency remainder = m_amountDue - m_payment.total();
    // After an overpayment the difference is negative, and the line then proposes zero: 95.00 due
    // with 100.00 received gives 0.00.
    if (remainder < CashCurrency())
        remainder = CashCurrency();
    payTypeLabel->setText(paymentTypeName(m_index));
    // The type's kind decides whether the line waits empty for typing, shows the remainder locked,
    // or proposes it selected, so that the first typed digit replaces it.
    switch (paymentTypeKind(m_index)) {
    case PayType::PB_EMPTY:
        amountEdit->clear();
        amountEdit->setReadOnly(false);
        break;
    case PayType::PB_REMAIN_RO:
        amountEdit->setText(remainder.toString());
        amountEdit->setReadOnly(true);
        amountEdit->deselect();
        break;
    default:
        amountEdit->setText(remainder.toString());
        amountEdit->setReadOnly(false);
        amountEdit->selectAll();
        break;
    }
}

void CloseChequeWidget::setMessage(const QString &text)
{
    messageLabel->setText(text);
}

void CloseChequeWidget::clearEdit()
{
    amountEdit->clear();
}

void CloseChequeWidget::setInfoText(const QString &text)
{
    infoLabel->setText(text);
    infoLabel->setVisible(!text.isEmpty());
}

void CloseChequeWidget::grabInput()
{
    amountEdit->setFocus(Qt::OtherFocusReason);
    // From here key events go to amountEdit whatever has the focus, until releaseInput() gives the
    // keyboard back.
    amountEdit->grabKeyboard();
}

void CloseChequeWidget::releaseInput()
{
    amountEdit->releaseKeyboard();
    setInfoText(QString());
}

void CloseChequeWidget::moveType(int step)
{
    // The type no longer changes once the received amounts cover the due sum.
    if (m_locked || m_typeFixed || m_payment.total() >= m_amountDue)
        return;
    const int count = paymentTypeCount();
    if (count <= 0)
        return;
    // Adding count keeps the value from going negative: with three types, a step back from 0 gives
    // (0 - 1 + 3) % 3 = 2.
    m_index = (m_index + step + count) % count;
    // The due sum may follow the type's rounding only until money has been taken; later it stays
    // as it was when the first amount was counted.
    if (m_payment.total() == CashCurrency())
        recalcSums();
    setEditText();
}

void CloseChequeWidget::toNext()
{
    moveType(1);
}

void CloseChequeWidget::toPrev()
{
    moveType(-1);
}

void CloseChequeWidget::showReceived(const CashCurrency &paid, const CashCurrency &change)
{
    messageLabel->setText(tr("Всего получено : ") + paid.toString() + tr(";  сдача : ") + change.toString());
}

// Enters the typed amount for the current type and returns true only when all received amounts
// together cover the due sum. On false the amount may still have been recorded; the callers decide
// whether to reject it.
bool CloseChequeWidget::processAddPayment()
{
    CashCurrency amount = currencyFromText(amountEdit->text());
    if (m_index != kCash) {
        // Only cash can exceed what is due.
        const CashCurrency others = m_payment.totalExcept(m_index);
        // With 100.00 due and 30.00 already received in cash, 90.00 typed for another type is cut
        // to 70.00. An earlier amount of the same type is left out of the sum.
        if (amount + others > m_amountDue)
            amount = m_amountDue - others;
    }
    // Written back so that the cashier sees the amount as it was counted, including a cut one.
    amountEdit->setText(amount.toString());
    if (amountEdit->isReadOnly())
        amountEdit->deselect();
    else
        amountEdit->selectAll();
    // When the amount is refused, the received lines and the message stay as they were.
    if (!m_payment.setAmount(m_index, amount))
        return false;
    for (int i = 0; i < receivedLabels.size(); ++i) {
        const CashCurrency received = m_payment.amount(i);
        receivedLabels[i]->setHeader(received.toString());
        receivedLabels[i]->setVisible(received != CashCurrency());
    }
    const CashCurrency paid = m_payment.total();
    if (paid >= m_amountDue) {
        showReceived(paid, paid - m_amountDue);
        return true;
    }
    // For a single payment type the callers go on to rejectAmount(), so the text names no missing
    // sum.
    if (isSinglePayType() && paymentTypeCount() > 1)
        messageLabel->setText(tr("Введена недостаточная сумма"));
    else
        messageLabel->setText(tr("Всего получено : ") + paid.toString() + tr(";  недостает : ")
                              + (m_amountDue - paid).toString());
    return false;
}

void CloseChequeWidget::rejectAmount()
{
    // Has to come before the message, because resetPayment() empties the message line.
    resetPayment();
    if (paymentTypeCount() > 1)
        messageLabel->setText(tr("Введена недостаточная сумма"));
}

// An empty line counts as taken, so that amounts received earlier can close the receipt. True
// therefore does not mean that the due sum is covered, and the callers compare the sums
// themselves.
bool CloseChequeWidget::takeTypedAmount()
{
    if (amountEdit->text().isEmpty() || processAddPayment())
        return true;
    if (isSinglePayType())
        rejectAmount();
    return false;
}

void CloseChequeWidget::addPayment()
{
    if (m_locked)
        return;
    if (!processAddPayment()) {
        if (isSinglePayType())
            rejectAmount();
        return;
    }
    // Enter ends the receipt only when it is paid in cash alone. A covered payment with any
    // non-cash part stays open until the total key runs closeCheque().
    if (m_payment.amount(kCash) != CashCurrency() && m_payment.nonCashTotal() == CashCurrency())
        emit endReceipt(m_payment);
}

void CloseChequeWidget::closeCheque()
{
    if (m_locked || !takeTypedAmount())
        return;
    const CashCurrency paid = m_payment.total();
    if (paid < m_amountDue) {
        messageLabel->setText(tr("Сумма оплаты недостаточна"));
        return;
    }
    showReceived(paid, paid - m_amountDue);
    emit endReceipt(m_payment);
}

void CloseChequeWidget::closeArifmetika()
{
    if (m_locked || !takeTypedAmount())
        return;
    if (m_payment.nonCashTotal() != CashCurrency()) {
        messageLabel->setText(tr("Сдача на счет доступна только при наличной оплате"));
        return;
    }
    const CashCurrency paid = m_payment.total();
    if (paid < m_amountDue)
        messageLabel->setText(tr("Сумма оплаты недостаточна"));
    else if (paid < m_amountDue + m_serviceMinimumSum)
        messageLabel->setText(tr("Сумма сдачи недостаточна"));
    else
        emit signalEnterArifmetika(paid);
}

// Ends the receipt against a due sum given by the caller; m_amountDue keeps its old value. With a
// shown discount of 5.30 and a new due sum of 105.00, the sum label reads 110.30, so the three
// figures still agree.
void CloseChequeWidget::closeArifmetikaCheque(const CashCurrency &newDue)
{
    const CashCurrency paid = m_payment.total();
    // The stored discount, not the label read back: its text may carry a
    // sign that the amount parser drops.
    m_sumLabel->setText((newDue + m_discountShown).toString());
    m_dueLabel->setText(newDue.toString());
    showReceived(paid, paid - newDue);
    emit endReceipt(m_payment);
}

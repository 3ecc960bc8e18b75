/*
 * Takes one amount for a cash in or a cash out and hands it on by signal. setType() picks the
 * operation and empties the line, prepareCashOut() supplies the drawer's figure, and Return in the
 * line runs slotEditingFinished(), which checks the amount and emits it. m_type decides whether
 * the drawer's figure is offered and enforced, and m_shownCash tells an offered figure from typed
 * digits. Whenever the line is emptied or refilled other than by the keypad's own number,
 * amountReset() follows so that a keypad can start again.
 */
#include "ui/cashinoutwidget.h"

#include "core/typedamount.h"
#include "ui/widgets/escapekey.h"
#include "ui/screenlabels.h"
#include "ui/widgets/flattextlabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// The line's frame and text margins around its text.
constexpr int kAmountPadding = 16;

} // namespace

CashInOutWidget::CashInOutWidget(QWidget *parent)
    : QWidget(parent)
{
    // Queued connections can carry a Currency argument only once the type is registered under this
    // name.
    qRegisterMetaType<Currency>("Currency");
    titleLabel = boldScreenLine(QString(), this);
    titleLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    drawerLabel = boldScreenLine(QString(), this);
    // A refusal wider than a small window wraps rather than being cut.
    drawerLabel->setWordWrap(true);
    drawerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    promptLabel = boldScreenLine(QString(), this);
    promptLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    amountEdit = new QLineEdit(this);
    amountEdit->setFont(boldFont(amountEdit->font(), 20));
    amountEdit->setFocusPolicy(Qt::StrongFocus);
    amountEdit->setTextMargins(2, 2, 2, 2);
    // Up to seven digits, then optionally a dot or comma and up to two more: 1234567,89 passes,
    // 12345678 does not. An empty text matches too, so slotEditingFinished() still has to drop
    // zero.
    amountEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,7}([.,]\\d{0,2})?$")), this));
    // Room for the largest amount it takes; the prompt beside it wraps.
    amountEdit->setMinimumWidth(QFontMetrics(amountEdit->font()).horizontalAdvance(QStringLiteral("0000000.00"))
                                + kAmountPadding);
    promptLabel->setWordWrap(true);
    connect(amountEdit, &QLineEdit::returnPressed, this, &CashInOutWidget::slotEditingFinished);

    mainLayout = new QVBoxLayout(this);
    mainLayout->addWidget(titleLabel);
    mainLayout->addWidget(drawerLabel);
    auto *entry = new QHBoxLayout;
    entry->addWidget(amountEdit);
    entry->addWidget(promptLabel);
    mainLayout->addLayout(entry);
    mainLayout->addStretch(2);

    // The amountReset() reached from here is the empty base version, because a subclass and its
    // keypad are not constructed yet.
    setType(DLG_CASH_IN);
}

void CashInOutWidget::setType(int kind)
{
    amountEdit->clear();
    m_shownCash.clear();
    amountReset();
    if (kind == DLG_CASH_OUT) {
        titleLabel->setText(tr("Выплата"));
        promptLabel->setText(tr("Введите сумму выплаты"));
    } else {
        titleLabel->setText(tr("Внесение"));
        promptLabel->setText(tr("Введите сумму внесения"));
    }
    m_type = kind;
}

void CashInOutWidget::prepareCashOut(const CashCurrency &drawerCash, bool hide)
{
    // Stored even when nothing is shown, since a later cash out is checked against it.
    m_drawerCash = drawerCash;
    // A reading may end on any screen and at any time: its figure is a cash
    // out's to offer, and digits the cashier typed are never replaced.
    const bool typed = !amountEdit->text().isEmpty() && amountEdit->text() != m_shownCash;
    if (hide || m_type != DLG_CASH_OUT) {
        drawerLabel->setText(QString());
        if (!typed) {
            amountEdit->clear();
            m_shownCash.clear();
            amountReset();
        }
        return;
    }
    drawerLabel->setText(tr("Наличность в кассе : ") + drawerCash.toString());
    if (typed)
        return;
    // With 500 offered and untouched, a new reading of 700 replaces it; once the cashier has
    // changed it to 300, only the label above follows the reading.
    m_shownCash = drawerCash.toString();
    amountEdit->setText(m_shownCash);
    // Selected, so that the first key typed replaces the whole figure.
    amountEdit->selectAll();
    amountReset();
}

void CashInOutWidget::grabInput()
{
    amountEdit->setFocus(Qt::OtherFocusReason);
    amountEdit->grabKeyboard();
}

void CashInOutWidget::releaseInput()
{
    amountEdit->releaseKeyboard();
}

void CashInOutWidget::slotEditingFinished()
{
    drawerLabel->setText(QString());
    const CashCurrency amount = currencyFromText(amountEdit->text());
    amountEdit->clear();
    amountReset();
    // An amount equal to the drawer's cash passes: with 500 there, 500 is paid out and 500.01 is
    // refused. The line is already empty by then, so a refused amount must be entered again.
    if (m_type == DLG_CASH_OUT && amount > m_drawerCash) {
        drawerLabel->setText(tr("Превышение суммы наличности в кассе"));
        return;
    }
    if (amount > CashCurrency())
        emit signalCashAmount(m_type, amount);
}

void CashInOutWidget::slotChangeCurrentNumber(QString text)
{
    // No amountReset() here: it would empty the keypad after each digit it sends.
    amountEdit->setText(text);
}

void CashInOutWidget::back()
{
    postEscapeKeyPress(this);
}

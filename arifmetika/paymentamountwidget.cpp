/*
 * Shows the sums of a payment and changes its amount through key presses caught in an event
 * filter, not through the field's own editing. typeDigit merges a digit into the current text and
 * sends the result out as a signal; the field then shows what the model's Current column returns
 * through the mapper, and applyCursor marks where the next digit goes. Between keys, editing and
 * m_cursorOffset hold the typing state. Attach an entry before typing starts, and call markShown
 * before a closing input panel is to count as a rejection.
 */
#include "arifmetika/paymentamountwidget.h"

#include "arifmetika/paymentamount.h"
#include "arifmetika/paymentamountmodel.h"
#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"

#include <QDataWidgetMapper>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace arifmetika {

namespace {

FlatTextLabel *pageLabel(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBold(true);
    label->setPointSize(20);
    label->setMargin(4);
    label->setFrame(0);
    return label;
}

FlatTextLabel *gridLabel(const QString &text, QWidget *parent)
{
    FlatTextLabel *label = pageLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

PaymentAmountWidget::PaymentAmountWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    auto *title = pageLabel(tr("Оплата услуги"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_provider = pageLabel(tr("Неизвестная услуга"), this);
    m_category = pageLabel(tr("Неизвестная категория"), this);
    m_fee = pageLabel(tr("Комиссия: неизвестно"), this);

    // Provider texts come from the service and can be long: they wrap, not widen the page.
    m_provider->setWordWrap(true);
    m_category->setWordWrap(true);
    m_fee->setWordWrap(true);
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *grid = new QGridLayout(frame);
    // Tight margins: the 20-point rows must fit a 600 x 440 desk.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    m_accountLabel = gridLabel(tr("Номер счета:"), frame);
    m_accountNumber = gridLabel(QStringLiteral("###"), frame);
    auto *changeText = gridLabel(tr("Сдача по чеку:"), frame);
    m_change = gridLabel(QStringLiteral("0.00"), frame);
    m_caption = gridLabel(tr("Сумма к оплате:"), frame);
    auto *remainingText = gridLabel(tr("К выдаче:"), frame);
    m_remaining = gridLabel(QStringLiteral("0.00"), frame);

    m_amount = new QLineEdit(QStringLiteral("0.01"), frame);
    m_amount->setReadOnly(true);
    QFont font = m_amount->font();
    font.setBold(true);
    font.setPointSize(20);
    m_amount->setFont(font);
    m_amount->setFocusPolicy(Qt::StrongFocus);
    m_amount->setTextMargins(2, 2, 2, 2);
    m_amount->setAlignment(Qt::AlignRight);
    // Up to seven digits, an optional point or comma and up to two decimals: 1234567.89, 12,5 and
    // empty text pass. QLineEdit does not apply it to text set by the program.
    m_amount->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,7}[.,]{0,1}\\d{0,2}$")), m_amount));
    m_amount->installEventFilter(this);

    grid->addWidget(m_accountLabel, 0, 0, 1, 2);
    grid->addWidget(m_accountNumber, 0, 2);
    grid->addWidget(changeText, 1, 0, 1, 2);
    grid->addWidget(m_change, 1, 2);
    grid->addWidget(m_caption, 2, 0, 1, 2);
    grid->addWidget(m_amount, 2, 2);
    grid->addWidget(remainingText, 3, 0, 1, 2);
    grid->addWidget(m_remaining, 3, 2);
    // Captions span columns 0 and 1, so spare width is shared 4 to 3 between caption and value.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    // These two rows are mapped like the others while hidden, so they already hold their values
    // when slotSetExtendedMode shows them.
    m_extendedRows = {changeText, m_change, remainingText, m_remaining};
    for (QWidget *w : m_extendedRows)
        w->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(m_provider);
    layout->addWidget(m_category);
    layout->addWidget(m_fee);
    layout->addWidget(frame);
    // Room left over goes below the sums, not between the rows.
    layout->addStretch();

    m_mapper = new QDataWidgetMapper(this);
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &PaymentAmountWidget::dataChanged);
    resize(640, 480);
}

// Call it once per entry: connect does not drop duplicates, so after a second call one key press
// would reach the entry's slots twice. A null entry leaves the page as it was.
void PaymentAmountWidget::setPaymentAmount(PaymentAmount *entry)
{
    if (!entry)
        return;
    setModel(entry->model());
    connect(this, &PaymentAmountWidget::signalNext, entry, &PaymentAmount::slotNext);
    connect(this, &PaymentAmountWidget::signalPrev, entry, &PaymentAmount::slotPrev);
    connect(this, &PaymentAmountWidget::signalUpdatePaymentAmount, entry, &PaymentAmount::slotUpdateAmount);
    connect(this, &PaymentAmountWidget::signalSetPaymentAmount, entry, &PaymentAmount::slotSetAmount);
    connect(entry, &PaymentAmount::signalInvalidate, this, &PaymentAmountWidget::slotInvalidate);
    connect(entry, &PaymentAmount::signalSetExtendedMode, this, &PaymentAmountWidget::slotSetExtendedMode);
}

void PaymentAmountWidget::setModel(QAbstractItemModel *model)
{
    // The model goes first because the mapper drops its mappings when the model changes. No row is
    // current yet, so the texts stay until toNext moves the mapper to row 0.
    m_mapper->setModel(model);
    m_mapper->addMapping(m_provider, PaymentAmountModel::ProviderName, "text");
    m_mapper->addMapping(m_category, PaymentAmountModel::CategoryName, "text");
    m_mapper->addMapping(m_accountLabel, PaymentAmountModel::AccountLabel, "text");
    m_mapper->addMapping(m_accountNumber, PaymentAmountModel::AccountNumber, "text");
    m_mapper->addMapping(m_fee, PaymentAmountModel::FeeDescription, "text");
    m_mapper->addMapping(m_change, PaymentAmountModel::Change, "text");
    m_mapper->addMapping(m_caption, PaymentAmountModel::Caption, "text");
    m_mapper->addMapping(m_amount, PaymentAmountModel::Current, "text");
    m_mapper->addMapping(m_remaining, PaymentAmountModel::Remaining, "text");
}

// Makes the next digit start a new amount instead of extending the shown one. The text and its
// highlight stay until the next applyCursor.
void PaymentAmountWidget::resetEntry()
{
    editing = false;
    m_cursorOffset = 3;
}

void PaymentAmountWidget::markShown()
{
    shown = true;
}

// The offset counts from the end, so it holds while the roubles grow: in 52.00, offset 3 is the
// point, 2 the first decimal and 1 the second. Outside editing the whole amount is selected,
// because the next digit replaces it.
void PaymentAmountWidget::applyCursor()
{
    if (!editing) {
        m_amount->selectAll();
        return;
    }
    m_amount->setSelection(m_amount->text().size() - m_cursorOffset, 1);
}

void PaymentAmountWidget::dataChanged(int)
{
    applyCursor();
}

void PaymentAmountWidget::slotInvalidate()
{
    // After a model reset the mapper has no row: moving on loads row 0 again.
    m_mapper->toNext();
    // toNext emits nothing when no row follows the current one, so the highlight is restored here
    // as well.
    applyCursor();
}

void PaymentAmountWidget::slotSetExtendedMode(bool on)
{
    for (QWidget *w : m_extendedRows)
        w->setVisible(on);
    extended = on;
}

// Empty text and amounts that are not above zero are not submitted.
void PaymentAmountWidget::slotReturnPressed()
{
    const QString text = m_amount->text();
    if (!text.isEmpty() && currencyFromText(text) > CashCurrency())
        emit signalSetPaymentAmount(text);
}

void PaymentAmountWidget::typeDigit(int d)
{
    QString text;
    if (!editing) {
        editing = true;
        // A leading 0 goes straight to the decimals: if the entry keeps each text as sent, 0, 5, 7
        // shows 0.01, 0.51, 0.57.
        if (d == 0) {
            text = QStringLiteral("0.01");
            m_cursorOffset = 2;
        } else {
            text = QString::number(d) + QStringLiteral(".00");
            m_cursorOffset = 3;
        }
    } else {
        text = m_amount->text();
        // At offset 3 the digit lands before the point and nothing is removed: 5.00 and a 2 give
        // 52.00. qMax covers text shorter than the offset.
        text.insert(qMax(0, text.size() - m_cursorOffset), QChar('0' + d));
        // In the decimals a new digit must push an old one out, or there would be three. From
        // 52.00 at offset 2, a 7 gives 52.700, then 52.70; at offset 1, a 5 gives 52.750, then
        // 52.75, and typing returns to the roubles.
        if (m_cursorOffset == 1) {
            text.chop(1);
            m_cursorOffset = 3;
        } else if (m_cursorOffset == 2) {
            text.remove(text.size() - 2, 1);
            m_cursorOffset = 1;
        }
    }
    // Emitted before applyCursor, because a reply that rewrites the field clears its selection and
    // may change its length.
    emit signalUpdatePaymentAmount(text);
    applyCursor();
}

bool PaymentAmountWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_amount && event->type() == QEvent::CloseSoftwareInputPanel && shown) {
        shown = false;
        event->accept();
        emit signalReject();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        typeDigit(k - Qt::Key_0);
        return true;
    }
    switch (k) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        m_cursorOffset = 2;
        if (!editing) {
            editing = true;
            emit signalUpdatePaymentAmount(QStringLiteral("0.01"));
        }
        applyCursor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Cleared before the submit, so that a panel closing as a result is not reported as a
        // rejection.
        shown = false;
        slotReturnPressed();
        return true;
    case Qt::Key_Up:
        editing = false;
        m_cursorOffset = 3;
        emit signalNext(m_amount->text());
        m_mapper->toNext();
        applyCursor();
        return true;
    case Qt::Key_Down:
        editing = false;
        m_cursorOffset = 3;
        emit signalPrev(m_amount->text());
        // toNext for a step down too: it brings the mapper back to row 0 after a model reset and
        // does not follow the direction of the step.
        m_mapper->toNext();
        applyCursor();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Close:
    case Qt::Key_Cancel:
        m_amount->selectAll();
        m_amount->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace arifmetika

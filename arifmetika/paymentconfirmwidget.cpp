/*
 * Shows the account, credited sum, fee and sum to pay of a payment, and asks for consent through a
 * menu. The data runs one way: setPaymentAmount or setModel binds the labels to model columns,
 * loadSums copies the row into them, and nothing is sent back to the entry. The answer leaves as
 * signalAffirm or signalReject. Bind the model before activate, which loads the sums and takes the
 * keyboard.
 */
#include "arifmetika/paymentconfirmwidget.h"

#include "arifmetika/paymentamount.h"
#include "arifmetika/paymentamountmodel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppextmenublock.h"

#include <QDataWidgetMapper>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace arifmetika {

namespace {

FlatTextLabel *pageLabel(const QString &text, QWidget *parent, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBold(true);
    label->setPointSize(20);
    // A margin of 2, not 4: with the menu below, seven 20-point rows must
    // fit the page of a 600 x 440 desk.
    label->setMargin(2);
    label->setFrame(0);
    label->setAlignment(alignment);
    return label;
}

} // namespace

PaymentConfirmWidget::PaymentConfirmWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    auto *title = pageLabel(tr("Подтвердить оплату?"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_provider = pageLabel(tr("Неизвестная услуга"), this);
    m_category = pageLabel(tr("Неизвестная категория"), this);

    // Provider texts come from the service and can be long: they wrap, not widen the page.
    m_provider->setWordWrap(true);
    m_category->setWordWrap(true);
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *grid = new QGridLayout(frame);
    // Tight margins: the 20-point rows must fit a 600 x 440 desk.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_accountLabel = pageLabel(tr("Номер счета:"), frame, right);
    m_accountNumber = pageLabel(QStringLiteral("###"), frame, right);
    m_credited = pageLabel(QStringLiteral("0.00"), frame, right);
    m_fee = pageLabel(QStringLiteral("0.00"), frame, right);
    m_toPay = pageLabel(QStringLiteral("0.00"), frame, right);
    grid->addWidget(m_accountLabel, 0, 0, 1, 2);
    grid->addWidget(m_accountNumber, 0, 2);
    grid->addWidget(pageLabel(tr("Сумма к зачислению:"), frame, right), 1, 0, 1, 2);
    grid->addWidget(m_credited, 1, 2);
    grid->addWidget(pageLabel(tr("Сумма комиссии:"), frame, right), 2, 0, 1, 2);
    grid->addWidget(m_fee, 2, 2);
    grid->addWidget(pageLabel(tr("Сумма к оплате:"), frame, right), 3, 0, 1, 2);
    grid->addWidget(m_toPay, 3, 2);
    // Captions cover columns 0 and 1, so spare width goes 4 parts to captions and 3 to values.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    m_menu = new PPExtMenuBlock(this);
    m_menu->setLineWidth(0);
    // The empty text takes position 0, which puts "Оплатить" at 1, the number
    // slotMenuSignalsDispatcher takes for consent, and "Отменить" at 2.
    m_menu->setItems({QString(), tr("Оплатить"), tr("Отменить")}, true);
    connect(m_menu, &PPExtMenuBlock::signalItemSelected, this, &PaymentConfirmWidget::slotMenuSignalsDispatcher);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(m_provider);
    layout->addWidget(m_category);
    layout->addWidget(frame);
    // The stretch takes the spare height and so keeps the menu at the bottom edge.
    layout->addStretch();
    layout->addWidget(m_menu);

    m_mapper = new QDataWidgetMapper(this);
    resize(640, 480);
}

void PaymentConfirmWidget::setPaymentAmount(PaymentAmount *entry)
{
    if (entry)
        setModel(entry->model());
}

void PaymentConfirmWidget::setModel(QAbstractItemModel *model)
{
    // The model is set before the mappings, since a change of model clears them. No row is loaded
    // here, so the labels keep their texts until loadSums.
    m_mapper->setModel(model);
    m_mapper->addMapping(m_provider, PaymentAmountModel::ProviderName, "text");
    m_mapper->addMapping(m_category, PaymentAmountModel::CategoryName, "text");
    m_mapper->addMapping(m_accountLabel, PaymentAmountModel::AccountLabel, "text");
    m_mapper->addMapping(m_accountNumber, PaymentAmountModel::AccountNumber, "text");
    m_mapper->addMapping(m_credited, PaymentAmountModel::Credited, "text");
    m_mapper->addMapping(m_fee, PaymentAmountModel::Fee, "text");
    m_mapper->addMapping(m_toPay, PaymentAmountModel::Current, "text");
}

// toLast fills the labels even when its row is already the current one, where toNext would do
// nothing. A model without rows leaves the labels unchanged.
void PaymentConfirmWidget::loadSums()
{
    // setFee announces nothing: loading the row again shows its sums.
    m_mapper->toLast();
}

// Show the page first: Qt lets only a visible widget grab the keyboard. While the grab lasts,
// other widgets get no key events.
void PaymentConfirmWidget::activate()
{
    loadSums();
    grabKeyboard();
}

void PaymentConfirmWidget::selectFirstItem()
{
    m_menu->selectFirstVisible();
}

// Any number but 1 counts as a refusal, so an unexpected one cannot affirm the payment. A new
// order of the menu's items needs a change to this test.
void PaymentConfirmWidget::slotMenuSignalsDispatcher(int item)
{
    if (item == 1)
        emit signalAffirm();
    else
        emit signalReject();
}

// The text getters read the labels, so they return what the page shows: before loadSums that is a
// placeholder such as 0.00, not the model's value.
QString PaymentConfirmWidget::providerText() const
{
    return m_provider->text();
}

QString PaymentConfirmWidget::accountNumberText() const
{
    return m_accountNumber->text();
}

QString PaymentConfirmWidget::creditedText() const
{
    return m_credited->text();
}

QString PaymentConfirmWidget::feeText() const
{
    return m_fee->text();
}

QString PaymentConfirmWidget::toPayText() const
{
    return m_toPay->text();
}

} // namespace arifmetika

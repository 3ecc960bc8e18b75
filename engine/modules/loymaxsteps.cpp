/*
 * Connects the Loymax module to the open receipt in both directions. Receipt lines and payments go
 * out through start() and handPayments(), while amounts, slip text and the order to close come
 * back as module signals that the adapter's hooks connect to the setters here. The operations
 * gathered on the way stay in the module until the receipt ends: they are confirmed after a good
 * close, cancelled when the receipt is dropped, and settled by resolveRestart() if a restart came
 * in between. Setters that change money recalculate the receipt at once, so the view and the
 * module work from the new total.
 */
#include "engine/modules/loymaxsteps.h"

#include "core/cashcontroller.h"
#include "core/configfile.h"
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/receiptclose.h"
#include "engine/registration.h"
#include "engine/settingsread.h"
#include "loymax/loymaxmodule.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/discountengine.h"
#include "receipt/paymentset.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/receiptdocument.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

LoymaxSteps::LoymaxSteps(DeskFrame &frame, Receipt &receipt, loymax::Module &loymax,
                         Registration &registration, ReceiptClose &close,
                         const ShiftDocNumber &docNumber, ModuleHooks &hooks)
    : frame_(frame), receipt_(receipt), loymax_(loymax), registration_(registration),
      close_(close), docNumber_(docNumber), hooks_(hooks)
{
}

bool LoymaxSteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("LOYMAX"), loymax_);
}

void LoymaxSteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("LOYMAX");
    loymax::Module &loymax = loymax_;
    const auto text = [&](const char *key) { return config.getString(section, QLatin1String(key), QString()); };
    receipt_.setLoymaxPrintSlip(config.getBool(section, QStringLiteral("PrintSlip"), true));
    receipt_.setLoymaxPrintGoodsOnSlip(config.getBool(section, QStringLiteral("PrintGoodsOnSlip"), true));
    loymax.setUrl(text("URL"));
    loymax.setSslCertificate(text("SSLCertificate"));
    loymax.setUsername(text("Username"));
    loymax.setPassword(text("Password"));
    loymax.setTimeout(settingsread::toInt(config.getInt(section, QStringLiteral("Timeout"), 10000)));
    // Before the storage: restoring it hands a finished bonus payment back.
    hooks_.connectResults(ModuleHooks::Module::Loymax);
    // Without a setting this is ./storage/loymax, relative to the working directory of the
    // process.
    loymax.setStoragePath(config.getString(section, QStringLiteral("StoragePath"),
                                           QStringLiteral("%1/storage/loymax").arg(QStringLiteral("."))));
    loymax.setUnsentDelay(settingsread::toInt(config.getInt(section, QStringLiteral("UnsentDelay"), 300)));
    // Needs the storage path set above, because it judges the operations that the storage has just
    // restored.
    resolveRestart();
    loymax.processUnsent();
}

// Operations stored for a receipt that is no longer open: the close record
// tells whether that receipt reached the printer's end, and so whether the
// service is to keep them or drop them. A receipt restored with its items
// keeps its operations for its own close.
void LoymaxSteps::resolveRestart()
{
    loymax::Module &loymax = loymax_;
    // An early return here also skips the reset at the end, so a receipt restored with items keeps
    // its dialogue state.
    if (receipt_.itemCount() > 0 || !loymax.hasDataSourceItems())
        return;
    const QString source = QStringLiteral("Cash::init");
    const ClosedReceiptRecord &record = receipt_.closeRecord();
    const ClosedReceiptRecord::Entry entry = record.entry();
    // The numbers are compared as text. start() writes the cheque number as a plain decimal
    // without padding, so document 128 matches "128" and would not match "000128".
    const bool same = record.hasEntry() && QString::number(entry.documentNumber) == loymax.chequeNumber();
    // Compares by order, so the stages of the record must stay sorted by progress: Booked and
    // whatever follows it count as closed.
    if (same && entry.stage >= ClosedReceiptRecord::Booked) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Loymax operations of receipt %1 confirmed after restart").arg(entry.documentNumber),
                   source);
        loymax.confirmOperations();
    } else if (same) {
        // The record names this receipt but stops short of Booked, which proves neither a finished
        // nor an abandoned receipt, so neither confirm nor cancel is called.
        logMessage(kCategory, LOG_CRIT,
                   QStringLiteral("receipt %1 stopped at the printer hand-over; its Loymax operations are left open")
                       .arg(entry.documentNumber),
                   source);
    } else {
        // Also reached when there is no close record at all, since same is then false.
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Loymax operations of unclosed receipt %1 cancelled after restart")
                       .arg(loymax.chequeNumber()),
                   source);
        loymax.cancelOperations();
    }
    loymax.reset();
}

ModuleHooks::Adapter LoymaxSteps::hookAdapter()
{
    // The lambdas below keep this, the module and the frame by address, so all three must outlive
    // the adapter and the connections it makes.
    loymax::Module *loymax = &loymax_;
    DeskFrame *desk = &frame_;
    ModuleHooks::Adapter x(ModuleHooks::Module::Loymax);
    x.connectResults = [this, loymax, desk] {
        // The switch is tested when the hook runs: a module enabled later stays unconnected until
        // the hook is run again. Running it twice on an enabled module would connect the lambdas
        // twice and handle an answer twice.
        if (!loymax->isEnabled())
            return;
        QObject::connect(loymax, &loymax::Module::signalFinishDirectDiscount, loymax,
                         [this](const Currency &value) { setDiscount(value); });
        QObject::connect(loymax, &loymax::Module::signalFinishPayment, loymax,
                         [this](const Currency &value) { setPayment(value); });
        QObject::connect(loymax, &loymax::Module::signalFinishRefund, loymax,
                         [this](const Currency &value) { setRefund(value); });
        QObject::connect(loymax, &loymax::Module::signalSetChequeText, loymax,
                         [this](const QString &text) { setChequeText(text); });
        QObject::connect(loymax, &loymax::Module::signalCloseCheque, loymax, [this] { closeCheque(); });
        QObject::connect(loymax, &loymax::Module::signalWriteError, loymax,
                         [desk](const QString &path) { desk->showWriteErrorMessage(path); });
    };
    x.connectWindow = [loymax](CashWindow &w) {
        if (!loymax->isEnabled())
            return;
        w.addLoymaxScreen();
        QObject::connect(loymax, &loymax::Module::signalFinishProcess, &w, &CashWindow::slotLoymaxCancel);
    };
    x.startReceipt = [loymax] {
        if (loymax->isEnabled())
            loymax->reset();
    };
    // Only a receipt the printer ended has its operations confirmed; the
    // documents then carry the service's transaction ids.
    x.endReceipt = [this, loymax](bool ok) {
        // After a failed end nothing is confirmed or reset, so the operations stay in the module
        // for another attempt or for dropReceipt.
        if (!loymax->isEnabled() || !ok)
            return;
        if (loymax->hasDataSourceItems()) {
            loymax->confirmOperations();
            // The ids are copied into the receipt before the reset below, because fillDocument
            // reads them from the receipt and not from the module.
            receipt_.setLoymaxAmounts(qint64(loymax->paymentTransactionId()), qint64(loymax->discountTransactionId()));
        }
        loymax->reset();
    };
    x.dropReceipt = [loymax] {
        // Open operations are cancelled before the reset and without asking for the switch; the
        // switch matters just for the reset.
        if (loymax->hasDataSourceItems())
            loymax->cancelOperations();
        if (loymax->isEnabled())
            loymax->reset();
    };
    x.refuseLine = [this, loymax](bool checkLoyalty) {
        ModuleHooks::LineRefusal refusal;
        const bool hasItems = receipt_.itemCount() > 0;
        // The refund case is tested first and ignores checkLoyalty, while unfinished operations
        // block a line just when the caller asks for that check. An empty receipt takes its first
        // line in either case.
        if (hasItems && loymax->isEnabled() && loymax->hasRefundTransaction())
            refusal.text = "Attempt to add product to autogenerated cheque";
        else if (hasItems && checkLoyalty && loymax->isEnabled() && loymax->hasDataSourceItems())
            refusal.text = "Attempt to add product with unfinished loymax operations";
        return refusal;
    };
    // A sale with a Loymax card has its payments confirmed before it is printed.
    x.detourClose = [this, loymax, desk](const PaymentSet &payments) {
        // handPayments() must stay last in this chain, because it starts a request. The tests
        // before it keep a refund, a receipt without a card text or one with a pending text from
        // sending anything, and such a close goes on undetoured. The close is taken up again by
        // closeCheque().
        if (receipt_.receiptType() != RT_SALE || !loymax->isEnabled() || discountText().isEmpty()
            || !loymax->pendingText().isEmpty() || !handPayments(payments))
            return false;
        desk->window().processEvent(CashController::CE_LOYMAX);
        return true;
    };
    x.fillDocument = [this, loymax](ReceiptDocument &document) {
        if (!loymax->isEnabled())
            return;
        const QPair<qint64, qint64> ids = receipt_.loymaxPurchaseIds();
        ReceiptLoymax purchase;
        // The receipt holds the ids as signed numbers; casting to qint64 and back returns the same
        // 64 bits, so large ids survive.
        purchase.setPaymentTransactionId(quint64(ids.first));
        purchase.setDiscountTransactionId(quint64(ids.second));
        document.setLoymax(purchase);
    };
    // A refund refers to the sale's Loymax transaction.
    x.refundSourceLoaded = [loymax](DocQueryController &query) {
        const ReceiptLoymax purchase = query.loadedReceiptLoymax();
        // Text that is no number converts to 0 and so counts as no transaction. The discount's id
        // wins over the payment's: with discount 0 and payment 77 the refund refers to 77, with 55
        // and 77 to 55.
        const quint64 discountId = purchase.discountTransactionId().toULongLong();
        const quint64 paymentId = purchase.paymentTransactionId().toULongLong();
        if (discountId != 0)
            loymax->setRefundTransactionId(discountId);
        else if (paymentId != 0)
            loymax->setRefundTransactionId(paymentId);
    };
    return x;
}

void LoymaxSteps::recalculate()
{
    // The discounts are worked out before the view is refreshed, otherwise it would show the old
    // totals.
    receipt_.processDiscount(false, false);
    registration_.refreshChequeView();
}

// A Loymax amount lands only on a receipt with items: one restored at
// start-up without them is no longer the receipt it belonged to.
void LoymaxSteps::setDiscount(const CashCurrency &value)
{
    if (receipt_.itemCount() == 0)
        return;
    receipt_.setLoymaxDiscount(value);
    recalculate();
    // Follows the recalculation, since the payable total has to include the discount just written.
    loymax_.setAvailableAmount(receipt_.payableTotal());
}

void LoymaxSteps::setPayment(const CashCurrency &value)
{
    if (receipt_.itemCount() == 0)
        return;
    receipt_.setLoymaxPayment(value);
    recalculate();
}

void LoymaxSteps::setRefund(const CashCurrency &value)
{
    if (receipt_.itemCount() == 0)
        return;
    // A refund shares the receipt's discount field, so it replaces a Loymax discount written
    // earlier.
    receipt_.setLoymaxDiscount(value);
    recalculate();
}

void LoymaxSteps::setChequeText(const QString &text)
{
    receipt_.setLoymaxChequeText(text);
}

void LoymaxSteps::closeCheque()
{
    frame_.window().processEvent(CashController::CE_CLOSECHEQUE);
    // The signal carries no payments, so the close is run with those it holds itself.
    close_.processCloseCheque(close_.closePayments());
}

QString LoymaxSteps::discountText() const
{
    if (!loymax_.isEnabled() || !receipt_.discountEngine())
        return QString();
    // start() passes this text on as the card number, and detourClose takes an empty one as a
    // receipt without a card.
    return receipt_.discountEngine()->lastTextOfDiscountKind(17);
}

bool LoymaxSteps::handPayments(const PaymentSet &payments)
{
    if (!loymax_.isEnabled())
        return false;
    const CashCurrency card = payments.nonCashTotal();
    // Cash is what the non-cash payments leave of the total: 500.00 with 200.00 by card gives
    // 300.00, whatever note the customer handed over.
    const CashCurrency cash = receipt_.receiptTotal(0) - card;
    const CashCurrency bonus = receipt_.loymaxPayment();
    QList<loymax::Pay> list;
    const auto add = [&list](const char *type, const CashCurrency &amount) {
        // Zero parts are left out of the list, so a receipt paid wholly by card sends no "Cash"
        // entry.
        if (amount.value() == 0)
            return;
        loymax::Pay pay;
        pay.type = QLatin1String(type);
        pay.amount = amount;
        list.append(pay);
    };
    add("Card", card);
    add("Cash", cash);
    add("Loymax", bonus);
    // The list must be in the module before the request starts. The result of the request decides
    // whether detourClose holds the close back.
    loymax_.setPays(list);
    return loymax_.requestDiscount();
}

// The Loymax transaction a refund refers to; a refund with one runs the
// module's refund at its subtotal.
qint64 LoymaxSteps::bonusAmount() const
{
    return qint64(loymax_.refundTransactionId());
}

void LoymaxSteps::start()
{
    // A finished payment must not be followed by a second dialogue for the same receipt.
    if (!loymax_.isEnabled() || loymax_.isPaymentDone())
        return;
    // A refund of a stored receipt keeps the transaction set before.
    if (loymax_.refundTransactionId() == 0)
        loymax_.resetDialogue();
    loymax_.setCardNumber(discountText());
    loymax::Cheque cheque;
    cheque.chequeNumber = QString::number(docNumber_.value());
    cheque.chequeDate = receipt_.startTime();
    const Receipt::ItemMap lines = receipt_.itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        const ReceiptItem &item = it.value();
        loymax::ChequeLine line;
        // Map keys count from 0 and the service's positions from 1, so key 0 goes out as position
        // 1.
        line.posId = quint32(it.key() + 1);
        line.amount = item.amount;
        line.name = item.goods.name;
        line.goodsId = item.goods.code;
        line.price = item.goods.price;
        line.quantity = item.quantity;
        cheque.lines.append(line);
    }
    loymax_.setCashier(receipt_.cashierName());
    loymax_.setCheque(cheque);
    loymax_.setAvailableAmount(receipt_.payableTotal());
    // Any type other than a plain sale takes the refund path. Card, cheque and available amount
    // are all set above, before either request.
    if (receipt_.receiptType() == RT_SALE)
        loymax_.requestBalance();
    else
        loymax_.requestRefund();
}

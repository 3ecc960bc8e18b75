// Slots of the later operations: voids, reports, cash in and out, returns
// and corrections, mark checks and the module hooks. Those that need
// nothing unbuilt are whole; the others run in their least form: a printer
// run that cannot be booked yet ends cleanly (finish slot disconnected, mode
// guard passive, progress ended), and an operation that cannot start yet is
// logged at WARN and changes nothing.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
const QString kGuardCategory = QStringLiteral("CashModeGuard");
// The X report right decides whether the cash figure is shown.
constexpr int kXReportRight = 6;
} // namespace

// --- frame helpers ---

void Cash::logNotAvailable(const char *source, const QString &operation)
{
    logMessage(kCategory, LOG_WARN, QStringLiteral("%1 is not available yet; nothing was changed").arg(operation),
               QLatin1String(source));
}

void Cash::finishUnbookedRun(const char *source, const QString &operation)
{
    disconnect(&fiscalPrinter_, &FiscalPrinter::commandDone, this, nullptr);
    logMessage(kGuardCategory, LOG_INFO, QString(), QLatin1String(source));
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
    logNotAvailable(source, operation);
}

// --- receipt void ---

// --- X, Z and fiscal reports ---

// --- cash in and cash out ---

// --- report server ---

void Cash::slotNoConnectionToMongo()
{
    showMessageBox(QStringLiteral("Ошибка!"),
                   QStringLiteral("Произошла ошибка связи с сервером Mongo.\n Часть функционала будет недоступна."), 0,
                   {});
}

void Cash::slotProbablyNoConnectionToMongo()
{
    showMessageBox(QStringLiteral("Внимание!"), QStringLiteral("Выполняется проверка связи с сервером Mongo."), 1, {});
}

// --- returns and corrections ---

// --- mark checks ---

// --- loyalty-proxy, gift-card, Manzana, Loymax and Supra hooks; every
// module is off until its client exists ---

void Cash::slotSetNewBarcodeForDiscount(bool, const QString &, const QDateTime &, quint64)
{
    logNotAvailable("Cash::slotSetNewBarcodeForDiscount", QStringLiteral("Loyalty discount barcode"));
}

void Cash::slotSetDiscountByBarcode(bool, int, int)
{
    logNotAvailable("Cash::slotSetDiscountByBarcode", QStringLiteral("Loyalty discount by barcode"));
}

void Cash::slotSetRouletteSalePercent(bool, int, const QString &)
{
    logNotAvailable("Cash::slotSetRouletteSalePercent", QStringLiteral("Loyalty roulette discount"));
}

void Cash::slotSetLoyaltyPayment(const Currency &)
{
    logNotAvailable("Cash::slotSetLoyaltyPayment", QStringLiteral("Loyalty points payment"));
}

void Cash::slotSetLoyaltyChequeText(const QString &)
{
    logNotAvailable("Cash::slotSetLoyaltyChequeText", QStringLiteral("Loyalty receipt text"));
}

void Cash::slotSetLoyaltyMaxQty(bool, const QVector<loyalty::SaleGoodsInfo> &)
{
    logNotAvailable("Cash::slotSetLoyaltyMaxQty", QStringLiteral("Loyalty quantity limits"));
}

void Cash::slotCanAddGiftCard(bool)
{
    logNotAvailable("Cash::slotCanAddGiftCard", QStringLiteral("Gift card sale"));
}

void Cash::slotAddGiftCards(bool, const QHash<QString, loyalty::GiftCardItem> &)
{
    logNotAvailable("Cash::slotAddGiftCards", QStringLiteral("Gift card activation"));
}

void Cash::slotSetGiftCard(const QString &)
{
    logNotAvailable("Cash::slotSetGiftCard", QStringLiteral("Gift card sale"));
}

void Cash::slotCommitBonusAmount(const QVector<manzana::ChequeItem<> > &, const QString &)
{
    logNotAvailable("Cash::slotCommitBonusAmount", QStringLiteral("Manzana bonuses"));
}

void Cash::slotSetLoymaxDiscount(const Currency &)
{
    logNotAvailable("Cash::slotSetLoymaxDiscount", QStringLiteral("Loymax discount"));
}

void Cash::slotSetLoymaxPayment(const Currency &)
{
    logNotAvailable("Cash::slotSetLoymaxPayment", QStringLiteral("Loymax payment"));
}

void Cash::slotSetLoymaxRefund(const Currency &)
{
    logNotAvailable("Cash::slotSetLoymaxRefund", QStringLiteral("Loymax refund"));
}

void Cash::slotSetLoymaxChequeText(const QString &)
{
    logNotAvailable("Cash::slotSetLoymaxChequeText", QStringLiteral("Loymax receipt text"));
}

void Cash::slotLoymaxCloseCheque()
{
    logNotAvailable("Cash::slotLoymaxCloseCheque", QStringLiteral("Loymax close"));
}

void Cash::slotStartSupra()
{
    logNotAvailable("Cash::slotStartSupra", QStringLiteral("Supra bonuses"));
}

void Cash::slotSetSupraPayment(const Currency &)
{
    logNotAvailable("Cash::slotSetSupraPayment", QStringLiteral("Supra payment"));
}

void Cash::slotSetSupraChequeText(const QString &)
{
    logNotAvailable("Cash::slotSetSupraChequeText", QStringLiteral("Supra receipt text"));
}

// --- service payments and the terminal's screen ---

void Cash::startPrintArifmetikaSlip(const QString &)
{
    logNotAvailable("Cash::startPrintArifmetikaSlip", QStringLiteral("Service-payment slip"));
}

void Cash::slotCloseArifmetikaCheque()
{
    logNotAvailable("Cash::slotCloseArifmetikaCheque", QStringLiteral("Service-payment close"));
}

void Cash::registerServicePayment(const QString &, const Currency &, bool)
{
    logNotAvailable("Cash::registerServicePayment", QStringLiteral("Service payment"));
}

void Cash::removeServicePayment(const QString &)
{
    logNotAvailable("Cash::removeServicePayment", QStringLiteral("Service payment removal"));
}

void Cash::slotUpdatedTerminalInfo()
{
    logNotAvailable("Cash::slotUpdatedTerminalInfo", QStringLiteral("Service-payment terminal data"));
}


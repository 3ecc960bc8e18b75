// The engine's slots for the integration modules' results: loyalty-proxy,
// gift cards, Manzana, Loymax, Supra and the service payments. Every module
// is off until its client exists, so each slot runs in its least form: it
// logs at WARN that the operation is not available and changes nothing.

#include "engine/cash.h"
#include "receipt/receipt.h"

// --- loyalty-proxy, gift-card, Manzana, Loymax and Supra hooks ---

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

void Cash::removeServicePayment(const QString &description)
{
    if (!receipt_ || !receipt_->removeServicePaymentItem(description))
        return;
    // Goods are taken again once the last service payment is gone.
    if (!receipt_->hasServicePayments())
        receipt_->setSocialState(-1);
}

void Cash::slotUpdatedTerminalInfo()
{
    logNotAvailable("Cash::slotUpdatedTerminalInfo", QStringLiteral("Service-payment terminal data"));
}


// --- the subtotal chain's module steps ---

QString Cash::loyaltyPointsCardText() const { return QString(); }

bool Cash::loyaltyDialogueDone() const { return loyalty_.isEnabled() && loyalty_.dataSourceFlag(); }

bool Cash::newDiscountBarcodeRequested() const { return false; }

bool Cash::rouletteRequested() const { return false; }

void Cash::requestRouletteSalePercent()
{
    logNotAvailable("Cash::requestRouletteSalePercent", QStringLiteral("Roulette discount"));
}

void Cash::requestAvailablePoints()
{
    logNotAvailable("Cash::requestAvailablePoints", QStringLiteral("Loyalty points"));
}

void Cash::requestBarcodeDiscounts()
{
    logNotAvailable("Cash::requestBarcodeDiscounts", QStringLiteral("Barcode discounts"));
}

QString Cash::manzanaCardNumber() const { return QString(); }

int Cash::manzanaModuleState() const { return 0; }

bool Cash::manzanaDialogueDone() const { return manzana_.isEnabled() && manzana_.dataSourceFlag(); }

bool Cash::manzanaCardConfirmed() const { return false; }

void Cash::startManzana()
{
    logNotAvailable("Cash::startManzana", QStringLiteral("Manzana balance"));
}

bool Cash::startManzanaReturn()
{
    logNotAvailable("Cash::startManzanaReturn", QStringLiteral("Manzana return"));
    return false;
}

void Cash::startLoymax()
{
    logNotAvailable("Cash::startLoymax", QStringLiteral("Loymax calculation"));
}

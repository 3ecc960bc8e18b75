// The engine's slots and steps for the integration modules, each forwarded
// to its module's steps in engine/modules/.

#include "engine/cash.h"

// --- loyalty-proxy and gift cards ---

void Cash::slotSetNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key)
{
    // The success flag is passed on with the data and not tested here, so a failed answer reaches
    // the loyalty steps as well, and what it means is decided there.
    loyaltySteps_.setNewBarcodeForDiscount(success, barcode, endDate, key);
}

void Cash::slotSetDiscountByBarcode(bool success, int value, int valueType)
{
    loyaltySteps_.setDiscountByBarcode(success, value, valueType);
}

void Cash::slotSetRouletteSalePercent(bool success, int value, const QString &chequeText)
{
    loyaltySteps_.setRouletteSalePercent(success, value, chequeText);
}

void Cash::slotSetLoyaltyPayment(const Currency &value) { loyaltySteps_.setLoyaltyPayment(value); }

void Cash::slotSetLoyaltyChequeText(const QString &text) { loyaltySteps_.setLoyaltyChequeText(text); }

void Cash::slotSetLoyaltyMaxQty(bool success, const QVector<loyalty::SaleGoodsInfo> &infos)
{
    loyaltySteps_.setLoyaltyMaxQty(success, infos);
}

void Cash::slotCanAddGiftCard(bool success) { loyaltySteps_.canAddGiftCard(success); }

void Cash::slotAddGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards)
{
    // A failure is not turned into a message here: the flag and the failed cards go on together.
    loyaltySteps_.addGiftCards(success, failedCards);
}

void Cash::slotSetGiftCard(const QString &number) { loyaltySteps_.setGiftCard(number); }

QString Cash::loyaltyPointsCardText() const { return loyaltySteps_.loyaltyPointsCardText(); }

// Answered from the loyalty module itself, not from its steps like the queries around it. Both
// parts must hold: a disabled module gives false even when its data source flag is set, so false
// alone does not mean that a dialogue is still pending.
bool Cash::loyaltyDialogueDone() const { return loyalty_.isEnabled() && loyalty_.dataSourceFlag(); }

bool Cash::newDiscountBarcodeRequested() const { return loyaltySteps_.newDiscountBarcodeRequested(); }

bool Cash::rouletteRequested() const { return loyaltySteps_.rouletteRequested(); }

void Cash::requestRouletteSalePercent() { loyaltySteps_.requestRouletteSalePercent(); }

void Cash::requestAvailablePoints() { loyaltySteps_.requestAvailablePoints(); }

void Cash::requestBarcodeDiscounts() { loyaltySteps_.requestBarcodeDiscounts(); }

// Unlike the three requests above, which report nothing back, this one and the next return the
// steps' answer to the caller.
bool Cash::requestDiscountByBarcode() { return loyaltySteps_.requestDiscountByBarcode(); }

bool Cash::requestMaxQtyFixing() { return loyaltySteps_.requestMaxQtyFixing(); }

// --- Manzana ---

void Cash::slotCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &text)
{
    manzanaSteps_.commitBonusAmount(items, text);
}

QString Cash::manzanaCardNumber() const { return manzanaSteps_.cardNumber(); }

int Cash::manzanaModuleState() const { return manzanaSteps_.moduleState(); }

bool Cash::manzanaDialogueDone() const { return manzanaSteps_.dialogueDone(); }

bool Cash::manzanaCardConfirmed() const { return manzanaSteps_.cardConfirmed(); }

QString Cash::manzanaChequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber)
{
    // A static function working from the arguments: no member of the engine or of manzanaSteps_ is
    // read, so a number can be built for any receipt whose three values are known.
    return ManzanaSteps::chequeNumber(cashNumber, shiftId, documentNumber);
}

// The caller owns the request and passes it by non-const reference, so whatever the steps write
// into it is there for the caller after the call.
void Cash::buildManzanaSoftCheque(manzana::ChequeRequest<> &request) { manzanaSteps_.buildSoftCheque(request); }

void Cash::startManzana() { manzanaSteps_.start(); }

bool Cash::startManzanaReturn() { return manzanaSteps_.startReturn(); }

// --- Loymax ---

void Cash::slotSetLoymaxDiscount(const Currency &value) { loymaxSteps_.setDiscount(value); }

void Cash::slotSetLoymaxPayment(const Currency &value) { loymaxSteps_.setPayment(value); }

void Cash::slotSetLoymaxRefund(const Currency &value) { loymaxSteps_.setRefund(value); }

void Cash::slotSetLoymaxChequeText(const QString &text) { loymaxSteps_.setChequeText(text); }

// Carries no data: discount, payment, refund and cheque text reach the Loymax steps through the
// separate slots above.
void Cash::slotLoymaxCloseCheque() { loymaxSteps_.closeCheque(); }

void Cash::startLoymax() { loymaxSteps_.start(); }

QString Cash::loymaxDiscountText() const { return loymaxSteps_.discountText(); }

// A plain qint64, while the Loymax setters above take Currency: a caller that mixes the two has to
// convert.
qint64 Cash::loymaxBonusAmount() const { return loymaxSteps_.bonusAmount(); }

// --- Supra ---

void Cash::slotStartSupra() { supraSteps_.start(); }

void Cash::slotSetSupraPayment(const Currency &value) { supraSteps_.setPayment(value); }

void Cash::slotSetSupraChequeText(const QString &text) { supraSteps_.setChequeText(text); }

// --- service payments ---

void Cash::startPrintArifmetikaSlip(const QString &text) { servicePaymentSteps_.startPrintSlip(text); }

void Cash::slotCloseArifmetikaCheque() { servicePaymentSteps_.closeCheque(); }

// The removal below passes on the description alone, without total or refund flag, so that text is
// all the steps get there to find the entry by.
void Cash::registerServicePayment(const QString &description, const Currency &total, bool isRefund)
{
    servicePaymentSteps_.registerServicePayment(description, total, isRefund);
}

void Cash::removeServicePayment(const QString &description) { servicePaymentSteps_.removeServicePayment(description); }

void Cash::slotUpdatedTerminalInfo() { servicePaymentSteps_.updateTerminalInfo(); }

void Cash::slotServiceRefund() { servicePaymentSteps_.serviceRefund(); }

void Cash::enableArifmetikaLogin(bool enable) { servicePaymentSteps_.enableLogin(enable); }

// --- EGAIS ---

void Cash::fixAlcoholMarks(bool receiptClosed) { egaisSteps_.fixAlcoholMarks(receiptClosed); }

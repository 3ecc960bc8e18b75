#include "engine/cashwindowengine.h"

#include "engine/cash.h"

WindowEngine *WindowEngine::of(Cash *cash)
{
    return cash ? cash->windowEngine() : nullptr;
}

CashWindowEngine::CashWindowEngine(Cash &cash)
    : WindowEngine(&cash)
    , cash_(cash)
{
}

CashControllerEngine *CashWindowEngine::controllerEngine() { return &cash_; }

void CashWindowEngine::messageClosed(const CashWindow::MessageHandler &exitFunction, bool accepted)
{
    if (exitFunction) {
        exitFunction(accepted);
        return;
    }
    cash_.queryPrinterStatus();
    if (accepted)
        cash_.tryRegisterChequeItem();
}

bool CashWindowEngine::hasOperationRight(int operation) const { return cash_.hasUserRight(operation); }

bool CashWindowEngine::checkOperationRights(int operation) { return cash_.checkOperationRights(operation); }

bool CashWindowEngine::checkSaleReturnRights() { return cash_.checkSaleReturnRights(); }

bool CashWindowEngine::checkReceiptCashier() { return cash_.checkReceiptOperator(); }

bool CashWindowEngine::isFiscalPrinterIdle() const { return cash_.isPrinterIdle(); }

void CashWindowEngine::showFiscalNotReadyMessage() { cash_.showFiscalNotReadyMessage(); }

bool CashWindowEngine::verifyKktDocnum() { return cash_.verifyKktDocnum(); }

bool CashWindowEngine::canChequeClose() { return cash_.canChequeClose(); }

bool CashWindowEngine::canChequeVoid() { return cash_.canChequeVoid(); }

bool CashWindowEngine::canRegisterProduct(bool checkLoyalty, bool silent)
{
    return cash_.canRegisterProduct(checkLoyalty, silent);
}

int CashWindowEngine::chequeKind() const { return cash_.isChequeInProgress(); }

int CashWindowEngine::chequeItemCount() { return cash_.chequeItemCount(); }

int CashWindowEngine::cashNumber() const { return cash_.cashNumber(); }

bool CashWindowEngine::hasNonCashPayment() const { return cash_.hasNonCashPayment(); }

PaymentSet CashWindowEngine::activePaymentSet() const { return cash_.activePaymentSet(); }

void CashWindowEngine::preProcessCloseCheque(const PaymentSet &payments) { cash_.preProcessCloseCheque(payments); }

void CashWindowEngine::prepareReceiptProcessing(const PaymentSet &payments)
{
    cash_.prepareReceiptProcessing(payments);
}

bool CashWindowEngine::askSkipPaperCheque() { return cash_.askSkipPaperCheque(); }

void CashWindowEngine::offerPromoCards() { cash_.confirmPendingChanges(); }

void CashWindowEngine::refreshCloseChequeTotals() { cash_.refreshCloseChequeTotals(); }

void CashWindowEngine::resetPaymentEntry(const QString &text) { cash_.resetPaymentEntry(text); }

void CashWindowEngine::confirmCorrectionCheque() { cash_.confirmCorrectionCheque(); }

bool CashWindowEngine::prepareSaleRetClose() { return cash_.prepareSaleRetClose(); }

void CashWindowEngine::chooseRefundPayment(int paymentTypeIndex) { cash_.chooseRefundPayment(paymentTypeIndex); }

bool CashWindowEngine::printSaleReturn(bool byCard) { return cash_.printSaleReturn(byCard); }

bool CashWindowEngine::processReceiptVoid() { return cash_.processReceiptVoid(); }

void CashWindowEngine::refreshChequeView() { cash_.refreshChequeView(); }

void CashWindowEngine::repeatSelectedItem() { cash_.repeatLastItem(); }

void CashWindowEngine::toggleCorrection() { cash_.toggleCorrection(); }

void CashWindowEngine::toggleGoodsCheque() { cash_.togglePrintGoods(); }

void CashWindowEngine::toggleSaleRet() { cash_.toggleSaleRet(); }

void CashWindowEngine::setCorrectionParams(const QString &text) { cash_.setCorrectionFiscalSign(text); }

bool CashWindowEngine::dispatchCode(const QString &code) { return cash_.dispatchCode(code); }

bool CashWindowEngine::productCode(const QString &code, const Currency &price, bool fromScanner)
{
    return cash_.productCode(code, price, fromScanner);
}

void CashWindowEngine::manualQuantity(const Quantity &quantity) { cash_.manualQuantity(quantity); }

void CashWindowEngine::referenceSearch(const QString &text) { cash_.referenceSearch(text); }

bool CashWindowEngine::setFavoritesGroup(quint8 group) { return cash_.setFavoritesGroup(group); }

bool CashWindowEngine::processCardReaderInput(QEvent *event) { return cash_.processCardReaderKey(event); }

bool CashWindowEngine::tryManualLogin(const QString &code) { return cash_.tryManualLogin(code); }

bool CashWindowEngine::tryScannerLogin(const QString &code) { return cash_.tryScannerLogin(code); }

void CashWindowEngine::slotTobaccoMarkEntered(const QString &mark) { cash_.slotTobaccoMarkEntered(mark); }

void CashWindowEngine::slotProductMarkEntered(const QString &mark) { cash_.slotProductMarkEntered(mark); }

void CashWindowEngine::slotMAXAgeVerifyRequest(const QString &id) { cash_.slotMAXAgeVerifyRequest(id); }

void CashWindowEngine::slotAgeApproved() { cash_.slotAgeApproved(); }

void CashWindowEngine::printerBeep() { cash_.printerBeep(); }

bool CashWindowEngine::openDrawer() { return cash_.openDrawer(); }

bool CashWindowEngine::processCashIn(const CashCurrency &amount) { return cash_.processCashIn(amount); }

bool CashWindowEngine::processCashOut(const CashCurrency &amount) { return cash_.processCashOut(amount); }

bool CashWindowEngine::processXreport() { return cash_.processXreport(); }

bool CashWindowEngine::processZreport() { return cash_.processZreport(); }

bool CashWindowEngine::fetchTaxPassword() const { return cash_.fetchTaxPassword(); }

bool CashWindowEngine::openTerminalFunctions(int operation) { return cash_.showTerminalFunctions(operation); }

bool CashWindowEngine::canCloseApplication() { return cash_.canCloseApplication(); }

int CashWindowEngine::closeApplication() { return cash_.closeApplication(); }

bool CashWindowEngine::requestApplicationRestart() { return cash_.restartCashDesk(); }

bool CashWindowEngine::requestComputerReboot() { return cash_.rebootComputer(); }

bool CashWindowEngine::requestComputerShutdown() { return cash_.powerOffComputer(); }

bool CashWindowEngine::rouletteRequested() const { return cash_.needsRouletteDiscount(); }

bool CashWindowEngine::newDiscountBarcodeRequested() const { return cash_.needsBarcodeDiscounts(); }

bool CashWindowEngine::loyaltyDialogueDone() const { return cash_.isLoyaltyProcessed(); }

QString CashWindowEngine::loyaltyPointsCardText() const { return cash_.loyaltyCardNumber(); }

void CashWindowEngine::requestRouletteSalePercent() { cash_.requestRouletteDiscount(); }

void CashWindowEngine::requestBarcodeDiscounts() { cash_.requestBarcodeDiscounts(); }

void CashWindowEngine::requestAvailablePoints() { cash_.requestLoyaltyPoints(); }

QString CashWindowEngine::loymaxDiscountText() const { return cash_.loymaxCardNumber(); }

qint64 CashWindowEngine::loymaxBonusAmount() const { return cash_.loymaxPendingValue(); }

void CashWindowEngine::startLoymax() { cash_.requestLoymaxCalculation(); }

QString CashWindowEngine::manzanaCardNumber() const { return cash_.manzanaCardNumber(); }

int CashWindowEngine::manzanaModuleState() const { return cash_.manzanaModuleState(); }

bool CashWindowEngine::manzanaCardConfirmed() const { return cash_.manzanaCardConfirmed(); }

bool CashWindowEngine::manzanaDialogueDone() const { return cash_.manzanaDialogueDone(); }

void CashWindowEngine::startManzana() { cash_.requestManzanaBalance(); }

bool CashWindowEngine::startManzanaReturn() { return cash_.prepareManzanaReturn(); }

bool CashWindowEngine::startServicePaymentDialog(const CashCurrency &given)
{
    return cash_.enterArifmetika(given);
}

// The engine's slots for the integration modules' results: loyalty-proxy
// (worked by LoyaltySteps), gift cards, Manzana, Loymax, Supra and the
// service payments. A module that is off until its client exists has its
// slots in their least form: they log at WARN that the operation is not
// available and change nothing.

#include "engine/cash.h"
#include "engine/manzanachequenumber.h"
#include "core/logwriter.h"
#include "fiscal/fiscalprinter.h"
#include "core/cashcontroller.h"
#include "engine/cashwindow.h"
#include "engine/serviceslip.h"
#include "discount/abstractdiscount.h"
#include "manzana/balancerequest.h"
#include "manzana/card.h"
#include "manzana/chequerequest.h"
#include "receipt/receiptitem.h"
#include "receipt/discountengine.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
const QString kCategory = QStringLiteral("Cash");
// How often a close the service-payment dialogue asked for looks whether
// the printer is free.
const int kServiceClosePollMs = 100;
}

// --- loyalty-proxy, gift-card, Manzana, Loymax and Supra hooks ---

void Cash::slotSetNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key)
{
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
    loyaltySteps_.addGiftCards(success, failedCards);
}

void Cash::slotSetGiftCard(const QString &number) { loyaltySteps_.setGiftCard(number); }

void Cash::slotCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &text)
{
    if (receipt_->itemCount() == 0) {
        // A result restored for a receipt that is gone: the session is
        // ended, or the final flag would refuse every later item.
        manzana_.resetSession();
        return;
    }
    QHash<int, CashCurrency> writeoff, charged, discountByItem, statusWriteoff;
    for (const auto &item : items) {
        // An item without a usable position lands on -1, which is no line.
        const int p = int(item.positionNumber()) - 1;
        writeoff[p] = item.writeoffBonus();
        charged[p] = item.chargedBonus() - item.chargedStatusBonus();
        discountByItem[p] = item.summ() - item.summDiscounted() - item.writeoffBonus() - receipt_->itemDiscount(p);
        statusWriteoff[p] = item.writeoffStatusBonus();
    }
    receipt_->setManzanaSlip(text);
    receipt_->setManzanaValues(writeoff, charged, discountByItem, statusWriteoff);
    const QString status = manzana_.userStatusText();
    if (!status.isEmpty())
        receipt_->setManzanaUserStatus(status);
    receipt_->setManzanaCardNumber(manzanaCardNumber());
    receipt_->processDiscount(false, false);
    refreshChequeView();
}

// A Loymax amount lands only on a receipt with items: one restored at
// start-up without them is no longer the receipt it belonged to.
void Cash::slotSetLoymaxDiscount(const Currency &value)
{
    if (receipt_->itemCount() == 0)
        return;
    receipt_->setLoymaxDiscount(value);
    receipt_->processDiscount(false, false);
    refreshChequeView();
    loymax_.setAvailableAmount(receipt_->receiptTotal(0));
}

void Cash::slotSetLoymaxPayment(const Currency &value)
{
    if (receipt_->itemCount() == 0)
        return;
    receipt_->setLoymaxPayment(value);
    receipt_->processDiscount(false, false);
    refreshChequeView();
}

void Cash::slotSetLoymaxRefund(const Currency &value)
{
    if (receipt_->itemCount() == 0)
        return;
    receipt_->setLoymaxDiscount(value);
    receipt_->processDiscount(false, false);
    refreshChequeView();
}

void Cash::slotSetLoymaxChequeText(const QString &text)
{
    receipt_->setLoymaxChequeText(text);
}

void Cash::slotLoymaxCloseCheque()
{
    window().processEvent(CashController::CE_CLOSECHEQUE);
    processCloseCheque(close_.closePayments());
}

void Cash::slotStartSupra()
{
    if (receipt_->itemCount() == 0 || supra_.dataSourceFlag())
        return;
    supra_.setSumm(receipt_->receiptTotal(0));
    supra_.setReceiptId(receipt_->receiptUuid());
    window().processEvent(CashController::CE_SUPRA);
}

void Cash::slotSetSupraPayment(const Currency &value)
{
    receipt_->setSupraPayment(value);
    receipt_->processDiscount(false, false);
    refreshChequeView();
}

void Cash::slotSetSupraChequeText(const QString &text)
{
    receipt_->setSupraChequeText(text);
}

// --- service payments and the terminal's screen ---

void Cash::startPrintArifmetikaSlip(const QString &text)
{
    const QString source = QStringLiteral("Cash::startPrintArifmetikaSlip");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    const QString slip = ServiceSlip::text(text, fiscalPrinter_.getMaxLineWidth(), QDateTime::currentDateTime());
    if (!receipt_->printSlips(&fiscalPrinter_, QStringList{slip}, true)) {
        fiscalPrinter_.clearTasks();
        return;
    }
    sale_.setPrinterBusy(true);
    if (!payment_.slipRun().start(PrinterRun::WhenReadyToPrint))
        sale_.setPrinterBusy(false);
}

void Cash::slotCloseArifmetikaCheque()
{
    // The payment's slip may still be printing, and a close started now
    // would fail on its own: the close waits for the printer.
    if (fiscalPrinter_.isRunning()) {
        QTimer::singleShot(kServiceClosePollMs, this, [this] {
            if (arifmetika_.controller().currentStateId() == arifmetika::STATE_CLOSE_CHEQUE)
                slotCloseArifmetikaCheque();
        });
        return;
    }
    const CashCurrency due = receipt_->receiptTotal(0);
    window().slotCloseArifmetikaCheque(due < CashCurrency() ? CashCurrency() : due);
}

void Cash::registerServicePayment(const QString &description, const Currency &total, bool isRefund)
{
    const QString source = QStringLiteral("Cash::registerServicePayment");
    if (isRefund) {
        if (receiptHoldsItem(description))
            return; // restored with the receipt: this payment's refund is in it already
        if (receiptHoldsOtherThanReturnLines()) {
            // The payment stays registered and is refunded later.
            logMessage(kCategory, LOG_ERRR,
                       QStringLiteral("return line refused, the payment stays registered:\n%1").arg(description),
                       source);
            showRefundWaitsMessage();
            return;
        }
        // A receipt restored from an earlier shift refunds in this one.
        if (receipt_->itemCount() == 0)
            receipt_->setShiftId(shift_.shiftId());
    } else if (!canRegisterProduct(false, true) || !registration_.preRegisterChecks(true)) {
        refuseServicePayments();
        return;
    }
    ProductMatch product;
    product.goods.code = QStringLiteral("arifmetika");
    product.goods.name = description;
    product.goods.price = total;
    product.quantity = CashQuantity(1000);
    const int operation = isRefund ? OT_RETURN : OT_SALE;
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("Call for preRegisterChequeItem from line %6 whith barcode %1 extitem %2 extqty %3 "
                              "chequeOperation %4 manualQty %5")
                   .arg(QString(), product.goods.code, product.quantity.toString())
                   .arg(operation)
                   .arg(0)
                   .arg(__LINE__),
               source);
    // The service-line road of the registration goes by this code.
    preRegisterChequeItem(product.goods.code, product, product.quantity, operation, false);
}

void Cash::showRefundWaitsMessage()
{
    // Shown while the dialogue still runs, the message would take the screen
    // from it: its end would be lost and the desk would reopen the service
    // screen behind the message, ask again and refuse again.
    if (refundWaitsMessageQueued_)
        return;
    refundWaitsMessageQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refundWaitsMessageQueued_ = false;
        showMessageBox(QStringLiteral("Внимание"),
                       QStringLiteral("Возврат платежей возможен только в пустом чеке. Закройте или аннулируйте "
                                      "текущий чек."),
                       0, {});
    });
}

void Cash::refuseServicePayments()
{
    const QString text = QStringLiteral("В процессе добавления платежей произошла ошибка. Все платежи будут удалены "
                                        "из чека. Необходимо повторить добавление платежей в чек.");
    logMessage(kCategory, LOG_ERRR, text, QStringLiteral("Cash::registerServicePayment"));
    showMessageBox(QStringLiteral("Внимание"), text, 2, {{1, false}, {2, true, QString(), QStringLiteral("Отмена")}});
    receipt_->removeServicePaymentItems();
    clearForcedServicePaymentType();
    arifmetika_.onPaymentRegistered(false);
    refreshChequeView();
}

bool Cash::receiptHoldsItem(const QString &name) const
{
    for (const ReceiptItem &item : receipt_->items())
        if (item.section == 2 && item.goods.name == name)
            return true;
    return false;
}

bool Cash::receiptHoldsOtherThanReturnLines() const
{
    QStringList returnLines;
    for (const arifmetika::Payment &p : arifmetika_.payments())
        returnLines.append(p.slipText(arifmetika::Payment::ReturnLine));
    for (const ReceiptItem &item : receipt_->items())
        if (item.section != 2 || !returnLines.contains(item.goods.name))
            return true;
    return false;
}

void Cash::clearForcedServicePaymentType()
{
    if (receipt_->hasServicePayments())
        return;
    // Goods are taken again once the last service payment is gone.
    receipt_->setSocialState(-1);
    receipt_->setServicePaymentPosition(-1);
}

void Cash::removeServicePayment(const QString &description)
{
    if (!receipt_->removeServicePaymentItem(description))
        return;
    clearForcedServicePaymentType();
    refreshChequeView();
    refreshCloseChequeTotals();
}

void Cash::matchRestoredServiceLines()
{
    // A close handed to the printer before the stop is decided by the
    // device's answer, and its payments with it.
    if (close_.isCloseResolutionPending())
        return;
    QStringList unregistered, returnLines;
    for (const arifmetika::Payment &p : arifmetika_.payments()) {
        returnLines.append(p.slipText(arifmetika::Payment::ReturnLine));
        if (!p.registered)
            unregistered.append(p.slipText(arifmetika::Payment::ReceiptLine));
    }
    QStringList saleLines;
    for (const ReceiptItem &item : receipt_->items())
        if (item.section == 2 && !returnLines.contains(item.goods.name))
            saleLines.append(item.goods.name);
    std::sort(unregistered.begin(), unregistered.end());
    std::sort(saleLines.begin(), saleLines.end());
    // The restored receipt goes to its close only with the payments of its
    // lines; a line without its payment would be paid and never committed.
    if (unregistered != saleLines) {
        if (saleLines.isEmpty())
            arifmetika_.clearPayments();
        else
            refuseServicePayments();
    }
    if (receipt_->hasServicePayments()) {
        // As after their registration: no goods join them.
        receipt_->setServicePaymentPosition(0);
        receipt_->setSocialState(0);
    }
}

void Cash::resolveServicePaymentsAfterTerminalReply()
{
    if (!arifmetika_.hasRegisteredPayments())
        return;
    // Asked once the service has answered the terminal request, whatever
    // the answer.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&arifmetika_.client(), &arifmetika::Client::signalGetTerminalInfoFinished, this,
                    [this, once](arifmetika::Client::ErrorType) {
                        disconnect(*once);
                        askAboutRegisteredServicePayments();
                    });
}

void Cash::resolveRegisteredServicePayments()
{
    if (!arifmetika_.hasRegisteredPayments())
        return;
    if (arifmetika_.client().isBusy()) {
        resolveServicePaymentsAfterTerminalReply();
        return;
    }
    askAboutRegisteredServicePayments();
}

bool Cash::askAboutRegisteredServicePayments()
{
    // A receipt the printer had at the stop may hold the refund of one of
    // them: nothing is asked before the device says what became of it (its
    // answer asks then).
    if (close_.isCloseResolutionPending())
        return false;
    if (arifmetika_.controller().currentStateId() != arifmetika::STATE_PASSIVE)
        return false;
    return arifmetika_.resolveRegisteredPayments();
}

void Cash::slotUpdatedTerminalInfo()
{
    window().setServiceMinimumSum(arifmetika_.minimumSumAmount());
    receipt_->setTerminalInfoText(arifmetika_.terminalInfoText(false));
}

// --- the subtotal chain's module steps ---

QString Cash::loyaltyPointsCardText() const { return loyaltySteps_.loyaltyPointsCardText(); }

bool Cash::loyaltyDialogueDone() const { return loyalty_.isEnabled() && loyalty_.dataSourceFlag(); }

bool Cash::newDiscountBarcodeRequested() const { return loyaltySteps_.newDiscountBarcodeRequested(); }

bool Cash::rouletteRequested() const { return loyaltySteps_.rouletteRequested(); }

void Cash::requestRouletteSalePercent() { loyaltySteps_.requestRouletteSalePercent(); }

void Cash::requestAvailablePoints() { loyaltySteps_.requestAvailablePoints(); }

void Cash::requestBarcodeDiscounts() { loyaltySteps_.requestBarcodeDiscounts(); }

bool Cash::requestDiscountByBarcode() { return loyaltySteps_.requestDiscountByBarcode(); }

bool Cash::requestMaxQtyFixing() { return loyaltySteps_.requestMaxQtyFixing(); }

QString Cash::manzanaCardNumber() const
{
    if (!manzana_.isEnabled())
        return QString();
    const QString held = manzana_.cardNumber();
    if (!held.isEmpty())
        return held;
    const DiscountEngine *discounts = receipt_->discountEngine();
    if (!discounts)
        return QString();
    // The card that triggered the Manzana discount, else the Manzana payment.
    const QString card = discounts->lastTextOfDiscountKind(discount::ManzanaType);
    return card.isEmpty() ? discounts->lastTextOfDiscountKind(discount::ManzanaPayType) : card;
}

int Cash::manzanaModuleState() const { return manzana_.isEnabled() ? manzana_.userStatus() : 0; }

bool Cash::manzanaDialogueDone() const { return manzana_.isEnabled() && manzana_.dataSourceFlag(); }

bool Cash::manzanaCardConfirmed() const { return manzana_.isEnabled() && manzana_.hasDelayedRequest(); }

qint32 Cash::manzanaPercent(const CashCurrency &part, const CashCurrency &whole)
{
    if (whole.value() == 0 || part.value() == 0)
        return 0;
    const qint64 thousandths = qint64(part.value()) * 100000 / qint64(whole.value());
    // A discount above the whole is the whole of it: 100 %.
    return thousandths < 0 ? 0 : qint32(qMin<qint64>(thousandths, 100000));
}

QString Cash::manzanaChequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber)
{
    return ::manzanaChequeNumber(cashNumber, shiftId, documentNumber);
}

void Cash::buildManzanaSoftCheque(manzana::ChequeRequest<> &request)
{
    request.setCard(manzana::Card<>(manzana::Card<>::CardNumber, manzanaCardNumber()));
    request.setNumber(manzanaChequeNumber(sale_.cashNumber(), shift_.shiftId(), shift_.documentNumber()));
    request.setOperationType(manzana::Sale);
    request.setChequeType(manzana::Soft);
    const CashCurrency goods = receipt_->sectionTotal(1);
    request.setSumm(goods);
    request.setDiscount(manzanaPercent(receipt_->receiptDiscount(), goods));
    request.setSummDiscounted(receipt_->receiptTotal(1));
    QVector<manzana::ChequeItem<> > items;
    CashCurrency payable(0);
    const Receipt::ItemMap lines = receipt_->itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        const ReceiptItem &line = it.value();
        const CashCurrency lineDiscount = line.sum(itemsums::discount());
        manzana::ChequeItem<> item;
        item.setPositionNumber(quint64(it.key()) + 1);
        item.setArticle(line.goods.code);
        item.setPrice(line.goods.price);
        item.setQuantity(line.quantity);
        item.setSumm(line.amount);
        item.setDiscount(manzanaPercent(lineDiscount, line.amount));
        item.setSummDiscounted(line.amount - lineDiscount);
        payable = payable + (line.amount - lineDiscount);
        items.append(item);
    }
    // What the lines come to after their discounts.
    request.setPaidByBonus(payable);
    request.setItems(items);
}

void Cash::startManzana()
{
    if (!manzana_.isEnabled() || manzana_.dataSourceFlag())
        return;
    manzana_.resetSession();
    const QString card = manzanaCardNumber();
    manzana_.setCardNumber(card);
    const DiscountEngine *discounts = receipt_->discountEngine();
    if (discounts && !card.isEmpty() && discounts->lastTextOfDiscountKind(discount::ManzanaIdentType) == card)
        manzana_.setUserStatus(1);
    manzana_.setCashierName(sale_.cashier().cashier().name);
    manzana_.setDocumentNumber(shift_.documentNumber());
    manzana::BalanceRequest<> balance;
    balance.setCard(manzana::Card<>(manzana::Card<>::CardNumber, card));
    manzana_.setBalanceRequest(balance);
    manzana::ChequeRequest<> cheque;
    buildManzanaSoftCheque(cheque);
    manzana_.setChequeRequest(cheque);
    manzana_.requestBalance();
}

bool Cash::startManzanaReturn()
{
    if (!manzana_.isEnabled() || manzana_.dataSourceFlag() || !manzana_.hasReturnSource())
        return false;
    const int type = receipt_->receiptType();
    if (type != RT_FULL_RETURN && type != RT_PARTIAL_RETURN)
        return false;
    // The lines returned now, matched to the sale's items by article and
    // position; the quantities are those of the return.
    manzana::ChequeRequest<> request = manzana_.chequeRequest();
    const QVector<manzana::ChequeItem<> > sold = request.items();
    QVector<manzana::ChequeItem<> > returned;
    const Receipt::ItemMap lines = receipt_->itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        for (const manzana::ChequeItem<> &item : sold) {
            if (item.article() != it.value().goods.code || item.positionNumber() != quint64(it.key()) + 1)
                continue;
            manzana::ChequeItem<> entry;
            entry.setPositionNumber(quint64(returned.size()) + 1);
            entry.setArticle(item.article());
            entry.setQuantity(it.value().quantity);
            returned.append(entry);
        }
    }
    request.setItems(returned);
    manzana_.setChequeRequest(request);
    manzana_.requestReturn();
    return true;
}

void Cash::startLoymax()
{
    if (!loymax_.isEnabled() || loymax_.isPaymentDone())
        return;
    // A refund of a stored receipt keeps the transaction set before.
    if (loymax_.refundTransactionId() == 0)
        loymax_.startDialogue();
    loymax_.setCardNumber(loymaxDiscountText());
    loymax::Cheque cheque;
    cheque.chequeNumber = QString::number(docNumber_.value());
    cheque.chequeDate = receipt_->startTime();
    const Receipt::ItemMap lines = receipt_->itemsByPosition(false);
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        const ReceiptItem &item = it.value();
        loymax::ChequeLine line;
        line.posId = quint32(it.key() + 1);
        line.amount = item.amount;
        line.name = item.goods.name;
        line.goodsId = item.goods.code;
        line.price = item.goods.price;
        line.quantity = item.quantity;
        cheque.lines.append(line);
    }
    loymax_.setCashier(receipt_->cashierName());
    loymax_.setCheque(cheque);
    loymax_.setAvailableAmount(receipt_->receiptTotal(0));
    if (receipt_->receiptType() == RT_SALE)
        loymax_.requestBalance();
    else
        loymax_.requestRefund();
}

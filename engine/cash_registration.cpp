// Item registration: the pending registration, its checks and completion.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/cashstateid.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/textlayout.h"
#include "engine/cashwindow.h"
#include "receipt/productmarkmodule.h"
#include "receipt/productsuitemodule.h"
#include "receipt/receipt.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"

#include <QDataWidgetMapper>
#include <QItemSelectionModel>

namespace {

// Takes a recognised product from the first checks to a line on the receipt. The steps share one
// pending registration, delayedRegItem_: preRegisterChequeItem fills it and either stops at a
// question screen or goes on to registerChequeItem, then tryRegisterChequeItem, and success ends
// in chequeItemRegistered. While a question is open the item stays set, and slots such as
// slotRestrictionAnswer and slotAgeApproved pick it up again. A path that gives the item up
// empties it first and then calls passOnNextCode, because canTakeQueuedCode refuses a queued code
// while an item is pending. The other functions report the new line to the customer display, the
// cash-control feed and the journal.
const QString kCategory = QStringLiteral("Cash");

// Group 3 is missing on purpose of the callers: they test for it separately and send it to the
// tobacco mark screen. Groups 1, 2 and 16 are listed here but not in takesStrictPrompt, so they
// are asked for a mark in the plain wording.
bool takesProductMark(int group)
{
    static const int groups[] = {1, 2, 8, 11, 13, 15, 16, 17, 19, 20, 21, 22, 23};
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

// A subset of the takesProductMark groups. A group added here alone would change nothing, because
// the strict prompt is built only inside the branch for group 3 and the takesProductMark groups.
bool takesStrictPrompt(int group)
{
    static const int groups[] = {8, 11, 13, 15, 17, 19, 20, 21, 22, 23};
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

} // namespace

void Cash::passOnNextCode()
{
    // The queue's release is queued behind this call, and it holds back
    // while another registration waits, so nothing is taken out of turn.
    emit codeAdded();
}

// A code let in while a price or mark screen is open would overwrite the pending item that the
// screen is about to answer for, so both the item and the window state are tested.
bool Cash::canTakeQueuedCode() const
{
    return delayedRegItem_.isEmpty() && mainWidget_ && mainWidget_->currentStateId() == FSM_CHEQUE;
}

// Returns true when the registration has been dropped, and the caller must then just return. A
// limit of 0 or a missing receipt switches the check off. With a limit of 100, a count of 99
// passes and 100 is refused.
bool Cash::warnReceiptOverflow()
{
    const int limit = fiscalPrinter_.maxReceiptItems();
    if (limit == 0 || !receipt_ || receipt_->printLineCount() < limit)
        return false;
    // On a first pass the new item is not stored yet, but when slotAgeApproved or
    // slotRestrictionAnswer repeats the checks the old one is still set and would block the queue.
    delayedRegItem_.reset();
    showRefusal(QStringLiteral("Внимание"),
                QStringLiteral("Возможно переполнение чека.\nРекомендуется закрыть или аннулировать чек"));
    passOnNextCode();
    return true;
}

// Runs the checks that need no change to the receipt. Operation 0 is a sale, 2 a return, 1 and 3
// are corrections, as journalChequeItem shows. It can run twice for the same goods, since the
// answer slots call it again with the pending values. Each exit registers the item, leaves it
// waiting for an answer, or drops it.
void Cash::preRegisterChequeItem(const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                                 int operation, bool manualQty)
{
    // The header model is given pointers to infoText_ and lastCode_, so the header can name the
    // goods even if a check below refuses them.
    infoText_ = product.goods.code;
    lastCode_.setText(code);
    // Corrections skip the limit, so a full receipt can still be corrected.
    if ((operation == 0 || operation == 2) && warnReceiptOverflow())
        return;
    // Stored before the first question is asked, because the answer slots have no other source for
    // the code, goods, quantity and operation.
    delayedRegItem_ = DelayedRegItem(receipt_, code, product, quantity, operation, manualQty, cashier_.cashier(),
                                     cashierEntry_);
    // This code goes past the mark, gift card and social checks. registerChequeItem treats it
    // apart as well, so a return under it needs no price screen.
    if (code == QLatin1String("arifmetika")) {
        registerChequeItem(true, QString());
        return;
    }
    const QString mark = lastScannedMark();
    // The goods code cut from the scanned mark must be among the barcodes of the chosen product.
    // The comparison is left out when no mark waits, the setting is off or there is no catalogue.
    if (!mark.isEmpty() && compareBarcodeGtin_ && catalogue_) {
        const QString gtin = goodsCodeFromMark(mark);
        if (!catalogue_->relatedBarcodes(product.goods.code).contains(gtin)) {
            delayedRegItem_.reset();
            // A mark left behind would be compared with the next product too and refuse it.
            clearLastScannedMark();
            showRefusal(QStringLiteral("Ошибка"), QStringLiteral("Штрих-код из марки: %1\nне принадлежит этому товару").arg(gtin));
            passOnNextCode();
            return;
        }
    }
    const int group = product.goods.productType;
    // A mark already scanned on the receipt line goes straight to its check;
    // otherwise the mark screen asks for one.
    auto takeMark = [&](const QString &prompt) {
        // Group 3 has its own screen and check and ignores the prompt. The callers return right
        // after takeMark, so the slot or the screen decides what happens to the pending item.
        if (group == 3) {
            if (!mark.isEmpty())
                slotTobaccoMarkEntered(mark);
            else if (mainWidget_)
                mainWidget_->showTobaccoMarkInput();
        } else if (!mark.isEmpty()) {
            slotProductMarkEntered(mark);
        } else if (mainWidget_) {
            mainWidget_->showProductMarkInput(prompt, QStringLiteral("Маркировка продукции"));
        }
    };
    // An unmarked return gets past this block only when there is no receipt or its type is 2 or 3.
    // An unmarked operation 3 goes straight on to the social check.
    if (operation == 2 || operation == 3) {
        if (group == 3 || takesProductMark(group)) {
            takeMark(QStringLiteral("Считайте марку товара"));
            return;
        }
        if (operation == 2) {
            // Flag 0x8 stands for gift cards here as in the sale branch below. A returned card has
            // to come in by a code other than its goods code.
            if (product.goods.flags & 0x8) {
                if (code == product.goods.code) {
                    delayedRegItem_.reset();
                    passOnNextCode();
                    return;
                }
                // A typed quantity is overridden in both copies, the one the header shows and the
                // one in the pending item, so that the two agree.
                pendingQuantity_ = CashQuantity(1000);
                delayedRegItem_.setQuantity(CashQuantity(1000));
                registerChequeItem(true, QString());
                return;
            }
            // When the mark question takes over, the item must stay pending: the answer can come
            // back through slotRestrictionAnswer with the mark.
            if (askAlcoholMark(product.goods))
                return;
            if (receipt_ && receipt_->receiptType() != 2 && receipt_->receiptType() != 3) {
                if (mainWidget_) {
                    // The goods are handed over before the event, so the price screen it opens has
                    // something to show. The item stays pending until the price is given.
                    mainWidget_->setReturnPriceSource(product.goods);
                    mainWidget_->processEvent(CashController::CE_SALERETPRICE);
                }
                return;
            }
        }
    }
    // The receipt line does not exist yet, so the social check gets a throwaway line with only the
    // goods filled in. Without a receipt or discount engine nothing is restricted.
    ReceiptItem candidate;
    candidate.goods = product.goods;
    if (receipt_ && receipt_->discountEngine() && !receipt_->discountEngine()->checkSocialGoods(candidate)) {
        delayedRegItem_.reset();
        const QString text =
            QStringLiteral("%1\n%2").arg(QStringLiteral("Социальная карта не разрешает купить"), product.goods.name);
        showRefusal(QStringLiteral("Внимание"), text);
        // The text has a line break for the screen; simplified() turns it into a space, which
        // keeps the log entry on one line.
        logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::preRegisterChequeItem"));
        passOnNextCode();
        return;
    }
    // Sales ask for the mark only after the social check, so the operator does not scan a mark for
    // goods that are refused anyway.
    if (operation == 0 || operation == 1) {
        if (group == 3 || takesProductMark(group)) {
            QString prompt = QStringLiteral("Считайте марку товара");
            // The strict wording needs a listed group, no mark yet, and either entry by goods code
            // or a barcode the catalogue lists as needing a mark. Group 8 entered by goods code
            // gets it; group 16 does not.
            if (mark.isEmpty() && takesStrictPrompt(group)
                && (delayedRegItem_.enteredByGoodsCode() || (catalogue_ && catalogue_->isMarkRequiredBarcode(code))))
                prompt = QStringLiteral("<p>Товар %1 - %2 может быть продан только после сканирования кода "
                                        "маркировки.</p><p>При отказе от сканирования <span style=\"color: "
                                        "#ff0000;\">товар не будет добавлен в чек</span>.</p><p>Отсканируйте код "
                                        "маркировки.</p>")
                             .arg(product.goods.code, product.goods.name);
            takeMark(prompt);
            return;
        }
    }
    if (operation == 0 && (product.goods.flags & 0x8)) {
        // Gift cards are sold through the loyalty-proxy module only.
        if (loyalty_.isEnabled()) {
            // The quantity is forced in both copies as for a returned card, and the item then
            // waits for the card input screen. With the module off the card is dropped below.
            pendingQuantity_ = CashQuantity(1000);
            delayedRegItem_.setQuantity(CashQuantity(1000));
            if (mainWidget_)
                mainWidget_->processEvent(CashController::CE_GIFT_CARD_INPUT);
            return;
        }
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    registerChequeItem(true, QString());
}

// Serves answers that carry no excise mark; the empty mark lets the longer form ask for one if the
// goods need it.
void Cash::registerChequeItem(bool answer)
{
    registerChequeItem(answer, QString());
}

// Second stage, working only from the pending item. It is entered straight from the first checks
// or later with an answer; exciseMark is filled once the mark question has been answered. An
// answer of false drops the item.
void Cash::registerChequeItem(bool answer, const QString &exciseMark)
{
    const QString source = QStringLiteral("Cash::registerChequeItem");
    if (!answer) {
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    const ProductMatch product = delayedRegItem_.product();
    if (product.goods.code.isEmpty()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Код товара пуст."), source);
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    // A mark in hand sets the quantity and skips the question; otherwise the operator would be
    // asked again for the mark just scanned.
    if (!exciseMark.isEmpty())
        delayedRegItem_.setQuantityForMark(exciseMark);
    else if (askAlcoholMark(product.goods))
        return;

    const int operation = delayedRegItem_.chequeOperation();
    // Returns leave through this block, apart from the arifmetika code and gift cards, which go on
    // to registration.
    if (operation == 2 && delayedRegItem_.code() != QLatin1String("arifmetika") && !(product.goods.flags & 0x8)) {
        if (!exciseMark.isEmpty() && receipt_) {
            // The mark is tried on a throwaway line before the price is asked, so a mark the
            // receipt refuses ends the return early.
            ReceiptItem item(product.goods, delayedRegItem_.code(), exciseMark, CashQuantity(1000), 0, 1,
                             QDateTime::currentDateTime(), QString());
            if (!receipt_->checkExciseMark(item)) {
                QString message;
                bool confirmable = false;
                receipt_->lastCheckResult(message, confirmable);
                delayedRegItem_.reset();
                showRefusal(QStringLiteral("Ошибка"), message);
                passOnNextCode();
                return;
            }
        }
        if (receipt_ && (receipt_->receiptType() == 2 || receipt_->receiptType() == 3)) {
            // Matching the return against the sale lines is done with returns.
            delayedRegItem_.reset();
            passOnNextCode();
            return;
        }
        if (!delayedRegItem_.productMark().isEmpty())
            delayedRegItem_.setQuantity(CashQuantity(1000));
        if (mainWidget_) {
            mainWidget_->setReturnPriceSource(product.goods);
            mainWidget_->processEvent(CashController::CE_SALERETPRICE);
        }
        return;
    }
    // Two or more prices need a choice, and the item waits for it; goods with one price go
    // straight on.
    if (operation == 0 && product.goods.prices.size() > 1) {
        if (mainWidget_ && mainWidget_->setSalePriceSource(product.goods)) {
            mainWidget_->processEvent(CashController::CE_SALEPRICE);
        } else {
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("Ошибка вывода запроса цены для товара (%1) %2.").arg(product.goods.code, product.goods.name),
                       source);
            // Nothing waits for a price screen that did not open.
            delayedRegItem_.reset();
            passOnNextCode();
        }
        return;
    }
    infoText_ = product.goods.code;
    lastCode_.setText(delayedRegItem_.code());
    // The back office keeps excise marks only with the local check on: a sale
    // locks its mark first, a correction frees the mark it takes back.
    const QString excise = delayedRegItem_.exciseMark();
    if (egais_.enableLocalCheck() && !excise.isEmpty()) {
        // The lock flag keeps a second pass, made after the answer, from sending another request
        // for the same mark.
        if (operation == 0 && !delayedRegItem_.exciseMarkLocked()) {
            const QString text = QStringLiteral("Выполняется запрос на блокировку акцизной марки...");
            logMessage(kCategory, LOG_DEBG, text, source);
            if (mainWidget_) {
                // Only the cancel button is switched on. The message goes up before the request,
                // because an answer arriving during that call would otherwise be covered by it.
                mainWidget_->setMsgButton(1, false, QString(), QString());
                mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QString());
                mainWidget_->setMsgMessage(QStringLiteral("Внимание"), text, 2, nullptr);
            }
            // The answer may come before the call returns: nothing after it.
            exchange_.requestAlcoholMarkLock(excise, product.goods);
            return;
        }
        // Unlike the lock, freeing the mark is not waited for, and the correction is registered at
        // once.
        if (operation == 1)
            exchange_.requestAlcoholMarkFix(QStringList(excise), false);
    }
    if (operation == 0 && !delayedRegItem_.productMark().isEmpty()) {
        const bool weighed = product.goods.flags & GoodsRecord::WeightGoods;
        // A marked sale gets the default quantity of 1000 whatever was typed, except for goods
        // sold by weight or a barcode that stands for a pack, for example one with factor 6.
        // Without a catalogue no barcode counts as a pack.
        const bool packOfSeveral = catalogue_ && catalogue_->barcodeFactor(delayedRegItem_.code()) > 1;
        if (!weighed && !packOfSeveral)
            delayedRegItem_.setQuantity(CashQuantity(1000));
    }
    tryRegisterChequeItem();
}

// On a refusal the item is not emptied here, so showReceiptCheckRefusal can still work from it.
void Cash::tryRegisterChequeItem()
{
    if (delayedRegItem_.isEmpty()) {
        passOnNextCode();
        return;
    }
    if (delayedRegItem_.registerNow())
        chequeItemRegistered();
    else
        showReceiptCheckRefusal();
}

// The order matters. Display, cash control and journal read the pending item and the last receipt
// line, so they come before the reset, and the next product of a suite is started last, when all
// state is back to its defaults.
void Cash::chequeItemRegistered()
{
    if (receipt_ && receipt_->hasServicePayments())
        receipt_->setServicePaymentPosition(0);
    const QString code = delayedRegItem_.code();
    const ProductMatch product = delayedRegItem_.product();
    if (!code.isEmpty() && !product.goods.code.isEmpty() && receipt_) {
        showRegisteredItemOnDisplay(product, receipt_->lastItemQuantity(), receipt_->lastItemPrice());
        notifyCashControlItem();
        journalChequeItem();
    }
    // Code and quantity are taken while the item is still set. Marking this part first makes
    // nextUnregistered return the following one, or an empty code when none is left.
    ProductSuiteItem registered;
    registered.code = product.goods.code;
    registered.quantity = delayedRegItem_.quantity();
    ProductSuiteModule::markRegistered(registered);
    const ProductSuiteItem next = ProductSuiteModule::nextUnregistered();
    delayedRegItem_.reset();
    clearLastScannedMark();
    if (correctionMode_) {
        restoreReceiptCashier();
        correctionMode_ = false;
    }
    // The typed quantity belonged to the line just added and would otherwise apply to the next
    // product. codeTyped_ may be cleared only now, since notifyCashControlItem reads it.
    pendingQuantity_ = CashQuantity(1000);
    qtyTyped_ = false;
    codeTyped_ = false;
    refreshChequeView();
    if (receipt_ && receipt_->discountEngine())
        receipt_->discountEngine()->clearExclusions();
    // Each new line on a type 0 receipt drops the session and coupons, so nothing worked out for
    // the shorter receipt is carried over.
    if (receipt_ && receipt_->receiptType() == 0 && manzana_.isEnabled()) {
        manzana_.resetSession();
        manzana_.clearCoupons();
    }
    if (mainWidget_)
        mainWidget_->scrollToLastItem();
    if (!next.code.isEmpty()) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("Next product from suite code: %1 qty: %2").arg(next.code).arg(next.quantity.value()),
                   QStringLiteral("Cash::chequeItemRegistered"));
        // Set after the reset to 1000 above, which would wipe it out. productCode starts the next
        // part, and this method runs again once that part is registered.
        pendingQuantity_ = next.quantity;
        productCode(next.code, CashCurrency(0), false);
    }
}

// Must run while the item is pending and after the line is on the receipt. The receivers get the
// texts by position, so their order must not change.
void Cash::notifyCashControlItem()
{
    if (!receipt_)
        return;
    const CashControl::Context c = cashControlContext();
    const QString due = receipt_->receiptTotal(0).toString();
    // Tests the discount of the whole receipt, so once there is one it is reported again with each
    // further line.
    if (receipt_->receiptDiscount().value() != 0)
        cashControl_.notifyDiscount(c, due, receipt_->receiptDiscount().toString());
    const int operation = delayedRegItem_.chequeOperation();
    const ProductMatch product = delayedRegItem_.product();
    const QStringList texts{delayedRegItem_.code(),
                            product.goods.code,
                            product.goods.name,
                            receipt_->lastItemPrice().toString(),
                            receipt_->lastItemQuantity().toString(),
                            receipt_->lastItemAmount().toString(),
                            due};
    if (operation == 1 || operation == 3) {
        cashControl_.notifyCorrection(c, texts);
        return;
    }
    // One item after registration means this line opened the receipt, so the opening goes out
    // ahead of the line itself. Returns send no opening.
    if (operation == 0 && receipt_->itemCount() == 1)
        cashControl_.notifyOpenCheque(c, due);
    if (codeTyped_)
        cashControl_.notifyAddGoodsTyped(c, texts);
    else
        cashControl_.notifyAddGoods(c, texts);
}

// Also empties the pending item and the scanned mark, so call it only when both are done with.
// Without a window it does none of this, which is why chequeItemRegistered empties them itself
// beforehand.
void Cash::refreshChequeView()
{
    if (!mainWidget_)
        return;
    delayedRegItem_.reset();
    clearLastScannedMark();
    chequeItemModel_->reset();
    chequeProxyModel_->reset();
    // Counted after both models are reset, or the count could be the old one. Five rows give index
    // 4; no rows give -1, and then nothing is selected.
    const int last = chequeProxyModel_->rowCount() - 1;
    if (chequeSelection_ && last >= 0)
        chequeSelection_->setCurrentIndex(chequeProxyModel_->index(last, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Current
                                              | QItemSelectionModel::Rows);
    headerMapper_->toLast();
    footerMapper_->toLast();
    mainWidget_->refreshLayout();
    // Comes last: the item is empty by now, so a queued code can be accepted.
    emit codeAdded();
}

// Takes back an unfinished suite. If parts A and B are on the receipt and C is still open, A and B
// are removed by code and quantity. A finished suite has no open part, so its lines stay.
void Cash::rollbackProductSuite()
{
    if (!ProductSuiteModule::nextUnregistered().code.isEmpty()) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("not found code: %1 qty: %2 is from suite")
                       .arg(delayedRegItem_.product().goods.code)
                       .arg(pendingQuantity_.value()),
                   QStringLiteral("Cash::rollbackProductSuite"));
        for (const ProductSuiteItem &part : ProductSuiteModule::registeredItems()) {
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("Suite product remove from cheque code: %1 qty: %2").arg(part.code).arg(part.quantity.value()),
                       QStringLiteral("Cash::rollbackProductSuite"));
            if (receipt_)
                receipt_->removeItemByCodeAndQuantity(part.code, part.quantity);
        }
        pendingQuantity_ = CashQuantity(1000);
    }
    // Has to follow the loop, which reads the registered parts from the module.
    ProductSuiteModule::clear();
    refreshChequeView();
}

// With a mark, both yes and no go to registerChequeItem. Without one, yes repeats the first checks
// from the start, while no, or an empty item, drops the registration.
void Cash::slotRestrictionAnswer(bool answer, const QString &exciseMark)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("answer: %1 alcoholMark: %2").arg(answer ? 1 : 0).arg(exciseMark),
               QStringLiteral("Cash::slotRestrictionAnswer"));
    if (!exciseMark.isEmpty()) {
        registerChequeItem(answer, exciseMark);
        return;
    }
    if (answer && !delayedRegItem_.isEmpty()) {
        // A copy is needed because preRegisterChequeItem takes references and assigns
        // delayedRegItem_ anew; arguments read from the member itself could change during the
        // call.
        const DelayedRegItem pending = delayedRegItem_;
        preRegisterChequeItem(pending.code(), pending.product(), pending.quantity(), pending.chequeOperation(),
                              pending.manualQty());
        return;
    }
    delayedRegItem_.reset();
    passOnNextCode();
}

// Repeats the first checks with a copy of the pending item, as slotRestrictionAnswer does. If
// nothing is pending any more, the approval only frees the queue.
void Cash::slotAgeApproved()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Возраст подтверждён"), QStringLiteral("Cash::slotAgeApproved"));
    if (delayedRegItem_.isEmpty()) {
        passOnNextCode();
        return;
    }
    const DelayedRegItem pending = delayedRegItem_;
    preRegisterChequeItem(pending.code(), pending.product(), pending.quantity(), pending.chequeOperation(),
                          pending.manualQty());
}

// Only sends the request; the answer arrives later in slotMAXAgeVerifyResponce, which init
// connects to the exchange.
void Cash::slotMAXAgeVerifyRequest(const QString &id)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Запрос на подтверждение возраста в МАХ"),
               QStringLiteral("Cash::slotMAXAgeVerifyRequest"));
    exchange_.requestMaxAgeVerification(id);
}

// Leaves the pending item alone and passes the answer to the window; without a window the answer
// is dropped.
void Cash::slotMAXAgeVerifyResponce(bool verified)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Ответ о подтверждении возраста от МАХ: %1").arg(verified ? 1 : 0),
               QStringLiteral("Cash::slotMAXAgeVerifyResponce"));
    if (mainWidget_)
        mainWidget_->MAXAgeVerifyResponce(verified);
}

void Cash::showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                       const CashCurrency &linePrice)
{
    const int width = lineDisplay_.displayState();
    // A line price of zero falls back on the price in the goods record.
    const CashCurrency price = linePrice.value() != 0 ? linePrice : product.goods.price;
    const QString amount = (price * quantity).toString();
    const QString due = receipt_ ? receipt_->receiptTotal(0).toString() : CashCurrency(0).toString();
    const QString line1 = QStringLiteral("%1 %2").arg(
        product.goods.name.leftJustified(qMax(0, width - amount.size() - 1), QLatin1Char(' '), true), amount);
    const QString line2 = QStringLiteral("%1 = %2").arg(
        QStringLiteral("СУММА").leftJustified(qMax(0, width - due.size() - 3), QLatin1Char(' '), true), due);
    showCustomerDisplayLines(line1, line2, false);
}

// Takes the codes from the pending item and the sums from the last receipt line, so it must run
// between registration and reset. An operation other than 0 to 3 writes nothing.
void Cash::journalChequeItem()
{
    if (!receipt_)
        return;
    const QString code = delayedRegItem_.code();
    const GoodsRecord &goods = delayedRegItem_.product().goods;
    const int document = int(docNumber_.value());
    const CashierRecord operatorRecord = cashier_.cashier();
    switch (delayedRegItem_.chequeOperation()) {
    case 0:
        if (receipt_->lastItemIsNotGoods()) {
            // A service line's name may hold two lines; the journal keeps the second.
            const QStringList lines = goods.name.split(QLatin1Char('\n'));
            journalService(document, goods.code, lines.size() > 1 ? lines.at(1) : goods.name,
                           receipt_->lastItemAmount(), operatorRecord.id, operatorRecord.name);
        } else {
            journalSale(document, code, goods.code, receipt_->lastItemPrice(), receipt_->lastItemQuantity(),
                        receipt_->lastItemAmount(), operatorRecord.id, operatorRecord.name);
        }
        break;
    case 1:
    case 3:
        journalReceiptAdjust(document, code, goods.code, receipt_->lastItemPrice(), receipt_->lastItemQuantity(),
                             receipt_->lastItemAmount(), operatorRecord.id, operatorRecord.name);
        break;
    case 2:
        journalSaleReturn(document, code, goods.code, receipt_->lastItemPrice(), receipt_->lastItemQuantity(),
                          receipt_->lastItemAmount(), operatorRecord.id, operatorRecord.name);
        break;
    default:
        break;
    }
}

void Cash::offerPromoCards()
{
    if (!mainWidget_ || !receipt_)
        return;
    const QMap<ReceiptMessageKey, QStringList> texts = receipt_->chequeMessages();
    if (texts.isEmpty())
        return;
    QString message;
    // A QMap is walked in key order, so the groups keep a fixed sequence, and an empty group adds
    // no blank line.
    for (const QStringList &lines : texts)
        if (!lines.isEmpty())
            message += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    mainWidget_->setMsgButton(1, true, QStringLiteral("Да"), QStringLiteral("Принять"));
    mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Отказаться"));
    // The answer comes through the callback, which holds this object, so the object must outlive
    // the question.
    mainWidget_->setMsgMessage(QStringLiteral("Внимание"), message, 3,
                               [this](bool accepted) { answerPromoCardOffer(accepted); });
}

// Accepting needs no step here; only a refusal changes the receipt. receipt_ is tested again
// because the answer may come long after the offer.
void Cash::answerPromoCardOffer(bool accepted)
{
    if (!accepted && receipt_)
        receipt_->declinePromoCards();
}

// Lines already padded to the display width are passed with centred off and go out unchanged.
void Cash::showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred)
{
    if (!centred) {
        lineDisplay_.showLines(line1, line2);
        return;
    }
    const int width = lineDisplay_.displayState();
    lineDisplay_.showLines(misc::justify(line1, width), misc::justify(line2, width));
}

// Answers a price query without registering anything. The name and amount share the line as in
// showRegisteredItemOnDisplay, but the price comes from the goods record.
void Cash::showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity)
{
    const int width = lineDisplay_.displayState();
    const QString amount = (goods.price * quantity).toString();
    const QString line2 = QStringLiteral("%1 %2").arg(
        goods.name.leftJustified(qMax(0, width - amount.size() - 1), QLatin1Char(' '), true), amount);
    showCustomerDisplayLines(QStringLiteral("СПРАВКА О ТОВАРЕ"), line2, true);
}

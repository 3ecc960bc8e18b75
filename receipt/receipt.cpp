/*
 * Holds the open receipt and keeps four things in step with its line list m_items: the item index
 * with its view and totals, the discount shares, the kept encodings of the lines, and the state
 * file. registerItem() shows the usual order: check, change m_items, update the index, run the
 * engine, save last. Lines changed behind the index need rebuildItemIndex(), and removed or
 * corrected lines need reapplyDiscounts(), which replays the sale line by line. restoreCheque()
 * rebuilds this state from the file, and the close record keeps a finished receipt from opening or
 * counting twice.
 */
#include "receipt/receipt.h"

#include "receipt/salesstorage.h"

#include "core/basestoring.h"
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/identifiers.h"
#include "core/rounding.h"
#include "core/textlayout.h"
#include "receipt/goodscatalogue.h"
#include "receipt/nodiscountengine.h"

#include <QFile>
#include <QDir>
#include <QRegExp>
#include <QScopedValueRollback>

#include <limits>

namespace {
QString newUuid()
{
    return misc::createUuidString(QRegExp(QStringLiteral("[{}]")), false);
}

// A setting in whole units as a quantity, kept inside the 32-bit range.
CashQuantity wholeUnits(int value)
{
    // The product is taken in 64 bits before it is clamped: 3000000 units would be 3000000000
    // thousandths, which qBound holds at 2147483647.
    return CashQuantity(qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), qint64(value) * 1000,
                                              std::numeric_limits<qint32>::max())));
}

void logAt(int level, const char *source, const QString &message)
{
    LogWriter::writeLine(level, QString::fromLatin1(source), message);
}
}

// The index works on m_items through the pointer it gets here, so the list object must stay the
// same one for the life of the receipt. A NoDiscountEngine fills the engine's place from the
// start: the methods below call m_discountEngine without a null test.
Receipt::Receipt(QObject *parent, int packingPolicy, GoodsCatalogue *catalogue)
    : BaseCheque(parent),
      goodsCatalogue(catalogue),
      m_receiptUuid(newUuid()),
      m_itemIndex(&m_items, packingPolicy),
      stateStorage(new BaseStoring()),
      m_discountEngine(new NoDiscountEngine(this))
{
}

Receipt::~Receipt() = default;

void Receipt::setPackingPolicy(int packingPolicy)
{
    // An index takes its policy when it is made, so a new policy means a new index; rebuild()
    // fills it from the lines already registered.
    m_itemIndex = ReceiptItemIndex(&m_items, packingPolicy);
    m_itemIndex.rebuild();
}

void Receipt::setDiscountEngine(std::unique_ptr<DiscountEngine> engine)
{
    // Null puts the NoDiscountEngine back, which keeps the pointer usable. The lines already on
    // the receipt are not replayed into the new engine here.
    if (engine)
        m_discountEngine = std::move(engine);
    else
        m_discountEngine.reset(new NoDiscountEngine(this));
}

void Receipt::setClosedReceiptCheck(const ClosedReceiptCheck *check)
{
    // Only the pointer is kept, so the object must outlive its use. restoreCheque() asks it about
    // older generations, which means it has to be set before restoreFromFile(); null makes the
    // receipt ask its own close record.
    m_closedCheck = check;
}

// ---------------------------------------------------------------------------
// Interface in its fixed order

bool Receipt::setApproved(const PaymentSet &payments)
{
    const CashCurrency nonCash = payments.nonCashTotal();
    if (nonCash.value() == 0)
        return false;
    m_approvedPayments = payments;
    // Saved at once: after a stop between the approval and the close, restoreCheque() finds the
    // approved payments again with the lines.
    writeStateFile();
    logAt(LOG_NOTE, "Receipt::setApproved", tr("Одобрена безналичная оплата на сумму %1").arg(nonCash.toString()));
    return true;
}

int Receipt::itemCount() const
{
    return m_items.size();
}

int Receipt::receiptType() const
{
    return m_receiptType;
}

QString Receipt::documentTypeName() const
{
    if (m_items.isEmpty())
        return QString();
    switch (m_receiptType) {
    case RT_SALE_RETURN: return tr("Чек возврата продажи");
    case RT_FULL_RETURN: return tr("Чек возврата полный");
    case RT_PARTIAL_RETURN: return tr("Чек возврата частичный");
    case RT_INCOME_CORRECTION: return tr("Чек коррекции приход");
    case RT_REFUND_CORRECTION: return tr("Чек коррекции возврат прихода");
    default: return tr("Чек продажи");
    }
}

void Receipt::appendItem(const ReceiptItem &item)
{
    // Takes the line as it is: no check, no discount run and no save. It reaches the file with the
    // next writeStateFile().
    m_items.append(item);
    m_itemIndex.add(m_items.constLast());
}

bool Receipt::registerItem(const QString &code, const GoodsRecord &goods, const CashQuantity &quantity,
                           const CashierRecord &cashier, const RightsEntry &rights, int operationType,
                           bool manualQuantity, bool skipChecks, const QString &exciseMark,
                           const QString &productMark, int itemAttribute, int printAttribute,
                           const QString &printText)
{
    // The first line decides the type and starts the clock. Only a sale or a return sets the type;
    // another operation keeps the one already there, as set by setReceiptType().
    if (m_items.isEmpty()) {
        if (operationType == OT_RETURN)
            m_receiptType = RT_SALE_RETURN;
        else if (operationType == OT_SALE)
            m_receiptType = RT_SALE;
        setTimestamp();
    }
    CashQuantity q = quantity;
    // One excise-marked bottle per line, except in a return.
    if (!exciseMark.isEmpty() && operationType != OT_RETURN && q.value() != 1000)
        q = CashQuantity(1000);

    ReceiptItem item(goods, code, exciseMark, q, operationType, 1, QDateTime::currentDateTime(), productMark);
    item.setItemAttribute(itemAttribute);
    item.setPrintAttribute(printAttribute);
    if (!printText.isEmpty())
        item.setPrintText(printText);
    if (goods.productType == GoodsRecord::Tobacco)
        item.goods.minimumPrice = item.goods.price;

    // Each refusal from here on returns before m_items is touched, so a refused item adds no line
    // and saves nothing.
    if (!checkExciseMark(item))
        return false;
    const bool correction = isCorrectionOperation(operationType);
    if (skipChecks) {
        m_checker.resetOutcome();
    } else if (correction) {
        if (!m_checker.checkCorrection(itemsByPosition(false).values().toVector(), goods, q))
            return false;
    } else if (!m_checker.check(goods, q, manualQuantity, operationType)) {
        return false;
    }

    if (item.section == 1 && operationType != OT_RETURN && operationType != OT_RETURN_CORRECTION
        && operationType != OT_INCOME_CORRECTION_LINE && operationType != OT_REFUND_CORRECTION_LINE) {
        // A further sale line of the same code takes the price of the line already there, even if
        // the catalogue price has moved. Corrections are matched by code and price in
        // flagCorrectedLines(), so one price per code keeps the lines findable. Tobacco, and a
        // code whose earlier line is multi-count, keep their own price.
        ReceiptItem first = item;
        int position = -1;
        if (m_itemIndex.findByCode(item, first, position) && goods.productType != GoodsRecord::Tobacco && !first.isMultiCount())
            item.goods.price = first.goods.price;
    }
    // Another section is folded into 2, the one the service-payment methods look for.
    if (item.section != 1)
        item.section = 2;

    // Amounts beyond the money range wrap into nonsense on the printer and in
    // the totals: refused whatever checks were asked for.
    ReceiptItem probe = item;
    // The probe gets the flag the line will end with, while item itself stays as it is until the
    // corrected lines are marked.
    if (correction)
        probe.flags |= ReceiptItem::CorrectionLine;
    else
        probe.flags &= ~ReceiptItem::CorrectionLine;
    probe.recomputeAmount();
    if (m_itemIndex.wouldOverflow(probe)) {
        m_checker.refuseSumTooLarge();
        return false;
    }

    if (correction) {
        // The lines taken back are marked before the correction joins m_items, so it cannot be
        // matched with itself, and the discounts are replayed over what is left.
        markCorrectedItem(item);
        reapplyDiscounts();
        item.flags |= ReceiptItem::CorrectionLine;
        item.correctionCashier = cashier;
        item.correctionRights = rights;
    }
    if (operationType == OT_SALE || operationType == OT_RETURN)
        item.flags &= ~ReceiptItem::CorrectionLine;

    // The price may have been replaced above, so the amount is computed here, just before the line
    // is copied into the list.
    item.recomputeAmount();
    m_items.append(item);
    m_itemIndex.add(m_items.constLast());

    if (m_receiptType == RT_SALE) {
        if (m_startTime.isNull())
            logAt(LOG_ERRR, "Receipt::registerItem", QStringLiteral("starttime is null"));
        else if (!m_startTime.isValid())
            logAt(LOG_ERRR, "Receipt::registerItem", QStringLiteral("starttime not valid"));
        m_discountEngine->process(m_startTime, m_items.size() - 1, false);
    }
    writeStateFile();
    return true;
}

bool Receipt::checkItem(const GoodsRecord &goods, const CashQuantity &quantity, bool manualQuantity,
                        int operationType)
{
    return m_checker.check(goods, quantity, manualQuantity, operationType);
}

int Receipt::lastCheckResult(QString &message, bool &confirmable) const
{
    return m_checker.lastResult(message, confirmable);
}

void Receipt::confirmCheck(int code)
{
    m_checker.confirm(code);
}

int Receipt::positionCount() const
{
    return m_items.size();
}

ReceiptItem Receipt::itemAt(int position) const
{
    if (position < 0 || position >= m_items.size()) {
        logAt(LOG_ERRR, "Receipt::itemAt",
              QStringLiteral("position %1 outside the %2 items").arg(position).arg(m_items.size()));
        return ReceiptItem();
    }
    return m_items.at(position);
}

CashCurrency Receipt::sectionTotal(int section) const
{
    return m_itemIndex.sectionTotal(section);
}

CashCurrency Receipt::receiptTotal(int section) const
{
    // The receipt discount comes off in full whatever section is asked for, and the result is held
    // at zero: 500 less 700 gives 0, not -200.
    const CashCurrency total = sectionTotal(section) - m_receiptDiscount;
    return total.value() < 0 ? CashCurrency(0) : total;
}

CashCurrency Receipt::engineDiscountTotal() const
{
    return m_discountEngine->collectedDiscountTotal();
}

CashCurrency Receipt::receiptDiscount() const
{
    return m_receiptDiscount;
}

ReceiptItem Receipt::itemAtOrEmpty(int position) const
{
    // The silent twin of itemAt(): a position outside the list gives an empty line without a log
    // entry.
    if (position < 0 || position >= m_items.size())
        return ReceiptItem();
    return m_items.at(position);
}

CashCurrency Receipt::itemDiscount(int position) const
{
    if (position < 0 || position >= m_items.size())
        return CashCurrency(0);
    return m_items.at(position).sum(itemsums::discount());
}

QHash<int, CashCurrency> Receipt::manzanaWriteoffByItem() const
{
    QHash<int, CashCurrency> out;
    // Lines without an amount are left out: the value of a missing line is 0.
    for (int i = 0; i < m_items.size(); ++i) {
        const CashCurrency amount = m_items.at(i).sum(itemsums::manzanaWriteoff());
        if (amount.value() != 0)
            out.insert(i, amount);
    }
    return out;
}

QHash<int, CashCurrency> Receipt::manzanaDiscountByItem() const
{
    QHash<int, CashCurrency> out;
    // Lines without an amount are left out: the value of a missing line is 0.
    for (int i = 0; i < m_items.size(); ++i) {
        const CashCurrency amount = m_items.at(i).sum(itemsums::manzanaDiscount());
        if (amount.value() != 0)
            out.insert(i, amount);
    }
    return out;
}

CashCurrency Receipt::loymaxPayment() const { return m_loymaxPayment; }
CashCurrency Receipt::loymaxDiscount() const { return m_loymaxDiscount; }
CashCurrency Receipt::supraPayment() const { return m_supraPayment; }
bool Receipt::isSupraConfigured() const { return !supraSlipHeading.isEmpty(); }
CashCurrency Receipt::loyaltyPayment() const { return m_loyaltyPayment; }
QStringList Receipt::discountCodes() const { return m_discountCodes; }

void Receipt::setManzanaValues(const QHash<int, CashCurrency> &writeoff, const QHash<int, CashCurrency> &charged,
                               const QHash<int, CashCurrency> &discount,
                               const QHash<int, CashCurrency> &statusWriteoff)
{
    // The maps are keyed by position in m_items, and every line is written: a position missing
    // from a map gets 0, so a call replaces the values of the call before. The keys fit only until
    // a line is inserted or removed.
    const CashCurrency none(0);
    for (int i = 0; i < m_items.size(); ++i) {
        const CashCurrency w = writeoff.value(i, none);
        const CashCurrency c = charged.value(i, none);
        // Only a write-off or a charge raises the flag; a discount alone does not. resetContent()
        // lowers it again.
        if (w.value() != 0 || c.value() != 0)
            manzanaValuesSet = true;
        ReceiptItem &item = m_items[i];
        item.setSum(itemsums::manzanaWriteoff(), w);
        item.setSum(itemsums::manzanaCharged(), c);
        item.setSum(itemsums::manzanaDiscount(), discount.value(i, none));
        item.setSum(itemsums::manzanaStatusWriteoff(), statusWriteoff.value(i, none));
    }
    // The view holds copies of the lines, so new sums show there only after a rebuild.
    rebuildItemIndex();
}

void Receipt::setLoymaxDiscount(const CashCurrency &amount) { m_loymaxDiscount = amount; }
void Receipt::setLoymaxPayment(const CashCurrency &amount) { m_loymaxPayment = amount; }
void Receipt::setSupraPayment(const CashCurrency &amount) { m_supraPayment = amount; }
void Receipt::setLoyaltyPayment(const CashCurrency &amount) { m_loyaltyPayment = amount; }

void Receipt::processDiscount(bool afterPayment, bool applyChangeRound)
{
    logAt(LOG_DEBG, "Receipt::processDiscount",
          QStringLiteral("enter. afterPayment: %1 applyChangeRound: %2").arg(afterPayment ? 1 : 0).arg(applyChangeRound ? 1 : 0));
    // Discounts belong to sales: for returns and corrections the call does nothing but log. A
    // missing or invalid start time stops it too, as the engine is run for a moment in time.
    if (m_receiptType == RT_SALE) {
        if (m_startTime.isNull()) {
            logAt(LOG_ERRR, "Receipt::processDiscount", QStringLiteral("process - starttime is null"));
            return;
        }
        if (!m_startTime.isValid()) {
            logAt(LOG_ERRR, "Receipt::processDiscount", QStringLiteral("process - starttime not valid"));
            return;
        }
        if (afterPayment)
            m_discountEngine->processAfterPayment(m_startTime, applyChangeRound);
        else
            m_discountEngine->process(m_startTime, -1, false);
    }
    logAt(LOG_DEBG, "Receipt::processDiscount", QStringLiteral("exit"));
}

void Receipt::applyDiscountShares(const CashCurrency &receiptDiscount, const DiscountShares &sharesByItem)
{
    if (m_receiptDiscount != receiptDiscount)
        m_receiptDiscount = receiptDiscount;
    const QString discountKey = itemsums::discount();
    const QString roundKey = itemsums::changeRound();
    const CashCurrency none(0);
    // The engine runs on every registration and mostly hands out the shares
    // the lines already hold: the view is rebuilt only when a line's sums
    // come out different (or the view is behind its items anyway).
    bool linesChanged = false;
    for (int i = 0; i < m_items.size(); ++i) {
        const auto it = sharesByItem.constFind(i);
        const bool shared = it != sharesByItem.constEnd();
        // held refers into m_items and is not read after the write further down, which may detach
        // the list and leave the reference on old data.
        const QHash<QString, CashCurrency> &held = m_items.at(i).sums;
        if (!shared && held.value(discountKey, none).value() == 0 && held.value(roundKey, none).value() == 0)
            continue;
        QHash<QString, CashCurrency> sums = held;
        // Old amounts are zeroed only where there is one. Inserting a zero under a key the line
        // never had would make sums differ from held and force a rebuild for nothing.
        if (sums.value(discountKey, none).value() != 0)
            sums.insert(discountKey, none);
        if (sums.value(roundKey, none).value() != 0)
            sums.insert(roundKey, none);
        if (shared) {
            for (const DiscountShare &share : *it) {
                // Shares of one line add up, and id -1 marks change rounding, which counts as a
                // discount and is kept apart as well: shares of 1000 (id 7) and 30 (id -1) give a
                // discount of 1030 and a rounding of 30.
                sums.insert(discountKey, sums.value(discountKey, none) + share.amount);
                if (share.discountId == -1)
                    sums.insert(roundKey, share.amount);
            }
        }
        if (sums != held) {
            m_items[i].sums = sums;
            linesChanged = true;
        }
    }
    if (linesChanged || !m_itemIndex.matchesSource())
        rebuildItemIndex();
}

CashQuantity Receipt::lastItemQuantity() const
{
    return m_items.isEmpty() ? CashQuantity(0) : m_items.last().quantity;
}

CashCurrency Receipt::lastItemPrice() const
{
    return m_items.isEmpty() ? CashCurrency(0) : m_items.last().goods.price;
}

CashCurrency Receipt::lastItemMinimumPrice() const
{
    return m_items.isEmpty() ? CashCurrency(0) : m_items.last().goods.minimumPrice;
}

CashCurrency Receipt::lastItemAmount() const
{
    return m_items.isEmpty() ? CashCurrency(0) : m_items.last().goods.price * m_items.last().quantity;
}

CashQuantity Receipt::itemQuantity(int position) const
{
    if (position < 0 || position >= m_items.size())
        return CashQuantity(0);
    return m_items.at(position).quantity;
}

CashQuantity Receipt::quantityOfCode(const QString &goodsCode) const
{
    // Adds up every line of the code, corrections and taken-back lines included; netQuantityOf()
    // is the one that subtracts corrections.
    CashQuantity total(0);
    for (const ReceiptItem &item : m_items)
        if (item.goods.code == goodsCode)
            total += item.quantity;
    return total;
}

void Receipt::selectItemByCode(const QString &goodsCode, const CashQuantity &quantity)
{
    for (int i = 0; i < m_items.size(); ++i) {
        // Sets the quantity of the first line with the code; later lines of the same code keep
        // theirs.
        if (m_items.at(i).goods.code == goodsCode) {
            setItemQuantity(i, quantity);
            return;
        }
    }
}

void Receipt::setItemQuantity(int position, const CashQuantity &quantity)
{
    if (position < 0 || position >= m_items.size()) {
        logAt(LOG_ERRR, "Receipt::setItemQuantity",
              QStringLiteral("position %1 outside the %2 items").arg(position).arg(m_items.size()));
        return;
    }
    ReceiptItem &item = m_items[position];
    // Only a real change drops the kept encodings and costs a write. The discounts are not
    // replayed here; their amounts stay until the next engine run.
    const bool changed = item.quantity != quantity;
    if (changed) {
        item.quantity = quantity;
        item.recomputeAmount();
        itemsChangedFrom(position);
    }
    rebuildItemIndex();
    if (changed)
        writeStateFile();
}

bool Receipt::restoreFromFile(const QString &path)
{
    if (!stateStorage->setName(path))
        return false;
    // The folder of the close record has to be set before restoreCheque(), which asks it whether
    // the stored receipt was booked. True means that the path was accepted, not that a receipt
    // came back: the result of restoreCheque() is not passed on.
    m_closeRecord.setFolder(QDir(path).absolutePath());
    restoreCheque();
    return true;
}

bool Receipt::restoreFromFile(const char *path)
{
    return restoreFromFile(QString::fromLocal8Bit(path));
}

void Receipt::setCheckOption(int option, int value)
{
    // Options 4 and 5 take whole units, so 4 with value 10 allows 10000 thousandths; the others
    // are switches. Option 9 is stored inverted: a non-zero value turns the hiding off. Unknown
    // options are ignored.
    const bool on = value != 0;
    switch (option) {
    case 0: m_checker.nullQtyCheck = on; break;
    case 1: m_checker.nullPriceCheck = on; break;
    case 2: m_checker.fractalQtyCheck = on; break;
    case 3: m_checker.integralQtyCheck = on; break;
    case 4: m_checker.maxAllowedQty = wholeUnits(value); break;
    case 5: m_checker.prohibitedQty = wholeUnits(value); break;
    case 6: m_checker.corrOnlyRegPortions = on; break;
    case 7: disableCorrectionReport = on; break;
    case 8: openDrawerOnCardPayment = on; break;
    case 9: hideCorrectedItemsInCopy = !on; break;
    case 10: skipCashierInHeader = on; break;
    case 11: embeddedPaymentSlip = on; break;
    case 12: addCodeToDescription = on; break;
    case 13: embeddedManzanaSlip = on; break;
    default: break;
    }
}

void Receipt::setReceiptType(int type) { m_receiptType = type; }

bool Receipt::hasCorrections() const
{
    for (const ReceiptItem &item : m_items)
        if (item.isCorrection())
            return true;
    return false;
}

PaymentSet Receipt::activePaymentSet() const
{
    return hasNonCashPayment() ? m_approvedPayments : m_enteredPayments;
}

bool Receipt::commitToSales(SalesStorage *sales)
{
    // A null table finishes the receipt without counting its items; the result is then false.
    if (sales) {
        // A stop after the table saved and before the reset must not count
        // the booked receipt a second time at the next start.
        if (m_closeRecord.salesCounted(m_receiptUuid, sales->sequence())) {
            logMessage(m_logSource, LOG_WARN,
                       QStringLiteral("sales of receipt %1 are already in the sales table").arg(m_receiptUuid),
                       "Receipt::commitToSales");
        } else {
            // Without the note the items are still added: counting them once
            // more after a crash is better than losing them.
            if (m_closeRecord.isBooked(m_receiptUuid))
                m_closeRecord.noteSalesSequence(m_receiptUuid, sales->sequence());
            // The note above holds the sequence as it stood before this call. Noting it afterwards
            // would leave a gap in which a crash counts the items twice.
            sales->addItems(m_items);
        }
    }
    // The receipt is finished either way; reset() writes the state file.
    reset();
    return sales != nullptr;
}

void Receipt::resetContent()
{
    // Clears what belongs to one receipt, in memory only; reset() adds the save. Cashier, cash
    // number, document number, shift id, print mode and logos are not tied to one receipt and
    // stay. The new id keeps the next receipt from being taken for the one just closed.
    m_receiptUuid = newUuid();
    m_receiptType = RT_SALE;
    m_reservedInt = 0;
    m_receiptDiscount = CashCurrency(0);
    manzanaValuesSet = false;
    manzanaSlip.clear();
    m_manzanaUserStatus.clear();
    m_manzanaCardNumber.clear();
    m_loymaxPayment = CashCurrency(0);
    m_loymaxDiscount = CashCurrency(0);
    loymaxChequeText.clear();
    m_loymaxPurchaseIds = qMakePair(qint64(0), qint64(0));
    m_supraPayment = CashCurrency(0);
    supraChequeText.clear();
    m_loyaltyPayment = CashCurrency(0);
    loyaltyChequeText.clear();
    egaisSlip.clear();
    m_customerAddress.clear();
    m_customerInn.clear();
    storedDocumentId.clear();
    m_chequeMessages.clear();
    m_promoDiscountUses.clear();
    m_discountScreenTexts.clear();
    m_discountEngine->resetDiscounts();
    // Discounts the customer declined are excluded for one receipt only: declinePromoCards() puts
    // them in, and this takes them out.
    m_discountEngine->clearExclusions();
    m_codesByItemCount.clear();
    m_discountCodes.clear();
    m_startTime = QDateTime();
    m_items.clear();
    itemsChangedFrom(0);
    m_itemIndex.clear();
    m_enteredPayments.clear();
    m_approvedPayments.clear();
    reloadFormatterScript();
    m_sourceDocumentId.clear();
    m_restored = false;
    m_cardNumber.clear();
    cardDiscount = PerCent(0);
    cardBalance = CashCurrency(0);
    newBarcodePending = false;
    discountBarcodePending = false;
    currentDiscountBarcodeKey = 0;
    discountBarcodes.clear();
    scannedDiscountBarcode.clear();
    discountBarcodeResult = qMakePair(0, 0);
    roulettePending = false;
    m_rouletteBase = CashCurrency(0);
    m_roulettePercent = 0;
    m_rouletteLines.clear();
    m_socialState = -1;
    maxQtyPending = false;
    m_maxQtyFixed.clear();
    m_maxQtyCommitted.clear();
    m_maxQtyRequestText.clear();
    m_refundSourceNumber = 0;
    m_servicePaymentPosition = -1;
    m_docNumberMismatch = false;
    m_refundSourceLines.clear();
    cashierPrintChoice = 0;
    m_correctedDocumentSign.clear();
    m_correctionReasonDate = QDate();
    m_restrictionGroupStates.clear();
}

// The close record is compared by the receipt's id and so has to be advanced before resetContent()
// draws a new one. The write at the end puts the empty receipt on disk, so a restart does not
// bring the old lines back.
void Receipt::reset()
{
    // The closed receipt is gone from the state once it is reset.
    if (m_closeRecord.hasEntry() && m_closeRecord.entry().receiptUuid == m_receiptUuid)
        m_closeRecord.advance(ClosedReceiptRecord::Done);
    resetContent();
    writeStateFile();
}

namespace {

auto ofCode(const QString &goodsCode)
{
    // The lambda keeps a reference to the caller's text and must be used while that text lives, as
    // in the calls below, which finish within one statement.
    return [&goodsCode](const ReceiptItem &item) { return item.goods.code == goodsCode; };
}

} // namespace

std::optional<CashCurrency> Receipt::lastLinePrice(const std::function<bool(const ReceiptItem &)> &picks) const
{
    // Walks back from the newest goods line that was not taken back. No match gives nullopt, which
    // lets goodsPrice() tell a missing line from a line priced 0.
    const ItemMap plain = itemsByPosition(false);
    for (auto it = plain.constEnd(); it != plain.constBegin();) {
        --it;
        if (picks(*it))
            return it->goods.price;
    }
    return std::nullopt;
}

CashCurrency Receipt::lastPriceOf(const QString &goodsCode) const
{
    return lastLinePrice(ofCode(goodsCode)).value_or(CashCurrency(0));
}

CashCurrency Receipt::goodsPrice(const QString &goodsCode) const
{
    // The price on the receipt goes before the catalogue's, so goods already sold keep their price
    // here even if the catalogue changes. With neither a line nor a catalogue the answer is 0;
    // lastPriceOf() stops at the receipt.
    if (const auto last = lastLinePrice(ofCode(goodsCode)))
        return *last;
    if (goodsCatalogue)
        return goodsCatalogue->productByCode(goodsCode).goods.price;
    return CashCurrency(0);
}

bool Receipt::isWeightGoods(const QString &goodsCode) const
{
    // The newest line of the code answers first, corrections included; the catalogue is asked only
    // for goods not on the receipt. An empty code in its answer counts as not found.
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (m_items.at(i).goods.code == goodsCode)
            return m_items.at(i).isWeightGoods();
    if (!goodsCatalogue)
        return false;
    const ProductMatch match = goodsCatalogue->productByCode(goodsCode);
    return !match.goods.code.isEmpty() && (match.goods.flags & GoodsRecord::WeightGoods);
}

bool Receipt::isWeightItem(int position) const
{
    if (position < 0 || position >= m_items.size())
        return false;
    return m_items.at(position).isWeightGoods();
}

int Receipt::printLineCount() const
{
    return m_itemIndex.viewSize();
}

void Receipt::setChequeMessage(const ReceiptMessageKey &key, const QStringList &lines)
{
    if (lines.isEmpty())
        m_chequeMessages.remove(key);
    else
        m_chequeMessages.insert(key, lines);
}

void Receipt::setDiscountScreenTexts(const ReceiptMessageKey &key, const QStringList &lines)
{
    if (lines.isEmpty())
        m_discountScreenTexts.remove(key);
    else
        m_discountScreenTexts.insert(key, lines);
}

QMap<ReceiptMessageKey, QStringList> Receipt::discountScreenTexts() const
{
    return m_discountScreenTexts;
}

void Receipt::setPromoDiscountUse(const ReceiptMessageKey &key, const PromoDiscountUse &use)
{
    if (use.isEmpty())
        m_promoDiscountUses.remove(key);
    else
        m_promoDiscountUses.insert(key, use);
}

QHash<ReceiptMessageKey, PromoDiscountUse> Receipt::promoDiscountUses() const
{
    return m_promoDiscountUses;
}

void Receipt::declinePromoCards()
{
    // The exclusions have to be in the engine before the replay at the end, and the loop has to
    // run before the map is cleared. The messages of all discounts give way to the single line
    // about the refusal. The exclusions outlive the replay and end with resetContent().
    for (auto it = m_promoDiscountUses.constBegin(); it != m_promoDiscountUses.constEnd(); ++it)
        m_discountEngine->excludeDiscount(it.key().first);
    m_promoDiscountUses.clear();
    m_chequeMessages.clear();
    m_chequeMessages.insert(ReceiptMessageKey(1, 0), QStringList(tr("От выдачи промо карточек покупатель отказался")));
    reapplyDiscounts();
}

bool Receipt::addDiscountCode(const QString &code)
{
    // A code may come before the first line, so the start time is set here too.
    const QDateTime start = setTimestamp();
    if (!m_discountEngine->offerCode(code, start))
        return false;
    // Filed under the number of lines present when it was scanned: a code scanned after the second
    // line goes under 2, and reapplyDiscounts() offers it again right after position 1. That way a
    // replay meets lines and codes in the order of the sale. The flat list below holds each code
    // once.
    m_codesByItemCount[m_items.size()].append(code);
    if (!m_discountCodes.contains(code))
        m_discountCodes.append(code);
    if (m_receiptType == RT_SALE)
        m_discountEngine->process(m_startTime, -1, false);
    writeStateFile();
    return true;
}

void Receipt::setCashier(const CashierRecord &cashier, const QString &code)
{
    m_cashier = cashier;
    m_cashierCode = code;
}

bool Receipt::isCashier(const CashierRecord &cashier) const
{
    return m_cashier == cashier;
}

QString Receipt::cashierName() const
{
    return m_cashier.name;
}

CashierRecord Receipt::cashier() const
{
    CashierRecord out;
    out.assignSimplified(m_cashier);
    return out;
}

bool Receipt::clearCashier()
{
    m_cashier.clear();
    m_cashierCode.clear();
    return writeStateFile();
}

void Receipt::setCashNumber(int number) { m_cashNumber = number; }
void Receipt::setDocumentNumber(int number) { m_documentNumber = number; }
void Receipt::setShiftId(const QString &shiftId) { m_shiftId = shiftId; }

bool Receipt::setRoundValue(const CashCurrency &value)
{
    return m_discountEngine->setRoundValue(value.value());
}

void Receipt::setLogo(int firstLine, int lastLine, bool enabled, int which)
{
    if (which == 0)
        m_headerLogo = Logo{enabled, firstLine, lastLine};
    else if (which == 1)
        m_footerLogo = Logo{enabled, firstLine, lastLine};
}

QDateTime Receipt::startTime() const
{
    // Without a valid start the current time is given but not stored, so two calls may differ.
    return m_startTime.isValid() ? m_startTime : QDateTime::currentDateTime();
}

QString Receipt::cashierCode() const { return m_cashierCode; }
int Receipt::cashNumber() const { return m_cashNumber; }
int Receipt::documentNumber() const { return m_documentNumber; }
QString Receipt::shiftId() const { return m_shiftId; }

void Receipt::setHeaderOptions(bool headerFlag, bool printDocIdBarcode)
{
    m_headerFlag = headerFlag;
    m_printDocIdBarcode = printDocIdBarcode;
}

void Receipt::setSourceDocumentId(const QString &id)
{
    m_sourceDocumentId = id;
    // The state file's document id holds it (12 characters, as every id).
    storedDocumentId = id;
}
QString Receipt::sourceDocumentId() const { return m_sourceDocumentId; }

QSet<QString> Receipt::discountCodePatterns() const
{
    return m_discountEngine->codeMaskPatterns();
}

void Receipt::setCardInfo(const QString &number, const PerCent &discount, const CashCurrency &balance)
{
    m_cardNumber = number;
    cardDiscount = discount;
    cardBalance = balance;
}

void Receipt::setManzanaSlip(const QString &text) { manzanaSlip = text; }
void Receipt::setLoyaltySlipHeading(const QString &text) { loyaltySlipHeading = text; }
void Receipt::setLoyaltyChequeText(const QString &text) { loyaltyChequeText = text; }
void Receipt::setLoymaxSlipHeading(const QString &text) { loymaxSlipHeading = text; }
void Receipt::setLoymaxChequeText(const QString &text) { loymaxChequeText = text; }
void Receipt::setLoymaxPrintGoodsOnSlip(bool on) { loymaxPrintGoodsOnSlip = on; }
void Receipt::setSupraSlipHeading(const QString &text) { supraSlipHeading = text; }
void Receipt::setSupraChequeText(const QString &text) { supraChequeText = text; }
void Receipt::setTerminalInfoText(const QString &text) { terminalInfoText = text; }
void Receipt::setEgaisSlip(const QString &text) { egaisSlip = text; }

bool Receipt::removeServicePaymentItem(const QString &text)
{
    // The index takes the lines out of m_items itself, so no rebuild follows. It does not tell
    // where they stood, hence all kept encodings are dropped, and the discounts are replayed over
    // the remaining lines.
    if (!m_itemIndex.removeByName(text))
        return false;
    itemsChangedFrom(0);
    reapplyDiscounts();
    writeStateFile();
    return true;
}

bool Receipt::removeServicePaymentItems()
{
    if (!m_itemIndex.removeSection(2))
        return false;
    itemsChangedFrom(0);
    reapplyDiscounts();
    writeStateFile();
    return true;
}

bool Receipt::removeItemByMark(const QString &mark, QString &message)
{
    message = tr("Не найден товар с маркой \n%1").arg(mark);
    if (mark.isEmpty())
        return false;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).exciseMark != mark)
            continue;
        // takeAt() hands over the line, as the message is built after it has left the list.
        const ReceiptItem removed = m_items.takeAt(i);
        message = tr("%1\n с кодом %2.\nТовар удалён из чека.\nУдалите его из корзины покупателя")
                      .arg(removed.goods.name, removed.barcode);
        removeItemAndSave();
        return true;
    }
    return false;
}

bool Receipt::removeItemByCodeAndQuantity(const QString &goodsCode, const CashQuantity &quantity)
{
    // From the end, so of several equal lines the last one goes.
    for (int i = m_items.size() - 1; i >= 0; --i) {
        const ReceiptItem &item = m_items.at(i);
        if (item.goods.code != goodsCode || item.quantity != quantity)
            continue;
        m_items.remove(i);
        removeItemAndSave();
        return true;
    }
    return false;
}

void Receipt::removeItemAndSave()
{
    itemsChangedFrom(0);
    // reapplyDiscounts() returns at once for anything but a sale, so the view has to be rebuilt
    // here rather than left to it.
    rebuildItemIndex();
    // The discounts are replayed over the remaining lines before the receipt
    // is saved: the engine's line table must follow the positions again, and
    // the saved sums never hold the removed line's share.
    reapplyDiscounts();
    writeStateFile();
}

bool Receipt::checkProductMark(const QString &mark, const GoodsRecord &goods, int operationType)
{
    return m_checker.checkProductMark(itemsByPosition(false).values().toVector(), mark, goods, operationType);
}

QString Receipt::lastCheckMessage() const
{
    QString message;
    bool confirmable = false;
    m_checker.lastResult(message, confirmable);
    return message;
}

CashCurrency Receipt::priceOfMarkedItem(const QString &goodsCode, const QString &mark) const
{
    const QList<ReceiptItem> items = itemsByPosition(false).values();
    for (int i = items.size() - 1; i >= 0; --i)
        if (items.at(i).goods.code == goodsCode && items.at(i).productMark == mark)
            return items.at(i).goods.price;
    return CashCurrency(0);
}

bool Receipt::allGoodsItems() const
{
    // True for an empty receipt as well, where hasGoodsItems() gives false.
    for (const ReceiptItem &item : m_items)
        if (item.section != 1)
            return false;
    return true;
}

bool Receipt::hasPlainGoodsItems() const
{
    return !itemsByPosition(false).isEmpty();
}

bool Receipt::hasGoodsItems() const
{
    for (const ReceiptItem &item : m_items)
        if (item.section == 1)
            return true;
    return false;
}

bool Receipt::hasServicePayments() const
{
    for (const ReceiptItem &item : m_items)
        if (item.section == 2)
            return true;
    return false;
}

bool Receipt::hasAlcoholMarkedItem() const
{
    for (const ReceiptItem &item : m_items)
        if (!item.exciseMark.isEmpty())
            return true;
    return false;
}

void Receipt::addNewBarcodeRequest(const QString &text, int period, int value, int valueType, qint64 key)
{
    NewBarcodeRequestRecord rec;
    rec.text = text;
    rec.period = period;
    rec.value = value;
    rec.valueType = valueType;
    // A request under a known key is replaced as a whole, with any barcode it had received. The
    // keys are copied anew and the cursor goes back to the first, so requests already passed come
    // up again.
    newBarcodeRequests.insert(key, rec);
    newBarcodeKeys = newBarcodeRequests.keys();
    newBarcodeCursor = 0;
    newBarcodePending = true;
}

bool Receipt::isNewBarcodePending() const { return newBarcodePending; }

QString Receipt::newBarcodeText() const
{
    return hasNextNewBarcodeRequest() ? newBarcodeRequests.value(newBarcodeKeys.at(newBarcodeCursor)).text : QString();
}

int Receipt::newBarcodePeriod() const
{
    return hasNextNewBarcodeRequest() ? newBarcodeRequests.value(newBarcodeKeys.at(newBarcodeCursor)).period : 0;
}

int Receipt::newBarcodeValue() const
{
    return hasNextNewBarcodeRequest() ? newBarcodeRequests.value(newBarcodeKeys.at(newBarcodeCursor)).value : 0;
}

int Receipt::newBarcodeValueType() const
{
    return hasNextNewBarcodeRequest() ? newBarcodeRequests.value(newBarcodeKeys.at(newBarcodeCursor)).valueType : 0;
}

qint64 Receipt::newBarcodeKey() const
{
    return hasNextNewBarcodeRequest() ? newBarcodeKeys.at(newBarcodeCursor) : 0;
}

void Receipt::setNewBarcodeResult(bool ok, const QString &barcode, const QDateTime &time, qint64 key)
{
    // The wait ends with either result. The request is found by key, not by the cursor, which
    // nextNewBarcodeRequest() moves on; an unknown key gets a record of its own.
    newBarcodePending = false;
    if (!ok)
        return;
    auto it = newBarcodeRequests.find(key);
    if (it == newBarcodeRequests.end())
        it = newBarcodeRequests.insert(key, NewBarcodeRequestRecord());
    it->barcode = barcode;
    it->barcodeTime = time;
}

bool Receipt::hasNextNewBarcodeRequest() const
{
    return newBarcodeCursor >= 0 && newBarcodeCursor < newBarcodeKeys.size();
}

QString Receipt::newBarcode(qint64 key) const { return newBarcodeRequests.value(key).barcode; }
QDateTime Receipt::newBarcodeTime(qint64 key) const { return newBarcodeRequests.value(key).barcodeTime; }

void Receipt::nextNewBarcodeRequest()
{
    // The cursor stops one behind the last key, the position hasNextNewBarcodeRequest() takes for
    // the end.
    if (newBarcodeCursor < newBarcodeKeys.size())
        ++newBarcodeCursor;
}

void Receipt::setScannedDiscountBarcode(const QString &barcode)
{
    scannedDiscountBarcode = barcode;
    discountBarcodePending = true;
}

void Receipt::addDiscountBarcode(qint64 key, const QString &barcode)
{
    discountBarcodes.insert(key, DiscountBarcodeRecord{barcode, 0, 0});
    currentDiscountBarcodeKey = key;
    discountBarcodePending = true;
}

QStringList Receipt::appliedDiscountBarcodes() const
{
    const QSet<qint64> applied = m_discountEngine->appliedDiscountKeys();
    QStringList out;
    for (auto it = discountBarcodes.constBegin(); it != discountBarcodes.constEnd(); ++it)
        if (applied.contains(it.key()))
            out.append(it->barcode);
    return out;
}

bool Receipt::isDiscountBarcodePending() const { return discountBarcodePending; }

QString Receipt::currentDiscountBarcode() const
{
    return discountBarcodes.value(currentDiscountBarcodeKey).barcode;
}

void Receipt::setDiscountBarcodeResult(bool ok, int first, int second)
{
    discountBarcodePending = false;
    if (ok) {
        // Success keeps the numbers twice, for the receipt and in the record of the current
        // barcode. The key then returns to 0, which here stands for no current barcode.
        discountBarcodeResult = qMakePair(first, second);
        if (!discountBarcodes.isEmpty()) {
            auto it = discountBarcodes.find(currentDiscountBarcodeKey);
            if (it != discountBarcodes.end()) {
                it->first = first;
                it->second = second;
            }
        }
        currentDiscountBarcodeKey = 0;
        return;
    }
    // A refused barcode is withdrawn from the scanned codes, or each replay would offer it to the
    // engine again. The codes are part of the state file, so the change is saved.
    for (auto it = m_codesByItemCount.begin(); it != m_codesByItemCount.end(); ++it)
        it->removeAll(scannedDiscountBarcode);
    scannedDiscountBarcode.clear();
    discountBarcodeResult = qMakePair(0, 0);
    writeStateFile();
}

int Receipt::discountBarcodeFirst(qint64 key) const { return discountBarcodes.value(key).first; }
int Receipt::discountBarcodeSecond(qint64 key) const { return discountBarcodes.value(key).second; }
void Receipt::setRoulettePending(bool pending) { roulettePending = pending; }
bool Receipt::isRoulettePending() const { return roulettePending; }
void Receipt::setRouletteBase(const CashCurrency &amount) { m_rouletteBase = amount; }
CashCurrency Receipt::rouletteBase() const { return m_rouletteBase; }

void Receipt::setRouletteResult(bool ok, int percent, const QString &text)
{
    roulettePending = false;
    if (!ok)
        return;
    m_roulettePercent = percent;
    // The separator is two characters, a backslash and the letter n, not a line feed. An empty
    // text leaves the earlier lines in place.
    if (!text.isEmpty())
        m_rouletteLines = text.split(QStringLiteral("\\n"));
}

int Receipt::roulettePercent() const { return m_roulettePercent; }
QStringList Receipt::rouletteLines() const { return m_rouletteLines; }

void Receipt::setMaxQtyRequest(const QString &text, const LoyaltyGoodsEntries &entries, int key)
{
    m_maxQtyRequestText = text;
    // Empty entries withdraw the request of this key. The wait starts when a request is left under
    // any key; it is not ended here, even if the last one goes.
    if (entries.isEmpty())
        m_maxQtyFixed.remove(key);
    else
        m_maxQtyFixed.insert(key, entries);
    if (!m_maxQtyFixed.isEmpty())
        maxQtyPending = true;
}

bool Receipt::isMaxQtyPending() const { return maxQtyPending; }
void Receipt::clearMaxQtyPending() { maxQtyPending = false; }

void Receipt::setMaxQtyResult(bool ok, const QHash<int, LoyaltyGoodsEntries> &fixed)
{
    maxQtyPending = false;
    if (ok)
        m_maxQtyFixed = fixed;
}

void Receipt::setMaxQtyCommit(const LoyaltyGoodsEntries &entries, int key)
{
    if (entries.isEmpty())
        m_maxQtyCommitted.remove(key);
    else
        m_maxQtyCommitted.insert(key, entries);
}

LoyaltyGoodsEntries Receipt::maxQtyFixedFor(int key) const { return m_maxQtyFixed.value(key); }
QHash<int, LoyaltyGoodsEntries> Receipt::maxQtyFixed() const { return m_maxQtyFixed; }
QHash<int, LoyaltyGoodsEntries> Receipt::maxQtyCommitted() const { return m_maxQtyCommitted; }
QString Receipt::maxQtyRequestText() const { return m_maxQtyRequestText; }
void Receipt::setAllowFullDiscount(bool allow) { m_allowFullDiscount = allow; }
bool Receipt::allowFullDiscount() const { return m_allowFullDiscount; }
void Receipt::setRefundSourceNumber(int number) { m_refundSourceNumber = number; }
int Receipt::refundSourceNumber() const { return m_refundSourceNumber; }

bool Receipt::hasFlaggedGoods() const
{
    // The weight bit is masked out: a line with the weight flag alone does not count, another flag
    // or a restriction does.
    for (const ReceiptItem &item : m_itemIndex.view())
        if (item.goods.restrictionMask != 0 || (item.goods.flags & ~GoodsRecord::WeightGoods) != 0)
            return true;
    return false;
}

void Receipt::setServicePaymentPosition(int position) { m_servicePaymentPosition = position; }
int Receipt::servicePaymentPosition() const { return m_servicePaymentPosition; }

void Receipt::showMessage(const QString &message)
{
    // A replay runs the engine over old lines again; what it reports then is not news to the
    // cashier.
    if (!m_replayingDiscounts)
        emit signalShowMessage(message);
}

void Receipt::emitAddChequeItem(const QString &code, const CashQuantity &quantity)
{
    // Beyond the repeat this would add goods: a replay must not ask for the same item to be added
    // a second time.
    if (!m_replayingDiscounts)
        emit signalAddChequeItem(code, quantity, true);
}

void Receipt::setFixedChangeRound(bool on) { fixedChangeRound = on; }

int Receipt::getIndexForRound(const CashCurrency &changeRound)
{
    // Looks for the one line that can take the change rounding. A line is out when it is a
    // correction or taken back, belongs to a product group, carries one of the three flags, is
    // worth less than the rounding, or would fall below its floor: with a net sum of 1000, a floor
    // of 970 and a rounding of 40, 960 is below 970. The pointers stay good because m_items is not
    // changed in here.
    QMap<int, const ReceiptItem *> candidates;
    for (int i = 0; i < m_items.size(); ++i) {
        const ReceiptItem &item = m_items.at(i);
        const CashCurrency net = item.netSum();
        const bool excluded = item.isCorrectionOrTakenBack() || (item.goods.flags & (GoodsRecord::NoBarcodeFactor | GoodsRecord::NoBarcodes | GoodsRecord::NoChangeRound))
                              || item.goods.productType != GoodsRecord::NoProductGroup
                              || (net - changeRound) < item.goods.minimumPrice * item.quantity || net < changeRound;
        const QString text = QStringLiteral("%1 changeround candidates item %2. Changeround: %3 item.minimalPrice: %4 "
                                            "item.quantity: %5 item.sum: %6")
                                 .arg(excluded ? QStringLiteral("Exclude from") : QStringLiteral("Include in"))
                                 .arg(i)
                                 .arg(changeRound.toString(), item.goods.minimumPrice.toString(),
                                      item.quantity.toString(), item.amount.toString());
        LogWriter::writeLine(LOG_DEBG, QStringLiteral("Receipt::getIndexForRound"), text);
        if (!excluded)
            candidates.insert(i, &item);
    }
    if (candidates.isEmpty())
        return -1;
    auto best = candidates.constBegin();
    for (auto it = candidates.constBegin(); it != candidates.constEnd(); ++it) {
        const ReceiptItem &c = **it;
        const ReceiptItem &b = **best;
        // The highest VAT rate wins, then the larger amount. Both comparisons are strict, so of
        // equal lines the first stays, and the result is its position in m_items.
        if (c.goods.vatRate > b.goods.vatRate || (c.goods.vatRate == b.goods.vatRate && c.amount > b.amount))
            best = it;
    }
    return best.key();
}

void Receipt::setUseSmartRound(bool on) { m_discountEngine->setSmartRound(on); }
void Receipt::setLoymaxPrintSlip(bool on) { loymaxPrintSlip = on; }
DiscountEngine *Receipt::discountEngine() const { return m_discountEngine.get(); }

// ---------------------------------------------------------------------------
// Receipt model

QDateTime Receipt::setTimestamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A start more than 900 seconds old is given up: set at 12:00:00, it holds at 12:15:00 and is
    // renewed at 12:15:01. The lines' own registration times are not touched.
    if (!m_startTime.isValid() || m_startTime.secsTo(now) > 900)
        m_startTime = now;
    if (m_startTime.isNull())
        logAt(LOG_ERRR, "Receipt::setTimestamp", QStringLiteral("starttime is null"));
    else if (!m_startTime.isValid())
        logAt(LOG_ERRR, "Receipt::setTimestamp", QStringLiteral("starttime not valid"));
    return m_startTime;
}

QString Receipt::documentId() const
{
    // Builds 12 digits from shift date, cash number and document number: shift 300105, cash number
    // 3 and document 12345 give 300105032345. Qt reads a two-digit year as 19xx, which does not
    // matter since only year % 100 is used. A shift id that is no date gives six zeros, and a cash
    // number above 99 makes the id longer.
    const QDate date = QDate::fromString(m_shiftId, QStringLiteral("yyMMdd"));
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.isValid() ? date.year() % 100 : 0, 2, 10, zero)
        .arg(date.isValid() ? date.month() : 0, 2, 10, zero)
        .arg(date.isValid() ? date.day() : 0, 2, 10, zero)
        .arg(m_cashNumber, 2, 10, zero)
        .arg(m_documentNumber % 10000, 4, 10, zero);
}

void Receipt::setPrintMode(const QString &mode)
{
    if (mode == QLatin1String("NEVER"))
        m_printMode = 1;
    else if (mode == QLatin1String("NOADRESS"))
        m_printMode = 2;
    else if (mode == QLatin1String("CASHIERCHOISE"))
        m_printMode = 3;
    else
        m_printMode = 0;
}

int Receipt::paperReceiptDecision() const
{
    // 1 stands for a paper receipt and 2 for none. Mode 2 goes without paper once there is a
    // customer address; mode 3 passes on the cashier's choice, which is 0 until it is made.
    switch (m_printMode) {
    case 1: return 2;
    case 2: return m_customerAddress.isEmpty() ? 1 : 2;
    case 3: return cashierPrintChoice;
    default: return 1;
    }
}

void Receipt::setCashierPrintChoice(int choice)
{
    if (choice == 1 || choice == 2)
        cashierPrintChoice = choice;
}

void Receipt::setManzanaUserStatus(const QString &status)
{
    if (!status.isEmpty())
        m_manzanaUserStatus = status;
}

QVector<RefundSourceLine> Receipt::refundLinesStillOpen(const QString &goodsCode) const
{
    QVector<RefundSourceLine> out;
    for (const RefundSourceLine &line : m_refundSourceLines) {
        if (line.goodsCode() != goodsCode)
            continue;
        if (line.quantity() != itemQuantity(line.lineNumber() - 1).value())
            out.append(line);
    }
    return out;
}

CashQuantity Receipt::refundQuantityDifference(const QString &goodsCode) const
{
    // Positive while goods are still to be returned: 2000 in the source and 500 here leave 1500. A
    // line refunded beyond its source quantity reduces the total.
    CashQuantity diff(0);
    for (const RefundSourceLine &line : m_refundSourceLines)
        if (line.goodsCode() == goodsCode)
            diff += CashQuantity(line.quantity()) - itemQuantity(line.lineNumber() - 1);
    return diff;
}

// ---------------------------------------------------------------------------
// Totals, payments and item views

void Receipt::setCustomerAddress(const QString &address)
{
    // Part of the saved state, and in print mode 2 it decides about paper, so it is written at
    // once.
    m_customerAddress = address;
    writeStateFile();
}

QMap<PerCent, CashCurrency> Receipt::vatSumsByRate() const
{
    QMap<PerCent, CashCurrency> out;
    for (const ReceiptItem &item : m_items) {
        // Corrections and the lines they took back are not sold.
        if (item.isCorrectionOrTakenBack())
            continue;
        out[item.goods.vatRate] += item.vatOfNetSum();
    }
    return out;
}

CashCurrency Receipt::goodsPriceForMark(const QString &goodsCode, const QString &productMark) const
{
    return lastLinePrice([&](const ReceiptItem &item) {
               return item.goods.code == goodsCode && item.productMark == productMark;
           })
        .value_or(CashCurrency(0));
}

Receipt::ItemMap Receipt::itemsByPosition(bool merged) const
{
    // Keys mean different things in the two forms: rows of the merged view, all sections, or
    // positions in m_items, goods only. Skipped lines leave gaps, so a key is not a running
    // number, and keys of one form must not be used with the other. lastLinePrice() relies on the
    // order of the keys to start from the newest line.
    ItemMap out;
    if (merged) {
        const QVector<ReceiptItem> &view = m_itemIndex.view();
        for (int i = 0; i < view.size(); ++i)
            if (!view.at(i).isCorrectionOrTakenBack())
                out.insert(i, view.at(i));
    } else {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).section == 1 && !m_items.at(i).isCorrectionOrTakenBack())
                out.insert(i, m_items.at(i));
    }
    return out;
}

Receipt::ItemMap Receipt::itemsForPrinting(const QVector<ReceiptItem> &items) const
{
    ItemMap out;
    // Lines with the same product mark become one row in the place of the first, with the
    // quantities added: marks X, none, X of 1000 each give two rows, 2000 and 1000. Lines without
    // a mark stay single.
    QHash<QString, int> lineOfMark;
    for (const ReceiptItem &item : items) {
        if (!item.productMark.isEmpty()) {
            const auto it = lineOfMark.constFind(item.productMark);
            if (it != lineOfMark.constEnd()) {
                ReceiptItem &line = out[*it];
                line.quantity += item.quantity;
                line.recomputeAmount();
                continue;
            }
            lineOfMark.insert(item.productMark, out.size());
        }
        out.insert(out.size(), item);
    }
    return out;
}

void Receipt::rebuildItemIndex()
{
    m_itemIndex.rebuild();
}

bool Receipt::lastItemIsNotGoods() const
{
    return !m_items.isEmpty() && m_items.last().section != 1;
}

bool Receipt::hasRestrictionGroup(int group) const
{
    // Outside 0 to 31 the shift below would be undefined.
    if (group < 0 || group > 31)
        return false;
    for (const ReceiptItem &item : m_itemIndex.view())
        if (item.goods.restrictionMask & (1u << group))
            return true;
    return false;
}

bool Receipt::hasAgeRestrictedGoods() const
{
    for (const ReceiptItem &item : m_itemIndex.view())
        if (item.goods.flags & GoodsRecord::AgeRestricted)
            return true;
    return false;
}

CashQuantity Receipt::netQuantityOf(const QVector<ReceiptItem> &items, const ReceiptItem &item)
{
    // Taken-back lines are added and their corrections subtracted, which balances: 2000 left, 1000
    // taken back and a correction of 1000 make 2000. Lines of another price do not count.
    CashQuantity total(0);
    for (const ReceiptItem &line : items) {
        if (line.goods.code != item.goods.code || line.goods.price != item.goods.price)
            continue;
        if (line.isCorrection())
            total -= line.quantity;
        else
            total += line.quantity;
    }
    return total;
}

QVector<ReceiptItem> Receipt::giftCardItems() const
{
    QVector<ReceiptItem> out;
    const ItemMap plain = itemsByPosition(false);
    for (const ReceiptItem &item : plain)
        if (item.goods.flags & GoodsRecord::GiftCard)
            out.append(item);
    return out;
}

bool Receipt::hasGiftCard(const QString &cardNumber) const
{
    const ItemMap plain = itemsByPosition(false);
    for (const ReceiptItem &item : plain)
        if ((item.goods.flags & GoodsRecord::GiftCard) && item.barcode == cardNumber)
            return true;
    return false;
}

bool Receipt::refundLinesMatched() const
{
    // Each source line needs a goods line of the same code and exact quantity, in any order,
    // unlike refundLinesStillOpen(), which goes by position. Without source lines the answer is
    // true.
    const ItemMap plain = itemsByPosition(false);
    for (const RefundSourceLine &line : m_refundSourceLines) {
        bool found = false;
        for (const ReceiptItem &item : plain) {
            if (item.goods.code == line.goodsCode() && item.quantity.value() == line.quantity()) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

QString Receipt::servicePaymentText(const ReceiptItem &item)
{
    // The name of a service payment holds several lines. This gives the first;
    // servicePaymentLines() gives those from the seventh on, so a name of 8 lines yields 2 there
    // and one of 6 yields none.
    return item.goods.name.split(QLatin1Char('\n')).value(0);
}

QStringList Receipt::servicePaymentLines(const ReceiptItem &item)
{
    const QStringList lines = item.goods.name.split(QLatin1Char('\n'));
    return lines.size() > 6 ? lines.mid(6) : QStringList();
}

// ---------------------------------------------------------------------------
// Discounts and change rounding

void Receipt::offerCodesOf(int itemCount, const QDateTime &time, const QString &)
{
    const auto it = m_codesByItemCount.constFind(itemCount);
    if (it == m_codesByItemCount.constEnd())
        return;
    // A copy of the list: setDiscountBarcodeResult() edits these lists, and the loop must not lose
    // its codes if one changes while a code is offered.
    const QStringList codes = *it;
    for (const QString &code : codes)
        m_discountEngine->offerCode(code, time);
}

void Receipt::reapplyDiscounts()
{
    // Replays the sale from nothing: codes scanned before the first line, then each line at its
    // own registration time, followed by the codes scanned after it. With two lines and a code
    // under 1 the engine sees position 0, the code, position 1. Other receipt types have no engine
    // run and keep their sums.
    if (m_receiptType != RT_SALE)
        return;
    // Mutes showMessage() and emitAddChequeItem() for the replay and puts the previous value back
    // on each way out, so it may also nest inside a restore that has muted them already.
    QScopedValueRollback<bool> replaying(m_replayingDiscounts, true);
    m_discountEngine->resetDiscounts();
    offerCodesOf(0, m_startTime, QString());
    if (m_items.isEmpty()) {
        // Nothing left for the engine to run on: the lines' old shares go.
        applyDiscountShares(CashCurrency(0), DiscountShares());
        return;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        const QDateTime time = m_items.at(i).registrationTime;
        m_discountEngine->process(time, i, false);
        offerCodesOf(i + 1, time, QString());
    }
}

Receipt::ItemMap Receipt::itemsWithFixedChangeRound(const QVector<ReceiptItem> &items)
{
    // Turns the rounding into prices: a line is split so that price times quantity gives its net
    // amount exactly. The sum starts at zero on each call and collects the rounding of the lines
    // left whole.
    m_fixedChangeRoundAmount = CashCurrency(0);
    ItemMap out;
    for (const ReceiptItem &item : items) {
        const CashCurrency s = item.amount - item.sum(itemsums::discount());
        // More thousandths than money units means a unit price below 1000: a quantity of 5000
        // against a net of 3000 is 600 a unit. Such a line keeps its rounding, which goes into the
        // collected sum.
        if (qint64(item.quantity.value()) > qint64(s.value())) {
            m_fixedChangeRoundAmount += item.sum(itemsums::changeRound());
            out.insert(out.size(), item);
            continue;
        }
        const PriceSplit split = splitLinePrice(s, item.quantity);
        ReceiptItem base = item;
        // The rounding is now inside the price, so it is cleared or it would count twice.
        base.setSum(itemsums::changeRound(), CashCurrency(0));
        for (const auto &pair : split) {
            ReceiptItem line = base;
            line.quantity = pair.second;
            line.setFixedPrice(pair.first);
            line.recomputeAmount();
            out.insert(out.size(), line);
        }
    }
    return out;
}

Receipt::PriceSplit Receipt::splitLinePrice(const CashCurrency &amount, const CashQuantity &quantity)
{
    PriceSplit out;
    const qint64 s = amount.value();
    const qint32 q = quantity.value();
    // An empty result means no split. The test also keeps the division below from dividing by
    // zero.
    if (q <= 0)
        return out;
    // One price is tried first. An amount of 1000 for a quantity of 3000 gives 333.33, rounded
    // 333, and 333 x 3 = 999 falls short by 1; so the neighbour price on that side, 334, is
    // brought in.
    const int d = misc::roundToInt(double(s) / (double(q) / 1000.0));
    const qint64 dq = multiplyByQuantity(CashCurrency(d), quantity);
    if (dq == s) {
        out.append(qMakePair(CashCurrency(d), quantity));
        return out;
    }
    const int pA = d;
    const int pB = dq < s ? d + 1 : d - 1;
    // Whole quantities are split into whole units, weighed ones by the thousandth.
    const qint32 g = (q % 1000 == 0) ? 1000 : 1;
    // k is the difference between the parts: qA = (q + k) / 2 and qB = qA - k add up to q. It
    // grows from 0, so the most even split is found first. With q = 3000 the first k that passes
    // is 1000: 2000 at 333 and 1000 at 334 make exactly 1000. k is 64-bit because q + k may pass
    // the 32-bit range.
    for (qint64 k = 0; k <= q; k += g) {
        // Keeps both parts multiples of g: at k = 0 and q = 3000 the parts would be 1500 each.
        if ((q + k) % (2 * g) != 0)
            continue;
        const qint32 qA = qint32((q + k) / 2);
        const qint32 qB = qint32(qA - k);
        const qint64 ab = qint64(multiplyByQuantity(CashCurrency(pA), CashQuantity(qA)))
                          + multiplyByQuantity(CashCurrency(pB), CashQuantity(qB));
        if (ab == s) {
            out.append(qMakePair(CashCurrency(pA), CashQuantity(qA)));
            out.append(qMakePair(CashCurrency(pB), CashQuantity(qB)));
            return out;
        }
        // The larger part may belong to the neighbour price instead.
        const qint64 ba = qint64(multiplyByQuantity(CashCurrency(pA), CashQuantity(qB)))
                          + multiplyByQuantity(CashCurrency(pB), CashQuantity(qA));
        if (ba == s) {
            out.append(qMakePair(CashCurrency(pA), CashQuantity(qB)));
            out.append(qMakePair(CashCurrency(pB), CashQuantity(qA)));
            return out;
        }
    }
    return out;
}

QStringList Receipt::receiptDiscountLines(const CashCurrency &changeRound, const CashCurrency &discount, int width)
{
    QStringList out;
    // The rounding is part of the discount, not an addition to it, so its line comes second and
    // only when positive.
    if (discount.value() != 0)
        out.append(misc::joinJustified(tr("СКИДКА"), QStringLiteral("=%1").arg(discount.toString()), width));
    if (changeRound.value() > 0)
        out.append(misc::joinJustified(tr("в т.ч. округление чека "), QStringLiteral("=%1").arg(changeRound.toString()),
                                       width));
    return out;
}

// ---------------------------------------------------------------------------
// Marks and corrections used by registration

bool Receipt::checkExciseMark(const ReceiptItem &item)
{
    if (item.exciseMark.isEmpty())
        return true;
    // The checker answers true when it objects, hence the negation; true from here lets the
    // registration go on. During registerItem() the item is not in m_items yet, so it is not
    // compared with itself.
    const ItemAlcoholMark accessor;
    return !m_checker.checkExciseMark(itemsByPosition(false).values().toVector(), item, accessor);
}

bool Receipt::markCorrectedItem(const ReceiptItem &correction)
{
    const bool matched = flagCorrectedLines(correction);
    // The printed view must not keep the lines taken back.
    rebuildItemIndex();
    return matched;
}

bool Receipt::flagCorrectedLines(const ReceiptItem &correction)
{
    // Flags, quantities and even the number of lines may change below, so no kept encoding
    // survives.
    itemsChangedFrom(0);
    auto open = [&](const ReceiptItem &line) {
        return line.goods.code == correction.goods.code && line.goods.price == correction.goods.price
               && !line.isCorrectionOrTakenBack();
    };
    // A weighed quantity is not split or pooled: one open line has to have exactly this quantity,
    // or nothing is marked.
    if (correction.quantity.value() % 1000 != 0) {
        for (ReceiptItem &line : m_items) {
            if (open(line) && line.quantity == correction.quantity) {
                line.flags |= ReceiptItem::TakenBack;
                return true;
            }
        }
        return false;
    }
    // Whole quantities are taken from the newest line back, over several lines if needed. With
    // lines of 2000 and 3000 a correction of 4000 takes all of the last, leaving 1000, which is
    // split off the first: 1000 taken back, 1000 still sold.
    CashQuantity remaining = correction.quantity;
    for (int i = m_items.size() - 1; i >= 0; --i) {
        ReceiptItem &line = m_items[i];
        if (!open(line))
            continue;
        if (line.quantity == remaining) {
            // A line of exactly this quantity must also carry the same marks; otherwise an older
            // line is tried.
            if (line.exciseMark == correction.exciseMark && line.productMark == correction.productMark) {
                line.flags |= ReceiptItem::TakenBack;
                return true;
            }
            continue;
        }
        if (line.quantity > remaining) {
            line.quantity -= remaining;
            line.recomputeAmount();
            // The split copies the line after its rest is computed and puts the taken part in
            // front. line refers into m_items and is dead after the insert, so the copy has to be
            // complete by then. Both parts carry the old sums; for a sale registerItem() replays
            // the discounts next.
            ReceiptItem taken = line;
            taken.quantity = remaining;
            taken.flags |= ReceiptItem::TakenBack;
            taken.recomputeAmount();
            m_items.insert(i, taken);
            return true;
        }
        line.flags |= ReceiptItem::TakenBack;
        remaining -= line.quantity;
    }
    return false;
}

// ---------------------------------------------------------------------------
// State file

QString Receipt::stateFilePath() const
{
    return stateStorage->name();
}

void Receipt::addRefundSourceLine(const RefundSourceLine &line)
{
    m_refundSourceLines.append(line);
}

int Receipt::restrictionGroupState(int group) const
{
    return m_restrictionGroupStates.value(group, 0);
}

void Receipt::setRestrictionGroupState(int group, int state)
{
    m_restrictionGroupStates.insert(group, state);
}

namespace {
// Kept records hold copies of their item's texts: mostly the same data, so
// the pointers settle it before any character is compared.
bool sameText(const QString &a, const QString &b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}
}

bool Receipt::ItemRecord::matches(const ReceiptItem &item) const
{
    // The numbers are compared first, so a difference there ends the test before a text is looked
    // at.
    return quantity == item.quantity.value() && price == item.goods.price.value() && flags == item.flags
           && section == item.section && sameText(code, item.goods.code) && sameText(exciseMark, item.exciseMark)
           && sameText(productMark, item.productMark);
}

void Receipt::itemsChangedFrom(int position) const
{
    // Forgets the encodings from position on. Records ending at bytes 40, 90 and 150 and position
    // 1 leave one record and 40 bytes. The records shrink first, as the last one remaining tells
    // where the bytes end; with none left there is no last record, hence the test for 0. The
    // method is const because the records are only a cache, which stateRecord() refills.
    position = qMax(position, 0);
    if (position >= m_itemRecords.size())
        return;
    m_itemRecords.resize(position);
    m_itemRecordBytes.truncate(position == 0 ? 0 : m_itemRecords.constLast().end);
}

ReceiptStateRecord Receipt::stateRecord() const
{
    ReceiptStateRecord rec;
    rec.startTime = m_startTime;
    rec.receiptType = m_receiptType;
    rec.reservedInt = m_reservedInt;
    rec.receiptDiscount = m_receiptDiscount;
    rec.codesByItemCount = m_codesByItemCount;
    rec.discountCodes = m_discountCodes;
    rec.documentId = storedDocumentId;
    rec.cashier = m_cashier;
    rec.cashierCode = m_cashierCode;
    rec.cashNumber = m_cashNumber;
    rec.documentNumber = m_documentNumber;
    rec.shiftId = m_shiftId;
    rec.items = m_items;
    // Reuses the encodings of the last save where it can: surplus records are dropped first, so
    // that each one left has an item to be compared with, then those from the first mismatch on.
    // Adding a tenth line to nine matching ones encodes one line.
    itemsChangedFrom(m_items.size());
    for (int i = 0; i < m_itemRecords.size(); ++i) {
        if (!m_itemRecords.at(i).matches(m_items.at(i))) {
            itemsChangedFrom(i);
            break;
        }
    }
    for (int i = m_itemRecords.size(); i < m_items.size(); ++i) {
        const ReceiptItem &item = m_items.at(i);
        ReceiptStateCodec::appendItem(m_itemRecordBytes, item);
        // The size is read after the append, so end is where this line's bytes stop.
        m_itemRecords.append(ItemRecord{m_itemRecordBytes.size(), item.goods.code, item.goods.price.value(),
                                        item.quantity.value(), item.flags, item.section, item.exciseMark,
                                        item.productMark});
    }
    rec.itemRecords = m_itemRecordBytes;
    rec.itemRecordCount = m_itemRecords.size();
    rec.approvedPayments = m_approvedPayments;
    rec.refundSourceNumber = m_refundSourceNumber;
    rec.customerAddress = m_customerAddress;
    rec.receiptUuid = m_receiptUuid;
    rec.enteredPayments = m_enteredPayments;
    rec.refundSourceLines = m_refundSourceLines;
    rec.restrictionGroupStates = m_restrictionGroupStates;
    return rec;
}

bool Receipt::writeStateFile()
{
    // A failure is reported by signal as well as by result, since callers such as registerItem()
    // do not look at the result.
    if (!stateStorage->beginWrite()) {
        emit signalWriteError(stateStorage->name());
        return false;
    }
    // A long receipt's body sets off for the disk while its digest is
    // computed; the commit below still waits for all of it. A short one
    // hashes in microseconds: nothing to overlap.
    const int writeBackFrom = 32 * 1024;
    ReceiptStateCodec::encodeBody(stateRecord(), m_statePayload);
    QDataStream &out = stateStorage->writeStream();
    out.writeRawData(m_statePayload.constData(), m_statePayload.size());
    if (m_statePayload.size() >= writeBackFrom && out.device())
        DurableFile::startWriteBack(*out.device());
    // The digest is taken over the payload and written behind it, so that a reader can check the
    // body against it.
    const QByteArray trailer = ReceiptStateCodec::digestTrailer(m_statePayload);
    out.writeRawData(trailer.constData(), trailer.size());
    const bool streamOk = out.status() == QDataStream::Ok;
    const bool committed = stateStorage->endWrite();
    if (!streamOk || !committed) {
        emit signalWriteError(stateStorage->name());
        return false;
    }
    return true;
}

void Receipt::applyRestoredState(const ReceiptStateRecord &rec)
{
    static const char *const src = "Receipt::restoreCheque";
    // Messages and added goods belong to the first run of these lines; the restore repeats it
    // silently.
    QScopedValueRollback<bool> replaying(m_replayingDiscounts, true);
    m_startTime = rec.startTime;
    m_receiptType = rec.receiptType;
    m_reservedInt = rec.reservedInt;
    m_receiptDiscount = rec.receiptDiscount;
    m_codesByItemCount = rec.codesByItemCount;
    m_discountCodes = rec.discountCodes;
    if (rec.documentIdTaken) {
        storedDocumentId = rec.documentId;
        m_sourceDocumentId = rec.documentId;
    }
    m_restored = true;
    m_cashier = rec.cashier;
    m_cashierCode = rec.cashierCode;
    m_cashNumber = rec.cashNumber;
    m_documentNumber = rec.documentNumber;
    m_shiftId = rec.shiftId;
    m_approvedPayments = rec.approvedPayments;
    m_refundSourceNumber = rec.refundSourceNumber;
    m_customerAddress = rec.customerAddress;
    // A state without an id gets a new one, as the close record tells receipts apart by it.
    m_receiptUuid = rec.receiptUuid.isEmpty() ? newUuid() : rec.receiptUuid;
    m_enteredPayments = rec.enteredPayments;
    m_refundSourceLines = rec.refundSourceLines;
    m_restrictionGroupStates = rec.restrictionGroupStates;
    // The list is emptied, not replaced by rec.items: the lines go in one at a time, so the engine
    // sees the receipt grow as it did in the sale.
    m_items.clear();
    itemsChangedFrom(0);
    m_itemIndex.clear();

    auto checkStart = [this](const char *nullText, const char *invalidText) {
        if (m_startTime.isNull())
            logAt(LOG_ERRR, src, QString::fromLatin1(nullText));
        else if (!m_startTime.isValid())
            logAt(LOG_ERRR, src, QString::fromLatin1(invalidText));
    };
    auto offer = [this](int count, const QDateTime &time) {
        for (const QString &code : m_codesByItemCount.value(count))
            m_discountEngine->offerCode(code, time);
    };

    // For version 0 the line times are not used: all lines run at the receipt's start, and only
    // codes scanned before the first line are offered.
    if (rec.version == 0) {
        checkStart("processCard - starttime is null", "processCard - starttime not valid");
        offer(0, m_startTime);
        for (const ReceiptItem &item : rec.items) {
            if (item.goods.code.isEmpty())
                continue;
            m_items.append(item);
            m_itemIndex.add(m_items.constLast());
            if (m_receiptType == RT_SALE) {
                checkStart("process - starttime is null", "process - starttime not valid");
                m_discountEngine->process(m_startTime, m_items.size() - 1, false);
            }
        }
        return;
    }

    checkStart("process - starttime is null", "process - starttime not valid");
    offer(0, m_startTime);
    // A copy, because the floor price is taken fresh from the catalogue; the selling price stays
    // as stored.
    for (ReceiptItem item : rec.items) {
        const QDateTime time = item.registrationTime;
        if (goodsCatalogue)
            item.goods.minimumPrice = goodsCatalogue->productByCode(item.goods.code).goods.minimumPrice;
        // Service-payment lines come back too: the engine matches them with
        // the module's waiting payments, and a receipt the device registered
        // before the stop is booked with them.
        if (!item.goods.code.isEmpty() && (item.section == 1 || item.section == 2)) {
            m_items.append(item);
            m_itemIndex.add(m_items.constLast());
            if (m_receiptType == RT_SALE) {
                if (time.isNull())
                    logAt(LOG_ERRR, src, QStringLiteral("process - item timestamp  is null"));
                else if (!time.isValid())
                    logAt(LOG_ERRR, src, QStringLiteral("process - item timestamp not valid"));
                m_discountEngine->process(time, m_items.size() - 1, false);
            }
        }
        if (time.isNull())
            logAt(LOG_ERRR, src, QStringLiteral("process - item timestamp is null"));
        else if (!time.isValid())
            logAt(LOG_ERRR, src, QStringLiteral("process - item timestamp not valid"));
        // Codes come after the line they followed, the same order as in reapplyDiscounts().
        offer(m_items.size(), time);
    }
}

bool Receipt::restoreCheque()
{
    static const char *const src = "Receipt::restoreCheque";
    // Tries the saved generations from the newest to the oldest and stops at the first that
    // decodes. True means that a state was read, even one without lines; false means the receipt
    // starts empty.
    const QList<int> generations = stateStorage->generationsNewestFirst();
    // Data files without a usable generation are no first start, unless nothing was ever
    // committed: they go on to the end of the method, where they are set aside.
    bool anyDataFile = false;
    for (int g = 0; g < BaseStoring::kGenerations; ++g)
        anyDataFile = anyDataFile || QFile::exists(stateStorage->dataFileName(g));
    if ((generations.isEmpty() && !anyDataFile) || stateStorage->neverCommitted()) {
        // First start: nothing was ever saved here (a first save may have
        // been cut off before its commit).
        logAt(LOG_ERRR, src, QStringLiteral("Can't open cheque state file."));
        reset();
        return false;
    }
    for (int i = 0; i < generations.size(); ++i) {
        QByteArray payload;
        const bool opened = stateStorage->beginReadGeneration(generations.at(i));
        if (opened) {
            QIODevice *device = stateStorage->readStream().device();
            payload = device ? device->readAll() : QByteArray();
        }
        stateStorage->endRead();
        if (!opened) {
            logAt(LOG_ERRR, src, QStringLiteral("Can't open cheque state file."));
            continue;
        }
        // A new record for each generation, so nothing of a damaged one is carried over.
        ReceiptStateRecord rec;
        int version = 0;
        const ReceiptStateCodec::Result result = ReceiptStateCodec::decode(payload, rec, &version);
        if (result == ReceiptStateCodec::UnknownVersion) {
            logAt(LOG_ERRR, src, QStringLiteral("Unknown version (%1) of cheque state file.").arg(version));
            continue;
        }
        if (result == ReceiptStateCodec::Damaged) {
            if (version != 0)
                logAt(LOG_ERRR, src, QStringLiteral("Incorrect control sum."));
            continue;
        }
        // No longer the newest: an older state may show a receipt that was closed after it was
        // saved, and opening it again would sell it twice. So the closed check is asked before the
        // state is used.
        if (i > 0) {
            logAt(LOG_CRIT, src,
                  QStringLiteral("The newest cheque state is damaged; restoring generation %1 (receipt %2).")
                      .arg(generations.at(i))
                      .arg(rec.receiptUuid));
            const ClosedReceiptCheck *closed = m_closedCheck ? m_closedCheck : &m_closeRecord;
            if (rec.itemCount != 0 && !rec.receiptUuid.isEmpty() && closed->isClosed(rec.receiptUuid)) {
                logAt(LOG_CRIT, src,
                      QStringLiteral("Receipt %1 of the older cheque state was already closed; starting empty.")
                          .arg(rec.receiptUuid));
                reset();
                return false;
            }
        }
        // A receipt the printer ended is never open again, even when the
        // reset that followed did not reach the state file. One stopped
        // before its items reached the sales table keeps them until the
        // engine has finished that at start.
        if (rec.itemCount != 0 && m_closeRecord.isBooked(rec.receiptUuid)) {
            // At the Booked stage the sales are still to be counted, so the lines are restored for
            // that. At another stage they are no longer needed and the receipt starts empty.
            if (m_closeRecord.entry().stage == ClosedReceiptRecord::Booked) {
                logAt(LOG_CRIT, src,
                      QStringLiteral("Receipt %1 was printed and booked before the restart; its sales are finished now.")
                          .arg(rec.receiptUuid));
                applyRestoredState(rec);
                return true;
            }
            logAt(LOG_CRIT, src,
                  QStringLiteral("Receipt %1 was printed and booked before the restart; starting empty.")
                      .arg(rec.receiptUuid));
            reset();
            return false;
        }
        // A state without lines restores nothing, not even cashier or numbers, and still counts as
        // success.
        if (rec.itemCount != 0)
            applyRestoredState(rec);
        return true;
    }
    // The unreadable files are put aside before reset(), whose save would otherwise write in their
    // place.
    DurableFile::setAside(stateStorage->fileNames(),
                          QStringLiteral("no readable cheque state; the receipt starts empty"));
    reset();
    return false;
}

/*
 * Runs the discounts of a receipt and hands the total and the share of each line to the cheque.
 * setDiscounts takes over a list and orders it. process records a line, lets the discounts put
 * amounts into collector_ through a LineView, caps the total and then works out the change
 * rounding. offerCode and processAfterPayment run the same pass without a new line. lines_ and
 * collector_ hold the state between calls, and the query methods read the result of the last pass
 * from there.
 */
#include "discount/discount.h"

#include "core/logwriter.h"
#include "core/rounding.h"
#include "discount/abstractdiscount.h"
#include "discount/clock.h"
#include "discount/lineview.h"
#include "discount/percentof.h"
#include "receipt/basecheque.h"
#include "reportsystem/fields/discountinforeceiver.h"

#include <QThread>

#include <algorithm>

namespace discount {

namespace {
const QString kCategory = QStringLiteral("Discount");

// These kinds work on what the other discounts leave over, so they have to run after them;
// setDiscounts moves them to the tail for that reason.
bool usesRemainder(const AbstractDiscount *d)
{
    return d->isType(MessageType) || d->isType(RecRoundType);
}
} // namespace

bool orderKeyLess(const AbstractDiscount *a, const AbstractDiscount *b)
{
    return a->orderKey() < b->orderKey();
}

bool tailKindLess(const AbstractDiscount *a, const AbstractDiscount *b)
{
    // The operands are swapped on purpose: the higher tailRank comes first.
    return b->tailRank() < a->tailRank();
}

Discount::Discount(BaseCheque *receipt) : DiscountEngine(receipt), collector_(lines_) {}

Discount::~Discount()
{
    qDeleteAll(discounts_);
}

// The state here has no lock, so calls belong on the thread of the receipt. The check works only
// in builds where Q_ASSERT is active, and passes when there is no receipt.
void Discount::assertThread() const
{
    Q_ASSERT(!receipt() || receipt()->thread() == QThread::currentThread());
}

// Takes ownership. Receipt, text key and collector item are set only in setDiscounts, so an object
// filled here serves as the source for another one.
void Discount::addDiscount(AbstractDiscount *discount)
{
    if (!discount)
        return;
    discounts_.append(discount);
    noDiscounts_ = false;
}

void Discount::setDiscounts(Discount &source)
{
    assertThread();
    qDeleteAll(discounts_);
    discounts_.clear();

    QVector<AbstractDiscount *> list = source.discounts_;
    // The source list is emptied so that the pointers have one owner; otherwise both destructors
    // would delete them.
    source.discounts_.clear();
    maxPercent_ = source.maxPercent_;
    noDiscounts_ = source.noDiscounts_;
    source.noDiscounts_ = true;

    // Stable sorting keeps discounts with equal order keys in the sequence in which they were
    // added.
    std::stable_sort(list.begin(), list.end(), orderKeyLess);
    QVector<AbstractDiscount *> tail;
    for (AbstractDiscount *d : list) {
        if (usesRemainder(d))
            tail.append(d);
        else
            discounts_.append(d);
    }
    std::stable_sort(tail.begin(), tail.end(), tailKindLess);
    discounts_ += tail;

    lines_.clear();
    collector_.reset();
    for (int i = 0; i < discounts_.size(); ++i) {
        AbstractDiscount *d = discounts_.at(i);
        d->setReceipt(receipt());
        // The place in the list is part of the key, so two discounts with the same id still get
        // different text keys.
        d->setTextKey(ReceiptMessageKey(d->id(), i + 1));
        collector_.addItem(d->orderKey());
    }
    resetDiscounts();
}

void Discount::resetDiscounts()
{
    for (AbstractDiscount *d : discounts_)
        d->resetReceiptState();
    lines_.clear();
    collector_.beginPass(0);
    changeRound_ = CashCurrency(0);
}

bool Discount::setRoundValue(int value)
{
    // 0 would make the whole payable amount the change rounding.
    if (value <= 0 || value > 100)
        return false;
    // roundValue_ is the configured multiple; roundMultiple_ is the one in force, which a
    // RecRoundType discount may replace during a pass.
    roundValue_ = value;
    roundMultiple_.set(value);
    return true;
}

void Discount::addLine(int position)
{
    const ReceiptItem item = receipt()->itemAtOrEmpty(position);
    LineRecord line;
    line.code = item.goods.code;
    if (!line.code.isEmpty() && item.section == 1) {
        line.price = item.goods.price;
        // A minimum price above the price is cut to the price, and a negative one is raised to 0.
        line.minimalPrice = qBound(CashCurrency(0), item.goods.minimumPrice, item.goods.price);
        // Corrections and taken-back lines keep their code but take nothing.
        if (!item.isCorrectionOrTakenBack()) {
            line.quantity = item.quantity;
            line.time = item.registrationTime;
        }
    }
    // A record is added even for a line that takes no discount, since the index in lines_ has to
    // match the receipt position.
    lines_.append(line);
}

void Discount::process(const QDateTime &time, int position, bool applyChangeRound)
{
    assertThread();
    const QString source = QStringLiteral("discount::Discount::process");
    BaseCheque *cheque = receipt();
    if (!cheque || cheque->itemCount() <= 0)
        return;
    // Every position inside the receipt gets its line record, so keys stay positions.
    if (position >= 0 && position < cheque->itemCount())
        addLine(position);

    const CashCurrency goods = cheque->sectionTotal(1);
    CashCurrency maxDiscount = goods;
    collector_.beginPass(lines_.size());
    LineView view(lines_, collector_);

    if (!noDiscounts_) {
        const QVector<AbstractDiscount *> list = discounts_;
        for (AbstractDiscount *d : list) {
            if (excludedIds_.contains(d->id()))
                continue;
            // With goods of 100000 and 10000 collected so far, a tail discount sees a base of
            // 90000 while the others see 100000.
            CashCurrency base = usesRemainder(d) ? goods - collector_.total() : goods;
            const bool ok = d->process(view, base, position, time);
            // When the rounding discount does not apply, the configured multiple comes back, so a
            // value from an earlier pass cannot linger.
            if (d->isType(RecRoundType))
                roundMultiple_.set(ok ? d->roundingValue() : roundValue_);
        }
        // The cap is taken of the goods total, whatever kind ran last.
        if (maxPercent_.value() != 0 && maxPercent_.value() != 10000)
            maxDiscount = percentOf(goods, maxPercent_);
        // The percent cap alone is not enough: the lines together may have less room than it
        // allows.
        maxDiscount = qMin(maxDiscount, lines_.totalRoom());
    }
    if (!cheque->allowFullDiscount()) {
        // At least one rounding multiple stays payable. Goods of 1000 with a multiple of 100 allow
        // a discount of 900; goods of 50 are below the multiple, so they allow none.
        const CashCurrency multiple = qMin(CashCurrency(roundMultiple_.value()), goods);
        if (goods - maxDiscount < multiple)
            maxDiscount = goods - multiple;
    }

    CashCurrency total = collector_.total();
    bool reduced = false;
    if (total > maxDiscount) {
        collector_.reduceTotal(total - maxDiscount);
        total = maxDiscount;
        reduced = true;
    }
    // Fixing unit prices can change the collected amounts, so the total is read again before the
    // rounding is based on it.
    if (collector_.fixUnitPrices(reduced))
        total = collector_.total();

    if (reduced) {
        logMessage(kCategory, LOG_DEBG,
                   QObject::tr("Сумма округления чека сброшена, т.к. сумма скидки была уменьшена до максимально допустимой."),
                   source);
        changeRound_ = CashCurrency(0);
        view.spreadTotal(DiscountCollector::ChangeRoundKey, CashCurrency(0), DiscountCollector::ChangeRoundId, 0);
    } else {
        const CashCurrency payable = cheque->sectionTotal(0) - total;
        const CashCurrency r = roundMultiple_.remainder(payable);
        // The rounding counts as discount and has to fit under the cap. A payable amount of 12345
        // with a multiple of 100 leaves 45, which is dropped entirely if total plus 45 exceeds
        // maxDiscount.
        changeRound_ = total + r <= maxDiscount ? r : CashCurrency(0);
        if (applyChangeRound) {
            // changeRound_ is set even when applyChangeRound is false, but only here does it enter
            // the total. One line is tried first; if that fails, the rounding is spread over the
            // lines.
            const int positionForRound = cheque->getIndexForRound(changeRound_);
            CashCurrency given(0);
            if (smartRound_ && positionForRound != -1 && roundPosition(positionForRound, given)) {
                total += given;
            } else {
                view.spreadTotal(DiscountCollector::ChangeRoundKey, changeRound_, DiscountCollector::ChangeRoundId, 0);
                total += changeRound_;
            }
        }
    }
    cheque->applyDiscountShares(total, collector_.perLineResult());
}

// Tries to put the change rounding on one line by lowering its unit price to a whole amount. On
// false, changeRound_ and given are unchanged, so the caller can still spread the full rounding.
bool Discount::roundPosition(int position, CashCurrency &given)
{
    const QString source = QStringLiteral("discount::Discount::process");
    const CashQuantity quantity = lines_.contains(position) ? lines_.at(position).quantity : CashQuantity(0);
    // A line without quantity has no unit price to move.
    if (quantity.value() == 0)
        return false;
    const CashCurrency positionSumm = receipt()->itemAtOrEmpty(position).amount - collector_.lineTaken(position);
    const CashCurrency rounded = positionSumm - changeRound_;
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("positionForRound: %1, positionQuantity: %2, positionSumm: %3, positionSumRounded: %4")
                   .arg(position)
                   .arg(quantity.toString(), positionSumm.toString(), rounded.toString()),
               source);
    // Quantity is in thousandths. Example: a line sum of 10045 with rounding 45 and quantity 3000
    // gives rounded 10000, raw 3333.33 and newPrice 3333.
    const double raw = double(rounded.value()) / (double(quantity.value()) / 1000.0);
    CashCurrency newPrice(misc::roundToInt(raw));
    CashCurrency newSum = newPrice * quantity;
    CashCurrency roundLoss = newSum - rounded;
    const auto logPrice = [&]() {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("newPriceRaw: %1, newPrice: %2, newSum: %3, roundLoss: %4")
                       .arg(QString::number(raw, 'g'), newPrice.toString(), newSum.toString(), roundLoss.toString()),
                   source);
    };
    logPrice();
    // A price rounded down would take more than the rounding allows. In the example newSum is 9999
    // and the loss -1, so the price becomes 3334, newSum 10002 and the loss 2.
    if (roundLoss.value() < 0) {
        newPrice += CashCurrency(1);
        newSum = newPrice * quantity;
        roundLoss = newSum - rounded;
    }
    // The part the unit price can carry: 45 - 2 = 43 in the example.
    const CashCurrency newChangeRound = changeRound_ - roundLoss;
    logPrice();
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("positionForRound: %1, newChangeRound: %2, roundLoss: %3")
                   .arg(position)
                   .arg(newChangeRound.toString(), roundLoss.toString()),
               source);
    // With large quantities one price step can cost more than the rounding: sum 10055, rounding 5
    // and 100 units lead to price 101, newSum 10100 and loss 50, so -45 is left.
    if (newChangeRound.value() < 0)
        return false;
    LineView view(lines_, collector_);
    view.addLineAmount(DiscountCollector::AbsorbedKey, position, newChangeRound, quantity, DiscountCollector::AbsorbedId);
    // The collector may take less than it was offered, so the accepted amount is read back.
    const CashCurrency absorbed = collector_.itemAmount(DiscountCollector::AbsorbedKey, position);
    if (absorbed < newChangeRound) {
        // The price cannot take it (room used up meanwhile): spread instead.
        collector_.clearItem(DiscountCollector::AbsorbedKey);
        return false;
    }
    // Only the part outside the unit price remains as change rounding: 2 in the example, while
    // given is 43 + 2 = 45.
    changeRound_ = roundLoss;
    view.addLineAmount(DiscountCollector::ChangeRoundKey, position, roundLoss, quantity, DiscountCollector::ChangeRoundId);
    given = absorbed + roundLoss;
    return true;
}

void Discount::processAfterPayment(const QDateTime &time, bool applyChangeRound)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter. applyChangeRound: %1").arg(applyChangeRound ? 1 : 0),
               QStringLiteral("discount::Discount::processAfterPayment"));
    // Position -1 adds no line record; the recorded lines are simply evaluated again.
    process(time, -1, applyChangeRound);
}

bool Discount::offerCode(const QString &code, const QDateTime &time)
{
    assertThread();
    BaseCheque *cheque = receipt();
    const CashCurrency goods = cheque ? cheque->sectionTotal(1) : CashCurrency(0);
    LineView view(lines_, collector_);
    bool accepted = false;
    const QVector<AbstractDiscount *> list = discounts_;
    // The loop does not stop at the first taker, so several discounts can accept the same code.
    for (AbstractDiscount *d : list) {
        const CashCurrency base = d->isType(MessageType) ? goods - collector_.total() : goods;
        if (d->acceptsCode(code, base, time)) {
            d->triggerThenApply(view, base);
            if (d->isType(RecRoundType))
                roundMultiple_.set(d->roundingValue());
            accepted = true;
        } else if (d->isType(RecRoundType)) {
            roundMultiple_.set(roundValue_);
        }
    }
    // The amounts applied in the loop are only interim; a full pass brings caps and line shares up
    // to date, without adding the change rounding to the total.
    if (accepted)
        process(time, -1, false);
    return accepted;
}

CashCurrency Discount::collectedDiscountTotal() const
{
    return collector_.total();
}

CashCurrency Discount::remainingRoom() const
{
    return collector_.remainingRoom();
}

QSet<QString> Discount::codeMaskPatterns() const
{
    QSet<QString> out;
    for (const AbstractDiscount *d : discounts_)
        for (const QString &pattern : d->maskPatterns())
            out.insert(pattern);
    return out;
}

QSet<qint64> Discount::appliedDiscountKeys() const
{
    collector_.collectAppliedIds();
    QSet<qint64> out;
    for (int id : collector_.appliedIds())
        out.insert(qint64(id));
    return out;
}

QStringList Discount::discountTexts(bool appliedOnly) const
{
    collector_.collectAppliedIds();
    const QSet<int> applied = collector_.appliedIds();
    QStringList out;
    for (const AbstractDiscount *d : discounts_)
        if (!appliedOnly || applied.contains(d->id()))
            out += d->acceptedCodes();
    return out;
}

// The first discount of the kind that has accepted codes decides, and its last code is returned;
// the string is empty if there is none.
QString Discount::lastTextOfDiscountKind(int kind) const
{
    for (const AbstractDiscount *d : discounts_) {
        if (!d->isType(kind))
            continue;
        const QStringList accepted = d->acceptedCodes();
        if (!accepted.isEmpty())
            return accepted.last();
    }
    return QString();
}

bool Discount::checkSocialGoods(const ReceiptItem &item) const
{
    return socialCardAllows(item.goods);
}

// Only the first SocialGoodsType discount in the list is asked. Without one, or while it is
// inactive, the goods are allowed.
bool Discount::socialCardAllows(const GoodsRecord &goods) const
{
    AbstractDiscount *social = nullptr;
    for (AbstractDiscount *d : discounts_) {
        if (d->isType(SocialGoodsType)) {
            social = d;
            break;
        }
    }
    if (!social)
        return true;
    const QDateTime now = currentDateTime();
    if (!social->isActiveAt(now))
        return true;
    LineTable table;
    // Only the code is filled in; quantity and price keep their defaults, so the answer cannot
    // depend on the amounts of the receipt.
    LineRecord line;
    line.code = goods.code;
    table.append(line);
    // A collector of its own: the check must not disturb the receipt's pass.
    DiscountCollector collector(table);
    LineView view(table, collector);
    return social->process(view, CashCurrency(0), -1, now);
}

bool Discount::reportDiscounts(DiscountInfoReceiver *document) const
{
    if (!document || !collector_.reportLines(document))
        return false;
    const QSet<int> applied = collector_.appliedIds();
    for (const AbstractDiscount *d : discounts_) {
        // Lines are reported first; descriptions follow only for discounts that were applied and
        // are not excluded.
        if (excludedIds_.contains(d->id()) || !applied.contains(d->id()))
            continue;
        document->addDiscountDescription(d->type(), d->id(), d->name(), d->acceptedCodes(), d->additionalInfos());
    }
    document->setChangeRound(changeRound_);
    return true;
}

} // namespace discount

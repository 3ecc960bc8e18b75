/*
 * Holds one receipt line and works out its money values from the goods record, the quantity and a
 * set of named sums. The amount is price times quantity and has to be recomputed when either
 * changes; the net sum is built on it, and the VAT figures and the derived unit price build on the
 * net sum. The serialised registration time is cached and checked against the current time on each
 * read.
 */
#include "receipt/receiptitem.h"

#include "core/rounding.h"

#include <QDataStream>

#include <cmath>
#include <limits>

CashCurrency moneyFromDouble(double x)
{
    // The small addition lifts products that land just under a whole number, and the cast then
    // drops the fraction: 1.239 gives 123.905 and so 123. NaN fails the first comparison below and
    // ends up as 0.
    const double v = x * 100 + 0.005;
    // A cast of an out-of-range double is undefined; clamp first.
    if (!(v > double(std::numeric_limits<qint32>::min())))
        return CashCurrency(std::isnan(v) ? 0 : std::numeric_limits<qint32>::min());
    if (!(v < double(std::numeric_limits<qint32>::max())))
        return CashCurrency(std::numeric_limits<qint32>::max());
    return CashCurrency(static_cast<qint32>(v));
}

ReceiptItem::ReceiptItem() : registrationTime(QDateTime::currentDateTime()) {}

ReceiptItem::ReceiptItem(const GoodsRecord &goods_, const QString &barcode_, const QString &exciseMark_,
                         const CashQuantity &quantity_, int operationType, int section_,
                         const QDateTime &time, const QString &productMark_)
    : goods(goods_),
      quantity(quantity_),
      barcode(barcode_),
      flags(isCorrectionOperation(operationType) ? CorrectionLine : 0),
      section(section_),
      registrationTime(time),
      exciseMark(exciseMark_),
      productMark(productMark_),
      m_itemAttribute(-1)
{
    // A service line goes to section 2 whatever section the caller passed.
    if (isServiceLine())
        section = 2;
    recomputeAmount();
}

// The amount is not copied but recomputed from price and quantity. A new field must be added both
// here and in operator=, or copies lose it.
ReceiptItem::ReceiptItem(const ReceiptItem &other)
    : goods(other.goods),
      quantity(other.quantity),
      barcode(other.barcode),
      flags(other.flags),
      section(other.section),
      registrationTime(other.registrationTime),
      sums(other.sums),
      correctionCashier(other.correctionCashier),
      correctionRights(other.correctionRights),
      exciseMark(other.exciseMark),
      productMark(other.productMark),
      fixedPrice(other.fixedPrice),
      m_itemAttribute(other.m_itemAttribute),
      m_printAttribute(other.m_printAttribute),
      m_printText(other.m_printText),
      m_storedTimeOf(other.m_storedTimeOf),
      m_storedTimeBytes(other.m_storedTimeBytes)
{
    recomputeAmount();
}

ReceiptItem &ReceiptItem::operator=(const ReceiptItem &other)
{
    if (this != &other) {
        goods = other.goods;
        quantity = other.quantity;
        barcode = other.barcode;
        flags = other.flags;
        section = other.section;
        registrationTime = other.registrationTime;
        sums = other.sums;
        correctionCashier = other.correctionCashier;
        correctionRights = other.correctionRights;
        exciseMark = other.exciseMark;
        productMark = other.productMark;
        fixedPrice = other.fixedPrice;
        m_itemAttribute = other.m_itemAttribute;
        m_printAttribute = other.m_printAttribute;
        m_printText = other.m_printText;
        m_storedTimeOf = other.m_storedTimeOf;
        m_storedTimeBytes = other.m_storedTimeBytes;
        recomputeAmount();
    }
    return *this;
}

void ReceiptItem::recomputeAmount()
{
    bool ok = true;
    amount = CashCurrency(multiplyByQuantity(goods.price, quantity, &ok));
}

CashCurrency ReceiptItem::sum(const QString &name) const
{
    // A sum that was never set reads as zero, so netSum() needs no presence checks.
    return sums.value(name, CashCurrency(0));
}

void ReceiptItem::setSum(const QString &name, const CashCurrency &value)
{
    sums.insert(name, value);
}

CashCurrency ReceiptItem::netSum() const
{
    // The discount is stored positive and the rounding signed: 10000 - 500 + (-30) = 9470.
    return amount - sum(itemsums::discount()) + sum(itemsums::changeRound());
}

CashCurrency ReceiptItem::vatOfNetSum() const
{
    return netSum().vatPart(goods.vatRate);
}

VatType ReceiptItem::printedVatType() const
{
    // The NoVat flag wins over the rate, whereas vatOfNetSum() looks at the rate alone.
    return (goods.flags & GoodsRecord::NoVat) ? VatType(VAT_NO_TAX) : vatTypeForRate(goods.vatRate);
}

PerCent ReceiptItem::printedVatRate() const
{
    return vatRateForType(printedVatType());
}

CashCurrency ReceiptItem::printedVatOfNetSum() const
{
    return netSum().vatPart(printedVatRate());
}

CashCurrency ReceiptItem::netPrice() const
{
    // Zero means that no fixed price is set.
    if (fixedPrice.value() != 0)
        return fixedPrice;
    if (sum(itemsums::discount()).value() == 0 && sum(itemsums::changeRound()).value() == 0)
        return goods.price;
    // Without a quantity there is no unit price to derive.
    if (quantity.value() == 0)
        return goods.price;
    // Quantity is in thousandths, hence the factor: a net sum of 9470 for quantity 2000 gives
    // 4735.
    return CashCurrency(misc::roundToInt(double(netSum().value()) * 1000.0 / double(quantity.value())));
}

int ReceiptItem::flagKindCode() const
{
    if (goods.flags & GoodsRecord::ItemKindOne)
        return 1;
    if (goods.flags & GoodsRecord::ItemKindTwo)
        return 2;
    // Counts only when neither kind flag is set.
    if (goods.flags & GoodsRecord::NoChangeRound)
        return 4;
    return 1;
}

bool ReceiptItem::isMultiCount() const
{
    return goods.prices.size() > 1;
}

void ReceiptItem::setFixedPrice(const CashCurrency &price)
{
    if (fixedPrice != price)
        fixedPrice = price;
}

QByteArray ReceiptItem::storedRegistrationTime() const
{
    // QDateTime equality compares moments, so equal times in UTC and local time need the separate
    // timeSpec check because they serialise differently.
    if (m_storedTimeBytes.isEmpty() || m_storedTimeOf != registrationTime
        || m_storedTimeOf.timeSpec() != registrationTime.timeSpec()) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // A pinned stream version keeps the bytes the same when Qt is upgraded.
        s.setVersion(11);
        s << registrationTime;
        m_storedTimeOf = registrationTime;
        m_storedTimeBytes = bytes;
    }
    return m_storedTimeBytes;
}

/*
 * Keeps a product together with its table of price variants and the prices of the variant
 * currently selected. Selecting copies prices out of the table, so the current prices do not
 * follow later edits of it.
 */
#include "receipt/goodsrecord.h"

#include <limits>

GoodsRecord::GoodsRecord(const QString &code_, const QString &name_, const QMap<qint32, PriceVariant> &prices_,
                         const PerCent &vatRate_, qint32 flags_, qint32 restrictionMask_,
                         const QString &pictureName_)
    : code(code_),
      name(name_),
      flags(flags_),
      restrictionMask(restrictionMask_),
      pictureName(pictureName_),
      prices(prices_),
      vatRate(vatRate_)
{
    // Key 0 is the initial variant; without it the current prices keep their defaults.
    selectVariant(0);
}

// A new field has to be added here and in the assignment below, or copies silently lose it.
GoodsRecord::GoodsRecord(const GoodsRecord &o)
    : code(o.code),
      name(o.name),
      price(o.price),
      flags(o.flags),
      restrictionMask(o.restrictionMask),
      pictureName(o.pictureName),
      minimumPrice(o.minimumPrice),
      shownPrice(o.shownPrice),
      prices(o.prices),
      vatRate(o.vatRate),
      productType(o.productType)
{
}

GoodsRecord &GoodsRecord::operator=(const GoodsRecord &o)
{
    code = o.code;
    name = o.name;
    price = o.price;
    flags = o.flags;
    restrictionMask = o.restrictionMask;
    pictureName = o.pictureName;
    minimumPrice = o.minimumPrice;
    shownPrice = o.shownPrice;
    prices = o.prices;
    vatRate = o.vatRate;
    productType = o.productType;
    return *this;
}

void GoodsRecord::selectVariant(qint32 key)
{
    const auto it = prices.constFind(key);
    if (it == prices.constEnd())
        return;
    price = it->price;
    // The minimum never exceeds the price: price 100 with minimum 150 gives 100, while a stored -1
    // stays -1.
    minimumPrice = it->minimumPrice > price ? price : it->minimumPrice;
    shownPrice = it->shownPrice;
}

bool GoodsRecord::isProductGroup(qint32 v)
{
    // The gaps 18, 24, 25, 29 and 30 are no groups.
    return (v >= Clothing && v <= FoodSupplements) || (v >= Antiseptics && v <= SoftDrinks)
           || (v >= VeterinaryMedicines && v <= Electronics) || (v >= TitaniumProducts && v <= MotorOils);
}

void GoodsRecord::setProductType(qint32 c)
{
    // Only the low byte counts: 0x115 gives 0x15 = 21, a group, but 0x112 gives 18 and so 0.
    const qint32 low = c & 0xFF;
    productType = isProductGroup(low) ? low : 0;
}

CashCurrency GoodsRecord::lowestMinimumPrice() const
{
    if (prices.isEmpty())
        return CashCurrency();
    qint32 lowest = std::numeric_limits<qint32>::max();
    for (const PriceVariant &v : prices)
        lowest = qMin(lowest, v.minimumPrice.value());
    return CashCurrency(lowest);
}

void GoodsRecord::clearPriceTable()
{
    // The selected prices stay; later selectVariant calls find no key and change nothing.
    prices.clear();
}

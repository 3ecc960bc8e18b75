/*
 * Builds a small set of goods and offers it either loaded into a catalogue or wrapped as search
 * results. The records are made anew on every call, so a test can change its own copy without
 * affecting others. The product functions feed all(), which fill() loads before attaching barcodes
 * by goods code, while matches() wraps whatever records the test picks.
 */
#pragma once

#include "receipt/goodscatalogue.h"
#include "receipt/goodsrecord.h"

#include <QList>
#include <QMap>

// The goods the dialog tests sell: a piece product, a weighed one, one with
// three prices (the last offered below its price), an age-restricted one
// and a marked one.
namespace cataloguefixture {

inline PriceVariant variant(qint32 price, qint32 shown)
{
    PriceVariant v;
    v.price = CashCurrency(price);
    v.minimumPrice = CashCurrency(0);
    v.shownPrice = CashCurrency(shown);
    return v;
}

inline GoodsRecord goods(const QString &code, const QString &name, qint32 price, qint32 flags = 0,
                         qint32 vat = 2000)
{
    // One price variant under key 0, shown at its full price; goods with more variants build their
    // record directly.
    return GoodsRecord(code, name, {{0, variant(price, price)}}, PerCent(vat), flags, 0, QString());
}

inline GoodsRecord bread() { return goods(QStringLiteral("1001"), QStringLiteral("Хлеб Бородинский"), 4590, 0, 1000); }
inline GoodsRecord cheese()
{
    return goods(QStringLiteral("2002"), QStringLiteral("Сыр Российский весовой"), 45000, GoodsRecord::WeightGoods);
}
inline GoodsRecord coffee()
{
    // Variants 0 and 1 are shown at their price, while variant 2 costs 1000.00 and is shown at
    // 900.00.
    return GoodsRecord(QStringLiteral("3003"), QStringLiteral("Кофе зерновой 1 кг"),
                       {{0, variant(120000, 120000)}, {1, variant(110000, 110000)}, {2, variant(100000, 90000)}},
                       PerCent(2000), 0, 0, QString());
}
inline GoodsRecord wine()
{
    return goods(QStringLiteral("4004"), QStringLiteral("Вино красное сухое 0,75 л"), 69900,
                 GoodsRecord::AgeRestricted);
}
inline GoodsRecord cigarettes()
{
    GoodsRecord g = goods(QStringLiteral("5005"), QStringLiteral("Сигареты с фильтром"), 18900, 0);
    // The product type is not among the constructor arguments used here, so it is set afterwards.
    g.setProductType(GoodsRecord::Tobacco);
    return g;
}

inline QList<GoodsRecord> all() { return {bread(), cheese(), coffee(), wine(), cigarettes()}; }

inline void fill(GoodsCatalogue &catalogue)
{
    for (const GoodsRecord &g : all())
        catalogue.addProduct(ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000)));
    // Only the bread and the cigarettes get a barcode; the other three goods have none here.
    catalogue.addBarcode(QStringLiteral("1001"), QStringLiteral("4600000010012"), 1, false);
    catalogue.addBarcode(QStringLiteral("5005"), QStringLiteral("4600000050056"), 1, true);
}

// A search result as the engine keeps it.
inline QList<ProductMatch> matches(const QList<GoodsRecord> &goods)
{
    QList<ProductMatch> list;
    for (const GoodsRecord &g : goods)
        list.append(ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000)));
    return list;
}

} // namespace cataloguefixture

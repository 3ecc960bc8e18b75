#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "receipt/goodscategory.h"
#include "receipt/goodsrecord.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// A catalogue look-up result; an empty goods code means nothing was found.
struct ProductMatch
{
    ProductMatch() = default;
    ProductMatch(const GoodsRecord &goods_, const CashQuantity &soldQuantity_, const CashCurrency &soldTotal_,
                 const CashCurrency &discountTotal_, const CashQuantity &quantity_)
        : goods(goods_), soldQuantity(soldQuantity_), soldTotal(soldTotal_), discountTotal(discountTotal_),
          quantity(quantity_)
    {
    }

    GoodsRecord goods;
    CashQuantity soldQuantity;
    CashCurrency soldTotal;
    CashCurrency discountTotal;
    CashQuantity quantity = CashQuantity(1000);
};

// What the catalogue keeps per goods code.
struct CatalogEntry
{
    ProductMatch match;
    QMap<QString, qint32> barcodeFactors; // pieces per scan of a barcode
    // The digit barcodes that name these goods, sorted; kept with the
    // barcode table (a barcode that moves to other goods moves with it).
    QStringList digitBarcodes;
};

// Goods code and quantity (thousandths) read from a code template.
struct TemplateMatch
{
    QString code;
    qint32 quantity = 0;
};

// The in-memory goods base. The loader fills a fresh catalogue on its own
// thread; activation hands its contents to the live one with assignFrom while
// no receipt is open, so the look-ups on the GUI thread take no lock.
//
// Goods and barcodes are hashed for constant-time look-ups. What needs code
// order (the reference search) goes through an index of the goods in code
// order with their case-folded texts in one buffer and the rows holding each
// trigram of those texts (a text of three characters or more is checked
// against the goods holding all its trigrams only); it is built on first use
// after a change, and assignFrom builds it on the fresh side, so the live
// catalogue never builds it on the GUI thread: the rows there, the trigram
// lists on a job of their own, searches walking the rows until they are done.
class GoodsCatalogue
{
public:
    GoodsCatalogue();
    ~GoodsCatalogue();
    GoodsCatalogue(const GoodsCatalogue &) = delete;
    GoodsCatalogue &operator=(const GoodsCatalogue &) = delete;

    void clear();
    // The first product added under a code wins.
    void addProduct(const ProductMatch &match);
    // Digit-only barcodes are barcodes; anything else is a code template.
    void addBarcode(const QString &goodsCode, const QString &barcode, qint32 factor, bool markRequired);
    void addCategory(const GoodsCategory &category);
    QList<GoodsCategory> categories() const;

    ProductMatch productByCode(const QString &code) const;
    ProductMatch productByBarcode(const QString &barcode) const;
    // Writes the barcode's factor to *factor only when the barcode is known.
    ProductMatch productByBarcodeWithFactor(const QString &barcode, qint32 *factor) const;
    // 0 for an unknown barcode, 1 when none is stored for it.
    qint32 barcodeFactor(const QString &barcode) const;
    // The digit barcodes of the goods that the barcode (or goods code) names.
    QStringList relatedBarcodes(const QString &codeOrBarcode) const;
    bool isMarkRequiredBarcode(const QString &barcode) const;
    // The first template (in text order) that the code starts with, and the
    // quantity from its Q positions; {empty, 0} when none yields one.
    TemplateMatch matchCodeTemplate(const QString &scannedCode) const;
    // Goods reference search, ranked: code equal, starts, contains; name
    // equal, starts, contains; name holding the blank-separated parts in order.
    QList<ProductMatch> search(const QString &text) const;

    void assignFrom(const GoodsCatalogue &other);

    // Memory the search's trigram lists take (for the memory figures), once
    // they are built.
    size_t gramIndexBytes() const;
    // Until the trigram lists of the activations so far are built.
    static void waitForSearchIndex();

    int size() const { return goods.size(); }

private:
    struct SearchIndex;

    CatalogEntry &entryFor(const QString &goodsCode);
    void changed();
    std::shared_ptr<const SearchIndex> searchIndex() const;
    // Without the trigram lists of an index it builds, handed in *built.
    std::shared_ptr<const SearchIndex> searchIndex(std::shared_ptr<SearchIndex> *built) const;

    QMutex m_mutex;
    QHash<QString, CatalogEntry> goods;
    // Every key of goods in the order it came: the index reads the goods
    // through it, as look-ups by code do not wait on one another the way a
    // walk over the hash's nodes does.
    QVector<QString> goodsCodes;
    QHash<QString, QString> barcodes;
    QMap<QString, QString> codeTemplates;
    QList<GoodsCategory> categoryList;
    QSet<QString> markRequiredBarcodes;

    mutable QMutex m_indexMutex;
    // Dropped before every change of goods, so that writing never copies
    // the goods data the index still holds.
    mutable std::shared_ptr<const SearchIndex> m_index;
};

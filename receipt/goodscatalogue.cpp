#include "receipt/goodscatalogue.h"

#include <QMutexLocker>
#include <QStringView>
#include <QVector>

#include <algorithm>

// The goods in code order with their case-folded code and name, all texts in
// one buffer so that a search reads memory in sequence.
struct GoodsCatalogue::SearchIndex
{
    struct Row
    {
        const CatalogEntry *entry;
        int codeAt;
        int codeSize;
        int nameAt;
        int nameSize;
    };

    // Holds the goods data the rows point into, for as long as the index lives.
    QHash<QString, CatalogEntry> goods;
    QVector<Row> rows;
    QString text;

    QStringView code(const Row &r) const { return QStringView(text).mid(r.codeAt, r.codeSize); }
    QStringView name(const Row &r) const { return QStringView(text).mid(r.nameAt, r.nameSize); }
};

namespace {

bool isDigitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

void insertSorted(QStringList &list, const QString &text)
{
    list.insert(int(std::lower_bound(list.begin(), list.end(), text) - list.begin()), text);
}

// Whether the parts occur in the text in this order without overlapping:
// the same as a match of the parts joined by ".*", without a regular
// expression a typed text could make slow.
bool containsInOrder(QStringView text, const QVector<QString> &parts)
{
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(QStringView(part), from);
        if (at < 0)
            return false;
        from = at + part.size();
    }
    return true;
}

} // namespace

GoodsCatalogue::GoodsCatalogue() = default;
GoodsCatalogue::~GoodsCatalogue() = default;

void GoodsCatalogue::changed()
{
    QMutexLocker lock(&m_indexMutex);
    m_index.reset();
}

void GoodsCatalogue::clear()
{
    changed();
    goods.clear();
    barcodes.clear();
    codeTemplates.clear();
    categoryList.clear();
    markRequiredBarcodes.clear();
}

void GoodsCatalogue::addProduct(const ProductMatch &match)
{
    const QString &code = match.goods.code;
    if (goods.contains(code))
        return;
    changed();
    CatalogEntry &entry = goods[code];
    entry.match = match;
    if (entry.match.goods.flags & GoodsRecord::NoBarcodes)
        entry.match.goods.flags = GoodsRecord::NoBarcodes;
}

CatalogEntry &GoodsCatalogue::entryFor(const QString &goodsCode)
{
    // Writing may copy shared data, which moves the entries the index points at.
    changed();
    return goods[goodsCode];
}

void GoodsCatalogue::addBarcode(const QString &goodsCode, const QString &barcode, qint32 factor, bool markRequired)
{
    CatalogEntry &entry = entryFor(goodsCode);
    const qint32 flags = entry.match.goods.flags;
    if (flags & GoodsRecord::NoBarcodes)
        return;
    if (isDigitsOnly(barcode)) {
        auto it = barcodes.find(barcode);
        if (it == barcodes.end()) {
            barcodes.insert(barcode, goodsCode);
            insertSorted(entry.digitBarcodes, barcode);
        } else if (*it != goodsCode) {
            auto previous = goods.find(*it);
            if (previous != goods.end())
                previous->digitBarcodes.removeOne(barcode);
            *it = goodsCode;
            insertSorted(entry.digitBarcodes, barcode);
        }
    } else
        codeTemplates.insert(barcode, goodsCode);
    if (flags & GoodsRecord::NoBarcodeFactor)
        return;
    entry.barcodeFactors.insert(barcode, factor);
    if (markRequired)
        markRequiredBarcodes.insert(barcode);
}

void GoodsCatalogue::addCategory(const GoodsCategory &category)
{
    categoryList.append(category);
}

QList<GoodsCategory> GoodsCatalogue::categories() const
{
    return categoryList;
}

ProductMatch GoodsCatalogue::productByCode(const QString &code) const
{
    const auto it = goods.constFind(code);
    if (it == goods.constEnd())
        return ProductMatch();
    return it->match;
}

ProductMatch GoodsCatalogue::productByBarcode(const QString &barcode) const
{
    const auto it = barcodes.constFind(barcode);
    if (it == barcodes.constEnd())
        return ProductMatch();
    return productByCode(*it);
}

ProductMatch GoodsCatalogue::productByBarcodeWithFactor(const QString &barcode, qint32 *factor) const
{
    const auto it = barcodes.constFind(barcode);
    if (it == barcodes.constEnd())
        return ProductMatch();
    if (factor)
        *factor = barcodeFactor(barcode);
    return productByCode(*it);
}

qint32 GoodsCatalogue::barcodeFactor(const QString &barcode) const
{
    const auto it = barcodes.constFind(barcode);
    if (it == barcodes.constEnd())
        return 0;
    const auto entry = goods.constFind(*it);
    if (entry == goods.constEnd())
        return 1;
    return entry->barcodeFactors.value(barcode, 1);
}

QStringList GoodsCatalogue::relatedBarcodes(const QString &codeOrBarcode) const
{
    const auto entry = goods.constFind(barcodes.value(codeOrBarcode, codeOrBarcode));
    return entry == goods.constEnd() ? QStringList() : entry->digitBarcodes;
}

bool GoodsCatalogue::isMarkRequiredBarcode(const QString &barcode) const
{
    return markRequiredBarcodes.contains(barcode);
}

TemplateMatch GoodsCatalogue::matchCodeTemplate(const QString &scannedCode) const
{
    // Each template character stands for one code character from the
    // code's start: a template digit must be that digit, any other
    // character any digit.
    const auto fits = [&scannedCode](const QString &pattern) {
        if (scannedCode.size() < pattern.size())
            return false;
        for (int i = 0; i < pattern.size(); ++i) {
            const QChar p = pattern.at(i);
            const QChar c = scannedCode.at(i);
            if (p.isDigit() ? c != p : !c.isDigit())
                return false;
        }
        return true;
    };
    for (auto it = codeTemplates.constBegin(); it != codeTemplates.constEnd(); ++it) {
        const QString &pattern = it.key();
        if (!fits(pattern))
            continue;
        if (it.value().isEmpty())
            return TemplateMatch();
        QString digits;
        for (int i = 0; i < pattern.size(); ++i) {
            if (pattern.at(i).toUpper() == QLatin1Char('Q'))
                digits.append(scannedCode.at(i));
        }
        bool ok = false;
        const int quantity = digits.toInt(&ok, 10);
        if (!ok)
            return TemplateMatch();
        TemplateMatch m;
        m.code = it.value();
        m.quantity = quantity;
        return m;
    }
    return TemplateMatch();
}

std::shared_ptr<const GoodsCatalogue::SearchIndex> GoodsCatalogue::searchIndex() const
{
    QMutexLocker lock(&m_indexMutex);
    if (m_index)
        return m_index;
    // Ordered by goods code (the key), as text by UTF-16 code units. The
    // first eight units, packed into two integers, settle most comparisons
    // without touching the scattered key texts.
    struct Sorted
    {
        quint64 head;
        quint64 tail;
        QHash<QString, CatalogEntry>::const_iterator it;
    };
    const auto pack = [](const QString &key, int from) {
        quint64 v = 0;
        for (int i = from; i < from + 4; ++i)
            v = (v << 16) | (i < key.size() ? key.at(i).unicode() : 0u);
        return v;
    };
    QVector<Sorted> order;
    order.reserve(goods.size());
    for (auto it = goods.constBegin(); it != goods.constEnd(); ++it)
        order.append({pack(it.key(), 0), pack(it.key(), 4), it});
    std::sort(order.begin(), order.end(), [](const Sorted &a, const Sorted &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        return a.it.key() < b.it.key();
    });

    auto index = std::make_shared<SearchIndex>();
    index->goods = goods;
    index->rows.reserve(order.size());
    for (const Sorted &sorted : order) {
        const auto &it = sorted.it;
        SearchIndex::Row r;
        r.entry = &it.value();
        r.codeAt = index->text.size();
        index->text += it.key().toCaseFolded();
        r.codeSize = index->text.size() - r.codeAt;
        r.nameAt = index->text.size();
        index->text += it.value().match.goods.name.toCaseFolded();
        r.nameSize = index->text.size() - r.nameAt;
        index->rows.append(r);
    }
    index->text.squeeze();
    m_index = index;
    return m_index;
}

QList<ProductMatch> GoodsCatalogue::search(const QString &text) const
{
    const std::shared_ptr<const SearchIndex> index = searchIndex();
    QList<ProductMatch> result;
    if (text.isEmpty()) {
        result.reserve(index->rows.size());
        for (const SearchIndex::Row &r : index->rows)
            result.append(r.entry->match);
        return result;
    }
    const QString t = text.toCaseFolded();
    QVector<QString> parts;
    for (const QString &p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parts.append(p);
    // A text without blanks is its own single part: the last test would only
    // repeat "name contains".
    const bool lastRankRepeats = parts.size() == 1 && parts.first() == t;

    constexpr int kRanks = 7;
    QVector<const CatalogEntry *> ranked[kRanks];
    for (const SearchIndex::Row &r : index->rows) {
        const QStringView code = index->code(r);
        const QStringView name = index->name(r);
        int rank;
        if (code == t)
            rank = 0;
        else if (code.startsWith(t))
            rank = 1;
        else if (code.contains(t))
            rank = 2;
        else if (name == t)
            rank = 3;
        else if (name.startsWith(t))
            rank = 4;
        else if (name.contains(t))
            rank = 5;
        else if (!lastRankRepeats && containsInOrder(name, parts))
            rank = 6;
        else
            continue;
        ranked[rank].append(r.entry);
    }
    int total = 0;
    for (const auto &r : ranked)
        total += r.size();
    result.reserve(total);
    for (const auto &r : ranked) {
        for (const CatalogEntry *e : r)
            result.append(e->match);
    }
    return result;
}

void GoodsCatalogue::assignFrom(const GoodsCatalogue &other)
{
    // Built here, on the activation job, and shared with the data it indexes.
    const std::shared_ptr<const SearchIndex> index = other.searchIndex();
    QMutexLocker lock(&m_mutex);
    goods = other.goods;
    barcodes = other.barcodes;
    codeTemplates = other.codeTemplates;
    categoryList = other.categoryList;
    markRequiredBarcodes = other.markRequiredBarcodes;
    QMutexLocker indexLock(&m_indexMutex);
    m_index = index;
}

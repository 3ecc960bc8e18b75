#include "receipt/goodscatalogue.h"

#include <QMutexLocker>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <vector>

// The goods in code order with their case-folded code and name, all texts in
// one buffer so that a search reads memory in sequence; beside them, the rows
// holding each trigram of those texts, so that a search visits only goods
// that can match.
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

    // The rows holding one trigram: count rows from byte `at` of postings,
    // each as its distance from the one before (from -1), seven bits a byte.
    struct Gram
    {
        quint32 id;
        quint32 count;
        quint64 at;
    };

    static constexpr int kGram = 3;
    // Characters ranked by use get their own number up to this many; the
    // rarer ones share number 0, which only makes their trigrams less telling.
    static constexpr int kAlphabet = 127;

    // Holds the goods data the rows point into, for as long as the index lives.
    QHash<QString, CatalogEntry> goods;
    QVector<Row> rows;
    QString text;

    std::vector<quint8> charNumber; // by UTF-16 unit
    quint32 base = 1;
    std::vector<Gram> grams; // by id
    std::vector<quint8> postings;

    QStringView code(const Row &r) const { return QStringView(text).mid(r.codeAt, r.codeSize); }
    QStringView name(const Row &r) const { return QStringView(text).mid(r.nameAt, r.nameSize); }

    quint32 gramAt(const QChar *c) const
    {
        return (charNumber[c[0].unicode()] * base + charNumber[c[1].unicode()]) * base + charNumber[c[2].unicode()];
    }

    void buildGrams();
    // The rows that hold every trigram of every part of kGram units or more,
    // in code order; false when no part is that long (nothing to narrow by).
    bool candidates(const QVector<QString> &parts, std::vector<int> &rowsOut) const;
    size_t gramBytes() const
    {
        return charNumber.capacity() + grams.capacity() * sizeof(Gram) + postings.capacity();
    }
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

int varintSize(quint32 v)
{
    int n = 1;
    for (; v >= 0x80; v >>= 7)
        ++n;
    return n;
}

quint32 readVarint(const quint8 *&p)
{
    quint32 v = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = *p++;
        v |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
}

// A list longer than this many times the candidates left costs more to read
// than checking those candidates against the text.
constexpr size_t kWorthReading = 16;

} // namespace

void GoodsCatalogue::SearchIndex::buildGrams()
{
    std::vector<quint32> uses(65536, 0);
    for (const QChar c : qAsConst(text))
        ++uses[c.unicode()];
    std::vector<quint16> byUse;
    for (int u = 0; u < 65536; ++u) {
        if (uses[u])
            byUse.push_back(quint16(u));
    }
    std::stable_sort(byUse.begin(), byUse.end(), [&uses](quint16 a, quint16 b) { return uses[a] > uses[b]; });
    charNumber.assign(65536, 0);
    const int own = std::min(int(byUse.size()), kAlphabet);
    for (int i = 0; i < own; ++i)
        charNumber[byUse[size_t(i)]] = quint8(i + 1);
    base = quint32(own + 1);
    const size_t space = size_t(base) * base * base;

    // Each row counts once per trigram however often it holds it; the code
    // and the name give trigrams apart, as they are matched apart.
    std::vector<qint32> last(space, -1);
    const auto eachGram = [this, &last](auto &&take) {
        const QChar *const all = text.constData();
        for (int r = 0; r < rows.size(); ++r) {
            const Row &row = rows.at(r);
            const int spans[2][2] = {{row.codeAt, row.codeSize}, {row.nameAt, row.nameSize}};
            for (const auto &span : spans) {
                const QChar *c = all + span[0];
                for (int i = 0; i + kGram <= span[1]; ++i) {
                    const quint32 g = gramAt(c + i);
                    if (last[g] != r) {
                        take(g, quint32(r - last[g]));
                        last[g] = r;
                    }
                }
            }
        }
    };
    std::vector<quint32> count(space, 0);
    std::vector<quint32> bytes(space, 0);
    eachGram([&count, &bytes](quint32 g, quint32 step) {
        ++count[g];
        bytes[g] += quint32(varintSize(step));
    });
    quint64 total = 0;
    for (size_t g = 0; g < space; ++g) {
        if (!count[g])
            continue;
        grams.push_back({quint32(g), count[g], total});
        total += bytes[g];
        // From here on: where the trigram's list is.
        count[g] = quint32(grams.size() - 1);
    }
    grams.shrink_to_fit();
    bytes = std::vector<quint32>();
    std::vector<quint64> cursor(grams.size());
    for (size_t i = 0; i < grams.size(); ++i)
        cursor[i] = grams[i].at;
    postings.resize(size_t(total));
    std::fill(last.begin(), last.end(), -1);
    quint8 *const out = postings.data();
    eachGram([&count, &cursor, out](quint32 g, quint32 step) {
        quint64 &at = cursor[count[g]];
        for (; step >= 0x80; step >>= 7)
            out[at++] = quint8(step | 0x80);
        out[at++] = quint8(step);
    });
}

bool GoodsCatalogue::SearchIndex::candidates(const QVector<QString> &parts, std::vector<int> &rowsOut) const
{
    rowsOut.clear();
    std::vector<quint32> ids;
    for (const QString &part : parts) {
        for (int i = 0; i + kGram <= part.size(); ++i)
            ids.push_back(gramAt(part.constData() + i));
    }
    if (ids.empty())
        return false;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<const Gram *> lists;
    for (const quint32 id : ids) {
        const auto it =
            std::lower_bound(grams.begin(), grams.end(), id, [](const Gram &g, quint32 v) { return g.id < v; });
        if (it == grams.end() || it->id != id)
            return true; // no goods hold this trigram
        lists.push_back(&*it);
    }
    std::sort(lists.begin(), lists.end(), [](const Gram *a, const Gram *b) { return a->count < b->count; });

    const quint8 *p = postings.data() + lists.front()->at;
    rowsOut.resize(lists.front()->count);
    int row = -1;
    for (int &r : rowsOut) {
        row += int(readVarint(p));
        r = row;
    }
    for (size_t k = 1; k < lists.size() && !rowsOut.empty(); ++k) {
        const Gram &list = *lists[k];
        if (list.count / kWorthReading > rowsOut.size())
            break;
        p = postings.data() + list.at;
        row = -1;
        size_t kept = 0;
        size_t i = 0;
        for (quint32 n = 0; n < list.count && i < rowsOut.size(); ++n) {
            row += int(readVarint(p));
            while (i < rowsOut.size() && rowsOut[i] < row)
                ++i;
            if (i < rowsOut.size() && rowsOut[i] == row)
                rowsOut[kept++] = rowsOut[i++];
        }
        rowsOut.resize(kept);
    }
    return true;
}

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
    index->buildGrams();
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

    const auto rankOf = [&index, &t, &parts, lastRankRepeats](const SearchIndex::Row &r) {
        const QStringView code = index->code(r);
        const QStringView name = index->name(r);
        if (code == t)
            return 0;
        if (code.startsWith(t))
            return 1;
        if (code.contains(t))
            return 2;
        if (name == t)
            return 3;
        if (name.startsWith(t))
            return 4;
        if (name.contains(t))
            return 5;
        if (!lastRankRepeats && containsInOrder(name, parts))
            return 6;
        return -1;
    };

    constexpr int kRanks = 7;
    QVector<const CatalogEntry *> ranked[kRanks];
    std::vector<int> candidates;
    if (index->candidates(parts, candidates)) {
        for (const int i : candidates) {
            const SearchIndex::Row &r = index->rows.at(i);
            const int rank = rankOf(r);
            if (rank >= 0)
                ranked[rank].append(r.entry);
        }
    } else {
        for (const SearchIndex::Row &r : index->rows) {
            const int rank = rankOf(r);
            if (rank >= 0)
                ranked[rank].append(r.entry);
        }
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

size_t GoodsCatalogue::gramIndexBytes() const
{
    return searchIndex()->gramBytes();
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

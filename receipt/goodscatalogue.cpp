#include "receipt/goodscatalogue.h"

#include <QMutexLocker>
#include <QStringView>
#include <QThread>
#include <QVector>

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <thread>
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

    // The trigram lists below are written once, before this is set; until
    // then a search walks the rows.
    std::atomic<bool> gramsReady{false};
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

    // Case-folds every code and name in place, as each would be on its own.
    void foldText();
    void buildGrams();
    // The rows that hold every trigram of every part of kGram units or more,
    // in code order; false when no part is that long (nothing to narrow by).
    bool candidates(const QVector<QString> &parts, std::vector<int> &rowsOut) const;
    size_t gramBytes() const
    {
        if (!gramsReady.load(std::memory_order_acquire))
            return 0;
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

// Copying a match raises the use counts of its texts and prices, which lie
// all over the heap; asking for them some matches ahead lets the copies
// overlap their waits for memory instead of taking them one by one.
void prefetchEntry(const CatalogEntry *e)
{
    __builtin_prefetch(e);
    __builtin_prefetch(reinterpret_cast<const char *>(e) + 64);
}

void prefetchShared(const CatalogEntry *e)
{
    GoodsRecord &g = const_cast<GoodsRecord &>(e->match.goods);
    __builtin_prefetch(g.code.data_ptr(), 1);
    __builtin_prefetch(g.name.data_ptr(), 1);
    __builtin_prefetch(g.pictureName.data_ptr(), 1);
}

template <typename EntryAt>
void appendMatches(QList<ProductMatch> &out, int count, EntryAt entryAt)
{
    constexpr int kAhead = 8;
    for (int i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count)
            prefetchEntry(entryAt(i + 2 * kAhead));
        if (i + kAhead < count)
            prefetchShared(entryAt(i + kAhead));
        out.append(entryAt(i)->match);
    }
}

// A list longer than this many times the candidates left costs more to read
// than checking those candidates against the text.
constexpr size_t kWorthReading = 16;

} // namespace

void GoodsCatalogue::SearchIndex::foldText()
{
    // Folding keeps the length of every character, and a character never
    // spans two texts except where one ends in half a surrogate pair and
    // the next starts with the other half: those texts are folded alone.
    std::vector<std::pair<int, QString>> alone;
    const auto keepAlone = [this, &alone](int at, int size) {
        if (alone.empty() || alone.back().first != at)
            alone.emplace_back(at, text.mid(at, size).toCaseFolded());
    };
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const int ends[2] = {r.codeAt + r.codeSize, r.nameAt + r.nameSize};
        const int sizes[2] = {r.codeSize, r.nameSize};
        const int starts[2] = {r.codeAt, r.nameAt};
        for (int k = 0; k < 2; ++k) {
            const int end = ends[k];
            if (sizes[k] == 0 || end >= text.size() || !text.at(end - 1).isHighSurrogate()
                || !text.at(end).isLowSurrogate())
                continue;
            keepAlone(starts[k], sizes[k]);
            const Row *next = k == 0 ? &r : (i + 1 < rows.size() ? &rows.at(i + 1) : nullptr);
            if (next)
                keepAlone(k == 0 ? next->nameAt : next->codeAt, k == 0 ? next->nameSize : next->codeSize);
        }
    }
    text = std::move(text).toCaseFolded();
    for (const auto &a : alone)
        std::copy(a.second.constBegin(), a.second.constEnd(), text.begin() + a.first);
    text.squeeze();
}

void GoodsCatalogue::SearchIndex::buildGrams()
{
    // Characters numbered by their use in a sample of the rows.
    std::vector<quint32> uses(65536, 0);
    const int sampleStep = std::max(1, rows.size() / 65536);
    for (int r = 0; r < rows.size(); r += sampleStep) {
        const Row &row = rows.at(r);
        for (const QChar c : QStringView(text).mid(row.codeAt, row.codeSize + row.nameSize))
            ++uses[c.unicode()];
    }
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

    // A large catalogue is read in a few runs of rows at once. Each run
    // notes per trigram its first and last row, its count and the bytes of
    // the steps after its first row; then every run writes its part of each
    // list, continuing from the last row of the runs before it.
    struct Slot
    {
        qint32 first = -1;
        qint32 last = -1;
        quint32 count = 0;
        quint32 bytes = 0;
        quint64 at = 0;
    };
    const int runs = std::max(1, std::min({4, QThread::idealThreadCount(), rows.size() / 100000}));
    std::vector<std::vector<Slot>> perRun{size_t(runs)};
    const auto runRows = [this, runs](int run) {
        return std::make_pair(int(qint64(rows.size()) * run / runs), int(qint64(rows.size()) * (run + 1) / runs));
    };
    // Each row counts once per trigram however often it holds it; the code
    // and the name give trigrams apart, as they are matched apart.
    const auto eachGram = [this, &runRows](int run, auto &&take) {
        const QChar *const all = text.constData();
        const auto span = runRows(run);
        for (int r = span.first; r < span.second; ++r) {
            const Row &row = rows.at(r);
            const int pieces[2][2] = {{row.codeAt, row.codeSize}, {row.nameAt, row.nameSize}};
            for (const auto &piece : pieces) {
                const QChar *c = all + piece[0];
                for (int i = 0; i + kGram <= piece[1]; ++i)
                    take(gramAt(c + i), r);
            }
        }
    };
    const auto inRuns = [runs](auto &&work) {
        std::vector<std::thread> others;
        for (int run = 1; run < runs; ++run)
            others.emplace_back(work, run);
        work(0);
        for (std::thread &t : others)
            t.join();
    };
    inRuns([&perRun, &eachGram, space](int run) {
        std::vector<Slot> &mine = perRun[size_t(run)];
        mine.resize(space);
        eachGram(run, [&mine](quint32 g, int r) {
            Slot &s = mine[g];
            if (s.last == r)
                return;
            if (s.last < 0)
                s.first = r;
            else
                s.bytes += quint32(varintSize(quint32(r - s.last)));
            ++s.count;
            s.last = r;
        });
    });
    quint64 total = 0;
    for (size_t g = 0; g < space; ++g) {
        qint32 previous = -1;
        quint32 count = 0;
        const quint64 from = total;
        for (std::vector<Slot> &run : perRun) {
            Slot &s = run[g];
            if (!s.count)
                continue;
            s.at = total;
            total += quint64(varintSize(quint32(s.first - previous))) + s.bytes;
            count += s.count;
            const qint32 last = s.last;
            // From here on: the row the run's part continues from.
            s.last = previous;
            previous = last;
        }
        if (count)
            grams.push_back({quint32(g), count, from});
    }
    grams.shrink_to_fit();
    postings.resize(size_t(total));
    quint8 *const out = postings.data();
    inRuns([&perRun, &eachGram, out](int run) {
        std::vector<Slot> &mine = perRun[size_t(run)];
        eachGram(run, [&mine, out](quint32 g, int r) {
            Slot &s = mine[g];
            if (s.last == r)
                return;
            quint32 step = quint32(r - s.last);
            for (; step >= 0x80; step >>= 7)
                out[s.at++] = quint8(step | 0x80);
            out[s.at++] = quint8(step);
            s.last = r;
        });
        mine = std::vector<Slot>();
    });
    gramsReady.store(true, std::memory_order_release);
}

bool GoodsCatalogue::SearchIndex::candidates(const QVector<QString> &parts, std::vector<int> &rowsOut) const
{
    rowsOut.clear();
    if (!gramsReady.load(std::memory_order_acquire))
        return false;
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
    goodsCodes.clear();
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
    goodsCodes.append(code);
    CatalogEntry &entry = goods[code];
    entry.match = match;
    if (entry.match.goods.flags & GoodsRecord::NoBarcodes)
        entry.match.goods.flags = GoodsRecord::NoBarcodes;
}

CatalogEntry &GoodsCatalogue::entryFor(const QString &goodsCode)
{
    // Writing may copy shared data, which moves the entries the index points at.
    changed();
    const int before = goods.size();
    CatalogEntry &entry = goods[goodsCode];
    if (goods.size() != before)
        goodsCodes.append(goodsCode);
    return entry;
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

namespace {

// Where the trigram lists of an activated catalogue are built, apart from
// the jobs the desk waits for before it is ready.
QThreadPool &gramBuilders()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

std::shared_ptr<const GoodsCatalogue::SearchIndex> GoodsCatalogue::searchIndex() const
{
    std::shared_ptr<SearchIndex> built;
    const std::shared_ptr<const SearchIndex> index = searchIndex(&built);
    if (built)
        built->buildGrams();
    return index;
}

std::shared_ptr<const GoodsCatalogue::SearchIndex> GoodsCatalogue::searchIndex(std::shared_ptr<SearchIndex> *built) const
{
    QMutexLocker lock(&m_indexMutex);
    if (m_index)
        return m_index;
    // Ordered by goods code (the key), as text by UTF-16 code units. The
    // first eight units, packed into two integers, settle most comparisons
    // without touching the scattered key texts. The texts lie all over the
    // heap: they are asked for some rows ahead, so that their reads wait for
    // memory together instead of one by one.
    struct Sorted
    {
        quint64 head;
        quint64 tail;
        const QString::Data *key;
        const CatalogEntry *entry;
    };
    constexpr int kAhead = 16;
    const auto keyView = [](const QString::Data *d) { return QStringView(d->data(), d->size); };
    // The codes in the order the goods came, each looked up in the hash:
    // the look-ups do not wait on one another as a walk over the hash's
    // nodes would, and the texts are asked for some codes ahead.
    QVector<Sorted> order;
    order.reserve(goodsCodes.size());
    for (int i = 0; i < goodsCodes.size(); ++i) {
        if (i + kAhead < goodsCodes.size())
            __builtin_prefetch(const_cast<QString &>(goodsCodes.at(i + kAhead)).data_ptr());
        const auto it = goods.constFind(goodsCodes.at(i));
        if (it == goods.constEnd())
            continue;
        const QStringView key(it.key());
        const auto pack = [&key](int from) {
            quint64 v = 0;
            for (int k = from; k < from + 4; ++k)
                v = (v << 16) | (k < key.size() ? key.at(k).unicode() : 0u);
            return v;
        };
        order.append({pack(0), pack(4), const_cast<QString &>(it.key()).data_ptr(), &it.value()});
    }
    std::sort(order.begin(), order.end(), [&keyView](const Sorted &a, const Sorted &b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.tail != b.tail)
            return a.tail < b.tail;
        return keyView(a.key) < keyView(b.key);
    });

    auto index = std::make_shared<SearchIndex>();
    index->goods = goods;
    index->rows.resize(order.size());
    for (int i = 0; i < order.size(); ++i) {
        if (i + 2 * kAhead < order.size())
            prefetchEntry(order.at(i + 2 * kAhead).entry);
        if (i + kAhead < order.size()) {
            const Sorted &ahead = order.at(i + kAhead);
            __builtin_prefetch(ahead.key);
            __builtin_prefetch(const_cast<QString &>(ahead.entry->match.goods.name).data_ptr());
        }
        const Sorted &o = order.at(i);
        SearchIndex::Row &r = index->rows[i];
        r.entry = o.entry;
        r.codeAt = index->text.size();
        index->text += keyView(o.key);
        r.codeSize = index->text.size() - r.codeAt;
        r.nameAt = index->text.size();
        index->text += o.entry->match.goods.name;
        r.nameSize = index->text.size() - r.nameAt;
    }
    index->foldText();
    m_index = index;
    *built = index;
    return m_index;
}

QList<ProductMatch> GoodsCatalogue::search(const QString &text) const
{
    const std::shared_ptr<const SearchIndex> index = searchIndex();
    QList<ProductMatch> result;
    if (text.isEmpty()) {
        result.reserve(index->rows.size());
        appendMatches(result, index->rows.size(), [&index](int i) { return index->rows.at(i).entry; });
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
        // The candidates lie apart in the rows and the text: each is asked
        // for some candidates ahead.
        constexpr size_t kAhead = 8;
        const SearchIndex::Row *const rows = index->rows.constData();
        for (size_t k = 0; k < candidates.size(); ++k) {
            if (k + 2 * kAhead < candidates.size())
                __builtin_prefetch(rows + candidates[k + 2 * kAhead]);
            if (k + kAhead < candidates.size())
                __builtin_prefetch(index->text.constData() + rows[candidates[k + kAhead]].codeAt);
            const SearchIndex::Row &r = rows[candidates[k]];
            const int rank = rankOf(r);
            if (rank >= 0)
                ranked[rank].append(r.entry);
        }
    } else if (lastRankRepeats) {
        // A short text without blanks: only rows holding it can match. The
        // text is looked for in the whole buffer, and each row it is found
        // in (or that a find straddles the end of) is tested as in the walk.
        const QStringView all(index->text);
        const SearchIndex::Row *row = index->rows.constData();
        const SearchIndex::Row *const end = row + index->rows.size();
        for (qsizetype at = all.indexOf(t); at >= 0 && row != end;) {
            while (row != end && row->nameAt + row->nameSize <= at)
                ++row;
            if (row == end)
                break;
            const int rank = rankOf(*row);
            if (rank >= 0)
                ranked[rank].append(row->entry);
            at = all.indexOf(t, row->nameAt + row->nameSize);
            ++row;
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
    for (const auto &r : ranked)
        appendMatches(result, r.size(), [&r](int i) { return r.at(i); });
    return result;
}

size_t GoodsCatalogue::gramIndexBytes() const
{
    waitForSearchIndex();
    return searchIndex()->gramBytes();
}

void GoodsCatalogue::waitForSearchIndex()
{
    gramBuilders().waitForDone();
}

void GoodsCatalogue::assignFrom(const GoodsCatalogue &other)
{
    // The rows are built here, on the activation job, and shared with the
    // data they index; the trigram lists follow on a job of their own, the
    // search walking the rows until they are there.
    std::shared_ptr<SearchIndex> built;
    const std::shared_ptr<const SearchIndex> index = other.searchIndex(&built);
    if (built)
        gramBuilders().start([built] { built->buildGrams(); });
    QMutexLocker lock(&m_mutex);
    goods = other.goods;
    goodsCodes = other.goodsCodes;
    barcodes = other.barcodes;
    codeTemplates = other.codeTemplates;
    categoryList = other.categoryList;
    markRequiredBarcodes = other.markRequiredBarcodes;
    QMutexLocker indexLock(&m_indexMutex);
    m_index = index;
}

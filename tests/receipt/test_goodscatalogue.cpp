#include "receipt/goodscatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

ProductMatch product(const QString &code, const QString &name, qint32 flags = 0, qint32 price = 1000)
{
    QMap<qint32, PriceVariant> prices;
    PriceVariant v;
    v.price = CashCurrency(price);
    v.minimumPrice = CashCurrency(0);
    v.shownPrice = CashCurrency(price);
    prices.insert(0, v);
    const GoodsRecord g(code, name, prices, PerCent(2000), flags, 0, QString());
    return ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000));
}

QStringList codesOf(const QList<ProductMatch> &matches)
{
    QStringList codes;
    for (const ProductMatch &m : matches)
        codes << m.goods.code;
    return codes;
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList l;
    for (const char *s : items)
        l << QString::fromUtf8(s);
    return l;
}

// The goods reference fixture: codes sort as text, names in several cases.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const struct { const char *code; const char *name; } goods[] = {
            {"123", "Bread"},
            {"230", "Salt"},
            {"23", "Sugar"},
            {"500", "MIL CHOC"},
            {"501", "Milk chocolate"},
            {"502", "mil choc bar"},
            {"503", "Chocolate milk"},
            {"504", "Bar mil choc"},
            {"600", "МОЛОКО 3,2%"},
            {"601", "Cola (0.5) big"},
            {"602", "Cola x big"},
            {"700", "A23 juice"},
        };
        for (const auto &g : goods)
            catalogue.addProduct(product(QString::fromUtf8(g.code), QString::fromUtf8(g.name)));
    }

    QStringList find(const char *text) const { return codesOf(catalogue.search(QString::fromUtf8(text))); }

    GoodsCatalogue catalogue;
};

} // namespace

TEST_F(SearchTest, EmptyTextListsEveryProductInCodeOrder)
{
    EXPECT_EQ(find(""), list({"123", "23", "230", "500", "501", "502", "503", "504", "600", "601", "602", "700"}));
}

TEST_F(SearchTest, RanksCodeMatchesBeforeNameMatches)
{
    const struct { const char *text; QStringList found; } cases[] = {
        // code equal, code starts, code contains, then names
        {"23", list({"23", "230", "123", "700"})},
        // name equal (any case), starts, contains, then parts in order
        {"mil choc", list({"500", "502", "504", "501"})},
        {"MILK", list({"501", "503"})},
        {"молоко", list({"600"})},
        {"мол 2%", list({"600"})},
        {"choc mil", list({"503"})},
        {"nothing like it", list({})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(find(c.text), c.found) << c.text;
}

TEST_F(SearchTest, TypedTextIsNeverARegularExpression)
{
    const struct { const char *text; QStringList found; } cases[] = {
        {"(0.5", list({"601"})},           // contains, literally
        {"cola 0.5) b", list({"601"})},     // parts in order, literally
        {"c.la x", list({})},               // a dot is a dot, not any character
        {"cola .* big", list({})},          // nor is ".*" a wildcard
        {"[", list({})},                    // not an invalid expression either
        {"(a+)+$ x", list({})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(find(c.text), c.found) << c.text;
}

TEST_F(SearchTest, BlanksOnlyMatchEveryName)
{
    // No code or name holds two blanks in a row, so all come from the last rank.
    EXPECT_EQ(find("  ").size(), catalogue.size());
}

TEST(GoodsCatalogue, LooksUpByCodeAndBarcode)
{
    GoodsCatalogue c;
    c.addProduct(product("777", "Milk"));
    c.addBarcode("777", "4601234567893", 6, true);
    c.addBarcode("777", "46001X9", 1, false);

    EXPECT_EQ(c.productByCode("777").goods.name, QStringLiteral("Milk"));
    EXPECT_EQ(c.productByCode("777").quantity, CashQuantity(1000));
    EXPECT_EQ(c.productByBarcode("4601234567893").goods.code, QStringLiteral("777"));
    // A barcode with a letter is a code template, not a barcode.
    EXPECT_TRUE(c.productByBarcode("46001X9").goods.code.isEmpty());
    EXPECT_TRUE(c.productByCode("778").goods.code.isEmpty());
    EXPECT_TRUE(c.productByBarcode("777").goods.code.isEmpty());
    const ProductMatch empty = c.productByCode("nope");
    EXPECT_TRUE(empty.goods.prices.isEmpty());
    EXPECT_EQ(empty.quantity, CashQuantity(1000));
}

TEST(GoodsCatalogue, BarcodeFactors)
{
    GoodsCatalogue c;
    c.addProduct(product("1", "Pack"));
    c.addProduct(product("2", "No factors", 0x4));
    c.addBarcode("1", "1111", 6, false);
    c.addBarcode("1", "1112", 1, false);
    c.addBarcode("2", "2222", 12, true);

    EXPECT_EQ(c.barcodeFactor("1111"), 6);
    EXPECT_EQ(c.barcodeFactor("1112"), 1);
    EXPECT_EQ(c.barcodeFactor("2222"), 1); // bit 0x4: no factor is stored
    EXPECT_EQ(c.barcodeFactor("9999"), 0);
    EXPECT_FALSE(c.isMarkRequiredBarcode("2222"));

    qint32 factor = 1;
    EXPECT_EQ(c.productByBarcodeWithFactor("1111", &factor).goods.code, QStringLiteral("1"));
    EXPECT_EQ(factor, 6);
    factor = 1;
    EXPECT_TRUE(c.productByBarcodeWithFactor("9999", &factor).goods.code.isEmpty());
    EXPECT_EQ(factor, 1);
}

TEST(GoodsCatalogue, FirstProductWinsAndNoBarcodeGoodsKeepOnlyTheirFlag)
{
    GoodsCatalogue c;
    c.addProduct(product("1", "First"));
    c.addProduct(product("1", "Second"));
    c.addProduct(product("2", "Service", 0x8 | 0x401));
    c.addBarcode("2", "2222", 1, true);

    EXPECT_EQ(c.productByCode("1").goods.name, QStringLiteral("First"));
    EXPECT_EQ(c.productByCode("2").goods.flags, 0x8);
    EXPECT_TRUE(c.productByBarcode("2222").goods.code.isEmpty());
    EXPECT_FALSE(c.isMarkRequiredBarcode("2222"));
    EXPECT_TRUE(c.relatedBarcodes("2").isEmpty());
}

TEST(GoodsCatalogue, BarcodeGivenTwiceBelongsToTheLastProduct)
{
    GoodsCatalogue c;
    c.addProduct(product("1", "One"));
    c.addProduct(product("2", "Two"));
    c.addBarcode("1", "4444", 1, false);
    c.addBarcode("2", "4444", 3, true);
    EXPECT_EQ(c.productByBarcode("4444").goods.code, QStringLiteral("2"));
    EXPECT_EQ(c.barcodeFactor("4444"), 3);
    EXPECT_TRUE(c.isMarkRequiredBarcode("4444"));
}

TEST(GoodsCatalogue, RelatedBarcodesByCodeOrBarcode)
{
    GoodsCatalogue c;
    c.addProduct(product("10", "Ten"));
    c.addProduct(product("11", "Eleven"));
    c.addBarcode("10", "4607", 1, false);
    c.addBarcode("10", "1000", 1, false);
    c.addBarcode("10", "22QQQQQ", 1, false);
    c.addBarcode("11", "5000", 1, false);

    const QStringList expected = list({"1000", "4607"});
    EXPECT_EQ(c.relatedBarcodes("10"), expected);
    EXPECT_EQ(c.relatedBarcodes("4607"), expected);
    EXPECT_EQ(c.relatedBarcodes("1000"), expected);
    EXPECT_EQ(c.relatedBarcodes("5000"), list({"5000"}));
    EXPECT_TRUE(c.relatedBarcodes("12").isEmpty());
}

// The per-goods barcode lists against a walk over the whole barcode table,
// as the answer was once computed: goods without pack factors (0x4), goods
// without barcodes (0x8), a code template, barcodes that move between goods
// and back, and a barcode for goods not in the catalogue.
TEST(GoodsCatalogue, RelatedBarcodesAgreeWithAWalkOverTheBarcodeTable)
{
    struct Add { const char *goods; const char *barcode; };
    const Add adds[] = {
        {"1", "4600001"}, {"1", "4600002"}, {"2", "4600003"}, {"4", "4600004"}, {"4", "4600005"},
        {"8", "4600006"},                    // goods without barcodes: refused
        {"2", "4600001"},                    // moves from 1 to 2
        {"4", "4600003"},                    // moves from 2 to 4 (a 0x4 goods)
        {"1", "4600003"},                    // and on to 1
        {"1", "4600002"},                    // given again to the same goods
        {"2", "22CCCCQQQQQ"},                // a code template
        {"9", "4600009"},                    // goods not in the catalogue
        {"4", "4600001"},
    };
    GoodsCatalogue c;
    c.addProduct(product("1", "One"));
    c.addProduct(product("2", "Two"));
    c.addProduct(product("4", "No factors", GoodsRecord::NoBarcodeFactor));
    c.addProduct(product("8", "No barcodes", GoodsRecord::NoBarcodes));
    QMap<QString, QString> table; // barcode -> goods, kept as the catalogue once did
    for (const Add &a : adds) {
        c.addBarcode(QString::fromLatin1(a.goods), QString::fromLatin1(a.barcode), 2, false);
        const bool digits = QString::fromLatin1(a.barcode).toULongLong() > 0;
        if (digits && qstrcmp(a.goods, "8") != 0)
            table.insert(QString::fromLatin1(a.barcode), QString::fromLatin1(a.goods));
    }
    const auto walk = [&table](const QString &codeOrBarcode) {
        const QString goodsCode = table.value(codeOrBarcode, codeOrBarcode);
        QStringList result;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it.value() == goodsCode)
                result << it.key();
        }
        std::sort(result.begin(), result.end());
        return result;
    };
    GoodsCatalogue live;
    live.assignFrom(c);
    QStringList keys = table.keys();
    keys << list({"1", "2", "4", "8", "9", "22CCCCQQQQQ", "4600006", "unknown", ""});
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(c.relatedBarcodes(key), walk(key));
        EXPECT_EQ(live.relatedBarcodes(key), walk(key));
    }
    EXPECT_EQ(c.relatedBarcodes("1"), list({"4600002", "4600003"}));
    EXPECT_EQ(c.relatedBarcodes("4600001"), list({"4600001", "4600004", "4600005"}));
    c.clear();
    EXPECT_TRUE(c.relatedBarcodes("1").isEmpty());
    EXPECT_EQ(live.relatedBarcodes("2"), list({}));
}

TEST(GoodsCatalogue, CodeTemplatesReadTheQuantityFromTheCodeStart)
{
    const struct {
        std::initializer_list<const char *> templates; // each for its own goods code
        const char *code;
        const char *goods;
        qint32 quantity;
    } cases[] = {
        {{"22123QQQQX"}, "2212301249", "777", 124},
        {{"22123qqqqx"}, "221230124999", "777", 124}, // lower case, longer code
        {{"22123XXXXX"}, "2212301249", "", 0},         // no Q positions
        {{"22123QQQQX"}, "221230124", "", 0},          // shorter than the template
        {{"22123QQQQX"}, "22123A1249", "", 0},         // a placeholder takes digits only
        {{"22123QQQQX"}, "12212301249", "", 0},        // the template must start the code
        // both match; the one first in text order ('Q' before 'X') is used
        {{"221XQQQQXX", "221QQQQQXX"}, "2212301249", "778", 23012},
        {{"221QQQQQXX", "221XQQQQXX"}, "2212301249", "777", 23012},
    };
    for (const auto &c : cases) {
        GoodsCatalogue cat;
        int n = 0;
        for (const char *t : c.templates) {
            const QString code = QString::number(777 + n++);
            cat.addProduct(product(code, "Weighed"));
            cat.addBarcode(code, QString::fromLatin1(t), 1, false);
        }
        const TemplateMatch m = cat.matchCodeTemplate(QString::fromLatin1(c.code));
        EXPECT_EQ(m.code, QString::fromLatin1(c.goods)) << c.code;
        EXPECT_EQ(m.quantity, c.quantity) << c.code;
    }
}

TEST(GoodsCatalogue, TemplateOfAnEmptyGoodsCodeYieldsNothing)
{
    GoodsCatalogue c;
    c.addProduct(product("", "Nameless"));
    c.addBarcode("", "22QQQQQX", 1, false);
    const TemplateMatch m = c.matchCodeTemplate("22012345");
    EXPECT_TRUE(m.code.isEmpty());
    EXPECT_EQ(m.quantity, 0);
}

TEST(GoodsCatalogue, AssignFromTakesTheFreshContents)
{
    GoodsCatalogue live;
    live.addProduct(product("old", "Old"));
    live.addBarcode("old", "1", 1, true);

    GoodsCatalogue fresh;
    fresh.clear();
    fresh.addProduct(product("new", "New"));
    fresh.addBarcode("new", "2", 4, false);
    fresh.addBarcode("new", "2Q", 1, false);
    GoodsCategory drinks("Drinks", "drinks.png");
    drinks.addCode("new");
    drinks.addCode("new");
    fresh.addCategory(drinks);

    live.assignFrom(fresh);
    EXPECT_TRUE(live.productByCode("old").goods.code.isEmpty());
    EXPECT_FALSE(live.isMarkRequiredBarcode("1"));
    EXPECT_EQ(live.productByBarcode("2").goods.code, QStringLiteral("new"));
    EXPECT_EQ(live.barcodeFactor("2"), 4);
    EXPECT_EQ(live.matchCodeTemplate("25").quantity, 5);
    ASSERT_EQ(live.categories().size(), 1);
    EXPECT_EQ(live.categories().at(0).name(), QStringLiteral("Drinks"));
    EXPECT_EQ(live.categories().at(0).pictureName(), QStringLiteral("drinks.png"));
    EXPECT_EQ(live.categories().at(0).codes(), list({"new", "new"}));
    // The fresh catalogue is left as it was.
    EXPECT_EQ(fresh.productByCode("new").goods.name, QStringLiteral("New"));

    fresh.clear();
    EXPECT_EQ(fresh.size(), 0);
    EXPECT_TRUE(fresh.categories().isEmpty());
    EXPECT_EQ(live.size(), 1);
}

TEST(GoodsCatalogue, SearchFollowsChangesOnEitherSideOfATakeOver)
{
    auto fresh = std::make_unique<GoodsCatalogue>();
    fresh->addProduct(product("2", "Milk"));
    fresh->addProduct(product("1", "Milk shake"));
    GoodsCatalogue live;
    live.assignFrom(*fresh);
    EXPECT_EQ(codesOf(live.search("milk")), list({"2", "1"}));

    // The fresh side changing or going away leaves the live one intact.
    fresh->addProduct(product("3", "Milk powder"));
    EXPECT_EQ(codesOf(fresh->search("milk")), list({"2", "1", "3"}));
    fresh.reset();
    EXPECT_EQ(codesOf(live.search("milk")), list({"2", "1"}));

    // A change on the live side is seen by its next search.
    live.addProduct(product("0", "Milk"));
    live.addBarcode("1", "4601234567893", 1, false);
    EXPECT_EQ(codesOf(live.search("milk")), list({"0", "2", "1"}));
    EXPECT_EQ(live.search("milk shake").at(0).goods.name, QStringLiteral("Milk shake"));
}

namespace {

// The goods search as a plain walk over the goods in code order with the
// ranks of the catalogue's search.
QStringList walkedSearch(const std::vector<std::array<QString, 3>> &goods, const QString &text)
{
    QStringList ranked[7];
    const QString t = text.toCaseFolded();
    const QStringList parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto inOrder = [&parts](const QString &name) {
        int from = 0;
        for (const QString &p : parts) {
            const int at = name.indexOf(p, from);
            if (at < 0)
                return false;
            from = at + p.size();
        }
        return true;
    };
    // Each goods as its code, then its code and name case-folded.
    for (const auto &g : goods) {
        const QString &code = g[1];
        const QString &name = g[2];
        int rank = -1;
        if (text.isEmpty())
            rank = 0;
        else if (code == t)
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
        else if (inOrder(name))
            rank = 6;
        if (rank >= 0)
            ranked[rank] << g[0];
    }
    QStringList all;
    for (const QStringList &r : ranked)
        all << r;
    return all;
}

// Names from a small vocabulary so that words and trigrams repeat: Cyrillic
// and Latin in both cases, digits, some names empty, some with many rare
// characters (more than the index numbers on its own) or characters outside
// the basic plane.
class GoodsGenerator
{
public:
    explicit GoodsGenerator(unsigned seed) : rng(seed) {}

    QString name()
    {
        const int kind = pick(20);
        if (kind == 0)
            return QString();
        QStringList words;
        const int n = 1 + pick(5);
        for (int i = 0; i < n; ++i) {
            const int w = pick(10);
            if (w < 6)
                words << vocabulary[size_t(pick(int(vocabulary.size())))];
            else if (w < 8)
                words << QString::number(pick(w == 6 ? 100 : 100000));
            else if (w == 8)
                words << rare(1 + pick(4));
            else
                words << (words.isEmpty() ? QStringLiteral("Сыр") : words.last()); // a repeated word
        }
        QString joined = words.join(pick(15) == 0 ? QStringLiteral("  ") : QStringLiteral(" "));
        if (pick(4) == 0)
            joined = joined.toUpper();
        return joined;
    }

    QString code()
    {
        switch (pick(6)) {
        case 0: return QStringLiteral("A") + QString::number(pick(100000));
        case 1: return QString::number(pick(1000));
        default: return QString::number(100000 + pick(900000));
        }
    }

    // A text a cashier might type: a piece of a name or code, several
    // pieces, a letter or two, blanks, or something no goods hold.
    QString query(const std::map<QString, QString> &goods, const std::vector<QString> &codes)
    {
        const auto piece = [this](const QString &s) {
            if (s.isEmpty())
                return s;
            const int from = pick(s.size());
            QString p = s.mid(from, 1 + pick(std::min(8, s.size() - from)));
            return pick(3) == 0 ? p.toUpper() : p;
        };
        const QString &code = codes[size_t(pick(int(codes.size())))];
        const QString &name = goods.at(code);
        switch (pick(10)) {
        case 0: return QString();
        case 1: return vocabulary[size_t(pick(int(vocabulary.size())))].left(1 + pick(2));
        case 2: return piece(code);
        case 3: return QStringLiteral("  ");
        case 4: return rare(3) + QStringLiteral("нет");
        case 5: {
            const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QStringList parts;
            for (int i = 0, n = 1 + pick(3); i < n && !words.isEmpty(); ++i)
                parts << piece(words.at(pick(words.size())));
            return (pick(4) == 0 ? QStringLiteral(" ") : QString()) + parts.join(QLatin1Char(' '));
        }
        default: return piece(name);
        }
    }

private:
    int pick(int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); }

    QString rare(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i) {
            if (pick(5) == 0)
                s += QString::fromUcs4(U"\U0001F34E\U0001F95B\U0001F35E" + pick(3), 1);
            else
                s += QChar(0x4E00 + pick(300));
        }
        return s;
    }

    std::mt19937 rng;
    const std::vector<QString> vocabulary{
        QStringLiteral("Молоко"), QStringLiteral("молочный"), QStringLiteral("Кефир"), QStringLiteral("Сыр"),
        QStringLiteral("Хлеб"), QStringLiteral("ЁЛКА"), QStringLiteral("ёж"), QStringLiteral("Шоколад"),
        QStringLiteral("3,2%"), QStringLiteral("0,5л"), QStringLiteral("Milk"), QStringLiteral("MILKY"),
        QStringLiteral("Chocolate"), QStringLiteral("choco"), QStringLiteral("Straße"), QStringLiteral("Ωmega"),
        QStringLiteral("кг"), QStringLiteral("ml"), QStringLiteral("Простоквашино"), QStringLiteral("(0.5)")};
};

void fill(GoodsCatalogue &catalogue, const std::map<QString, QString> &goods)
{
    for (const auto &g : goods)
        catalogue.addProduct(product(g.first, g.second));
}

void expectSameAsWalk(const GoodsCatalogue &catalogue, const std::map<QString, QString> &goods,
                      GoodsGenerator &generator, int queries)
{
    std::vector<QString> codes;
    std::vector<std::array<QString, 3>> folded;
    for (const auto &g : goods) {
        codes.push_back(g.first);
        folded.push_back({g.first, g.first.toCaseFolded(), g.second.toCaseFolded()});
    }
    for (int i = 0; i < queries; ++i) {
        const QString text = generator.query(goods, codes);
        ASSERT_EQ(codesOf(catalogue.search(text)).join(QLatin1Char(' ')).toStdString(),
                  walkedSearch(folded, text).join(QLatin1Char(' ')).toStdString())
            << "text: \"" << text.toStdString() << '"';
    }
}

} // namespace

TEST(GoodsSearch, IndexedSearchFindsWhatAWalkFindsInTheSameOrder)
{
    GoodsGenerator generator(20240601);
    std::map<QString, QString> goods;
    while (goods.size() < 4000)
        goods.emplace(generator.code(), generator.name());

    GoodsCatalogue live;
    {
        GoodsCatalogue fresh;
        fill(fresh, goods);
        live.assignFrom(fresh);
    }
    expectSameAsWalk(live, goods, generator, 1500);

    // The next activation renames, adds and removes goods.
    std::vector<QString> codes;
    for (const auto &g : goods)
        codes.push_back(g.first);
    for (size_t i = 0; i < codes.size(); i += 7)
        goods.erase(codes[i]);
    for (size_t i = 3; i < codes.size(); i += 11) {
        const auto it = goods.find(codes[i]);
        if (it != goods.end())
            it->second = generator.name();
    }
    for (int i = 0; i < 600; ++i)
        goods.emplace(generator.code(), generator.name());
    {
        GoodsCatalogue fresh;
        fill(fresh, goods);
        live.assignFrom(fresh);
    }
    expectSameAsWalk(live, goods, generator, 1500);
}

// An activation hands over the rows at once and builds the trigram lists on
// a job of its own: searched before and after the lists are there, and after
// the next activation's, the catalogue finds what the walk finds.
TEST(GoodsSearch, SearchesBeforeAndAfterTheTrigramListsFindTheSame)
{
    GoodsGenerator generator(99);
    std::map<QString, QString> goods;
    while (goods.size() < 3000)
        goods.emplace(generator.code(), generator.name());
    GoodsCatalogue live;
    for (int activation = 0; activation < 2; ++activation) {
        {
            GoodsCatalogue fresh;
            fill(fresh, goods);
            live.assignFrom(fresh);
        }
        expectSameAsWalk(live, goods, generator, 100);
        GoodsCatalogue::waitForSearchIndex();
        EXPECT_GT(live.gramIndexBytes(), 0u) << "the lists are built";
        expectSameAsWalk(live, goods, generator, 600);
        for (int i = 0; i < 300; ++i)
            goods.emplace(generator.code(), generator.name());
        goods.erase(goods.begin());
    }
}

// A catalogue large enough for the index to be built in several runs of
// rows at once: the lists joined from the runs find what the walk finds.
TEST(GoodsSearch, LargeCatalogueFindsWhatAWalkFinds)
{
    GoodsGenerator generator(7);
    std::map<QString, QString> goods;
    for (int i = 0; i < 250000; ++i)
        goods.emplace(QString::number(1000000 + i), generator.name());
    GoodsCatalogue live;
    {
        GoodsCatalogue fresh;
        fill(fresh, goods);
        live.assignFrom(fresh);
    }
    expectSameAsWalk(live, goods, generator, 40);
}

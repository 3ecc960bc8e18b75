// Providers matched against a typed account or phone number, the mobile
// operator and the change paid to an account.

#include "arifmetika/storage.h"
#include "cachefiles.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

// The flag is true by default because a provider without it is left out of the search altogether
// and would get 0xFFFF in every test.
Provider provider(const char *id, const char *category, bool onePaymentProperty = true)
{
    Provider p;
    p.id = QString::fromUtf8(id);
    p.categoryId = QString::fromUtf8(category);
    p.hasOnePaymentProperty = onePaymentProperty;
    return p;
}

// Adds what the account test needs: pairs of a search pattern and a transform mask that rewrite
// the typed number, and the mask that the rewritten number has to match.
Provider masked(const char *id, const char *accountMask, const QList<TextPair> &masks)
{
    Provider p = provider(id, "1");
    p.accountMask = QString::fromUtf8(accountMask);
    p.userInputMask = masks;
    return p;
}

// Members are built in the order of their declaration, so the scratch folders exist before Storage
// takes the log path, and Storage is destroyed before them.
class ProviderSearch : public ::testing::Test
{
protected:
    // Returns void because gtest's ASSERT macros can only be used in such functions. The file has
    // to be written before setStoragePath(), after which the storage is expected to hold its
    // providers; the count check catches a file read only in part.
    void load(const QVector<Provider> &providers)
    {
        ASSERT_TRUE(cachefiles::put(folder.path(), Storage::providerFileName(),
                                    cachefiles::header(cachefiles::kProvider) + cachefiles::list(providers)));
        storage.setStoragePath(folder.path());
        ASSERT_EQ(storage.providerCount(), providers.size());
    }
    QList<qint32> matches()
    {
        QList<qint32> out;
        for (int row = 0; row < storage.providerCount(); ++row)
            out << storage.providerMatch(row);
        return out;
    }

    LogCapture log;
    testsupport::ScratchDir logs;
    testsupport::ScratchDir folder;
    Storage storage{logs.path()};
};

// 0xFFF marks a provider that is in the search but not yet tested, and 0xFFFF one that is out.
// Only "b" is out, as it lacks the one-payment flag. A mask alone causes no test while no number
// is typed, and rows outside the list count as out.
TEST_F(ProviderSearch, WithoutFiltersEveryProviderOfTheSearchIsUntested)
{
    load({provider("a", "1"), provider("b", "2", false), masked("c", "^\\d+$", {TextPair("(.*)", "\\1")})});
    EXPECT_EQ(storage.filterMode(), 0);
    EXPECT_EQ(matches(), (QList<qint32>{0xFFF, 0xFFFF, 0xFFF}));
    EXPECT_EQ(storage.providerMatch(-1), 0xFFFF);
    EXPECT_EQ(storage.providerMatch(3), 0xFFFF);
}

// "a" is out by category. "b" passes but is no mobile operator and no number is typed, so it stays
// untested, while "mts" is matched by the operator filter and gets 0x1.
TEST_F(ProviderSearch, TheCategoryFilterShutsOutEveryOtherCategory)
{
    Provider mnp = provider("mts", "2");
    mnp.isMnpProvider = true;
    load({provider("a", "1"), provider("b", "2"), mnp});
    storage.setCategoryFilter(QStringLiteral("2"));
    storage.setOperatorFilter(QStringLiteral("mts"));
    EXPECT_EQ(storage.filterMode(), 2);
    EXPECT_EQ(matches(), (QList<qint32>{0xFFFF, 0xFFF, 0x1}));
}

TEST_F(ProviderSearch, TheOperatorFilterSortsMobileOperatorsOnly)
{
    Provider mts = provider("mts", "1");
    mts.isMnpProvider = true;
    Provider beeline = provider("beeline", "1");
    beeline.isMnpProvider = true;
    // The bank's mask pair rewrites the number to itself, and 9001234567 is a 9 with nine more
    // digits, so it gets 0xFF. The two operators have no masks and are sorted by their ids alone.
    load({mts, beeline, masked("bank", "^9\\d{9}$", {TextPair("^(\\d+)$", "\\1")})});
    storage.setOperatorFilter(QStringLiteral("beeline"));
    storage.setAccountFilter(QStringLiteral("9001234567"));
    EXPECT_EQ(matches(), (QList<qint32>{0xFFFF, 0x1, 0xFF})) << "the others are tested by account number";
}

TEST_F(ProviderSearch, TypedNumbersAreRewrittenBeforeTheMaskAndRangesTest)
{
    // Passing the mask is not enough for this provider: the number must also lie in one of the two
    // ranges, and then gets 0xF instead of 0xFF. 250 has the right length but falls between the
    // ranges, so it is out.
    Provider ranged = masked("r", "^\\d{3}$", {TextPair("^(\\d+)$", "\\1")});
    ranged.needAccountRangeCheck = true;
    ranged.accountRanges = {TextPair("100", "199"), TextPair("500", "599")};
    load({masked("p", "^7\\d{3}$", {TextPair("^8(\\d{3})$", "7\\1")}), ranged,
          masked("none", "^$", {TextPair("^(\\d+)$", "no reference")})});

    const struct
    {
        const char *typed;
        QList<qint32> expected;
    } cases[] = {
        // 8123 -> 7123; too long for the ranged one. A transform mask without
        // references rewrites to the empty text, which only "^$" takes.
        {"8123", {0xFF, 0xFFFF, 0xFF}},
        {"9123", {0xFFFF, 0xFFFF, 0xFF}},
        {"150", {0xFFFF, 0xF, 0xFF}},
        {"550", {0xFFFF, 0xF, 0xFF}},
        {"250", {0xFFFF, 0xFFFF, 0xFF}},
        {"", {0xFFF, 0xFFF, 0xFFF}},
    };
    for (const auto &c : cases) {
        storage.setAccountFilter(QString::fromUtf8(c.typed));
        EXPECT_EQ(matches(), c.expected) << c.typed;
    }
}

// Each query comes between two filter changes, so a code kept from the previous filter would show
// at once: 8123 is rewritten to 7123 and matches, 9123 is not rewritten and fails, and with no
// filter the row is untested again.
TEST_F(ProviderSearch, CodesAreKeptUntilAFilterOrTheListChanges)
{
    load({masked("p", "^7\\d{3}$", {TextPair("^8(\\d{3})$", "7\\1")})});
    storage.setAccountFilter(QStringLiteral("8123"));
    EXPECT_EQ(storage.providerMatch(0), 0xFF);
    storage.setAccountFilter(QStringLiteral("9123"));
    EXPECT_EQ(storage.providerMatch(0), 0xFFFF);
    storage.clearFilters();
    EXPECT_EQ(storage.providerMatch(0), 0xFFF);
    EXPECT_EQ(storage.filterMode(), 0);
}

struct TransformCase
{
    const char *description;
    const char *text;
    const char *search;
    const char *transform;
    const char *expected;
};

// Adds nothing to the base; TEST_P needs a class of its own to tie the cases to.
class Transform : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(Transform, Account)
{
    const TransformCase &c = GetParam();
    EXPECT_EQ(Storage::transformAccount(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                                        QString::fromUtf8(c.transform)),
              QString::fromUtf8(c.expected));
}

// The result is the filled mask alone, not the text with the match replaced: "a12b" gives "n12"
// without its letters. A pattern that is not found returns the text, but a found one whose mask
// has no reference, or more than six, returns an empty text. Percent signs in a mask or a capture
// have to survive, so they must not be taken for QString::arg() markers.
const TransformCase kTransformCases[] = {
    {"prefix replaced", "8123", "^8(\\d{3})$", "7\\1", "7123"},
    {"search mask not found leaves the text", "9123", "^8(\\d{3})$", "7\\1", "9123"},
    {"references out of order", "12-34", "(\\d+)-(\\d+)", "\\2\\1", "3412"},
    {"reference used twice", "ab", "(a)(b)", "\\1\\2\\1", "aba"},
    {"capture holding a placeholder", "x%1y", "x(.*)y", "[\\1]", "[%1]"},
    {"mask holding a percent sign", "12", "(\\d+)", "%1-\\1-%2", "%1-12-%2"},
    {"no reference gives nothing", "12", "(\\d+)", "77", ""},
    {"seven references give nothing", "1234567", "(1)(2)(3)(4)(5)(6)(7)", "\\1\\2\\3\\4\\5\\6\\7", ""},
    {"six references", "123456", "(1)(2)(3)(4)(5)(6)", "\\6\\5\\4\\3\\2\\1", "654321"},
    {"reference to a missing group is empty", "12", "(\\d+)", "<\\3>", "<>"},
    {"whole match as group 0", "a12b", "\\d+", "n\\0", "n12"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Transform, ::testing::ValuesIn(kTransformCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

// Comparison goes character by character, not by value. "1000" is inside because it begins with
// "100" and its second character is below the 9 of "199"; "2" and "99" are outside because their
// first character is already above 1.
TEST(AccountRanges, BoundsCompareAsTexts)
{
    const QList<TextPair> ranges{TextPair("100", "199")};
    const struct
    {
        const char *account;
        bool inside;
    } cases[] = {{"150", true}, {"100", true}, {"199", true}, {"1000", true}, {"2", false}, {"99", false}, {"200", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Storage::isAccountInRanges(QString::fromUtf8(c.account), ranges), c.inside) << c.account;
    // An empty list contains no account, and lying in one of several ranges is enough.
    EXPECT_FALSE(Storage::isAccountInRanges(QStringLiteral("150"), {}));
    EXPECT_TRUE(Storage::isAccountInRanges(QStringLiteral("550"), {TextPair("100", "199"), TextPair("500", "599")}));
}

// Of a change of 100.00, a provider is ruled out by a minimum of 150, by a step of a whole rouble
// even though 100 is whole, and by a fee that is neither zero nor included. An included fee is
// allowed, as it adds nothing to what is paid.
TEST_F(ProviderSearch, TheChangeGoesOnlyToProvidersThatTakeItWhole)
{
    Provider fine = provider("fine", "1");
    fine.zeroFee = true;
    fine.min = 1;
    fine.step = 0.01;
    Provider included = fine;
    included.zeroFee = false;
    included.isFeeIncluded = true;
    Provider highMinimum = fine;
    highMinimum.min = 150;
    Provider wholeRoubles = fine;
    wholeRoubles.step = 1;
    Provider withFee = fine;
    withFee.zeroFee = false;
    load({fine, included, highMinimum, wholeRoubles, withFee});

    storage.setChangeLimit(100.0);
    QList<bool> unavailable;
    for (int row = 0; row < 5; ++row)
        unavailable << storage.isProviderUnavailable(row);
    EXPECT_EQ(unavailable, (QList<bool>{false, false, true, true, true}));
    // Row 5 is one past the end and counts as unavailable, so a stale row number is never offered.
    EXPECT_TRUE(storage.isProviderUnavailable(5));

    // A limit of 0 switches the test off, and the same five rows are available again.
    storage.setChangeLimit(0);
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(storage.isProviderUnavailable(row)) << row;
}

} // namespace

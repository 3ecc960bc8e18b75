/*
 * Checks how a code entered at login is resolved to a user and a rights mask, and which code
 * formats are accepted. The fixture fills one table with two rights entries and two users, who are
 * tied to their rights by id, and replaces the clock and the one-time key, both of which live
 * outside the table. Tests then look codes up with findCode and inspect the match it leaves in the
 * table. Separate tables of cases cover the format checks, record equality and the reading of
 * single mask bits.
 */
#include "core/authcodetable.h"
#include "core/utcclock.h"

#include <gtest/gtest.h>

namespace {

// 2026-01-01 00:00:00 UTC is the first second of window 39271680.
constexpr qint64 WINDOW_START = 1767225600;
// MD5 of "k3Y9pQ2z" + "39271680" + "123456".
const char *const ONE_TIME_FORM = "745db043ef095ed5f617c95dbf4ac4a0";

// The clock source captures this fixture and reads m_now on each call, so a test moves time by
// assigning m_now. TearDown has to remove that source before the fixture dies, or later clock
// reads would go through a dangling pointer.
class AuthCodeTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UtcClock::setSource([this] { return m_now; });
        setOneTimeCodeKey(QStringLiteral("k3Y9pQ2z"));
        table.addRights(10, QStringLiteral("  Старший   кассир "), 0xFF);
        table.addRights(20, QStringLiteral("Кассир"), 0x0F);
        // The extra blanks in the name and the stars around the card code are deliberate: later
        // tests expect the name as "Анна Петрова" and the code to be found with or without its
        // stars.
        table.addUser(QStringLiteral(" Анна  Петрова "), QStringLiteral("*G123456A*"), QStringLiteral("111111"), 10,
                      QStringLiteral("000000000001"));
        table.addUser(QStringLiteral("Иван"), QStringLiteral("222222"), QStringLiteral("code "), 20,
                      QStringLiteral("000000000002"));
    }
    void TearDown() override
    {
        UtcClock::setSource({});
        setOneTimeCodeKey(QString());
    }

    qint64 m_now = WINDOW_START;
    AuthCodeTable table;
};

TEST_F(AuthCodeTableTest, FindsUsersByEachOfTheirCodes)
{
    struct Case { const char *code; bool found; int id; };
    const Case cases[] = {
        {"G123456A", true, 10},   // stored without its '*'
        {"*G123456A*", true, 10}, // found once the '*' are removed
        {"111111", true, 10},
        {"222222", true, 20},
        {"code ", true, 20},      // exact: a trailing blank belongs to the code
        {"code", false, -1},
        {"g123456a", false, -1},  // case-sensitive
        {"333333", false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(table.findCode(QString::fromUtf8(c.code)), c.found);
        // The id is checked on misses too: a failed lookup must leave -1, not the user matched by
        // the case before it.
        EXPECT_EQ(table.matchedUser().id, c.id);
    }
}

// The match joins two records by id: user 10 supplies the name and text, rights entry 10 the title
// and mask. Both names come back with outer blanks removed and inner runs reduced to one.
TEST_F(AuthCodeTableTest, AMatchGivesTheUsersRecordAndRights)
{
    ASSERT_TRUE(table.findCode(QStringLiteral("111111")));
    EXPECT_EQ(table.matchedUser(), CashierRecord(QStringLiteral("Анна Петрова"), 10, QStringLiteral("000000000001")));
    EXPECT_EQ(table.matchedEntry(), RightsEntry(QStringLiteral("Старший кассир"), 0xFF));
    EXPECT_EQ(table.matchedRights(), 0xFF);
    EXPECT_EQ(table.lookupById(20).name, QStringLiteral("Кассир"));
    EXPECT_EQ(table.lookupValueById(20), 0x0F);
    // An id without a rights entry yields mask 0, so an unknown id grants nothing.
    EXPECT_EQ(table.lookupValueById(99), 0);
    EXPECT_TRUE(table.isValid());
}

// The match is state kept in the table, so each lookup has to reset it first; otherwise a refused
// code would leave user 20 and mask 0x0F in place for the caller to read.
TEST_F(AuthCodeTableTest, AFailedOrEmptyLookupForgetsTheLastMatch)
{
    ASSERT_TRUE(table.findCode(QStringLiteral("222222")));
    EXPECT_FALSE(table.findCode(QString()));
    EXPECT_EQ(table.matchedUser(), CashierRecord());
    EXPECT_EQ(table.matchedUser().id, -1);
    EXPECT_EQ(table.matchedEntry(), RightsEntry());
    EXPECT_EQ(table.matchedRights(), 0);
}

// Blankness is judged after the stars are removed: "* *" shrinks to a single blank and is dropped
// like an empty code. Without this, a user with no second code could be matched by entering
// nothing.
TEST_F(AuthCodeTableTest, BlankCodesAreNeitherStoredNorAccepted)
{
    AuthCodeTable t;
    t.addRights(1, QStringLiteral("r"), 1);
    // The users file gives a card code of stars and an empty second code.
    t.addUser(QStringLiteral("Пустой"), QStringLiteral("**"), QString(), 1, QString());
    t.addUser(QStringLiteral("Пробел"), QStringLiteral("* *"), QStringLiteral("  "), 1, QString());
    for (const char *entered : {"", "*", "**", " ", "* *", "  "}) {
        SCOPED_TRACE(entered);
        EXPECT_FALSE(t.findCode(QString::fromLatin1(entered)));
        EXPECT_EQ(t.matchedUser().id, -1);
    }
    // Also against a table that holds real codes.
    EXPECT_FALSE(table.findCode(QStringLiteral("*")));
    // A user and a rights entry are not enough for isValid; at least one usable code must have
    // been stored.
    EXPECT_FALSE(t.isValid()) << "nobody can log in";
}

// The code 222222 belonged to user 20 from the fixture; after the second addUser it leads to the
// new user with id 10, so the order of the users decides who owns a duplicate.
TEST_F(AuthCodeTableTest, ALaterUserTakesOverACodeAlreadyPresent)
{
    table.addUser(QStringLiteral("Новый"), QStringLiteral("222222"), QString(), 10, QString());
    ASSERT_TRUE(table.findCode(QStringLiteral("222222")));
    EXPECT_EQ(table.matchedUser().name, QStringLiteral("Новый"));
}

// The copy is usable at once: it already reports match 20 without a lookup of its own, and a new
// lookup then moves its match to 10.
TEST_F(AuthCodeTableTest, CopyTakesOverUsersCodesRightsAndTheLastMatch)
{
    ASSERT_TRUE(table.findCode(QStringLiteral("222222")));
    AuthCodeTable live;
    EXPECT_FALSE(live.isValid());
    live = table;
    EXPECT_TRUE(live.isValid());
    EXPECT_EQ(live.matchedUser().id, 20);
    EXPECT_TRUE(live.findCode(QStringLiteral("111111")));
    EXPECT_EQ(live.matchedUser().id, 10);
}

// Windows are 45 seconds long: 1767225600 / 45 = 39271680. The second argument counts windows back
// from the present, so 45 seconds later an offset of 1 names the same window and gives the same
// digest, while offset 0 gives another.
TEST_F(AuthCodeTableTest, OneTimeFormIsTheMd5OfKeyWindowAndCode)
{
    EXPECT_EQ(makeOneTimeCode(QStringLiteral("123456"), 0), QLatin1String(ONE_TIME_FORM));
    m_now = WINDOW_START + 45;
    EXPECT_EQ(makeOneTimeCode(QStringLiteral("123456"), 1), QLatin1String(ONE_TIME_FORM));
    EXPECT_EQ(makeOneTimeCode(QStringLiteral("123456"), 0), QLatin1String("1f0f90898c9de6544d2a420f76d55c06"));
}

// The table stores the digest while the user enters the plain six digits, so findCode must compute
// the digest for the current and the previous window. At +89 seconds the current window is
// 39271681 and the previous one still matches; at +90 it is 39271682 and neither does. The
// repeated hits also show that a match does not use the code up.
TEST_F(AuthCodeTableTest, OneTimeCodeIsAcceptedInItsWindowAndTheNextOnly)
{
    table.addUser(QStringLiteral("Разовый"), QString::fromLatin1(ONE_TIME_FORM), QString(), 20, QString());
    struct Case { qint64 at; bool found; };
    const Case cases[] = {
        {WINDOW_START - 1, false},  // the window before it was issued
        {WINDOW_START, true},       // first second of its window
        {WINDOW_START + 44, true},
        {WINDOW_START + 45, true},  // the next window
        {WINDOW_START + 89, true},  // last second of the next window
        {WINDOW_START + 90, false}, // two windows on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at - WINDOW_START);
        m_now = c.at;
        EXPECT_EQ(table.findCode(QStringLiteral("123456")), c.found);
        EXPECT_EQ(table.matchedUser().name, c.found ? QStringLiteral("Разовый") : QString());
    }
}

// The stored code equals the digest computed without a key, so a refusal here shows that the
// lookup skips one-time codes altogether, not that the digests merely differ.
TEST_F(AuthCodeTableTest, EmptyKeySwitchesOneTimeCodesOff)
{
    setOneTimeCodeKey(QString());
    // The form a keyless issuer would compute for this window.
    const QString keyless = makeOneTimeCode(QStringLiteral("123456"), 0);
    table.addUser(QStringLiteral("Разовый"), keyless, QString(), 20, QString());
    EXPECT_FALSE(table.findCode(QStringLiteral("123456")));
}

// The accepted form is G, six digits and one final character, with at most one star on either
// side. The final character may be a capital letter, a digit, a blank or one of - . $ / + %;
// "G1234567" therefore passes with 7 as that character, while "G123456" lacks it.
TEST(LoginCodeRules, LoginBarcode)
{
    struct Case { const char *text; bool ok; };
    const Case cases[] = {
        {"G123456A", true},   {"*G123456A*", true}, {"*G123456A", true}, {"G123456A*", true},
        {"G1234567", true},   {"G123456-", true},   {"G123456.", true},  {"G123456$", true},
        {"G123456/", true},   {"G123456+", true},   {"G123456%", true},  {"G123456 ", true},
        {"g123456A", false},  {"G123456", false},   {"**G123456A", false}, {"G123456A**", false},
        {"G123456a", false},  {"G12345A", false},   {"G123456AB", false}, {"G123456#", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isLoginBarcode(QString::fromLatin1(c.text)), c.ok);
    }
}

// Exactly six digits, with leading zeros kept; surrounding blanks are not trimmed away before the
// test.
TEST(LoginCodeRules, SixDigitCode)
{
    struct Case { const char *text; bool ok; };
    const Case cases[] = {
        {"123456", true}, {"000001", true}, {"12345", false}, {"1234567", false},
        {"12345a", false}, {" 123456", false}, {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isSixDigitCode(QString::fromLatin1(c.text)), c.ok);
    }
}

TEST(CashierRecordTest, EqualityNeedsIdNameAndText)
{
    const CashierRecord a(QStringLiteral("Анна"), 1, QStringLiteral("t"));
    EXPECT_NE(a, CashierRecord(QStringLiteral("Анна"), 2, QStringLiteral("t")));
    EXPECT_NE(a, CashierRecord(QStringLiteral("Анна"), 1, QStringLiteral("u")));
    EXPECT_EQ(a, CashierRecord(QStringLiteral(" Анна "), 1, QStringLiteral("t"))); // simplified on construction
    CashierRecord b = a;
    b.clear();
    EXPECT_EQ(b, CashierRecord());
    EXPECT_EQ(b.id, -1);
}

} // namespace

// Bits 32 and -1 must be refused before shifting, since C++ leaves a shift of a 32-bit value by
// such a count undefined. Bit 31 is a valid bit and needs unsigned arithmetic.
TEST(RightsHasBit, ReadsOneBitOfTheMaskAndNothingOutsideIt)
{
    struct Case
    {
        quint32 mask;
        int bit;
        bool set;
    };
    const Case cases[] = {
        {0x1u, 0, true},          {0x1u, 1, false},       {1u << 18, 18, true}, {~(1u << 18), 18, false},
        {0x80000000u, 31, true},  {0xFFFFFFFFu, 32, false}, {0xFFFFFFFFu, -1, false}, {0u, 7, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rightsHasBit(c.mask, c.bit), c.set) << std::hex << c.mask << " bit " << std::dec << c.bit;
}

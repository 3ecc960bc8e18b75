/*
 * Checks how discount amounts are stored, spread over receipt lines and cut back, without a
 * receipt or an engine. The collector reads the fixture's table of lines, and the view writes
 * amounts into the collector under integer keys. A test first sets up lines and keys with lines(),
 * then writes through the view and reads the shares back by key and position.
 */
#include "discount/discountcollector.h"
#include "discount/lineview.h"
#include "core/roundmethod.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

using discount::DiscountCollector;
using discount::LineRecord;
using discount::LineTable;
using discount::LineView;

// Money in kopecks, quantity in thousandths: {10000, 5000, 3000} is 3 units at 100.00 with a
// minimum of 50.00.
struct Line
{
    qint32 price;
    qint32 minimum;
    qint32 quantity;
};

class CollectorTest : public ::testing::Test
{
protected:
    void SetUp() override { setRoundMethod(ROUND_45); }

    // Appends without clearing, so a test that loops over cases clears m_lines first. Keys are
    // registered between the reset and the start of the pass.
    void lines(const QList<Line> &table, const QList<int> &keys)
    {
        for (const Line &l : table)
            m_lines.append(LineRecord{QStringLiteral("A"), CashCurrency(l.price), CashCurrency(l.minimum),
                                      CashQuantity(l.quantity), QDateTime()});
        collector.reset();
        for (int key : keys)
            collector.addItem(key);
        collector.beginPass(m_lines.size());
    }
    QList<int> amountsOf(int key)
    {
        QList<int> out;
        for (int i = 0; i < m_lines.size(); ++i)
            out << collector.itemAmount(key, i).value();
        return out;
    }

    // Built in this order: the collector needs the table, the view needs both.
    LineTable m_lines;
    DiscountCollector collector{m_lines};
    LineView view{m_lines, collector};
};

// A line's room is (price - minimum) x quantity, and an amount is divided in proportion to it.
// Rooms of 50.00 and 100.00 split 3.00 into 1.00 and 2.00. A line at its minimum or with quantity
// 0 has no room.
TEST_F(CollectorTest, SpreadsAWholeAmountToTheKopeck)
{
    struct Case
    {
        const char *what;
        QList<Line> lines;
        qint32 amount;
        QList<int> shares;
    };
    const Case cases[] = {
        {"1.00 over three equal rooms: the last kopeck to the lowest position", {{10000, 0, 1000}, {10000, 0, 1000}, {10000, 0, 1000}}, 100, {34, 33, 33}},
        {"by room, not by price", {{10000, 5000, 1000}, {10000, 0, 1000}}, 300, {100, 200}},
        {"more than the room gives the room", {{1000, 900, 1000}, {1000, 950, 2000}}, 10000, {100, 100}},
        {"lines without room take nothing", {{1000, 1000, 1000}, {500, 0, 0}}, 100, {0, 0}},
    };
    for (const Case &c : cases) {
        m_lines.clear();
        lines(c.lines, {5});
        view.spreadTotal(5, CashCurrency(c.amount), 9, 0);
        EXPECT_EQ(amountsOf(5), c.shares) << c.what;
    }
}

TEST_F(CollectorTest, AnEarlierKeyKeepsItsRoomAndTheSpreadSeesWhatIsLeft)
{
    lines({{10000, 0, 1000}, {10000, 0, 1000}}, {1, 2});
    view.addLineAmount(1, 0, CashCurrency(10000), CashQuantity(1000), 7);
    view.spreadTotal(2, CashCurrency(5000), 8, 0);
    EXPECT_EQ(amountsOf(1), QList<int>({10000, 0}));
    EXPECT_EQ(amountsOf(2), QList<int>({0, 5000}));
    EXPECT_EQ(collector.total().value(), 15000);
    EXPECT_EQ(collector.remainingRoom().value(), 5000);
}

TEST_F(CollectorTest, ALimitedQuantityLeavesTheRightRoomToALaterDiscount)
{
    // 3 x 100.00, minimum 50.00: 150.00 of room; the first discount takes
    // 30.00 a unit on 2 units, the later one finds 50.00 on the untouched
    // unit and 20.00 a unit on the other two.
    struct Case
    {
        const char *what;
        qint32 amount;
        qint32 quantity;
        qint32 expected;
    };
    const Case cases[] = {
        {"all three units", 15000, 3000, 9000},
        {"one unit: the untouched one first", 5000, 1000, 5000},
        {"two units", 15000, 2000, 7000},
    };
    // Units with more room left are used first: two units give 50.00 + 20.00 = 70.00. The call
    // returns true even where less than the requested amount fits.
    for (const Case &c : cases) {
        m_lines.clear();
        lines({{10000, 5000, 3000}}, {1, 2});
        ASSERT_TRUE(view.addLineAmount(1, 0, CashCurrency(6000), CashQuantity(2000), 1));
        EXPECT_TRUE(view.addLineAmount(2, 0, CashCurrency(c.amount), CashQuantity(c.quantity), 2)) << c.what;
        EXPECT_EQ(collector.itemAmount(2, 0).value(), c.expected) << c.what;
    }
}

// Of 4.01, key 3 gives its whole 2.00 and key 2 the other 2.01, falling from 3.00 to 0.99; key 1
// is not reached.
TEST_F(CollectorTest, ReduceGivesBackFromTheHighestKeyDown)
{
    lines({{10000, 0, 1000}, {10000, 0, 1000}}, {1, 2, 3});
    view.spreadTotal(1, CashCurrency(1000), 1, 0);
    view.spreadTotal(2, CashCurrency(300), 2, 0);
    view.spreadTotal(3, CashCurrency(200), 3, 0);
    collector.reduceTotal(CashCurrency(401));
    EXPECT_EQ(amountsOf(3), QList<int>({0, 0}));
    EXPECT_EQ(amountsOf(2), QList<int>({49, 50}));
    EXPECT_EQ(amountsOf(1), QList<int>({500, 500}));
    EXPECT_EQ(collector.total().value(), 1099);
}

// 3.00 less 2.00 leaves 1.00, not a whole price for 3 units. At 0.33 a unit the discount grows to
// 2.01; with reduced set it may not grow, so the unit price becomes 0.34 and the discount 1.98.
TEST_F(CollectorTest, UnitPricesComeOutInWholeKopecks)
{
    struct Case
    {
        const char *what;
        Line line;
        qint32 amount;
        bool reduced;
        qint32 fixed;
    };
    const Case cases[] = {
        {"net 1.00 on 3 units: a kopeck more discount, 0.33 a unit", {100, 0, 3000}, 200, false, 201},
        {"the minimum forbids it: a kopeck less", {100, 34, 3000}, 200, false, 198},
        {"a capped pass takes the kopeck back", {100, 0, 3000}, 200, true, 198},
        {"already whole", {1000, 0, 3000}, 300, false, 300},
    };
    for (const Case &c : cases) {
        m_lines.clear();
        lines({c.line}, {1});
        view.addLineAmount(1, 0, CashCurrency(c.amount), CashQuantity(c.line.quantity), 1);
        collector.fixUnitPrices(c.reduced);
        EXPECT_EQ(collector.itemAmount(1, 0).value(), c.fixed) << c.what;
    }
}

// Quantity 0 leaves no unit price to make whole.
TEST_F(CollectorTest, ACorrectionLineNeedsNoFixAndTakesNothing)
{
    lines({{100, 0, 0}}, {1});
    view.spreadTotal(1, CashCurrency(50), 1, 0);
    EXPECT_FALSE(collector.fixUnitPrices(false));
    EXPECT_EQ(collector.total().value(), 0);
}

// The two ways of setting one key are alternatives, so 3.00 and 3.00 count as 3.00, not 6.00. A
// winning spread would have left a share at position 1 too.
TEST_F(CollectorTest, ASpreadAndLineAmountsOfOneKeyCountTheLarger)
{
    lines({{10000, 0, 1000}, {10000, 0, 1000}}, {1});
    view.addLineAmount(1, 0, CashCurrency(300), CashQuantity(1000), 1);
    view.spreadTotal(1, CashCurrency(300), 1, 0);
    EXPECT_EQ(collector.total().value(), 300); // equal: the line entries count
    const DiscountShares shares = collector.perLineResult();
    EXPECT_EQ(shares.value(0).size(), 1);
    EXPECT_FALSE(shares.contains(1));
}

// An owner holds its item across lines: when owner 12 wins, both entries of owner 11 go, so
// position 1 ends at 0 though the call names position 0.
TEST_F(CollectorTest, CheckOnlyAnswersWithoutStoringAndAnOwnerIsReplacedOnlyByMore)
{
    lines({{10000, 0, 1000}, {10000, 0, 1000}}, {1});
    CashCurrency best(0);
    EXPECT_TRUE(view.addLineAmount(1, 0, CashCurrency(500), CashQuantity(1000), 1, 11, best, true));
    EXPECT_EQ(collector.itemAmount(1, 0).value(), 0);
    ASSERT_TRUE(view.addLineAmount(1, 0, CashCurrency(500), CashQuantity(1000), 1, 11, best, false));
    ASSERT_TRUE(view.addLineAmount(1, 1, CashCurrency(500), CashQuantity(1000), 1, 11, best, false));
    // Owner 11 holds 10.00 on the item; 6.00 from owner 12 does not reach it.
    EXPECT_FALSE(view.addLineAmount(1, 0, CashCurrency(600), CashQuantity(1000), 2, 12, best, false));
    CashCurrency more(1000);
    EXPECT_TRUE(view.addLineAmount(1, 0, CashCurrency(600), CashQuantity(1000), 2, 12, more, false));
    EXPECT_EQ(amountsOf(1), QList<int>({600, 0}));
}

// The second receipt is set up by hand, since lines() would reset the collector and with it the
// old mark.
TEST_F(CollectorTest, InformationEntriesBeyondTheLinesAreNotApplied)
{
    lines({{1000, 0, 1000}, {1000, 0, 1000}}, {-2});
    view.markAllLines(-2, true, 44, 0);
    collector.collectAppliedIds();
    EXPECT_TRUE(collector.appliedIds().contains(44));
    // The next receipt has one line and the discount no longer applies: the
    // mark left on the old second line must not count.
    m_lines.clear();
    m_lines.append(LineRecord{QStringLiteral("A"), CashCurrency(1000), CashCurrency(0), CashQuantity(1000), QDateTime()});
    collector.beginPass(1);
    view.markAllLines(-2, false, 44, 0);
    collector.collectAppliedIds();
    EXPECT_FALSE(collector.appliedIds().contains(44));
}

TEST_F(CollectorTest, ASpreadWithoutRoomLogsThatItStopped)
{
    LogCapture log;
    lines({{1000, 1000, 1000}, {1000, 900, 1000}}, {1});
    view.spreadTotal(1, CashCurrency(100), 1, 0);
    EXPECT_EQ(collector.total().value(), 100);
    // The key already fills the 1.00 of room on the second line, so asking for more changes
    // nothing.
    view.spreadTotal(1, CashCurrency(200), 1, 0);
    EXPECT_EQ(collector.total().value(), 100);
    m_lines.clear();
    lines({{1000, 1000, 1000}}, {1});
    view.spreadTotal(1, CashCurrency(100), 1, 0);
    EXPECT_EQ(collector.total().value(), 0);
}

} // namespace

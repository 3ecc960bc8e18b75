/*
 * Checks how raw receipt lines are merged, ordered, totalled and removed in a printed view, and
 * how a single receipt line derives its money values. The helpers build goods and lines, and a
 * small holder appends each line to the raw vector before passing it to the index, so the tests
 * can compare the two. The index also works on that vector through a pointer, because its removals
 * shorten it. Quantities are in thousandths and money in kopecks, so 1250 at a price of 12000
 * gives 15000. The rounding mode is shared state that changes later amounts.
 */
#include "receipt/receiptitemindex.h"

#include "core/roundmethod.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// An empty name becomes "goods " plus the code, so goods with different codes also differ by name
// unless a test passes a name itself.
GoodsRecord goods(const QString &code, qint32 price, qint32 flags = 0, const QString &name = QString())
{
    GoodsRecord g;
    g.code = code;
    g.name = name.isEmpty() ? QStringLiteral("goods ") + code : name;
    g.price = CashCurrency(price);
    g.flags = flags;
    g.vatRate = PerCent(2000);
    return g;
}

ReceiptItem item(const GoodsRecord &g, qint32 quantity, int operationType = 0, int section = 1,
                 const QString &excise = QString(), const QString &product = QString())
{
    return ReceiptItem(g, g.code, excise, CashQuantity(quantity), operationType, section,
                       QDateTime(QDate(2026, 3, 1), QTime(10, 0)), product);
}

// The receipt keeps the raw lines; the index is their printed view.
struct Lines
{
    // The index gets the address of the vector, so `items` has to be declared before `index`:
    // members are constructed in declaration order and destroyed in reverse, which keeps the
    // vector alive for as long as the index exists.
    explicit Lines(int policy) : index(&items, policy) {}
    void add(const ReceiptItem &it)
    {
        items.append(it);
        index.add(it);
    }
    QVector<ReceiptItem> items;
    ReceiptItemIndex index;
};

struct PackingCase
{
    // In the cases below 0 merges nothing, 2 and 4 merge piece and weight goods, and 1 and 3 merge
    // piece goods only. Values such as 7 and -1 give the same line counts as 1.
    int setting;
    int pieceLines;  // lines after two scans of the same piece goods
    int weightLines; // lines after two scans of the same weight goods
};

class PackingPolicy : public ::testing::TestWithParam<PackingCase>
{
};

TEST_P(PackingPolicy, MergesByGoodsKind)
{
    const PackingCase c = GetParam();
    Lines lines(c.setting);
    const GoodsRecord milk = goods(QStringLiteral("1"), 5990);
    // Flag 0x1 is what makes these weight goods; the milk above has no flags and counts as piece
    // goods.
    const GoodsRecord apples = goods(QStringLiteral("2"), 12000, 0x1);
    lines.add(item(milk, 1000));
    lines.add(item(milk, 1000));
    lines.add(item(apples, 1250));
    lines.add(item(apples, 750));
    int milkLines = 0, appleLines = 0;
    for (const ReceiptItem &l : lines.index.view())
        (l.goods.code == QLatin1String("1") ? milkLines : appleLines)++;
    EXPECT_EQ(milkLines, c.pieceLines);
    EXPECT_EQ(appleLines, c.weightLines);
    // Merging must not change the money: 1.250 and 0.750 of the apples give 15000 + 9000 = 24000,
    // and with the milk 35980, whether the view has two, three or four lines.
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 2 * 5990 + 12000 * 2);
    if (c.pieceLines == 1) {
        EXPECT_EQ(lines.index.view().first().quantity.value(), 2000);
        EXPECT_EQ(lines.index.view().first().amount.value(), 2 * 5990);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, PackingPolicy,
                         ::testing::Values(PackingCase{0, 2, 2}, PackingCase{1, 1, 2}, PackingCase{2, 1, 1},
                                           PackingCase{3, 1, 2}, PackingCase{4, 1, 1}, PackingCase{7, 1, 2},
                                           PackingCase{-1, 1, 2}),
                         [](const ::testing::TestParamInfo<PackingCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sign is spelled out: -1 becomes "setting_minus1".
                             return "setting_" + std::string(info.param.setting < 0 ? "minus" : "")
                                    + std::to_string(std::abs(info.param.setting));
                         });

TEST(ReceiptItemIndex, DiscountPerUnitDecidesMergeExceptWithUnknownSetting)
{
    const GoodsRecord milk = goods(QStringLiteral("1"), 5990);
    // The two lines carry 100 and 0 of discount per unit. Setting 1 keeps them apart, while 7
    // merges them, although both settings gave equal line counts in the packing cases.
    for (int setting : {1, 7}) {
        Lines lines(setting);
        ReceiptItem first = item(milk, 1000);
        first.setSum(itemsums::discount(), CashCurrency(100)); // 1.00 per unit from the engine
        lines.add(first);
        lines.add(item(milk, 1000));
        EXPECT_EQ(lines.index.viewSize(), setting == 1 ? 2 : 1) << "setting " << setting;
    }
    // Equal discounts per unit merge, and the sums add up.
    Lines lines(1);
    // The discount belongs to the whole line, so it is compared per unit: 100 on one unit and 200
    // on two units are both 100 per unit. The merged line then carries 100 + 200 = 300.
    ReceiptItem a = item(milk, 1000), b = item(milk, 2000);
    a.setSum(itemsums::discount(), CashCurrency(100));
    b.setSum(itemsums::discount(), CashCurrency(200));
    lines.add(a);
    lines.add(b);
    ASSERT_EQ(lines.index.viewSize(), 1);
    EXPECT_EQ(lines.index.view().first().sum(itemsums::discount()).value(), 300);
}

TEST(ReceiptItemIndex, MarkedLinesNeverMerge)
{
    const GoodsRecord beer = goods(QStringLiteral("7"), 9900);
    // Setting 2 merges the most, so any line that stays separate here does so because of its mark.
    Lines lines(2);
    lines.add(item(beer, 1000, 0, 1, QStringLiteral("EXCISE-1")));
    lines.add(item(beer, 1000)); // no unmarked unit joins an excise-marked line
    lines.add(item(beer, 1000, 0, 1, QString(), QStringLiteral("MARK-1")));
    lines.add(item(beer, 1000)); // joins the plain line
    ASSERT_EQ(lines.index.viewSize(), 3);
    EXPECT_EQ(lines.index.view().at(0).exciseMark, QStringLiteral("EXCISE-1"));
    EXPECT_EQ(lines.index.view().at(0).quantity.value(), 1000);
    // The fourth scan passes over the MARK-1 line added just before it and lands on the plain line
    // at index 1, which grows from 1000 to 2000.
    EXPECT_EQ(lines.index.view().at(1).quantity.value(), 2000);
    EXPECT_EQ(lines.index.view().at(2).productMark, QStringLiteral("MARK-1"));
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 4 * 9900);
}

TEST(ReceiptItemIndex, CorrectionMergesOnlyIntoCorrectionAndLowersTotal)
{
    const GoodsRecord milk = goods(QStringLiteral("1"), 5000);
    Lines lines(1);
    lines.add(item(milk, 3000));
    lines.add(item(milk, 1000, 1));
    // Operation types 1 and 3 both count as corrections, so this line joins the previous one
    // rather than the sale. The merged correction keeps a positive quantity of 2000, and the
    // subtraction happens in the total: 3 * 5000 - 2 * 5000 = 5000.
    lines.add(item(milk, 1000, 3));
    ASSERT_EQ(lines.index.viewSize(), 2);
    EXPECT_EQ(lines.index.view().at(0).quantity.value(), 3000);
    EXPECT_EQ(lines.index.view().at(1).quantity.value(), 2000);
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 5000);
}

TEST(ReceiptItemIndex, SectionsKeepTheirOrderAndTotals)
{
    Lines lines(0);
    // The line asks for section 1 by default, yet it is counted in section 2, whose total becomes
    // 30000 + 500.
    lines.add(item(goods(QStringLiteral("arifmetika"), 30000), 1000)); // always a service payment
    lines.add(item(goods(QStringLiteral("1"), 1000), 1000));
    lines.add(item(goods(QStringLiteral("S"), 500), 1000, 0, 2));
    lines.add(item(goods(QStringLiteral("2"), 2000), 1000));
    const QVector<ReceiptItem> view = lines.index.viewCopy();
    ASSERT_EQ(view.size(), 4);
    EXPECT_EQ(view.at(0).goods.code, QStringLiteral("1"));
    EXPECT_EQ(view.at(1).goods.code, QStringLiteral("2"));
    EXPECT_EQ(view.at(2).goods.code, QStringLiteral("arifmetika"));
    EXPECT_EQ(view.at(3).goods.code, QStringLiteral("S"));
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 3000);
    EXPECT_EQ(lines.index.sectionTotal(2).value(), 30500);
    // Section 0 stands for the whole receipt: 3000 + 30500. A number past the last section, such
    // as 17, reads as 0 instead of failing.
    EXPECT_EQ(lines.index.sectionTotal(0).value(), 33500);
    EXPECT_EQ(lines.index.sectionTotal(17).value(), 0);
    // The end is exclusive: section 1 fills view indexes 0 and 1, so its end is 2. For section 16,
    // which has no lines, it is the view size.
    EXPECT_EQ(lines.index.sectionEnd(1), 2);
    EXPECT_EQ(lines.index.sectionEnd(16), 4);
    // This is a third order. The view starts with "1" and the raw vector has "S" at index 2, but
    // here the service payment comes first and "1" follows at index 2.
    const QVector<ReceiptItem> ordered = lines.index.orderedItems();
    EXPECT_EQ(ordered.at(0).goods.code, QStringLiteral("arifmetika"));
    EXPECT_EQ(ordered.at(2).goods.code, QStringLiteral("1"));
}

TEST(ReceiptItemIndex, MergeAfterLaterSectionsFindsTheRightLine)
{
    // Section 2 lines move whenever goods are added in front of them; the
    // merge lookup must still land on the goods line.
    Lines lines(1);
    const GoodsRecord a = goods(QStringLiteral("A"), 100), b = goods(QStringLiteral("B"), 200);
    lines.add(item(a, 1000));
    lines.add(item(goods(QStringLiteral("S"), 700), 1000, 0, 2));
    // B goes in at index 1 and pushes S from 1 to 2. The next two lines then merge into A at 0 and
    // B at 1, giving quantities 2000 and 3000.
    lines.add(item(b, 1000));
    lines.add(item(a, 1000));
    lines.add(item(b, 2000));
    const QVector<ReceiptItem> view = lines.index.viewCopy();
    ASSERT_EQ(view.size(), 3);
    EXPECT_EQ(view.at(0).quantity.value(), 2000);
    EXPECT_EQ(view.at(1).quantity.value(), 3000);
    EXPECT_EQ(view.at(2).goods.code, QStringLiteral("S"));
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 200 + 600);
}

TEST(ReceiptItemIndex, RemovalsRebuildFromTheRemainingLines)
{
    Lines lines(1);
    const GoodsRecord milk = goods(QStringLiteral("1"), 5000, 0, QStringLiteral("Milk"));
    lines.add(item(milk, 1000));
    lines.add(item(milk, 1000)); // merged into one view line of 2.000
    lines.add(item(goods(QStringLiteral("S"), 700, 0, QStringLiteral("Phone\nline 2")), 1000, 0, 2));
    lines.add(item(goods(QStringLiteral("T"), 300), 1000, 0, 2));

    // One call takes out one raw line, not the whole merged view line: the vector drops from 4 to
    // 3 and the milk line shrinks from 2000 to 1000.
    EXPECT_TRUE(lines.index.removeByName(QStringLiteral("Milk")));
    ASSERT_EQ(lines.items.size(), 3);
    ASSERT_EQ(lines.index.viewSize(), 3);
    EXPECT_EQ(lines.index.view().first().quantity.value(), 1000);
    EXPECT_EQ(lines.index.sectionTotal(1).value(), 5000);

    EXPECT_FALSE(lines.index.removeByName(QStringLiteral("nothing")));
    // Section 0 is valid for totals but not for removal. 17 is out of range, and 3 is refused
    // because it holds no lines.
    EXPECT_FALSE(lines.index.removeSection(0));
    EXPECT_FALSE(lines.index.removeSection(17));
    EXPECT_FALSE(lines.index.removeSection(3));
    EXPECT_TRUE(lines.index.removeSection(2));
    EXPECT_EQ(lines.items.size(), 1);
    EXPECT_EQ(lines.index.viewSize(), 1);
    EXPECT_EQ(lines.index.sectionTotal(2).value(), 0);
    EXPECT_EQ(lines.index.sectionEnd(16), 1);
}

TEST(ReceiptItemIndex, FindByCodeGivesTheFirstRawLine)
{
    Lines lines(0);
    lines.add(item(goods(QStringLiteral("1"), 100), 1000));
    lines.add(item(goods(QStringLiteral("2"), 200), 1000));
    lines.add(item(goods(QStringLiteral("2"), 300), 1000));
    ReceiptItem found;
    int position = -1;
    // Only the code decides the match: the probe is priced 999, yet the line found is the earlier
    // of the two with code "2", priced 200.
    ASSERT_TRUE(lines.index.findByCode(item(goods(QStringLiteral("2"), 999), 1000), found, position));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(found.goods.price.value(), 200);
    EXPECT_FALSE(lines.index.findByCode(item(goods(QStringLiteral("9"), 1), 1000), found, position));
}

TEST(ReceiptItemIndex, OverflowProjectionCoversLineSectionAndReceipt)
{
    Lines lines(1);
    const GoodsRecord dear = goods(QStringLiteral("1"), 1000000000); // 10 000 000.00
    // The receipt now stands at 2000000000, against a qint32 maximum of 2147483647. The checks
    // below only project and add nothing, so they are all judged against this same amount.
    lines.add(item(dear, 2000));
    EXPECT_TRUE(lines.index.wouldOverflow(item(dear, 1000)));      // merged line of 3 units
    EXPECT_FALSE(lines.index.wouldOverflow(item(dear, 1000, 1)));  // a correction lowers the total
    EXPECT_TRUE(lines.index.wouldOverflow(item(goods(QStringLiteral("2"), 200000000), 1000))); // section total
    EXPECT_TRUE(lines.index.wouldOverflow(item(goods(QStringLiteral("3"), 2147483647), 2000))); // the line itself
    // Section 2 alone would hold just 200000000, which fits; the receipt total of 2200000000 does
    // not. The last check stays within the limit at 2100000000.
    EXPECT_TRUE(lines.index.wouldOverflow(item(goods(QStringLiteral("4"), 200000000), 1000, 0, 2))); // receipt total
    EXPECT_FALSE(lines.index.wouldOverflow(item(goods(QStringLiteral("5"), 100000000), 1000)));
}

TEST(ReceiptItem, DerivedValues)
{
    ReceiptItem it = item(goods(QStringLiteral("1"), 400), 3000);
    EXPECT_EQ(it.amount.value(), 1200);
    EXPECT_EQ(it.netPrice().value(), 400);
    it.setSum(itemsums::discount(), CashCurrency(200));
    EXPECT_EQ(it.netSum().value(), 1000);
    // Net price is the net sum spread over the quantity: 1000 / 3 = 333.33, rounded to 333. The
    // VAT is contained in the net sum, so at 20 % it is 1000 * 20 / 120 = 166.67, rounded to 167.
    EXPECT_EQ(it.netPrice().value(), 333);
    EXPECT_EQ(it.vatOfNetSum().value(), 167);
    // A fixed price takes precedence over the calculated 333.
    it.setFixedPrice(CashCurrency(350));
    EXPECT_EQ(it.netPrice().value(), 350);
    EXPECT_EQ(it.itemAttribute(), -1);
    it.setPrintAttribute(0x1FF);
    EXPECT_EQ(it.printAttribute(), 0xFF);

    // When bits overlap the lower one decides: 0x30 gives the code for 0x10 and not for 0x20, and
    // 0x60 gives the same code as 0x20. Without any of these bits the code is 1.
    struct { qint32 flags; int code; } kinds[] = {{0x30, 1}, {0x60, 2}, {0x40, 4}, {0, 1}, {0x20, 2}};
    for (const auto &k : kinds)
        EXPECT_EQ(item(goods(QStringLiteral("1"), 1, k.flags), 1000).flagKindCode(), k.code) << k.flags;

    EXPECT_EQ(item(goods(QStringLiteral("1"), 1), 1000, 1).flags, 1);
    EXPECT_EQ(item(goods(QStringLiteral("1"), 1), 1000, 3).flags, 1);
    EXPECT_EQ(item(goods(QStringLiteral("1"), 1), 1000, 2).flags, 0);
}

TEST(ReceiptItem, CopyRecomputesAmountUnderTheRoundingMode)
{
    // 1001 for half a unit is 500.5, so the rounding mode shows in the result: 500 rounded down,
    // 501 rounded half up. Both the copy constructor and assignment recalculate, so copying a line
    // after a mode change can change its amount.
    ReceiptItem it = item(goods(QStringLiteral("1"), 1001), 500);
    setRoundMethod(ROUND_DOWN);
    ReceiptItem copy = it;
    EXPECT_EQ(copy.amount.value(), 500);
    setRoundMethod(ROUND_45);
    copy = it;
    EXPECT_EQ(copy.amount.value(), 501);
}

TEST(ReceiptItem, MoneyFromDouble)
{
    // 0.29 has no exact binary form and must still give 29. Values beyond the qint32 range stop at
    // its limits instead of wrapping. The minimum is written as a subtraction because 2147483648
    // does not fit a 32-bit int.
    struct { double x; qint32 kopecks; } cases[] = {
        {1.0, 100}, {0.333, 33}, {0.335, 33}, {0.29, 29}, {2.675, 267}, {-1.5, -149}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto &c : cases)
        EXPECT_EQ(moneyFromDouble(c.x).value(), c.kopecks) << c.x;
}

} // namespace

/*
 * Drives a Receipt through registration, discounts, payments, refunds and printing views, and
 * checks the sums, messages and saves that follow. Tests on the ReceiptTest fixture use a receipt
 * bound to a state file in a scratch folder; reg() feeds scans to registerItem, which checks the
 * line, adds an item, runs the discount engine for a sale and saves. Items keep one entry per
 * accepted scan, while the view of the item index merges them into print lines, so item positions
 * and print lines have to be counted separately. Amounts are in kopecks and quantities in
 * thousandths.
 */
#include "receipt/receipt.h"

#include "core/roundmethod.h"
#include "core/basestoring.h"
#include "receipt/goodscatalogue.h"
#include "receipt/nodiscountengine.h"
#include "receipt/paymenttypes.h"
#include "receipt/receiptitemindex.h"
#include "support/testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// With the defaults this is an article sold by the piece and taxed at 20 %, as rates are in
// hundredths of a percent. The name is built from the code, and the refusal message for a whole
// weight quotes it.
GoodsRecord goods(const QString &code, qint32 price, qint32 flags = 0, qint32 vat = 2000)
{
    GoodsRecord g;
    g.code = code;
    g.name = QStringLiteral("Goods ") + code;
    g.price = CashCurrency(price);
    g.flags = flags;
    g.vatRate = PerCent(vat);
    return g;
}

// Without this flag goods are sold by the piece, and a fractional quantity such as 1500 is stopped
// by check 6.
const qint32 Weight = 0x1;

// Takes every code it is offered.
class AcceptingEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // Lets addDiscountCode succeed; runCount still comes from the base class.
    bool offerCode(const QString &, const QDateTime &) override { return true; }
};

class ReceiptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rounding method is global and TotalsByRoundingMode changes it, so it is set both
        // before and after each test.
        setRoundMethod(ROUND_45);
        // Nothing has been saved under this path yet, so the call succeeds on a missing file and
        // ties the receipt to the path for later saves.
        ASSERT_TRUE(receipt.restoreFromFile(dir.path() + QStringLiteral("/cheque")));
    }
    void TearDown() override { setRoundMethod(ROUND_45); }

    // A quantity of 1000 is one piece. The operation is 0 for a sale, 1 to take sold goods back
    // out of the receipt and 2 for a return. With skip set the usual checks are left out, but the
    // overflow check stays.
    bool reg(const GoodsRecord &g, qint32 quantity, int operation = 0, bool manual = false, bool skip = false,
             const QString &excise = QString(), const QString &mark = QString())
    {
        return receipt.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation,
                                    manual, skip, excise, mark, -1, 0, QString());
    }

    // Declared before the receipt and so destroyed after it: the folder outlives the object that
    // saves into it.
    testsupport::ScratchDir dir;
    Receipt receipt{nullptr, 1, nullptr};
};

struct Refusal
{
    const char *what;
    qint32 price;
    qint32 quantity;
    qint32 flags;
    bool manual;
    int code;
    const char *message;
    // True for a warning that confirmCheck can pass, false for a plain refusal.
    bool confirmable;
};

class RegistrationRefusal : public ReceiptTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RegistrationRefusal, GivesCodeAndMessageAndLeavesReceiptUnchanged)
{
    const Refusal c = GetParam();
    // The limits are in whole pieces while registered quantities are in thousandths, so 25000 is
    // 25 and exceeds 20, and 1000000 just reaches 1000.
    receipt.setCheckOption(4, 20);   // MaxAllowedQty
    receipt.setCheckOption(5, 1000); // ProhibitedQty
    QSignalSpy writes(&receipt, &BaseCheque::signalWriteError);
    EXPECT_FALSE(reg(goods(QStringLiteral("100"), c.price, c.flags), c.quantity, 0, c.manual));
    QString message;
    bool confirmable = true;
    EXPECT_EQ(receipt.lastCheckResult(message, confirmable), c.code);
    EXPECT_EQ(message, QString::fromUtf8(c.message));
    EXPECT_EQ(confirmable, c.confirmable);
    EXPECT_EQ(receipt.itemCount(), 0);
    EXPECT_EQ(receipt.sectionTotal(0).value(), 0);
}

// Some rows meet more than one check, and the expected code shows which comes first: 1000000 is
// over 20 as well as at 1000, and code 4 wins over 5. The zero sum comes from 1 kopeck * 0.001 =
// 0.001, which rounds to 0. The whole weight row needs manual set, since an untyped whole quantity
// passes.
INSTANTIATE_TEST_SUITE_P(
    Codes, RegistrationRefusal,
    ::testing::Values(
        Refusal{"zero price", 0, 1000, 0, false, 1, "Попытка продажи товара с нулевой ценой", false},
        Refusal{"negative price", -100, 1000, 0, false, 1, "Попытка продажи товара с невалидной ценой", false},
        Refusal{"zero quantity", 100, 0, 0, false, 2, "Попытка продажи товара с нулевым количеством", false},
        Refusal{"negative quantity", 100, -1000, 0, false, 2, "Попытка продажи товара с невалидным количеством", false},
        Refusal{"zero sum", 1, 1, Weight, false, 3, "Продажа с нулевой суммой", false},
        Refusal{"prohibited", 100, 1000000, Weight, false, 4,
                "Установлен запрет на продажу товара с количеством 1000.000 и более", false},
        Refusal{"large quantity", 100, 25000, 0, false, 5, "Попытка продать товар с количеством 25.000", true},
        Refusal{"fractional pieces", 100, 1500, 0, false, 6, "Попытка продажи штучного товара с дробным количеством",
                false},
        Refusal{"whole weight", 100, 2000, Weight, true, 7,
                "Goods 100\nПопытка продажи весового товара  с целым количеством: 2.000", true},
        Refusal{"sum overflow", 2147483647, 2000, 0, false, 11, "Превышена максимальная сумма для продажи", false}),
    [](const ::testing::TestParamInfo<Refusal> &info) {
        // GoogleTest does not allow spaces in test names: zero price becomes zero_price.
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(ReceiptTest, WarningsPassOnceConfirmed)
{
    receipt.setCheckOption(4, 20);
    const GoodsRecord g = goods(QStringLiteral("1"), 100);
    EXPECT_FALSE(reg(g, 25000));
    receipt.confirmCheck(5);
    EXPECT_TRUE(reg(g, 25000));
    EXPECT_EQ(receipt.itemCount(), 1);
    // A return is not limited.
    EXPECT_TRUE(reg(g, 30000, 2));

    receipt.setCheckOption(2, 0); // FractalQtyCheck off: only a warning
    EXPECT_FALSE(reg(g, 1500));
    QString message;
    bool confirmable = false;
    EXPECT_EQ(receipt.lastCheckResult(message, confirmable), 6);
    EXPECT_TRUE(confirmable);
    receipt.confirmCheck(6);
    EXPECT_TRUE(reg(g, 1500));

    // Weight goods typed as a whole number warn only when the quantity was typed.
    EXPECT_TRUE(reg(goods(QStringLiteral("2"), 100, Weight), 2000, 0, false));
}

TEST_F(ReceiptTest, ZeroChecksCanBeSwitchedOff)
{
    receipt.setCheckOption(0, 0);
    receipt.setCheckOption(1, 0);
    // A zero price also gives a zero sum; with both options off neither refusal 1 nor refusal 3
    // stops the line.
    EXPECT_TRUE(reg(goods(QStringLiteral("1"), 0), 1000));
    EXPECT_EQ(receipt.itemCount(), 1);
}

TEST_F(ReceiptTest, OverflowIsRefusedEvenWithoutChecks)
{
    const GoodsRecord dear = goods(QStringLiteral("1"), 1000000000);
    // 1000000000 * 2 = 2000000000 still fits in a signed 32-bit number; one more piece would make
    // 3000000000.
    EXPECT_TRUE(reg(dear, 2000, 0, false, true));
    // A merge into the line would pass 2 147 483 647 kopecks.
    EXPECT_FALSE(reg(dear, 1000, 0, false, true));
    QString message;
    bool confirmable = true;
    EXPECT_EQ(receipt.lastCheckResult(message, confirmable), 11);
    EXPECT_EQ(message, QStringLiteral("Превышена максимальная сумма для продажи"));
    // So would the section total with new goods.
    EXPECT_FALSE(reg(goods(QStringLiteral("2"), 200000000), 1000, 0, false, true));
    // The second goods alone would fit, but 2000000000 + 200000000 = 2200000000 passes the limit.
    // Both refused scans leave the first item as it was.
    EXPECT_EQ(receipt.itemCount(), 1);
    EXPECT_EQ(receipt.sectionTotal(1).value(), 2000000000);
}

TEST_F(ReceiptTest, ExciseMarkedSaleIsOneBottleAndPriceIsTakenOver)
{
    const GoodsRecord vodka = goods(QStringLiteral("5"), 50000);
    // Three are asked for, but the excise mark E1 stands for one bottle, so the quantity becomes
    // 1000.
    EXPECT_TRUE(reg(vodka, 3000, 0, false, false, QStringLiteral("E1")));
    EXPECT_EQ(receipt.itemAt(0).quantity.value(), 1000);
    EXPECT_FALSE(reg(vodka, 1000, 0, false, false, QStringLiteral("E1")));
    QString message;
    bool confirmable = true;
    EXPECT_EQ(receipt.lastCheckResult(message, confirmable), 12);

    // The same code at another price, without an excise mark, takes over the 50000 of the line
    // already there. It becomes item 1, since the refused scan added none.
    GoodsRecord dearer = vodka;
    dearer.price = CashCurrency(52000);
    EXPECT_TRUE(reg(dearer, 1000));
    EXPECT_EQ(receipt.itemAt(1).goods.price.value(), 50000);

    // Goods with several price variants keep the price of each scan.
    GoodsRecord variants = goods(QStringLiteral("6"), 1000);
    // Two entries are enough to count as several variants; the scan at 1200 then becomes item 3
    // with its own price, beside item 2 at 1000.
    variants.prices.insert(0, PriceVariant());
    variants.prices.insert(1, PriceVariant());
    EXPECT_TRUE(reg(variants, 1000));
    variants.price = CashCurrency(1200);
    EXPECT_TRUE(reg(variants, 1000));
    EXPECT_EQ(receipt.itemAt(3).goods.price.value(), 1200);
}

// Expected sums in kopecks; the total is after the correction, and the VAT is the part contained
// in the price, not added to it.
struct TotalsCase
{
    RoundMethod mode;
    qint32 total;
    qint32 vat10;
    qint32 vat20;
};

class TotalsByRoundingMode : public ReceiptTest, public ::testing::WithParamInterface<TotalsCase>
{
};

TEST_P(TotalsByRoundingMode, CorrectionIsLeftOutOfVat)
{
    const TotalsCase c = GetParam();
    setRoundMethod(c.mode);
    ASSERT_TRUE(reg(goods(QStringLiteral("A"), 1999, Weight, 2000), 333));  // 665.667 kopecks
    ASSERT_TRUE(reg(goods(QStringLiteral("B"), 1001, Weight, 1000), 500));  // 500.5 kopecks
    ASSERT_TRUE(reg(goods(QStringLiteral("C"), 10000, 0, 2000), 2000));
    // Takes one of the two pieces of C back.
    ASSERT_TRUE(reg(goods(QStringLiteral("C"), 10000, 0, 2000), 1000, 1));
    EXPECT_TRUE(receipt.hasCorrections());
    // Rounding down gives 665 + 500 + 10000 = 11165. ROUND_45 and ROUND_UP both give 666 + 501 +
    // 10000 = 11167, and ROUND_5 turns 500.5 into 500 for 11166.
    EXPECT_EQ(receipt.sectionTotal(1).value(), c.total);
    EXPECT_EQ(receipt.receiptTotal(0).value(), c.total);
    const QMap<PerCent, CashCurrency> vat = receipt.vatSumsByRate();
    ASSERT_EQ(vat.size(), 2);
    // 500 * 10 / 110 = 45.45 gives 45, and 501 * 10 / 110 = 45.55 gives 46, so this sum shows
    // which way line B was rounded.
    EXPECT_EQ(vat.value(PerCent(1000)).value(), c.vat10);
    // Line A and the remaining piece of C: 10666 * 20 / 120 = 1777.67, so 1778.
    EXPECT_EQ(vat.value(PerCent(2000)).value(), c.vat20);
    // The taken-back piece and the correction line are out of the sold view.
    const Receipt::ItemMap plain = receipt.itemsByPosition(false);
    CashQuantity sold(0);
    for (const ReceiptItem &it : plain)
        if (it.goods.code == QLatin1String("C"))
            sold += it.quantity;
    EXPECT_EQ(sold.value(), 1000);
}

std::string roundingModeName(const ::testing::TestParamInfo<TotalsCase> &info)
{
    // Indexed by the enum value, so the names must stay in the order of the RoundMethod constants.
    const char *names[] = {"RoundDown", "Round45", "RoundUp", "Round5"};
    return names[info.param.mode];
}

INSTANTIATE_TEST_SUITE_P(Modes, TotalsByRoundingMode,
                         ::testing::Values(TotalsCase{ROUND_DOWN, 11165, 45, 1778}, TotalsCase{ROUND_45, 11167, 46, 1778},
                                           TotalsCase{ROUND_UP, 11167, 46, 1778}, TotalsCase{ROUND_5, 11166, 45, 1778}),
                         roundingModeName);

TEST_F(ReceiptTest, DiscountBeyondTotalLeavesZero)
{
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 1000), 1000));
    receipt.applyDiscountShares(CashCurrency(5000), DiscountShares());
    // 1000 - 5000 is cut off at 0; the section total is taken before the discount and stays 1000.
    EXPECT_EQ(receipt.receiptTotal(0).value(), 0);
    EXPECT_EQ(receipt.sectionTotal(0).value(), 1000);
}

TEST_F(ReceiptTest, DiscountSharesLandOnItemsAndRebuildTheView)
{
    const GoodsRecord milk = goods(QStringLiteral("1"), 5000);
    ASSERT_TRUE(reg(milk, 1000));
    ASSERT_TRUE(reg(goods(QStringLiteral("2"), 3000), 1000));
    DiscountShares shares;
    // Keyed by item position. The third member tells shares apart: -1 lands in the change rounding
    // sum, 7 does not, and both count towards the item's discount of 1030.
    shares[0] = {DiscountShare{CashCurrency(1000), CashQuantity(1000), 7},
                 DiscountShare{CashCurrency(30), CashQuantity(1000), -1}};
    receipt.applyDiscountShares(CashCurrency(1030), shares);
    EXPECT_EQ(receipt.itemDiscount(0).value(), 1030);
    EXPECT_EQ(receipt.itemAt(0).sum(itemsums::changeRound()).value(), 30);
    EXPECT_EQ(receipt.itemDiscount(1).value(), 0);
    EXPECT_EQ(receipt.receiptTotal(0).value(), 8000 - 1030);
    // The run after the next scan hands back no shares: every item's sums are
    // cleared and the view is rebuilt, so the two milk scans share a line.
    ASSERT_TRUE(reg(milk, 1000));
    EXPECT_EQ(receipt.itemCount(), 3);
    EXPECT_EQ(receipt.printLineCount(), 2);
    EXPECT_EQ(receipt.itemIndex().view().first().quantity.value(), 2000);
    EXPECT_EQ(receipt.itemDiscount(0).value(), 0);
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
}

// The view is rebuilt after a discount run only when some line's sums
// changed; whatever the run, the view afterwards must be the one a full
// rebuild makes of the items.
TEST_F(ReceiptTest, ViewAfterEveryDiscountRunIsTheRebuiltOne)
{
    // Turns a view into text so that two views can be compared in one step and a mismatch is
    // readable. Fields not printed here are not compared.
    auto lines = [](const QVector<ReceiptItem> &view) {
        QStringList out;
        for (const ReceiptItem &item : view)
            out << QStringLiteral("%1 x%2 =%3 -%4")
                       .arg(item.goods.code)
                       .arg(item.quantity.value())
                       .arg(item.amount.value())
                       .arg(item.sum(itemsums::discount()).value());
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    auto rebuilt = [&] {
        // The index works on the vector it is pointed at, so it gets a copy of the items and the
        // receipt's own index is not touched.
        QVector<ReceiptItem> items = receipt.items();
        ReceiptItemIndex fresh(&items, 1);
        fresh.rebuild();
        return lines(fresh.view());
    };
    const GoodsRecord milk = goods(QStringLiteral("1"), 5000);
    const GoodsRecord bread = goods(QStringLiteral("2"), 3000);
    const GoodsRecord cheese = goods(QStringLiteral("3"), 70000, Weight);
    ASSERT_TRUE(reg(milk, 1000));
    ASSERT_TRUE(reg(bread, 1000));
    ASSERT_TRUE(reg(milk, 1000));
    ASSERT_TRUE(reg(cheese, 350));
    ASSERT_TRUE(reg(cheese, 350));
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());
    // The two milk scans share a line, but the two cheese scans, sold by weight, do not: 1 + 1 + 2
    // = 4.
    EXPECT_EQ(receipt.printLineCount(), 4);

    DiscountShares shares;
    // Position 2 is the second milk scan, so the first milk scan stays without a discount.
    shares[2] = {DiscountShare{CashCurrency(500), CashQuantity(1000), 7}};
    receipt.applyDiscountShares(CashCurrency(500), shares);
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());
    // The same shares again change nothing.
    receipt.applyDiscountShares(CashCurrency(500), shares);
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());
    // The next scan's run takes the share back.
    ASSERT_TRUE(reg(milk, 1000));
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());
    EXPECT_EQ(receipt.itemIndex().view().first().quantity.value(), 3000);

    // A line without a goods code is left out of a rebuilt view.
    GoodsRecord nameless = goods(QString(), 100);
    receipt.appendItem(ReceiptItem(nameless, QString(), QString(), CashQuantity(1000), 0, 1,
                                   QDateTime::currentDateTime(), QString()));
    receipt.applyDiscountShares(CashCurrency(0), DiscountShares());
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());

    ASSERT_TRUE(receipt.removeItemByCodeAndQuantity(bread.code, CashQuantity(1000)));
    receipt.applyDiscountShares(CashCurrency(0), DiscountShares());
    EXPECT_EQ(lines(receipt.itemIndex().view()), rebuilt());
    // One milk and two cheese lines; bread is removed and the item without a code is not counted.
    EXPECT_EQ(receipt.printLineCount(), 3);
}

TEST_F(ReceiptTest, EveryRegistrationRunsTheEngineAndSaves)
{
    // The cast relies on a Receipt starting with a NoDiscountEngine until setDiscountEngine
    // replaces it.
    auto *engine = static_cast<NoDiscountEngine *>(receipt.discountEngine());
    // Counted from a baseline, so runs made before this point do not matter.
    const int runs = engine->runCount();
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 100), 1000));
    EXPECT_EQ(engine->runCount(), runs + 1);
    // A refund receipt does not run the engine.
    Receipt refund(nullptr, 1, nullptr);
    auto *other = static_cast<NoDiscountEngine *>(refund.discountEngine());
    refund.registerItem(QStringLiteral("1"), goods(QStringLiteral("1"), 100), CashQuantity(1000), CashierRecord(),
                        RightsEntry(), 2, false, false, QString(), QString(), -1, 0, QString());
    EXPECT_EQ(refund.receiptType(), 1);
    EXPECT_EQ(other->runCount(), 0);
}

TEST_F(ReceiptTest, SetItemQuantitySavesOnlyWhenChanged)
{
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 250), 1000));
    // Reads the same state file from outside the receipt. setName has to be repeated before each
    // reading to pick up the file's current state, and the sequence number grows by one when a
    // changed quantity is saved.
    BaseStoring probe;
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    const quint32 before = probe.sequence();
    receipt.setItemQuantity(0, CashQuantity(1000));
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    EXPECT_EQ(probe.sequence(), before);
    receipt.setItemQuantity(0, CashQuantity(3000));
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    EXPECT_EQ(probe.sequence(), before + 1);
    EXPECT_EQ(receipt.sectionTotal(1).value(), 750);
    receipt.setItemQuantity(5, CashQuantity(1000)); // ignored, logged
    receipt.selectItemByCode(QStringLiteral("1"), CashQuantity(2000));
    EXPECT_EQ(receipt.itemQuantity(0).value(), 2000);
}

TEST_F(ReceiptTest, OutOfRangePositionsGiveDefaults)
{
    EXPECT_TRUE(receipt.itemAt(0).goods.code.isEmpty());
    EXPECT_TRUE(receipt.itemAtOrEmpty(-1).goods.code.isEmpty());
    EXPECT_EQ(receipt.itemDiscount(3).value(), 0);
    EXPECT_EQ(receipt.itemQuantity(-2).value(), 0);
    EXPECT_FALSE(receipt.isWeightItem(0));
    EXPECT_EQ(receipt.lastItemAmount().value(), 0);
    EXPECT_TRUE(receipt.documentTypeName().isEmpty());
    receipt.setReceiptType(4);
    EXPECT_TRUE(receipt.documentTypeName().isEmpty());
    EXPECT_EQ(receipt.sectionTotal(17).value(), 0);
}

TEST_F(ReceiptTest, ApprovalOnlyWithNonCashAmount)
{
    addPaymentType(QStringLiteral("Карта"), 2, 1, false);
    PaymentSet cash;
    cash.setAmount(0, CashCurrency(15000));
    EXPECT_FALSE(receipt.setApproved(cash));
    EXPECT_FALSE(receipt.hasNonCashPayment());
    PaymentSet card;
    card.setAmount(1, CashCurrency(15000));
    EXPECT_TRUE(receipt.setApproved(card));
    EXPECT_EQ(receipt.activePaymentSet(), card);
    EXPECT_FALSE(receipt.setApproved(cash));
    // The refused cash set does not replace the approved one, which stays until reset().
    EXPECT_EQ(receipt.activePaymentSet(), card);
    receipt.reset();
    EXPECT_EQ(receipt.activePaymentSet().total().value(), 0);
}

TEST_F(ReceiptTest, ResetKeepsCashierAndShiftAndMakesNewUuid)
{
    CashierRecord cashier(QString(), 3, QStringLiteral("000000000003"));
    // The name has two spaces: cashierName() gives them back as entered, while the name in
    // cashier() has them joined into one.
    cashier.name = QStringLiteral("Ivanova  A.");
    receipt.setCashier(cashier, QStringLiteral("c"));
    receipt.setShiftId(QStringLiteral("260301"));
    receipt.setCashNumber(7);
    receipt.setDocumentNumber(12345);
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 100), 1000));
    const QString uuid = receipt.receiptUuid();
    EXPECT_EQ(uuid.size(), 36);
    receipt.reset();
    EXPECT_EQ(receipt.itemCount(), 0);
    EXPECT_NE(receipt.receiptUuid(), uuid);
    EXPECT_EQ(receipt.cashierName(), QStringLiteral("Ivanova  A."));
    EXPECT_EQ(receipt.cashier().name, QStringLiteral("Ivanova A."));
    EXPECT_EQ(receipt.shiftId(), QStringLiteral("260301"));
    // Shift 260301, cash number 7 as two digits, then the last four digits of document 12345.
    // These values are still there after reset().
    EXPECT_EQ(receipt.documentId(), QStringLiteral("260301072345"));
    receipt.setShiftId(QStringLiteral("26x301"));
    EXPECT_EQ(receipt.documentId(), QStringLiteral("000000072345"));
}

TEST_F(ReceiptTest, ChangeRoundGoesToHighestVatThenLargestAmount)
{
    ASSERT_TRUE(reg(goods(QStringLiteral("A"), 90000, 0, 1000), 1000));
    ASSERT_TRUE(reg(goods(QStringLiteral("B"), 1000, 0, 2000), 1000));
    ASSERT_TRUE(reg(goods(QStringLiteral("C"), 2000, 0, 2000), 1000));
    ASSERT_TRUE(reg(goods(QStringLiteral("D"), 2000, 0, 2000), 1000));
    ASSERT_TRUE(reg(goods(QStringLiteral("E"), 5000, 0x40, 2000), 1000));
    // A is larger but taxed lower, and E, the largest at 20 %, is passed over because of flag
    // 0x40. C and D tie at 2000, and the earlier one wins.
    EXPECT_EQ(receipt.getIndexForRound(CashCurrency(30)), 2);
    Receipt none(nullptr, 1, nullptr);
    none.appendItem(ReceiptItem(goods(QStringLiteral("X"), 100, 0x08), QString(), QString(), CashQuantity(1000), 0, 1,
                                QDateTime::currentDateTime(), QString()));
    // The one item carries flag 0x08, so no position can take the rounding.
    EXPECT_EQ(none.getIndexForRound(CashCurrency(30)), -1);
}

TEST_F(ReceiptTest, FixedChangeRoundPrintLines)
{
    QVector<ReceiptItem> items;
    ReceiptItem split(goods(QStringLiteral("1"), 3400), QString(), QString(), CashQuantity(3000), 0, 1,
                      QDateTime::currentDateTime(), QString());
    split.setSum(itemsums::discount(), CashCurrency(200)); // 102.00 - 2.00 = 100.00 over 3 units
    split.setSum(itemsums::changeRound(), CashCurrency(3));
    ReceiptItem tooSmall(goods(QStringLiteral("2"), 10), QString(), QString(), CashQuantity(5000), 0, 1,
                         QDateTime::currentDateTime(), QString());
    tooSmall.setSum(itemsums::discount(), CashCurrency(1)); // 0.49 for 5 units cannot be re-priced
    tooSmall.setSum(itemsums::changeRound(), CashCurrency(4));
    items << split << tooSmall;
    const Receipt::ItemMap lines = receipt.itemsWithFixedChangeRound(items);
    ASSERT_EQ(lines.size(), 3);
    // 10000 / 3 = 3333.33, so two units cost 3333 and one 3334: 6666 + 3334 = 10000. The line no
    // longer needs a change rounding share.
    EXPECT_EQ(lines[0].fixedPrice.value(), 3333);
    EXPECT_EQ(lines[0].quantity.value(), 2000);
    EXPECT_EQ(lines[1].fixedPrice.value(), 3334);
    EXPECT_EQ(lines[1].quantity.value(), 1000);
    EXPECT_EQ(lines[0].sum(itemsums::changeRound()).value(), 0);
    EXPECT_EQ(lines[2].quantity.value(), 5000);
    EXPECT_EQ(lines[2].fixedPrice.value(), 0);
    // Just the 4 of the second item remain, as the 3 of the first went into the new prices.
    EXPECT_EQ(receipt.fixedChangeRoundAmount().value(), 4);

    // The last argument is the line width: name and amount are pushed apart with spaces to 30
    // characters.
    EXPECT_EQ(Receipt::receiptDiscountLines(CashCurrency(30), CashCurrency(1030), 30),
              QStringList({QStringLiteral("СКИДКА                  =10.30"), QStringLiteral("в т.ч. округление чека   =0.30")}));
    EXPECT_TRUE(Receipt::receiptDiscountLines(CashCurrency(0), CashCurrency(0), 30).isEmpty());
}

TEST_F(ReceiptTest, LoyaltyProxyExchangesKeepTheirData)
{
    // The text holds a backslash and the letter n, which splits the lines; the real line break in
    // the next text does not.
    receipt.setRouletteResult(true, 5, QStringLiteral("A\\nB"));
    EXPECT_EQ(receipt.roulettePercent(), 5);
    EXPECT_EQ(receipt.rouletteLines(), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    receipt.setRouletteResult(true, 6, QStringLiteral("A\nB"));
    EXPECT_EQ(receipt.rouletteLines(), QStringList({QStringLiteral("A\nB")}));

    receipt.addNewBarcodeRequest(QStringLiteral("t1"), 30, 5, 1, 11);
    receipt.addNewBarcodeRequest(QStringLiteral("t2"), 60, 7, 2, 22);
    EXPECT_TRUE(receipt.isNewBarcodePending());
    QSet<qint64> keys;
    // Walks through both requests. The keys go into a set because their order is not checked, and
    // past the last request the key is 0.
    while (receipt.hasNextNewBarcodeRequest()) {
        keys.insert(receipt.newBarcodeKey());
        receipt.nextNewBarcodeRequest();
    }
    EXPECT_EQ(keys, QSet<qint64>({11, 22}));
    EXPECT_EQ(receipt.newBarcodeKey(), 0);
    receipt.setNewBarcodeResult(true, QStringLiteral("2900001"), QDateTime(QDate(2026, 3, 1), QTime(12, 0)), 22);
    EXPECT_FALSE(receipt.isNewBarcodePending());
    EXPECT_EQ(receipt.newBarcode(22), QStringLiteral("2900001"));

    // A refused discount barcode is not replayed any more, but stays listed.
    auto *engine = new AcceptingEngine(&receipt);
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("BC1")));
    receipt.setScannedDiscountBarcode(QStringLiteral("BC1"));
    EXPECT_TRUE(receipt.isDiscountBarcodePending());
    receipt.setDiscountBarcodeResult(false, 0, 0);
    EXPECT_FALSE(receipt.isDiscountBarcodePending());
    // Codes are filed under the number of items at the time of the scan, here 0.
    EXPECT_TRUE(receipt.codesByItemCount().value(0).isEmpty());
    EXPECT_EQ(receipt.discountCodes(), QStringList({QStringLiteral("BC1")}));
}

TEST_F(ReceiptTest, RefundReceiptNeverRunsTheEngine)
{
    auto *engine = new AcceptingEngine(&receipt);
    // Ownership passes to the receipt; the raw pointer stays usable for runCount as long as the
    // receipt keeps this engine.
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 100), 1000, 2));
    const int runs = engine->runCount();
    EXPECT_TRUE(receipt.addDiscountCode(QStringLiteral("X")));
    receipt.processDiscount(false, false);
    receipt.reapplyDiscounts();
    EXPECT_EQ(engine->runCount(), runs);
}

TEST_F(ReceiptTest, PaperReceiptDecision)
{
    // Decision 1 prints, 2 does not, and 0 stays open until the cashier chooses. An unknown mode
    // prints, and NOADRESS prints only without an address.
    struct { const char *mode; bool address; int choice; int decision; } cases[] = {
        {"ALWAYS", true, 0, 1}, {"whatever", false, 0, 1}, {"NEVER", false, 0, 2}, {"NOADRESS", true, 0, 2},
        {"NOADRESS", false, 0, 1}, {"CASHIERCHOISE", false, 0, 0}, {"CASHIERCHOISE", false, 2, 2}};
    for (const auto &c : cases) {
        Receipt r(nullptr, 1, nullptr);
        r.setPrintMode(QString::fromLatin1(c.mode));
        if (c.address)
            r.setCustomerAddress(QStringLiteral("+79990000000"));
        if (c.choice)
            r.setCashierPrintChoice(c.choice);
        EXPECT_EQ(r.paperReceiptDecision(), c.decision) << c.mode;
    }
}

TEST_F(ReceiptTest, ItemViewsForPrintingRefundsAndServicePayments)
{
    const GoodsRecord cig = goods(QStringLiteral("C"), 20000);
    QVector<ReceiptItem> items;
    for (int i = 0; i < 3; ++i)
        items << ReceiptItem(cig, QString(), QString(), CashQuantity(1000), 0, 1, QDateTime::currentDateTime(),
                             QStringLiteral("MARK"));
    items << ReceiptItem(cig, QString(), QString(), CashQuantity(1000), 0, 1, QDateTime::currentDateTime(), QString());
    items << ReceiptItem(cig, QString(), QString(), CashQuantity(1000), 0, 1, QDateTime::currentDateTime(), QString());
    const Receipt::ItemMap lines = receipt.itemsForPrinting(items);
    // The three marked packs merge into one line, while the two without a mark stay separate: 1 +
    // 2 = 3.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].quantity.value(), 3000);
    EXPECT_EQ(lines[0].amount.value(), 60000);

    ReceiptItem service(goods(QStringLiteral("arifmetika"), 500), QString(), QString(), CashQuantity(1000), 0, 1,
                        QDateTime::currentDateTime(), QString());
    // Seven parts: the first is the fiscal text and the seventh the detail; parts 2 to 6 appear in
    // neither.
    service.goods.name = QStringLiteral("Fiscal\n2\n3\n4\n5\n6\nDetail");
    EXPECT_EQ(Receipt::servicePaymentText(service), QStringLiteral("Fiscal"));
    EXPECT_EQ(Receipt::servicePaymentLines(service), QStringList({QStringLiteral("Detail")}));

    ASSERT_TRUE(reg(goods(QStringLiteral("A"), 100), 2000, 2));
    ASSERT_TRUE(reg(goods(QStringLiteral("B"), 100), 1000, 2));
    // Same goods, price and quantity as the registered return, so this source line is settled. For
    // B the source has 3000 and the return 1000, which leaves 2000 open.
    receipt.addRefundSourceLine(RefundSourceLine(1, QStringLiteral("A"), 100, 2000, QString()));
    EXPECT_TRUE(receipt.refundLinesMatched());
    receipt.addRefundSourceLine(RefundSourceLine(2, QStringLiteral("B"), 100, 3000, QString()));
    EXPECT_FALSE(receipt.refundLinesMatched());
    EXPECT_EQ(receipt.refundLinesStillOpen(QStringLiteral("B")).size(), 1);
    EXPECT_EQ(receipt.refundQuantityDifference(QStringLiteral("B")).value(), 2000);
}

TEST_F(ReceiptTest, ServicePaymentRemovalSavesOnlyWhenSomethingWent)
{
    ASSERT_TRUE(reg(goods(QStringLiteral("1"), 100), 1000));
    GoodsRecord phone = goods(QStringLiteral("arifmetika"), 30000);
    phone.name = QStringLiteral("Phone top-up");
    ASSERT_TRUE(reg(phone, 1000, 0, false, true));
    EXPECT_TRUE(receipt.hasServicePayments());
    EXPECT_FALSE(receipt.allGoodsItems());
    BaseStoring probe;
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    const quint32 before = probe.sequence();
    // Removal goes by the goods name. Without a match it returns false and the sequence number
    // stays.
    EXPECT_FALSE(receipt.removeServicePaymentItem(QStringLiteral("nothing")));
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    EXPECT_EQ(probe.sequence(), before);
    EXPECT_TRUE(receipt.removeServicePaymentItem(QStringLiteral("Phone top-up")));
    ASSERT_TRUE(probe.setName(receipt.stateFilePath()));
    EXPECT_EQ(probe.sequence(), before + 1);
    EXPECT_EQ(receipt.sectionTotal(2).value(), 0);
    EXPECT_EQ(receipt.sectionTotal(0).value(), 100);
    EXPECT_FALSE(receipt.removeServicePaymentItems());
}

TEST(ReceiptPrices, SplitLinePrice)
{
    struct { qint32 amount, quantity; QList<QPair<qint32, qint32>> pairs; } cases[] = {
        {100, 3000, {{33, 2000}, {34, 1000}}},
        {101, 2000, {{51, 1000}, {50, 1000}}},
        {99, 1000, {{99, 1000}}},
    };
    for (const auto &c : cases) {
        // The rounded unit price goes to all units but one, which takes the rest: 100 / 3 gives 33
        // for two units and 100 - 66 = 34 for the third; 101 / 2 rounds to 51, leaving 50.
        const Receipt::PriceSplit split = Receipt::splitLinePrice(CashCurrency(c.amount), CashQuantity(c.quantity));
        QList<QPair<qint32, qint32>> got;
        for (const auto &p : split)
            got.append(qMakePair(p.first.value(), p.second.value()));
        EXPECT_EQ(got, c.pairs) << c.amount << " for " << c.quantity;
    }
}

TEST(ReceiptPrices, RoundValueIsCheckedByTheEngine)
{
    Receipt receipt(nullptr, 1, nullptr);
    for (int v : {1, 5, 10, 50, 100})
        EXPECT_TRUE(receipt.setRoundValue(CashCurrency(v))) << v;
    // 0 would make the whole payable amount the change rounding.
    for (int v : {-1, 0, 500, 1000})
        EXPECT_FALSE(receipt.setRoundValue(CashCurrency(v))) << v;
}

// The price the receipt knows for a goods code: its line's, else (for the
// goods price only) the catalogue's.
TEST(ReceiptPrices, LineBeforeCatalogueAndOnlyTheGoodsPriceFallsBackToIt)
{
    setRoundMethod(ROUND_45);
    testsupport::ScratchDir dir;
    // Built by hand instead of through ReceiptTest, since the receipt needs a catalogue. The
    // catalogue is declared first, so it outlives the receipt that is given its address.
    GoodsCatalogue catalogue;
    for (const GoodsRecord &g : {goods(QStringLiteral("1"), 15000), goods(QStringLiteral("3"), 7000)})
        catalogue.addProduct(ProductMatch(g, CashQuantity(), CashCurrency(), CashCurrency(), CashQuantity()));
    Receipt receipt{nullptr, 1, &catalogue};
    ASSERT_TRUE(receipt.restoreFromFile(dir.path() + QStringLiteral("/cheque")));
    // Code 1 gets 10000 here against 15000 in the catalogue, so the result shows which source was
    // used.
    for (const GoodsRecord &g : {goods(QStringLiteral("1"), 10000), goods(QStringLiteral("2"), 11000)}) {
        ASSERT_TRUE(receipt.registerItem(g.code, g, CashQuantity(1000), CashierRecord(), RightsEntry(), 0, false,
                                         false, QString(), QString(), -1, 0, QString()));
    }
    struct Case
    {
        const char *code;
        qint32 lastPrice;
        qint32 goodsPrice;
    };
    const Case cases[] = {
        {"1", 10000, 10000}, // the line's price, not the catalogue's
        {"2", 11000, 11000}, // a line without a catalogue entry
        {"3", 0, 7000},      // only in the catalogue
        {"4", 0, 0},         // nowhere
    };
    for (const Case &c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(receipt.lastPriceOf(code), CashCurrency(c.lastPrice)) << c.code;
        EXPECT_EQ(receipt.goodsPrice(code), CashCurrency(c.goodsPrice)) << c.code;
        // Follows the line like lastPriceOf: code 3, known only to the catalogue, gives 0.
        EXPECT_EQ(receipt.goodsPriceForMark(code, QString()), CashCurrency(c.lastPrice)) << c.code;
    }
}

} // namespace

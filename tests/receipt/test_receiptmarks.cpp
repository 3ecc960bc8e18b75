/*
 * Drives a whole receipt through taking back sold lines, checking product marks, removing lines,
 * setting loyalty amounts per line and declining promotion cards. The fixture gives the receipt a
 * state file in a scratch directory and a discount engine that logs its runs, then the tests
 * register goods and compare lines, messages and the log. Registration also runs the engine, so
 * tests that count runs clear the log just before the call they examine.
 */
#include "receipt/receipt.h"

#include "core/roundmethod.h"
#include "receipt/nodiscountengine.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

GoodsRecord goods(const QString &code, qint32 price, qint32 flags = 0)
{
    GoodsRecord g;
    g.code = code;
    g.name = QStringLiteral("Товар ") + code;
    g.price = CashCurrency(price);
    g.flags = flags;
    g.vatRate = PerCent(2000);
    return g;
}

// Records what the receipt asks of its discount engine.
class RecordingEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // The line count is noted before the base class does its work, so an entry shows what the
    // receipt held when the run began, and the number of entries is the number of runs.
    void process(const QDateTime &time, int position, bool applyChangeRound) override
    {
        itemCountAtRun << receipt()->itemCount();
        NoDiscountEngine::process(time, position, applyChangeRound);
    }
    // Only logs the id and does not forward it to the base class.
    void excludeDiscount(int id) override { excluded << id; }
    QList<int> itemCountAtRun;
    QList<int> excluded;
};

class ReceiptMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rounding mode is shared between tests, so it is set again for each one rather than
        // inherited from whichever ran before.
        setRoundMethod(ROUND_45);
        ASSERT_TRUE(receipt.restoreFromFile(dir.path() + QStringLiteral("/cheque")));
        // The receipt takes ownership through the unique_ptr on the next line. The raw pointer is
        // kept only to read the log and stays valid while the receipt holds this engine.
        engine = new RecordingEngine(&receipt);
        receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    }

    bool reg(const GoodsRecord &g, qint32 quantity, int operation = 0, const QString &excise = QString(),
             const QString &mark = QString(), const QString &barcode = QString())
    {
        // Without a barcode the goods code is used in its place. The barcode matters where a
        // message quotes it, as in the excise mark removal.
        return receipt.registerItem(barcode.isEmpty() ? g.code : barcode, g, CashQuantity(quantity), CashierRecord(),
                                    RightsEntry(), operation, false, true, excise, mark, -1, 0, QString());
    }

    // Quantity and flags of every line, in vector order.
    QList<QPair<int, int>> lines() const
    {
        QList<QPair<int, int>> out;
        for (const ReceiptItem &item : receipt.items())
            out << qMakePair(int(item.quantity.value()), item.flags);
        return out;
    }

    // Declared before the receipt so that it is destroyed after it; the directory outlives the
    // receipt whose state file lies there.
    testsupport::ScratchDir dir;
    Receipt receipt{nullptr, 0, nullptr};
    RecordingEngine *engine = nullptr;
};

using Lines = QList<QPair<int, int>>;

} // namespace

TEST_F(ReceiptMarksTest, CorrectionTakesBackNewestLinesFirstAndSplitsALargerOne)
{
    const GoodsRecord g = goods("1", 1000);
    ASSERT_TRUE(reg(g, 1000));
    ASSERT_TRUE(reg(g, 1000));
    ASSERT_TRUE(reg(g, 3000));
    ReceiptItem correction(g, g.code, QString(), CashQuantity(4000), 1, 1, QDateTime::currentDateTime(), QString());
    // Flag 2 marks a line as taken back. The 4 units use up the newest line of 3 and then one line
    // of 1. The correction itself is not added as a line.
    EXPECT_TRUE(receipt.markCorrectedItem(correction));
    // 3 pieces taken back whole, then 1 of the next line; the first stays sold.
    EXPECT_EQ(lines(), Lines({{1000, 0}, {1000, 2}, {3000, 2}}));

    ReceiptItem one(g, g.code, QString(), CashQuantity(1000), 1, 1, QDateTime::currentDateTime(), QString());
    ASSERT_TRUE(reg(g, 3000));
    EXPECT_TRUE(receipt.markCorrectedItem(one));
    // The newest line of 3 is split in place: the part taken back comes first as 1000 with flag 2,
    // and the remaining 2000 stay sold behind it. Lines that already have flag 2 are not used
    // again.
    EXPECT_EQ(lines(), Lines({{1000, 0}, {1000, 2}, {3000, 2}, {1000, 2}, {2000, 0}}));
}

TEST_F(ReceiptMarksTest, PrintedViewDropsLinesTakenBackAtOnce)
{
    const GoodsRecord g = goods("1", 1000);
    ASSERT_TRUE(reg(g, 3000));
    ReceiptItem correction(g, g.code, QString(), CashQuantity(1000), 1, 1, QDateTime::currentDateTime(), QString());
    ASSERT_TRUE(receipt.markCorrectedItem(correction));
    // No registration in between: the view follows the vector by itself.
    EXPECT_EQ(receipt.itemsByPosition(true).size(), 1);
    EXPECT_EQ(receipt.itemsByPosition(true).first().quantity.value(), 2000);
}

TEST_F(ReceiptMarksTest, FractionalCorrectionTakesTheFirstExactWeightLine)
{
    const GoodsRecord w = goods("2", 10000, GoodsRecord::WeightGoods);
    ASSERT_TRUE(reg(w, 1250));
    ASSERT_TRUE(reg(w, 1250));
    ReceiptItem correction(w, w.code, QString(), CashQuantity(1250), 1, 1, QDateTime::currentDateTime(), QString());
    // 1.250 is not a whole number of units, so the search runs the other way from piece goods: the
    // oldest line of exactly this quantity is taken, not the newest.
    EXPECT_TRUE(receipt.markCorrectedItem(correction));
    EXPECT_EQ(lines(), Lines({{1250, 2}, {1250, 0}}));
    ReceiptItem other(w, w.code, QString(), CashQuantity(500), 1, 1, QDateTime::currentDateTime(), QString());
    // A line of 1250 is still sold, but a fractional quantity does not split it. Without an exact
    // match the correction is refused.
    EXPECT_FALSE(receipt.markCorrectedItem(other));
}

struct MarkCase
{
    const char *what;
    const char *mark;
    const char *goodsCode;
    int operation;
    bool result;
    // Compared only when the check is expected to refuse; the accepted cases leave it empty.
    const char *message;
};

class ProductMarkCheck : public ReceiptMarksTest, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(ProductMarkCheck, AgainstTheReceiptLines)
{
    const MarkCase c = GetParam();
    ASSERT_TRUE(reg(goods("10", 1000), 1000, 0, QString(), QStringLiteral("MARK-A")));
    ASSERT_TRUE(reg(goods("11", 1000), 1000));
    ASSERT_TRUE(reg(goods("12", 1000), 1000, 0, QString(), QStringLiteral("MARK-Z")));
    // Index 2 is the MARK-Z line. With its quantity at 0 the same mark can be sold again, which
    // the "line of quantity 0" case relies on.
    receipt.setItemQuantity(2, CashQuantity(0)); // a line of quantity 0 holds no mark
    EXPECT_EQ(receipt.checkProductMark(QString::fromUtf8(c.mark), goods(QString::fromLatin1(c.goodsCode), 1000),
                                       c.operation),
              c.result)
        << c.what;
    QString message;
    // Starts as true so that the expectation below proves the call itself cleared it. The three
    // kinds of refusal share code 12 and differ only in the message.
    bool confirmable = true;
    const int code = receipt.lastCheckResult(message, confirmable);
    if (!c.result) {
        EXPECT_EQ(code, 12) << c.what;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.what;
        EXPECT_FALSE(confirmable);
    }
}

// The rule turns round with the operation. A sale (0) or return (2) is refused if the mark is
// already in the receipt, while a correction (1 or 3) needs it there, and on a line with the same
// goods code.
INSTANTIATE_TEST_SUITE_P(
    Receipt, ProductMarkCheck,
    ::testing::Values(MarkCase{"new mark in a sale", "MARK-B", "13", 0, true, ""},
                      MarkCase{"mark scanned twice", "MARK-A", "10", 0, false,
                               "Товар с этой маркой уже зарегистрирован в чеке"},
                      MarkCase{"mark twice in a return", "MARK-A", "10", 2, false,
                               "Товар с этой маркой уже зарегистрирован в чеке"},
                      MarkCase{"unmarked goods", "", "11", 0, true, ""},
                      MarkCase{"line of quantity 0", "MARK-Z", "12", 0, true, ""},
                      MarkCase{"correction of a mark not in the receipt", "MARK-B", "10", 1, false,
                               "В чеке нет товара с этой маркой"},
                      MarkCase{"correction with the mark of other goods", "MARK-A", "11", 3, false,
                               "В чеке зарегистрирован другой товар с этой маркой"},
                      MarkCase{"correction of the marked goods", "MARK-A", "10", 1, true, ""}),
    [](const ::testing::TestParamInfo<MarkCase> &info) { return testsupport::caseName(info.param.what, info.index); });

TEST_F(ReceiptMarksTest, RemovingTheLineOfARejectedExciseMark)
{
    ASSERT_TRUE(reg(goods("20", 50000), 1000, 0, QStringLiteral("EXCISE-1"), QString(), QStringLiteral("4600000000011")));
    ASSERT_TRUE(reg(goods("21", 30000), 1000, 0, QStringLiteral("EXCISE-2"), QString(), QStringLiteral("4600000000028")));
    EXPECT_TRUE(receipt.hasAlcoholMarkedItem());
    engine->itemCountAtRun.clear();

    QString message;
    EXPECT_TRUE(receipt.removeItemByMark(QStringLiteral("EXCISE-1"), message));
    // The text is built from the goods name and the scanned barcode, not from the goods code, so
    // the test registers a barcode that differs from the code.
    EXPECT_EQ(message, QStringLiteral("Товар 20\n с кодом 4600000000011.\nТовар удалён из чека.\nУдалите его из корзины покупателя"));
    EXPECT_EQ(receipt.itemCount(), 1);
    EXPECT_EQ(receipt.sectionTotal(1).value(), 30000);
    // The discounts ran on the remaining line before the receipt was saved.
    EXPECT_EQ(engine->itemCountAtRun, QList<int>({1}));

    // A second receipt loads the same state file, which shows that the removal was saved and not
    // just made in memory.
    Receipt restored(nullptr, 0, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(receipt.stateFilePath()));
    EXPECT_EQ(restored.itemCount(), 1);

    EXPECT_FALSE(receipt.removeItemByMark(QStringLiteral("EXCISE-1"), message));
    EXPECT_EQ(message, QStringLiteral("Не найден товар с маркой \nEXCISE-1"));
    // The remaining line has no product mark, and an empty argument must not match it: nothing is
    // removed.
    EXPECT_FALSE(receipt.removeItemByMark(QString(), message));
    EXPECT_EQ(receipt.itemCount(), 1);
}

TEST_F(ReceiptMarksTest, RemovingTheLastSuiteLineOfACodeAndQuantity)
{
    ASSERT_TRUE(reg(goods("30", 1000), 1000));
    ASSERT_TRUE(reg(goods("31", 2000), 2000));
    ASSERT_TRUE(reg(goods("30", 1000), 1000));
    ASSERT_TRUE(reg(goods("30", 1000), 2000));
    engine->itemCountAtRun.clear();
    // Code "30" with quantity 1000 occurs at indexes 0 and 2, and the later one goes. Removing the
    // first would leave 2000, 1000, 2000 instead of the order expected here.
    EXPECT_TRUE(receipt.removeItemByCodeAndQuantity(QStringLiteral("30"), CashQuantity(1000)));
    EXPECT_EQ(lines(), Lines({{1000, 0}, {2000, 0}, {2000, 0}}));
    EXPECT_EQ(receipt.items().at(1).goods.code, QStringLiteral("31"));
    // The removal replays the discounts: one run per remaining position.
    EXPECT_EQ(engine->itemCountAtRun, QList<int>({3, 3, 3}));
    EXPECT_EQ(receipt.sectionTotal(1).value(), 1000 + 4000 + 2000);

    // The lines of code "30" add up to 3000, but no single line has that quantity. Quantities are
    // not combined, so nothing is removed.
    EXPECT_FALSE(receipt.removeItemByCodeAndQuantity(QStringLiteral("30"), CashQuantity(3000)));
    EXPECT_EQ(receipt.itemCount(), 3);
}

TEST_F(ReceiptMarksTest, ManzanaValuesForSomeLinesGiveZeroToTheOthers)
{
    ASSERT_TRUE(reg(goods("40", 1000), 1000));
    ASSERT_TRUE(reg(goods("41", 1000), 1000));
    ASSERT_TRUE(reg(goods("42", 1000), 1000));
    // The maps are keyed by zero-based line position and come in the order write-off, charged,
    // discount, status write-off. They are written alike, so swapping two would go unnoticed here
    // and show only in the sums below.
    receipt.setManzanaValues({{1, CashCurrency(150)}}, {{2, CashCurrency(30)}}, {{1, CashCurrency(10)}},
                             {{1, CashCurrency(50)}});
    const QVector<ReceiptItem> &items = receipt.items();
    EXPECT_EQ(items.at(0).sum(itemsums::manzanaWriteoff()).value(), 0);
    EXPECT_EQ(items.at(1).sum(itemsums::manzanaWriteoff()).value(), 150);
    EXPECT_EQ(items.at(1).sum(itemsums::manzanaDiscount()).value(), 10);
    EXPECT_EQ(items.at(1).sum(itemsums::manzanaStatusWriteoff()).value(), 50);
    EXPECT_EQ(items.at(2).sum(itemsums::manzanaCharged()).value(), 30);
    EXPECT_EQ(receipt.manzanaWriteoffByItem().value(1).value(), 150);

    // A later commit replaces the values; missing keys read 0.
    receipt.setManzanaValues({}, {}, {}, {});
    EXPECT_EQ(receipt.items().at(1).sum(itemsums::manzanaWriteoff()).value(), 0);
}

TEST_F(ReceiptMarksTest, DecliningPromotionCardsExcludesTheirDiscountsOnce)
{
    ASSERT_TRUE(reg(goods("50", 1000), 1000));
    receipt.setPromoDiscountUse(ReceiptMessageKey(7, 1), PromoDiscountUse{1});
    // The first number of the key is the discount id that gets excluded. This use has no receipt
    // message, unlike the one for 7, and must still be excluded.
    receipt.setPromoDiscountUse(ReceiptMessageKey(9, 0), PromoDiscountUse{2});
    receipt.setChequeMessage(ReceiptMessageKey(7, 1), QStringList{"Ваша промо карта"});
    engine->itemCountAtRun.clear();
    receipt.declinePromoCards();
    // Sorted because the order of the exclusions is not part of what is tested.
    std::sort(engine->excluded.begin(), engine->excluded.end());
    EXPECT_EQ(engine->excluded, QList<int>({7, 9}));
    EXPECT_TRUE(receipt.promoDiscountUses().isEmpty());
    // The notice under key (1, 0) replaces the earlier message under (7, 1) instead of joining it.
    const QMap<ReceiptMessageKey, QStringList> only{
        {ReceiptMessageKey(1, 0), QStringList{"От выдачи промо карточек покупатель отказался"}}};
    EXPECT_EQ(receipt.chequeMessages(), only);
    EXPECT_EQ(engine->itemCountAtRun.size(), 1); // discounts applied again

    engine->excluded.clear();
    // The first call emptied the promotion uses, so a repeated refusal has no ids left to exclude
    // and the single notice stays as it was.
    receipt.declinePromoCards();
    EXPECT_TRUE(engine->excluded.isEmpty());
    EXPECT_EQ(receipt.chequeMessages(), only);
}

/*
 * Closes and cancels receipts on the fixture's printer and compares the recorded commands with
 * expected values. The dump script turns the fields of a formatter call into printed "name=value"
 * lines, and block() reads them back from the command list into a map. Discounts come from an
 * engine with fixed amounts, so a test sets those first, then registers goods, closes and reads. A
 * second close or cancel of the same receipt needs reloadFormatterScript() to end the print job
 * and clearTasks() to drop the earlier commands. Money is in kopecks, quantities in thousandths,
 * percentages in hundredths of a percent.
 */
#include "receiptprintfixture.h"

#include "receipt/chequeformatter.h"
#include "receipt/nodiscountengine.h"
#include "support/testsupport.h"

#include <QRegularExpression>

namespace {

// Every field the receipt hands to a function, one "name=value" line each,
// in name order, after the function's own tag.
const char *const kFieldDump = R"(
function dump(tag, f) {
    var keys = [];
    for (var k in f) keys.push(k);
    keys.sort();
    var out = [tag];
    for (var i = 0; i < keys.length; ++i) out.push(keys[i] + "=" + f[keys[i]]);
    return out.join("\n");
}
function formatCliche(f) { return null; }
function formatHeader(f) { return null; }
function formatBeforeGoods(f) { return dump("BEFORE", f); }
function formatGoods(f) { return dump("GOODS", f); }
function formatAfterGoods(f) { return dump("AFTER", f); }
function formatFooter(f) { return dump("FOOTER", f) + "\nwidth=" + charactersPerLine; }
)";

// Puts a fixed discount on the first line at every run, and a receipt discount.
class ShareEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // Ignores its arguments and hands the same two amounts to the receipt at each run, so a
    // recalculation neither adds to a discount nor loses it. Tests change the fields before they
    // register goods.
    void process(const QDateTime &, int, bool) override
    {
        DiscountShares shares;
        // A zero amount leaves the map empty, so the first line gets no share at all instead of a
        // share of 0.00.
        if (firstLineDiscount != 0)
            shares[0] << DiscountShare{CashCurrency(firstLineDiscount), CashQuantity(0), 5};
        receipt()->applyDiscountShares(CashCurrency(receiptDiscount), shares);
    }
    qint32 firstLineDiscount = 0;
    qint32 receiptDiscount = 0;
};

// Runs the receipt with the fixed discounts and the dump script in place of the default layout.
// Tests that want the default layout set an empty script themselves.
class ReceiptLayoutTest : public ReceiptPrintTest
{
protected:
    void SetUp() override
    {
        ReceiptPrintTest::SetUp();
        // The receipt takes ownership in the next statement; the raw pointer is kept so that tests
        // can still change the amounts. It is valid only while the receipt holds this engine.
        engine = new ShareEngine(&receipt);
        receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
        receipt.setFormatterScript(QString::fromLatin1(kFieldDump));
    }

    // The fields of the tagged block, as the script printed them.
    QMap<QString, QString> block(const QString &tag, int occurrence = 0) const
    {
        // An empty map means either that the tagged block was not printed often enough or that it
        // was printed without fields. Callers that need to tell the two apart must look at
        // commands() as well.
        QMap<QString, QString> out;
        const QStringList all = commands();
        int at = -1;
        // Each pass searches from the line after the last hit; starting at -1 makes the first
        // search begin at 0. Occurrence 1 therefore takes two passes and ends on the second block
        // with this tag.
        for (int n = 0; n <= occurrence; ++n) {
            at = all.indexOf(QStringLiteral("printLine_(%1)").arg(tag), at + 1);
            if (at < 0)
                return out;
        }
        // Names are Latin letters only and the value runs to the last closing bracket, so a value
        // may be empty or contain brackets. A bare tag line has no "=", and the printer's own
        // Cyrillic lines fail on the name.
        static const QRegularExpression field(QStringLiteral("^printLine_\\(([A-Za-z]+)=(.*)\\)$"));
        for (int i = at + 1; i < all.size(); ++i) {
            const QRegularExpressionMatch m = field.match(all.at(i));
            // The first line of another form ends the block, which keeps the fields of the next
            // goods line out of this map.
            if (!m.hasMatch())
                break;
            out.insert(m.captured(1), m.captured(2));
        }
        return out;
    }

    // Not owned here: the receipt deletes the engine.
    ShareEngine *engine = nullptr;
};

} // namespace

// Compares the whole map, so a field added to or dropped from the script's view fails here. The
// VAT comes from the amount before the discount: 104.90 * 10 / 110 = 9.536, shown as 9.54. The
// discount is 10.00 / 104.90 = 9.53 %. The quantity's fraction counts thousandths without leading
// zeros, so 1.050 gives "50", while kopecks keep two digits.
TEST_F(ReceiptLayoutTest, ItemFieldsOfAWeightLineWithADiscount)
{
    engine->firstLineDiscount = 1000;
    ASSERT_TRUE(reg(goods("77", "Сыр", 9990, GoodsRecord::WeightGoods, 1000), 1050));
    ASSERT_TRUE(receipt.closeCheque(cash(20000), &front, QStringList(), false));
    const QMap<QString, QString> f = block(QStringLiteral("GOODS"));
    // 1.050 kg at 99.90 = 104.90 (half up), 10.00 off: 94.90 at 90.38 a kg.
    const QMap<QString, QString> expected{
        {"code", "77"},
        {"barcode", "77"},
        {"description", "Сыр"},
        {"productType", "weight"},
        {"operationType", "sale"},
        {"priceInteger", "99"},
        {"priceFractional", "90"},
        {"quantityInteger", "1"},
        {"quantityFractional", "50"},
        {"amountInteger", "104"},
        {"amountFractional", "90"},
        {"relativeVatInteger", "10"},
        {"relativeVatFractional", "00"},
        {"absoluteVatInteger", "9"},
        {"absoluteVatFractional", "54"},
        {"discountedInteger", "94"},
        {"discountedFractional", "90"},
        {"absoluteDiscountInteger", "10"},
        {"absoluteDiscountFractional", "00"},
        {"relativeDiscountInteger", "9"},
        {"relativeDiscountFractional", "53"},
        {"changeRoundInteger", "0"},
        {"changeRoundFractional", "00"}};
    EXPECT_EQ(f, expected);
    // The script's lines follow the item command.
    const QStringList all = commands();
    // The device gets the discounted unit price, 94.90 / 1.050 = 90.38, while the script still
    // sees the list price of 99.90.
    EXPECT_EQ(all.at(all.indexOf(QStringLiteral("printLine_(GOODS)")) - 1),
              QStringLiteral("printRecItem(Сыр,90.38,1.050,2,1,1,,1,0,)"));
}

// One goods line and what the script must see of it. Fields named in neither list are not checked.
struct ItemFieldCase
{
    const char *what;
    qint32 price;
    qint32 quantity;
    qint32 flags;
    qint32 discount;
    // Compared by value. A missing field reads as an empty string, so it fails against the
    // expected text too.
    QMap<QString, QString> present;
    // Names that must not be in the map at all; a field with the value "0" would fail.
    QStringList absent;
};

class ItemFields : public ReceiptLayoutTest, public ::testing::WithParamInterface<ItemFieldCase>
{
};

TEST_P(ItemFields, AsTheScriptSeesThem)
{
    const ItemFieldCase c = GetParam();
    engine->firstLineDiscount = c.discount;
    // With the option on, the code goes before the name, right-aligned to six characters: "5"
    // becomes five spaces and the digit.
    receipt.setCheckOption(12, 1); // CHEQUE/AddCodeToDescription
    ASSERT_TRUE(reg(goods("5", "Хлеб", c.price, c.flags), c.quantity));
    // 1000.00 in cash is more than any of the cases costs, so the payment check stays out of the
    // way.
    ASSERT_TRUE(receipt.closeCheque(cash(100000), &front, QStringList(), false));
    const QMap<QString, QString> f = block(QStringLiteral("GOODS"));
    for (auto it = c.present.constBegin(); it != c.present.constEnd(); ++it)
        EXPECT_EQ(f.value(it.key()), it.value()) << c.what << " " << it.key();
    for (const QString &name : c.absent)
        EXPECT_FALSE(f.contains(name)) << c.what << " " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Receipt, ItemFields,
    ::testing::Values(
        ItemFieldCase{"price with a leading zero in the kopecks", 505, 1000, 0, 0,
                      {{"priceInteger", "5"}, {"priceFractional", "05"}, {"description", "     5 Хлеб"},
                       {"productType", "piece"}},
                      {}},
        ItemFieldCase{"no discount", 4000, 1000, 0, 0,
                      {{"discountedInteger", "40"}, {"discountedFractional", "00"}, {"amountInteger", "40"},
                       {"absoluteDiscountInteger", "0"}, {"absoluteDiscountFractional", "00"},
                       {"relativeDiscountInteger", "0"}, {"relativeDiscountFractional", "00"}},
                      {}},
        ItemFieldCase{"a quarter off", 4000, 1000, 0, 1000,
                      {{"relativeDiscountInteger", "25"}, {"relativeDiscountFractional", "00"},
                       {"discountedInteger", "30"}},
                      {}},
        ItemFieldCase{"goods without VAT", 4000, 1000, GoodsRecord::NoVat, 0, {},
                      {"relativeVatInteger", "relativeVatFractional", "absoluteVatInteger", "absoluteVatFractional"}},
        ItemFieldCase{"no loyalty values yet", 4000, 1000, 0, 0, {},
                      {"manzanaChargedInteger", "manzanaWriteoffInteger"}}),
    [](const ::testing::TestParamInfo<ItemFieldCase> &info) { return testsupport::caseName(info.param.what, info.index); });

TEST_F(ReceiptLayoutTest, ManzanaFieldsOnceALineHasLoyaltyValues)
{
    ASSERT_TRUE(reg(goods("5", "Хлеб", 4000), 1000));
    ASSERT_TRUE(reg(goods("6", "Батон", 3000), 1000));
    receipt.setManzanaValues({{0, CashCurrency(500)}}, {{1, CashCurrency(120)}}, {}, {{0, CashCurrency(200)}});
    ASSERT_TRUE(receipt.closeCheque(cash(7000), &front, QStringList(), false));
    const QMap<QString, QString> first = block(QStringLiteral("GOODS"), 0);
    const QMap<QString, QString> second = block(QStringLiteral("GOODS"), 1);
    EXPECT_EQ(first.value("manzanaWriteoffInteger"), QStringLiteral("3"));
    EXPECT_EQ(first.value("manzanaWriteoffFractional"), QStringLiteral("00"));
    EXPECT_EQ(first.value("manzanaChargedInteger"), QStringLiteral("0"));
    EXPECT_EQ(second.value("manzanaChargedInteger"), QStringLiteral("1"));
    EXPECT_EQ(second.value("manzanaChargedFractional"), QStringLiteral("20"));
}

TEST_F(ReceiptLayoutTest, ReceiptFieldSetsAroundTheGoods)
{
    engine->receiptDiscount = 1296; // 10.49 % of 123.45, truncated
    ASSERT_TRUE(reg(goods("5", "Хлеб", 12345), 1000));
    // The percentage is 5.50 and the balance 1234.05. The footer shows the percentage as the whole
    // number 5, with no field for its fraction, and splits the balance into "1234" and "05".
    receipt.setCardInfo(QStringLiteral("7000123"), PerCent(550), CashCurrency(123405));
    ASSERT_TRUE(receipt.closeCheque(cash(20000), &front, QStringList(), false));

    EXPECT_TRUE(block(QStringLiteral("BEFORE")).isEmpty()); // no cards presented
    const QMap<QString, QString> after{{"receiptType", "sale"},
                                       {"isCancel", "false"},
                                       {"subTotalInteger", "123"},
                                       {"subTotalFractional", "45"},
                                       {"totalInteger", "110"},
                                       {"totalFractional", "49"},
                                       {"absoluteDiscountInteger", "12"},
                                       {"absoluteDiscountFractional", "96"},
                                       {"relativeDiscountInteger", "10"},
                                       {"relativeDiscountFractional", "49"}};
    // 123.45 - 12.96 = 110.49. The share is 12.96 / 123.45 = 10.498 %, which is cut to 10.49 and
    // not rounded to 10.50.
    EXPECT_EQ(block(QStringLiteral("AFTER")), after);
    const QMap<QString, QString> footer{{"cardNumber", "7000123"},
                                        {"cardDiscountInteger", "5"},
                                        {"cardBalanceInteger", "1234"},
                                        {"cardBalanceFractional", "05"},
                                        {"width", "32"}};
    EXPECT_EQ(block(QStringLiteral("FOOTER")), footer);
    // The footer follows the discount line and comes before the fiscal close.
    const QStringList all = commands();
    const int footerAt = all.indexOf(QStringLiteral("printLine_(FOOTER)"));
    EXPECT_EQ(all.at(footerAt - 1), QStringLiteral("printLine_(СКИДКА                    =12.96)"));
    // A regular expression has to match the whole string in this search, hence the trailing ".*".
    // If the total check were missing, the index would be -1 and the comparison would fail.
    EXPECT_LT(footerAt, all.indexOf(QRegularExpression(QStringLiteral("testReceiptTotal.*"))));
}

TEST_F(ReceiptLayoutTest, CancelAndRefundAsTheScriptSeesThem)
{
    ASSERT_TRUE(reg(goods("5", "Хлеб", 4000), 1000, 2));
    // Set before the cancel, so that the cancel is what lays the receipt out for 42 characters.
    front.setMaxLineWidth(42);
    ASSERT_TRUE(receipt.cancelCheque(&front));
    EXPECT_EQ(block(QStringLiteral("AFTER")).value("isCancel"), QStringLiteral("true"));
    EXPECT_EQ(block(QStringLiteral("AFTER")).value("receiptType"), QStringLiteral("refund"));
    // A cancelled receipt gets the block after the goods but no footer, so a script cannot rely on
    // the footer being called.
    EXPECT_EQ(commands().filter(QStringLiteral("FOOTER")).size(), 0);

    // The script's width follows the printer the receipt was last laid out for.
    receipt.reloadFormatterScript();
    // The cancel left printing marked as started, and a close is refused in that state; the reload
    // above ends that job. Clearing the queue keeps block() from finding the cancel's lines.
    front.clearTasks();
    ASSERT_TRUE(receipt.closeCheque(cash(4000), &front, QStringList(), false));
    EXPECT_EQ(block(QStringLiteral("FOOTER")).value("width"), QStringLiteral("42"));
}

TEST_F(ReceiptLayoutTest, AScriptThatHangsIsSkippedForTheRestOfThePrintJob)
{
    receipt.chequeFormatter()->setTimeLimits(2000, 100);
    // In JavaScript the later declaration of formatGoods replaces the one in the dump script. The
    // counter goes up before the endless loop, so the call that is cut off still counts as the
    // first.
    receipt.setFormatterScript(QString::fromLatin1(kFieldDump) + QStringLiteral(R"(
var calls = 0;
function formatGoods(f) { ++calls; if (calls == 1) while (true) {} return "GOODS " + calls; }
)"));
    ASSERT_TRUE(reg(goods("5", "Хлеб", 4000), 1000));
    ASSERT_TRUE(reg(goods("6", "Батон", 3000), 1000));
    ASSERT_TRUE(receipt.closeCheque(cash(7000), &front, QStringList(), false));
    const QStringList first = commands();
    // One call over its limit silences the script for everything after it: the second goods line
    // and the blocks after the goods get no script lines either.
    EXPECT_EQ(first.filter(QStringLiteral("GOODS")).size(), 0);
    EXPECT_EQ(first.filter(QStringLiteral("AFTER")).size(), 0);
    EXPECT_EQ(first.filter(QStringLiteral("FOOTER")).size(), 0);
    // The receipt itself is whole.
    EXPECT_EQ(first.filter(QStringLiteral("printRecItem")).size(), 2);
    EXPECT_TRUE(first.contains(QStringLiteral("endFiscalDocument(70.00,0.00,0.00,0.00,0.00,,)")));

    // The next print job runs the script again.
    receipt.reloadFormatterScript();
    front.clearTasks();
    ASSERT_TRUE(receipt.cancelCheque(&front));
    // The numbers 2 and 3 show two things: the second goods line of the first job did not call the
    // script, and the counter survived the reload, so the script's state carries over between
    // print jobs.
    EXPECT_EQ(commands().filter(QStringLiteral("GOODS ")),
              QStringList({"printLine_(GOODS 2)", "printLine_(GOODS 3)"}));
}

TEST_F(ReceiptLayoutTest, DeliveredScriptWaitsForTheEndOfThePrintJob)
{
    ASSERT_TRUE(reg(goods("5", "Хлеб", 4000), 1000));
    ASSERT_TRUE(receipt.cancelCheque(&front));
    receipt.setFormatterScript(QString::fromLatin1(kFieldDump)
                               + QStringLiteral("function formatAfterGoods(f) { return 'NEW'; }"));
    // The cancel has started a print job, so the new text is held as pending and the running job
    // keeps its script. reloadFormatterScript() then puts it in force, and the next cancel prints
    // "NEW".
    EXPECT_FALSE(receipt.pendingScriptText().isEmpty());
    receipt.reloadFormatterScript();
    front.clearTasks();
    ASSERT_TRUE(receipt.cancelCheque(&front));
    EXPECT_TRUE(commands().contains(QStringLiteral("printLine_(NEW)")));
}

namespace {

// A discount run that leaves a change-rounding amount.
class RoundingEngine : public ShareEngine
{
public:
    using ShareEngine::ShareEngine;
    CashCurrency changeRound() const override { return CashCurrency(roundAmount); }
    // process() does not set the amount again, so once cleared it stays 0. That lets the test read
    // afterwards whether the receipt dropped the rounding.
    void clearChangeRound() override { roundAmount = 0; }
    qint32 roundAmount = 0;
};

// One receipt of 100.00 with a rounding amount of 0.30 on offer, and what must come of it.
struct RoundingCase
{
    const char *what;
    qint32 receiptDiscount;
    qint32 cash;
    qint32 bonus; // on the type whose change-rounding flag is set
    bool roundingLine;
    const char *total;
    // The fifth amount of endFiscalDocument, as printed.
    const char *closeRounding;
};

class ChangeRounding : public ReceiptPrintTest, public ::testing::WithParamInterface<RoundingCase>
{
};

} // namespace

TEST_P(ChangeRounding, LineTotalCheckAndCloseFollowTheDiscountAndThePayment)
{
    const RoundingCase c = GetParam();
    // Gives the tests a payment type at index 2 with the change-rounding flag set. Having the type
    // is not enough: with a bonus amount of 0 the rounding is not used.
    addPaymentType(QStringLiteral("Бонусы"), PayType::PB_EMPTY, 2, true);
    auto *engine = new RoundingEngine(&receipt);
    engine->receiptDiscount = c.receiptDiscount;
    engine->roundAmount = 30;
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    ASSERT_TRUE(reg(goods("5", "Хлеб", 10000), 1000));
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(c.cash));
    paid.setAmount(2, CashCurrency(c.bonus));
    ASSERT_TRUE(receipt.closeCheque(paid, &front, QStringList(), false)) << c.what;
    const QStringList all = commands();
    EXPECT_EQ(all.contains(QStringLiteral("printLine_(в т.ч. округление чека     =0.30)")), c.roundingLine) << c.what;
    EXPECT_EQ(all.filter(QStringLiteral("СКИДКА")).size(), c.receiptDiscount > 0 ? 1 : 0) << c.what;
    EXPECT_TRUE(all.contains(QStringLiteral("testReceiptTotal(%1,0)").arg(QLatin1String(c.total)))) << c.what;
    // Splitting at commas, part 0 holds the command name and the first amount, so part 4 is the
    // fifth amount. value(0) gives an empty string if the command is missing, which fails the
    // comparison.
    EXPECT_EQ(all.filter(QStringLiteral("endFiscalDocument")).value(0).section(QLatin1Char(','), 4, 4),
              QLatin1String(c.closeRounding))
        << c.what;
    // Without the rounding line the amount is gone for good.
    EXPECT_EQ(engine->roundAmount, c.roundingLine ? 30 : 0) << c.what;
}

// 100.00 - 10.30 = 89.70. With a flagged payment the 0.30 is added back, so the total is 90.00 and
// 50.00 + 40.00 pays it exactly. Without one the total stays at 89.70. With no receipt discount
// the rounding is dropped even though a flagged payment is there.
INSTANTIATE_TEST_SUITE_P(
    Receipt, ChangeRounding,
    ::testing::Values(RoundingCase{"discount and a flagged payment", 1030, 5000, 4000, true, "90.00", "0.30"},
                      RoundingCase{"discount, payments without the flag", 1030, 9000, 0, false, "89.70", "0.00"},
                      RoundingCase{"rounding without a receipt discount", 0, 5000, 5000, false, "100.00", "0.00"}),
    [](const ::testing::TestParamInfo<RoundingCase> &info) { return testsupport::caseName(info.param.what, info.index); });

TEST_F(ReceiptPrintTest, ServicePaymentsBeforeOrAfterTheGoodsInItemLists)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, 1000), 1000));
    ASSERT_TRUE(reg(goods("arifmetika", "Связь\nЛицевой 42", 10000), 1000));
    receipt.setTerminalInfoText(QStringLiteral("Терминал 7"));
    // Centred between stars to the 32-character width: ten letters leave eleven stars on either
    // side.
    const QString heading = QStringLiteral("printLine_(***********Daduvudire***********)");

    receipt.setCheckOption(9, 1); // every line, services first
    ASSERT_TRUE(receipt.printItemLines(&front, true));
    QStringList all = commands();
    EXPECT_EQ(all.indexOf(heading), 0);
    EXPECT_LT(all.indexOf(QStringLiteral("printLine_(Связь)")), all.indexOf(QStringLiteral("printLine_(  1001 Молоко)")));
    // Starts two lines below the heading. The line feed in the goods name splits it into two
    // printed lines, with the sum on a line of its own.
    EXPECT_EQ(all.mid(all.indexOf(heading) + 2, 5),
              QStringList({"printLine_(Терминал 7)", "printLine_( )", "printLine_(Связь)", "printLine_(Лицевой 42)",
                           "printLine_(                         =100.00)"}));
    // The sub-totals follow the order of the groups: services 100.00 first, then goods 35.50.
    EXPECT_EQ(all.mid(all.size() - 2), QStringList({"printLine_(ПОДЫТОГ ПО УСЛУГАМ       =100.00)",
                                                   "printLine_(ПОДЫТОГ ПО ТОВАРАМ        =35.50)"}));

    front.clearTasks();
    receipt.setCheckOption(9, 0); // sold lines only, goods first
    ASSERT_TRUE(receipt.printItemLines(&front, true));
    all = commands();
    EXPECT_GT(all.indexOf(heading), all.indexOf(QStringLiteral("printLine_(  1001 Молоко)")));
    EXPECT_EQ(all.filter(QStringLiteral("Daduvudire")).size(), 1);
}

TEST_F(ReceiptLayoutTest, FixedChangeRoundSplitsADiscountedLineIntoExactPrices)
{
    receipt.setFormatterScript(QString()); // default layout
    // Both fields stand for the same 1.00: the share lowers the line to 299.00 and the receipt
    // discount lowers the total to 299.00. They must be equal here for lines and total to agree.
    engine->firstLineDiscount = 100;
    engine->receiptDiscount = 100;
    // One price for the three would miss the sum: 3 * 99.67 = 299.01. Split in two, 2 * 99.67 +
    // 99.66 = 299.00 exactly.
    receipt.setFixedChangeRound(true);
    ASSERT_TRUE(reg(goods("5", "Хлеб", 10000, 0, 1000), 3000));
    ASSERT_TRUE(receipt.closeCheque(cash(29900), &front, QStringList(), false));
    const QStringList all = commands();
    // 299.00 for three: two at 99.67 and one at 99.66.
    EXPECT_EQ(all.filter(QStringLiteral("printRecItem")),
              QStringList({"printRecItem(Хлеб,99.67,2.000,2,1,1,,0,0,)", "printRecItem(Хлеб,99.66,1.000,2,1,1,,0,0,)"}));
    EXPECT_TRUE(all.contains(QStringLiteral("testReceiptTotal(299.00,0)")));
    EXPECT_TRUE(all.contains(QStringLiteral("endFiscalDocument(299.00,0.00,0.00,0.00,0.00,,)")));
}

/*
 * Tests the two discount kinds that produce text, advertisements and messages, by installing built
 * records into an engine and reading the receipt's messages after goods are added. Advertisement
 * texts depend on which goods are present and stay once printed, even if the trigger is no longer
 * met. Message texts follow the amount left after the other discounts and disappear when no step
 * matches. The last test follows a message step into the document's XML while rounding is active.
 */
#include "discountfixture.h"

#include "core/rounding.h"
#include "discount/abstractdiscount.h"
#include "reportsystem/receiptdocument.h"

#include <QXmlStreamWriter>

namespace {

using namespace discountrecords;

// Collects the printed lines of one discount. The first half of each message key is the discount's
// id, and the lines come in the order of the keys; the result is empty when that discount printed
// nothing.
QStringList textsOf(const Receipt &receipt, int id)
{
    QStringList out;
    const auto messages = receipt.chequeMessages();
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it)
        if (it.key().first == id)
            out += it.value();
    return out;
}

TEST(AdvertisementDiscount, PrintsWhenEnoughAdvertisedGoodsAreInTheReceipt)
{
    struct Line
    {
        const char *code;
        qint32 quantity;
    };
    const struct
    {
        const char *what;
        int mode;
        // 2000000 asks for two different codes in mode 1, and 1500000 for 1.500 units in mode 2.
        // 999 is less than one whole thousandth, so it becomes threshold 0, which prints whatever
        // the mode.
        qint32 value; // as written: thousandths of the threshold
        QStringList codes;
        QVector<Line> lines;
        bool printed;
    } cases[] = {
        {"two advertised codes", 1, 2000000, {"A", "B"}, {{"A", 1000}, {"B", 1000}}, true},
        {"one code on two lines counts once", 1, 2000000, {"A", "B"}, {{"A", 1000}, {"A", 1000}}, false},
        {"a code not advertised", 1, 2000000, {"A", "B"}, {{"A", 1000}, {"C", 1000}}, false},
        {"quantity of two codes", 2, 1500000, {"A", "B"}, {{"A", 1000}, {"B", 500}}, true},
        {"quantity short", 2, 1500000, {"A", "B"}, {{"A", 1000}, {"C", 900}}, false},
        {"no advertised codes: every code counts", 1, 2000000, {}, {{"X", 1000}, {"Y", 1000}}, true},
        {"threshold 0 prints always", 7, 999, {"A"}, {{"Z", 1000}}, true},
        {"an unknown mode with a threshold", 7, 1000000, {"A"}, {{"A", 1000}}, false},
    };
    for (const auto &c : cases) {
        DiscountReceipt r;
        RecordBuilder b;
        Common common8 = common(8, 1);
        common8.texts = {{1, QStringLiteral("Реклама")}, {2, QStringLiteral("вторая строка")}};
        // The first step has threshold 0, which on its own would print for any goods. The cases
        // that expect no text therefore also show that the last step decides.
        b.advertisement(common8, {{c.codes, 1, 0}, {c.codes, c.mode, c.value}});
        b.install(*r.engine);
        for (const Line &l : c.lines)
            ASSERT_TRUE(r.add(QLatin1String(l.code), 1000, l.quantity)) << c.what;
        EXPECT_EQ(!textsOf(r.receipt, 8).isEmpty(), c.printed) << c.what;
        if (c.printed)
            EXPECT_EQ(textsOf(r.receipt, 8), (QStringList{QStringLiteral("Реклама"), QStringLiteral("вторая строка")}));
    }
}

TEST(AdvertisementDiscount, ACardConditionOrTriggerLeavesTheTextsAsTheyAre)
{
    DiscountReceipt r;
    RecordBuilder b;
    // The last argument is the trigger, 500.00: the 600.00 line passes it and the 1.00 line does
    // not.
    Common c = common(8, 1, 50000);
    c.texts = {{1, QStringLiteral("Реклама")}};
    // An empty code list accepts all goods and the threshold is one code, so both lines would
    // satisfy the step itself.
    b.advertisement(c, {{QStringList(), 1, 1000000}});
    b.install(*r.engine);
    ASSERT_TRUE(r.add(QStringLiteral("A"), 60000, 1000));
    EXPECT_EQ(textsOf(r.receipt, 8), QStringList{QStringLiteral("Реклама")});
    // Below the trigger now: apply refuses and leaves what was printed.
    ASSERT_TRUE(r.receipt.removeItemByCodeAndQuantity(QStringLiteral("A"), CashQuantity(1000)));
    ASSERT_TRUE(r.add(QStringLiteral("B"), 100, 1000));
    EXPECT_EQ(textsOf(r.receipt, 8), QStringList{QStringLiteral("Реклама")});
}

class MessageDiscountTest : public ::testing::Test
{
protected:
    // Must run before goods are added. The receipt total record takes 100.00 off, so message
    // thresholds are met only by receipts at least that much larger.
    void build(const QList<MessageStep> &steps)
    {
        builder.message(common(26, 99), steps);
        builder.recTotal(common(6, 1), {{0, 3, 0, 10000}});
        builder.install(*r.engine);
        r.receipt.setAllowFullDiscount(true);
    }
    DiscountReceipt r;
    RecordBuilder builder;
};

TEST_F(MessageDiscountTest, TheStepIsChosenByTheAmountLeftAfterTheOtherDiscounts)
{
    const QList<MessageStep> steps = {{100000, 3, QStringLiteral("Тысяча"), QStringLiteral("экран 1000"), 2},
                                      {50000, 3, QStringLiteral("Пятьсот"), QStringLiteral("экран 500"), 1}};
    // 100.00 off by the receipt total first.
    const struct
    {
        qint32 price;
        // The steps see 1200.00, 700.00 and 400.00. The last price would be 500.00 before the
        // discount, but what is left is below both thresholds.
        const char *text;
    } cases[] = {{130000, "Тысяча"}, {80000, "Пятьсот"}, {50000, ""}};
    for (const auto &c : cases) {
        // 1200.00 is above both thresholds, and the higher step must win whichever is listed
        // first.
        for (bool reversed : {false, true}) {
            DiscountReceipt receipt;
            RecordBuilder b;
            QList<MessageStep> ordered = steps;
            if (reversed)
                std::reverse(ordered.begin(), ordered.end());
            b.message(common(26, 99), ordered);
            b.recTotal(common(6, 1), {{0, 3, 0, 10000}});
            b.install(*receipt.engine);
            ASSERT_TRUE(receipt.add(QStringLiteral("A"), c.price, 1000));
            // Joining all lines makes the texts of two steps visible if both were printed, and
            // gives an empty string if none was.
            EXPECT_EQ(textsOf(receipt.receipt, 26).join(QLatin1Char(0x7c)), QString::fromUtf8(c.text)) << c.price;
            // A message changes no amount.
            EXPECT_EQ(receipt.receipt.receiptDiscount().value(), 10000) << c.price;
        }
    }
}

TEST_F(MessageDiscountTest, TextsSplitAtLineBreaksAndGoWhenNoStepIsFound)
{
    build({{50000, 3, QStringLiteral("Первая\n\nТретья"), QStringLiteral("Экран\nдва"), 3}});
    ASSERT_TRUE(r.add(QStringLiteral("A"), 70000, 1000));
    // The empty line between the two breaks is kept, so the text prints as three lines.
    EXPECT_EQ(textsOf(r.receipt, 26), (QStringList{QStringLiteral("Первая"), QString(), QStringLiteral("Третья")}));
    const auto screen = r.receipt.discountScreenTexts();
    ASSERT_EQ(screen.size(), 1);
    EXPECT_EQ(screen.first(), (QStringList{QStringLiteral("Экран"), QStringLiteral("два")}));
    ASSERT_TRUE(r.receipt.removeItemByCodeAndQuantity(QStringLiteral("A"), CashQuantity(1000)));
    // 200.00 less the 100.00 discount is below the 500.00 step, so the printed text, the screen
    // text and the stored information must all go.
    ASSERT_TRUE(r.add(QStringLiteral("B"), 20000, 1000));
    EXPECT_TRUE(textsOf(r.receipt, 26).isEmpty());
    EXPECT_TRUE(r.receipt.discountScreenTexts().isEmpty());
    for (const discount::AbstractDiscount *d : r.engine->discounts())
        if (d->type() == discount::MessageType)
            EXPECT_TRUE(d->additionalInfos().isEmpty());
}

TEST_F(MessageDiscountTest, TheDocumentCarriesTheStepsInformationWithSmartRounding)
{
    build({{50000, 4, QStringLiteral("Купон на кофе"), QStringLiteral("Выдайте купон"), 2}});
    ASSERT_TRUE(r.engine->setRoundValue(50));
    r.engine->setSmartRound(true);
    // Three times 333.33 is 999.99, and 899.99 after the discount. That is no multiple of 0.50, so
    // rounding has something to do.
    ASSERT_TRUE(r.add(QStringLiteral("A"), 33333, 3000));
    r.engine->processAfterPayment(r.receipt.startTime(), true);

    // The usual invariants: the shares make the discount less the rounding,
    // and the line's net sum is a whole-kopeck price times the quantity.
    const ReceiptItem item = r.receipt.items().first();
    EXPECT_EQ(item.sum(itemsums::discount()).value() - item.sum(itemsums::changeRound()).value(),
              r.receipt.receiptDiscount().value() - r.engine->changeRound().value());
    // Dividing by the three units and multiplying back reproduces the net sum only if it is
    // divisible by 3: 89950 would give 29983 and then 89949.
    const int unit = misc::roundToInt(double(item.netSum().value()) / 3.0);
    EXPECT_EQ((CashCurrency(unit) * item.quantity).value(), item.netSum().value());
    EXPECT_EQ((r.receipt.sectionTotal(0) - r.receipt.receiptDiscount()).value() % 50, 0);

    ReceiptDocument doc;
    ASSERT_TRUE(r.engine->reportDiscounts(&doc));
    QString xml;
    QXmlStreamWriter writer(&xml);
    doc.discountInfo().writeXml(writer);
    const int from = xml.indexOf(QStringLiteral("<additionalInfos>"));
    const int to = xml.indexOf(QStringLiteral("</additionalInfos>"));
    ASSERT_GE(from, 0) << xml.toStdString();
    // Only this element is compared, closing tag included, so the rest of the document may change
    // freely. Condition 4 of the step is written as GT.
    EXPECT_EQ(xml.mid(from, to - from + int(qstrlen("</additionalInfos>"))),
              QStringLiteral("<additionalInfos><additionalInfo receiptTotal=\"500.00\" condition=\"GT\" "
                             "screenText=\"Выдайте купон\" chequeText=\"Купон на кофе\" couponCount=\"2\"/>"
                             "</additionalInfos>"));
}

} // namespace

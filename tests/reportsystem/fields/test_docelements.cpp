// The field elements: text forms, BSON forms and the values left out.

#include "support/bsontext.h"
#include "reportsystem/fields/reportsystemelements.h"

#include <gtest/gtest.h>

using namespace ReportSystem;

namespace {

// The element's attribute on an element "e".
template <typename Element>
QString attributeXml(const Element &element)
{
    return bsontext::xml([&](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("e"));
        element.writeXmlAttributeWhenSet(writer);
        writer.writeEndElement();
    });
}

// Reads the element from the attributes of the root of the text.
template <typename Element>
void readXml(Element &element, const QString &xml)
{
    QXmlStreamReader reader(xml);
    ASSERT_TRUE(reader.readNextStartElement());
    element.readXmlAttribute(reader);
}

template <typename Element>
QString bsonJson(const Element &element)
{
    return bsontext::json([&](bson_t *builder) { element.appendToBson(builder); });
}

template <typename Element>
void readBson(Element &element, const char *json)
{
    bson_t *object = bsontext::fromJson(json);
    ASSERT_NE(object, nullptr) << json;
    element.readBsonOrEmpty(object);
    bson_destroy(object);
}

TEST(DocElementsTest, TimeStampTextBothWaysAndTheNullOneIsLeftOut)
{
    const QDateTime time(QDate(2015, 3, 1), QTime(9, 30, 5, 7));
    TimeStamp stamp(time);
    EXPECT_EQ(stamp.toString(), QStringLiteral("150301_093005_007"));
    EXPECT_EQ(bsonJson(stamp), QStringLiteral(R"({ "ts" : "150301_093005_007" })"));

    TimeStamp read;
    read.fromString(QStringLiteral("150301_093005_007"));
    EXPECT_EQ(read.value(), time);
    readBson(read, R"({"ts": "991231_235959_999"})");
    EXPECT_EQ(read.value(), QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 999)));

    read.fromString(QString());
    EXPECT_TRUE(read.value().isNull());
    EXPECT_EQ(bsonJson(read), QStringLiteral("{ }"));
    EXPECT_EQ(attributeXml(read), QStringLiteral("<e/>"));
    read.fromString(QStringLiteral("2015-03-01 09:30"));
    EXPECT_FALSE(read.value().isValid());
    // A string key of the wrong type reads as the empty text.
    read.setValue(time);
    readBson(read, R"({"ts": 150301})");
    EXPECT_TRUE(read.value().isNull());
    // Only a fresh document's stamp starts from now.
    EXPECT_TRUE(read.initialValue().isValid());
    EXPECT_TRUE(read.emptyValue().isNull());
}

TEST(DocElementsTest, BoolWordsAndNumbers)
{
    const struct
    {
        const char *text;
        bool value;
    } cases[] = {{"yes", true}, {"YES", true}, {"True", true},  {"tRUE", true},  {"2", true},
                 {"-1", true},  {"no", false}, {"NO", false},   {"False", false}, {"0", false},
                 {"x", false},  {"", false},   {"1.5", false}};
    for (const auto &c : cases) {
        Adjust flag(!c.value);
        flag.fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(flag.value(), c.value) << c.text;
    }
    Adjust on(true);
    EXPECT_EQ(on.toString(), QStringLiteral("1"));
    EXPECT_EQ(bsonJson(on), QStringLiteral(R"({ "adj" : true })"));
    EXPECT_EQ(bsonJson(Adjust(false)), QStringLiteral("{ }"));
    // Only the boolean true is true.
    for (const char *json : {R"({"adj": 1})", R"({"adj": "true"})", R"({"adj": false})", R"({})"}) {
        Adjust read(true);
        readBson(read, json);
        EXPECT_FALSE(read.value()) << json;
    }
}

TEST(DocElementsTest, IntegersFromTextAndFromEveryBsonNumber)
{
    const struct
    {
        const char *text;
        int value;
    } texts[] = {{"42", 42}, {"-7", -7}, {" 15 ", 15}, {"1.5", 0}, {"12a", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto &c : texts) {
        Count count(5);
        count.fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(count.value(), c.value) << c.text;
    }
    const struct
    {
        const char *json;
        int value;
    } keys[] = {{R"({"count": 12})", 12},
                {R"({"count": {"$numberLong": "4294967299"}})", 3},
                {R"({"count": 7.9})", 7},
                {R"({"count": 1e30})", INT32_MAX},
                {R"({"count": "12"})", INT32_MIN},
                {R"({"count": true})", INT32_MIN},
                {R"({})", 0}};
    for (const auto &c : keys) {
        Count count(5);
        readBson(count, c.json);
        EXPECT_EQ(count.value(), c.value) << c.json;
    }
    EXPECT_EQ(bsontext::json([](bson_t *b) { CashNumber(3).appendToBson(b); }, true),
              QStringLiteral(R"({ "cash" : { "$numberInt" : "3" } })"));
}

TEST(DocElementsTest, VatRateIsCorrectedFromBothForms)
{
    const struct
    {
        const char *json;
        int value;
    } keys[] = {{R"({"vatRate": 12000})", 2000}, {R"({"vatRate": -5})", 0}, {R"({"vatRate": 10000})", 10000},
                {R"({"vatRate": 2000})", 2000},  {R"({"vatRate": "x"})", 0}};
    for (const auto &c : keys) {
        VatRate rate;
        readBson(rate, c.json);
        EXPECT_EQ(rate.value().value(), c.value) << c.json;
    }
    const struct
    {
        const char *text;
        int value;
    } texts[] = {{"20.00", 2000}, {"120.00", 2000}, {"-5.00", 0}, {"10", 1000}, {"", 0}};
    for (const auto &c : texts) {
        VatRate rate(PerCent(1800));
        rate.fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(rate.value().value(), c.value) << c.text;
    }
    // Mandatory: a rate of 0 is written.
    EXPECT_EQ(attributeXml(VatRate()), QStringLiteral(R"(<e vatRate="0.00"/>)"));
    EXPECT_EQ(bsonJson(VatRate(PerCent(1000))), QStringLiteral(R"({ "vatRate" : 1000 })"));
}

TEST(DocElementsTest, DocumentTypeTexts)
{
    const char *const texts[] = {"sale", "refund", "cashin", "cashout", "xreport", "zreport"};
    for (int type = 0; type < 6; ++type) {
        DocumentType element(type);
        EXPECT_EQ(element.toString(), QLatin1String(texts[type]));
        DocumentType read;
        read.fromString(QLatin1String(texts[type]));
        EXPECT_EQ(read.value(), type);
    }
    DocumentType unknown(7);
    EXPECT_EQ(unknown.toString(), QStringLiteral("unknown"));
    EXPECT_EQ(bsonJson(unknown), QStringLiteral(R"({ "type" : "unknown" })"));
    DocumentType read(0);
    readBson(read, R"({"type": "unknown"})");
    EXPECT_EQ(read.value(), -1);
    for (const char *text : {"Sale", "SALE", "", "0"}) {
        read.fromString(QLatin1String(text));
        EXPECT_EQ(read.value(), -1) << text;
    }
    EXPECT_EQ(bsonJson(DocumentType()), QStringLiteral("{ }"));
    EXPECT_EQ(attributeXml(DocumentType()), QStringLiteral("<e/>"));
    // A number under "type" is no document type.
    readBson(read, R"({"type": 0})");
    EXPECT_EQ(read.value(), -1);
}

// The values that count as empty, and what a missing attribute or key
// reads back as: the two differ for the mark check and the terminal id.
TEST(DocElementsTest, EmptyValuesAndWhatAMissingFieldReadsAs)
{
    {
        Qty qty;
        EXPECT_EQ(qty.value().value(), 1000);
        EXPECT_EQ(bsonJson(qty), QStringLiteral("{ }"));
        EXPECT_EQ(attributeXml(qty), QStringLiteral("<e/>"));
        qty.setValue(CashQuantity(2500));
        EXPECT_EQ(attributeXml(qty), QStringLiteral(R"(<e qty="2.500"/>)"));
        EXPECT_EQ(bsonJson(qty), QStringLiteral(R"({ "qty" : 2500 })"));
        readXml(qty, QStringLiteral("<e/>"));
        EXPECT_EQ(qty.value().value(), 1000);
        qty.setValue(CashQuantity(2500));
        readBson(qty, "{}");
        EXPECT_EQ(qty.value().value(), 1000);
    }
    {
        DiscountQty qty(CashQuantity(1000));
        EXPECT_EQ(bsonJson(qty), QStringLiteral(R"({ "qty" : 1000 })"));
        readXml(qty, QStringLiteral("<e/>"));
        EXPECT_EQ(qty.value().value(), 0);
        qty.setValue(CashQuantity(1000));
        readBson(qty, "{}");
        EXPECT_EQ(qty.value().value(), 0);
        EXPECT_EQ(bsonJson(qty), QStringLiteral("{ }"));
    }
    {
        MarkCheckResult mark;
        EXPECT_EQ(mark.value(), -1);
        EXPECT_EQ(bsonJson(mark), QStringLiteral("{ }"));
        readXml(mark, QStringLiteral("<e/>"));
        EXPECT_EQ(mark.value(), 0);
        EXPECT_EQ(bsonJson(mark), QStringLiteral(R"({ "markCheckResult" : 0 })"));
        readBson(mark, "{}");
        EXPECT_EQ(mark.value(), -1);
    }
    {
        GazpromTransactionId id;
        EXPECT_EQ(id.value(), QString());
        EXPECT_EQ(bsonJson(id), QStringLiteral(R"({ "gazpromtransactionid" : "" })"));
        id.setValue(QStringLiteral("0"));
        EXPECT_EQ(bsonJson(id), QStringLiteral("{ }"));
        readXml(id, QStringLiteral("<e/>"));
        EXPECT_EQ(id.value(), QString());
        readBson(id, "{}");
        EXPECT_EQ(id.value(), QStringLiteral("0"));
        readBson(id, R"({"gazpromtransactionid": 5})");
        EXPECT_EQ(id.value(), QString()) << "a key that holds no string reads as the empty text";
    }
}

TEST(DocElementsTest, MandatoryFieldsAreAlwaysWrittenOptionalOnesOnlyWhenSet)
{
    EXPECT_EQ(attributeXml(Price()), QStringLiteral(R"(<e price="0.00"/>)"));
    EXPECT_EQ(bsonJson(Price()), QStringLiteral(R"({ "price" : 0 })"));
    EXPECT_EQ(attributeXml(ChangeRound()), QStringLiteral("<e/>"));
    EXPECT_EQ(bsonJson(ChangeRound()), QStringLiteral("{ }"));
    EXPECT_EQ(bsonJson(ShiftId()), QStringLiteral(R"({ "shift" : "" })"));
    EXPECT_EQ(bsonJson(Name()), QStringLiteral("{ }"));
    EXPECT_EQ(bsonJson(Name(QStringLiteral("Молоко"))), QStringLiteral(R"({ "name" : "Молоко" })"));
    EXPECT_EQ(Format().value(), 8);
    EXPECT_EQ(bsonJson(Format()), QStringLiteral(R"({ "format" : 8 })"));
}

TEST(DocElementsTest, MoneyTextsReadBackWithTheirSign)
{
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"12.05", 1205}, {"-12.05", -1205}, {"0.30", 30}, {"-0.30", -30}, {"7", 700}, {"1,5", 150}, {"", 0}};
    for (const auto &c : cases) {
        ChangeRound round(CashCurrency(99));
        round.fromString(QString::fromUtf8(c.text));
        EXPECT_EQ(round.value().value(), c.value) << c.text;
    }
    ChangeRound negative(CashCurrency(-30));
    ChangeRound read;
    read.fromString(negative.toString());
    EXPECT_EQ(read.value(), negative.value());
    Qty returned(CashQuantity(-1500));
    Qty back;
    back.fromString(returned.toString());
    EXPECT_EQ(back.value().value(), -1500);
}

TEST(DocElementsTest, RunTimeNamedElementsBehaveLikeFixedOnes)
{
    TextElement cheque(QStringLiteral("chequeText"), QStringLiteral("Купон"));
    EXPECT_STREQ(cheque.name(), "chequeText");
    EXPECT_EQ(attributeXml(cheque), QStringLiteral(R"(<e chequeText="Купон"/>)"));
    EXPECT_EQ(bsonJson(cheque), QStringLiteral(R"({ "chequeText" : "Купон" })"));
    TextElement read(QStringLiteral("chequeText"), QString());
    readXml(read, QStringLiteral(R"(<e chequeText="x" other="y"/>)"));
    EXPECT_EQ(read.value(), QStringLiteral("x"));
    EXPECT_EQ(bsonJson(TextElement(QStringLiteral("condition"), QString())), QStringLiteral("{ }"));

    NumericElement coupons(QStringLiteral("couponCount"), 0);
    readBson(coupons, R"({"couponCount": 3})");
    EXPECT_EQ(coupons.value(), 3);
    CurrencyElement total(QStringLiteral("receiptTotal"), CashCurrency(150000));
    EXPECT_EQ(bsonJson(total), QStringLiteral(R"({ "receiptTotal" : 150000 })"));
    EXPECT_EQ(attributeXml(total), QStringLiteral(R"(<e receiptTotal="1500.00"/>)"));
}

} // namespace

// The records of a document: goods and service lines, users and payments
// in their XML and BSON forms.

#include "support/bsontext.h"
#include "reportsystem/fields/docpaymentlist.h"
#include "reportsystem/fields/docreceiptitem.h"
#include "reportsystem/fields/documentuser.h"
#include "reportsystem/fields/receiptservice.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kTime(QDate(2015, 3, 1), QTime(9, 30, 5, 7));
const QChar kGs(0x1D);

DocReceiptItem fullLine()
{
    const QString mark = QStringLiteral("010460") + kGs + QStringLiteral("91ab") + kGs + QStringLiteral("92cd");
    DocReceiptItem line(kTime, QStringLiteral("1001"), QStringLiteral("4600000000017"), CashCurrency(8990),
                        CashCurrency(8091), CashQuantity(2000), CashCurrency(17980), CashCurrency(16182),
                        PerCent(2000), CashCurrency(2697), CashCurrency(1798), CashCurrency(30),
                        QStringLiteral("Молоко"), true, true, QStringLiteral("Петрова"),
                        QStringLiteral("Старший кассир"), QStringLiteral("22N0000"), CashCurrency(100),
                        CashCurrency(200), CashCurrency(300), mark);
    line.setMarkGroup(5);
    line.setMarkCheckResult(1);
    return line;
}

// A line with its barcode equal to its key code, one piece, nothing else.
DocReceiptItem plainLine()
{
    return DocReceiptItem(QDateTime(), QStringLiteral("1001"), QStringLiteral("1001"), CashCurrency(), CashCurrency(),
                          CashQuantity(1000), CashCurrency(), CashCurrency(), PerCent(), CashCurrency(),
                          CashCurrency(), CashCurrency(), QString(), false, false, QString(), QString(), QString(),
                          CashCurrency(), CashCurrency(), CashCurrency(), QString());
}

template <typename Record>
QString xmlOf(const Record &record)
{
    return bsontext::xml([&](QXmlStreamWriter &writer) { record.writeXml(writer); });
}

template <typename Record>
QString jsonOf(const Record &record)
{
    return bsontext::json([&](bson_t *builder) { record.appendToBson(builder); });
}

// Reads the first element of the text into the record; the reader must
// then stand on that element's end tag.
template <typename Record>
Record fromXml(const QString &xml)
{
    Record record;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    record.readXml(reader);
    EXPECT_TRUE(reader.isEndElement()) << xml.toStdString();
    return record;
}

template <typename Record>
Record fromJson(const QString &json)
{
    Record record;
    bson_t *object = bsontext::fromJson(json.toUtf8().constData());
    EXPECT_NE(object, nullptr) << json.toStdString();
    if (object) {
        record.readFromBson(object);
        bson_destroy(object);
    }
    return record;
}

TEST(DocRecordsTest, AGoodsLineWritesItsFieldsInTheirOrder)
{
    const DocReceiptItem line = fullLine();
    EXPECT_EQ(xmlOf(line),
              QStringLiteral(R"(<item ts="150301_093005_007" key="1001" adj="1" adjusted="1" bar="4600000000017" )"
                             R"(price="89.90" priceDiscounted="80.91" qty="2.000" sum="179.80" sumDiscounted="161.82" )"
                             R"(vatRate="20.00" vatAmount="26.97" discount="17.98" changeround="0.30" name="Молоко" )"
                             R"(adjustuser="Петрова" adjustcategory="Старший кассир" alcoholMark="22N0000" )"
                             R"(productMark="010460&amp;#x1D;91ab&amp;#x1D;92cd" markGroup="5" markCheckResult="1" )"
                             R"(manzanaCharged="1.00" manzanaWriteoff="2.00" manzanaDiscount="3.00"/>)"));
    EXPECT_EQ(jsonOf(line),
              QStringLiteral(R"({ "ts" : "150301_093005_007", "adj" : true, "adjusted" : true, "key" : "1001", )"
                             R"("bar" : "4600000000017", "price" : 8990, "priceDiscounted" : 8091, "qty" : 2000, )"
                             R"("sum" : 17980, "sumDiscounted" : 16182, "vatRate" : 2000, "vatAmount" : 2697, )"
                             R"("discount" : 1798, "changeround" : 30, "name" : "Молоко", "adjustuser" : "Петрова", )"
                             R"("adjustcategory" : "Старший кассир", "alcoholMark" : "22N0000", )"
                             R"("productMark" : "010460&#x1D;91ab&#x1D;92cd", "markGroup" : 5, "markCheckResult" : 1, )"
                             R"("manzanaCharged" : 100, "manzanaWriteoff" : 200, "manzanaDiscount" : 300 })"));
    // Back from either form it writes the same again, the mark restored.
    for (const DocReceiptItem &read :
         {fromXml<DocReceiptItem>(xmlOf(line)), fromJson<DocReceiptItem>(jsonOf(line))}) {
        EXPECT_EQ(xmlOf(read), xmlOf(line));
        EXPECT_EQ(jsonOf(read), jsonOf(line));
        EXPECT_EQ(read.productMark(), QStringLiteral("010460") + kGs + QStringLiteral("91ab") + kGs
                                          + QStringLiteral("92cd"));
        EXPECT_EQ(read.qty().value(), 2000);
        EXPECT_EQ(read.vatRate().value(), 2000);
    }
}

TEST(DocRecordsTest, APlainLineLeavesOutWhatItDoesNotCarry)
{
    const DocReceiptItem line = plainLine();
    // The barcode equal to the key code, one piece, no mark check: absent;
    // the money fields are mandatory.
    EXPECT_EQ(xmlOf(line), QStringLiteral(R"(<item key="1001" price="0.00" priceDiscounted="0.00" sum="0.00" )"
                                          R"(sumDiscounted="0.00" vatRate="0.00" vatAmount="0.00" discount="0.00"/>)"));
    EXPECT_EQ(jsonOf(line), QStringLiteral(R"({ "key" : "1001", "price" : 0, "priceDiscounted" : 0, "sum" : 0, )"
                                           R"("sumDiscounted" : 0, "vatRate" : 0, "vatAmount" : 0, "discount" : 0 })"));
    const DocReceiptItem fromBson = fromJson<DocReceiptItem>(jsonOf(line));
    EXPECT_EQ(fromBson.barcode(), QString());
    EXPECT_EQ(fromBson.keyCode(), QStringLiteral("1001"));
    EXPECT_EQ(fromBson.qty().value(), 1000);
    EXPECT_EQ(fromBson.markCheckResult(), -1);
    const DocReceiptItem fromXmlForm = fromXml<DocReceiptItem>(xmlOf(line));
    EXPECT_EQ(fromXmlForm.barcode(), QString());
    EXPECT_EQ(fromXmlForm.qty().value(), 1000);
    EXPECT_EQ(fromXmlForm.markCheckResult(), 0);
}

TEST(DocRecordsTest, AnItemWithANestedChildIsReadWholeAndTheReaderGoesOn)
{
    QXmlStreamReader reader(QStringLiteral(R"(<items><item key="7" sum="1.50"><x a="1"><y/></x><z/></item>)"
                                           R"(<item key="8"/></items>)"));
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_TRUE(reader.readNextStartElement());
    DocReceiptItem first;
    first.readXml(reader);
    EXPECT_EQ(first.keyCode(), QStringLiteral("7"));
    EXPECT_EQ(first.sum().value(), 150);
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("item"));
    DocReceiptItem second;
    second.readXml(reader);
    EXPECT_EQ(second.keyCode(), QStringLiteral("8"));
}

TEST(DocRecordsTest, AServiceLineAlwaysWritesItsMandatoryFields)
{
    EXPECT_EQ(xmlOf(ReceiptService()), QStringLiteral(R"(<service sum="0.00" terminalid="0" operationid=""/>)"));
    EXPECT_EQ(jsonOf(ReceiptService()), QStringLiteral(R"({ "sum" : 0, "terminalid" : 0, "operationid" : "" })"));
    const ReceiptService service(kTime, CashCurrency(30000), QStringLiteral("ARIFMETIKA"), 77, 2, QStringLiteral("555"),
                                 QStringLiteral("17"), QStringLiteral("Связь"), QStringLiteral("3"),
                                 QStringLiteral("Мобильная"), QStringLiteral("9161234567"), QStringLiteral("Оплата"));
    const QString xml = xmlOf(service);
    EXPECT_EQ(xml, QStringLiteral(R"(<service ts="150301_093005_007" sum="300.00" providername="ARIFMETIKA" )"
                                  R"(terminalid="77" sectionid="2" operationid="555" serviceid="17" servicename="Связь" )"
                                  R"(categoryid="3" categoryname="Мобильная" account="9161234567" name="Оплата"/>)"));
    EXPECT_EQ(xmlOf(fromXml<ReceiptService>(xml)), xml);
    EXPECT_EQ(jsonOf(fromJson<ReceiptService>(jsonOf(service))), jsonOf(service));
}

TEST(DocRecordsTest, UsersKeepTheirFirstInsertionAndItsOrder)
{
    DocumentUserSet users;
    users.addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 10, true);
    users.addUser(QStringLiteral("Петрова"), QStringLiteral("Кассир"), 20, false);
    users.addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 30, false);
    users.addUserWithVoid(QStringLiteral("Иванова"), QStringLiteral("Старший"), true, 40, false);
    users.addUser(QString(), QString(), 50, true);
    ASSERT_EQ(users.count(), 3);
    EXPECT_EQ(users.at(0).time(), 10) << "the first insertion stays";
    EXPECT_TRUE(users.at(0).isShiftCashier());
    EXPECT_EQ(users.firstName(), QStringLiteral("Иванова"));
    EXPECT_EQ(users.firstCategory(), QStringLiteral("Кассир"));
    users.addUserWithVoid(QString(), QString(), false, 0, false);
    EXPECT_EQ(users.count(), 4) << "the plain insertion takes an empty user too";

    const QString xml = bsontext::xml([&](QXmlStreamWriter &writer) { users.writeXml(writer); });
    EXPECT_EQ(xml, QStringLiteral(R"(<users><user name="Иванова" cat="Кассир" time="10" sc="1"/>)"
                                  R"(<user name="Петрова" cat="Кассир" time="20"/>)"
                                  R"(<user name="Иванова" cat="Старший" time="40" void="1"/><user/></users>)"));
    const QString json = bsontext::json([&](bson_t *builder) { users.appendToBson(builder); });
    EXPECT_EQ(json.toStdString(), QStringLiteral(R"({ "users" : [ { "name" : "Иванова", "cat" : "Кассир", "time" : 10, "sc" : true }, )"
                                   R"({ "name" : "Петрова", "cat" : "Кассир", "time" : 20 }, )"
                                   R"({ "name" : "Иванова", "cat" : "Старший", "time" : 40, "void" : true }, {  } ] })").toStdString());

    DocumentUserSet fromXmlForm;
    QXmlStreamReader reader(QStringLiteral(R"(<users><user name="A" cat="B" time="5"><q/></user><other name="X"/>)"
                                           R"(<user name="A" cat="B" time="6"/></users>)"));
    reader.readNextStartElement();
    fromXmlForm.readXml(reader);
    ASSERT_EQ(fromXmlForm.count(), 1);
    EXPECT_EQ(fromXmlForm.at(0).time(), 5);

    DocumentUserSet fromBson;
    bson_t *object = bsontext::fromJson(json.toUtf8().constData());
    EXPECT_TRUE(fromBson.readFromBson(object));
    bson_destroy(object);
    EXPECT_EQ(bsontext::json([&](bson_t *builder) { fromBson.appendToBson(builder); }), json);

    DocumentUserSet none;
    bson_t *empty = bsontext::fromJson("{}");
    EXPECT_FALSE(none.readFromBson(empty));
    bson_destroy(empty);
    EXPECT_EQ(bsontext::json([&](bson_t *builder) { none.appendToBson(builder); }), QStringLiteral("{ }"));
    EXPECT_EQ(bsontext::xml([&](QXmlStreamWriter &writer) { none.writeXml(writer); }), QString());
    EXPECT_EQ(none.firstName(), QString());
}

TEST(DocRecordsTest, APaymentListIsNamedAndWrittenOnlyWithEntries)
{
    DocPaymentList list(QStringLiteral("salespayments"));
    EXPECT_EQ(xmlOf(list), QString());
    EXPECT_EQ(jsonOf(list), QStringLiteral("{ }"));
    list.addPayment(QStringLiteral("Наличными"), CashCurrency(6000), 1, 0, 1, QString(), QString(), QString(), QString());
    list.addPayment(QStringLiteral("Банковская карта"), CashCurrency(3000), 0, 1, 0, QStringLiteral("RRN1"),
                    QStringLiteral("чек"), QStringLiteral("A1"), QStringLiteral("4276********1234"));
    const QString xml = xmlOf(list);
    EXPECT_EQ(xml, QStringLiteral(R"(<salespayments><payment name="Наличными" amt="60.00" count="1" idx="0" sectionid="1"/>)"
                                  R"(<payment name="Банковская карта" amt="30.00" idx="1" payref="RRN1" receipt="чек" )"
                                  R"(authcode="A1" card="4276********1234"/></salespayments>)"));
    EXPECT_EQ(jsonOf(list),
              QStringLiteral(R"({ "salespayments" : [ { "name" : "Наличными", "amt" : 6000, "count" : 1, "idx" : 0, )"
                             R"("sectionid" : 1 }, { "name" : "Банковская карта", "amt" : 3000, "idx" : 1, )"
                             R"("payref" : "RRN1", "receipt" : "чек", "authcode" : "A1", "card" : "4276********1234" } ] })"));

    const struct
    {
        int i;
        const char *name;
        int amount;
        int index;
    } at[] = {{-1, "", 0, 0}, {0, "Наличными", 6000, 0}, {1, "Банковская карта", 3000, 1}, {2, "", 0, 0}};
    for (const auto &c : at) {
        EXPECT_EQ(list.nameAt(c.i), QString::fromUtf8(c.name)) << c.i;
        EXPECT_EQ(list.amountAt(c.i).value(), c.amount) << c.i;
        EXPECT_EQ(list.indexAt(c.i), c.index) << c.i;
    }

    DocPaymentList read(QStringLiteral("salespayments"));
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    read.readXml(reader);
    EXPECT_EQ(xmlOf(read), xml);
    // A missing "idx" reads as 0 from BSON (the default entry has 1).
    DocPaymentList bson(QStringLiteral("salespayments"));
    bson_t *object = bsontext::fromJson(R"({"salespayments": [{"amt": 100}], "other": [{"amt": 5}]})");
    bson.readFromBson(object);
    bson_destroy(object);
    ASSERT_EQ(bson.count(), 1);
    EXPECT_EQ(bson.indexAt(0), 0);
    EXPECT_EQ(bson.amountAt(0).value(), 100);
    EXPECT_EQ(DocPaymentEntry().index(), 1);
}

} // namespace

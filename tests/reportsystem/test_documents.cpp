// The common part of every document, its id, and the report and cash-in/out
// documents.

#include "documentcases.h"
#include "receipt/receiptitem.h"
#include "support/bsontext.h"
#include "support/testsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace documentcases;

namespace {

// The generated guid of a report or a cash movement, made comparable.
QString fixedGuid(QString text)
{
    // Only the lower-case 8-4-4-4-12 form is replaced, so a guid written in another form would
    // stay in the text and fail the comparison. The text is taken by value because replace()
    // changes it in place.
    return text.replace(QRegularExpression(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")),
                        QStringLiteral("GUID"));
}

TEST(DocumentsTest, TheDocumentIdPadsAndCutsItsThreeParts)
{
    // The id is six characters of shift, two of cash and four of number. The shift is filled with
    // zeros on the right and cut to its first six characters, so "15030" gives "150300". The
    // numbers are filled on the left and keep their last digits, so 103 gives "03" and 12345 gives
    // "2345". Cash 3 and cash 103 therefore share a part, and ids can coincide.
    const struct
    {
        const char *shift;
        int cash;
        int number;
        const char *id;
    } cases[] = {{"150301", 3, 57, "150301030057"},  {"15030", 3, 7, "150300030007"},
                 {"1503011", 3, 7, "150301030007"}, {"150301", 103, 12345, "150301032345"},
                 {"", 0, 0, "000000000000"}};
    for (const auto &c : cases) {
        const CashInOutDocument document(QString::fromLatin1(c.shift), c.cash, c.number, 1, ReportSystem::DK_CASHIN,
                                         QString(), QDateTime(), QString());
        EXPECT_EQ(document.documentId(), QLatin1String(c.id)) << c.shift << " " << c.cash << " " << c.number;
    }
}

TEST(DocumentsTest, AnEmptyGuidGivesANewUuidTextAGivenOneStays)
{
    const ReceiptDocument first(QStringLiteral("150301"), 1, 1, 1, 0, QString(), 0, QString(), QDateTime(), QString());
    const ReceiptDocument second(QStringLiteral("150301"), 1, 2, 2, 0, QString(), 0, QString(), QDateTime(), QString());
    // Anchored at both ends, so a generated guid in braces would not pass. A given guid is not
    // brought into this form: "{ABC}" below keeps its braces.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuid.match(first.guid.value()).hasMatch()) << first.guid.value().toStdString();
    EXPECT_NE(first.guid.value(), second.guid.value());
    const ReceiptDocument given(QStringLiteral("150301"), 1, 1, 1, 0, QStringLiteral("{ABC}"), 0, QString(),
                                QDateTime(), QString());
    EXPECT_EQ(given.guid.value(), QStringLiteral("{ABC}"));
}

TEST(DocumentsTest, AnEmptyDocumentShowsTheEmptyValuesOfItsCommonPart)
{
    // A default document already has 1 in its three document numbers and 8 as format. Shift and
    // cash are written even when empty or zero, while an empty type, guid or time stamp is left
    // out.
    const CashInOutDocument empty;
    EXPECT_EQ(empty.toXmlString(), QStringLiteral(R"(<doc shift="" cash="0" docnum="1" ecrdoc="1" totaldocnum="1" )"
                                                  R"(format="8"><operation amt="0.00"/></doc>)"));
    // The operation is missing here although the XML above writes it with 0.00; a zero amount is
    // dropped from this form.
    EXPECT_EQ(jsonOf(empty), QStringLiteral(R"({ "shift" : "", "cash" : 0, "docnum" : 1, "ecrdoc" : 1, )"
                                            R"("totaldocnum" : 1, "format" : 8 })"));
    // With no users the first name is an empty string, so a caller needs no check of the list
    // before asking.
    EXPECT_EQ(empty.firstUserName(), QString());
}

TEST(DocumentsTest, EveryCommonFlagAndTextHasItsPlace)
{
    auto document = cashMovement(ReportSystem::DK_CASHOUT, 15000);
    // This value is written as "ecrdoc", while the fiscalDocumentNumber set below is written as
    // "fd". The two are separate and easily confused.
    document->setFiscalDocNum(9);
    document->setMissedTotalDocNum(true);
    document->setCancelled(true);
    document->setCashCancelled(true);
    document->setReference(QStringLiteral("150228030011"));
    document->setCorrection(true);
    document->setCardHash(QStringLiteral("h"));
    document->setManzanaUserStatus(QStringLiteral("s"));
    document->fiscalDocumentNumber.setValue(4711);
    // The comparison is on the whole text, so the order of attributes counts as well as their
    // values. Flags are written as "1" in XML and as true in BSON, and the amount 15000 as
    // "150.00" in XML and as the plain integer in BSON.
    EXPECT_EQ(fixedGuid(document->toXmlString()),
              QStringLiteral(R"(<doc type="cashout" shift="150301" cash="3" guid="GUID" docnum="58" ecrdoc="9" )"
                             R"(ecr="00000000001234567890" totaldocnum="121" fd="4711" totaldocnummissed="1" void="1" )"
                             R"(cashVoid="1" ref="150228030011" format="8" ts="150301_093005_007" ver="2.99.9.9" )"
                             R"(manzanauserstatus="s" cardhash="h" iscorrection="1"><users><user name="Иванова" )"
                             R"(cat="Кассир"/></users><operation amt="150.00"/></doc>)"));
    EXPECT_EQ(fixedGuid(jsonOf(*document)),
              QStringLiteral(R"({ "type" : "cashout", "shift" : "150301", "cash" : 3, "guid" : "GUID", "docnum" : 58, )"
                             R"("ecrdoc" : 9, "ecr" : "00000000001234567890", "totaldocnum" : 121, "fd" : 4711, )"
                             R"("totaldocnummissed" : true, "void" : true, "cashVoid" : true, "ref" : "150228030011", )"
                             R"("format" : 8, "ts" : "150301_093005_007", "ver" : "2.99.9.9", "manzanauserstatus" : "s", )"
                             R"("cardhash" : "h", "iscorrection" : true, "users" : [ { "name" : "Иванова", )"
                             R"("cat" : "Кассир" } ], "operation" : { "amt" : 15000 } })"));
    // Each form is read on its own and then written in both, so a value that one of the readers
    // loses shows up in the comparison. fixedGuid() is not used here, because the guid has to come
    // back unchanged.
    for (const auto &read : {readXml<CashInOutDocument>(document->toXmlString()),
                             readBson<CashInOutDocument>(bytesOf(*document))}) {
        EXPECT_EQ(read->toXmlString(), document->toXmlString());
        EXPECT_EQ(bytesOf(*read), bytesOf(*document));
        EXPECT_EQ(read->reference(), QStringLiteral("150228030011"));
        EXPECT_EQ(read->amount().value(), 15000);
        // The register number is text, and its leading zeros have to survive both readers.
        EXPECT_EQ(read->cashRegister(), QStringLiteral("00000000001234567890"));
        EXPECT_EQ(read->version(), QStringLiteral("2.99.9.9"));
    }
}

TEST(DocumentsTest, ACashInOfNothingKeepsItsOperationInXmlOnly)
{
    const auto cashIn = cashMovement(ReportSystem::DK_CASHIN, 0);
    EXPECT_TRUE(cashIn->toXmlString().endsWith(QStringLiteral(R"(</users><operation amt="0.00"/></doc>)")));
    EXPECT_FALSE(jsonOf(*cashIn).contains(QStringLiteral("operation")));
    EXPECT_EQ(readXml<CashInOutDocument>(cashIn->toXmlString())->amount().value(), 0);
    // The missing operation reads as an amount of 0, and writing the document again leaves it out
    // again, so the bytes stay equal.
    const auto read = readBson<CashInOutDocument>(bytesOf(*cashIn));
    EXPECT_EQ(read->amount().value(), 0);
    EXPECT_EQ(bytesOf(*read), bytesOf(*cashIn));
}

TEST(DocumentsTest, TheUsersOfADocumentAreDistinctAndKeepTheirOrder)
{
    auto document = cashMovement(ReportSystem::DK_CASHIN, 100);
    // cashMovement() has already added this name and category, so the call adds no one. It does
    // not update the existing entry either: time 99 and the cashier flag are dropped, as the
    // checks below show.
    document->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 99, true);
    document->addUser(QString(), QString(), 1, true);
    // An empty name and category count as a user like any other: the call above added one, and
    // this one is a duplicate even though it comes through the other method.
    document->addUserWithVoid(QString(), QString(), false, 0, false);
    ASSERT_EQ(document->users().count(), 2);
    EXPECT_EQ(document->users().at(0).time(), 0);
    EXPECT_FALSE(document->users().at(0).isShiftCashier());
    EXPECT_EQ(document->users().at(1).name(), QString());
    EXPECT_EQ(document->firstUserCategory(), QStringLiteral("Кассир"));
    // Read back in the same order, from either form.
    const auto read = readBson<CashInOutDocument>(bytesOf(*document));
    ASSERT_EQ(read->users().count(), 2);
    EXPECT_EQ(read->firstUserName(), QStringLiteral("Иванова"));
}

TEST(DocumentsTest, UnknownChildrenAreSkippedWholeAndTheReaderEndsBehindTheDocument)
{
    // The operation inside the unknown element is a decoy. If only the start tag of "extra" were
    // skipped, its 5.00 could be taken for the document's amount.
    QXmlStreamReader reader(QStringLiteral(
        R"(<report><doc type="cashin" shift="150301" cash="3" docnum="9"><extra a="1"><operation amt="5.00"/></extra>)"
        R"(<operation amt="1.50"><x/></operation></doc><next/></report>)"));
    // readXml() expects the reader to stand on the start tag of the document: the first call
    // reaches the report, the second the doc inside it.
    ASSERT_TRUE(reader.readNextStartElement());
    ASSERT_TRUE(reader.readNextStartElement());
    CashInOutDocument document;
    EXPECT_TRUE(document.readXml(reader));
    EXPECT_EQ(document.amount().value(), 150);
    EXPECT_EQ(document.documentNumber(), 9);
    // A new document has format 8, but reading sets 0 when the attribute is absent, so the default
    // does not hide what was stored.
    EXPECT_EQ(document.format.value(), 0) << "a stored form keeps what it holds";
    // readXml() has moved past the closing tag, and the reader already stands on the following
    // element. A caller that advanced once more before looking would miss it.
    EXPECT_TRUE(reader.isStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("next"));
}

TEST(DocumentsTest, AZReportWritesItsTotalsPaymentsAndSales)
{
    const auto report = zReport();
    // Optional values appear only where they say something. The second user has no "sc", and the
    // second sale has no "qty" because its quantity is 1.000.
    EXPECT_EQ(fixedGuid(report->toXmlString()),
              QStringLiteral(R"(<doc type="zreport" shift="150301" cash="3" guid="GUID" docnum="60" )"
                             R"(ecr="00000000001234567890" totaldocnum="125" format="8" ts="150301_093005_007" )"
                             R"(ver="2.99.9.9"><users><user name="Иванова" cat="Кассир" time="480" sc="1"/>)"
                             R"(<user name="Петрова" cat="Кассир" time="120"/></users><report reportnum="12" )"
                             R"(discount="9.90" changeround="0.30" sales="400.00" refund="89.90" salesnum="2" )"
                             R"(refundsnum="1"><salespayments><payment name="Наличными" amt="300.00" count="1" idx="0" )"
                             R"(sectionid="1"/><payment name="Банковская карта" amt="100.00" count="1" idx="1" )"
                             R"(sectionid="2"/></salespayments><refundpayments><payment name="Наличными" amt="89.90" )"
                             R"(count="1" idx="0" sectionid="1"/></refundpayments></report><salesinfo>)"
                             R"(<sale key="1001" sum="179.80" qty="2.000"/><sale key="2002" sum="89.90"/></salesinfo></doc>)"));
    // The same numbers without a decimal point: money in hundredths, 179.80 as 17980, and quantity
    // in thousandths, 2.000 as 2000.
    EXPECT_EQ(fixedGuid(jsonOf(*report)),
              QStringLiteral(R"({ "type" : "zreport", "shift" : "150301", "cash" : 3, "guid" : "GUID", "docnum" : 60, )"
                             R"("ecr" : "00000000001234567890", "totaldocnum" : 125, "format" : 8, )"
                             R"("ts" : "150301_093005_007", "ver" : "2.99.9.9", "users" : [ { "name" : "Иванова", )"
                             R"("cat" : "Кассир", "time" : 480, "sc" : true }, { "name" : "Петрова", "cat" : "Кассир", )"
                             R"("time" : 120 } ], "report" : { "reportnum" : 12, "discount" : 990, "changeround" : 30, )"
                             R"("sales" : 40000, "refund" : 8990, "salesnum" : 2, "refundsnum" : 1, "salespayments" : [ )"
                             R"({ "name" : "Наличными", "amt" : 30000, "count" : 1, "idx" : 0, "sectionid" : 1 }, )"
                             R"({ "name" : "Банковская карта", "amt" : 10000, "count" : 1, "idx" : 1, "sectionid" : 2 } ], )"
                             R"("refundpayments" : [ { "name" : "Наличными", "amt" : 8990, "count" : 1, "idx" : 0, )"
                             R"("sectionid" : 1 } ] }, "salesinfo" : [ { "key" : "1001", "sum" : 17980, "qty" : 2000 }, )"
                             R"({ "key" : "2002", "sum" : 8990 } ] })"));
    for (const auto &read :
         {readXml<ReportDocument>(report->toXmlString()), readBson<ReportDocument>(bytesOf(*report))}) {
        EXPECT_EQ(read->toXmlString(), report->toXmlString());
        EXPECT_EQ(bytesOf(*read), bytesOf(*report));
        EXPECT_EQ(read->reportNumber(), 12);
        EXPECT_EQ(read->refundPayments().count(), 1);
        ASSERT_EQ(read->salesInfo().size(), 2);
        // This sale was written without a quantity, so both readers have to put 1000 back, which
        // stands for one whole unit.
        EXPECT_EQ(read->salesInfo().at(1).qty().value(), 1000);
    }
}

TEST(DocumentsTest, AnXReportOfNothingWritesOnlyItsSales)
{
    const ReportDocument report(QStringLiteral("150301"), 3, 61, 126, ReportSystem::DK_XREPORT, QString(), QDateTime(),
                                QString());
    // The sales total is written even when it is zero; the other totals, the report number and the
    // empty lists are left out.
    EXPECT_TRUE(report.toXmlString().endsWith(QStringLiteral(R"(format="8"><report sales="0.00"/></doc>)")));
    EXPECT_TRUE(jsonOf(report).endsWith(QStringLiteral(R"("format" : 8, "report" : { "sales" : 0 } })")));
    const auto read = readBson<ReportDocument>(bytesOf(report));
    EXPECT_EQ(read->type.value(), int(ReportSystem::DK_XREPORT));
    EXPECT_TRUE(read->salesInfo().isEmpty());
    EXPECT_EQ(bytesOf(*read), bytesOf(report));
}

TEST(DocumentsTest, AReportReadsOnlyTheListsItKnows)
{
    // Three unknown elements at different depths: a whole payment list, a child within a known
    // list and one beside a sale. The payment of 5.00 lies in a list the report does not know, so
    // it must not be counted among the sales payments.
    const auto read = readXml<ReportDocument>(QStringLiteral(
        R"(<doc type="zreport"><report sales="1.00"><otherpayments><payment amt="5.00"/></otherpayments>)"
        R"(<salespayments><payment amt="2.00"/><junk/></salespayments></report>)"
        R"(<salesinfo><sale key="1"/><x/></salesinfo></doc>)"));
    EXPECT_EQ(read->salesTotal().value(), 100);
    EXPECT_EQ(read->salesPayments().count(), 1);
    EXPECT_EQ(read->refundPayments().count(), 0);
    ASSERT_EQ(read->salesInfo().size(), 1);
    // A missing quantity reads as 1000, but a missing sum as 0.
    EXPECT_EQ(read->salesInfo().first().qty().value(), 1000);
    EXPECT_EQ(read->salesInfo().first().sum().value(), 0);

    bson_t *object = bsontext::fromJson(R"({"type": "zreport", "salesinfo": [{"sum": 5}]})");
    ReportDocument fromBson;
    fromBson.fromBSON(object);
    // The caller owns the object that fromJson() returns and frees it here. The checks come
    // afterwards, so the document must not depend on the object's memory.
    bson_destroy(object);
    ASSERT_EQ(fromBson.salesInfo().size(), 1);
    EXPECT_EQ(fromBson.salesInfo().first().qty().value(), 1000);
    // The entry had only a sum; it is still kept as a sale, with an empty key.
    EXPECT_EQ(fromBson.salesInfo().first().keyCode(), QString());
}

TEST(DocumentsTest, TheShiftsSalesTableFillsTheZReportsSalesInfo)
{
    testsupport::ScratchDir dir;
    SalesStorage sales;
    sales.init(dir.file(QStringLiteral("sales")));
    GoodsRecord milk;
    milk.code = QStringLiteral("1001");
    milk.price = CashCurrency(8990);
    // Starts as a copy of the first record, so any field not set again below is the same in both.
    GoodsRecord bread = milk;
    bread.code = QStringLiteral("0002");
    bread.price = CashCurrency(4500);
    // The items go in with the higher code first, so that the order of the result cannot come from
    // the order of adding.
    ASSERT_TRUE(sales.addItems({ReceiptItem(milk, QString(), QString(), CashQuantity(2000), 0, 1, QDateTime(), QString()),
                                ReceiptItem(bread, QString(), QString(), CashQuantity(1000), 0, 1, QDateTime(), QString())}));
    ReportDocument report(QStringLiteral("150301"), 3, 61, 126, ReportSystem::DK_ZREPORT, QString(), QDateTime(),
                          QString());
    sales.fillSalesInfo(report);
    // The table gives the sales by code, "0002" before "1001", leading zeros kept. The sums are
    // price times quantity: 89.90 * 2.000 = 179.80 and 45.00 * 1.000 = 45.00, the latter with its
    // quantity of one left out.
    EXPECT_TRUE(report.toXmlString().endsWith(
        QStringLiteral(R"(<salesinfo><sale key="0002" sum="45.00"/><sale key="1001" sum="179.80" qty="2.000"/></salesinfo></doc>)")))
        << report.toXmlString().toStdString();
}

} // namespace

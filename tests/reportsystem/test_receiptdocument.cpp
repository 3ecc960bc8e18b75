// The receipt document: its written forms, the parts it leaves out and
// what it reads back.

#include "documentcases.h"
#include "support/bsontext.h"

#include <gtest/gtest.h>

using namespace documentcases;

namespace {

// The zero, the empty strings and the invalid time leave nothing in the written forms: only type,
// shift, cash, guid, docnum, totaldocnum and format come out of this receipt, next to its totals.
// Whatever else a test finds there it has added itself.
std::unique_ptr<ReceiptDocument> bareReceipt(int type = ReportSystem::DK_SALE)
{
    return std::make_unique<ReceiptDocument>(QStringLiteral("150301"), 3, 57, 120, 0, QStringLiteral("g"), type,
                                             QString(), QDateTime(), QString());
}

// The texts are compared whole, so a moved attribute, an extra key or another number format fails
// the test as much as a wrong value does.
TEST(ReceiptDocumentTest, AFullSaleWritesEveryPartInItsOrder)
{
    const auto sale = fullSale();
    // Amounts are written with two decimals and quantities with three. The totals add up: the
    // item's 179.80 and the service's 230.10 make the subtotal 409.90, the discount of 9.90 brings
    // it to 400.00, and the payments of 300.00 and 100.00 cover that.
    EXPECT_EQ(sale->toXmlString().toStdString(),
              QStringLiteral(
                  R"(<doc type="sale" shift="150301" cash="3" guid="guid-1" docnum="57" ecrdoc="15" )"
                  R"(ecr="00000000001234567890" totaldocnum="120" fd="4711" format="8" ts="150301_093005_007" )"
                  R"(ver="2.99.9.9" manzanauserstatus="Gold" cardhash="hash"><users><user name="Иванова" cat="Кассир"/>)"
                  R"(</users><cards><ci card="2001"/><ci card="2002"/></cards><items><item ts="150301_093005_007" )"
                  R"(key="1001" bar="4600000000017" price="89.90" priceDiscounted="84.95" qty="2.000" sum="179.80" )"
                  R"(sumDiscounted="169.90" vatRate="20.00" vatAmount="28.31" discount="9.90" name="Молоко"/></items>)"
                  R"(<services><service ts="150301_093005_007" sum="230.10" providername="ARIFMETIKA" terminalid="77" )"
                  R"(sectionid="2" operationid="555" serviceid="17" servicename="Связь" categoryid="3" )"
                  R"(categoryname="Мобильная" account="9161234567" name="Оплата"/></services>)"
                  R"(<totals subtotal="409.90" discount="9.90" total="400.00"/><payments>)"
                  R"(<payment name="Наличными" amt="300.00" idx="0"/><payment name="Банковская карта" amt="100.00" )"
                  R"(idx="1" payref="RRN7" authcode="A1" card="4276********1234"/></payments>)"
                  R"(<discountinfo changeround="0.30"><groups><group coop="3"><info key="1001" amt="4.90" id="1" )"
                  R"(entire="1"/></group><group coop="7"><info key="1001" qty="1.000" amt="5.00" id="2" )"
                  R"(ts="150301_093005_007"/></group></groups><description><dn type="5" id="1" name="Скидка по карте">)"
                  R"(<cards><ci card="2002"/></cards><additionalInfos><additionalInfo receiptTotal="1000.00" )"
                  R"(condition="от 1000" screenText="Купон" chequeText="Купон на 100" couponCount="2"/>)"
                  R"(</additionalInfos></dn><dn type="6" id="2" name="Акция"/></description></discountinfo>)"
                  R"(<loymax paymenttransactionid="123"/><manzanainfo><card>MZ1</card></manzanainfo></doc>)")
                  .toStdString());
    // The BSON form holds the same amounts as whole numbers: 89.90 becomes 8990, a quantity of
    // 2.000 becomes 2000 and a rate of 20.00 becomes 2000. The layout differs too: there is no
    // total, changeround stands at the top instead of inside discountinfo, a group's lines are
    // called infoset, and the cards come after the discounts.
    EXPECT_EQ(jsonOf(*sale).toStdString(),
              QStringLiteral(
                  R"({ "type" : "sale", "shift" : "150301", "cash" : 3, "guid" : "guid-1", "docnum" : 57, )"
                  R"("ecrdoc" : 15, "ecr" : "00000000001234567890", "totaldocnum" : 120, "fd" : 4711, "format" : 8, )"
                  R"("ts" : "150301_093005_007", "ver" : "2.99.9.9", "manzanauserstatus" : "Gold", "cardhash" : "hash", )"
                  R"("users" : [ { "name" : "Иванова", "cat" : "Кассир" } ], "items" : [ { "ts" : "150301_093005_007", )"
                  R"("key" : "1001", "bar" : "4600000000017", "price" : 8990, "priceDiscounted" : 8495, "qty" : 2000, )"
                  R"("sum" : 17980, "sumDiscounted" : 16990, "vatRate" : 2000, "vatAmount" : 2831, "discount" : 990, )"
                  R"("name" : "Молоко" } ], "services" : [ { "ts" : "150301_093005_007", "sum" : 23010, )"
                  R"("providername" : "ARIFMETIKA", "terminalid" : 77, "sectionid" : 2, "operationid" : "555", )"
                  R"("serviceid" : "17", "servicename" : "Связь", "categoryid" : "3", "categoryname" : "Мобильная", )"
                  R"("account" : "9161234567", "name" : "Оплата" } ], "totals" : { "subtotal" : 40990, "discount" : 990 }, )"
                  R"("payments" : [ { "name" : "Наличными", "amt" : 30000, "idx" : 0 }, { "name" : "Банковская карта", )"
                  R"("amt" : 10000, "idx" : 1, "payref" : "RRN7", "authcode" : "A1", "card" : "4276********1234" } ], )"
                  R"("changeround" : 30, "discountinfo" : { "groups" : [ { "coop" : 3, "infoset" : [ { "key" : "1001", )"
                  R"("amt" : 490, "id" : 1, "entire" : true } ] }, { "coop" : 7, "infoset" : [ { "key" : "1001", )"
                  R"("qty" : 1000, "amt" : 500, "id" : 2, "ts" : "150301_093005_007" } ] } ], "description" : [ { )"
                  R"("type" : 5, "id" : 1, "name" : "Скидка по карте", "cards" : [ { "card" : "2002" } ], )"
                  R"("additionalInfos" : [ { "receiptTotal" : 100000, "condition" : "от 1000", "screenText" : "Купон", )"
                  R"("chequeText" : "Купон на 100", "couponCount" : 2 } ] }, { "type" : 6, "id" : 2, "name" : "Акция" } ] }, )"
                  R"("cards" : [ { "card" : "2001" }, { "card" : "2002" } ], "loymax" : { "paymenttransactionid" : "123" }, )"
                  R"("gazpromtransactionid" : "777001", "manzanainfo" : [ { "card" : "MZ1" } ] })")
                  .toStdString());
}

// Both forms go through the same checks, so a getter has to give one answer whichever form the
// receipt was read from, despite the different layouts and units.
TEST(ReceiptDocumentTest, ASaleReadBackGivesItsPartsThroughTheGetters)
{
    const auto sale = fullSale();
    const auto fromXml = readXml<ReceiptDocument>(sale->toXmlString());
    const auto fromBson = readBson<ReceiptDocument>(bytesOf(*sale));
    for (const ReceiptDocument *read : {fromXml.get(), fromBson.get()}) {
        EXPECT_EQ(read->type.value(), int(ReportSystem::DK_SALE));
        // The id is put together from the shift, the cash number in two digits and the document
        // number in four: 150301, 03 and 0057.
        EXPECT_EQ(read->documentId(), QStringLiteral("150301030057"));
        EXPECT_EQ(read->timeStamp(), kTime);
        EXPECT_EQ(read->firstUserName(), QStringLiteral("Иванова"));
        ASSERT_EQ(read->items().size(), 1);
        // The getter gives thousandths in both cases: the XML text 2.000 and the BSON number 2000
        // both arrive as 2000.
        EXPECT_EQ(read->items().first().qty().value(), 2000);
        ASSERT_EQ(read->services().size(), 1);
        EXPECT_EQ(read->services().first().operationId(), QStringLiteral("555"));
        EXPECT_EQ(read->subTotal().value(), 40990);
        EXPECT_EQ(read->discountTotal().value(), 990);
        // The XML reader finds this inside discountinfo as 0.30 and the BSON reader at the top
        // level as 30.
        EXPECT_EQ(read->changeRound().value(), 30);
        EXPECT_EQ(read->payments().count(), 2);
        EXPECT_EQ(read->payments().nameAt(1), QStringLiteral("Банковская карта"));
        EXPECT_EQ(read->loymax().paymentTransactionId(), QStringLiteral("123"));
        // The sale has only a payment transaction, so the other id is absent from both forms and
        // reads as an empty string.
        EXPECT_EQ(read->loymax().discountTransactionId(), QString());
        EXPECT_EQ(read->manzanaCard(), QStringLiteral("MZ1"));
        // Groups are looked up by their coop number, not by their position in the list.
        EXPECT_EQ(read->discountInfo().groups().keys(), (QList<int>{3, 7}));
        ASSERT_EQ(read->discountInfo().descriptions().size(), 2);
        EXPECT_EQ(read->discountInfo().descriptions().first().additionalInfos().first().couponCount(), 2);
        EXPECT_EQ(read->cards().size(), 2);
    }
    // The terminal's transaction lives only in the BSON form.
    EXPECT_EQ(fromBson->gazpromTransactionId(), QStringLiteral("777001"));
    EXPECT_EQ(fromXml->gazpromTransactionId(), QString());
    // Each form written again is the same, but for the mark check that a
    // line without the attribute reads as 0.
    EXPECT_EQ(fromXml->toXmlString(), QString(sale->toXmlString())
                                          .replace(QStringLiteral(R"(name="Молоко"/>)"),
                                                   QStringLiteral(R"(name="Молоко" markCheckResult="0"/>)")));
    // Bytes are compared here, so the order of the keys and the stored number types count as well
    // as the values.
    EXPECT_EQ(bytesOf(*fromBson), bytesOf(*sale));
}

// The common part of each kind of receipt the engine makes.
TEST(ReceiptDocumentTest, RefundCancelledAndCorrectionReceipts)
{
    // Each row gives the setters to call and the two texts expected from them. The flags are
    // written only when set: 1 in XML, true in BSON, and no attribute or key at all otherwise.
    const struct
    {
        const char *name;
        int type;
        bool cancelled;
        bool correction;
        const char *xml;
        const char *json;
    } cases[] = {
        {"refund", ReportSystem::DK_REFUND, false, false,
         R"(<doc type="refund" shift="150301" cash="3" guid="g" docnum="57" totaldocnum="120" format="8"><users>)"
         R"(<user name="Иванова" cat="Кассир"/></users><totals subtotal="89.90" total="89.90"/></doc>)",
         R"({ "type" : "refund", "shift" : "150301", "cash" : 3, "guid" : "g", "docnum" : 57, "totaldocnum" : 120, )"
         R"("format" : 8, "users" : [ { "name" : "Иванова", "cat" : "Кассир" } ], "totals" : { "subtotal" : 8990 }, )"
         R"("gazpromtransactionid" : "" })"},
        {"cancelled", ReportSystem::DK_SALE, true, false,
         R"(<doc type="sale" shift="150301" cash="3" guid="g" docnum="57" totaldocnum="120" void="1" cashVoid="1" )"
         R"(format="8"><users><user name="Иванова" cat="Кассир"/><user name="Петрова" cat="Старший" void="1"/>)"
         R"(</users><totals subtotal="89.90" total="89.90"/></doc>)",
         R"({ "type" : "sale", "shift" : "150301", "cash" : 3, "guid" : "g", "docnum" : 57, "totaldocnum" : 120, )"
         R"("void" : true, "cashVoid" : true, "format" : 8, "users" : [ { "name" : "Иванова", "cat" : "Кассир" }, )"
         R"({ "name" : "Петрова", "cat" : "Старший", "void" : true } ], "totals" : { "subtotal" : 8990 }, )"
         R"("gazpromtransactionid" : "" })"},
        {"correction", ReportSystem::DK_SALE, false, true,
         R"(<doc type="sale" shift="150301" cash="3" guid="g" docnum="57" totaldocnum="120" format="8" )"
         R"(iscorrection="1"><users><user name="Иванова" cat="Кассир"/></users><totals subtotal="89.90" )"
         R"(total="89.90"/></doc>)",
         R"({ "type" : "sale", "shift" : "150301", "cash" : 3, "guid" : "g", "docnum" : 57, "totaldocnum" : 120, )"
         R"("format" : 8, "iscorrection" : true, "users" : [ { "name" : "Иванова", "cat" : "Кассир" } ], )"
         R"("totals" : { "subtotal" : 8990 }, "gazpromtransactionid" : "" })"},
    };
    for (const auto &c : cases) {
        auto receipt = bareReceipt(c.type);
        receipt->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 0, false);
        // Without a discount the XML total equals the subtotal, 89.90, and the BSON totals hold
        // the subtotal alone, as a zero discount is left out of both.
        receipt->setSubTotal(CashCurrency(8990));
        // A cancelled receipt carries two separate flags, void and cashVoid, and a second user
        // marked void. The first user stays unmarked, so the mark belongs to the user entry and
        // not to the whole list.
        if (c.cancelled) {
            receipt->setCancelled(true);
            receipt->setCashCancelled(true);
            receipt->addUserWithVoid(QStringLiteral("Петрова"), QStringLiteral("Старший"), true, 0, false);
        }
        receipt->setCorrection(c.correction);
        EXPECT_EQ(receipt->toXmlString().toStdString(), std::string(c.xml)) << c.name;
        EXPECT_EQ(jsonOf(*receipt).toStdString(), std::string(c.json)) << c.name;
        // The flags that were left out have to read back as false, and writing the result again
        // has to give the same bytes, so that a stored receipt can be read and rewritten without
        // change.
        const auto read = readBson<ReceiptDocument>(bytesOf(*receipt));
        EXPECT_EQ(read->isCancelled(), c.cancelled) << c.name;
        EXPECT_EQ(read->isCorrection(), c.correction) << c.name;
        EXPECT_EQ(bytesOf(*read), bytesOf(*receipt)) << c.name;
    }
}

// Users, items, services, payments, cards and discounts leave no empty element or array behind
// when there are none. The totals are the exception and are written even so.
TEST(ReceiptDocumentTest, AnEmptyReceiptWritesOnlyItsCommonPartAndTotals)
{
    auto receipt = bareReceipt();
    receipt->setSubTotal(CashCurrency(10000));
    EXPECT_EQ(receipt->toXmlString(),
              QStringLiteral(R"(<doc type="sale" shift="150301" cash="3" guid="g" docnum="57" totaldocnum="120" )"
                             R"(format="8"><totals subtotal="100.00" total="100.00"/></doc>)"));
    // A terminal transaction that was never set is written as an empty string, so the key is
    // present here, unlike after the "0" set further down.
    EXPECT_EQ(jsonOf(*receipt),
              QStringLiteral(R"({ "type" : "sale", "shift" : "150301", "cash" : 3, "guid" : "g", "docnum" : 57, )"
                             R"("totaldocnum" : 120, "format" : 8, "totals" : { "subtotal" : 10000 }, )"
                             R"("gazpromtransactionid" : "" })"));
    // The discount attribute was not written for a zero, and its absence has to read as zero
    // again.
    EXPECT_EQ(readXml<ReceiptDocument>(receipt->toXmlString())->discountTotal().value(), 0);
    // "0" means no terminal transaction: not written at all.
    receipt->setGazpromTransactionId(QStringLiteral("0"));
    EXPECT_FALSE(jsonOf(*receipt).contains(QStringLiteral("gazpromtransactionid")));
    // An absent key reads as "0".
    auto noKey = bareReceipt();
    // The "0" is what keeps the key out of the bytes. A receipt left untouched would write an
    // empty string, and the reading of an absent key would not be tried.
    noKey->setGazpromTransactionId(QStringLiteral("0"));
    EXPECT_EQ(readBson<ReceiptDocument>(bytesOf(*noKey))->gazpromTransactionId(), QStringLiteral("0"));
}

// In XML the rounding is an attribute of discountinfo, so that element has to be written even with
// no groups or descriptions in it. In BSON the value has its own key at the top, and discountinfo
// stays behind as an empty object.
TEST(ReceiptDocumentTest, AChangeRoundingAloneStandsAtTheTopOfTheBsonForm)
{
    auto receipt = bareReceipt();
    receipt->setChangeRound(CashCurrency(30));
    // The 30 is in hundredths and comes out as 0.30. The subtotal was never set and is written as
    // 0.00.
    EXPECT_TRUE(receipt->toXmlString().contains(
        QStringLiteral(R"(<totals subtotal="0.00" total="0.00"/><discountinfo changeround="0.30"/></doc>)")));
    EXPECT_TRUE(jsonOf(*receipt).endsWith(QStringLiteral(
        R"("totals" : { "subtotal" : 0 }, "changeround" : 30, "discountinfo" : {  }, "gazpromtransactionid" : "" })")))
        << jsonOf(*receipt).toStdString();
    // The two forms keep the value in different places, and either must bring it back to the same
    // getter.
    for (const auto &read : {readXml<ReceiptDocument>(receipt->toXmlString()), readBson<ReceiptDocument>(bytesOf(*receipt))})
        EXPECT_EQ(read->changeRound().value(), 30);

    // Nothing to report at all: no discount part.
    auto none = bareReceipt();
    // A default amount counts as no rounding. Without this rule each receipt whose rounding is set
    // to nothing would gain an empty discount part.
    none->setChangeRound(CashCurrency());
    EXPECT_FALSE(none->toXmlString().contains(QStringLiteral("discountinfo")));
    EXPECT_FALSE(jsonOf(*none).contains(QStringLiteral("changeround")));
}

// The second argument is the index that tells descriptions apart. One is kept if it has a name or
// a card, and if its index is not taken yet.
TEST(ReceiptDocumentTest, DiscountDescriptionsAndCards)
{
    auto receipt = bareReceipt();
    // With neither a name nor a card this one is dropped, and it does not take up index 4: the
    // next call with the same index is accepted.
    receipt->addDiscountDescription(1, 4, QString(), {}, {});
    EXPECT_TRUE(receipt->discountInfo().descriptions().isEmpty()) << "no name and no card";
    // The name is empty, but the cards are enough to keep it. Of the two cards only the last, B,
    // stays.
    receipt->addDiscountDescription(1, 4, QString(), {QStringLiteral("A"), QStringLiteral("B")}, {});
    // Index 4 is taken by now, so this call changes nothing, although it brings a name, another
    // type and another card.
    receipt->addDiscountDescription(2, 4, QStringLiteral("Вторая"), {QStringLiteral("C")}, {});
    // The last card of the list decides here as well: it is empty, so the description is kept for
    // its name and has no card, and D is not used in its place.
    receipt->addDiscountDescription(3, 5, QStringLiteral("Пустая карта"), {QStringLiteral("D"), QString()}, {});
    const auto &descriptions = receipt->discountInfo().descriptions();
    // Four calls leave two descriptions: the second call's under index 4 and the last call's under
    // index 5.
    ASSERT_EQ(descriptions.size(), 2);
    EXPECT_EQ(descriptions.at(0).type(), 1) << "the first of an index stays";
    ASSERT_EQ(descriptions.at(0).cards().size(), 1);
    EXPECT_EQ(descriptions.at(0).cards().first().card(), QStringLiteral("B"));
    EXPECT_TRUE(descriptions.at(1).cards().isEmpty());

    // Empty numbers are skipped, both inside a list and when added alone, so three entries and one
    // more call give two cards.
    receipt->addCards({QStringLiteral("2001"), QString(), QStringLiteral("2002")});
    receipt->addCard(QString());
    EXPECT_EQ(receipt->cards().size(), 2);

    // A stored "ci" without a number is a card all the same.
    const auto read = readXml<ReceiptDocument>(
        QStringLiteral(R"(<doc type="sale"><cards><ci card="7"/><ci/><other/></cards></doc>)"));
    // The unknown element is passed over, while the empty ci counts. Reading is thus more lenient
    // than adding, which refuses an empty number.
    ASSERT_EQ(read->cards().size(), 2);
    EXPECT_EQ(read->cards().at(1).card(), QString());
}

// Both parts stand at the end of the forms, so the checks look only at how the text ends. Their
// order differs: in BSON the terminal's key comes between them.
TEST(ReceiptDocumentTest, LoymaxAndManzanaParts)
{
    auto receipt = bareReceipt();
    ReceiptLoymax loymax;
    // A payment transaction of 0 means there is none, and its attribute is left out of both forms.
    loymax.setPaymentTransactionId(0);
    // This is the largest unsigned 64-bit number. BSON's 64-bit integer is signed and could not
    // hold it, so the id is written as decimal text in both forms.
    loymax.setDiscountTransactionId(18446744073709551615ull);
    receipt->setLoymax(loymax);
    receipt->setManzanaCard(QStringLiteral("MZ1"));
    // Setting an empty card does not clear the one set before: MZ1 is still written.
    receipt->setManzanaCard(QString());
    EXPECT_TRUE(receipt->toXmlString().endsWith(QStringLiteral(
        R"(<loymax discounttransactionid="18446744073709551615"/><manzanainfo><card>MZ1</card></manzanainfo></doc>)")));
    EXPECT_TRUE(jsonOf(*receipt).endsWith(QStringLiteral(
        R"("loymax" : { "discounttransactionid" : "18446744073709551615" }, "gazpromtransactionid" : "", )"
        R"("manzanainfo" : [ { "card" : "MZ1" } ] })")));
    // Of several Manzana entries the last with a card wins.
    bson_t *object = bsontext::fromJson(R"({"manzanainfo": [{"card": "A"}, {"x": 1}, {"card": "B"}], "loymax": 5})");
    ReceiptDocument read;
    read.fromBSON(object);
    // The object is freed before the getters are asked, so what was read has to stand without it.
    bson_destroy(object);
    EXPECT_EQ(read.manzanaCard(), QStringLiteral("B"));
    EXPECT_TRUE(read.loymax().isEmpty());
}

// The groups are kept by coop number, so a second group with the number 3 takes the place of the
// first. The lines are not merged: keys 2 and 3 remain, and key 1 is gone.
TEST(ReceiptDocumentTest, GroupsOfTheSameCooperationReadLaterReplaceEarlierOnes)
{
    const auto read = readXml<ReceiptDocument>(QStringLiteral(
        R"(<doc type="sale"><discountinfo><groups><group coop="3"><info key="1" amt="1.00"/></group>)"
        R"(<group coop="3"><info key="2" amt="2.00"/><info key="3" amt="3.00"/></group></groups></discountinfo></doc>)"));
    ASSERT_EQ(read->discountInfo().groups().size(), 1);
    const DiscountInfoGroup group = read->discountInfo().groups().value(3);
    ASSERT_EQ(group.items().size(), 2);
    EXPECT_EQ(group.items().first().keyCode(), QStringLiteral("2"));
}

} // namespace

/*
 * Checks FileParser against data files spelled out byte by byte, and DataFileWriter against the
 * same bytes. A test builds a payload, wraps it in a container file and parses it under a kind: 0
 * goods, 1 users, 2 pictures, 3 configuration, 4 update. For the first three kinds the parser
 * keeps the result to itself until an activate call swaps it into a live store, so the tests look
 * at the stores after that call. Kinds 3 and 4 are written straight to remote.ini and updater.dat
 * in the working folder. Damaged files must be reported in the log and leave the live data alone.
 */
#include "exchangetestsupport.h"
#include "support/logcapture.h"

#include "core/authcodetable.h"
#include "core/json.h"
#include "datafilewriter/datafilewriter.h"
#include "exchange/fileparser.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/picturestore.h"
#include "receipt/salerestrictionstore.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using testsupport::hex;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// --- golden files, field by field ---

QByteArray usersPayload()
{
    // Counts, ids and rights are 32-bit with the low byte first. The odd values are deliberate:
    // extra spaces in the title, stars around codes, and personal numbers of 3 and 14 digits,
    // since the parser changes some of these and keeps others.
    return hex("01 00 00 00")                                                  // one rights group
           + hex("01 00 00 00") + z(" Старший   кассир ") + hex("ff ff 03 00") // id 1, title, rights 0x3FFFF
           + hex("02 00 00 00")                                                // two users
           + z("Демо Кассир") + hex("01 00 00 00") + z("*123456*") + z("") + z("123")
           + z("Петров") + hex("01 00 00 00") + z("777") + z("*99*") + z("12345678901234");
}

// Holds the values as they stand in the file, before the parser tidies them. The first user has no
// secondCode, for which the writer must put the empty string found in usersPayload().
const char *const kUsersJson = R"({
  "kind": "users",
  "groups": [ { "id": 1, "title": " Старший   кассир ", "rights": "0x3FFFF" } ],
  "users": [
    { "name": "Демо Кассир", "group": 1, "code": "*123456*", "personalNumber": "123" },
    { "name": "Петров", "group": 1, "code": "777", "secondCode": "*99*", "personalNumber": "12345678901234" }
  ]
})";

// goodsPayload() takes the script from here, while kGoodsJson repeats its text. Change both
// together, or the writer no longer gives the golden bytes.
const char *const kScript = "function header() { return 'Добро пожаловать'; }";

QByteArray goodsPayload()
{
    // Numbers have the low byte first: 1e 23 00 00 is 0x231E, which is 8990, and d0 07 00 00 is
    // 0x7D0, which is 2000. cutCases() searches this payload for byte sequences that must occur
    // once, so a new record that repeats one of them breaks those cases.
    return hex("07 00 01 ff") // version 1.7
           + hex("02 00 00 00") // two goods
           // 1001: item kind 0, two prices (8990 with a second amount of
           // 9500 and a third value of 7; 10000), flags 0, attribute 5 and
           // "milk.png", VAT 20.00 %, the two unused fields, one barcode.
           + z("1001") + z("Молоко 3,2%") + hex("00")
           + hex("02 00 00 00") + hex("1e 23 00 00") + hex("1c 25 00 00") + hex("07 00 00 00")
           + hex("10 27 00 00") + hex("00 00 00 00") + hex("00 00 00 00")
           + hex("00 00") + hex("05 00 00 00") + z("milk.png") + hex("d0 07 00 00") + hex("00 00 00 00") + hex("00 00")
           + hex("01 00 00 00") + z("4601234567893") + hex("01 00 00 00") + hex("00")
           // 2002: item kind 43, one price 12000, weighed, no VAT (-1), a
           // weight template and a six-pack barcode that needs a mark.
           + z("2002") + z("Яблоки") + hex("2b")
           + hex("01 00 00 00") + hex("e0 2e 00 00") + hex("00 00 00 00") + hex("00 00 00 00")
           + hex("01 00") + hex("00 00 00 00") + z("") + hex("ff ff ff ff") + hex("00 00 00 00") + hex("00 00")
           + hex("02 00 00 00") + z("2200123QQQQQ") + hex("01 00 00 00") + hex("00")
           + z("4607654321015") + hex("06 00 00 00") + hex("01")
           // discounts: maximum 5.00 %, no records
           + hex("f4 01 00 00") + hex("00 00 00 00")
           // one restriction: group 33, a prohibition, 23:00 to 08:00 every day
           + hex("01 00 00 00") + hex("21") + z("Алкоголь после 23:00 не продаётся") + hex("00")
           + hex("01 00 00 00") + hex("18 00 00 00 00 17 00") + hex("18 00 00 00 00 08 00") + hex("80")
           // one category with two codes
           + hex("01 00 00 00") + z("10") + z("Фрукты") + hex("02 00 00 00") + z("2002") + z("1001")
           + z(kScript)
           // favourites: group 1, then a group 0 and an empty code that leave no trace
           + hex("03 00 00 00") + hex("01") + z("1001") + hex("00") + z("2002") + hex("02") + z("");
}

// Fields left out stand for zeros or empty strings in the payload: the second price of 1001, for
// example, names just its price, yet its entry has three numbers. The favourites with group 0 and
// with an empty code are listed because they are in the file; it is on the reading side that they
// vanish.
const char *const kGoodsJson = R"({
  "kind": "goods",
  "goods": [
    { "code": "1001", "name": "Молоко 3,2%", "itemKind": 0,
      "prices": [ { "price": 8990, "secondAmount": 9500, "thirdValue": 7 }, { "price": 10000 } ],
      "attributeNumber": 5, "attributeText": "milk.png", "vat": 2000,
      "barcodes": [ { "barcode": "4601234567893", "factor": 1 } ] },
    { "code": "2002", "name": "Яблоки", "itemKind": 43, "prices": [ { "price": 12000 } ], "flags": 1, "vat": -1,
      "barcodes": [ { "barcode": "2200123QQQQQ", "factor": 1 },
                    { "barcode": "4607654321015", "factor": 6, "markRequired": true } ] }
  ],
  "maxDiscountPercent": 500,
  "restrictions": [ { "group": 33, "text": "Алкоголь после 23:00 не продаётся", "level": 0,
                      "rules": [ { "startFlags": 24, "startHour": 23, "endFlags": 24, "endHour": 8,
                                   "weekDays": 128 } ] } ],
  "categories": [ { "caption": "10", "picture": "Фрукты", "codes": [ "2002", "1001" ] } ],
  "script": "function header() { return 'Добро пожаловать'; }",
  "favorites": [ { "group": 1, "code": "1001" }, { "group": 0, "code": "2002" }, { "group": 2, "code": "" } ]
})";

QByteArray picturesPayload()
{
    // One picture: the count, the name, the size 4 and then exactly that many bytes of content.
    return hex("01 00 00 00") + z("logo.png") + hex("04 00 00 00") + QByteArray("PNG!");
}

// The smallest goods file: every count 0 and an empty script.
QByteArray emptyGoodsPayload()
{
    // Other tests rely on these offsets: version at 0, goods count at 4, maximum discount at 8,
    // discount count at 12, restriction count at 16, category count at 20, script at 24 and
    // favourites count at 25, 29 bytes in all. A change of layout has to be followed in cutCases()
    // and in the discount test that overwrites bytes 12 to 15.
    return hex("07 00 01 ff") + hex("00 00 00 00") + hex("00 00 00 00 00 00 00 00") + hex("00 00 00 00")
           + hex("00 00 00 00") + hex("00") + hex("00 00 00 00");
}

QVariantMap parsedJson(const char *json)
{
    bool ok = false;
    const QVariant v = jsonParse(QString::fromUtf8(json), ok);
    // Does not stop the test. On bad JSON the caller goes on with whatever map the result converts
    // to, and its own comparison then fails as well.
    EXPECT_TRUE(ok);
    return v.toMap();
}

// Holds one parser and a set of live stores for it to fill. They start empty apart from the
// script, so a test that must show a store left alone puts something in first.
class FileParserTest : public WorkingFolderTest
{
protected:
    bool parse(const QByteArray &payload, int kind)
    {
        // The counter gives each call a new file name, so a test that parses twice leaves the
        // first file as it was.
        return parser.parseFile(dataFile(QStringLiteral("data%1.dat").arg(++m_files), containerOf(payload)), kind);
    }
    // Activates everything a goods file fills.
    void activateBaseData()
    {
        // The order does not matter to the tests, as each call hands over its own part of the
        // parsed goods file. Users and pictures come from other kinds of file and are activated by
        // the tests that need them.
        parser.activateGoods(goods);
        parser.activateRestrictions(restrictions);
        parser.activateFormatterScript(script);
        parser.activateFavorites(favorites);
    }

    LogCapture log;
    FileParser parser;
    GoodsCatalogue goods;
    SaleRestrictionStore restrictions;
    FavoritesStore favorites;
    // A marker text: a parse that fails must leave it, while a goods file that parses replaces it,
    // even by an empty script.
    QString script = QStringLiteral("live script");
    int m_files = 0;
};

TEST_F(FileParserTest, TheGoldenUsersFileFillsTheUsersTable)
{
    ASSERT_TRUE(parse(usersPayload(), 1));
    AuthCodeTable users;
    parser.activateAuthData(users);

    // The file has spaces around the title and three between its words. The parser trims the ends
    // and folds the inner run to one space.
    EXPECT_EQ(users.lookupById(1).name, QStringLiteral("Старший кассир"));
    EXPECT_EQ(users.lookupValueById(1), 0x3FFFF);
    ASSERT_TRUE(users.findCode(QStringLiteral("123456"))) << "stars are cut from the code";
    EXPECT_EQ(users.matchedUser().name, QStringLiteral("Демо Кассир"));
    EXPECT_EQ(users.matchedUser().id, 1);
    // Personal numbers come out 12 characters long: 123 is filled up with zeros on the left, and
    // the 14 digits of the second user below are cut after the twelfth.
    EXPECT_EQ(users.matchedUser().text, QStringLiteral("000000000123"));
    ASSERT_TRUE(users.findCode(QStringLiteral("777")));
    EXPECT_EQ(users.matchedUser().name, QStringLiteral("Петров"));
    EXPECT_EQ(users.matchedUser().text, QStringLiteral("123456789012"));
    EXPECT_TRUE(users.findCode(QStringLiteral("*99*"))) << "the second code is kept as it is";
    EXPECT_FALSE(users.findCode(QStringLiteral("99")));
}

TEST_F(FileParserTest, TheGoldenGoodsFileFillsEveryStore)
{
    ASSERT_TRUE(parse(goodsPayload(), 0)) << log.text().toStdString();
    activateBaseData();

    const GoodsRecord milk = goods.productByCode(QStringLiteral("1001")).goods;
    EXPECT_EQ(milk.name, QStringLiteral("Молоко 3,2%"));
    EXPECT_EQ(milk.price.value(), 8990);
    EXPECT_EQ(milk.minimumPrice.value(), 8990) << "a second amount above the price is lowered to it";
    // The second and third values of the first price entry end up as minimumPrice and shownPrice.
    // The record's own price is that of the first entry too, not the 10000 of the second.
    EXPECT_EQ(milk.shownPrice.value(), 7);
    ASSERT_EQ(milk.prices.size(), 2);
    EXPECT_EQ(milk.prices.value(1).price.value(), 10000);
    EXPECT_EQ(milk.restrictionMask, 5);
    EXPECT_EQ(milk.pictureName, QStringLiteral("milk.png"));
    EXPECT_EQ(milk.vatRate.value(), 2000);
    EXPECT_EQ(milk.flags, 0);
    EXPECT_EQ(goods.productByBarcode(QStringLiteral("4601234567893")).goods.code, QStringLiteral("1001"));

    const ProductMatch apples = goods.productByCode(QStringLiteral("2002"));
    EXPECT_EQ(apples.quantity.value(), 1000);
    EXPECT_EQ(apples.goods.price.value(), 12000);
    // Two sources meet here: the file's flag word of 1 gives WeightGoods, and the VAT value of -1
    // adds NoVat. The rate itself then reads 0, not -1.
    EXPECT_EQ(apples.goods.flags, GoodsRecord::WeightGoods | GoodsRecord::NoVat);
    EXPECT_EQ(apples.goods.vatRate.value(), 0);
    EXPECT_EQ(apples.goods.productType, 43);
    // The template 2200123QQQQQ fixes the first seven digits and takes the next five as the
    // quantity: 01234 gives 1234. The thirteenth digit, 5, lies beyond the template and does not
    // count.
    const TemplateMatch weighed = goods.matchCodeTemplate(QStringLiteral("2200123012345"));
    EXPECT_EQ(weighed.code, QStringLiteral("2002"));
    EXPECT_EQ(weighed.quantity, 1234);
    EXPECT_EQ(goods.barcodeFactor(QStringLiteral("4607654321015")), 6);
    EXPECT_TRUE(goods.isMarkRequiredBarcode(QStringLiteral("4607654321015")));
    EXPECT_FALSE(goods.isMarkRequiredBarcode(QStringLiteral("4601234567893")));

    ASSERT_EQ(goods.categories().size(), 1);
    EXPECT_EQ(goods.categories().at(0).name(), QStringLiteral("10"));
    EXPECT_EQ(goods.categories().at(0).pictureName(), QStringLiteral("Фрукты"));
    EXPECT_EQ(goods.categories().at(0).codes(), (QStringList{QStringLiteral("2002"), QStringLiteral("1001")}));

    ASSERT_EQ(restrictions.count(), 1);
    // The rule runs over midnight, from 23:00 to 08:00, on every day of the week. 23:30 lies
    // inside it and the noon tried below outside. The mask 0x2 has bit 1 set, which asks for group
    // 1.
    const QDateTime night(QDate(2026, 12, 28), QTime(23, 30));
    const QList<SaleRestriction> found = restrictions.restrictionsFor(0x2, false, night);
    ASSERT_EQ(found.size(), 1) << "group 33 is group 1";
    EXPECT_EQ(found.at(0).level(), int(SaleRestriction::Prohibition));
    EXPECT_EQ(found.at(0).text(), QStringLiteral("Алкоголь после 23:00 не продаётся"));
    EXPECT_TRUE(restrictions.restrictionsFor(0x2, false, QDateTime(QDate(2026, 12, 28), QTime(12, 0))).isEmpty());

    EXPECT_EQ(script, QString::fromUtf8(kScript));
    EXPECT_EQ(favorites.group(1), QStringList{QStringLiteral("1001")});
    EXPECT_TRUE(favorites.group(0).isEmpty());
    EXPECT_TRUE(favorites.group(2).isEmpty());
}

TEST_F(FileParserTest, TheWriterMakesTheGoldenBytesFromTheirJson)
{
    struct Case
    {
        const char *json;
        QByteArray payload;
        int kind;
    };
    const Case cases[] = {{kUsersJson, usersPayload(), 1}, {kGoodsJson, goodsPayload(), 0}};
    for (const Case &c : cases) {
        // Starts at a value that is no kind, so the check below passes only if the writer sets it.
        int kind = -1;
        QString error;
        // Compares complete files, container included, as spaced hex, so that a failure shows
        // which byte differs. As the parser tests read the same payloads, writer and parser are
        // held to one format.
        EXPECT_EQ(DataFileWriter::dataFile(parsedJson(c.json), &kind, &error).toHex(' '),
                  containerOf(c.payload).toHex(' '))
            << error.toStdString();
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(FileParserTest, ThePicturesFileFillsThePictureStore)
{
    ASSERT_TRUE(parse(picturesPayload(), 2));
    PictureStore pictures;
    // Read before the swap: the store already knows a logo.png of its own, and the last check
    // proves that the new bytes replaced something different.
    const QByteArray builtIn = pictures.picture(QStringLiteral("logo.png"));
    parser.activatePictures(pictures);
    EXPECT_EQ(pictures.picture(QStringLiteral("logo.png")), QByteArray("PNG!"));
    EXPECT_NE(builtIn, QByteArray("PNG!"));
}

// --- a damaged file is reported at the check after its cut ---

struct CutCase
{
    // One damaged file and the report expected for it. The payload ends right after the first into
    // bytes of marker; reader and check are the method name and the number that the parser puts in
    // its log line. The numbers have to be brought up to date here when the parser's checks move.
    const char *name;
    int kind;
    QByteArray payload;
    QByteArray marker;  // the cut lies this many bytes into the marker
    // Counted in bytes, not letters. A Cyrillic letter takes two in UTF-8, so 3 bytes into such a
    // name ends in the middle of its second letter.
    int into;
    const char *reader;
    int check;
};

std::vector<CutCase> cutCases()
{
    const QByteArray goods = goodsPayload();
    // The largest 32-bit count with nothing behind it. These cases keep the whole marker, so the
    // file ends right after the count, and the parser has to stop at the first missing record
    // instead of believing the number.
    const QByteArray countOnly = hex("ff ff ff ff");
    // Version, goods count, maximum percent, discount count.
    const QByteArray beforeRestrictions = emptyGoodsPayload().left(16);
    // Four bytes more than above: the restriction count of 0 is kept, so that the next number read
    // is the category count.
    const QByteArray beforeCategories = emptyGoodsPayload().left(20);
    // In the first case the marker is the second amount of 9500, and 2 bytes into it leaves half a
    // number, reported by readBaseData at 477. A price count without entries ends at the same
    // check, because both fail while reading a price entry. The picture size ff ff ff 7f claims
    // over two billion bytes where two follow.
    return {
        {"in a price entry", 0, goods, hex("1c 25 00 00"), 2, "readBaseData", 477},
        {"in a barcode entry", 0, goods, QByteArray("4601234567893"), 5, "readBaseData", 540},
        {"in a mark flag", 0, goods, hex("06 00 00 00 01"), 4, "readBaseData", 540},
        {"in a goods name", 0, goods, QByteArray("Яблоки"), 3, "readBaseData", 551},
        {"in the discount section", 0, goods, hex("f4 01 00 00"), 2, "readDiscounts", 1290},
        {"in a restriction text", 0, goods, QByteArray("Алкоголь"), 4, "readBaseData", 1012},
        {"in a restriction rule", 0, goods, hex("18 00 00 00 00 17 00"), 3, "readBaseData", 918},
        {"in a category code", 0, goods, z("Фрукты") + hex("02 00 00 00"), 16, "readBaseData", 972},
        {"in the script", 0, goods, QByteArray("function"), 3, "readBaseData", 1012},
        {"in a favourites entry", 0, goods, z("1001") + hex("00") + z("2002"), 2, "readBaseData", 999},
        {"goods count behind the data", 0, hex("07 00 01 ff") + countOnly, hex("07 00 01 ff") + countOnly, 8,
         "readBaseData", 551},
        {"price count behind the data", 0,
         hex("07 00 01 ff 01 00 00 00") + z("1") + z("n") + hex("00") + countOnly, countOnly, 4, "readBaseData", 477},
        {"restriction count behind the data", 0, beforeRestrictions + countOnly, countOnly, 4, "readBaseData", 1012},
        {"category code count behind the data", 0,
         beforeCategories + hex("01 00 00 00") + z("1") + z("c") + countOnly, countOnly, 4, "readBaseData", 972},
        {"in a rights group", 1, usersPayload(), QByteArray("Старший"), 3, "readAuthData", 1052},
        {"in a user", 1, usersPayload(), QByteArray("Петров"), 2, "readAuthData", 1088},
        {"group count behind the data", 1, countOnly, countOnly, 4, "readAuthData", 1052},
        {"in a picture", 2, picturesPayload(), QByteArray("PNG!"), 2, "readPicturesData", 1131},
        {"picture size beyond the data", 2, hex("01 00 00 00") + z("a") + hex("ff ff ff 7f") + "xy",
         QByteArray("xy"), 2, "readPicturesData", 1131},
        {"picture count behind the data", 2, countOnly, countOnly, 4, "readPicturesData", 1131},
    };
}

class FileParserCutTest : public FileParserTest, public ::testing::WithParamInterface<CutCase>
{
};

TEST_P(FileParserCutTest, TheCutIsReportedAndNothingReachesTheLiveStores)
{
    const CutCase &c = GetParam();
    const int at = c.payload.indexOf(c.marker);
    ASSERT_GE(at, 0);
    // indexOf() finds the first match. With a second one in the payload, the cut could lie in
    // another field than the case names, and the expected check would be wrong.
    ASSERT_EQ(c.payload.indexOf(c.marker, at + 1), -1) << "the marker must be unique";

    // The live stores get one product and one user of their own. Without them, a swap that handed
    // over an empty set could not be told from no swap.
    goods.addProduct(ProductMatch(GoodsRecord(QStringLiteral("9"), QStringLiteral("live"), {}, PerCent(), 0, 0, {}),
                                  {}, {}, {}, CashQuantity(1000)));
    AuthCodeTable users;
    users.addRights(5, QStringLiteral("live"), 1);
    users.addUser(QStringLiteral("live"), QStringLiteral("555"), QString(), 5, QString());

    EXPECT_FALSE(parse(c.payload.left(at + c.into), c.kind));
    const QString source = QStringLiteral("FileParser::%1(line %2)").arg(QLatin1String(c.reader)).arg(c.check);
    EXPECT_EQ(log.matching({QStringLiteral("; ERRR; FileParser::FileParser:") + source,
                            QStringLiteral("Ошибка разбора бинарных данных.")})
                  .size(),
              1)
        << log.text().toStdString();

    // Activation is called although the parse failed: it must find nothing to hand over, neither
    // an empty set nor the records read before the cut.
    activateBaseData();
    parser.activateAuthData(users);
    PictureStore pictures;
    parser.activatePictures(pictures);
    EXPECT_EQ(goods.size(), 1);
    EXPECT_EQ(goods.productByCode(QStringLiteral("9")).goods.name, QStringLiteral("live"));
    EXPECT_EQ(script, QStringLiteral("live script"));
    EXPECT_TRUE(users.findCode(QStringLiteral("555")));
    // A fresh store gives the built-in picture to compare with, so the test need not know its
    // bytes.
    EXPECT_EQ(pictures.picture(QStringLiteral("logo.png")), PictureStore().picture(QStringLiteral("logo.png")));
}

INSTANTIATE_TEST_SUITE_P(Cuts, FileParserCutTest, ::testing::ValuesIn(cutCases()),
                         [](const ::testing::TestParamInfo<CutCase> &info) {
                             return testsupport::caseName(info.param.name, info.index);
                         });

// --- goods record fields ---

struct FieldCase
{
    // itemKind and vat go into the file; productType, vatRate and noVat are what the goods record
    // must show afterwards.
    const char *name;
    int itemKind;
    qint64 vat;
    int productType;
    int vatRate;
    bool noVat;
};

class GoodsFieldTest : public FileParserTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(GoodsFieldTest, ItemKindAndVatAreTakenAsTheFileRulesSay)
{
    const FieldCase &c = GetParam();
    // Written in file order: the version word, the goods count, as many records as counted, then
    // the tail with the remaining sections. The count of 1 is written by hand, so it has to match
    // the calls of goodsRecord().
    DataFileWriter w;
    w.int32(DataFileWriter::kGoodsVersionWord);
    w.int32(1);
    w.goodsRecord({{QStringLiteral("code"), QStringLiteral("1")}, {QStringLiteral("itemKind"), c.itemKind},
                   {QStringLiteral("vat"), c.vat}});
    QString error;
    ASSERT_TRUE(w.goodsTail({}, &error));
    ASSERT_TRUE(parse(w.data(), 0));
    parser.activateGoods(goods);
    const GoodsRecord record = goods.productByCode(QStringLiteral("1")).goods;
    EXPECT_EQ(record.productType, c.productType);
    EXPECT_EQ(record.vatRate.value(), c.vatRate);
    EXPECT_EQ(bool(record.flags & GoodsRecord::NoVat), c.noVat);
    EXPECT_EQ(record.price.value(), 0) << "no price entries leave the price 0";
    EXPECT_EQ(record.minimumPrice.value(), 0);
    EXPECT_EQ(record.shownPrice.value(), 0);
}

// Kinds 18, 24, 25, 29, 30 and 200 come out as product type 0, while 1 and 43 are kept. A VAT of
// 1000 passes unchanged, 12000 becomes 2000, and -1 and -5 both give the rate 0, but of these two
// just -1 sets NoVat.
INSTANTIATE_TEST_SUITE_P(Fields, GoodsFieldTest,
                         ::testing::Values(FieldCase{"kind 18", 18, 0, 0, 0, false},
                                           FieldCase{"kind 24", 24, 0, 0, 0, false},
                                           FieldCase{"kind 25", 25, 0, 0, 0, false},
                                           FieldCase{"kind 29", 29, 0, 0, 0, false},
                                           FieldCase{"kind 30", 30, 0, 0, 0, false},
                                           FieldCase{"kind 200", 200, 0, 0, 0, false},
                                           FieldCase{"kind 43", 43, 0, 43, 0, false},
                                           FieldCase{"kind 1", 1, 1000, 1, 1000, false},
                                           FieldCase{"vat minus 1", 0, -1, 0, 0, true},
                                           FieldCase{"vat 12000", 0, 12000, 0, 2000, false},
                                           FieldCase{"vat minus 5", 0, -5, 0, 0, false}),
                         [](const ::testing::TestParamInfo<FieldCase> &info) {
                             return testsupport::caseName(info.param.name, info.index);
                         });

TEST_F(FileParserTest, TheEmptyGoodsFileGivesEmptyStores)
{
    ASSERT_TRUE(parse(emptyGoodsPayload(), 0));
    // Added after the parse and gone after the swap: an empty file that parses well replaces the
    // live goods, unlike a damaged one, which leaves them.
    goods.addProduct(ProductMatch(GoodsRecord(QStringLiteral("9"), QString(), {}, PerCent(), 0, 0, {}), {}, {}, {},
                                  CashQuantity(1000)));
    activateBaseData();
    EXPECT_EQ(goods.size(), 0);
    EXPECT_EQ(restrictions.count(), 0);
    EXPECT_TRUE(script.isEmpty());
}

TEST_F(FileParserTest, RecordsTheStoresRefuseLeaveNoTrace)
{
    DataFileWriter w;
    w.int32(DataFileWriter::kGoodsVersionWord);
    w.int32(2);
    w.goodsRecord({{QStringLiteral("code"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("first")}});
    // The same code again: the catalogue keeps the first record, so the name stays "first".
    w.goodsRecord({{QStringLiteral("code"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("second")}});
    QVariantList favourites;
    // One more than a group takes. The codes run from 0 to 255; the first 255 are kept, so the
    // last one left is 254 and the code 255 is dropped.
    for (int i = 0; i < 256; ++i)
        favourites << QVariantMap{{QStringLiteral("group"), 3}, {QStringLiteral("code"), QString::number(i)}};
    const QVariantMap tail{
        {QStringLiteral("restrictions"),
         QVariantList{QVariantMap{{QStringLiteral("group"), 2}, {QStringLiteral("level"), 7}}}},
        {QStringLiteral("favorites"), favourites}};
    QString error;
    ASSERT_TRUE(w.goodsTail(tail, &error));
    ASSERT_TRUE(parse(w.data(), 0));
    activateBaseData();

    EXPECT_EQ(goods.productByCode(QStringLiteral("1")).goods.name, QStringLiteral("first"));
    EXPECT_EQ(favorites.group(3).size(), 255);
    EXPECT_EQ(favorites.group(3).last(), QStringLiteral("254"));
    ASSERT_EQ(restrictions.count(), 1);
}

TEST_F(FileParserTest, OtherVersionsAreRefusedByName)
{
    struct Case
    {
        QByteArray word;
        const char *message;
    };
    // The word is read as minor version, major version and a closing ff. 06 00 01 ff is 1.6. In
    // the second case the first bytes still say 1.7, but without the ff the file is reported as
    // older than 1.2.
    const Case cases[] = {{hex("06 00 01 ff"), "Некорректная версия формата - '1.6'. Ожидается версия '1.7'"},
                          {hex("07 00 01 00"), "Некорректная версия формата - '<1.2'. Ожидается версия '1.7'"}};
    for (const Case &c : cases) {
        // Just the first four bytes differ from a file that parses, so the refusal can come from
        // nothing but the version.
        EXPECT_FALSE(parse(c.word + emptyGoodsPayload().mid(4), 0));
        EXPECT_EQ(log.matching({QStringLiteral("; WARN; FileParser::FileParser:FileParser::readBaseData; "),
                                QString::fromUtf8(c.message)})
                      .size(),
                  1)
            << c.message;
    }
}

TEST_F(FileParserTest, AGoodsFileClaimingAMissingDiscountRecordIsRefusedWithItsReason)
{
    QByteArray payload = emptyGoodsPayload();
    // Bytes 12 to 15 are the discount count. It now promises one record, while what follows is the
    // restriction count and the rest of the empty file.
    payload.replace(12, 4, hex("01 00 00 00"));
    EXPECT_FALSE(parse(payload, 0));
    EXPECT_EQ(log.matching({QStringLiteral("; ERRR; FileParser::FileParser:FileParser::readDiscounts"),
                            QStringLiteral("Ошибка разбора бинарных данных.")})
                  .size(),
              1)
        << log.text().toStdString();
}

TEST_F(FileParserTest, AnUnknownKindAMissingFileAndNoNameFail)
{
    EXPECT_FALSE(parse(usersPayload(), 7));
    EXPECT_EQ(log.matching({QStringLiteral("; WARN; FileParser::FileParser:FileParser::parseFile; "
                                           "Неизвестный тип данных (7).")})
                  .size(),
              1);
    EXPECT_FALSE(parser.parseFile(m_dir.file(QStringLiteral("missing.dat")), 1));
    EXPECT_EQ(log.matching({QStringLiteral("; ERRR; FileParser::FileParser:FileParser::parseFile; Не удалось открыть "
                                           "файл '%1': (")
                                .arg(m_dir.file(QStringLiteral("missing.dat")))})
                  .size(),
              1);
    // Counted just before the call, so the comparison sees the lines of this call alone. An empty
    // name fails without a warning, unlike the missing file above.
    const int lines = log.lines().size();
    EXPECT_FALSE(parser.parseFile(QString(), 1));
    EXPECT_EQ(log.lines().size(), lines + 1) << "only the enter line";
}

// --- swaps ---

TEST_F(FileParserTest, ASwapHandsItsSetOverOnce)
{
    ASSERT_TRUE(parse(goodsPayload(), 0));
    activateBaseData();
    ASSERT_EQ(goods.size(), 2);
    // Emptied by hand so that a second handover would show: if the parser still held its set, the
    // two goods and the script would come back.
    goods.clear();
    script = QStringLiteral("changed");
    activateBaseData();
    EXPECT_EQ(goods.size(), 0) << "the second swap finds its slot empty";
    EXPECT_EQ(script, QStringLiteral("changed"));
}

TEST_F(FileParserTest, ASecondParseReplacesTheFirst)
{
    // Never activated. The second parse takes its place before the swap, so one product arrives,
    // not three, and the first file's script does not linger although the second has none.
    ASSERT_TRUE(parse(goodsPayload(), 0));
    DataFileWriter w;
    w.int32(DataFileWriter::kGoodsVersionWord);
    w.int32(1);
    w.goodsRecord({{QStringLiteral("code"), QStringLiteral("7007")}});
    QString error;
    ASSERT_TRUE(w.goodsTail({}, &error));
    ASSERT_TRUE(parse(w.data(), 0));
    activateBaseData();
    EXPECT_EQ(goods.size(), 1);
    EXPECT_FALSE(goods.productByCode(QStringLiteral("7007")).goods.code.isEmpty());
    EXPECT_TRUE(script.isEmpty());
}

TEST_F(FileParserTest, EmptyUsersReplaceTheLiveTable)
{
    AuthCodeTable users;
    users.addRights(1, QStringLiteral("a"), 1);
    users.addUser(QStringLiteral("a"), QStringLiteral("1"), QString(), 1, QString());
    // Two counts of 0, no groups and no users. That is a complete file, so it replaces the live
    // table, and the code that worked before is no longer found.
    ASSERT_TRUE(parse(hex("00 00 00 00 00 00 00 00"), 1));
    parser.activateAuthData(users);
    EXPECT_FALSE(users.findCode(QStringLiteral("1")));
    EXPECT_FALSE(users.isValid());
}

// --- configuration and update files ---

// Lets writes of this process fail beyond a file size, for one scope.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, so other files written during the scope, the log
    // among them, must stay below it. Scopes should be kept to the one call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with an error that the parser can handle, so this has to come before
        // the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first and the signal handler second. The other way round, there would be
        // a moment when a large write could end the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(FileParserTest, TheConfigurationIsWrittenInWindows1251ForItsOwnerOnly)
{
    const QString text = QStringLiteral("[CASH]\nName=Касса №1\n");
    ASSERT_TRUE(parse(text.toUtf8(), 3));
    const QByteArray written = readAll(QStringLiteral("remote.ini"));
    // The payload went in as UTF-8 and comes out as Windows-1251, which has one byte for each
    // character used here, the number sign included. That is why the size below equals the count
    // of characters.
    EXPECT_EQ(written, QTextCodec::codecForName("Windows-1251")->fromUnicode(text));
    EXPECT_EQ(written.size(), text.size()) << "one byte per letter";
    // Mode 0600. On Unix, Qt reports the rights of the current user next to those of the owner, so
    // both pairs of flags appear for a file that the test process owns.
    EXPECT_EQ(QFile::permissions(QStringLiteral("remote.ini")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(FileParserTest, AFailedConfigurationOrUpdateLeavesTheOldFileWhole)
{
    struct Case
    {
        const char *file;
        int kind;
        const char *message;
    };
    const Case cases[] = {{"remote.ini", 3, "Ошибка выгрузки данных в файл настроек."},
                          {"updater.dat", 4, "Ошибка выгрузки данных в файл обновления."}};
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.file);
        ASSERT_TRUE(writeAll(name, "old"));
        // Beyond the limit, which the test's small log stays below.
        const QByteArray big(256 * 1024, 'x');
        // The container holds more than 256 KiB and is written before the limit of 64 KiB applies.
        // Within the scope it is read, and the output file is what runs into the limit.
        const QString path = dataFile(QStringLiteral("big.dat"), containerOf(big));
        {
            FileSizeLimit limit(64 * 1024);
            EXPECT_FALSE(parser.parseFile(path, c.kind));
        }
        // The old content must be there whole, so a failed write may neither cut the file short
        // nor leave part of the new data in it.
        EXPECT_EQ(readAll(name), QByteArray("old")) << c.file;
        EXPECT_EQ(log.matching({QStringLiteral("; ERRR; "), QString::fromUtf8(c.message)}).size(), 1) << c.file;

        // A header length beyond the data: the payload cannot be read.
        EXPECT_FALSE(parser.parseFile(dataFile(QStringLiteral("cut.dat"), hex("ff ff ff 7f 00 00")), c.kind));
        EXPECT_EQ(readAll(name), QByteArray("old")) << c.file;
    }
    // Counted after the loop because both kinds log the same text for an unreadable payload: one
    // line from each pass makes two.
    EXPECT_EQ(log.matching({QStringLiteral("; ERRR; "), QStringLiteral("Ошибка чтения данных.")}).size(), 2);
}

TEST_F(FileParserTest, AnUpdateIsCopiedAndItsPathHandedOver)
{
    // The size is given because the data has a zero byte in second place, where a plain C string
    // would end. Three bytes and the six letters make 9.
    ASSERT_TRUE(parse(QByteArray("\x01\x00\x02update", 9), 4));
    EXPECT_EQ(readAll(QStringLiteral("updater.dat")), QByteArray("\x01\x00\x02update", 9));
    QString path = QStringLiteral("before");
    // The path is handed over once, and in absolute form, so it stays right if the working folder
    // changes. The second call has nothing left to give and must not touch its argument.
    parser.activateUpdater(path);
    EXPECT_EQ(path, QFileInfo(QStringLiteral("updater.dat")).absoluteFilePath());
    path = QStringLiteral("kept");
    parser.activateUpdater(path);
    EXPECT_EQ(path, QStringLiteral("kept"));
}

} // namespace

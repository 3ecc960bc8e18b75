/*
 * Checks that the discount section of a goods file is read into the right discount objects, and
 * that DataFileWriter makes the same bytes from JSON. Section bytes are spelled out by hand or cut
 * from a written payload; readSection feeds them to FileParser::readDiscounts, which fills a
 * discount::Discount, and kindOf then picks records out by id and class. goldenSection and
 * kSectionJson describe the same records, so a change to one needs the matching change in the
 * other. The sale tests go one step further: they install the list in a DiscountReceipt's engine
 * first and add goods afterwards.
 */
#include "../discount/discountfixture.h"
#include "exchangetestsupport.h"
#include "support/logcapture.h"

#include "core/json.h"
#include "datafilewriter/datafilewriter.h"
#include "discount/advertisementdiscount.h"
#include "discount/barcodebonusconsumerdiscount.h"
#include "discount/barcodebonusproducerdiscount.h"
#include "discount/barcodeconsumerdiscount.h"
#include "discount/barcodeconsumerexdiscount.h"
#include "discount/barcodeproducerdiscount.h"
#include "discount/expiredgoodsdiscount.h"
#include "discount/freepricediscount.h"
#include "discount/manzanadiscount.h"
#include "discount/messagediscount.h"
#include "discount/percentof.h"
#include "discount/productfixeddiscount.h"
#include "discount/productsetdiscount.h"
#include "discount/roulettediscount.h"
#include "discount/socialgoodsdiscount.h"
#include "discount/wholeamountdiscount.h"
#include "discount/productfixedexdiscount.h"
#include "discount/productmultidiscount.h"
#include "discount/recrounddiscount.h"
#include "discount/rectotaldiscount.h"
#include "exchange/datafilestream.h"
#include "exchange/fileparser.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using testsupport::hex;

namespace {

// One time rule is 15 bytes long. Its last byte, 0x80, is the 128 that the JSON descriptions give
// as weekDays; the other fields stay zero.
const QByteArray kAlways = hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 80");

// Header: type, extended, id, name, order, loyalty limits, time rules.
QByteArray header(const char *typeExt, const char *id, const char *name, const char *order, const char *loyalty,
                  bool always)
{
    // Numbers are little-endian and the fields have no separators, so the sequence is the format:
    // three bytes of type and extended value, a four-byte id, the name, a four-byte order, one
    // loyalty byte and a four-byte rule count. The extended value is the third byte, so "01 00 02"
    // is type 1 with extended 2. Without a rule the count is still written, as zero.
    return hex(typeExt) + hex(id) + z(name) + hex(order) + hex(loyalty)
           + (always ? hex("01 00 00 00") + kAlways : hex("00 00 00 00"));
}

// A goods code count of zero, then a four-byte threshold of 0 and the comparison byte 3. Many
// record bodies start with this pair; a record that does have codes, such as id 4 below, spells
// both parts out.
const QByteArray kNoCodesGe0 = hex("00 00 00 00") + hex("00 00 00 00 03");

// Maximum 125.00 %, then six records: a receipt total with texts at 2, 1, 2;
// the roulette and an unknown code as headers alone; a fixed-goods record
// with extended 2; rounding steps of modes 6 and 0; a coupon with its goods.
QByteArray goldenSection()
{
    // The first word is 0x30d4 = 12500, the second the record count, which includes the two
    // headers without a body. A step of the receipt total takes ten bytes: e8 03 00 00 is the
    // threshold 1000, 03 the comparison, 01 the mode and f4 01 00 00 the value 500. A rounding
    // step takes six, since it ends with its mode and has no value. The coupon's 18 00 00 00 is 24
    // hours.
    return hex("d4 30 00 00") + hex("06 00 00 00")
           + header("06 00 00", "01 00 00 00", "Итог", "05 00 00 00", "00", true) + kNoCodesGe0
           + hex("03 00 00 00") + hex("02 00 00 00") + z("a") + hex("01 00 00 00") + z("b") + hex("02 00 00 00")
           + z("c") + hex("01 00 00 00") + hex("e8 03 00 00 03 01 f4 01 00 00")
           + header("10 00 00", "02 00 00 00", "Рулетка", "00 00 00 00", "00", false)
           + header("63 00 00", "03 00 00 00", "x", "00 00 00 00", "00", false)
           + header("01 00 02", "04 00 00 00", "Процент", "01 00 00 00", "00", true) + hex("01 00 00 00")
           + z("##1001") + hex("00 00 00 00") + hex("00 00 00 00 03") + hex("01 00 00 00") + hex("01 00 00 00")
           + z("2002") + hex("e8 03 00 00")
           + header("0e 00 00", "05 00 00 00", "Округление", "02 00 00 00", "00", true) + kNoCodesGe0
           + hex("00 00 00 00") + hex("02 00 00 00") + hex("00 00 00 00 03 06") + hex("e8 03 00 00 01 00")
           + header("0b 00 00", "06 00 00 00", "Купон", "03 00 00 00", "01", false) + kNoCodesGe0 + z("39")
           + z("hhddMMyy") + hex("18 00 00 00") + hex("01 00 00 00") + hex("01 00 00 00") + z("1001")
           + hex("d0 07 00 00");
}

// Fields left out here must come out as zero in the bytes: extended in most records, order in the
// two headerOnly ones, the text count of the rounding record. The headerOnly flag stops the writer
// after the header, without even a zero count for a body.
const char *const kSectionJson = R"({
  "kind": "goods",
  "maxDiscountPercent": 12500,
  "discounts": [
    { "type": 6, "id": 1, "name": "Итог", "order": 5, "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
      "texts": [ { "position": 2, "text": "a" }, { "position": 1, "text": "b" }, { "position": 2, "text": "c" } ],
      "steps": [ { "threshold": 1000, "comparison": 3, "mode": 1, "value": 500 } ] },
    { "type": 16, "id": 2, "name": "Рулетка", "headerOnly": 1 },
    { "type": 99, "id": 3, "name": "x", "headerOnly": 1 },
    { "type": 1, "extended": 2, "id": 4, "name": "Процент", "order": 1, "timeRules": [ { "weekDays": 128 } ],
      "goodsCodes": [ { "code": "##1001", "value": 0 } ], "comparison": 3,
      "percentGroups": [ { "codes": [ "2002" ], "percent": 1000 } ] },
    { "type": 14, "id": 5, "name": "Округление", "order": 2, "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
      "roundSteps": [ { "threshold": 0, "comparison": 3, "roundMode": 6 },
                      { "threshold": 1000, "comparison": 1, "roundMode": 0 } ] },
    { "type": 11, "id": 6, "name": "Купон", "order": 3, "loyaltyLimits": true, "comparison": 3,
      "barcode": { "prefix": "39", "dateFormat": "hhddMMyy", "validHours": 24 },
      "goodsGroups": [ [ { "code": "1001", "quantity": 2000 } ] ] }
  ]
})";

// The goods file around a discount section: no goods, and empty lists behind it.
QByteArray goodsFileWith(const QByteArray &section)
{
    // Eight bytes stand ahead of the section, a four-byte version word and a goods count of zero,
    // and 13 behind it: 4 + 4 + 1 + 4. The tests that cut a section out of a written payload rely
    // on exactly these two lengths.
    return hex("07 00 01 ff") + hex("00 00 00 00") + section + hex("00 00 00 00") + hex("00 00 00 00") + hex("00")
           + hex("00 00 00 00");
}

bool readSection(const QByteArray &bytes, discount::Discount &into)
{
    // The length is passed along with the pointer because the section is full of zero bytes, so it
    // cannot be treated as a C string.
    DataFileStream in(bytes.constData(), bytes.size());
    return FileParser::readDiscounts(in, into);
}

// Null means either that no discount has this id or that the one found is of another class, so a
// single non-null check covers both. A class derived from Kind passes too. The pointer still
// belongs to the engine and must not be kept beyond it.
template <typename Kind>
const Kind *kindOf(const discount::Discount &engine, int id)
{
    // The first match decides: the search ends there even when the cast gives null, so ids have to
    // be unique within a test's section.
    for (const discount::AbstractDiscount *d : engine.discounts())
        if (d->id() == id)
            return dynamic_cast<const Kind *>(d);
    return nullptr;
}

} // namespace

// Reads the hand-written bytes, so the reader is tested here without any help from the writer.
TEST(DiscountSection, EveryRecordBuildsItsKindWithItsFieldsInReadOrder)
{
    LogCapture log;
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(goldenSection(), source));
    // The file says 12500 and 2500 is expected back, which is the remainder after 10000.
    EXPECT_EQ(source.maxPercent().value(), 2500);

    // Collected in list order, because the sequence is part of the check. The order keys in the
    // file run 5, 0, 1, 2, 3 for the records that remain, so ids of 1, 2, 4, 5, 6 show that
    // reading does not sort; that happens on installation.
    QList<int> ids;
    for (const discount::AbstractDiscount *d : source.discounts())
        ids << d->id();
    // The roulette is its header alone; 99 has no kind, its header ends it.
    EXPECT_EQ(ids, (QList<int>{1, 2, 4, 5, 6}));
    EXPECT_NE(kindOf<discount::RouletteDiscount>(source, 2), nullptr);

    const auto *total = kindOf<discount::RecTotalDiscount>(source, 1);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->name(), QStringLiteral("Итог"));
    EXPECT_EQ(total->orderKey(), 5);
    // The result fits putting each text in at its one-based position in turn: "a" is alone at
    // first, "b" at 1 goes ahead of it, and "c" at 2 pushes "a" to third place.
    EXPECT_EQ(total->texts(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    // The size is asserted before first() is used, since first() on an empty list is undefined.
    ASSERT_EQ(total->steps().otherSteps().size(), 1);
    EXPECT_EQ(total->steps().otherSteps().first().step.percent.value(), 500);

    // Any non-zero extended value takes the extended class and its block.
    EXPECT_NE(kindOf<discount::ProductFixedExDiscount>(source, 4), nullptr);
    const auto *round = kindOf<discount::RecRoundDiscount>(source, 5);
    ASSERT_NE(round, nullptr);
    // roundMode 6 gives a multiple of 0, roundMode 0 one of 1 kopeck.
    ASSERT_EQ(round->steps().otherSteps().size(), 1);
    // The comparison byte picks the list: the step with comparison 1 lands in belowSteps, the one
    // with comparison 3 in otherSteps.
    ASSERT_EQ(round->steps().belowSteps().size(), 1);
    EXPECT_EQ(round->steps().otherSteps().first().step.roundingMultiple, 0);
    EXPECT_EQ(round->steps().belowSteps().first().step.roundingMultiple, 1);
    const auto *coupon = kindOf<discount::BarcodeConsumerDiscount>(source, 6);
    ASSERT_NE(coupon, nullptr);
    EXPECT_TRUE(coupon->loyaltyLimits());
    // The unknown type 99 is skipped without an error line; it must not count as broken data.
    EXPECT_TRUE(log.matching({QStringLiteral("ERRR")}).isEmpty()) << log.text().toStdString();
}

// Compares the writer with bytes it had no part in making, so a mistake shared by writer and
// reader cannot hide here.
TEST(DiscountSection, TheWriterMakesTheGoldenSectionFromItsJson)
{
    bool ok = false;
    // The literal holds Cyrillic names in UTF-8, hence fromUtf8 before parsing.
    const QVariantMap description = jsonParse(QString::fromUtf8(kSectionJson), ok).toMap();
    ASSERT_TRUE(ok);
    int kind = -1;
    QString error;
    // Both sides are turned into spaced hex so that a failure shows which byte differs, and the
    // writer's own error text is added to the message.
    EXPECT_EQ(DataFileWriter::payload(description, &kind, &error).toHex(' '),
              goodsFileWith(goldenSection()).toHex(' '))
        << error.toStdString();
}

// Feeds in sections that are cut short or announce far more entries than they hold, and checks the
// result, the time taken, what was kept and what was logged.
TEST(DiscountSection, BrokenSectionsEndQuicklyAndKeepNothingHalfRead)
{
    // A rule count of 1 and its rule. Cases that contain it have a complete header, so they fail
    // inside the record's body and not before it.
    const QByteArray rule = hex("01 00 00 00") + kAlways;
    // In the byte strings f4 01 00 00 is a maximum of 500, followed by the record count. The five
    // zero bytes after the name "T" are the order and the loyalty flag. The type byte selects the
    // body reader under test: 03 goods sets, 06 the receipt total, 17 (23) the free price and 1a
    // (26) the message, whose step count follows its time rules directly.
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool result;
        // Number of discounts in the list afterwards.
        int kept;
        // The maximum comes ahead of the records, so it is kept even when a record fails: 500 in
        // the failing cases. The negative one, fb ff ff ff = -5, becomes 0.
        int maxPercent;
    } cases[] = {
        {"no records, negative maximum", hex("fb ff ff ff 00 00 00 00"), true, 0, 0},
        {"a record count of 0xFFFFFFFF", hex("f4 01 00 00 ff ff ff ff"), false, 0, 500},
        {"a time rule count of 0xFFFFFFFF",
         hex("f4 01 00 00 01 00 00 00") + hex("06 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00")
             + hex("ff ff ff ff"),
         false, 0, 500},
        {"a failing text block drops its record",
         hex("f4 01 00 00 01 00 00 00") + hex("06 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00") + rule
             + kNoCodesGe0 + hex("ff ff ff ff"),
         false, 0, 500},
        {"a cut header", hex("f4 01 00 00 01 00 00 00 06 00"), false, 0, 500},
        {"a goods-set count of 0xFFFFFFFF",
         hex("f4 01 00 00 01 00 00 00") + hex("03 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00") + rule
             + kNoCodesGe0 + hex("ff ff ff ff"),
         false, 0, 500},
        {"a message step count of 0xFFFFFFFF",
         hex("f4 01 00 00 01 00 00 00") + hex("1a 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00") + rule
             + hex("ff ff ff ff"),
         false, 0, 500},
        {"a free-price limit cut short",
         hex("f4 01 00 00 01 00 00 00") + hex("17 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00") + rule
             + hex("00 00 00 00") + hex("01 00 00 00") + z("1") + hex("01 00"),
         false, 0, 500},
    };
    for (const auto &c : cases) {
        // A new capture for each case, as the count of error lines below would otherwise add up
        // over the loop.
        LogCapture log;
        discount::Discount source(nullptr);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(readSection(c.bytes, source), c.result) << c.what;
        // Milliseconds. A loop that trusted a count of 0xFFFFFFFF would go round over four billion
        // times; reading has to stop once the data runs out.
        EXPECT_LT(timer.elapsed(), 100) << c.what;
        EXPECT_EQ(source.discounts().size(), c.kept) << c.what;
        EXPECT_EQ(source.maxPercent().value(), c.maxPercent) << c.what;
        // A failure is logged exactly once, not once per nesting level or entry, and a good
        // section logs no such line.
        EXPECT_EQ(log.matching({QStringLiteral("Ошибка разбора бинарных данных.")}).size(), c.result ? 0 : 1)
            << c.what << log.text().toStdString();
    }
}

// A bonus-coupon record is read through its own part, so the record behind
// it starts at its own header.
TEST(DiscountSection, ABonusRecordIsReadWholeAndTheNextRecordFollowsIt)
{
    const QByteArray rule = hex("01 00 00 00") + kAlways;
    // After the goods codes and the condition come a text count of zero, the coupon's prefix and
    // date format, 48 hours (0x30), the bonus byte 2 and two ten-byte steps. The first step is
    // mode 1 with value 500; the second has threshold 10000 and mode 5. A reader that missed the
    // bonus byte would take the step count from the wrong place.
    const QByteArray bonus = hex("0c 00 00 09 00 00 00") + z("Бонус") + hex("00 00 00 00 00") + rule + kNoCodesGe0
                             + hex("00 00 00 00") + z("57") + z("") + hex("30 00 00 00") + hex("02")
                             + hex("02 00 00 00") + hex("00 00 00 00 03 01 f4 01 00 00")
                             + hex("10 27 00 00 03 05 01 00 00 00");
    // The smallest complete receipt total: no texts and no steps, so both counts are zero.
    const QByteArray total = hex("06 00 00 01 00 00 00") + z("T") + hex("00 00 00 00 00") + rule + kNoCodesGe0
                             + hex("00 00 00 00") + hex("00 00 00 00");
    LogCapture log;
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(hex("f4 01 00 00 02 00 00 00") + bonus + total, source));
    ASSERT_EQ(source.discounts().size(), 2);
    const auto *producer = kindOf<discount::BarcodeBonusProducerDiscount>(source, 9);
    ASSERT_NE(producer, nullptr);
    EXPECT_EQ(producer->prefix(), QStringLiteral("57"));
    EXPECT_EQ(producer->bonus(), 2);
    // The mode-5 step has no value and is left out.
    EXPECT_EQ(producer->steps().otherSteps().size(), 1);
    // Found only if the first record was consumed to its last byte, including the value of the
    // step that is left out.
    EXPECT_NE(kindOf<discount::RecTotalDiscount>(source, 1), nullptr);
    EXPECT_TRUE(log.matching({QStringLiteral("ERRR")}).isEmpty()) << log.text().toStdString();
}

// GoogleTest does not let TEST and TEST_F share one suite name, so the test that needs a working
// folder gets a fixture of its own.
class DiscountSectionFile : public WorkingFolderTest
{
};

// Takes the whole route: file on disk, parser, activation, engine, sale. parseFile only prepares
// the discounts; activateDiscounts hands them to the engine.
TEST_F(DiscountSectionFile, AGoodsFileInstallsItsDiscountsForTheNextSale)
{
    FileParser parser;
    ASSERT_TRUE(parser.parseFile(dataFile(QStringLiteral("goods.dat"), containerOf(goodsFileWith(goldenSection()))), 0));
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    parser.activateDiscounts(*r.engine);

    // The order keys are 0, 1, 3 and 5 for ids 2, 4, 6 and 1. The rounding, id 5, has key 2 and
    // still comes last, so that it sees the total the others have left.
    QList<int> ids;
    for (const discount::AbstractDiscount *d : r.engine->discounts())
        ids << d->id();
    // By order key, the rounding last.
    EXPECT_EQ(ids, (QList<int>{2, 4, 6, 1, 5}));
    // The maximum travels to the engine together with the list.
    EXPECT_EQ(r.engine->maxPercent().value(), 2500);

    // Only the receipt total acts without a card or coupon: 5 % of 3,500.00.
    ASSERT_TRUE(r.add(QStringLiteral("A"), 350000, 1000));
    // Amounts are in kopecks and a quantity of 1000 is one piece: 350000 * 500 / 10000 = 17500.
    // The total is past the step's threshold of 1000.
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 17500);

    // A second activation with nothing parsed leaves the list alone.
    parser.activateDiscounts(*r.engine);
    EXPECT_EQ(r.engine->discounts().size(), 5);
}

// The "text" of an entry is in the file only for mode 2. If the reader expected it for B as well,
// it would run into the next record, so the receipt total behind it serves as a check on the
// position.
TEST(DiscountSection, AQuantityRecordReadsItsGiftCodeOnlyInGiftMode)
{
    bool ok = false;
    const QVariantMap description = jsonParse(QStringLiteral(R"({ "kind": "goods", "discounts": [
        { "type": 2, "id": 7, "name": "Подарок", "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
          "multiEntries": [ { "code": "A", "quantityStep": 1000, "mode": 2, "value": 1000, "text": "G" },
                            { "code": "B", "quantityStep": 1000, "mode": 1, "value": 1000 } ] },
        { "type": 6, "id": 8, "name": "Итог", "order": 1, "comparison": 3 } ] })"),
                                              ok)
                                        .toMap();
    ASSERT_TRUE(ok);
    int kind = -1;
    QString error;
    const QByteArray payload = DataFileWriter::payload(description, &kind, &error);
    // Must hold before the cut below, whose length is worked out from the payload's size.
    ASSERT_FALSE(payload.isEmpty()) << error.toStdString();
    // Drops the 8 bytes ahead of the section and the 13 behind it, as laid out in goodsFileWith.
    const QByteArray section = payload.mid(8, payload.size() - 8 - 13);
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(section, source));
    ASSERT_EQ(source.discounts().size(), 2);
    EXPECT_NE(kindOf<discount::ProductMultiDiscount>(source, 7), nullptr);
    EXPECT_NE(kindOf<discount::RecTotalDiscount>(source, 8), nullptr);
    r.engine->setDiscounts(source);
    ASSERT_TRUE(r.add(QStringLiteral("A"), 10000, 2000));
    ASSERT_TRUE(r.add(QStringLiteral("G"), 3000, 1000));
    ASSERT_TRUE(r.add(QStringLiteral("B"), 10000, 1000));
    QList<int> shares;
    for (const auto &s : r.lineSums())
        shares << s.first;
    // A earns the gift and itself stays at full price, G loses its whole 30.00, and B gets its 10
    // %: 10000 * 1000 / 10000 = 1000.
    EXPECT_EQ(shares, (QList<int>{0, 3000, 1000}));
}

namespace {

// One record of every type code, two codes without a kind among them, in
// the writer's JSON: the reader must find every field where the writer put it.
const char *const kEveryKindJson = R"({ "kind": "goods", "maxDiscountPercent": 5000, "discounts": [
  { "type": 1, "id": 101, "name": "Цена", "order": 10, "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
    "entries": [ { "code": "F", "quantityThreshold": 0, "quantityLimit": 0, "mode": 1, "value": 1000 } ] },
  { "type": 1, "extended": 1, "id": 102, "name": "Процент", "goodsCodes": [ { "code": "##C102", "value": 0 } ], "timeRules": [ { "weekDays": 128 } ], "order": 11, "comparison": 3,
    "percentGroups": [ { "codes": [ "E" ], "percent": 500 } ] },
  { "type": 2, "id": 103, "name": "Количество", "timeRules": [ { "weekDays": 128 } ], "order": 12, "comparison": 3,
    "multiEntries": [ { "code": "M", "quantityStep": 2000, "mode": 1, "value": 2500 } ] },
  { "type": 3, "id": 104, "name": "Комплект", "order": 13, "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
    "goodsSets": [ { "items": [ { "code": "S1", "quantity": 1000 }, { "code": "S2", "quantity": 1000 } ],
                     "mode": 0, "value": 15000 },
                   { "items": [ { "code": "S1", "quantity": 2000 } ], "mode": 1, "value": 1000 } ] },
  { "type": 4, "id": 105, "name": "Без вида", "headerOnly": 1 },
  { "type": 6, "id": 106, "name": "Итог", "timeRules": [ { "weekDays": 128 } ], "order": 14, "comparison": 3,
    "steps": [ { "threshold": 0, "comparison": 3, "mode": 0, "value": 0 } ] },
  { "type": 8, "id": 107, "name": "Реклама", "order": 15, "timeRules": [ { "weekDays": 128 } ], "comparison": 3,
    "texts": [ { "position": 1, "text": "Купите кофе" } ],
    "advertGroups": [ { "codes": [ "S1", "S2" ], "mode": 1, "value": 2000000 } ] },
  { "type": 10, "id": 108, "name": "Купон", "timeRules": [ { "weekDays": 128 } ], "order": 16, "comparison": 3,
    "barcode": { "prefix": "39", "dateFormat": "hhddMMyy", "validHours": 24 },
    "steps": [ { "threshold": 0, "comparison": 3, "mode": 0, "value": 0 } ] },
  { "type": 11, "id": 109, "name": "Погашение", "timeRules": [ { "weekDays": 128 } ], "order": 17, "comparison": 3,
    "barcode": { "prefix": "39", "dateFormat": "hhddMMyy", "validHours": 24 },
    "goodsGroups": [ [ { "code": "A", "quantity": 0 } ] ] },
  { "type": 11, "extended": 2, "id": 110, "name": "Погашение+", "timeRules": [ { "weekDays": 128 } ], "order": 18, "comparison": 3,
    "barcode": { "prefix": "38", "dateFormat": "hhddMMyy", "validHours": 24 }, "codeGroups": [ [ "A", "" ] ] },
  { "type": 12, "id": 111, "name": "Бонус", "timeRules": [ { "weekDays": 128 } ], "order": 19, "comparison": 3, "bonusFlag": 2,
    "barcode": { "prefix": "57", "dateFormat": "", "validHours": 48 },
    "steps": [ { "threshold": 100000, "comparison": 3, "mode": 1, "value": 500 },
               { "threshold": 0, "comparison": 3, "mode": 5, "value": 1 } ] },
  { "type": 13, "id": 112, "name": "Бонус-купон", "timeRules": [ { "weekDays": 128 } ], "order": 20, "comparison": 3, "bonusFlag": 1,
    "barcode": { "prefix": "58", "dateFormat": "", "validHours": 0 },
    "goodsGroups": [ [ { "code": "A", "quantity": 2000 } ] ] },
  { "type": 14, "id": 113, "name": "Округление", "timeRules": [ { "weekDays": 128 } ], "order": 21, "comparison": 3,
    "roundSteps": [ { "threshold": 0, "comparison": 3, "roundMode": 2 } ] },
  { "type": 15, "id": 115, "name": "Манзана", "timeRules": [ { "weekDays": 128 } ], "order": 22, "goodsCodes": [ { "code": "2775!N!N!N", "value": 0 } ] },
  { "type": 16, "id": 116, "name": "Рулетка", "timeRules": [ { "weekDays": 128 } ], "order": 23 },
  { "type": 17, "id": 117, "name": "Лоймакс", "timeRules": [ { "weekDays": 128 } ], "order": 24, "goodsCodes": [ { "code": "##L1", "value": 0 } ] },
  { "type": 18, "id": 118, "name": "Супра", "timeRules": [ { "weekDays": 128 } ], "order": 25 },
  { "type": 19, "id": 119, "name": "Лоймакс прямая", "timeRules": [ { "weekDays": 128 } ], "order": 26, "goodsCodes": [] },
  { "type": 20, "id": 120, "name": "Баллы", "timeRules": [ { "weekDays": 128 } ], "order": 27, "goodsCodes": [ { "code": "##P1", "value": 0 } ] },
  { "type": 21, "id": 121, "name": "Манзана оплата", "timeRules": [ { "weekDays": 128 } ], "order": 28, "goodsCodes": [ { "code": "##M1", "value": 0 } ] },
  { "type": 22, "id": 122, "name": "Социальная", "timeRules": [ { "weekDays": 128 } ], "order": 29, "goodsCodes": [ { "code": "##SOC", "value": 0 } ],
    "socialCodes": [ "S1", "" ] },
  { "type": 23, "id": 123, "name": "Свободная цена", "timeRules": [ { "weekDays": 128 } ], "order": 30,
    "freePriceCodes": [ { "code": "22cccccqqqqqaaaaaz", "value": 0 }, { "code": "", "value": 0 } ],
    "freePriceLimits": [ { "code": "123", "value": 5000, "percent": 2000 } ] },
  { "type": 24, "id": 124, "name": "Срок годности", "timeRules": [ { "weekDays": 128 } ], "order": 31, "goodsCodes": [ { "code": "##SROK", "value": 0 } ],
    "percentGroups": [ { "codes": [ "A" ], "percent": 3000 } ] },
  { "type": 25, "id": 125, "name": "Без вида", "headerOnly": 1 },
  { "type": 26, "id": 126, "name": "Сообщение", "timeRules": [ { "weekDays": 128 } ], "order": 7,
    "messageSteps": [ { "threshold": 10000, "comparison": 3, "receiptText": "Спасибо\nза покупку",
                        "screenText": "Выдать купон", "couponCount": 1 } ] },
  { "type": 27, "id": 127, "name": "Манзана карта", "timeRules": [ { "weekDays": 128 } ], "order": 32, "goodsCodes": [ { "code": "##MI", "value": 0 } ] }
] })";

// Gives the bare discount section for a JSON description, ready for readSection. A payload that
// could not be made is recorded as a test failure and gives an empty section.
QByteArray sectionOf(const char *json)
{
    bool ok = false;
    const QVariantMap description = jsonParse(QString::fromUtf8(json), ok).toMap();
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(ok);
    int kind = -1;
    QString error;
    const QByteArray payload = DataFileWriter::payload(description, &kind, &error);
    EXPECT_FALSE(payload.isEmpty()) << error.toStdString();
    // The goods file around it: version word and goods count ahead, the empty lists behind.
    return payload.mid(8, payload.size() - 8 - 13);
}

// The rate is in hundredths of a percent, so 500 is 5 %. The sum goes through percentOf so that
// the expected amount is rounded by that function and not by separate arithmetic here.
int percentOfTotal(const CashCurrency &amount, int hundredths)
{
    return discount::percentOf(amount, PerCent(hundredths)).value();
}

} // namespace

// Sends each record through writer and reader and checks its class, then the fields peculiar to
// it. Values differ between records so that a field read from the wrong place shows up.
TEST(DiscountSection, EveryTypeCodeYieldsItsKindFromAWrittenSection)
{
    LogCapture log;
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(sectionOf(kEveryKindJson), source));
    EXPECT_EQ(source.maxPercent().value(), 5000);
    // The types are gathered beside the ids because some codes occur twice: types 1 and 11 each
    // appear plain and extended and build different classes.
    QList<int> ids, types;
    for (const discount::AbstractDiscount *d : source.discounts()) {
        ids << d->id();
        types << d->type();
    }
    // File order, without the two codes that have no kind.
    EXPECT_EQ(types, (QList<int>{1, 1, 2, 3, 6, 8, 10, 11, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27}));
    // The two codes without a kind are absent, yet records follow each of them, so their headers
    // were stepped over correctly.
    EXPECT_FALSE(ids.contains(105));
    EXPECT_FALSE(ids.contains(125));
    EXPECT_TRUE(log.matching({QStringLiteral("ERRR")}).isEmpty()) << log.text().toStdString();

    EXPECT_NE(kindOf<discount::ProductFixedDiscount>(source, 101), nullptr);
    EXPECT_NE(kindOf<discount::ProductFixedExDiscount>(source, 102), nullptr);
    EXPECT_NE(kindOf<discount::ProductMultiDiscount>(source, 103), nullptr);
    const auto *sets = kindOf<discount::ProductSetDiscount>(source, 104);
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->setCount(), 2);
    // Sets are looked up by their position in the file, written as a string from "0".
    EXPECT_EQ(sets->set(QStringLiteral("0"))->items.size(), 2);
    // The same value field is an amount in mode 0, here 150.00, and a percentage in mode 1, 10 %
    // for the second set.
    EXPECT_EQ(sets->set(QStringLiteral("0"))->action.amount.value(), 15000);
    EXPECT_EQ(sets->set(QStringLiteral("1"))->action.percent.value(), 1000);
    const auto *advert = kindOf<discount::AdvertisementDiscount>(source, 107);
    ASSERT_NE(advert, nullptr);
    // The file's 2000000 comes back divided by 1000.
    EXPECT_EQ(advert->threshold(), 2000u);
    EXPECT_EQ(advert->mode(), 1);
    EXPECT_EQ(advert->texts(), QStringList{QStringLiteral("Купите кофе")});
    const auto *producer = kindOf<discount::BarcodeProducerDiscount>(source, 108);
    ASSERT_NE(producer, nullptr);
    // A coupon step of mode 0 is kept, without an amount.
    ASSERT_EQ(producer->steps().otherSteps().size(), 1);
    EXPECT_EQ(producer->steps().otherSteps().first().step.flags, 0);
    EXPECT_NE(kindOf<discount::BarcodeConsumerDiscount>(source, 109), nullptr);
    const auto *codes = kindOf<discount::BarcodeConsumerExDiscount>(source, 110);
    ASSERT_NE(codes, nullptr);
    const auto *bonus = kindOf<discount::BarcodeBonusProducerDiscount>(source, 111);
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->bonus(), 2);
    EXPECT_EQ(bonus->prefix(), QStringLiteral("57"));
    EXPECT_EQ(bonus->steps().otherSteps().size(), 1);
    const auto *redeem = kindOf<discount::BarcodeBonusConsumerDiscount>(source, 112);
    ASSERT_NE(redeem, nullptr);
    EXPECT_EQ(redeem->bonus(), 1);
    EXPECT_EQ(redeem->couponGoodsCount(), 1);
    EXPECT_NE(kindOf<discount::RecRoundDiscount>(source, 113), nullptr);
    EXPECT_NE(kindOf<discount::ManzanaDiscount>(source, 115), nullptr);
    // Each "!N" becomes a digit class and repeats are gathered into a count: 2775!N!N!N gives 2,
    // 7{2}, 5 and \d{3}.
    EXPECT_EQ(kindOf<discount::ManzanaDiscount>(source, 115)->maskPatterns(), QStringList{QStringLiteral("27{2}5\\d{3}")});
    EXPECT_NE(kindOf<discount::RouletteDiscount>(source, 116), nullptr);
    EXPECT_NE(kindOf<discount::LoymaxDiscount>(source, 117), nullptr);
    EXPECT_NE(kindOf<discount::SupraDiscount>(source, 118), nullptr);
    EXPECT_NE(kindOf<discount::LoymaxDirectDiscount>(source, 119), nullptr);
    EXPECT_NE(kindOf<discount::PayByPointsDiscount>(source, 120), nullptr);
    EXPECT_NE(kindOf<discount::ManzanaPayDiscount>(source, 121), nullptr);
    const auto *social = kindOf<discount::SocialGoodsDiscount>(source, 122);
    ASSERT_NE(social, nullptr);
    // Two codes are written and S1 alone is expected back.
    EXPECT_EQ(social->codes(), QSet<QString>{QStringLiteral("S1")});
    const auto *free = kindOf<discount::FreePriceDiscount>(source, 123);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->templates(), QStringList{QStringLiteral("22cccccqqqqqaaaaaz")});
    // Digits in the template stay literal and letters each match one digit: "22" gives 2{2}, and
    // the 5 + 5 + 5 + 1 letters behind it give \d{16}, for 18 characters in all.
    EXPECT_EQ(free->maskPatterns(), QStringList{QStringLiteral("2{2}\\d{16}")});
    EXPECT_EQ(free->limits().value(QStringLiteral("123")).minimumUnitPrice.value(), 5000);
    EXPECT_EQ(free->limits().value(QStringLiteral("123")).maximumPercent.value(), 2000);
    const auto *expired = kindOf<discount::ExpiredGoodsDiscount>(source, 124);
    ASSERT_NE(expired, nullptr);
    EXPECT_EQ(expired->percent().value(), 3000);
    const auto *message = kindOf<discount::MessageDiscount>(source, 126);
    ASSERT_NE(message, nullptr);
    // Its order is always -2, whatever the record says.
    EXPECT_EQ(message->orderKey(), -2);
    // The record holds a line break inside the receipt text, which must survive both writing and
    // reading.
    ASSERT_EQ(message->steps().otherSteps().size(), 1);
    EXPECT_EQ(message->steps().otherSteps().first().step.receiptText, QStringLiteral("Спасибо\nза покупку"));
    EXPECT_EQ(message->steps().otherSteps().first().step.couponCount, 1);
    EXPECT_NE(kindOf<discount::ManzanaIdentDiscount>(source, 127), nullptr);
}

// Runs one sale with all the kinds installed at once, so a kind that disturbs the others shows up
// in the sums. The steps build on each other, and goods and codes must be added in this sequence.
TEST(DiscountSection, EveryKindInstalledFromTheFileWorksInASale)
{
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(sectionOf(kEveryKindJson), source));
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    r.engine->setDiscounts(source);
    // 26 records less the two that have no kind.
    ASSERT_EQ(r.engine->discounts().size(), 24);
    // The pair S1 + S2 for 150.00 instead of 200.00; the advert's two codes.
    ASSERT_TRUE(r.add(QStringLiteral("S1"), 10000, 1000));
    ASSERT_TRUE(r.add(QStringLiteral("S2"), 10000, 1000));
    // 20000 - 15000 = 5000. The other set wants two pieces of S1 and does not apply to one.
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 5000);
    bool advertised = false, thanked = false;
    const auto messages = r.receipt.chequeMessages();
    for (auto it = messages.constBegin(); it != messages.constEnd(); ++it) {
        // The first part of a message's key is the id of the discount that issued it. The flags
        // are gathered with |= so that later messages do not clear a match.
        advertised |= it.key().first == 107 && it.value() == QStringList{QStringLiteral("Купите кофе")};
        // The receipt text is split at its line break, so its second line is at index 1. value()
        // gives an empty string for messages of one line, where indexing would go out of range.
        thanked |= it.key().first == 126 && it.value().value(1) == QStringLiteral("за покупку");
    }
    EXPECT_TRUE(advertised);
    EXPECT_TRUE(thanked);
    // The bonus coupon asks once the total reaches 1,000.00 (after the set).
    ASSERT_TRUE(r.add(QStringLiteral("A"), 100000, 1000));
    ASSERT_TRUE(r.receipt.isNewBarcodePending());
    // The step's 500 is 5 % of the section's current total, so the figure is taken from the
    // receipt and not fixed here. It has to be checked before the expiry marker: 1,150.00 less
    // 300.00 would be 850.00, under the coupon's threshold.
    EXPECT_EQ(r.receipt.newBarcodeValue(), percentOfTotal(r.receipt.sectionTotal(1), 500));
    // The expiry marker takes 30 % off the line just registered.
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("SROK")));
    // Index 2 is A, the third line added, which the record's percent group names: 100000 * 3000 /
    // 10000 = 30000. The file spells the code "##SROK", while the receipt is given it without the
    // "##".
    EXPECT_EQ(r.lineSums().value(2).first, 30000);
}

#include "../discount/discountfixture.h"
#include "exchangetestsupport.h"
#include "support/logcapture.h"

#include "core/json.h"
#include "datafilewriter/datafilewriter.h"
#include "discount/barcodebonusproducerdiscount.h"
#include "discount/barcodeconsumerdiscount.h"
#include "discount/roulettediscount.h"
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

const QByteArray kAlways = hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 80");

// Header: type, extended, id, name, order, loyalty limits, time rules.
QByteArray header(const char *typeExt, const char *id, const char *name, const char *order, const char *loyalty,
                  bool always)
{
    return hex(typeExt) + hex(id) + z(name) + hex(order) + hex(loyalty)
           + (always ? hex("01 00 00 00") + kAlways : hex("00 00 00 00"));
}

const QByteArray kNoCodesGe0 = hex("00 00 00 00") + hex("00 00 00 00 03");

// Maximum 125.00 %, then six records: a receipt total with texts at 2, 1, 2;
// the roulette and an unknown code as headers alone; a fixed-goods record
// with extended 2; rounding steps of modes 6 and 0; a coupon with its goods.
QByteArray goldenSection()
{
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
    return hex("07 00 01 ff") + hex("00 00 00 00") + section + hex("00 00 00 00") + hex("00 00 00 00") + hex("00")
           + hex("00 00 00 00");
}

bool readSection(const QByteArray &bytes, discount::Discount &into)
{
    DataFileStream in(bytes.constData(), bytes.size());
    return FileParser::readDiscounts(in, into);
}

template <typename Kind>
const Kind *kindOf(const discount::Discount &engine, int id)
{
    for (const discount::AbstractDiscount *d : engine.discounts())
        if (d->id() == id)
            return dynamic_cast<const Kind *>(d);
    return nullptr;
}

} // namespace

TEST(DiscountSection, EveryRecordBuildsItsKindWithItsFieldsInReadOrder)
{
    LogCapture log;
    discount::Discount source(nullptr);
    ASSERT_TRUE(readSection(goldenSection(), source));
    EXPECT_EQ(source.maxPercent().value(), 2500);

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
    EXPECT_EQ(total->texts(), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    ASSERT_EQ(total->steps().otherSteps().size(), 1);
    EXPECT_EQ(total->steps().otherSteps().first().step.percent.value(), 500);

    // Any non-zero extended value takes the extended class and its block.
    EXPECT_NE(kindOf<discount::ProductFixedExDiscount>(source, 4), nullptr);
    EXPECT_NE(kindOf<discount::RecRoundDiscount>(source, 5), nullptr);
    const auto *coupon = kindOf<discount::BarcodeConsumerDiscount>(source, 6);
    ASSERT_NE(coupon, nullptr);
    EXPECT_TRUE(coupon->loyaltyLimits());
    EXPECT_TRUE(log.matching({QStringLiteral("ERRR")}).isEmpty()) << log.text().toStdString();
}

TEST(DiscountSection, TheWriterMakesTheGoldenSectionFromItsJson)
{
    bool ok = false;
    const QVariantMap description = jsonParse(QString::fromUtf8(kSectionJson), ok).toMap();
    ASSERT_TRUE(ok);
    int kind = -1;
    QString error;
    EXPECT_EQ(DataFileWriter::payload(description, &kind, &error).toHex(' '),
              goodsFileWith(goldenSection()).toHex(' '))
        << error.toStdString();
}

TEST(DiscountSection, BrokenSectionsEndQuicklyAndKeepNothingHalfRead)
{
    const QByteArray rule = hex("01 00 00 00") + kAlways;
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool result;
        int kept;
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
    };
    for (const auto &c : cases) {
        LogCapture log;
        discount::Discount source(nullptr);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(readSection(c.bytes, source), c.result) << c.what;
        EXPECT_LT(timer.elapsed(), 100) << c.what;
        EXPECT_EQ(source.discounts().size(), c.kept) << c.what;
        EXPECT_EQ(source.maxPercent().value(), c.maxPercent) << c.what;
        EXPECT_EQ(log.matching({QStringLiteral("Ошибка разбора бинарных данных.")}).size(), c.result ? 0 : 1)
            << c.what << log.text().toStdString();
    }
}

// A bonus-coupon record is read through its own part, so the record behind
// it starts at its own header.
TEST(DiscountSection, ABonusRecordIsReadWholeAndTheNextRecordFollowsIt)
{
    const QByteArray rule = hex("01 00 00 00") + kAlways;
    const QByteArray bonus = hex("0c 00 00 09 00 00 00") + z("Бонус") + hex("00 00 00 00 00") + rule + kNoCodesGe0
                             + hex("00 00 00 00") + z("57") + z("") + hex("30 00 00 00") + hex("02")
                             + hex("02 00 00 00") + hex("00 00 00 00 03 01 f4 01 00 00")
                             + hex("10 27 00 00 03 05 01 00 00 00");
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
    EXPECT_NE(kindOf<discount::RecTotalDiscount>(source, 1), nullptr);
    EXPECT_TRUE(log.matching({QStringLiteral("ERRR")}).isEmpty()) << log.text().toStdString();
}

class DiscountSectionFile : public WorkingFolderTest
{
};

TEST_F(DiscountSectionFile, AGoodsFileInstallsItsDiscountsForTheNextSale)
{
    FileParser parser;
    ASSERT_TRUE(parser.parseFile(dataFile(QStringLiteral("goods.dat"), containerOf(goodsFileWith(goldenSection()))), 0));
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    parser.activateDiscounts(*r.engine);

    QList<int> ids;
    for (const discount::AbstractDiscount *d : r.engine->discounts())
        ids << d->id();
    // By order key, the rounding last.
    EXPECT_EQ(ids, (QList<int>{2, 4, 6, 1, 5}));
    EXPECT_EQ(r.engine->maxPercent().value(), 2500);

    // Only the receipt total acts without a card or coupon: 5 % of 3,500.00.
    ASSERT_TRUE(r.add(QStringLiteral("A"), 350000, 1000));
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 17500);

    // A second activation with nothing parsed leaves the list alone.
    parser.activateDiscounts(*r.engine);
    EXPECT_EQ(r.engine->discounts().size(), 5);
}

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
    ASSERT_FALSE(payload.isEmpty()) << error.toStdString();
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
    EXPECT_EQ(shares, (QList<int>{0, 3000, 1000}));
}

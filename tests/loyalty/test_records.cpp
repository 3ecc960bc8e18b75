// The loyalty records: new values, the additional infos of an answer and
// the traces in the debug log with their masked numbers.
#include "loyalty/giftcardresult.h"
#include "loyalty/records.h"

#include "support/logcapture.h"

#include "soapH.h"

#include <gtest/gtest.h>

namespace {

// A gSOAP context for building answer parts by hand.
class Context
{
public:
    Context() : soap(soap_new()) {}
    ~Context()
    {
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
    std::string *text(const char *value) const
    {
        auto *p = soap_new_std__string(soap);
        *p = value;
        return p;
    }
    lx__AdditionalInfoDto *info(const char *key, const char *value) const
    {
        auto *i = soap_new_lx__AdditionalInfoDto(soap);
        i->Key = key ? text(key) : nullptr;
        i->Value = value ? text(value) : nullptr;
        return i;
    }
    struct soap *soap;
};

TEST(LoyaltyRecords, NewRecordsCarryTheirDefaults)
{
    EXPECT_EQ(loyalty::NewBarcodeForDiscountRequest().allowedPrefix, QStringLiteral("99"));
    EXPECT_EQ(loyalty::NewBarcodeForDiscountRequest().valueType, 1);
    EXPECT_EQ(loyalty::DiscountByBarcodeResponse().valueType, 1);
    EXPECT_FALSE(loyalty::DiscountByBarcodeRequest().deactivate);
    const QDateTime before = QDateTime::currentDateTime();
    const loyalty::AvaliablePointRequest r;
    EXPECT_GE(r.date, before);
    EXPECT_LE(r.date, QDateTime::currentDateTime());
}

TEST(LoyaltyRecords, AdditionalInfosAreMergedByKey)
{
    Context c;
    loyalty::PingResponse r;
    EXPECT_EQ(r.setAdditionalInfos(nullptr), -1);
    r.additionalInfo.insert(QStringLiteral("old"), QStringLiteral("kept"));
    lx__ArrayOfAdditionalInfoDto array;
    array.AdditionalInfoDto = {c.info("a", "1"), c.info("b", nullptr), c.info("a", "2"), c.info(nullptr, "x"),
                               c.info("в", "Значение")};
    EXPECT_EQ(r.setAdditionalInfos(&array), 5);
    const QMap<QString, QString> expected{{QStringLiteral("old"), QStringLiteral("kept")},
                                          {QStringLiteral("a"), QStringLiteral("2")},
                                          {QStringLiteral("в"), QStringLiteral("Значение")}};
    EXPECT_EQ(r.additionalInfo, expected);
}

TEST(LoyaltyRecords, CopiesAreIndependent)
{
    loyalty::TryToPayByPointsRequest a;
    a.additionalInfo.insert(QStringLiteral("k"), QStringLiteral("1"));
    loyalty::TryToPayByPointsRequest b = a;
    b.additionalInfo.insert(QStringLiteral("k"), QStringLiteral("2"));
    b.pointForPay = CashCurrency(5);
    EXPECT_EQ(a.additionalInfo.value(QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(a.pointForPay, CashCurrency(0));
}

struct MaskCase
{
    const char *number;
    const char *masked;
};

TEST(LoyaltyRecords, TracesMaskCardNumbers)
{
    const MaskCase cases[] = {
        {"", ""},
        {"1234", "****"},
        {"12345", "*2345"},
        {"123456789012", "********9012"},
        {"1234567890123", "123456***0123"},
        {"7000123456781234", "700012******1234"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(loyalty::BaseObject::maskedNumber(QString::fromLatin1(c.number)), QString::fromLatin1(c.masked))
            << c.number;
}

TEST(LoyaltyRecords, TraceGoesToTheDebugLogWithoutNumbersOrNames)
{
    LogCapture log;
    loyalty::BalanceInfoRequest request;
    request.discountCard = QStringLiteral("7000123456781234");
    request.cards = QStringList{QStringLiteral("7000999988887777")};
    request.chequeDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    request.chequeAmount = CashCurrency(-150);
    request.additionalInfo.insert(QStringLiteral("Key"), QStringLiteral("Value"));
    request.dump();
    loyalty::BalanceInfoResponse response;
    response.fio = QStringLiteral("Иванов Иван");
    response.pointAmount = CashCurrency(12050);
    response.dump();
    loyalty::AddGiftCardsRequest cards;
    cards.giftCards = {{QStringLiteral("5001"), QStringLiteral("GIFT1234567890")}};
    cards.dump();

    const QString text = log.text();
    EXPECT_FALSE(text.contains(QStringLiteral("7000123456781234")));
    EXPECT_FALSE(text.contains(QStringLiteral("7000999988887777")));
    EXPECT_FALSE(text.contains(QStringLiteral("GIFT1234567890")));
    EXPECT_FALSE(text.contains(QStringLiteral("Иванов")));
    for (const char *line : {">>> BalanceInfoRequest >>>", "AdditionalInfo[Key]: Value", "ChequeDate: 2024-03-05T14:07:09.000",
                             "ChequeAmount: -1.50", "Discount.Card.CardTemplate: 700012******1234",
                             "Cards[0]: 700099******7777", "<<< BalanceInfoResponse <<<",
                             "PersonBalance.PointAmount: 120.50", ">>> AddGiftCardsRequest >>>", "\tCode 5001",
                             "\tGiftCard: GIFT12****7890"})
        EXPECT_EQ(log.matching({QString::fromUtf8(line)}).size(), 1) << line;
}

TEST(LoyaltyRecords, EmptyListsAndTheRouletteAnswerPrintNoLinesOfTheirOwn)
{
    LogCapture log;
    loyalty::PayByPointsCommitRequest commit;
    commit.dump();
    loyalty::MaxQtyFixingSaleResponse fixed;
    fixed.dump();
    loyalty::RouletteSalePercentResponse roulette;
    roulette.value = 500;
    roulette.chequeText = QStringLiteral("roulette text");
    roulette.additionalInfo.insert(QStringLiteral("r"), QStringLiteral("1"));
    roulette.dump();
    const QString text = log.text();
    EXPECT_FALSE(text.contains(QStringLiteral("GoodsInfo:")));
    EXPECT_FALSE(text.contains(QStringLiteral("SaleGoodsInfo:")));
    EXPECT_FALSE(text.contains(QStringLiteral("roulette text")));
    EXPECT_EQ(log.matching({QStringLiteral("AdditionalInfo[r]: 1")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral(">>> PayByPointsCommitRequest >>>")}).size(), 1);
}

TEST(LoyaltyRecords, GiftCardResultReadsAllSixtyFourBitsOfItsSuccess)
{
    Context c;
    for (const LONG64 value : {LONG64(0), LONG64(1), LONG64(4294967296LL), LONG64(-1)}) {
        lx__GiftCardResultDto dto;
        dto.GiftCard = c.text("GC");
        dto.IsSuccess = value;
        loyalty::GiftCardResult r;
        r.additionalInfo.insert(QStringLiteral("k"), QStringLiteral("v"));
        QString error;
        ASSERT_TRUE(r.fromDto(dto, &error));
        EXPECT_EQ(r.isSuccess, value != 0) << value;
        EXPECT_EQ(r.giftCard, QStringLiteral("GC"));
        EXPECT_TRUE(r.message.isEmpty());
        EXPECT_EQ(r.additionalInfo.size(), 1);
    }
}

} // namespace

#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include "settingsfile.h"

#include <gtest/gtest.h>

namespace {

void readSettings(const char *ini)
{
    readSettingsText(ini, readPaymentTypes);
}

struct TypeRow
{
    const char *name;
    int kind;
    int code;
    bool flag;
};

void expectTable(std::initializer_list<TypeRow> rows)
{
    ASSERT_EQ(paymentTypeCount(), int(rows.size()));
    int i = 0;
    for (const TypeRow &r : rows) {
        EXPECT_EQ(paymentTypeName(i), QString::fromUtf8(r.name)) << i;
        EXPECT_EQ(paymentTypeKind(i), r.kind) << i;
        EXPECT_EQ(paymentTypeCode(i), r.code) << i;
        EXPECT_EQ(paymentTypeFlag(i), r.flag) << i;
        ++i;
    }
}

} // namespace

// Every test runs in a process of its own, so each starts with the built-in table.

TEST(PaymentTypes, BuiltInTableHoldsCashOnly)
{
    EXPECT_EQ(paymentTypeCount(), 1);
    EXPECT_EQ(paymentTypeName(0), QStringLiteral("Наличные"));
    EXPECT_EQ(paymentTypeKind(0), PayType::PB_REMAINDER);
    EXPECT_EQ(paymentTypeCode(0), -1);
    EXPECT_FALSE(paymentTypeFlag(0));
    EXPECT_TRUE(isSinglePayType());
    EXPECT_EQ(cashPaymentTypeName(), QStringLiteral("Наличные"));
}

TEST(PaymentTypes, CashPrefixUpdatesTypeZeroInAnyCase)
{
    EXPECT_EQ(addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true), 0);
    EXPECT_EQ(paymentTypeCount(), 1);
    EXPECT_EQ(paymentTypeName(0), QStringLiteral("Наличными"));
    EXPECT_EQ(paymentTypeKind(0), PayType::PB_EMPTY);
    EXPECT_EQ(paymentTypeCode(0), 0);
    EXPECT_TRUE(paymentTypeFlag(0));

    EXPECT_EQ(addPaymentType(QStringLiteral("нал. расчёт"), PayType::PB_REMAINDER, -1, false), 0);
    EXPECT_EQ(paymentTypeCount(), 1);
    EXPECT_EQ(paymentTypeName(0), QStringLiteral("нал. расчёт"));
    EXPECT_EQ(paymentTypeCode(0), 0); // -1 becomes 0 for cash
    EXPECT_EQ(paymentTypeIndex(QStringLiteral("НАЛИЧНЫЕ")), 0);
}

TEST(PaymentTypes, NewTypesAppendAndExistingNamesUpdate)
{
    EXPECT_EQ(addPaymentType(QString(), PayType::PB_EMPTY, 3, false), -1);
    EXPECT_EQ(addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAIN_RO, -1, true), 1);
    EXPECT_EQ(paymentTypeCode(1), 1);
    EXPECT_EQ(addPaymentType(QStringLiteral("Бонусы"), PayType::PB_EMPTY, 7, false), 2);
    EXPECT_EQ(paymentTypeCount(), 3);

    // Same name, other case: kind and code change, name and flag stay.
    EXPECT_EQ(addPaymentType(QStringLiteral("КАРТА"), PayType::PB_EMPTY, 4, false), 1);
    EXPECT_EQ(paymentTypeCount(), 3);
    EXPECT_EQ(paymentTypeName(1), QStringLiteral("Карта"));
    EXPECT_EQ(paymentTypeKind(1), PayType::PB_EMPTY);
    EXPECT_EQ(paymentTypeCode(1), 4);
    EXPECT_TRUE(paymentTypeFlag(1));
    EXPECT_EQ(addPaymentType(QStringLiteral("карта"), PayType::PB_EMPTY, -1, false), 1);
    EXPECT_EQ(paymentTypeCode(1), 1); // -1 becomes the type's index

    EXPECT_EQ(paymentTypeNameByCode(7), QStringLiteral("Бонусы"));
    EXPECT_TRUE(paymentTypeNameByCode(99).isNull());
    EXPECT_EQ(paymentTypeIndex(QStringLiteral("бонусы")), 2);
    EXPECT_EQ(paymentTypeIndex(QStringLiteral("Кредит")), -1);
}

TEST(PaymentTypes, OutOfRangeIndexesGiveNeutralValues)
{
    addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAIN_RO, 5, true);
    const int count = paymentTypeCount();
    for (int index : {-1, count, count + 10}) {
        EXPECT_TRUE(paymentTypeName(index).isNull()) << index;
        EXPECT_EQ(paymentTypeKind(index), 0) << index;
        EXPECT_EQ(paymentTypeCode(index), 0) << index;
        EXPECT_FALSE(paymentTypeFlag(index)) << index;
    }
}

TEST(PaymentTypes, LowestIndexWinsForACodeAndHighestForAPattern)
{
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 1, true);
    addPaymentType(QStringLiteral("Карта Visa"), PayType::PB_EMPTY, 1, false);
    addPaymentType(QStringLiteral("Карта Мир"), PayType::PB_EMPTY, 2, false);
    EXPECT_EQ(paymentTypeNameByCode(1), QStringLiteral("Наличными"));

    const struct { const char *pattern; int index; } cases[] = {
        {"карта*", 2}, {"*visa", 1}, {"VIS?", 1}, {"[МЖ]ир", 2}, {"нал", 0}, {"кредит", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findPaymentTypeByPattern(QString::fromUtf8(c.pattern)), c.index) << c.pattern;
}

TEST(PaymentTypes, SinglePayTypeSwitch)
{
    setSinglePayType(false);
    EXPECT_FALSE(isSinglePayType());
    setSinglePayType(true);
    EXPECT_TRUE(isSinglePayType());
}

TEST(PaymentSettings, WithoutPaymentSectionCashIsTheOnlyType)
{
    readSettings("[CASH]\nNumber = 1\n");
    expectTable({{"Наличными", PayType::PB_EMPTY, 0, true}});
    EXPECT_TRUE(isSinglePayType());
}

TEST(PaymentSettings, KindsCodesAndRoundingFlagFromTheLines)
{
    readSettings("[CHANGE]\nRoundCashless = 1\n"
                 "[PAYMENT]\n"
                 "Payment0 = Наличные, REMAINDER, 1\n"
                 "Payment1 = Карта, REMAIN_RO\n"
                 "Payment2 = Бонусы, remainder, x7\n"
                 "Payment3 = Сертификат,   , 9, extra\n"
                 "SinglePayType = 0\n");
    expectTable({{"Наличные", PayType::PB_REMAINDER, 1, true},
                 {"Карта", PayType::PB_REMAIN_RO, 1, true},
                 {"Бонусы", PayType::PB_REMAINDER, 2, true},
                 {"Сертификат", PayType::PB_EMPTY, 9, true}});
    EXPECT_FALSE(isSinglePayType());
}

TEST(PaymentSettings, TypesArePlacedByNameNotByLine)
{
    readSettings("[PAYMENT]\n"
                 "Payment0 = Наличными\n"
                 "Payment1 = ,   , 4\n"             // blank name part: nothing added
                 "Payment2 = Карта, EMPTY, 5\n"     // next free index despite the empty line 1
                 "Payment3 = карта, REMAIN_RO, 8\n"); // same name: updates type 1
    expectTable({{"Наличными", PayType::PB_EMPTY, 0, true}, {"Карта", PayType::PB_REMAIN_RO, 8, false}});
}

TEST(PaymentSettings, CashPrefixOnALaterLineUpdatesCash)
{
    readSettings("[PAYMENT]\n"
                 "Payment0 = Наличными, REMAINDER\n"
                 "Payment1 = НАЛ расчёт, EMPTY, 3\n");
    expectTable({{"НАЛ расчёт", PayType::PB_EMPTY, 3, false}});
}

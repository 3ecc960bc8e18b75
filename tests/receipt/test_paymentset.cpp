#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

namespace {

void threeTypes(bool cardFlag = false)
{
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAIN_RO, 1, cardFlag);
    addPaymentType(QStringLiteral("Бонусы"), PayType::PB_EMPTY, 2, false);
}

QByteArray encode(const PaymentSet &set)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_5);
    out << set;
    return bytes;
}

} // namespace

TEST(PaymentSet, SizedToTheTableAndSumsByType)
{
    threeTypes();
    PaymentSet p;
    EXPECT_EQ(p.count(), 3);
    EXPECT_TRUE(p.setAmount(0, CashCurrency(0)));
    EXPECT_EQ(p.useCount(0), 1); // an amount of 0.00 still counts as used
    EXPECT_TRUE(p.setAmount(1, CashCurrency(15000)));
    EXPECT_TRUE(p.setAmount(2, CashCurrency(2550)));
    EXPECT_TRUE(p.setAmount(0, CashCurrency(1000)));
    EXPECT_FALSE(p.setAmount(3, CashCurrency(1)));
    EXPECT_FALSE(p.setAmount(-1, CashCurrency(1)));

    EXPECT_EQ(p.total(), CashCurrency(18550));
    EXPECT_EQ(p.nonCashTotal(), CashCurrency(17550));
    EXPECT_EQ(p.nonCashTotalExcept(0), p.nonCashTotal());
    EXPECT_EQ(p.nonCashTotalExcept(1), CashCurrency(2550));
    EXPECT_EQ(p.nonCashTotalExcept(2), CashCurrency(15000));
    EXPECT_EQ(p.totalExcept(0), CashCurrency(17550));
    EXPECT_EQ(p.totalExcept(1), CashCurrency(3550));
    EXPECT_EQ(p.totalExcept(3), p.total()) << "a type outside the table holds nothing";
    EXPECT_EQ(p.amount(-1), CashCurrency(0));
    EXPECT_EQ(p.amount(3), CashCurrency(0));

    p.clear();
    EXPECT_EQ(p.count(), 3);
    EXPECT_EQ(p.total(), CashCurrency(0));
    EXPECT_EQ(p.useCount(0), 0);
    EXPECT_EQ(p.useCount(1), 0);
}

TEST(PaymentSet, SetMadeBeforeTheTableGrowsWhenTouched)
{
    PaymentSet early; // cash only
    EXPECT_EQ(early.count(), 1);
    threeTypes();
    EXPECT_EQ(early.amount(2), CashCurrency(0));
    EXPECT_TRUE(early.setAmount(2, CashCurrency(300)));
    EXPECT_EQ(early.count(), 3);
    EXPECT_EQ(early.amount(2), CashCurrency(300));
    EXPECT_EQ(early.useCount(1), 0);
}

TEST(PaymentSet, AddSumsAmountsAndUseCountsOverShorterSets)
{
    PaymentSet shortSet;
    shortSet.setAmount(0, CashCurrency(500));
    threeTypes();

    PaymentSet totals;
    PaymentSet receipt;
    receipt.setAmount(0, CashCurrency(1000));
    receipt.setAmount(1, CashCurrency(2000));
    totals.add(receipt);
    totals.add(receipt);
    totals.add(shortSet);

    EXPECT_EQ(totals.amount(0), CashCurrency(2500));
    EXPECT_EQ(totals.useCount(0), 3);
    EXPECT_EQ(totals.amount(1), CashCurrency(4000));
    EXPECT_EQ(totals.useCount(1), 2);
    EXPECT_EQ(totals.useCount(2), 0);

    shortSet.add(receipt); // brought to the table's length first
    EXPECT_EQ(shortSet.count(), 3);
    EXPECT_EQ(shortSet.amount(1), CashCurrency(2000));
}

TEST(PaymentSet, FlaggedPaymentNeedsAFlaggedTypeWithAnAmount)
{
    threeTypes(/*cardFlag=*/true);
    PaymentSet p;
    EXPECT_FALSE(p.hasFlaggedPayment());
    p.setAmount(2, CashCurrency(100)); // not flagged
    EXPECT_FALSE(p.hasFlaggedPayment());
    p.setAmount(1, CashCurrency(0)); // flagged, but zero
    EXPECT_FALSE(p.hasFlaggedPayment());
    p.setAmount(1, CashCurrency(-100));
    EXPECT_TRUE(p.hasFlaggedPayment());
}

TEST(PaymentSet, StoredFormRoundTrips)
{
    threeTypes();
    PaymentSet p;
    p.setAmount(0, CashCurrency(0x0102));
    p.setAmount(2, CashCurrency(-5));
    const QByteArray bytes = encode(p);
    EXPECT_EQ(bytes.toHex(), QByteArray("00000102" "00000001" "00000002"
                                        "00000000" "00000000"
                                        "fffffffb" "00000001"));
    PaymentSet back;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_5);
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back, p);
}

TEST(PaymentSet, CountBeyondTheBytesLeftIsRefusedUnchanged)
{
    threeTypes();
    PaymentSet before;
    before.setAmount(1, CashCurrency(77));
    const struct { const char *hex; } cases[] = {
        {"00000001" "00000001" "ffffffff"},                       // count far beyond the data
        {"00000001" "00000001" "00000002" "00000005" "00000001"}, // one pair short
        {"000000"},                                               // truncated head
    };
    for (const auto &c : cases) {
        PaymentSet p = before;
        QDataStream in(QByteArray::fromHex(c.hex));
        in >> p;
        EXPECT_NE(in.status(), QDataStream::Ok) << c.hex;
        EXPECT_EQ(p, before) << c.hex;
    }
}

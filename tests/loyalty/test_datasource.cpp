// The loyalty DataSource: the masked card number of the receipt text and
// the amount to pay with points between its bounds.
#include "loyalty/datamodel.h"
#include "loyalty/datasource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Up to four characters show whole, five to eleven show only the last four, and from twelve on the
// first four show as well. The stars number the length minus four in both masked forms, so twelve
// digits give eight stars between the two shown groups.
TEST(LoyaltyDataSource, MaskedCardNumberNeverShowsMostOfAShortNumber)
{
    const struct
    {
        const char *number;
        const char *masked;
    } cases[] = {
        {"", ""},
        {"1234", "1234"},
        {"12345", "*2345"},
        {"1234567890", "******7890"},
        {"12345678901", "*******8901"},
        {"123456789012", "1234********9012"},
        {"7000123456781234", "7000************1234"},
    };
    // Each case gets a fresh source, and the number is streamed into the failure text because the
    // loop reports every case from the same line.
    for (const auto &c : cases) {
        loyalty::DataSource d;
        d.setCardNumber(QString::fromLatin1(c.number));
        EXPECT_EQ(d.maskedCardNumber(), QString::fromLatin1(c.masked)) << c.number;
    }
}

TEST(LoyaltyDataSource, TheAmountToPayStaysWithinTheAvailablePoints)
{
    loyalty::DataSource d;
    QSignalSpy invalidated(&d, &loyalty::DataSource::signalInvalidate);
    // Nothing is available yet, so the maximum is zero and 10.00 is cut to the amount already
    // held. An entry that changes nothing sends no signal.
    d.slotUpdateAmount(QStringLiteral("10.00"));
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
    EXPECT_EQ(invalidated.size(), 0);

    d.setAvailableAmount(CashCurrency(15000));
    // A comma serves as the decimal separator too: "200,5" is 20050 hundredths, which is cut to
    // the 15000 available. The change from 0 to 15000 is the one signal counted.
    d.slotUpdateAmount(QStringLiteral("200,5"));
    EXPECT_EQ(d.currentAmount(), CashCurrency(15000));
    EXPECT_EQ(invalidated.size(), 1);
    // From the maximum slotNext goes to zero, and from zero back to the maximum.
    d.slotNext();
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
    d.slotNext();
    EXPECT_EQ(d.currentAmount(), CashCurrency(15000));

    // A lower maximum leaves the current amount until the next entry.
    d.setAvailableAmount(CashCurrency(5000));
    EXPECT_EQ(d.currentAmount(), CashCurrency(15000));
    // 100 is read as 10000 hundredths and now meets the lowered bound of 5000.
    d.slotUpdateAmount(QStringLiteral("100"));
    EXPECT_EQ(d.currentAmount(), CashCurrency(5000));

    d.reset();
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
    EXPECT_EQ(d.payAmount().maximum(), CashCurrency(0));
    EXPECT_EQ(d.availableAmount(), CashCurrency(0));
}

TEST(LoyaltyDataSource, TheModelShowsMoneyTextsAndTheEntryLock)
{
    loyalty::DataSource d;
    d.setAmount(CashCurrency(12345));
    d.setChequeText(QStringLiteral("Текст"));
    loyalty::DataModel *m = d.model();
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    d.setBalance(CashCurrency(5));
    // The same balance again must not announce a change, so the spy counts one dataChanged for the
    // two calls.
    d.setBalance(CashCurrency(5));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(m->data(m->index(0, loyalty::DataModel::Amount)).toString(), CashCurrency(12345).toString());
    EXPECT_EQ(m->data(m->index(0, loyalty::DataModel::ChequeText)).toString(), QStringLiteral("Текст"));
    EXPECT_TRUE(m->data(m->index(0, loyalty::DataModel::EntryEnabled)).toBool());
    d.setPaymentApplied(true);
    EXPECT_FALSE(m->data(m->index(0, loyalty::DataModel::EntryEnabled)).toBool());
    // These columns hold no display value but still answer the alignment role: 130 is
    // Qt::AlignRight (2) plus Qt::AlignVCenter (128).
    for (int column : {0, 1, 2, 10}) {
        EXPECT_FALSE(m->data(m->index(0, column)).isValid()) << column;
        EXPECT_EQ(m->data(m->index(0, column), Qt::TextAlignmentRole).toInt(), 130) << column;
    }
}

} // namespace

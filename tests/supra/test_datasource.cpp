/*
 * Checks the data behind the payment screen: amounts, card number and paid flag in DataSource, and
 * the one-row model that shows them. Tests change values through setters or the slots of the
 * amount page and then read the result back from getters, model cells and signals. Amounts are
 * whole hundredths, so 15000 is shown as 150.00. The maximum payable starts at zero and bounds the
 * current amount, so it has to be set before an amount.
 */
#include "supra/datamodel.h"
#include "supra/datasource.h"

#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using supra::DataModel;
using supra::DataSource;

namespace {

// Reads from row 0, the only row of the model.
QVariant cell(const DataSource &d, int column, int role = Qt::DisplayRole)
{
    return d.model()->data(d.model()->index(0, column), role);
}

} // namespace

TEST(SupraDataSource, TypedAmountIsCappedAtTheMaximumPayable)
{
    DataSource d;
    d.setMaxPayable(CashCurrency(15000));
    QSignalSpy invalidated(&d, &DataSource::signalInvalidate);
    // The text means 200000 hundredths and is cut to the maximum of 15000.
    d.slotUpdateAmount(QStringLiteral("2000.00"));
    EXPECT_EQ(d.currentAmount(), CashCurrency(15000));
    EXPECT_EQ(invalidated.count(), 1);
    d.slotUpdateAmount(QStringLiteral("2000.00"));
    EXPECT_EQ(invalidated.count(), 1) << "no change, no signal";
    EXPECT_EQ(cell(d, DataModel::PointsAmount).toString(), QStringLiteral("150.00"));
}

TEST(SupraDataSource, NextTogglesBetweenNothingAndTheMaximum)
{
    DataSource d;
    d.setMaxPayable(CashCurrency(15000));
    d.slotNext();
    EXPECT_EQ(d.currentAmount(), CashCurrency(15000));
    d.slotNext();
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
    // A partial amount counts as something, so the next step goes to zero and not up to the
    // maximum.
    d.setCurrentAmount(CashCurrency(3750));
    d.slotNext();
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
}

TEST(SupraDataSource, TheModelShowsEveryColumn)
{
    DataSource d;
    d.setCardNumber(QStringLiteral("1234567890123456"));
    d.setLastFour(QStringLiteral("3456"));
    d.setSum(CashCurrency(30000));
    d.setBalance(CashCurrency(5025));
    d.setMaxPayable(CashCurrency(5025));
    d.setAuthCode(QStringLiteral("ABCDEFGHIJKL"));
    d.setCurrentAmount(CashCurrency(6000)); // clamped to the maximum
    // The position in this list is the column number. The ninth column, AmountEnabled, is checked
    // on its own because it holds a flag.
    const QStringList expected = {"1234567890123456", "1234********3456", "3456", "300.00", "50.25", "50.25",
                                  "ABCDEFGHIJKL", "50.25"};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(cell(d, column).toString(), expected[column]) << column;
    EXPECT_EQ(cell(d, DataModel::AmountEnabled).toBool(), true);
    // Qt::AlignRight (2) combined with Qt::AlignVCenter (128).
    EXPECT_EQ(cell(d, DataModel::Sum, Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_FALSE(cell(d, DataModel::Sum, Qt::ToolTipRole).isValid());
    EXPECT_EQ(d.model()->rowCount(), 1);
    EXPECT_EQ(d.model()->columnCount(), 9);

    d.setPaid(true);
    EXPECT_EQ(cell(d, DataModel::AmountEnabled).toBool(), false);
    d.clear();
    // clear() also takes back the paid flag, which opens the amount for input again.
    EXPECT_EQ(cell(d, DataModel::AmountEnabled).toBool(), true);
    EXPECT_EQ(d.maxPayable(), CashCurrency(0));
    EXPECT_EQ(d.currentAmount(), CashCurrency(0));
    EXPECT_TRUE(d.cardNumber().isEmpty());
}

// The first and last four characters stay and the rest become stars, so nine characters hide one.
// With eight or fewer there is nothing between the two groups and the number is shown unchanged.
TEST(SupraDataSource, CardMasks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1234567890123456", "1234********3456"}, {"12345678", "12345678"}, {"1234567", "1234567"}, {"", ""},
        {"123456789", "1234*6789"}};
    for (const auto &c : cases) {
        DataSource d;
        d.setCardNumber(QLatin1String(c.first));
        EXPECT_EQ(d.maskedCardNumber(), QLatin1String(c.second)) << c.first;
    }
}

TEST(SupraDataSource, ASetterNotifiesItsColumnOnlyOnAChange)
{
    struct Case
    {
        int column;
        std::function<void(DataSource &)> set;
    };
    const Case cases[] = {
        {DataModel::CardNumber, [](DataSource &d) { d.setCardNumber(QStringLiteral("42")); }},
        {DataModel::LastFour, [](DataSource &d) { d.setLastFour(QStringLiteral("1234")); }},
        {DataModel::AuthCode, [](DataSource &d) { d.setAuthCode(QStringLiteral("X")); }},
        {DataModel::Sum, [](DataSource &d) { d.setSum(CashCurrency(1)); }},
        {DataModel::Balance, [](DataSource &d) { d.setBalance(CashCurrency(1)); }},
        {DataModel::MaxPayable, [](DataSource &d) { d.setMaxPayable(CashCurrency(100)); }},
        {DataModel::AmountEnabled, [](DataSource &d) { d.setPaid(true); }},
    };
    for (const Case &c : cases) {
        DataSource d;
        QSignalSpy changed(d.model(), &QAbstractItemModel::dataChanged);
        c.set(d);
        // Fatal on purpose: the next line reads the first signal and needs one to be there.
        ASSERT_EQ(changed.count(), 1) << c.column;
        EXPECT_EQ(changed.first().first().toModelIndex().column(), c.column);
        c.set(d);
        EXPECT_EQ(changed.count(), 1) << c.column << ": the same value again";
    }
    DataSource d;
    // The current amount needs a maximum first, or 50 would be clamped to 0 and nothing would
    // change. The spy is created afterwards so that it does not count the signal for the maximum.
    d.setMaxPayable(CashCurrency(100));
    QSignalSpy changed(d.model(), &QAbstractItemModel::dataChanged);
    d.setCurrentAmount(CashCurrency(50));
    d.setCurrentAmount(CashCurrency(50));
    EXPECT_EQ(changed.count(), 1);
}

TEST(SupraDataSource, SetAmountClampsAndAlwaysSaysSo)
{
    DataSource d;
    d.setMaxPayable(CashCurrency(1000));
    QSignalSpy set(&d, &DataSource::signalBonusAmountIsSet);
    QSignalSpy invalidated(&d, &DataSource::signalInvalidate);
    d.slotSetAmount(QStringLiteral("25"));
    EXPECT_EQ(d.currentAmount(), CashCurrency(1000));
    // Typed 25 is 2500, clamped to 1000; typed 10 is 1000 again. The amount changes once, so
    // signalInvalidate comes once, while signalBonusAmountIsSet answers both calls.
    d.slotSetAmount(QStringLiteral("10"));
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(invalidated.count(), 1);
}

// The dialogue's data source, its one-row model and the coupons table.
#include "manzana/couponsmodel.h"
#include "manzana/datamodel.h"
#include "manzana/datasource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using manzana::DataModel;
using manzana::DataSource;

namespace {

// Checks how the dialogue's data source turns balance and cheque answers into values, texts and
// signals, and how the coupons table follows typing and answers. The two answer builders fill
// service structures with strings allocated by text, wrap them and release the strings, and the
// results go to fill. Values are read back through the getters or, with column, through the
// one-row model, while signal spies count the announcements. The coupon test edits the table as a
// user would and reads the outcome from both the table and the source.
std::string *text(const char *t) { return new std::string(t); }

manzana::BalanceResponse<> balanceAnswer()
{
    mz__BalanceResponseBase b;
    b.FirstName = text("Иван");
    b.MiddleName = text("Петрович");
    b.LastName = text("Сидоров");
    b.Age = text("33");
    b.CashierMessage = text("balance says");
    b.CardNormalActiveBalance = text("10.00");
    b.CardStatusActiveBalance = text("1.00");
    // The response has to be built before soap_del, which frees the strings that b points to. The
    // assignment afterwards leaves b without pointers to freed memory.
    manzana::BalanceResponse<> r(b);
    b.soap_del();
    b = mz__BalanceResponseBase();
    return r;
}

manzana::ChequeResponse<> chequeAnswer()
{
    mz__ChequeResponseBase c;
    c.Summ = text("100.00");
    c.Discount = text("12.5");
    c.SummDiscounted = text("87.50");
    c.WriteoffBonus = text("7.00");
    c.WriteoffStatusBonus = text("2.00");
    c.ChargedBonus = text("5.00");
    c.ChargedStatusBonus = text("1.00");
    c.AvailablePayment = text("120.50");
    c.CardNormalActiveBalance = text("20.00");
    c.CardStatusActiveBalance = text("3.00");
    c.CashierMessage = text("cheque says");
    c.PersonalMessage = text("personal");
    c.ChequeMessage = text("slip");
    c.TransactionID = text("4711");
    manzana::ChequeResponse<> r(c);
    c.soap_del();
    c = mz__ChequeResponseBase();
    return r;
}

QString column(const DataSource &s, int c)
{
    return s.model()->data(s.model()->index(0, c), Qt::DisplayRole).toString();
}

TEST(ManzanaDataSource, SettersAnnounceOnlyChangesWithTheirDerivedColumns)
{
    DataSource source;
    QSignalSpy changed(source.model(), &QAbstractItemModel::dataChanged);
    source.setLastName(QStringLiteral("A"));
    // One setter call gives two announcements: the column itself, then the holder line composed
    // from it. The fatal check guards the indexing below.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().column(), DataModel::LastName);
    EXPECT_EQ(changed[1][0].toModelIndex().column(), DataModel::HolderLine);
    // Setting the same value again must stay silent, so the count remains at 2.
    source.setLastName(QStringLiteral("A"));
    EXPECT_EQ(changed.size(), 2);
}

TEST(ManzanaDataSource, BusyShowsTheRequestLineAndDisablesEntry)
{
    DataSource source;
    source.setFirstName(QStringLiteral("X"));
    source.setAge(40);
    // Going busy overwrites the holder's data: the first name carries the request line, and the
    // other fields checked are emptied.
    source.setBusy(true);
    EXPECT_EQ(source.firstName(), QStringLiteral("Идет запрос..."));
    EXPECT_TRUE(source.middleName().isEmpty());
    EXPECT_EQ(source.age(), 0);
    EXPECT_FALSE(source.model()->data(source.model()->index(0, DataModel::EntryEnabled), Qt::DisplayRole).toBool());
    source.setBusy(false);
    // The name X from before the request does not come back; the field stays empty until something
    // fills it.
    EXPECT_TRUE(source.firstName().isEmpty());
    EXPECT_TRUE(source.model()->data(source.model()->index(0, DataModel::EntryEnabled), Qt::DisplayRole).toBool());
}

TEST(ManzanaDataSource, AgeTextsTakeTheUsualPlural)
{
    // The ending follows the last digit, except that 11 and 12 as the last two digits take "лет".
    // So 112 gives "лет" although it ends in 2, while 122, ending in 22, gives "года". Zero and
    // negative ages give an empty text.
    const struct
    {
        qint64 age;
        const char *text;
    } cases[] = {{0, ""},          {1, "(1 год)"},    {21, "(21 год)"},   {3, "(3 года)"},
                 {30, "(30 лет)"}, {11, "(11 лет)"},  {25, "(25 лет)"},   {111, "(111 лет)"},
                 {112, "(112 лет)"}, {122, "(122 года)"}, {-4, ""}};
    DataSource source;
    for (const auto &c : cases) {
        source.setAge(c.age);
        EXPECT_EQ(source.ageText(), QString::fromUtf8(c.text)) << c.age;
    }
}

TEST(ManzanaDataSource, FinalAndNonFinalFills)
{
    DataSource source;
    source.setPersonalMessage(QStringLiteral("kept"));
    // A non-final fill takes messages and balances from the balance answer: the active balance is
    // 10.00, not the cheque's 20.00. The personal message set before survives, although the cheque
    // answer carries one.
    source.fill(balanceAnswer(), chequeAnswer(), false);
    EXPECT_EQ(column(source, DataModel::HolderLine), QStringLiteral("Иван Петрович Сидоров (33 года)"));
    // The answer says 12.5; the column shows discounts with three decimals.
    EXPECT_EQ(column(source, DataModel::ChequeDiscount), QStringLiteral("12.500"));
    EXPECT_EQ(source.personalMessage(), QStringLiteral("kept"));
    EXPECT_EQ(source.cashierMessage(), QStringLiteral("balance says"));
    EXPECT_EQ(source.activeBalance(), CashCurrency(1000));
    EXPECT_EQ(source.statusActiveBalance(), CashCurrency(100));
    // The cheque answer proposes a write-off of 7.00, but nothing is written off before the final
    // answer, so the value is 0.
    EXPECT_EQ(source.writeoffBonus(), CashCurrency(0));
    // The status part is taken out of the charged bonus: 5.00 less 1.00 leaves 4.00, or 400 in
    // hundredths.
    EXPECT_EQ(source.chargedBonus(), CashCurrency(400));
    EXPECT_EQ(source.amountRange().maximum(), CashCurrency(12050));
    EXPECT_EQ(source.transactionId(), 4711);
    EXPECT_FALSE(source.isFinal());

    // The same answers as a final result: messages and balances now come from the cheque.
    source.fill(balanceAnswer(), chequeAnswer(), true);
    EXPECT_EQ(source.cashierMessage(), QStringLiteral("cheque says"));
    EXPECT_EQ(source.activeBalance(), CashCurrency(2000));
    EXPECT_EQ(source.statusActiveBalance(), CashCurrency(300));
    // The write-off is split like the charge: 7.00 less the status part of 2.00 leaves 5.00. The
    // balances are not split this way, as the 20.00 above stays whole beside its status part of
    // 3.00.
    EXPECT_EQ(source.writeoffBonus(), CashCurrency(500));
    EXPECT_EQ(source.writeoffStatusBonus(), CashCurrency(200));
    EXPECT_EQ(source.personalMessage(), QStringLiteral("personal"));
    EXPECT_TRUE(source.isFinal());

    QSignalSpy invalidated(&source, &DataSource::signalInvalidate);
    source.setCardNumber(QStringLiteral("7000"));
    source.reset();
    // One signal in total, however many fields the reset clears.
    EXPECT_EQ(invalidated.size(), 1);
    EXPECT_TRUE(source.firstName().isEmpty());
    EXPECT_TRUE(source.cardNumber().isEmpty());
    EXPECT_EQ(source.amountRange().maximum(), CashCurrency(0));
    EXPECT_FALSE(source.isFinal());
    EXPECT_TRUE(source.items().isEmpty());
}

TEST(ManzanaDataSource, AmountEntry)
{
    DataSource source;
    source.setAvailablePayment(CashCurrency(12050));
    QSignalSpy next(&source, &DataSource::newValue);
    // From zero the first step goes to the upper end of the range, and the next one returns to
    // zero.
    source.slotNext();
    EXPECT_EQ(source.bonusAmount(), CashCurrency(12050));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0][0].toString(), QStringLiteral("120.50"));
    source.slotNext();
    EXPECT_EQ(source.bonusAmount(), CashCurrency(0));

    QSignalSpy invalidated(&source, &DataSource::signalInvalidate);
    QSignalSpy set(&source, &DataSource::signalBonusAmountIsSet);
    // The text means 500.00, which exceeds the available 120.50 and is cut down to it.
    source.slotSetAmount(QStringLiteral("500"));
    EXPECT_EQ(source.bonusAmount(), CashCurrency(12050));
    EXPECT_EQ(invalidated.size(), 1);
    EXPECT_EQ(set.size(), 1);
    // Cut down again, the entry equals the stored amount, so neither signal is repeated.
    source.slotSetAmount(QStringLiteral("500"));
    EXPECT_EQ(invalidated.size(), 1);
    EXPECT_EQ(set.size(), 1);
}

TEST(ManzanaDataSource, InfoBlocks)
{
    // The letters for colours work in either case. A missing text colour gives black and an
    // unknown letter grey; a missing background gives grey. Of the sizes, 40 is kept, 5 and 80
    // fall back to 28, and 300 becomes 44. Input that is not XML, or has another root element,
    // gives the fixed text with default looks and parsed false.
    const struct
    {
        const char *text;
        const char *display;
        int size;
        const char *colour;
        const char *background;
        bool parsed;
    } cases[] = {
        {"<INFO ts=\"40\" tc=\"W\" bg=\"r\">Карта владельца</INFO>", "Карта владельца", 40, "white", "red", true},
        {"<INFO ts=\"5\">a</INFO>", "a", 28, "black", "grey", true},
        {"<INFO ts=\"80\" tc=\"x\">a</INFO>", "a", 28, "grey", "grey", true},
        {"<INFO ts=\"300\" bg=\"G\">a</INFO>", "a", 44, "black", "green", true},
        {"<OTHER>a</OTHER>", "ПРОВЕРЕНО", 28, "black", "grey", false},
        {"not xml INFO", "ПРОВЕРЕНО", 28, "black", "grey", false},
    };
    for (const auto &c : cases) {
        const auto m = manzana::InfoMessage::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(m.text, QString::fromUtf8(c.display)) << c.text;
        EXPECT_EQ(m.fontSize, c.size) << c.text;
        EXPECT_EQ(m.textColor, QLatin1String(c.colour)) << c.text;
        EXPECT_EQ(m.backgroundColor, QLatin1String(c.background)) << c.text;
        EXPECT_EQ(m.parsed, c.parsed) << c.text;
    }

    DataSource source;
    source.setCashierMessage(QStringLiteral("<info ts=\"30\">x</info>"));
    EXPECT_EQ(source.infoText(), QStringLiteral("<info ts=\"30\">x</info>"));
    // The block in the attribute wins over the one still held in the cashier message: the text is
    // y, not x.
    source.setExtendedAttributes({manzana::ExtendedAttribute<>(QStringLiteral("k"), QStringLiteral("<INFO>y</INFO>"))});
    EXPECT_EQ(source.infoMessage().text, QStringLiteral("y"));
    source.setExtendedAttributes({});
    source.setCashierMessage(QStringLiteral("plain"));
    EXPECT_TRUE(source.infoText().isEmpty());
}

TEST(ManzanaDataSource, HiddenColumnsAndAlignment)
{
    DataSource source;
    source.setCardNumber(QStringLiteral("7000"));
    // These columns exist in the model but give no display value, even with a card number set. 130
    // is Qt's AlignRight (2) combined with AlignVCenter (128).
    for (int c : {int(DataModel::CardNumber), int(DataModel::BalanceCardBalance)}) {
        EXPECT_FALSE(source.model()->data(source.model()->index(0, c), Qt::DisplayRole).isValid());
        EXPECT_EQ(source.model()->data(source.model()->index(0, c), Qt::TextAlignmentRole).toInt(), 130);
    }
    // A new column in the model has to be counted here.
    EXPECT_EQ(source.model()->columnCount(), 26);
}

TEST(ManzanaCoupons, RowsKeepOneEmptyRowAndTheAnswerMarksThem)
{
    DataSource source;
    auto *model = source.couponsModel();
    EXPECT_EQ(model->rowCount(), 1);
    // Filling the empty last row makes the table append another one, so there is always room for
    // the next coupon.
    model->setData(model->index(0, 0), QStringLiteral("A1"), Qt::EditRole);
    EXPECT_EQ(model->rowCount(), 2);
    // A typed coupon that no answer has judged yet counts as applicable; otherwise it could not be
    // sent for checking.
    EXPECT_EQ(source.applicableCouponNumbers(), QStringList{QStringLiteral("A1")});

    // An answer without coupons leaves the typed ones in place.
    source.setCoupons({});
    EXPECT_EQ(model->rowCount(), 2);

    manzana::Coupon<> ok, bad, byType;
    ok.setNumber(QStringLiteral("A1"));
    ok.setApplicabilityCode(QStringLiteral("1"));
    bad.setNumber(QStringLiteral("B2"));
    bad.setApplicabilityCode(QStringLiteral("0"));
    byType.setTypeId(QStringLiteral("T3"));
    // A1 is matched with the typed row, the other two are added, and the empty row stays last: 3 +
    // 1 = 4.
    source.setCoupons({ok, bad, byType});
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_TRUE(source.hasNotApplicableCoupons());
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("Не применим"));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Применим"));
    EXPECT_TRUE(model->data(model->index(1, 0), Qt::BackgroundRole).isValid());
    source.removeNotApplicableCoupons();
    EXPECT_FALSE(source.hasNotApplicableCoupons());
    // The coupon known by its type alone remains in the table, but it has no number to list.
    EXPECT_EQ(source.applicableCouponNumbers(), QStringList{QStringLiteral("A1")});
    const auto coupons = source.coupons();
    ASSERT_EQ(coupons.size(), 2);
    // This is the T3 coupon, for which the test set no applicability code; it reads as applicable.
    EXPECT_EQ(coupons[1].applicabilityCode(), QStringLiteral("1"));
    model->removeRow(1);
    EXPECT_EQ(model->rowCount(), 2);
    source.clearCoupons();
    EXPECT_EQ(model->rowCount(), 1);
}

} // namespace

// The amount entry of a service payment: its steps in both modes, the typed
// and confirmed amounts, the fee, and the amount page's keys.
#include "arifmetika/paymentamount.h"
#include "arifmetika/paymentamountmodel.h"
#include "arifmetika/paymentamountwidget.h"

#include "arifmetika/payment.h"
#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using arifmetika::Payment;
using arifmetika::PaymentAmount;
using arifmetika::PaymentAmountModel;
using arifmetika::PaymentAmountWidget;

namespace {

// Sums are written as texts and go through the same parser as typed ones, which keeps binary
// fractions out of the expected values.
CashCurrency rub(const char *text)
{
    return currencyFromText(QString::fromLatin1(text));
}

// A max of 0 stands for no upper bound, and a step of 0 leaves the step to the entry. The bounds
// are doubles in roubles, as in the provider record, while the amount is a parsed text.
Payment payment(double min, double max, double step, const char *amount, bool feeIncluded = false)
{
    Payment p;
    p.provider.name = QStringLiteral("Мобильная связь");
    p.provider.accountFieldName = QStringLiteral("Телефон");
    p.provider.feeDescription = QStringLiteral("1%");
    p.provider.min = min;
    p.provider.max = max;
    p.provider.step = step;
    p.provider.isFeeIncluded = feeIncluded;
    p.category.description = QStringLiteral("Связь");
    p.accountNumber = QStringLiteral("9161234567");
    p.amount = rub(amount);
    return p;
}

// Writes each step as "amount to pay/change left", from step 0 up to and including lastStep(). It
// suits the extended mode, where the change bounds the steps.
QStringList steps(const PaymentAmount &entry)
{
    QStringList out;
    for (int k = 0; k <= entry.lastStep(); ++k)
        out << entry.stepValue(k).toString() + "/" + (entry.changeAmount() - entry.stepValue(k)).toString();
    return out;
}

} // namespace

TEST(PaymentAmount, ChangeRoundingIsWholeRoublesFromTenUp)
{
    // From 10.00 up, the rounding is the value with its kopecks dropped: 123.45 gives 123.00.
    // Below that, zero included, it is 50.00, so 9.99 and 10.00 sit on the two sides of the limit.
    const struct
    {
        const char *value;
        const char *rounding;
    } cases[] = {{"9.99", "50.00"}, {"10.00", "10.00"}, {"123.45", "123.00"}, {"0", "50.00"}};
    for (const auto &c : cases) {
        PaymentAmount entry;
        entry.setChangeRoundValue(rub(c.value));
        EXPECT_EQ(entry.roundingValue().toString(), QString::fromLatin1(c.rounding)) << c.value;
    }
}

TEST(PaymentAmount, ExtendedStepsLeaveChangeInWholeRoundings)
{
    // Steps are found from the change that stays behind, which is a multiple of the 50.00
    // rounding. Of 237.00, leaving 200.00 pays 37.00, and each further step pays 50.00 more until
    // nothing is left. Of 205.00, leaving 200.00 would pay 5.00, under the minimum of 10, so the
    // first step leaves 150.00 and pays 55.00.
    const struct
    {
        const char *change;
        double min;
        double max;
        QStringList steps;
    } cases[] = {
        {"237.00", 10, 0, {"37.00/200.00", "87.00/150.00", "137.00/100.00", "187.00/50.00", "237.00/0.00"}},
        {"205.00", 10, 0, {"55.00/150.00", "105.00/100.00", "155.00/50.00", "205.00/0.00"}},
        {"250.00", 50, 0, {"100.00/150.00", "150.00/100.00", "200.00/50.00", "250.00/0.00"}},
        // The provider's maximum below the change ends the steps there.
        {"237.00", 10, 150, {"37.00/200.00", "87.00/150.00", "137.00/100.00"}},
    };
    for (const auto &c : cases) {
        PaymentAmount entry;
        // The spy has to exist before setPayment(), because the mode is announced during that
        // call.
        QSignalSpy mode(&entry, &PaymentAmount::signalSetExtendedMode);
        entry.setPayment(payment(c.min, c.max, 0, "0"), rub(c.change));
        EXPECT_EQ(steps(entry), c.steps) << c.change;
        // The payment's own amount is 0 here, and the entry starts at the first step; section()
        // cuts out the part before the slash.
        EXPECT_EQ(entry.currentAmount().toString(), c.steps.first().section('/', 0, 0)) << c.change;
        // An assertion rather than an expectation, since at(0) on an empty spy would read out of
        // range.
        ASSERT_EQ(mode.size(), 1);
        EXPECT_TRUE(mode.at(0).at(0).toBool());
    }
}

TEST(PaymentAmount, UpAndDownWrapInTheExtendedMode)
{
    PaymentAmount entry;
    entry.setPayment(payment(10, 0, 0, "0"), rub("237.00"));
    // Both slots work from the text handed to them, not from the stored amount, which lets the
    // later calls start from 100.00 though the entry holds something else. Down from step 0 goes
    // round to the last step, and Up from the last goes back to step 0.
    entry.slotPrev(QStringLiteral("37.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("237.00"));
    EXPECT_EQ(entry.remainingAmount().toString(), QStringLiteral("0.00"));
    entry.slotNext(QStringLiteral("237.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("37.00"));
    EXPECT_EQ(entry.remainingAmount().toString(), QStringLiteral("200.00"));
    // From between two steps Up goes to the next one above, Down to the one below.
    entry.slotNext(QStringLiteral("100.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("137.00"));
    entry.slotPrev(QStringLiteral("100.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("87.00"));

    // A typed amount between steps stays as typed, capped at the last step.
    entry.slotUpdateAmount(QStringLiteral("100.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("100.00"));
    EXPECT_EQ(entry.remainingAmount().toString(), QStringLiteral("137.00"));
    entry.slotUpdateAmount(QStringLiteral("900.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("237.00"));
}

TEST(PaymentAmount, SimpleModeBoundsTheConfirmedAmount)
{
    // Typing applies the upper bound only. The minimum has to wait for confirmation, because with
    // a minimum of 10 the first digit of 57 would otherwise turn into 10.00 before the second
    // could be typed.
    const struct
    {
        double min;
        double max;
        const char *typed;
        const char *stored; // by typing
        const char *confirmed;
    } cases[] = {
        {10, 15000, "5.00", "5.00", "10.00"},
        {10, 15000, "20000", "15000.00", "15000.00"},
        {10, 15000, "123.45", "123.45", "123.45"},
        // No maximum is no upper bound; the minimum still holds at Enter.
        {10, 0, "20000", "20000.00", "20000.00"},
        {10, 0, "5", "5.00", "10.00"},
        // Without bounds a typed amount stays what it is.
        {0, 0, "57.25", "57.25", "57.25"},
    };
    for (const auto &c : cases) {
        PaymentAmount entry;
        entry.setPayment(payment(c.min, c.max, 0, "0"), CashCurrency());
        // Created after setPayment(), so it counts only what the two slots below emit. One signal
        // after both calls shows that typing alone does not report the amount as set.
        QSignalSpy set(&entry, &PaymentAmount::signalPaymentAmountIsSet);
        entry.slotUpdateAmount(QString::fromLatin1(c.typed));
        EXPECT_EQ(entry.currentAmount().toString(), QString::fromLatin1(c.stored)) << c.min << " " << c.max << " " << c.typed;
        // Confirmation gets the raw typed text again and not the capped amount, so it has to apply
        // both bounds itself: 20000 becomes 15000.00 here as well.
        entry.slotSetAmount(QString::fromLatin1(c.typed));
        EXPECT_EQ(entry.currentAmount().toString(), QString::fromLatin1(c.confirmed)) << c.min << " " << c.max << " " << c.typed;
        EXPECT_EQ(set.size(), 1);
    }
}

TEST(PaymentAmount, PrimingTakesThePaymentsAmountWithinTheBounds)
{
    const struct
    {
        double min;
        double max;
        const char *amount;
        const char *current;
    } cases[] = {
        {10, 15000, "0", "10.00"},     {10, 15000, "5.00", "10.00"}, {10, 15000, "20000", "15000.00"},
        {10, 15000, "300", "300.00"},  {10, 0, "20000", "20000.00"}, {0, 0, "42.10", "42.10"},
    };
    for (const auto &c : cases) {
        PaymentAmount entry;
        QSignalSpy mode(&entry, &PaymentAmount::signalSetExtendedMode);
        QSignalSpy invalidate(&entry, &PaymentAmount::signalInvalidate);
        // An empty change selects the simple mode, which is still announced once with false, so
        // that a page left in the extended mode can switch back.
        entry.setPayment(payment(c.min, c.max, 0, c.amount), CashCurrency());
        EXPECT_EQ(entry.currentAmount().toString(), QString::fromLatin1(c.current)) << c.amount;
        ASSERT_EQ(mode.size(), 1);
        EXPECT_FALSE(mode.at(0).at(0).toBool());
        EXPECT_EQ(invalidate.size(), 1);
    }
}

TEST(PaymentAmount, SimpleStepsWrapWithABoundAndStopAtZeroWithout)
{
    PaymentAmount bounded;
    // Bounds 100 to 300 with a step of 100 give the amounts 100, 200 and 300, numbered 0 to 2.
    // Having a last step is what makes wrapping possible in both directions.
    bounded.setPayment(payment(100, 300, 100, "100"), CashCurrency());
    ASSERT_EQ(bounded.lastStep(), 2);
    bounded.slotNext(QStringLiteral("300.00"));
    EXPECT_EQ(bounded.currentAmount().toString(), QStringLiteral("100.00"));
    bounded.slotPrev(QStringLiteral("100.00"));
    EXPECT_EQ(bounded.currentAmount().toString(), QStringLiteral("300.00"));

    PaymentAmount open;
    open.setPayment(payment(100, 0, 100, "100"), CashCurrency());
    // With no maximum the step number keeps growing: 100000.00 is step (100000 - 100) / 100 = 999,
    // and step 1000 is 100 + 1000 * 100 = 100100.00.
    open.slotNext(QStringLiteral("100000.00"));
    EXPECT_EQ(open.currentAmount().toString(), QStringLiteral("100100.00")) << "Up has no last step";
    open.slotPrev(QStringLiteral("200.00"));
    EXPECT_EQ(open.currentAmount().toString(), QStringLiteral("100.00"));
    // There is no last step to go round to, so Down at the minimum keeps the amount and the step
    // number.
    open.slotPrev(QStringLiteral("100.00"));
    EXPECT_EQ(open.currentAmount().toString(), QStringLiteral("100.00")) << "Down stops at step 0";
    EXPECT_EQ(open.currentStep(), 0);

    PaymentAmount single;
    // Equal bounds leave a single step, and Up has to wrap onto it without leaving the range, even
    // though the provider's step is 0.
    single.setPayment(payment(100, 100, 0, "100"), CashCurrency());
    single.slotNext(QStringLiteral("100.00"));
    EXPECT_EQ(single.currentAmount().toString(), QStringLiteral("100.00"));
    EXPECT_EQ(single.currentStep(), 0);
}

TEST(PaymentAmount, ZeroOrLessIsNeverStored)
{
    PaymentAmount entry;
    entry.setPayment(payment(0, 0, 0, "42.00"), CashCurrency());
    // setPayment() emits signalInvalidate once by itself, so the spies are attached after it to
    // count the two rejected zeros alone.
    QSignalSpy invalidate(&entry, &PaymentAmount::signalInvalidate);
    QSignalSpy set(&entry, &PaymentAmount::signalPaymentAmountIsSet);
    entry.slotUpdateAmount(QStringLiteral("0"));
    entry.slotSetAmount(QStringLiteral("0.00"));
    EXPECT_EQ(entry.currentAmount().toString(), QStringLiteral("42.00"));
    EXPECT_EQ(invalidate.size(), 2) << "the page reloads instead";
    // Confirming zero still reports the amount as set, but what counts as set is the earlier
    // 42.00.
    EXPECT_EQ(set.size(), 1);
}

// An included fee lowers what is credited and leaves what is paid: 500.00 - 12.50 = 487.50. A fee
// on top raises what is paid, 500.00 + 12.50 = 512.50, and leaves what is credited. The caption
// changes with the same flag.
TEST(PaymentAmount, TheFeeIsInsideOrOnTopOfTheAmount)
{
    PaymentAmount included;
    included.setPayment(payment(0, 0, 0, "500.00", true), CashCurrency());
    included.setFee(rub("12.50"));
    EXPECT_EQ(included.creditedAmount().toString(), QStringLiteral("487.50"));
    EXPECT_EQ(included.currentAmount().toString(), QStringLiteral("500.00"));
    EXPECT_EQ(included.caption(), QStringLiteral("Сумма к оплате:"));

    PaymentAmount onTop;
    onTop.setPayment(payment(0, 0, 0, "500.00", false), CashCurrency());
    onTop.setFee(rub("12.50"));
    EXPECT_EQ(onTop.creditedAmount().toString(), QStringLiteral("500.00"));
    EXPECT_EQ(onTop.currentAmount().toString(), QStringLiteral("512.50"));
    EXPECT_EQ(onTop.caption(), QStringLiteral("Сумма к зачислению:"));
    onTop.setFee(rub("12.50"));
    EXPECT_EQ(onTop.currentAmount().toString(), QStringLiteral("525.00")) << "each call adds the fee again";
}

TEST(PaymentAmountModel, OneRowOfTextsAndSums)
{
    PaymentAmount entry;
    entry.setPayment(payment(10, 0, 0, "0"), rub("237.00"));
    // The model belongs to the entry and is only borrowed here, so it must not outlive the entry
    // or be deleted by the caller.
    PaymentAmountModel &model = *entry.model();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 13);
    // Asks for the default display role, and an invalid variant turns into an empty text.
    const auto text = [&](int column) { return model.data(model.index(0, column)).toString(); };
    EXPECT_EQ(text(0), QStringLiteral("Мобильная связь"));
    EXPECT_EQ(text(1), QStringLiteral("Связь"));
    EXPECT_EQ(text(2), QStringLiteral("Телефон:"));
    EXPECT_EQ(text(3), QStringLiteral("9161234567"));
    // The sums come from the entry's state after setPayment(): column 4 has the whole change, 9
    // the current amount and 10 the remainder, so 37.00 + 200.00 = 237.00. Column 12 carries the
    // extended mode as a flag.
    EXPECT_EQ(text(4), QStringLiteral("237.00"));
    EXPECT_EQ(text(6), QStringLiteral("Комиссия: 1%"));
    EXPECT_EQ(text(9), QStringLiteral("37.00"));
    EXPECT_EQ(text(10), QStringLiteral("200.00"));
    EXPECT_EQ(text(11), QString());
    EXPECT_TRUE(model.data(model.index(0, 12)).toBool());
    // Column 13 is one past the end and row -1 one before the start; data() has to answer both
    // with an invalid variant.
    EXPECT_FALSE(model.data(model.index(0, 13)).isValid());
    EXPECT_FALSE(model.data(model.index(-1, 0)).isValid());
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_FALSE(model.data(model.index(0, 3), Qt::ToolTipRole).isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // setData() reports success and announces a change, yet the sum read back is still the entry's
    // own, so the model cannot be used to alter a payment.
    EXPECT_TRUE(model.setData(model.index(0, 5), QStringLiteral("x")));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(text(5), QStringLiteral("0.00")) << "stores nothing";
}

namespace {

// An entry joined to its page without a visible window. The page keeps a pointer to the entry, and
// since members are destroyed in reverse order, declaring the entry first keeps it alive for as
// long as the page.
struct AmountPage
{
    PaymentAmount entry;
    PaymentAmountWidget page;

    explicit AmountPage(const Payment &p, const CashCurrency &change = CashCurrency())
    {
        // The order matters: the page has to know the entry before setPayment(), because that
        // call's signals fill the field and choose the mode. markShown() comes last, as a showing
        // begins once the page has its contents.
        page.setPaymentAmount(&entry);
        page.resetEntry();
        entry.setPayment(p, change);
        page.markShown();
    }

    // Calls the filter directly, so neither focus nor an event loop is needed. True means the page
    // used the key itself, false that the key is left to the field.
    bool press(int key, const QString &text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        return page.eventFilter(page.amountField(), &event);
    }
    QString field() const { return page.amountField()->text(); }
    QString selected() const { return page.amountField()->selectedText(); }
};

} // namespace

TEST(PaymentAmountWidget, DigitsFillTheFieldLikeARegisterDisplay)
{
    // Each key has one expected field and one expected selection, so the three lists of a row need
    // equal lengths. The selection marks where the next digit goes. On the point, a digit is added
    // before it: 5.00, then 57.00. The comma moves to the first kopeck digit, and digits now
    // replace what is selected: 57.20, then 57.25. After the second kopeck digit the point is
    // selected again, so 1 gives 571.25. A leading zero or point starts from 0.01.
    const struct
    {
        QList<int> keys;
        QStringList fields;
        QStringList selections;
    } cases[] = {
        {{Qt::Key_5, Qt::Key_7, Qt::Key_Comma, Qt::Key_2, Qt::Key_5, Qt::Key_1},
         {"5.00", "57.00", "57.00", "57.20", "57.25", "571.25"},
         {".", ".", "0", "0", ".", "."}},
        {{Qt::Key_0, Qt::Key_5}, {"0.01", "0.51"}, {"0", "1"}},
        {{Qt::Key_Period, Qt::Key_3}, {"0.01", "0.31"}, {"0", "1"}},
    };
    for (const auto &c : cases) {
        AmountPage page(payment(0, 0, 0, "0"));
        // With everything selected, the first digit replaces the old amount instead of extending
        // it.
        EXPECT_EQ(page.selected(), page.field()) << "the whole field is selected at first";
        for (int i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(page.press(c.keys.at(i)));
            EXPECT_EQ(page.field(), c.fields.at(i)) << "key " << i;
            EXPECT_EQ(page.selected(), c.selections.at(i)) << "key " << i;
        }
    }
}

TEST(PaymentAmountWidget, EnterConfirmsUpDownStepAndEscapeSelects)
{
    AmountPage page(payment(10, 15000, 0, "0"));
    QSignalSpy set(&page.entry, &PaymentAmount::signalPaymentAmountIsSet);
    QSignalSpy reject(&page.page, &PaymentAmountWidget::signalReject);
    EXPECT_EQ(page.field(), QStringLiteral("10.00"));

    // Typing may go under the minimum of 10.00; only Enter corrects it, and the field then has to
    // show the corrected amount.
    page.press(Qt::Key_5);
    EXPECT_EQ(page.field(), QStringLiteral("5.00"));
    EXPECT_TRUE(page.press(Qt::Key_Return));
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(page.field(), QStringLiteral("10.00")) << "raised to the minimum";

    // The provider's step is 0, and the entry then moves by 0.01, from 10.00 to 10.01. Stepping
    // also ends editing and selects the whole field, so a digit typed next starts a new amount.
    EXPECT_TRUE(page.press(Qt::Key_Up));
    EXPECT_EQ(page.field(), QStringLiteral("10.01"));
    EXPECT_FALSE(page.page.isEditing());
    EXPECT_EQ(page.selected(), page.field());
    EXPECT_TRUE(page.press(Qt::Key_Down));
    EXPECT_EQ(page.field(), QStringLiteral("10.00"));

    page.press(Qt::Key_4);
    EXPECT_TRUE(page.press(Qt::Key_Escape));
    EXPECT_EQ(page.selected(), page.field());
    EXPECT_TRUE(reject.isEmpty()) << "Escape does not reject on this page";
    // A key without a meaning here has to be passed on, hence false.
    EXPECT_FALSE(page.press(Qt::Key_F5));

    // The software input panel closing rejects, once per showing.
    QEvent close(QEvent::CloseSoftwareInputPanel);
    EXPECT_FALSE(page.page.eventFilter(page.page.amountField(), &close)) << "left the page by Enter";
    // Enter has already ended this showing, so the first close was ignored. markShown() makes the
    // page listen again; the next close rejects and uses that up, which is why the third is
    // ignored and the count stays at one.
    page.page.markShown();
    EXPECT_TRUE(page.page.eventFilter(page.page.amountField(), &close));
    EXPECT_EQ(reject.size(), 1);
    EXPECT_FALSE(page.page.eventFilter(page.page.amountField(), &close));
}

TEST(PaymentAmountWidget, TheExtendedRowsShowOnlyInTheExtendedMode)
{
    AmountPage page(payment(10, 0, 0, "0"), rub("237.00"));
    EXPECT_TRUE(page.page.isExtended());
    EXPECT_EQ(page.field(), QStringLiteral("37.00"));
    page.press(Qt::Key_Up);
    EXPECT_EQ(page.field(), QStringLiteral("87.00"));
    EXPECT_EQ(page.entry.remainingAmount().toString(), QStringLiteral("150.00"));
    // The same entry gets a second payment, this time without change. The page has to drop the
    // extended rows and reload its texts from the entry's signals alone, with no call on the page
    // itself.
    page.entry.setPayment(payment(0, 0, 0, "5"), CashCurrency());
    EXPECT_FALSE(page.page.isExtended());
    EXPECT_EQ(page.page.providerLabel()->text(), QStringLiteral("Мобильная связь"));
}

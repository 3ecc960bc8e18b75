/*
 * Drives the cash in and cash out screens on their own, without an engine or a main window. An
 * amount goes in through the amount line or the keypad, and the outcome is read from
 * signalCashAmount, the drawer line and what is left in the amount line. The type set on the
 * screen decides whether the drawer's cash limits the amount.
 */
#include "ui/cashinoutwidget.h"
#include "ui/cashinoutwidget_touchscreen.h"
#include "ui/cashinoutwidget_zk2wscreen.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include "escapecounter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

// Kind is 0 for a cash in and 1 for a cash out, so -1 is free to mean that no signal came.
struct Emitted
{
    int kind;
    qint32 kopecks;
};

// Types the text, presses Return and gives what was emitted (kind -1: nothing).
Emitted finish(CashInOutWidget &screen, const char *text)
{
    // A new spy for each call sees this entry alone, so an earlier accepted amount cannot pass for
    // the answer to a refused one.
    QSignalSpy spy(&screen, &CashInOutWidget::signalCashAmount);
    screen.amountLine()->setText(QString::fromUtf8(text));
    screen.slotEditingFinished();
    // The line is emptied after a refusal as well as after an accepted amount, so the next entry
    // never continues the old digits.
    EXPECT_TRUE(screen.amountLine()->text().isEmpty());
    if (spy.isEmpty())
        return {-1, 0};
    return {spy.last().at(0).toInt(), spy.last().at(1).value<Currency>().value()};
}

} // namespace

TEST(CashInOut, TitleAndPromptFollowTheKind)
{
    CashInOutWidget screen;
    struct Case
    {
        int kind;
        const char *title;
        const char *prompt;
    };
    const Case cases[] = {
        {CashInOutWidget::DLG_CASH_OUT, "Выплата", "Введите сумму выплаты"},
        {CashInOutWidget::DLG_CASH_IN, "Внесение", "Введите сумму внесения"},
    };
    for (const Case &c : cases) {
        // Text is left in the line on purpose: the last check of the loop then proves that setType
        // cleared it.
        screen.amountLine()->setText(QStringLiteral("12"));
        screen.setType(c.kind);
        EXPECT_EQ(screen.type(), c.kind);
        EXPECT_EQ(screen.titleLine()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(screen.promptLine()->text(), QString::fromUtf8(c.prompt));
        EXPECT_TRUE(screen.amountLine()->text().isEmpty());
    }
}

TEST(CashInOut, CashInHasNoLimitAndIgnoresZero)
{
    CashInOutWidget screen;
    screen.setType(CashInOutWidget::DLG_CASH_IN);
    // An empty drawer would refuse every amount if the limit applied to a cash in; 1000.00 must
    // still pass.
    screen.prepareCashOut(CashCurrency(0), true);
    const struct
    {
        const char *text;
        int kind;
        // The comma is a separator too, and a single fraction digit counts tens of kopecks: "12,3"
        // gives 1230, not 1203. Zero and an empty line emit nothing.
        qint32 kopecks;
    } cases[] = {{"1000", 0, 100000}, {"12,3", 0, 1230}, {"0,00", -1, 0}, {"", -1, 0}};
    for (const auto &c : cases) {
        const Emitted e = finish(screen, c.text);
        EXPECT_EQ(e.kind, c.kind) << c.text;
        EXPECT_EQ(e.kopecks, c.kopecks) << c.text;
    }
}

TEST(CashInOut, CashOutStopsAtTheDrawerCash)
{
    CashInOutWidget screen;
    screen.setType(CashInOutWidget::DLG_CASH_OUT);
    // 25050 kopecks show as 250.50. The whole drawer is proposed and selected, so typed digits
    // replace it.
    screen.prepareCashOut(CashCurrency(25050), false);
    EXPECT_EQ(screen.drawerLine()->text(), QStringLiteral("Наличность в кассе : 250.50"));
    EXPECT_EQ(screen.amountLine()->text(), QStringLiteral("250.50"));
    EXPECT_EQ(screen.amountLine()->selectedText(), QStringLiteral("250.50"));

    QSignalSpy spy(&screen, &CashInOutWidget::signalCashAmount);
    // Return on the untouched proposal pays out exactly the drawer's cash: an amount equal to the
    // limit is accepted.
    screen.slotEditingFinished();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 1);
    EXPECT_EQ(spy.last().at(1).value<Currency>(), CashCurrency(25050));
    EXPECT_TRUE(screen.drawerLine()->text().isEmpty());

    // The limit outlives the accepted payment, as prepareCashOut is not called again: 30000
    // kopecks exceed 25050, and so does 25051 below, by a single kopeck.
    EXPECT_EQ(finish(screen, "300").kind, -1);
    EXPECT_EQ(screen.drawerLine()->text(), QStringLiteral("Превышение суммы наличности в кассе"));
    EXPECT_EQ(finish(screen, "250.51").kind, -1);
}

TEST(CashInOut, AHiddenDrawerStillLimitsTheCashOut)
{
    CashInOutWidget screen;
    screen.setType(CashInOutWidget::DLG_CASH_OUT);
    // With true the screen neither shows the cash nor proposes an amount, but the limit of 10000
    // kopecks holds: 100.01 is refused and 100 passes.
    screen.prepareCashOut(CashCurrency(10000), true);
    EXPECT_TRUE(screen.drawerLine()->text().isEmpty());
    EXPECT_TRUE(screen.amountLine()->text().isEmpty());
    EXPECT_EQ(finish(screen, "100.01").kind, -1);
    EXPECT_EQ(finish(screen, "100").kopecks, 10000);
}

TEST(CashInOut, AmountLineTakesDigitsWithOneSeparatorAndTwoFractionDigits)
{
    CashInOutWidget screen;
    const QValidator *validator = screen.amountLine()->validator();
    ASSERT_NE(validator, nullptr);
    const struct
    {
        const char *text;
        bool acceptable;
    } cases[] = {{"9999999.99", true}, {"1,5", true},      {"0,5", true},       {"1234567", true},
                 {"1234567.89", true}, {"1.234", false},   {"1..2", false},     {"a", false},
                 // Seven whole digits at most: more digits are never taken for the fraction.
                 {"12345678", false},  {"123456789", false}, {"1234567890", false}, {"12345678.9", false}};
    for (const auto &c : cases) {
        // validate takes both arguments by reference and may change them, so each case gets its
        // own copies. An Intermediate result counts as not acceptable here.
        QString text = QString::fromUtf8(c.text);
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, c.acceptable) << c.text;
    }
}

TEST(CashInOut, TouchKeypadTypesMoneyAndSendsIt)
{
    CashInOutWidget_TouchScreen touch;
    QSignalSpy spy(&touch, &CashInOutWidget::signalCashAmount);
    // The two layouts type differently: the same key 5 gives "5.00" here and a plain "5" on the
    // ZK2W screen below.
    touch.keypad()->numPad()->slotNumClicked(5);
    EXPECT_EQ(touch.amountLine()->text(), QStringLiteral("5.00"));
    touch.keypad()->slotDone();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(1).value<Currency>(), CashCurrency(500));

    CashInOutWidget_ZK2WScreen zk2w;
    zk2w.keypad()->numPad()->slotNumClicked(5);
    EXPECT_EQ(zk2w.amountLine()->text(), QStringLiteral("5"));
}

TEST(CashInOut, BackPostsAnEscapeToTheScreen)
{
    CashInOutWidget_TouchScreen touch;
    EscapeCounter escapes;
    touch.installEventFilter(&escapes);
    // A posted event waits in the queue until the loop runs, so the filter counts nothing until
    // processEvents.
    touch.keypad()->slotBack();
    EXPECT_EQ(escapes.count, 0) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

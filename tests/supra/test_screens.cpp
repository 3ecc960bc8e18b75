/*
 * Drives the supra screens with synthetic key events, button clicks and direct slot calls, then
 * checks the text shown, the amount held in the data source and the signals emitted. Keys go to
 * the page that is current in the stacked widget, so a test shows its page before typing. The
 * amount tests share a fixture that joins a DataSource to a MainWidget; the other page tests build
 * the widget alone. A constructor flag selects the touch or keyboard layout, and two tests run
 * through both.
 */
#include "supra/amountwidget.h"
#include "supra/authwidget.h"
#include "supra/cardwidget.h"
#include "supra/datasource.h"
#include "supra/mainwidget.h"

#include "support/testsupport.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

// A key press as it reaches the shown page.
void press(supra::MainWidget &screen, int key, const QString &text = QString())
{
    // sendEvent() delivers synchronously, so the event can live on the stack and its effects can
    // be checked as soon as this returns.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(screen.pages()->currentWidget(), &event);
}

void type(supra::MainWidget &screen, const QString &keys)
{
    // Accepts digits and commas only: a digit is turned into its key code by its distance from
    // '0', so '7' becomes Qt::Key_0 + 7, which is Qt::Key_7.
    for (const QChar c : keys) {
        if (c == QLatin1Char(','))
            press(screen, Qt::Key_Comma, QStringLiteral(","));
        else
            press(screen, Qt::Key_0 + (c.unicode() - '0'), QString(c));
    }
}

struct Screen
{
    explicit Screen(bool touch) : screen(nullptr, Qt::WindowFlags(), touch)
    {
        // The data source is attached before the amount page is shown. Amounts count hundredths,
        // so the maximum of 100000 reads as 1000.00.
        screen.setDataSource(&data);
        data.setMaxPayable(CashCurrency(100000));
        screen.showPage(supra::PAGE_AMOUNT);
    }
    // Declared before the widget that holds a pointer to it: members are destroyed in reverse
    // order, so the data source outlives the screen.
    supra::DataSource data;
    supra::MainWidget screen;
};

} // namespace

TEST(SupraAmountPage, KeyboardEntryExamples)
{
    struct Case
    {
        const char *keys;
        const char *shown;
    };
    // In "12,507" the keys give 1.00, 12.00, then 12.50 once both decimals are filled; the 7
    // replaces the whole part and leaves the decimals, hence 7.50.
    const Case cases[] = {
        {"12", "12.00"},          // the whole part grows
        {"12,50", "12.50"},       // a comma goes to the decimals
        {"12,507", "7.50"},       // after the decimals a digit starts a new whole part
        {"05", "0.50"},           // 0 first jumps to the decimals
        {"99999", "1000.00"},     // capped at the maximum
        {",", "0.00"},
    };
    for (const Case &c : cases) {
        // A new screen for each case, because the entry position carries over from key to key
        // along with the amount.
        Screen s(false);
        type(s.screen, QLatin1String(c.keys));
        EXPECT_EQ(s.screen.amountLine()->text(), QLatin1String(c.shown)) << c.keys;
        EXPECT_EQ(s.data.currentAmount().toString(), QLatin1String(c.shown)) << c.keys;
    }
}

TEST(SupraAmountPage, UpAndDownToggleAndEnterPays)
{
    Screen s(false);
    QSignalSpy payment(&s.screen, &supra::MainWidget::signalPayment);
    // Up takes the whole payable maximum and Down goes back to zero, so the 3 typed next gives
    // 3.00, which is 300 hundredths.
    press(s.screen, Qt::Key_Up);
    EXPECT_EQ(s.screen.amountLine()->text(), QStringLiteral("1000.00"));
    press(s.screen, Qt::Key_Down);
    EXPECT_EQ(s.screen.amountLine()->text(), QStringLiteral("0.00"));
    type(s.screen, QStringLiteral("3"));
    press(s.screen, Qt::Key_Return);
    EXPECT_EQ(payment.count(), 1);
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(300));
}

TEST(SupraAmountPage, APaidAmountLocksThePage)
{
    for (bool touch : {false, true}) {
        Screen s(touch);
        // isVisible() is true only when the parents are shown too, so the button and keypad checks
        // below need the window on screen.
        s.screen.show();
        s.data.setCurrentAmount(CashCurrency(2500));
        s.data.setPaid(true);
        // The spy is attached after the amount is marked paid, so it counts only what the keys
        // below cause.
        QSignalSpy payment(&s.screen, &supra::MainWidget::signalPayment);
        EXPECT_TRUE(s.screen.amountPage()->isLocked());
        if (!touch) {
            type(s.screen, QStringLiteral("7,5"));
            press(s.screen, Qt::Key_Up);
            press(s.screen, Qt::Key_Return);
            EXPECT_EQ(payment.count(), 0);
            EXPECT_EQ(s.screen.amountLine()->text(), QStringLiteral("25.00"));
        } else {
            supra::AmountWidget *page = s.screen.amountPage();
            EXPECT_TRUE(page->backButton()->isVisible());
            EXPECT_FALSE(page->keypadFrame()->isVisible());
            EXPECT_FALSE(page->modeButton()->isVisible());
            // Calls the slot directly, past the hidden keypad: the lock has to hold in the slot
            // itself, not just by hiding the buttons.
            page->slotChangeCurrentNumber(QStringLiteral("5"));
            EXPECT_EQ(s.data.currentAmount(), CashCurrency(2500));
        }
        // Clearing the data source is enough to unlock the page and, on the touch layout, to swap
        // the back button for the keypad again.
        s.data.clear();
        EXPECT_FALSE(s.screen.amountPage()->isLocked());
        if (touch) {
            EXPECT_FALSE(s.screen.amountPage()->backButton()->isVisible());
            EXPECT_TRUE(s.screen.amountPage()->keypadFrame()->isVisible());
        }
    }
}

TEST(SupraAmountPage, TouchKeypadAndModeButton)
{
    Screen s(true);
    supra::AmountWidget *page = s.screen.amountPage();
    page->slotChangeCurrentNumber(QStringLiteral("2000.00"));
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(100000)) << "never more than is available";
    // A single decimal digit counts as tenths: 12.5 is 1250 hundredths, not 1205.
    page->slotChangeCurrentNumber(QStringLiteral("12.5"));
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(1250));
    s.data.setCurrentAmount(CashCurrency(0));
    // The button's text names the mode the next press leads to: with the maximum filled in
    // automatically it offers manual entry, and after switching back to zero it offers the
    // automatic choice.
    page->chAmountMode();
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(100000));
    EXPECT_EQ(page->modeButton()->text(), QString::fromUtf8("Ручной ввод"));
    page->chAmountMode();
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(0));
    EXPECT_EQ(page->modeButton()->text(), QString::fromUtf8("Автоматический подбор"));
    // Keys typed on the touch layout are left to the keypad.
    type(s.screen, QStringLiteral("5"));
    EXPECT_EQ(s.data.currentAmount(), CashCurrency(0));
}

TEST(SupraPages, DigitsPageKeepsFourDigitsAndSendsOnEnter)
{
    supra::MainWidget screen(nullptr, Qt::WindowFlags(), false);
    QSignalSpy auth(&screen, &supra::MainWidget::signalAuth);
    screen.showPage(supra::PAGE_AUTH);
    press(screen, Qt::Key_Return);
    EXPECT_EQ(auth.count(), 0) << "an empty field sends nothing";
    // The fifth digit does not get dropped but starts the field over, so 12345 leaves 5, and 678
    // then completes 5678.
    type(screen, QStringLiteral("12345"));
    EXPECT_EQ(screen.authLine()->text(), QStringLiteral("5"));
    type(screen, QStringLiteral("678"));
    press(screen, Qt::Key_Enter);
    ASSERT_EQ(auth.count(), 1);
    EXPECT_EQ(auth.first().first().toString(), QStringLiteral("5678"));
    // Showing the page again empties the field, so the digits already sent do not reappear.
    screen.showPage(supra::PAGE_AUTH);
    EXPECT_TRUE(screen.authLine()->text().isEmpty());
}

TEST(SupraPages, CardPageCommitsTheTypedNumber)
{
    supra::MainWidget screen(nullptr, Qt::WindowFlags(), false);
    QSignalSpy card(&screen, &supra::MainWidget::signalCard);
    screen.showPage(supra::PAGE_CARD);
    // Emitting the line edit's signal stands for Enter; with an empty field no card is reported.
    emit screen.cardLine()->returnPressed();
    EXPECT_EQ(card.count(), 0);
    screen.cardLine()->setText(QStringLiteral("1234567890123456789"));
    emit screen.cardLine()->returnPressed();
    ASSERT_EQ(card.count(), 1);
    EXPECT_EQ(card.first().first().toString(), QStringLiteral("1234567890123456789"));
    screen.showPage(supra::PAGE_CARD);
    EXPECT_TRUE(screen.cardLine()->text().isEmpty());
}

TEST(SupraPages, PageKindsAndCancels)
{
    for (bool touch : {false, true}) {
        supra::MainWidget screen(nullptr, Qt::WindowFlags(), touch);
        QSignalSpy cancel(&screen, &supra::MainWidget::signalCancel);
        // The bare number 7 leads to the wait page, just as PAGE_WAIT does.
        const std::pair<int, QWidget *> kinds[] = {
            {supra::PAGE_CARD, screen.cardPage()},   {supra::PAGE_AUTH, screen.authPage()},
            {supra::PAGE_WAIT, screen.waitPage()},   {supra::PAGE_AMOUNT, screen.amountPage()},
            {supra::PAGE_MESSAGE, screen.messagePage()}, {7, screen.waitPage()},
        };
        for (const auto &k : kinds) {
            screen.showPage(k.first);
            EXPECT_EQ(screen.pages()->currentWidget(), k.second) << k.first;
            // The spy lives through the whole loop, so the count is compared with its value before
            // the key: one Escape must add exactly one cancel.
            const int before = cancel.count();
            press(screen, Qt::Key_Escape);
            EXPECT_EQ(cancel.count(), before + 1) << k.first << (touch ? " touch" : " keys");
        }
        if (touch) {
            // "Отмена" on the wait page posts the cancel key.
            screen.showPage(supra::PAGE_WAIT);
            const int before = cancel.count();
            screen.waitPage()->cancelButton()->click();
            // The click posts the key instead of sending it, so the cancel arrives only after the
            // event loop has run.
            QCoreApplication::processEvents();
            EXPECT_EQ(cancel.count(), before + 1);
            EXPECT_FALSE(screen.waitPage()->nextButton()->isVisible());
        }
    }
}

TEST(SupraPages, ACardReadOnTheCardPageIsSwallowedOnce)
{
    supra::MainWidget screen(nullptr, Qt::WindowFlags(), false);
    QList<int> forwarded;
    QObject::connect(&screen, &supra::MainWidget::signalKeyboardEvent, [&](QEvent *event) {
        forwarded << static_cast<QKeyEvent *>(event)->key();
        // Runs inside the delivery of the first key. It wipes the "12" and has that same key
        // swallowed, so the 3 is forwarded but never entered; the second key finds no such request
        // and is typed normally, leaving "4".
        if (forwarded.size() == 1) {
            screen.clearCardInput();
            screen.swallowNextCardKey();
        }
    });
    screen.showPage(supra::PAGE_CARD);
    screen.cardLine()->setText(QStringLiteral("12"));
    QKeyEvent first(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QKeyEvent second(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    // Sent to the line edit itself rather than through press(), because that is the widget that
    // would insert the character.
    QCoreApplication::sendEvent(screen.cardLine(), &first);
    QCoreApplication::sendEvent(screen.cardLine(), &second);
    EXPECT_EQ(forwarded, (QList<int>{Qt::Key_3, Qt::Key_4}));
    EXPECT_EQ(screen.cardLine()->text(), QStringLiteral("4"));
}

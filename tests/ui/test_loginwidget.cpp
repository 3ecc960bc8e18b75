/*
 * Runs the login screen on a replaced time source and direct tick() calls, so no test waits for
 * real time. One tick both refreshes the clock and counts down the refusal text. Passwords are
 * typed as key clicks into the line, and a spy on tryLogin shows what is sent.
 */
#include "ui/loginwidget.h"

#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(LoginWidget, ClockShowsTheTimeOfItsSourceOnEveryTick)
{
    LoginWidget screen;
    QDateTime now(QDate(2026, 3, 1), QTime(9, 5, 59));
    // The source reads now by reference, so moving now forward is enough for the next tick.
    // Setting the source refreshes the clock by itself: 09:05 is expected before the first tick.
    screen.setTimeSource([&now] { return now; });
    EXPECT_EQ(screen.clockTextLabel()->text(), QStringLiteral("09:05"));
    now = now.addSecs(1);
    screen.tick();
    EXPECT_EQ(screen.clockTextLabel()->text(), QStringLiteral("09:06"));
}

TEST(LoginWidget, RefusalStaysForItsShowTime)
{
    LoginWidget screen;
    struct Case
    {
        int showtime;
        int ticksShown; // ticks after which the text is still there
    };
    // A tick takes off 1000, and a part counts as a whole tick: 2500 and 3000 are both cleared by
    // the third tick, 1000 by the first. Zero and negative times set no limit, so the text
    // outlasts all ten ticks.
    const Case cases[] = {{2500, 2}, {3000, 2}, {1000, 0}, {0, 10}, {-1, 10}};
    for (const Case &c : cases) {
        screen.passwordLine()->setText(QStringLiteral("12"));
        screen.setDenialLabel(QStringLiteral("Неверный пароль"), c.showtime);
        EXPECT_TRUE(screen.passwordLine()->text().isEmpty());
        for (int i = 0; i < c.ticksShown; ++i) {
            screen.tick();
            EXPECT_EQ(screen.denialTextLabel()->text(), QStringLiteral("Неверный пароль")) << c.showtime << " " << i;
        }
        if (c.showtime > 0) {
            screen.tick();
            EXPECT_TRUE(screen.denialTextLabel()->text().isEmpty()) << c.showtime;
            EXPECT_EQ(screen.denialTime(), 0);
        }
    }
}

TEST(LoginWidget, DefaultShowTimeIsThreeTicks)
{
    LoginWidget screen;
    screen.setDenialLabel(QStringLiteral("Нет прав"));
    screen.tick();
    screen.tick();
    EXPECT_FALSE(screen.denialTextLabel()->text().isEmpty());
    screen.tick();
    EXPECT_TRUE(screen.denialTextLabel()->text().isEmpty());
}

TEST(LoginWidget, EnterSendsThePasswordOnceAndClearsTheField)
{
    LoginWidget screen;
    QSignalSpy spy(&screen, &LoginWidget::tryLogin);
    QTest::keyClick(screen.passwordLine(), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0) << "an empty password is not sent";

    // Seventeen digits are typed and the line keeps sixteen, so the final 7 is lost and must be
    // missing from the signal too.
    QTest::keyClicks(screen.passwordLine(), QStringLiteral("12345678901234567"));
    EXPECT_EQ(screen.passwordLine()->text().size(), 16);
    QTest::keyClick(screen.passwordLine(), Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toString(), QStringLiteral("1234567890123456"));
    EXPECT_TRUE(screen.passwordLine()->text().isEmpty());
    EXPECT_EQ(screen.passwordLine()->echoMode(), QLineEdit::Password);
}

TEST(LoginWidget, ClockTakesAQuarterOfTheHeight)
{
    LoginWidget screen;
    // QResizeEvent takes the new size first: a quarter of the new height 400 is 100, while the old
    // height 200 would give 50.
    QResizeEvent resize(QSize(500, 400), QSize(300, 200));
    QCoreApplication::sendEvent(&screen, &resize);
    EXPECT_EQ(screen.clockTextLabel()->pointSize(), 100);
}

TEST(LoginWidget, VersionHeaderNamesThePlatformItRunsOn)
{
    LoginWidget screen;
    EXPECT_EQ(screen.versionTextLabel()->header(), QStringLiteral("Linux version"));
}

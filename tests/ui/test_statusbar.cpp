/*
 * Drives a StatusBar by hand, without a running timer: the tests call tick() themselves and read
 * the labels after it, so expiry and clock are checked without waiting. The corner shares one
 * stacked place between version and progress, and the tests follow which of the two is current.
 */
#include "ui/statusbar.h"

#include "ui/widgets/flattextlabel.h"

#include <QLocale>
#include <QProgressBar>
#include <QStackedLayout>

#include <gtest/gtest.h>

namespace {

// Number of ticks a text stays (-1: for good, checked over 20 ticks).
int ticksShown(StatusBar &bar, FlatTextLabel *label)
{
    // Stops at the tick that clears the text, so that tick is not counted: a text gone after the
    // first tick gives 0.
    for (int i = 0; i < 20; ++i) {
        bar.tick();
        if (label->text().isEmpty())
            return i;
    }
    return -1;
}

} // namespace

TEST(StatusBar, TextsExpireAfterTheirDuration)
{
    StatusBar bar;
    struct Case
    {
        int duration;
        int ticks;
    };
    // The counts fit a step of 500 per tick. 1200 leaves 700, then 200, and is used up on the
    // third tick, so 2; 501 leaves 1 and lasts one tick more than 500. Zero and negative durations
    // never expire.
    const Case cases[] = {{1200, 2}, {500, 0}, {501, 1}, {0, -1}, {-1, -1}};
    for (const Case &c : cases) {
        bar.setStatus0(QStringLiteral("Печать чека"), c.duration);
        EXPECT_EQ(ticksShown(bar, bar.topTextLabel()), c.ticks) << "top " << c.duration;
        bar.setStatus1(QStringLiteral("Получение веса"), c.duration);
        EXPECT_EQ(ticksShown(bar, bar.bottomTextLabel()), c.ticks) << "bottom " << c.duration;
    }
}

TEST(StatusBar, DefaultDurationKeepsTheText)
{
    StatusBar bar;
    bar.setStatus1(QStringLiteral("Смена открыта"));
    bar.setStatus0(QStringLiteral("Готов"));
    EXPECT_EQ(ticksShown(bar, bar.bottomTextLabel()), -1);
    // The same twenty ticks have passed for the upper text.
    EXPECT_EQ(bar.topTextLabel()->text(), QStringLiteral("Готов"));
}

TEST(StatusBar, ClockShowsWeekdayDateAndSeconds)
{
    StatusBar bar;
    EXPECT_EQ(bar.clockTextLabel()->text(), QStringLiteral("XXXXX 00.00.0000 00:00"));
    const QDateTime when(QDate(2026, 12, 28), QTime(8, 30, 15));
    // A fixed time makes the expected text exact; the placeholder stays until a tick reads the
    // source.
    bar.setTimeSource([when] { return when; });
    bar.tick();
    EXPECT_EQ(bar.clockTextLabel()->text(),
              QLocale().toString(when, QStringLiteral("ddd")) + QStringLiteral(" 28.12.2026 08:30:15"));
}

TEST(StatusBar, ProgressReplacesTheVersionUntilItsMaximum)
{
    StatusBar bar;
    bar.setVersionLabel(QStringLiteral("3.1.0"));
    EXPECT_EQ(bar.corner()->currentWidget(), bar.versionTextLabel());
    // isHidden() answers for the widget itself; isVisible() would be false for everything in a bar
    // that is not shown.
    EXPECT_TRUE(bar.progress()->isHidden());

    bar.setRange(10);
    bar.setValue(5);
    EXPECT_EQ(bar.corner()->currentWidget(), bar.progress());
    EXPECT_FALSE(bar.progress()->isHidden());
    bar.setValue(10);
    EXPECT_EQ(bar.corner()->currentWidget(), bar.versionTextLabel());
    EXPECT_TRUE(bar.progress()->isHidden());
    EXPECT_EQ(bar.versionTextLabel()->text(), QStringLiteral("3.1.0"));

    // A busy indicator has no maximum: any value keeps it.
    bar.setRange(0, 0);
    for (int v : {1, 100}) {
        bar.setValue(v);
        EXPECT_EQ(bar.corner()->currentWidget(), bar.progress()) << v;
    }
    // What the window does when a busy screen ends.
    bar.setRange(1, 0);
    // The first argument of setRange is the maximum, so the value 1 completes this range and
    // brings the version back.
    bar.setValue(1);
    EXPECT_EQ(bar.corner()->currentWidget(), bar.versionTextLabel());
}

TEST(StatusBar, GoodsReceiptMarkShowsAndHides)
{
    StatusBar bar;
    EXPECT_TRUE(bar.printGoodsTextLabel()->isHidden());
    bar.setPrintGoods(true);
    EXPECT_FALSE(bar.printGoodsTextLabel()->isHidden());
    EXPECT_EQ(bar.printGoodsTextLabel()->text(), QStringLiteral(" Печать товарного чека"));
    bar.setPrintGoods(false);
    EXPECT_TRUE(bar.printGoodsTextLabel()->isHidden());
}

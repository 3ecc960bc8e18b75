#include "frontfixture.h"

#include "core/utcclock.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

struct MarkupTest : ::testing::Test, FrontFixture
{
    MarkupTest()
    {
        front.setMaxLineWidth(32);
        front.setMaxBoldLineWidth(16);
    }
    ~MarkupTest() override { UtcClock::setSource({}); }

    // One task per queued command; the labels of them all.
    QStringList printed(const QString &line, bool split = false, int alignment = LA_LEFT, QChar fill = ' ')
    {
        front.clearTasks();
        EXPECT_TRUE(front.printMarkupLine(line, split, alignment, fill)) << line;
        return taskLabels();
    }
};

QString times(QChar c, int n)
{
    return QString(n, c);
}

} // namespace

TEST_F(MarkupTest, LineKinds)
{
    struct Case {
        QString line;
        QStringList tasks;
    };
    const Case cases[] = {
        {"<ean13>460123456789</ean13>", {"printBarcode(460123456789)"}},
        {"код <ean13>4601234567890</ean13>", {"printLine_(код <ean13>4601234567890</ean13>)"}},
        {"<qrcode>t=20260101<bold>x</qrcode> <bold>", {"printQrCode(t=20260101<bold>x,5,0)"}},
        {"<code128>  ABC-123  ", {"printCode128(ABC-123)"}},
        {"<strong>ИТОГО", {"printFontLine(8,ИТОГО)"}},
        {"<fill>-", {"printLine_(" + times('-', 32) + ")"}},
        {"<bold><fill>=", {"printBoldLine_(" + times('=', 16) + ")"}},
        {"Спасибо!<cut> не печатается", {"feedPaper(4,2)", "cutReceipt()"}},
        {"Привет<bold> мир", {"printBoldLine_(Привет мир)"}},
        {"ab<bold>c<center>", {"printBoldLine_(" + times(' ', 6) + "abc" + times(' ', 7) + ")"}},
        {"<right>abc", {"printLine_(" + times(' ', 29) + "abc)"}},
        // Only the first of left, centre and right that matches is taken out.
        {"<center>abcx<left>", {"printLine_(<center>abcx)"}},
        {"", {"printLine_()"}},
        {"<unknown>текст", {"printLine_(<unknown>текст)"}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(printed(k.line), k.tasks) << k.line;
}

TEST_F(MarkupTest, DefaultAlignmentAndFillApplyWithoutTags)
{
    EXPECT_EQ(printed("abc", false, LA_RIGHT, '.'), QStringList({"printLine_(" + times('.', 29) + "abc)"}));
    EXPECT_EQ(printed("abc", false, LA_CENTER, QChar(0x2014)), // outside Latin-1: becomes code 0
              QStringList({"printLine_(" + times(QChar(0), 14) + "abc" + times(QChar(0), 15) + ")"}));
    EXPECT_EQ(printed("<left>abc", false, LA_RIGHT, '.'), QStringList({"printLine_(abc)"}));
}

TEST_F(MarkupTest, SplitCutsAtTheNormalWidth)
{
    const QString text = times('x', 70);
    EXPECT_EQ(printed(text, true), QStringList({"printLine_(" + times('x', 32) + ")", "printLine_(" + times('x', 32) + ")",
                                                "printLine_(" + times('x', 6) + ")"}));
    // Bold pieces are cut at the normal width too, and printed bold.
    EXPECT_EQ(printed("<bold>" + times('y', 40), true),
              QStringList({"printBoldLine_(" + times('y', 32) + ")", "printBoldLine_(" + times('y', 8) + ")"}));
    EXPECT_EQ(printed("", true), QStringList({"printLine_()"}));
}

TEST_F(MarkupTest, DateTimeLinePrintsTheClockAlone)
{
    const QDateTime at(QDate(2026, 3, 8), QTime(9, 5, 7));
    UtcClock::setSource([at] { return at.toSecsSinceEpoch(); });
    EXPECT_EQ(printed("Дата: <datetime>dd.MM.yyyy hh:mm</datetime> конец"), QStringList({"printLine_(08.03.2026 09:05)"}));
    EXPECT_EQ(printed("<datetime></datetime>"), QStringList({"printLine_(" + at.toString() + ")"}));
    EXPECT_EQ(printed("<right><datetime>hh:mm</datetime>"), QStringList({"printLine_(" + times(' ', 27) + "09:05)"}));
}

TEST_F(MarkupTest, RefusedCommandsFailTheLine)
{
    fake->refused << "printLine_";
    EXPECT_FALSE(front.printMarkupLine("текст", false, LA_LEFT, ' '));
    EXPECT_FALSE(front.printMarkupLine(times('x', 40), true, LA_LEFT, ' '));
    EXPECT_EQ(front.taskCount(), 0);
    fake->refused = {"feedPaper"};
    EXPECT_FALSE(front.printMarkupLine("<cut>", false, LA_LEFT, ' '));
    EXPECT_EQ(taskLabels(), QStringList({"cutReceipt()"})); // both are asked
    // A QR code on a printer without them is skipped quietly.
    front.clearTasks();
    fake->refused = {"printQrCode"};
    EXPECT_TRUE(front.printMarkupLine("<qrcode>x</qrcode>", false, LA_LEFT, ' '));
    EXPECT_EQ(front.taskCount(), 0);
}

TEST_F(MarkupTest, LinesStopAtTheFirstFailure)
{
    fake->refused << "printBarcode";
    EXPECT_FALSE(front.printMarkupLines({"один", "<ean13>460123456789</ean13>", "три"}, false, LA_LEFT, ' '));
    EXPECT_EQ(taskLabels(), QStringList({"printLine_(один)"}));
    EXPECT_TRUE(front.printMarkupLines({}, false, LA_LEFT, ' '));
}

TEST_F(MarkupTest, ALongLineIsReadOnce)
{
    // Every tag looked for in a line of 100 KB, the last ones at its end.
    const QString body = times('x', 100000);
    EXPECT_EQ(printed(body + "<bold>" + body + "<right>"), QStringList({"printBoldLine_(" + body + body + ")"}));
    EXPECT_EQ(printed("<qrcode>" + body + "</qrcode>" + body), QStringList({"printQrCode(" + body + ",5,0)"}));
    EXPECT_EQ(printed(body + "<ean13>12</ean13>"), QStringList({"printLine_(" + body + "<ean13>12</ean13>)"}));
}

TEST_F(MarkupTest, AlignText)
{
    front.setMaxLineWidth(10);
    struct Case {
        QString text;
        int alignment;
        QString expected;
    };
    const Case cases[] = {
        {"abc", LA_CENTER, "***abc****"},
        {"abc", LA_RIGHT, "*******abc"},
        {"abc", LA_LEFT, "abc"},
        {"abc", 7, "abc"},
        {"abcdefghijkl", LA_CENTER, "abcdefghijkl"},
        {"abcdefghijkl", LA_RIGHT, "abcdefghijkl"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(front.alignText(k.text, k.alignment, '*', false), k.expected) << k.text << k.alignment;
}

TEST_F(MarkupTest, BoldTextWithoutMarkup)
{
    ASSERT_TRUE(front.printBoldText("<center>x", false, LA_RIGHT, ' '));
    ASSERT_TRUE(front.printBoldText(times('z', 20), true, LA_LEFT, ' '));
    EXPECT_EQ(taskLabels(), QStringList({"printBoldLine_(       <center>x)", "printBoldLine_(" + times('z', 16) + ")",
                                         "printBoldLine_(zzzz)"}));
}

// The fiscal report by dates: the fields it opens with, stepping and the day
// maximum, the period check, and the two refusals of dates that do not exist.

#include "todayfixture.h"
#include "ui/escapecounter.h"

#include "ui/dialogs/fiscalreportwidget.h"
#include "ui/dialogs/framedintedit.h"

#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using F = FiscalReportWidget;

const char kOrderError[] = "Введенная дата начала периода больше даты конца периода";
const char kNoSuchDate[] = "Введена несуществующая дата";

class FiscalReportTest : public FixedToday
{
protected:
    void SetUp() override { setToday(QDate(2025, 6, 15)); }

    static void setDates(F &screen, const std::array<int, 6> &values)
    {
        for (int i = 0; i < F::FieldCount; ++i)
            screen.field(i)->setValue(values[size_t(i)]);
    }
    static QString shown(F &screen, int field) { return screen.field(field)->inputLine()->text(); }
};

TEST_F(FiscalReportTest, ItOpensOnLastYearAndSendsIt)
{
    F screen;
    QSignalSpy report(&screen, &F::signalStartFiscalReport);
    const QStringList texts{"24", "01", "01", "24", "12", "31"};
    for (int i = 0; i < F::FieldCount; ++i)
        EXPECT_EQ(shown(screen, i), texts.at(i)) << i;
    EXPECT_EQ(screen.currentField(), 0);
    EXPECT_EQ(screen.field(0)->lineWidth(), 4) << "field 0 active";
    EXPECT_EQ(screen.field(1)->lineWidth(), 0);
    screen.slotValidateDates();
    ASSERT_EQ(report.count(), 1);
    EXPECT_EQ(report.at(0).at(0).toDate(), QDate(2024, 1, 1));
    EXPECT_EQ(report.at(0).at(1).toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(screen.resultText(), QStringLiteral("Отчет с 01.01.2024 по 31.12.2024"));
    EXPECT_TRUE(screen.errorText().isEmpty());
}

TEST_F(FiscalReportTest, ThePeriodCheckAsATable)
{
    const struct
    {
        std::array<int, 6> fields;
        bool sent;
        const char *error;
        QDate start, end;
    } cases[] = {
        {{25, 3, 10, 25, 3, 10}, true, "", QDate(2025, 3, 10), QDate(2025, 3, 10)},
        {{25, 3, 10, 25, 3, 9}, false, kOrderError, {}, {}},
        // In 2025 a two-digit 75 is 1975 and 74 is 2074.
        {{75, 1, 1, 74, 12, 31}, true, "", QDate(1975, 1, 1), QDate(2074, 12, 31)},
        {{74, 1, 1, 75, 1, 1}, false, kOrderError, {}, {}},
        {{24, 2, 29, 24, 3, 1}, true, "", QDate(2024, 2, 29), QDate(2024, 3, 1)},
        // Dates that do not exist, whichever end holds them.
        {{25, 4, 31, 25, 5, 1}, false, kNoSuchDate, {}, {}},
        {{25, 2, 29, 25, 3, 1}, false, kNoSuchDate, {}, {}},
        {{25, 1, 1, 25, 11, 31}, false, kNoSuchDate, {}, {}},
        // 29 February 2000 exists; that end is refused for its order only.
        {{25, 1, 1, 0, 2, 29}, false, kOrderError, {}, {}},
    };
    for (const auto &c : cases) {
        F screen;
        QSignalSpy report(&screen, &F::signalStartFiscalReport);
        screen.slotValidateDates(); // a shown result that a refusal must empty
        report.clear();
        setDates(screen, c.fields);
        screen.slotValidateDates();
        const QString what = QStringLiteral("%1.%2.%3-%4.%5.%6")
                                 .arg(c.fields[0]).arg(c.fields[1]).arg(c.fields[2])
                                 .arg(c.fields[3]).arg(c.fields[4]).arg(c.fields[5]);
        ASSERT_EQ(report.count(), c.sent ? 1 : 0) << what.toStdString();
        EXPECT_EQ(screen.errorText(), QString::fromUtf8(c.error)) << what.toStdString();
        if (c.sent) {
            EXPECT_EQ(report.at(0).at(0).toDate(), c.start);
            EXPECT_EQ(report.at(0).at(1).toDate(), c.end);
            EXPECT_EQ(screen.resultText(), QStringLiteral("Отчет с %1 по %2")
                                               .arg(c.start.toString("dd.MM.yyyy"), c.end.toString("dd.MM.yyyy")));
        } else {
            EXPECT_TRUE(screen.resultText().isEmpty()) << what.toStdString();
        }
    }
}

TEST_F(FiscalReportTest, TheTypedDigitsCountWhicheverWayTheCheckIsReached)
{
    // Return on the line, then "Далее" of the touch layout.
    for (const bool touch : {false, true}) {
        F screen(nullptr, Qt::WindowFlags(), touch);
        QSignalSpy report(&screen, &F::signalStartFiscalReport);
        screen.slotRight();
        screen.slotRight();
        ASSERT_EQ(screen.currentField(), int(F::StartDay));
        QLineEdit *day = screen.field(F::StartDay)->inputLine();
        day->selectAll();
        QTest::keyClicks(day, QStringLiteral("15"));
        if (touch) {
            QPushButton *next = nullptr;
            for (QPushButton *b : screen.findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("Далее"))
                    next = b;
            ASSERT_NE(next, nullptr);
            next->click();
        } else {
            QTest::keyClick(day, Qt::Key_Return);
        }
        ASSERT_EQ(report.count(), 1) << touch;
        EXPECT_EQ(report.at(0).at(0).toDate(), QDate(2024, 1, 15)) << touch;

        // A typed day 0 is no date.
        day->selectAll();
        QTest::keyClicks(day, QStringLiteral("0"));
        QTest::keyClick(day, Qt::Key_Enter);
        EXPECT_EQ(report.count(), 1) << touch;
        EXPECT_EQ(screen.errorText(), QString::fromUtf8(kNoSuchDate)) << touch;
        EXPECT_TRUE(screen.resultText().isEmpty()) << touch;
    }
}

TEST_F(FiscalReportTest, StepsWrapAndTheDayFollowsTheMonth)
{
    for (const int yy : {24, 23}) {
        F screen;
        setDates(screen, {yy, 3, 31, 25, 12, 31});
        screen.slotRight(); // to the start month; leaving the year sets the day's maximum to March's
        EXPECT_EQ(screen.field(F::StartDay)->maximum(), 31);
        screen.slotDown();
        EXPECT_EQ(shown(screen, F::StartMonth), QStringLiteral("02"));
        EXPECT_EQ(screen.field(F::StartDay)->value(), yy == 24 ? 29 : 28) << yy;
        EXPECT_EQ(shown(screen, F::StartDay), yy == 24 ? QStringLiteral("29") : QStringLiteral("28"));
        screen.slotUp();
        EXPECT_EQ(screen.field(F::StartDay)->maximum(), 31) << "March again";
        EXPECT_EQ(screen.field(F::StartDay)->value(), yy == 24 ? 29 : 28) << "the day itself stays";
    }

    F screen;
    setDates(screen, {24, 1, 1, 24, 12, 1});
    for (int i = 0; i < 4; ++i)
        screen.slotRight();
    ASSERT_EQ(screen.currentField(), int(F::EndMonth));
    screen.slotUp();
    EXPECT_EQ(shown(screen, F::EndMonth), QStringLiteral("01")) << "12 up gives 1";
    screen.slotRight();
    screen.slotDown();
    EXPECT_EQ(shown(screen, F::EndDay), QStringLiteral("31")) << "1 down gives the maximum";
    screen.slotRight();
    EXPECT_EQ(screen.currentField(), int(F::StartYear)) << "right from the end day";
    screen.slotLeft();
    EXPECT_EQ(screen.currentField(), int(F::EndDay)) << "left from the start year";
    screen.slotLeft();
    screen.slotLeft();
    screen.field(F::EndMonth)->setValue(4);
    screen.slotRight(); // leaving the end year: April's 30 days
    screen.slotRight();
    EXPECT_EQ(screen.field(F::EndDay)->maximum(), 30);
    EXPECT_EQ(shown(screen, F::EndDay), QStringLiteral("30")) << "31 dropped to April's last day";
    screen.slotUp();
    EXPECT_EQ(shown(screen, F::EndDay), QStringLiteral("01"));
    screen.slotDown();
    EXPECT_EQ(shown(screen, F::EndDay), QStringLiteral("30"));
}

TEST_F(FiscalReportTest, ArrowKeysStepAndASecondEntryKeepsTheDates)
{
    F screen;
    QLineEdit *year = screen.field(F::StartYear)->inputLine();
    QTest::keyClick(year, Qt::Key_Up);
    EXPECT_EQ(shown(screen, F::StartYear), QStringLiteral("25"));
    QTest::keyClick(year, Qt::Key_Right);
    EXPECT_EQ(screen.currentField(), int(F::StartMonth));
    QTest::keyClick(screen.field(F::StartMonth)->inputLine(), Qt::Key_Down);
    EXPECT_EQ(shown(screen, F::StartMonth), QStringLiteral("12"));
    screen.slotValidateDates();
    EXPECT_FALSE(screen.errorText().isEmpty());

    screen.reset();
    EXPECT_EQ(screen.currentField(), 0);
    EXPECT_EQ(screen.field(F::StartYear)->lineWidth(), 4);
    EXPECT_EQ(screen.field(F::StartMonth)->lineWidth(), 0);
    EXPECT_TRUE(screen.field(F::StartMonth)->inputLine()->isReadOnly());
    EXPECT_TRUE(screen.errorText().isEmpty());
    EXPECT_TRUE(screen.resultText().isEmpty());
    EXPECT_EQ(shown(screen, F::StartYear), QStringLiteral("25"));
    EXPECT_EQ(shown(screen, F::StartMonth), QStringLiteral("12"));
}

TEST_F(FiscalReportTest, TheTouchRowAndBack)
{
    F screen(nullptr, Qt::WindowFlags(), true);
    QStringList texts;
    for (QPushButton *b : screen.findChildren<QPushButton *>()) {
        texts << b->text();
        EXPECT_GE(b->minimumHeight(), 60);
    }
    EXPECT_EQ(texts.size(), 6);
    for (const char *t : {"Назад", "Влево", "Вверх", "Вниз", "Вправо", "Далее"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EscapeCounter escapes;
    screen.installEventFilter(&escapes);
    screen.slotBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    EXPECT_TRUE(F().findChildren<QPushButton *>().isEmpty());
}

TEST(FramedIntEditTest, RangeValueAndSteps)
{
    FramedIntEdit edit(QStringLiteral("ДЕНЬ"));
    QIntValidator validator;
    edit.setValidator(&validator);
    EXPECT_EQ(edit.inputLine()->text(), QStringLiteral("00"));
    EXPECT_EQ(edit.inputLine()->maxLength(), 2);
    edit.setRange(1, 31);
    EXPECT_EQ(edit.value(), 1) << "raised to the minimum";
    EXPECT_EQ(validator.bottom(), 1);
    EXPECT_EQ(validator.top(), 31);
    edit.setValue(32);
    EXPECT_EQ(edit.value(), 1) << "out of range changes nothing";
    edit.setValue(30);
    edit.setMaximum(28);
    EXPECT_EQ(edit.value(), 28);
    EXPECT_EQ(edit.inputLine()->text(), QStringLiteral("28"));
    EXPECT_EQ(validator.top(), 31) << "the validator keeps its range";
    edit.increment();
    EXPECT_EQ(edit.value(), 1);
    edit.decrement();
    EXPECT_EQ(edit.value(), 28);
    edit.inputLine()->setText(QStringLiteral("x"));
    edit.slotSetValue();
    EXPECT_EQ(edit.value(), 0) << "not a number, no range check";
    edit.setActive(true);
    EXPECT_FALSE(edit.inputLine()->isReadOnly());
    EXPECT_EQ(edit.lineWidth(), 4);
    edit.inputLine()->setText(QStringLiteral("07"));
    edit.setActive(false);
    EXPECT_EQ(edit.value(), 7);
    EXPECT_TRUE(edit.inputLine()->isReadOnly());
    EXPECT_EQ(edit.lineWidth(), 0);
}

} // namespace

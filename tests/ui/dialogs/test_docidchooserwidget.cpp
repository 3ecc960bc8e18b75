// The document search form: its four stepped fields, the request it sends
// for typed, keyed and scanned ids, and what a reset puts back.

#include "todayfixture.h"
#include "ui/escapecounter.h"

#include "ui/dialogs/datespinner.h"
#include "ui/dialogs/docchoosewidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/framedlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Field = DocChooseWidget::Field;

// The arguments of signalGetDocument in their order. A field left on "ВСЕ" arrives as an empty
// shift or as -1 for cash and number. The source is 0 for the server and 1 for the report file.
struct Request
{
    QString shift;
    int cash;
    int number;
    int fourth;
    QString receiptId;
    int source;
};

// Reads the arguments by position, so a change in the signal's parameter order has to be followed
// here and in Request.
Request request(const QList<QVariant> &args)
{
    return {args.at(0).toString(), args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(),
            args.at(4).toString(), int(args.at(5).value<DocFacility::DataSource>())};
}

// Compares field by field, so a failure names the argument that differs. The fourth argument is
// checked against 0 for each request.
void expectRequest(const QList<QVariant> &args, const Request &want)
{
    const Request got = request(args);
    EXPECT_EQ(got.shift, want.shift);
    EXPECT_EQ(got.cash, want.cash);
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(got.fourth, 0);
    EXPECT_EQ(got.receiptId, want.receiptId);
    EXPECT_EQ(got.source, want.source);
}

class DocIdChooserTest : public FixedToday
{
protected:
    // Today is fixed before a test builds its form, because the form takes its base day when it is
    // constructed.
    void SetUp() override { setToday(QDate(2021, 12, 25)); }
};

// One walk along a field's ring: U = Up (backward), D = Down (forward), each
// followed by the text the field then shows.
struct Walk
{
    const char *name;
    // The position of the field, which is also the number of steps to the right that lead to it
    // from the first one.
    int field;
    // Prepares the form while it still stands on the first field, before the walk moves to its
    // own.
    std::function<void(DocIdChooserWidget &)> setup;
    // A third code, '=', presses nothing and only checks the text the field starts with.
    std::vector<std::pair<char, const char *>> steps;
};

// The ring has 44 places: the base day, the 42 days before it and "ВСЕ". Counting back 42 days
// from 25-12-2021 gives 13-11-2021, the "211113" at the far end.
TEST_F(DocIdChooserTest, TheDateRingAroundTheBaseDay)
{
    DocIdChooserWidget form;
    DocChooseWidget *panel = form.filterPanel();
    ASSERT_EQ(panel->fieldText(Field::ShiftField), QStringLiteral("ВСЕ"));
    // Up from "ВСЕ" is the base day, then a day back at a time to 42 days before.
    for (int i = 0; i < 43; ++i) {
        form.slotUp();
        EXPECT_EQ(panel->fieldText(Field::ShiftField), QDate(2021, 12, 25).addDays(-i).toString("yyMMdd")) << i;
    }
    EXPECT_EQ(panel->fieldText(Field::ShiftField), QStringLiteral("211113"));
    // One step past the oldest day closes the ring at "ВСЕ", and a step down from there returns to
    // the oldest day.
    form.slotUp();
    EXPECT_EQ(panel->fieldText(Field::ShiftField), QStringLiteral("ВСЕ"));
    form.slotDown();
    EXPECT_EQ(panel->fieldText(Field::ShiftField), QStringLiteral("211113"));
    EXPECT_EQ(panel->shiftText(), QStringLiteral("211113"));
}

TEST_F(DocIdChooserTest, RingsOfTheOtherFieldsAsTheyStep)
{
    // Without named values a ring starts at its first entry: for dates that is the oldest day, so
    // "211113" comes first and one step up wraps to the base day "211225". From 01-03-2000 the 42
    // days lead back to 19-01-2000 and pass 29-02, as 2000 is a leap year. Cash numbers are
    // ordered 1, 9, 10, where sorting them as text would give 1, 10, 9; types keep the order they
    // were given in.
    const Walk walks[] = {
        {"date without named values", Field::ShiftField,
         [](DocIdChooserWidget &f) { f.setShift(QStringLiteral("211225"), false); },
         {{'=', "211113"}, {'U', "211225"}, {'U', "211224"}, {'D', "211225"}, {'D', "211113"}, {'U', "211225"}}},
        {"leap-year base", Field::ShiftField, [](DocIdChooserWidget &f) { f.setShift(QStringLiteral("000301")); },
         {{'=', "ВСЕ"}, {'D', "000119"}, {'U', "ВСЕ"}, {'U', "000301"}, {'U', "000229"}}},
        {"a base in the 1900s", Field::ShiftField, [](DocIdChooserWidget &f) { f.setShift(QStringLiteral("320101"), false); },
         {{'=', "311120"}, {'U', "320101"}}},
        {"cash numbers sorted by value", Field::CashField,
         [](DocIdChooserWidget &f) { f.setCashList({"10", "9", "1"}); },
         {{'=', "ВСЕ"}, {'D', "1"}, {'D', "9"}, {'D', "10"}, {'D', "ВСЕ"}, {'U', "10"}, {'U', "9"}}},
        {"cash numbers without named values", Field::CashField,
         [](DocIdChooserWidget &f) { f.setCashList({"3"}, false); }, {{'=', "3"}, {'D', "3"}, {'U', "3"}}},
        {"numbers up to 999", Field::NumberField, [](DocIdChooserWidget &) {},
         {{'=', "ВСЕ"}, {'U', "999"}, {'U', "998"}, {'D', "999"}, {'D', "ВСЕ"}, {'D', "1"}, {'U', "ВСЕ"}}},
        {"numbers without named values", Field::NumberField, [](DocIdChooserWidget &f) { f.setDocsNum(3, false); },
         {{'=', "1"}, {'U', "3"}, {'D', "1"}, {'D', "2"}}},
        {"a maximum of 0 is 9999", Field::NumberField, [](DocIdChooserWidget &f) { f.setDocsNum(0); },
         {{'=', "ВСЕ"}, {'U', "9999"}}},
        {"types unsorted", Field::TypeField, [](DocIdChooserWidget &f) { f.setTypesList({"Б", "А"}); },
         {{'=', "ВСЕ"}, {'D', "Б"}, {'D', "А"}, {'D', "ВСЕ"}}},
        {"a field with only its named value", Field::TypeField, [](DocIdChooserWidget &) {},
         {{'=', "ВСЕ"}, {'D', "ВСЕ"}, {'U', "ВСЕ"}}},
        {"a field with neither keeps its text", Field::TypeField,
         [](DocIdChooserWidget &f) { f.setTypesList({}, false); }, {{'=', ""}, {'D', ""}, {'U', ""}}},
    };
    for (const Walk &w : walks) {
        // A new form for each walk, so no setting or position is left over from the one before.
        DocIdChooserWidget form;
        w.setup(form);
        DocChooseWidget *panel = form.filterPanel();
        for (int i = 0; i < w.field; ++i)
            form.slotRight();
        ASSERT_EQ(panel->currentField(), w.field) << w.name;
        int n = 0;
        for (const auto &step : w.steps) {
            if (step.first == 'U')
                form.slotUp();
            else if (step.first == 'D')
                form.slotDown();
            // Compared after each step, the '=' ones included, so a failure shows the exact place
            // where a ring goes wrong.
            EXPECT_EQ(panel->fieldText(w.field), QString::fromUtf8(step.second)) << w.name << ", step " << n;
            ++n;
        }
    }
}

// Two-digit years up to 31 belong to the 2000s and those from 32 on to the 1900s: "311231" is 2031
// and "320101" is 1932. "000229" exists because 2000 is a leap year, while "010229" does not and
// gives an invalid date, as do texts that are too short, hold a letter or are empty.
TEST_F(DocIdChooserTest, TheCenturyRuleOfShiftTexts)
{
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"211225", QDate(2021, 12, 25)}, {"311231", QDate(2031, 12, 31)}, {"320101", QDate(1932, 1, 1)},
        {"991231", QDate(1999, 12, 31)}, {"000229", QDate(2000, 2, 29)},  {"010229", QDate()},
        {"2112", QDate()},               {"21122a", QDate()},             {"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateSpinner::dateFromText(QString::fromLatin1(c.text)), c.date) << c.text;
}

// The four fields form a ring of their own: Left from the first reaches the last, and Right leads
// back to the first. The second Right then makes field 1 current, the only one highlighted and
// with a frame 4 wide.
TEST_F(DocIdChooserTest, FieldsWrapAndTheCurrentFrameIsHighlighted)
{
    DocIdChooserWidget form;
    DocChooseWidget *panel = form.filterPanel();
    QTest::keyClick(form.inputLine(), Qt::Key_Left);
    EXPECT_EQ(panel->currentField(), int(Field::TypeField));
    QTest::keyClick(form.inputLine(), Qt::Key_Right);
    EXPECT_EQ(panel->currentField(), int(Field::ShiftField));
    QTest::keyClick(form.inputLine(), Qt::Key_Right);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->fieldFrame(i)->isHighlighted(), i == 1) << i;
        EXPECT_EQ(panel->fieldFrame(i)->lineWidth(), i == 1 ? 4 : 0) << i;
    }
    // The arrows step the field and never reach the line.
    QTest::keyClick(form.inputLine(), Qt::Key_Down);
    EXPECT_EQ(panel->fieldText(Field::CashField), QStringLiteral("ВСЕ")) << "no cash numbers yet";
    QTest::keyClick(form.inputLine(), Qt::Key_Right);
    QTest::keyClick(form.inputLine(), Qt::Key_Down);
    // Down from "ВСЕ" enters the number ring at its lowest value, 1.
    EXPECT_EQ(panel->fieldText(Field::NumberField), QStringLiteral("1"));
    EXPECT_TRUE(form.inputLine()->text().isEmpty());
}

TEST_F(DocIdChooserTest, TheRequestForTypedScannedAndResetInput)
{
    DocIdChooserWidget form;
    // Each request is taken out of the spy as it is checked, so a count of 1 means exactly one new
    // request.
    QSignalSpy spy(&form, &DocIdChooserWidget::signalGetDocument);
    form.setCashList({"4", "2"});

    // Typed with fields set: date a day before the base, cash 2, number 1.
    form.slotUp();
    // The first step up gives the base day 211225, the second 211224. Cash numbers 4 and 2 are
    // sorted, so one step down from "ВСЕ" gives 2.
    form.slotUp();
    form.slotRight();
    form.slotDown();
    form.slotRight();
    form.slotDown();
    // The validator refuses the letter as it is typed, which leaves "1234" in the line.
    QTest::keyClicks(form.inputLine(), QStringLiteral("12a34"));
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"211224", 2, 1, 0, "1234", 0});
    EXPECT_EQ(form.inputLine()->text(), QStringLiteral("1234")) << "the keyboard form keeps the text";

    // A scanned code goes unchanged, without the fields.
    form.setDataSource(DocFacility::DS_REPORT_FILE);
    // The scan bypasses the validator, so letters and a dash come through. The date, cash and
    // number set above are left out of the request but stay set in the form.
    form.slotEditingFinished(QStringLiteral("AB-0012x"));
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"", -1, -1, 0, "AB-0012x", 1});

    // An empty scan is the typed text.
    form.slotEditingFinished(QString());
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"211224", 2, 1, 0, "1234", 1});

    form.reset();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.filterPanel()->fieldText(i), QStringLiteral("ВСЕ")) << i;
    EXPECT_EQ(form.filterPanel()->currentField(), 0);
    EXPECT_EQ(form.dataSource(), DocFacility::DS_SERVER);
    // The keypad's Enter submits just like Return. The empty id shows that the reset has also
    // cleared the typed text.
    QTest::keyClick(form.inputLine(), Qt::Key_Enter);
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"", -1, -1, 0, "", 0});
}

TEST_F(DocIdChooserTest, TheValidatorAndItsPatterns)
{
    DocIdChooserWidget form;
    QSignalSpy spy(&form, &DocIdChooserWidget::signalGetDocument);
    QTest::keyClicks(form.inputLine(), QStringLiteral("12345678901234"));
    // Fourteen digits are typed, and the last one is refused.
    EXPECT_EQ(form.inputLine()->text(), QStringLiteral("1234567890123")) << "at most 13 digits";
    form.inputLine()->clear();

    // A text is accepted when the whole of it matches any one of the patterns. While it is only
    // the beginning of a match it may stay in the line, but the line edit does not report Return
    // for it: "ab1" sends nothing, "ab123" does.
    form.setValidatorPattern({QStringLiteral("[A-Z]{2}\\d{3}"), QStringLiteral("\\d{2}-\\d{2}")});
    QTest::keyClicks(form.inputLine(), QStringLiteral("ab1"));
    EXPECT_EQ(form.inputLine()->text(), QStringLiteral("ab1")) << "a start of a pattern can be typed";
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0) << "not a whole match";
    QTest::keyClicks(form.inputLine(), QStringLiteral("23"));
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(4).toString(), QStringLiteral("ab123")) << "any letter case";
    form.inputLine()->clear();
    QTest::keyClicks(form.inputLine(), QStringLiteral("12-34"));
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(4).toString(), QStringLiteral("12-34"));
}

TEST_F(DocIdChooserTest, TheTouchFormEmptiesItsLineAfterEachRequest)
{
    // The third argument selects the touch layout, which brings the number pad and the buttons.
    DocIdChooserWidget form(nullptr, Qt::WindowFlags(), true);
    ASSERT_NE(form.numPad(), nullptr);
    QSignalSpy spy(&form, &DocIdChooserWidget::signalGetDocument);
    form.numPad()->setText(QStringLiteral("77"));
    // The pad's signals are emitted by hand in place of taps: the current number is copied into
    // the form's line, and signalDone submits it.
    emit form.numPad()->signalCurrentNumber(QStringLiteral("77"));
    EXPECT_EQ(form.inputLine()->text(), QStringLiteral("77"));
    emit form.numPad()->signalDone();
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"", -1, -1, 0, "77", 0});
    EXPECT_TRUE(form.inputLine()->text().isEmpty());
    // The pad has to be emptied together with the line, or the next digits would be added to the
    // old number.
    EXPECT_TRUE(form.numPad()->text().isEmpty());

    // "Далее" submits whatever the line holds; Return only an accepted text.
    const auto buttons = form.findChildren<QPushButton *>();
    QStringList texts;
    QPushButton *next = nullptr;
    // The buttons are found by their captions, so a changed caption makes this test fail.
    for (QPushButton *b : buttons) {
        texts << b->text();
        if (b->text() == QStringLiteral("Далее"))
            next = b;
    }
    for (const char *t : {"Назад", "Влево", "Вверх", "Вниз", "Вправо", "Далее"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->minimumHeight(), 60);
    // setText does not go through the validator, so the line can hold "x1", which typing would not
    // allow.
    form.inputLine()->setText(QStringLiteral("x1"));
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0);
    next->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(4).toString(), QStringLiteral("x1"));
    EXPECT_TRUE(form.inputLine()->text().isEmpty());

    DocIdChooserWidget keyboard;
    EXPECT_EQ(keyboard.numPad(), nullptr);
    EXPECT_TRUE(keyboard.findChildren<QPushButton *>().isEmpty());
}

TEST_F(DocIdChooserTest, ACorrectionSearchAndTheResetAfterIt)
{
    DocIdChooserWidget form;
    QSignalSpy spy(&form, &DocIdChooserWidget::signalGetDocument);
    EXPECT_EQ(form.title(), QStringLiteral("Выберите чек"));
    // What the window does before a correction receipt.
    form.setShift(QStringLiteral("211225"), false);
    form.setCashList({QStringLiteral("7")}, false);
    form.setTitle(QStringLiteral("Выберите чек для создания чека коррекции"));
    form.setDataSource(DocFacility::DS_REPORT_FILE);
    EXPECT_EQ(form.filterPanel()->fieldText(Field::ShiftField), QStringLiteral("211113"));
    EXPECT_EQ(form.filterPanel()->fieldText(Field::CashField), QStringLiteral("7"));
    form.slotUp();
    // Called without a text this acts like an empty scan and sends the fields. The number was left
    // on "ВСЕ" and so goes out as -1.
    form.slotEditingFinished();
    ASSERT_EQ(spy.count(), 1);
    expectRequest(spy.takeFirst(), {"211225", 7, -1, 0, "", 1});
    EXPECT_EQ(form.title(), QStringLiteral("Выберите чек для создания чека коррекции"));

    // Sending a request keeps the title, source and fields; it takes the reset to bring back the
    // ordinary search, "ВСЕ" included.
    form.reset();
    EXPECT_EQ(form.title(), QStringLiteral("Выберите чек"));
    EXPECT_EQ(form.dataSource(), DocFacility::DS_SERVER);
    EXPECT_EQ(form.filterPanel()->fieldText(Field::ShiftField), QStringLiteral("ВСЕ"));
    EXPECT_EQ(form.filterPanel()->fieldText(Field::CashField), QStringLiteral("ВСЕ"));
}

TEST_F(DocIdChooserTest, BackPostsEscapeToTheForm)
{
    DocIdChooserWidget form(nullptr, Qt::WindowFlags(), true);
    EscapeCounter escapes;
    form.installEventFilter(&escapes);
    // Escape is only queued, so it arrives once the event loop runs. The pad's back signal takes
    // the same way, which brings the count to 2.
    form.slotBack();
    EXPECT_EQ(escapes.count, 0) << "posted, not sent";
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    emit form.numPad()->signalBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 2);
}

TEST_F(DocIdChooserTest, TheResetTakesTodayFromTheInjectedClock)
{
    DocIdChooserWidget form;
    form.slotUp();
    EXPECT_EQ(form.filterPanel()->fieldText(Field::ShiftField), QStringLiteral("211225"));
    // Moving the clock is followed by a reset, which takes the new day as base. The next step back
    // from 01-03-2022 is 28-02, as 2022 is not a leap year.
    setToday(QDate(2022, 3, 1));
    form.reset();
    form.slotUp();
    EXPECT_EQ(form.filterPanel()->fieldText(Field::ShiftField), QStringLiteral("220301"));
    form.slotUp();
    EXPECT_EQ(form.filterPanel()->fieldText(Field::ShiftField), QStringLiteral("220228"));
}

} // namespace

/*
 * Checks the pay widget from the cashier's side: a screen record goes in through setScreen(), keys
 * or a click follow, and signalAnswerReady must carry the right item, text and sign. A table of
 * key sequences covers menus, input lines and plain text screens. The page tests then look at
 * which blocks the mask shows, where the focus goes, and how labels are reused when one screen
 * follows another.
 */
#include "cardpayment/extlabellineedit.h"
#include "cardpayment/extlinesblock.h"
#include "cardpayment/extmenublock.h"
#include "cardpayment/extpaywidget.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One emission of signalAnswerReady. item is -1 unless a menu item was chosen; sign is 0 for
// cancel, 1 for a text and 2 for an item.
struct Answer
{
    int item;
    QString text;
    int sign;
    bool operator==(const Answer &o) const { return item == o.item && text == o.text && sign == o.sign; }
};

// GoogleTest finds this by argument-dependent lookup and prints failed comparisons with it, so it
// has to stay in the namespace of Answer.
void PrintTo(const Answer &a, std::ostream *os) { *os << a.item << " '" << a.text.toStdString() << "' " << a.sign; }

ScrnParams menuScreen(const QStringList &items)
{
    ScrnParams s;
    s.title = QStringLiteral("Меню");
    s.menuItems = items;
    // Title, 1, plus menu, 8.
    s.visibleBlocks = 9;
    return s;
}

ScrnParams inputScreen(const QString &text, const QString &pattern)
{
    ScrnParams s;
    s.title = QStringLiteral("Ввод");
    s.inputText = text;
    s.inputPattern = pattern;
    // Title, 1, lines, 2, and input, 4.
    s.visibleBlocks = 7;
    return s;
}

ScrnParams linesScreen()
{
    ScrnParams s;
    s.title = QStringLiteral("Ждите");
    s.textLines = QStringList{QStringLiteral("Связь с банком")};
    s.visibleBlocks = 3;
    return s;
}

struct KeyCase
{
    const char *what;
    ScrnParams screen;
    QList<Qt::Key> keys;
    QList<Answer> answers;
    int current; // the highlighted item afterwards, -1: not checked
};

class ExtPayWidgetTest : public ::testing::TestWithParam<KeyCase>
{
protected:
    void SetUp() override
    {
        widget.resize(600, 440);
        widget.show();
        // Without an active window no widget has the keyboard focus, and press() would not reach
        // the input line.
        QApplication::setActiveWindow(&widget);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }
    QList<Answer> answersOf(QSignalSpy &spy)
    {
        QList<Answer> out;
        for (const QList<QVariant> &a : spy)
            out << Answer{a.at(0).toInt(), a.at(1).toString(), int(a.at(2).value<PayScreen::ScreenAnswerSign>())};
        return out;
    }
    // Keys go where the keyboard is, as the cashier's would.
    void press(Qt::Key key)
    {
        // Looked up for each key, since a screen or an earlier key may move the focus. The widget
        // itself takes the key when nothing has the focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &widget;
        QTest::keyClick(target, key);
    }

    ExtPayWidget widget;
};

TEST_P(ExtPayWidgetTest, KeysGiveTheAnswer)
{
    const KeyCase &c = GetParam();
    // The spy can store the sign only if its type is known to the meta-object system, so
    // registration precedes the spy.
    qRegisterMetaType<PayScreen::ScreenAnswerSign>();
    widget.setScreen(c.screen);
    // Made after setScreen(), so only answers caused by the keys are collected. The whole list is
    // compared below: an extra answer fails the case just as a missing one does.
    QSignalSpy spy(&widget, &ExtPayWidget::signalAnswerReady);
    for (Qt::Key key : c.keys)
        press(key);
    EXPECT_EQ(answersOf(spy), c.answers) << c.what;
    if (c.current >= 0) {
        EXPECT_EQ(widget.menuBlock()->currentIndex(), c.current) << c.what;
    }
}

// An empty string in a menu hides its place but keeps its number: with A, an empty one and C, the
// digits 0 and 2 work and 1 does nothing.
const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C");

// The highlight starts at the first visible item and moves over visible ones only, wrapping at
// both ends: Down twice in A, hidden, C goes 0, 2, 0. On an input line, Return gives the text with
// sign 1, but an empty line counts as a cancel. A text that does not fit the pattern gives no
// answer at all and leaves the screen waiting. The first key typed replaces the initial text, so
// 55 followed by 7 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Screens, ExtPayWidgetTest,
    ::testing::Values(
        KeyCase{"a digit chooses its item", menuScreen({A, B, C}), {Qt::Key_2}, {{2, QString(), 2}}, 2},
        KeyCase{"Down skips the hidden item", menuScreen({A, QString(), C}), {Qt::Key_Down, Qt::Key_Return},
                {{2, QString(), 2}}, 2},
        KeyCase{"Down wraps to the first", menuScreen({A, QString(), C}), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter},
                {{0, QString(), 2}}, 0},
        KeyCase{"Up wraps to the last", menuScreen({A, B, QString(), QString()}), {Qt::Key_Up, Qt::Key_Return},
                {{1, QString(), 2}}, 1},
        KeyCase{"the digit of a hidden item does nothing", menuScreen({A, QString(), C}), {Qt::Key_1}, {}, 0},
        KeyCase{"one visible item: arrows stay, Enter chooses", menuScreen({QString(), B}),
                {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, {{1, QString(), 2}}, 1},
        KeyCase{"Escape in the menu cancels", menuScreen({A, B}), {Qt::Key_Escape}, {{-1, QString(), 0}}, -1},
        KeyCase{"Escape on the input line cancels", inputScreen(QStringLiteral("12"), QStringLiteral("\\d*")),
                {Qt::Key_Escape}, {{-1, QString(), 0}}, -1},
        KeyCase{"Escape on lines that ask nothing does nothing", linesScreen(), {Qt::Key_Escape}, {}, -1},
        KeyCase{"an empty menu: digits, arrows, Enter do nothing; Escape cancels", menuScreen({}),
                {Qt::Key_0, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}, {{-1, QString(), 0}}, -1},
        KeyCase{"Return on an empty input cancels", inputScreen(QString(), QString()), {Qt::Key_Return},
                {{-1, QString(), 0}}, -1},
        KeyCase{"typed digits are the text", inputScreen(QString(), QString()),
                {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Return}, {{-1, QStringLiteral("123"), 1}}, -1},
        KeyCase{"the initial text is replaced by typing", inputScreen(QStringLiteral("55"), QString()),
                {Qt::Key_7, Qt::Key_Enter}, {{-1, QStringLiteral("7"), 1}}, -1},
        KeyCase{"a text off the pattern is not taken", inputScreen(QStringLiteral("12a"), QStringLiteral("[0-9]{1,12}")),
                {Qt::Key_Return}, {}, -1},
        KeyCase{"the pattern refuses a letter typed", inputScreen(QString(), QStringLiteral("[0-9]{1,12}")),
                {Qt::Key_4, Qt::Key_A, Qt::Key_Return}, {{-1, QStringLiteral("4"), 1}}, -1}));

TEST(ExtPayWidgetPage, TheMaskShowsTheBlocksAndTheInputTakesTheKeyboard)
{
    ExtPayWidget widget;
    widget.show();
    QApplication::setActiveWindow(&widget);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    ScrnParams s;
    s.title = QStringLiteral("Сумма");
    // Lines and menu items are filled in although the mask leaves them out: the mask decides what
    // is shown, not the contents.
    s.textLines = QStringList{QStringLiteral("невидимая")};
    s.menuItems = QStringList{A};
    s.inputLabel = QStringLiteral("RUB");
    // True means the typed text is masked: the line edit goes to Password mode.
    s.echoMode = true;
    // Title, 1, plus input, 4.
    s.visibleBlocks = 5;
    widget.setScreen(s);
    EXPECT_TRUE(widget.titleBlock()->isVisible());
    EXPECT_TRUE(widget.inputBlock()->isVisible());
    EXPECT_FALSE(widget.linesBlock()->isVisible());
    EXPECT_FALSE(widget.menuBlock()->isVisible());
    EXPECT_TRUE(widget.inputLine()->hasFocus());
    EXPECT_EQ(widget.inputLine()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget.inputBlock()->labelText(), QStringLiteral("RUB"));
    // The same widget gets a second screen, which must undo the masking and hide the input block
    // left from the first.
    s.echoMode = false;
    s.visibleBlocks = 3;
    widget.setScreen(s);
    EXPECT_EQ(widget.inputLine()->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(widget.inputBlock()->isVisible());
    EXPECT_TRUE(widget.linesBlock()->isVisible());
}

TEST(ExtPayWidgetPage, LinesAndItemsAreReusedAndTheRestHidden)
{
    // Never shown, so isVisible() would be false for every child; the item checks below ask
    // isHidden() instead.
    ExtPayWidget widget;
    ScrnParams s;
    s.textLines = QStringList{QString(), QStringLiteral("Операция выполняется")};
    widget.setScreen(s);
    EXPECT_EQ(widget.shownLines(), QStringList{QStringLiteral("Операция выполняется")});
    s.textLines = QStringList{A, B, C};
    widget.setScreen(s);
    // The labels made for three lines stay. If the spare two were not hidden, B and C of the
    // previous screen would still be read out here.
    s.textLines = QStringList{B};
    widget.setScreen(s);
    EXPECT_EQ(widget.shownLines(), QStringList{B});

    widget.setScreen(menuScreen({A, QString(), C}));
    ExtMenuBlock *menu = widget.menuBlock();
    // An empty item between others counts as a place, hence three items with two visible. Empty
    // items at the end are cut off, so A, B and two empty ones make a count of 2 further down.
    EXPECT_EQ(menu->itemCount(), 3);
    EXPECT_EQ(menu->visibleItemCount(), 2);
    ASSERT_NE(menu->itemLabel(2), nullptr);
    EXPECT_EQ(menu->itemLabel(0)->header(), QStringLiteral("0"));
    EXPECT_EQ(menu->itemLabel(2)->header(), QStringLiteral("2"));
    EXPECT_TRUE(menu->itemLabel(1)->isHidden());
    EXPECT_EQ(menu->itemLabel(0)->frameWidth(), 2) << "the first item is highlighted";
    widget.setScreen(menuScreen({A, B, QString(), QString()}));
    EXPECT_EQ(menu->itemCount(), 2);
    // The label outlives the shorter menu and is only hidden, so a pointer to it stays valid.
    EXPECT_TRUE(menu->itemLabel(2)->isHidden());
    widget.setScreen(menuScreen({}));
    EXPECT_FALSE(menu->isActive());
}

TEST(ExtPayWidgetPage, ATouchOnAnItemChoosesIt)
{
    ExtPayWidget widget;
    widget.resize(600, 440);
    widget.show();
    // Exposure is enough here: the click goes straight to the label and needs no keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    widget.setScreen(menuScreen({A, B}));
    QSignalSpy spy(&widget, &ExtPayWidget::signalAnswerReady);
    // One click both moves the highlight and answers; no Enter follows.
    QTest::mouseClick(widget.menuBlock()->itemLabel(1), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(int(spy.at(0).at(2).value<PayScreen::ScreenAnswerSign>()), int(PayScreen::SAS_ITEM));
    EXPECT_EQ(widget.menuBlock()->currentIndex(), 1);
}

} // namespace

/*
 * Puts a mark entry page through typing, scanning and button presses, and reads the outcome from
 * the mark signal, the line and the prompt. The parameterised tests run once with the plain page
 * and once with the touch one, both held by a base class pointer. Accepted text leaves by the
 * signal and stays in the line; refused text moves into the prompt and the line is emptied. The
 * fixture attaches its signal spy last, after the page is shown and has the keyboard, so the spy
 * records just what the test body causes.
 */
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/productmarkwidget_touchscreen.h"

#include "support/logcapture.h"
#include "ui/escapecounter.h"
#include "shownpage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shared, so a test can tell an untouched prompt from one replaced by the refusal message.
const QString kPrompt = QStringLiteral("Считайте марку товара");

// Both screen forms behave alike; the touch one adds its two buttons.
class MarkPage : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            page = std::make_unique<ProductMarkWidget_TouchScreen>();
        else
            page = std::make_unique<ProductMarkWidget>();
        page->setTitle(QStringLiteral("Продажа маркированного товара"));
        page->setPrompt(kPrompt);
        // A failure returns from SetUp before the spy exists; gtest then skips the test body, so
        // no test meets a null spy.
        ASSERT_TRUE(showActive(*page, QSize(800, 600)));
        page->grabInput();
        marks = std::make_unique<QSignalSpy>(page.get(), &ProductMarkWidget::signalProductMark);
    }

    // Takes the first argument of the recorded signals in order of emission, so one comparison
    // checks both their number and their texts.
    QStringList emitted() const
    {
        QStringList list;
        for (const QList<QVariant> &args : *marks)
            list << args.at(0).toString();
        return list;
    }

    // Declared before the spy, so it is destroyed after the spy that listens to it.
    std::unique_ptr<ProductMarkWidget> page;
    std::unique_ptr<QSignalSpy> marks;
};

TEST_P(MarkPage, ThePatternDecidesWhatPasses)
{
    struct Case
    {
        const char *pattern; // null: none set
        const char *text;
        bool passes;
    };
    // A pattern has to cover the whole text: \d{5} refuses 123456 although its first five digits
    // fit. With an alternation either side may do so, and letter case counts. A null pattern means
    // setMarkPattern is not called at all.
    const Case cases[] = {
        {nullptr, "", true},
        {nullptr, "любой текст", true},
        {"", "", true},
        {"", "0104600000000017", false},
        {"\\d{5}", "12345", true},
        {"\\d{5}", "1234", false},
        {"\\d{5}", "123456", false},
        {"\\d{5}|[A-Z]{3}", "ABC", true},
        {"\\d{5}|[A-Z]{3}", "abc", false},
        {"(\\d{5}", "12345", false}, // not a valid expression: nothing matches
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern ? c.pattern : "(none)") + " / " + c.text);
        // A new page for every case; a pattern set earlier, or a prompt replaced by a refusal,
        // would otherwise carry over.
        std::unique_ptr<ProductMarkWidget> fresh = std::make_unique<ProductMarkWidget>();
        QSignalSpy spy(fresh.get(), &ProductMarkWidget::signalProductMark);
        fresh->setPrompt(kPrompt);
        if (c.pattern)
            fresh->setMarkPattern(QString::fromUtf8(c.pattern));
        fresh->input()->setText(QString::fromUtf8(c.text));
        fresh->markEntered();
        // Fatal, because reading spy.at(0) below needs a recorded signal.
        ASSERT_EQ(spy.count(), c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(spy.at(0).at(0).toString(), QString::fromUtf8(c.text));
            EXPECT_EQ(fresh->input()->text(), QString::fromUtf8(c.text)) << "the line keeps an accepted mark";
            EXPECT_EQ(fresh->prompt(), kPrompt);
        } else {
            EXPECT_EQ(fresh->prompt(), QStringLiteral("Введённый текст %1\nне подходит под формат марки")
                                           .arg(QString::fromUtf8(c.text)));
            EXPECT_TRUE(fresh->input()->text().isEmpty());
        }
    }
}

TEST_P(MarkPage, ReturnAndTheScannerTestTheText)
{
    page->setMarkPattern(QStringLiteral("\\d{5}"));
    // Four digits miss the five-digit pattern. The refusal empties the line, so the digits typed
    // next start afresh; otherwise the line would hold 123454321 and be refused too.
    QTest::keyClicks(page->input(), QStringLiteral("1234"));
    QTest::keyClick(page->input(), Qt::Key_Return);
    EXPECT_TRUE(emitted().isEmpty());
    EXPECT_EQ(page->prompt(), QStringLiteral("Введённый текст 1234\nне подходит под формат марки"));
    QTest::keyClicks(page->input(), QStringLiteral("54321"));
    QTest::keyClick(page->input(), Qt::Key_Return);
    // Needs no Return: the scanned text replaces the accepted 54321 still in the line and is
    // checked at once.
    page->slotScanner(QStringLiteral("  67890\t\n"));
    EXPECT_EQ(emitted(), QStringList({"54321", "67890"})) << "the scanner's blanks are dropped";
    EXPECT_EQ(page->input()->text(), QStringLiteral("67890"));
    // Releasing also empties the line, so an accepted mark does not wait there for the next entry.
    // The grabber is a static property of QWidget: null means that no widget of the application
    // holds the keyboard.
    page->releaseInput();
    EXPECT_TRUE(page->input()->text().isEmpty());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_P(MarkPage, AMarkIsCutTo158Characters)
{
    // 17 digits and 150 letters make 167 characters, nine over the limit.
    const QString mark = QStringLiteral("01046000000000172") + QString(150, QLatin1Char('A'));
    ASSERT_GT(mark.size(), 158);
    // Fits the cut mark alone, 2 + 15 + 141 = 158 characters, so a signal proves that the cut
    // comes before the check.
    page->setMarkPattern(QStringLiteral("01\\d{15}A{141}"));
    page->slotScanner(mark);
    EXPECT_EQ(emitted(), QStringList({mark.left(158)}));
    // The scanned mark still fills the line; releasing empties it, so the text compared below is
    // the typed one.
    page->releaseInput();
    page->grabInput();
    QTest::keyClicks(page->input(), mark);
    EXPECT_EQ(page->input()->text(), mark.left(158)) << "typing stops at 158 too";
}

TEST_P(MarkPage, AKeyWithoutACodeAppendsItsTextAndOtherKeysStop)
{
    page->input()->setText(QStringLiteral("01"));
    // A text-only press that reaches the page itself.
    QKeyEvent textOnly(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\x1d" "21"));
    // Sent to the page and not to the line, so the text can get into the line only through the
    // page's own key handling.
    QCoreApplication::sendEvent(page.get(), &textOnly);
    // The literal is split because a hex escape takes in all hex digits that follow it: unsplit,
    // \x1d21 would be read as one escape.
    EXPECT_EQ(page->input()->text(), QStringLiteral("01\x1d" "21"));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(page.get(), &other);
    EXPECT_EQ(page->input()->text(), QStringLiteral("01\x1d" "21"));
    // QWidget's default handler ignores a key press, which would then travel to the parent; an
    // accepted event shows that the page kept it.
    EXPECT_TRUE(other.isAccepted()) << "not passed on to the window";
}

TEST_P(MarkPage, TheTouchButtonsConfirmAndCancel)
{
    // The cast tells the two forms apart. For the plain page both the cast and the search for a
    // button must find nothing, and the test ends there.
    auto *touch = dynamic_cast<ProductMarkWidget_TouchScreen *>(page.get());
    if (!GetParam()) {
        EXPECT_EQ(touch, nullptr);
        EXPECT_EQ(page->findChild<QPushButton *>(), nullptr);
        return;
    }
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->confirmButton()->text(), QStringLiteral("Подтвердить"));
    EXPECT_EQ(touch->denialButton()->text(), QStringLiteral("Отменить"));
    EXPECT_GE(touch->confirmButton()->minimumHeight(), 60);
    page->setMarkPattern(QStringLiteral("\\d{3}"));
    page->input()->setText(QStringLiteral("123"));
    touch->confirmButton()->click();
    EXPECT_EQ(emitted(), QStringList({"123"}));

    // Cancelling shows up as an Escape at the page, counted by an event filter. Events are
    // processed before the count is read, so a posted key press has been delivered by then.
    EscapeCounter escapes;
    page->installEventFilter(&escapes);
    touch->denialButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

TEST(MarkLog, EachCheckIsLoggedUnderTheMarkCategory)
{
    // Capturing starts before the page is used, so the message of setMarkPattern is caught as
    // well.
    LogCapture log;
    ProductMarkWidget page;
    page.setMarkPattern(QStringLiteral("\\d{3}"));
    page.slotScanner(QStringLiteral(" 123 "));
    page.slotScanner(QStringLiteral("12"));
    const QString source = QStringLiteral("; ProductMark:ProductMarkWidget::");
    EXPECT_EQ(log.matching({source + QStringLiteral("setMarkPattern"), QStringLiteral("mark pattern: \\d{3}")}).size(), 1);
    // Two blanks after the colon: one belongs to the message, the other to the scanned text. The
    // slot logs the text as it came, while markEntered logs it trimmed.
    EXPECT_EQ(log.matching({source + QStringLiteral("slotScanner"), QStringLiteral("data:  123 ")}).size(), 1);
    EXPECT_EQ(log.matching({source + QStringLiteral("markEntered"), QStringLiteral("enteredMark: 123")}).size(), 1);
    EXPECT_EQ(log.matching({source + QStringLiteral("markEntered"), QStringLiteral("mark: 123 matched format")}).size(), 1);
    EXPECT_EQ(log.matching({source + QStringLiteral("markEntered"), QStringLiteral("product mark: 12 mismatch format")})
                  .size(),
              1);
}

// Bool() runs the suite with false and true; the function gives the runs readable names in place
// of numbers.
INSTANTIATE_TEST_SUITE_P(UsualAndTouch, MarkPage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Touch" : "Usual"; });

} // namespace

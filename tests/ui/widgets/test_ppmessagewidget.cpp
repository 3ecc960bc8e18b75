// The shared message page: its keys, its buttons and the page without buttons.
#include "ui/widgets/ppmessagewidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

using arifmetika::PPMessageWidget;

namespace {

// Calls the page's filter by hand with the page as the watched object, so no event loop is needed
// and the signals can be counted as soon as it returns. The result tells whether the key was
// consumed.
bool filter(PPMessageWidget &page, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    return page.eventFilter(&page, &event);
}

} // namespace

TEST(PPMessageWidget, KeysBecomeSignalsOrScrollTheText)
{
    // The third argument asks for the buttons; a page made without it returns null for both.
    PPMessageWidget page(nullptr, Qt::WindowFlags(), true);
    QSignalSpy affirm(&page, &PPMessageWidget::signalAffirm);
    QSignalSpy reject(&page, &PPMessageWidget::signalReject);
    struct Case
    {
        int key;
        bool consumed;
        int affirms;
        int rejects;
    };
    // Three keys reject and two affirm. Up and Down are consumed without a signal because they
    // scroll, while F5 and A are passed on for others to handle.
    const Case cases[] = {
        {Qt::Key_Escape, true, 0, 1}, {Qt::Key_Close, true, 0, 1}, {Qt::Key_Cancel, true, 0, 1},
        {Qt::Key_Return, true, 1, 0}, {Qt::Key_Enter, true, 1, 0}, {Qt::Key_Up, true, 0, 0},
        {Qt::Key_Down, true, 0, 0},   {Qt::Key_F5, false, 0, 0},   {Qt::Key_A, false, 0, 0},
    };
    for (const Case &c : cases) {
        affirm.clear();
        reject.clear();
        EXPECT_EQ(filter(page, c.key), c.consumed) << c.key;
        EXPECT_EQ(affirm.size(), c.affirms) << c.key;
        EXPECT_EQ(reject.size(), c.rejects) << c.key;
    }
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(page.eventFilter(nullptr, &key));
    QEvent other(QEvent::MouseButtonPress);
    EXPECT_FALSE(page.eventFilter(&page, &other));
}

TEST(PPMessageWidget, DownScrollsALongTextAndSetMessageShowsItsStart)
{
    PPMessageWidget page;
    // The height is kept small so that 40 lines overflow it. With a text that fits, the bar would
    // have no range and Down could not move it.
    page.resize(400, 200);
    page.show();
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Строка %1").arg(i);
    page.setMessage(lines.join(QLatin1Char('\n')));
    QApplication::processEvents();
    QScrollBar *bar = page.textView()->verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    filter(page, Qt::Key_Down);
    EXPECT_GT(bar->value(), 0);
    // One Up takes back exactly what one Down scrolled.
    filter(page, Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);
    page.setMessage(QStringLiteral("Коротко"));
    EXPECT_EQ(page.message(), QStringLiteral("Коротко"));
}

TEST(PPMessageWidget, NextButtonPostsItsKeyAndCancelPostsEscape)
{
    PPMessageWidget page(nullptr, Qt::WindowFlags(), true);
    // The buttons post key events to the page instead of emitting the signals themselves, so the
    // page must filter its own events for a click to become a signal.
    page.installEventFilter(&page);
    QSignalSpy affirm(&page, &PPMessageWidget::signalAffirm);
    QSignalSpy reject(&page, &PPMessageWidget::signalReject);
    EXPECT_TRUE(page.nextButton()->isHidden());
    page.setNextButton(Qt::Key_Return, QStringLiteral("Далее"));
    EXPECT_FALSE(page.nextButton()->isHidden());
    EXPECT_EQ(page.nextButton()->text(), QStringLiteral("Далее"));
    page.nextButton()->click();
    page.cancelButton()->click();
    // Posted events wait in the queue; without this both spies would still be empty.
    QApplication::processEvents();
    EXPECT_EQ(affirm.size(), 1);
    EXPECT_EQ(reject.size(), 1);

    // Key_unknown hides the button, and the empty text that comes with it does not overwrite the
    // old caption.
    page.setNextButton(Qt::Key_unknown, QString());
    EXPECT_TRUE(page.nextButton()->isHidden());
    EXPECT_EQ(page.nextButton()->text(), QStringLiteral("Далее"));
    page.setCancelButtonText(QStringLiteral("Назад"));
    EXPECT_EQ(page.cancelButton()->text(), QStringLiteral("Назад"));
    page.setCancelButtonVisible(false);
    EXPECT_TRUE(page.cancelButton()->isHidden());
}

TEST(PPMessageWidget, PageWithoutButtonsIgnoresTheButtonCalls)
{
    PPMessageWidget page;
    EXPECT_EQ(page.cancelButton(), nullptr);
    EXPECT_EQ(page.nextButton(), nullptr);
    // With no button to set, the key is not stored either: nextKey() stays Key_unknown instead of
    // F5.
    page.setNextButton(Qt::Key_F5, QStringLiteral("Далее"));
    page.setCancelButtonText(QStringLiteral("Назад"));
    page.setCancelButtonVisible(false);
    EXPECT_EQ(page.nextKey(), int(Qt::Key_unknown));
    // The title a page has before setTitle() is called.
    EXPECT_EQ(page.title(), QStringLiteral("ВНИМАНИЕ"));
    page.setTitle(QStringLiteral("Ошибка"));
    EXPECT_EQ(page.title(), QStringLiteral("Ошибка"));
}

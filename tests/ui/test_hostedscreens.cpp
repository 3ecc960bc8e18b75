/*
 * Builds hosted screens one at a time, without the window that normally surrounds them, and checks
 * what that window reads or receives: page numbers, forwarded keys, texts and shown lines. The key
 * tests send their events straight to an input line, so no screen has to be shown or focused. The
 * tests share no state.
 */
#include "arifmetika/mainwidget.h"
#include "cardpayment/extpaywidget.h"
#include "exchange/egaismainwidget.h"
#include "manzana/mainwidget.h"
#include "loymax/mainwidget.h"
#include "supra/mainwidget.h"
#include "ui/widgets/flattextlabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ModuleScreens, PagesAnswerAsTheWindowReadsThem)
{
    manzana::MainWidget manzana(nullptr, Qt::WindowFlags(), true);
    EXPECT_EQ(manzana.currentPage(), 0);
    manzana.showPage(4);
    EXPECT_EQ(manzana.currentPage(), 4);
    manzana.showPage(6); // no such page: the message page
    EXPECT_EQ(manzana.currentPage(), 2);
    loymax::MainWidget loymax;
    EXPECT_EQ(loymax.currentPage(), 0);
}

TEST(ModuleScreens, AConsumedKeyStopsAtTheInputLineOnce)
{
    supra::MainWidget screen(nullptr, Qt::WindowFlags(), false);
    QList<int> forwarded;
    // Connected without a context object, the lambda runs inside sendEvent, so the consumed flag
    // is already set when the screen decides whether the first key may reach the card line.
    QObject::connect(&screen, &supra::MainWidget::signalKeyboardEvent, [&](QEvent *event) {
        forwarded << static_cast<QKeyEvent *>(event)->key();
        if (forwarded.size() == 1)
            screen.setKeyConsumed(true); // the window took the first key (a card read)
    });
    // The card field takes digits only.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QKeyEvent second(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QCoreApplication::sendEvent(screen.cardLine(), &first);
    QCoreApplication::sendEvent(screen.cardLine(), &second);
    // Consuming a key affects only the input line: both keys are forwarded, 1 is dropped, and 2
    // finds the flag cleared again and is typed.
    EXPECT_EQ(forwarded, (QList<int>{Qt::Key_1, Qt::Key_2}));
    EXPECT_EQ(screen.cardLine()->text(), QStringLiteral("2")) << "only the consumed key was dropped";
    EXPECT_FALSE(screen.isKeyConsumed());
    screen.clearInput();
    EXPECT_TRUE(screen.cardLine()->text().isEmpty());
}

TEST(ModuleScreens, ServicePaymentScreenForwardsItsKeys)
{
    arifmetika::MainWidget screen;
    QSignalSpy keys(&screen, &arifmetika::MainWidget::signalKeyboardEvent);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // sendEvent delivers at once and leaves the event to its owner, so a key on the stack is fine
    // and the spy can be read on the next line.
    QCoreApplication::sendEvent(screen.inputLine(), &key);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_FALSE(screen.isTouchScreen());
}

TEST(EgaisScreen, ShowsTheRequestText)
{
    egais::MainWidget screen;
    EXPECT_EQ(screen.titleLine()->text(), QStringLiteral("Запрос к УТМ ЕГАИС"));
    EXPECT_EQ(screen.textLine()->text(), QStringLiteral("Идёт запрос..."));
    EXPECT_TRUE(screen.textLine()->wordWrap());
}

TEST(ExtPayScreen, LinesAreReusedAndAnEmptyScreenBlanksThePage)
{
    ExtPayWidget screen;
    ScrnParams params;
    params.title = QStringLiteral("Терминал");
    // The empty middle string must not take up a line: three texts go in and two are shown.
    params.textLines = QStringList{QStringLiteral("Строка 1"), QString(), QStringLiteral("Строка 2")};
    params.menuItems = QStringList{QStringLiteral("Оплата"), QStringLiteral("Отмена")};
    screen.setScreen(params);
    EXPECT_EQ(screen.titleText(), QStringLiteral("Терминал"));
    EXPECT_EQ(screen.shownLines(), (QStringList{QStringLiteral("Строка 1"), QStringLiteral("Строка 2")}));
    // isVisibleTo tells whether the line would appear if the screen were shown; isVisible would be
    // false for any child of a screen that is never shown.
    EXPECT_FALSE(screen.inputLine()->isVisibleTo(&screen));
    screen.setScreen(ScrnParams());
    EXPECT_TRUE(screen.titleText().isEmpty());
    EXPECT_TRUE(screen.shownLines().isEmpty());
}

} // namespace

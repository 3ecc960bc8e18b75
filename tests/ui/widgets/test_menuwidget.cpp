#include "core/hotkeys.h"
#include "ui/escapecounter.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/menuwidget_touchscreen.h"
#include "ui/widgets/menuwidget_usualscreen.h"
#include "ui/widgets/menuwidget_zk2wscreen.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QAction *actionWithShortcut(QWidget &menu, const QKeySequence &key)
{
    for (QAction *action : menu.findChildren<QAction *>()) {
        if (action->shortcuts().contains(key))
            return action;
    }
    return nullptr;
}

TEST(MenuWidgetUsual, RowsAreNumberedInOrderAndTheEleventhHasNoDigit)
{
    MenuWidget_UsualScreen menu;
    menu.setTitle(QStringLiteral("Отчеты"));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(menu.addItem(QStringLiteral("Пункт %1").arg(i)), i);
    EXPECT_EQ(menu.title(), QStringLiteral("Отчеты"));
    EXPECT_EQ(menu.itemLabel(0)->header(), QStringLiteral("1"));
    EXPECT_EQ(menu.itemLabel(8)->header(), QStringLiteral("9"));
    EXPECT_EQ(menu.itemLabel(9)->header(), QStringLiteral("0"));
    EXPECT_TRUE(menu.itemLabel(10)->header().isEmpty());
    EXPECT_TRUE(menu.itemAction(10)->shortcut().isEmpty());
    EXPECT_EQ(menu.itemText(10), QStringLiteral("Пункт 10"));
    EXPECT_EQ(menu.currentItem(), 0);
    EXPECT_EQ(menu.itemLabel(0)->frameWidth(), 2);
}

TEST(MenuWidgetUsual, ArrowsWalkTheDataInAscendingOrderAndWrap)
{
    MenuWidget_UsualScreen menu;
    menu.addItem(QStringLiteral("тридцать"), 30);
    menu.addItem(QStringLiteral("десять"), 10);
    menu.addItem(QStringLiteral("двадцать"), 20);
    EXPECT_EQ(menu.currentItem(), 30);
    EXPECT_EQ(menu.itemLabel(0)->header(), QStringLiteral("1")) << "digits follow the order of addition";
    QAction *down = actionWithShortcut(menu, QKeySequence(Qt::Key_Down));
    QAction *up = actionWithShortcut(menu, QKeySequence(Qt::Key_Up));
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        down->trigger();
        seen << menu.currentItem();
    }
    EXPECT_EQ(seen, (QList<int>{10, 20, 30, 10}));
    up->trigger();
    EXPECT_EQ(menu.currentItem(), 30) << "the first wraps to the last";
    EXPECT_EQ(menu.itemLabel(0)->frameWidth(), 2);
    EXPECT_EQ(menu.itemLabel(1)->frameWidth(), 0);
    menu.selectFirstItem();
    EXPECT_EQ(menu.currentItem(), 10);
}

TEST(MenuWidgetUsual, OneItemIgnoresTheArrowsAndNoChoiceIsReportedYet)
{
    hotkeyDefaults();
    MenuWidget_UsualScreen menu;
    QSignalSpy chosen(&menu, &MenuWidget::menuWidgetSignal);
    menu.addItem(QStringLiteral("Выход"));
    actionWithShortcut(menu, QKeySequence(Qt::Key_Down))->trigger();
    EXPECT_EQ(menu.currentItem(), 0);
    actionWithShortcut(menu, QKeySequence(QStringLiteral("Return")))->trigger();
    menu.itemAction(0)->trigger();
    EXPECT_EQ(chosen.count(), 0);
}

template <class Menu>
void touchMenuBehaviour()
{
    Menu menu;
    EXPECT_EQ(menu.addItem(QStringLiteral("Наличные")), 1) << "the back button counts";
    EXPECT_EQ(menu.addItem(QStringLiteral("Карта"), 40), 40);
    EXPECT_EQ(menu.itemCount(), 2);
    EXPECT_EQ(menu.itemData(1), 40);
    EXPECT_EQ(menu.button(0)->text(), QStringLiteral("Назад"));
    EXPECT_EQ(menu.button(0)->property("itemData").toInt(), INT_MIN);
    EXPECT_GE(menu.button(1)->minimumHeight(), 60);

    QSignalSpy chosen(&menu, &MenuWidget::menuWidgetSignal);
    EscapeCounter escapes;
    menu.installEventFilter(&escapes);
    menu.button(0)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1) << "back posts Escape to the menu";
    menu.button(1)->click();
    EXPECT_EQ(chosen.count(), 0);
    menu.setCurrentItem(40);
    EXPECT_EQ(menu.currentItem(), 40);
}

TEST(MenuWidgetTouch, ButtonsUnderTheBackButton)
{
    touchMenuBehaviour<MenuWidget_TouchScreen>();
}

TEST(MenuWidgetTouch, ZK2WBehavesTheSame)
{
    touchMenuBehaviour<MenuWidget_ZK2WScreen>();
}

} // namespace

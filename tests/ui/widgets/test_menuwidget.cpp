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

TEST(MenuWidgetUsual, OneItemIgnoresTheArrowsAndEnterChoosesIt)
{
    hotkeyDefaults();
    MenuWidget_UsualScreen menu;
    QSignalSpy chosen(&menu, &MenuWidget::menuWidgetSignal);
    menu.addItem(QStringLiteral("Выход"));
    actionWithShortcut(menu, QKeySequence(Qt::Key_Down))->trigger();
    EXPECT_EQ(menu.currentItem(), 0);
    actionWithShortcut(menu, QKeySequence(QStringLiteral("Return")))->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0);
}

TEST(MenuWidgetUsual, EnterWithoutItemsChoosesNothing)
{
    hotkeyDefaults();
    MenuWidget_UsualScreen menu;
    QSignalSpy chosen(&menu, &MenuWidget::menuWidgetSignal);
    actionWithShortcut(menu, QKeySequence(QStringLiteral("Enter")))->trigger();
    EXPECT_EQ(chosen.count(), 0);
}

// The digits belong to the rows in the order of addition, whatever their
// data; a digit makes its row current and reports its data.
TEST(MenuWidgetUsual, DigitsChooseRowsInTheOrderOfAddition)
{
    MenuWidget_UsualScreen menu;
    QSignalSpy chosen(&menu, &MenuWidget::menuWidgetSignal);
    menu.addItem(QStringLiteral("тридцать"), 30);
    menu.addItem(QStringLiteral("десять"), 10);
    menu.addItem(QStringLiteral("двадцать"), 20);
    const struct { const char *key; int data; } cases[] = {{"2", 10}, {"3", 20}, {"1", 30}};
    for (const auto &c : cases) {
        QAction *digit = actionWithShortcut(menu, QKeySequence(QString::fromLatin1(c.key)));
        ASSERT_NE(digit, nullptr) << c.key;
        digit->trigger();
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_EQ(chosen.takeLast().at(0).toInt(), c.data) << c.key;
        EXPECT_EQ(menu.currentItem(), c.data);
    }
    EXPECT_EQ(actionWithShortcut(menu, QKeySequence(QStringLiteral("4"))), nullptr);
    // The eleventh row is reached by the arrows and chosen with Enter.
    MenuWidget_UsualScreen eleven;
    QSignalSpy elevenChosen(&eleven, &MenuWidget::menuWidgetSignal);
    for (int i = 0; i < 11; ++i)
        eleven.addItem(QStringLiteral("Пункт %1").arg(i));
    eleven.setCurrentItem(9);
    actionWithShortcut(eleven, QKeySequence(Qt::Key_Down))->trigger();
    actionWithShortcut(eleven, QKeySequence(QStringLiteral("Return")))->trigger();
    ASSERT_EQ(elevenChosen.count(), 1);
    EXPECT_EQ(elevenChosen.at(0).at(0).toInt(), 10);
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
    EXPECT_EQ(chosen.count(), 0) << "back is no item";
    menu.button(1)->click();
    menu.button(2)->click();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 40);
    EXPECT_EQ(menu.currentItem(), INT_MAX) << "a touch makes no item current";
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

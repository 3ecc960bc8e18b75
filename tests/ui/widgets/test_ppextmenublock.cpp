// The numbered menu block and the key router of the service-payment pages.
#include "ui/widgets/eventfilter.h"
#include "ui/widgets/ppextmenublock.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using arifmetika::EventFilter;
using arifmetika::PPExtMenuBlock;

namespace {

// The block in an active window, so its shortcuts answer real key presses.
struct ShownBlock
{
    // Members are built in this order, and the block's initialiser passes the window as its
    // parent, so the window must stay declared first. The window owns the block and deletes it,
    // which is why the raw pointer has no delete.
    QWidget window;
    PPExtMenuBlock *block = new PPExtMenuBlock(&window);

    ShownBlock()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(block);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        // An ASSERT_ macro returns from its function and does not compile in a constructor, so a
        // window that stays inactive is recorded as a failure here and the test still runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The key goes to the window, not to the block or a label, so an answer shows that the block
    // does not need the focus itself.
    void press(int key) { QTest::keyClick(&window, Qt::Key(key)); }
    // Reads the choice off the labels' frames instead of asking currentItem(), so a test comparing
    // the two catches a frame left behind on the old item. Gives -1 when no label has a frame 3
    // wide; with two such labels it records a failure and returns the later one.
    int highlighted() const
    {
        int found = -1;
        for (int i = 0; i < block->menuItems().size(); ++i) {
            if (block->menuItems().at(i).label->frameWidth() == 3) {
                EXPECT_EQ(found, -1) << "two highlighted items";
                found = i;
            }
        }
        return found;
    }
};

} // namespace

TEST(PPExtMenuBlock, DigitsArrowsAndEnterChooseTheShownItems)
{
    ShownBlock shown;
    PPExtMenuBlock &block = *shown.block;
    QSignalSpy selected(&block, &PPExtMenuBlock::signalItemSelected);
    // An empty text hides its item but keeps its place, so index, digit and signal value stay
    // equal: the second text is item 1, has the header "1" and is reported as 1. The choice starts
    // on the first visible item.
    block.setItems({QString(), QStringLiteral("Оплатить"), QStringLiteral("Отменить")}, true);

    ASSERT_EQ(block.menuItems().size(), 3);
    EXPECT_TRUE(block.menuItems().at(0).hidden);
    EXPECT_FALSE(block.menuItems().at(0).label->isVisible());
    EXPECT_EQ(block.menuItems().at(1).label->header(), QStringLiteral("1"));
    EXPECT_EQ(block.menuItems().at(2).label->header(), QStringLiteral("2"));
    EXPECT_TRUE(block.menuItems().at(1).label->isVisible());
    EXPECT_EQ(block.currentItem(), 1);
    EXPECT_EQ(shown.highlighted(), 1);

    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 2);
    // Down from 2 passes the end and reaches 0, which is hidden, so it lands on 1. Up from 1 meets
    // the same hidden 0 and wraps back to 2.
    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 1) << "wraps past the hidden item 0";
    shown.press(Qt::Key_Up);
    EXPECT_EQ(block.currentItem(), 2);
    EXPECT_EQ(shown.highlighted(), 2);
    // Moving the highlight reports nothing; the signal is left to Enter, a digit, a tap or
    // escapeAction().
    EXPECT_TRUE(selected.isEmpty());

    shown.press(Qt::Key_Return);
    ASSERT_EQ(selected.size(), 1);
    // takeFirst() also empties the spy, so the next size of 1 counts the next action alone.
    EXPECT_EQ(selected.takeFirst().at(0).toInt(), 2);

    shown.press(Qt::Key_1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.takeFirst().at(0).toInt(), 1);
    // A digit moves the choice as well as reporting it: it stood on 2 before the key.
    EXPECT_EQ(block.currentItem(), 1);

    shown.press(Qt::Key_0);
    EXPECT_TRUE(selected.isEmpty()) << "the hidden item's digit does not answer";

    // Escape is reported through the same signal as a choice, with -1, an index no item can have.
    block.escapeAction();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.takeFirst().at(0).toInt(), -1);

    QTest::mouseClick(block.menuItems().at(2).label, Qt::LeftButton);
    ASSERT_EQ(selected.size(), 1) << "a tap chooses the item";
    EXPECT_EQ(selected.takeFirst().at(0).toInt(), 2);
}

TEST(PPExtMenuBlock, AShorterListHidesTheSurplusAndTheirDigits)
{
    ShownBlock shown;
    PPExtMenuBlock &block = *shown.block;
    QSignalSpy selected(&block, &PPExtMenuBlock::signalItemSelected);
    block.setItems({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г")}, true);
    // Items are kept, not removed, when the list shrinks: itemCount() falls to 2 while menuItems()
    // still holds four entries, the last two hidden. That is why at(3) may be read below.
    block.setItems({QStringLiteral("Д"), QStringLiteral("Е")}, false);

    EXPECT_EQ(block.itemCount(), 2);
    EXPECT_EQ(block.visibleItemCount(), 2);
    EXPECT_TRUE(block.menuItems().at(2).hidden);
    EXPECT_TRUE(block.menuItems().at(3).hidden);
    EXPECT_FALSE(block.menuItems().at(3).label->isVisible());
    EXPECT_EQ(block.menuItems().at(1).label->text(), QStringLiteral("Е"));
    EXPECT_TRUE(block.menuItems().at(1).label->isHeaderHidden());
    // Item 3 answered this digit under the first list, so its shortcut must go quiet together with
    // the label.
    shown.press(Qt::Key_3);
    EXPECT_TRUE(selected.isEmpty());
    shown.press(Qt::Key_Down);
    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 0) << "Down wraps within the two items";
}

TEST(PPExtMenuBlock, AnEmptyMenuIsInactiveButEnterStillAnswers)
{
    ShownBlock shown;
    PPExtMenuBlock &block = *shown.block;
    block.setItems({QStringLiteral("А"), QStringLiteral("Б"), QStringLiteral("В")}, true);
    // Moves the choice off 0, so that the later check can tell a kept index from one reset to the
    // start.
    shown.press(Qt::Key_Down);
    ASSERT_EQ(block.currentItem(), 1);
    QSignalSpy selected(&block, &PPExtMenuBlock::signalItemSelected);

    block.setItems({QString(), QString()}, true);
    EXPECT_FALSE(block.isActive());
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_0, Qt::Key_1})
        shown.press(key);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(block.currentItem(), 1);
    // Enter reports the index kept from the earlier list, although item 1 is hidden now. Code
    // receiving the signal can thus get a choice from a menu with no visible items.
    shown.press(Qt::Key_Enter);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);

    PPExtMenuBlock fresh;
    QSignalSpy none(&fresh, &PPExtMenuBlock::signalItemSelected);
    // Called directly, as this block stands in no window that could get a key. It differs from the
    // case above in having had no items at all, not merely hidden ones.
    fresh.defAction();
    EXPECT_TRUE(none.isEmpty()) << "a block without items selects nothing";
}

TEST(PPExtMenuBlock, ASingleItemIgnoresUpAndDown)
{
    ShownBlock shown;
    PPExtMenuBlock &block = *shown.block;
    // Two leading hidden items put the start at 2. With no other visible item to go to, both
    // arrows leave the choice and its frame there.
    block.setItems({QString(), QString(), QStringLiteral("Да")}, true);
    EXPECT_EQ(block.currentItem(), 2);
    shown.press(Qt::Key_Up);
    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 2);
    EXPECT_EQ(shown.highlighted(), 2);
}

TEST(PPExtMenuBlock, HiddenItemsBetweenVisibleOnesAreSkipped)
{
    ShownBlock shown;
    PPExtMenuBlock &block = *shown.block;
    block.setItems({QString(), QStringLiteral("Да"), QString(), QString(), QStringLiteral("Нет")}, true);
    EXPECT_EQ(block.currentItem(), 1);
    // Down from 1 steps over the hidden 2 and 3 to 4; the next one wraps past the hidden 0 to 1,
    // and Up goes the same way back to 4.
    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 4);
    shown.press(Qt::Key_Down);
    EXPECT_EQ(block.currentItem(), 1);
    shown.press(Qt::Key_Up);
    EXPECT_EQ(block.currentItem(), 4);
    EXPECT_EQ(shown.highlighted(), 4);
}

TEST(EventFilter, VerticalKeysGoToTheListAndLeftRightToTheLine)
{
    QWidget window;
    auto *line = new QLineEdit(&window);
    auto *list = new QListWidget(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(line);
    layout->addWidget(list);
    for (int i = 0; i < 5; ++i)
        list->addItem(QStringLiteral("Поставщик %1").arg(i));
    // Row 2 and cursor 3 both lie away from the ends, so a key that reaches the wrong widget shows
    // up as a move there.
    list->setCurrentRow(2);
    line->setText(QStringLiteral("12345"));
    line->setCursorPosition(3);
    EventFilter router;
    router.setHorizontalTarget(line);
    router.setVerticalTarget(list);
    // Both widgets share the one router, so a key is sent by its kind to its target, whichever of
    // the two has the focus.
    line->installEventFilter(&router);
    list->installEventFilter(&router);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(line, Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0) << "Home in the line moves the list";
    EXPECT_EQ(line->cursorPosition(), 3) << "not the line's cursor";
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);

    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(line->cursorPosition(), 2) << "Left in the list moves the line's cursor";
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(line->cursorPosition(), 3);

    // The digit goes in at cursor 3, between "123" and "45", which also confirms where Left and
    // Right left the cursor.
    QTest::keyClick(line, Qt::Key_7);
    EXPECT_EQ(line->text(), QStringLiteral("123745")) << "other keys reach the line";

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    EXPECT_FALSE(router.eventFilter(nullptr, &key));
    // Deleting the list takes it out of the window's children, so it is not deleted twice. The
    // router still has it set as vertical target and must notice that it is gone; false lets the
    // key go on to the line.
    delete list;
    EXPECT_FALSE(router.eventFilter(line, &key)) << "a deleted target is no target";
}

/*
 * Checks an event filter placed between an input field and a table: navigation keys pressed in the
 * input move the table, and Left and Right pressed on the table go to the input. The tests call
 * eventFilter() directly and read its result, where true means the key was consumed. The refresh
 * signal, the table's current index and the keys recorded by the input show what the filter did
 * with the key.
 */
#include "ui/widgets/edittableeventsdispatcher.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// An input that records the keys it was handed.
class RecordingInput : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base class is not called, so the list is the only trace a key leaves.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

class DispatcherTest : public ::testing::Test
{
protected:
    // Thirty rows in a table 150 pixels high leave room below row 5 for a page down. The second
    // column gives End somewhere to go.
    void SetUp() override
    {
        model.setRowCount(30);
        model.setColumnCount(2);
        table.setModel(&model);
        table.resize(200, 150);
        input.installEventFilter(&dispatcher);
        table.installEventFilter(&dispatcher);
        dispatcher.setTargets(&input, &table);
    }

    // Sends a key press to the object; true when the filter consumed it.
    bool press(QObject *to, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        return dispatcher.eventFilter(to, &event);
    }

    // The model is declared before the table and so outlives it on destruction.
    QStandardItemModel model;
    QTableView table;
    RecordingInput input;
    EditTableEventsDispatcher dispatcher;
};

} // namespace

TEST_F(DispatcherTest, NavigationKeysOfTheInputMoveTheTable)
{
    QSignalSpy refreshes(&dispatcher, &EditTableEventsDispatcher::refresh);
    table.setCurrentIndex(model.index(5, 0));
    struct Case
    {
        int key;
        int row; // -1: further down than before
        int column;
    };
    // A table's Home and End go along the row.
    const Case cases[] = {{Qt::Key_Down, 6, 0}, {Qt::Key_Up, 5, 0}, {Qt::Key_End, 5, 1}, {Qt::Key_Home, 5, 0},
                          {Qt::Key_PageDown, -1, 0}};
    // The steps build on each other: from (5, 0) Down gives row 6, Up returns to 5, End goes to
    // column 1 and Home back to 0. How far a page reaches depends on row height and style, so that
    // step is only compared with the row before it.
    for (const Case &c : cases) {
        const int before = table.currentIndex().row();
        EXPECT_TRUE(press(&input, c.key)) << c.key;
        if (c.row >= 0)
            EXPECT_EQ(table.currentIndex().row(), c.row) << c.key;
        else
            EXPECT_GT(table.currentIndex().row(), before) << c.key;
        EXPECT_EQ(table.currentIndex().column(), c.column) << c.key;
    }
    // One refresh for each of the five keys.
    EXPECT_EQ(refreshes.count(), 5);
    EXPECT_TRUE(input.keys.isEmpty()) << "the input never sees them";
}

TEST_F(DispatcherTest, LeftAndRightOnTheTableGoToTheInput)
{
    QSignalSpy refreshes(&dispatcher, &EditTableEventsDispatcher::refresh);
    table.setCurrentIndex(model.index(3, 0));
    EXPECT_TRUE(press(&table, Qt::Key_Left));
    EXPECT_TRUE(press(&table, Qt::Key_Right));
    // The filter is installed on the input as well. Left and Right meant for the input are not
    // consumed there, so a forwarded key can reach it.
    EXPECT_EQ(input.keys, (QList<int>{Qt::Key_Left, Qt::Key_Right}));
    EXPECT_EQ(table.currentIndex().column(), 0) << "the table did not move";
    EXPECT_EQ(refreshes.count(), 2);
}

TEST_F(DispatcherTest, OtherKeysAndEventsPassUnchanged)
{
    QSignalSpy refreshes(&dispatcher, &EditTableEventsDispatcher::refresh);
    table.setCurrentIndex(model.index(3, 0));
    EXPECT_FALSE(press(&input, Qt::Key_5));
    EXPECT_FALSE(press(&input, Qt::Key_Left));
    // Down is taken only when it comes from the input; a table that has the focus handles it by
    // itself.
    EXPECT_FALSE(press(&table, Qt::Key_Down));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(dispatcher.eventFilter(&input, &release));
    QEvent show(QEvent::Show);
    EXPECT_FALSE(dispatcher.eventFilter(&input, &show));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // A null object must not be mistaken for a target.
    EXPECT_FALSE(dispatcher.eventFilter(nullptr, &down));
    EXPECT_EQ(table.currentIndex().row(), 3);
    EXPECT_EQ(refreshes.count(), 0);
}

TEST(EditTableEventsDispatcher, WithoutTargetsNothingIsTaken)
{
    EditTableEventsDispatcher dispatcher;
    QWidget input;
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(dispatcher.eventFilter(&input, &down));
    QTableView table;
    // Now the table is known but there is no input to hand Left to, so the key must be left alone
    // and not swallowed.
    dispatcher.setTargets(nullptr, &table);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_FALSE(dispatcher.eventFilter(&table, &left));
}

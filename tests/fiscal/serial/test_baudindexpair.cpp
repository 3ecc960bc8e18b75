/*
 * Checks the table of seven port speeds, the pair of indexes with which a driver tries them in
 * turn, and when an answer header counts as complete. The pair keeps a configured index and a
 * trial index; setPortBaud() sets both, and nextBaudIndex() moves only the trial one.
 */
#include "fiscal/serial/answerheader.h"
#include "fiscal/serial/baudindexpair.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

TEST(BaudIndexPair, SpeedTableWithItsFallBacks)
{
    struct Case { int index; int baud; const char *text; };
    const Case cases[] = {
        {0, 2400, "2400"},   {1, 4800, "4800"},   {2, 9600, "9600"},     {3, 19200, "19200"},
        {4, 38400, "38400"}, {5, 57600, "57600"}, {6, 115200, "115200"},
        // Outside the table: the speed every device of it can do.
        {7, 4800, "4800"},   {-1, 4800, "4800"},  {9, 4800, "4800"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(baudRateFromIndex(c.index), c.baud) << c.index;
        EXPECT_EQ(baudRateText(c.index), QLatin1String(c.text)) << c.index;
    }
}

TEST(BaudIndexPair, SetPortBaudSetsBothIndexes)
{
    struct Case { int baud; int index; };
    // A speed outside the table selects index 6, 115200, whereas an index outside it falls back to
    // 4800.
    const Case cases[] = {{2400, 0}, {4800, 1}, {9600, 2}, {19200, 3}, {38400, 4}, {57600, 5},
                          {115200, 6}, {1200, 6}, {0, 6}, {230400, 6}};
    for (const Case &c : cases) {
        // Two different starting indexes, so that one left unchanged would be noticed.
        BaudIndexPair pair{2, 3};
        setPortBaud(pair, c.baud);
        EXPECT_EQ(pair.configured, c.index) << c.baud;
        EXPECT_EQ(pair.trial, c.index) << c.baud;
    }
}

TEST(BaudIndexPair, TrialCycleWrapsAndEndsAfterTheConfiguredIndex)
{
    BaudIndexPair pair;
    EXPECT_EQ(pair.configured, 6);
    EXPECT_EQ(pair.trial, 6);
    EXPECT_FALSE(isBaudCycleDone(pair));
    // The step after the last index, 6, is 0.
    EXPECT_EQ(nextBaudIndex(pair), 0);
    EXPECT_TRUE(isBaudCycleDone(pair));

    setPortBaud(pair, 9600);
    QList<int> tried;
    while (tried.size() < 7) {
        tried << nextBaudIndex(pair);
        if (isBaudCycleDone(pair))
            break;
    }
    // The cycle counts as done once the trial index stands one past the configured one, which from
    // 2 is already the first step, 3. Six more steps go 4, 5, 6, 0, 1, 2.
    EXPECT_EQ(tried, (QList<int>{3}));
    for (int i = 0; i < 6; ++i)
        nextBaudIndex(pair);
    EXPECT_EQ(pair.trial, 2); // all seven speeds tried, back at the configured one
}

// A zero command is never complete, even with an error code; an error beside a real command does
// not matter.
TEST(AnswerHeader, CompleteOnlyWithACommandAndNotMarkedIncomplete)
{
    struct Case { int command; int error; bool incomplete; bool complete; };
    const Case cases[] = {{0, 0, false, false}, {0x31, 0, false, true}, {0x31, 5, false, true},
                          {0x31, 0, true, false}, {0, 3, false, false}};
    for (const Case &c : cases) {
        AnswerHeader h;
        h.command = c.command;
        h.error = c.error;
        h.incomplete = c.incomplete;
        EXPECT_EQ(h.isComplete(), c.complete) << c.command << " " << c.incomplete;
    }
}

} // namespace

/*
 * Steps the command queue runner by hand, playing the part of a driver: start() makes the first
 * command current, and each answered() call reports whether the answer passed its check and
 * returns what to do next. Nothing is sent here; the tests follow the run by reading the bytes of
 * the current command.
 */
#include "fiscal/commandqueuerunner.h"

#include <gtest/gtest.h>

namespace {

// Builds one command per fail action, with the payloads "a", "b", "c" and so on, so the bytes tell
// which command is current. The list takes ownership of the commands.
FiscalCommandList listOf(std::initializer_list<int> failActions)
{
    FiscalCommandList list;
    int i = 0;
    for (int fa : failActions)
        list.appendCommand(new BytesCommand<EmptyFunctor>(QByteArray(1, char('a' + i++)), fa));
    return list;
}

QByteArray name(const CommandQueueRunner &r)
{
    return r.currentBytes(16);
}

} // namespace

TEST(CommandQueueRunner, RefusesAnEmptyList)
{
    CommandQueueRunner r;
    EXPECT_FALSE(r.start(FiscalCommandList()));
    EXPECT_FALSE(r.isRunning());
}

TEST(CommandQueueRunner, PassingChecksWalkTheListToItsEnd)
{
    CommandQueueRunner r;
    ASSERT_TRUE(r.start(listOf({CFA_STOP, CFA_STOP})));
    // start() already selects the first command, so the caller sends it before the first
    // answered() call.
    EXPECT_EQ(name(r), "a");
    EXPECT_EQ(r.answered(true), CommandQueueRunner::SendCurrent);
    EXPECT_EQ(name(r), "b");
    EXPECT_EQ(r.answered(true), CommandQueueRunner::Finished);
    EXPECT_FALSE(r.isRunning());
}

TEST(CommandQueueRunner, FailedChecksFollowTheFailAction)
{
    struct Case {
        int failAction;
        CommandQueueRunner::Step step;
        QByteArray next; // command current afterwards, when the list goes on
    };
    const Case cases[] = {
        {CFA_CONTINUE, CommandQueueRunner::SendCurrent, "b"},
        {CFA_REPEAT, CommandQueueRunner::RepeatCurrent, "a"},
        {CFA_STOP, CommandQueueRunner::Stopped, ""},
        {CFA_SKIP_NEXT, CommandQueueRunner::SendCurrent, "c"},
        {7, CommandQueueRunner::Stopped, ""},
    };
    for (const Case &k : cases) {
        CommandQueueRunner r;
        // Four commands, so that skipping from "a" lands on "c" with the list still running, and
        // can't be confused with reaching the end.
        ASSERT_TRUE(r.start(listOf({k.failAction, CFA_STOP, CFA_STOP, CFA_STOP})));
        EXPECT_EQ(r.answered(false), k.step) << k.failAction;
        // An empty next stands for a run that has ended, where there is no current command to
        // read.
        if (!k.next.isEmpty())
            EXPECT_EQ(name(r), k.next) << k.failAction;
        else
            EXPECT_FALSE(r.isRunning()) << k.failAction;
    }
}

TEST(CommandQueueRunner, RepeatIsSentThirtyThreeTimesInAll)
{
    CommandQueueRunner r;
    ASSERT_TRUE(r.start(listOf({CFA_REPEAT, CFA_STOP})));
    // Starts at 1 for the send that start() itself calls for. 32 failed answers ask for a repeat,
    // giving 33 sends, and the 33rd failure ends the run.
    int sends = 1;
    CommandQueueRunner::Step step;
    while ((step = r.answered(false)) == CommandQueueRunner::RepeatCurrent)
        ++sends;
    EXPECT_EQ(step, CommandQueueRunner::RepeatsExhausted);
    EXPECT_EQ(sends, 33);
    EXPECT_EQ(r.repeatCount(), 0);
    EXPECT_FALSE(r.isRunning());
}

TEST(CommandQueueRunner, PassAfterRepeatsResetsTheCounter)
{
    CommandQueueRunner r;
    ASSERT_TRUE(r.start(listOf({CFA_REPEAT, CFA_REPEAT})));
    // Uses up 20 of the 32 repeats. The pass that follows must clear them, or the second command
    // would run out after 12 instead of having the full 32.
    for (int i = 0; i < 20; ++i)
        r.answered(false);
    EXPECT_EQ(r.answered(true), CommandQueueRunner::SendCurrent);
    EXPECT_EQ(r.repeatCount(), 0);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(r.answered(false), CommandQueueRunner::RepeatCurrent);
    EXPECT_EQ(r.answered(false), CommandQueueRunner::RepeatsExhausted);
}

TEST(CommandQueueRunner, SkipNextOfTheSecondOfFourNeverSendsTheThird)
{
    CommandQueueRunner r;
    ASSERT_TRUE(r.start(listOf({CFA_STOP, CFA_SKIP_NEXT, CFA_STOP, CFA_STOP})));
    QByteArray sent = name(r);
    r.answered(true);
    sent += name(r);
    // The second command fails, so the third is passed over and the fourth becomes current, which
    // leaves "abd" as the commands sent.
    ASSERT_EQ(r.answered(false), CommandQueueRunner::SendCurrent);
    sent += name(r);
    EXPECT_EQ(r.answered(true), CommandQueueRunner::Finished);
    EXPECT_EQ(sent, "abd");
}

TEST(CommandQueueRunner, SkipNextRunningOffTheEndEndsTheList)
{
    // With one command the skip starts on the last entry, with two it jumps just past it. Both
    // count as a normal finish, not as a stop.
    for (int len : {1, 2}) {
        CommandQueueRunner r;
        ASSERT_TRUE(r.start(len == 1 ? listOf({CFA_SKIP_NEXT}) : listOf({CFA_SKIP_NEXT, CFA_STOP})));
        EXPECT_EQ(r.answered(false), CommandQueueRunner::Finished) << len;
        EXPECT_FALSE(r.isRunning());
    }
}

TEST(CommandQueueRunner, RunningCopyIsNotChangedByTheCaller)
{
    FiscalCommandList list = listOf({CFA_STOP, CFA_STOP});
    CommandQueueRunner r;
    ASSERT_TRUE(r.start(list));
    // The runner works on its own copy of the list, whose shares keep the commands alive after the
    // caller has dropped its own.
    list.clear();
    EXPECT_EQ(r.answered(true), CommandQueueRunner::SendCurrent);
    EXPECT_EQ(name(r), "b");
}

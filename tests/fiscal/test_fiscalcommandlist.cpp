/*
 * Covers who owns a fiscal command and how a list is walked. Ref_handle shares one object and
 * deletes it with the last share, and FiscalCommandList holds such handles plus a cursor of its
 * own, so copying a list shares the commands but not the position. Most lifetime tests use
 * commands that raise a counter when deleted. The last tests check what the base command and
 * BytesCommand answer to the code that sends them.
 */
#include "fiscal/fiscalcommandlist.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// A command that counts its own deletion and says which one it is.
class TracedCommand : public FiscalCommand
{
public:
    TracedCommand(int id, int *deleted) : m_id(id), m_deleted(deleted) {}
    ~TracedCommand() override { ++*m_deleted; }
    int id() const { return m_id; }

private:
    int m_id;
    int *m_deleted;
};

// The cast is unchecked, so this may be used only on handles that hold a TracedCommand. An unbound
// handle makes get() throw.
int idOf(const Ref_handle<FiscalCommand> &h)
{
    return static_cast<TracedCommand *>(h.get())->id();
}

// Ids start at 1 in list order. The counter must outlive the list and all its copies, since the
// destructor of each command writes to it.
FiscalCommandList listOf(int count, int *deleted)
{
    FiscalCommandList list;
    for (int i = 1; i <= count; ++i)
        list.appendCommand(new TracedCommand(i, deleted));
    return list;
}

} // namespace

TEST(RefHandle, LastShareDeletesTheObject)
{
    // Declared outside the inner block, because the last handle deletes the command when that
    // block ends.
    int deleted = 0;
    {
        Ref_handle<FiscalCommand> a(new TracedCommand(1, &deleted));
        Ref_handle<FiscalCommand> b(a);
        Ref_handle<FiscalCommand> c;
        c = b;
        EXPECT_EQ(a.useCount(), 3);
        // Letting go of two of the three shares must not delete the object; c still holds it.
        a.release();
        b.release();
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(c.useCount(), 1);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(RefHandle, AssigningToItselfKeepsTheObject)
{
    int deleted = 0;
    Ref_handle<FiscalCommand> a(new TracedCommand(7, &deleted));
    Ref_handle<FiscalCommand> &alias = a;
    // The handle has the only share, so dropping the old object before taking the new one would
    // delete the very object being assigned.
    a = alias;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(idOf(a), 7);
    EXPECT_EQ(a.useCount(), 1);
}

TEST(RefHandle, AssigningDropsTheOldObject)
{
    int deleted = 0;
    Ref_handle<FiscalCommand> a(new TracedCommand(1, &deleted));
    Ref_handle<FiscalCommand> b(new TracedCommand(2, &deleted));
    a = b;
    // a held the only share of command 1, so that command is deleted at once, while command 2 now
    // has two shares.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(idOf(a), 2);
}

TEST(RefHandle, UnboundHandleThrows)
{
    Ref_handle<FiscalCommand> h;
    // Caught by hand to compare the text; the EXPECT_THROW further down checks only the type.
    try {
        h.get();
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "unbound Ref_handle");
    }
    int deleted = 0;
    Ref_handle<FiscalCommand> bound(new TracedCommand(1, &deleted));
    // A released handle counts as unbound again, the same as one that never held anything.
    bound.release();
    EXPECT_THROW(bound.get(), std::runtime_error);
    EXPECT_EQ(deleted, 1);
}

TEST(FiscalCommandList, NewListIsEmptyAndInactive)
{
    FiscalCommandList list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_FALSE(list.isActive());
    // A null command is refused, so the handles in a list can be used without a check for it.
    EXPECT_FALSE(list.appendCommand(nullptr));
    EXPECT_EQ(list.size(), 0);
}

TEST(FiscalCommandList, GetFirstOnEmptyListChangesNothing)
{
    int deleted = 0;
    FiscalCommandList list;
    Ref_handle<FiscalCommand> current(new TracedCommand(9, &deleted));
    // On false the caller's handle keeps the command it had, so the return value has to be tested
    // before using it.
    EXPECT_FALSE(list.getFirst(current));
    EXPECT_EQ(idOf(current), 9);
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_FALSE(list.isActive());
}

TEST(FiscalCommandList, WalksThreeCommandsAndRunsOffTheEnd)
{
    int deleted = 0;
    FiscalCommandList list = listOf(3, &deleted);
    Ref_handle<FiscalCommand> current;
    ASSERT_TRUE(list.getFirst(current));
    EXPECT_EQ(idOf(current), 1);
    // getFirst() is also what makes a list active; being filled is not enough.
    EXPECT_TRUE(list.isActive());
    ASSERT_TRUE(list.getNext(current));
    EXPECT_EQ(idOf(current), 2);
    // current() reads the entry at the cursor without moving it, so command 2 comes back a second
    // time.
    ASSERT_TRUE(list.current(current));
    EXPECT_EQ(idOf(current), 2);
    ASSERT_TRUE(list.getNext(current));
    EXPECT_EQ(idOf(current), 3);
    // Going past the last command makes the list inactive, and from then on current() and
    // getNext() both fail.
    EXPECT_FALSE(list.getNext(current));
    EXPECT_EQ(idOf(current), 3); // left as it was
    EXPECT_FALSE(list.isActive());
    EXPECT_FALSE(list.current(current));
    EXPECT_FALSE(list.getNext(current));
}

TEST(FiscalCommandList, CopyKeepsCommandsAliveAfterTheOriginalIsCleared)
{
    int deleted = 0;
    FiscalCommandList original = listOf(2, &deleted);
    FiscalCommandList task = original;
    original.clear();
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(original.isEmpty());
    Ref_handle<FiscalCommand> current;
    ASSERT_TRUE(task.getFirst(current));
    EXPECT_EQ(idOf(current), 1);
    // This handle is a share too. Without letting it go, command 1 would survive the clear and the
    // count would stop at 1.
    current.release();
    task.clear();
    EXPECT_EQ(deleted, 2);
}

TEST(FiscalCommandList, EachCopyHasItsOwnCursor)
{
    int deleted = 0;
    FiscalCommandList task = listOf(3, &deleted);
    // The copy starts with its own cursor, so advancing it to index 1 leaves the original at 0 and
    // inactive.
    FiscalCommandList running = task;
    Ref_handle<FiscalCommand> current;
    ASSERT_TRUE(running.getFirst(current));
    ASSERT_TRUE(running.getNext(current));
    EXPECT_EQ(running.cursor(), 1);
    EXPECT_EQ(task.cursor(), 0);
    EXPECT_FALSE(task.isActive());
    // A command added to the task later does not join the running copy.
    task.appendCommand(new TracedCommand(4, &deleted));
    EXPECT_EQ(running.size(), 3);
    EXPECT_EQ(task.size(), 4);
}

TEST(FiscalCommandList, AttachedObjectGoesWithTheLastCopy)
{
    struct Tracked : FiscalListAttachment {
        explicit Tracked(int *d) : deleted(d) {}
        ~Tracked() override { ++*deleted; }
        int *deleted;
    };
    int deleted = 0;
    {
        FiscalCommandList a;
        a.setAttached(Ref_handle<FiscalListAttachment>(new Tracked(&deleted)));
        FiscalCommandList b(a);
        // Assigning an empty list drops a's share of the attachment, and b's share alone keeps it
        // alive until the block ends.
        a = FiscalCommandList();
        EXPECT_EQ(deleted, 0);
        EXPECT_TRUE(b.attached().isBound());
    }
    EXPECT_EQ(deleted, 1);
}

TEST(FiscalCommand, BaseAnswersWithItsDefaults)
{
    FiscalCommand c(CFA_REPEAT, 250);
    char buf[4];
    EXPECT_TRUE(c.check());
    EXPECT_EQ(c.failAction(), CFA_REPEAT);
    EXPECT_EQ(c.repeatDelayMs(), 250);
    // The base command has no bytes to send, and reports a length of 0.
    EXPECT_EQ(c.getCmdBuffer(buf, sizeof buf), 0);
    EXPECT_EQ(c.hasFlag(), 0);
    // Filled beforehand to show that paramList() empties the container it is given instead of
    // leaving old parameters in it.
    FiscalCommand::IntParams ints{{1, 2}};
    FiscalCommand::BytesParams bytes{{3, "x"}};
    c.paramList(ints);
    c.paramList(bytes);
    EXPECT_TRUE(ints.isEmpty());
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(FiscalCommand, BytesCommandCopiesAtMostMaxLength)
{
    struct Case {
        int maxLength;
        int expected;
    };
    const QByteArray bytes = QByteArray::fromHex("0201fcfd");
    BytesCommand<EmptyFunctor> c(bytes, CFA_STOP);
    // The result is the smaller of maxLength and the 4 bytes held: 16 gives 4 and 3 gives a
    // truncated 3. A negative length gives 0.
    for (const Case &k : {Case{16, 4}, Case{4, 4}, Case{3, 3}, Case{0, 0}, Case{-1, 0}}) {
        char buf[16] = {};
        EXPECT_EQ(c.getCmdBuffer(buf, k.maxLength), k.expected) << k.maxLength;
        EXPECT_EQ(QByteArray(buf, k.expected), bytes.left(k.expected)) << k.maxLength;
    }
    EXPECT_TRUE(c.check());
    EXPECT_EQ(c.failAction(), CFA_STOP);
}

TEST(FiscalCommand, BytesCommandAsksItsAnswerCheck)
{
    // Keeps a pointer and not a value, so every check() sees the answer as it is at that moment: 0
    // fails, and the same command passes once it becomes 5.
    struct Expect {
        const int *lastAnswer;
        int expected;
        bool operator()() const { return *lastAnswer == expected; }
    };
    int lastAnswer = 0;
    BytesCommand<Expect> c(QByteArray("x"), CFA_REPEAT, Expect{&lastAnswer, 5}, 100);
    EXPECT_FALSE(c.check());
    lastAnswer = 5;
    EXPECT_TRUE(c.check());
    EXPECT_EQ(c.repeatDelayMs(), 100);
}

/*
 * Checks in which order DataActivationQueue hands out queued kinds, plain ints announced through
 * signalActivateData, and which debug lines activateNext writes. A test fills the queue with
 * enqueue and takes entries out one call of activateNext at a time; passing true asks for kind 0
 * ahead of the others. The LogWriter settings are shared by the whole process, so the fixture sets
 * them before each test and clears the program name afterwards.
 */
#include "core/dataactivationqueue.h"
#include "core/logwriter.h"

#include "support/testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class DataActivationQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(scratch.path());
        LogWriter::setLevel(LOG_DEBG);
        LogWriter::setProgramName(QStringLiteral("queue"));
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    QList<int> drain()
    {
        QList<int> order;
        QObject::connect(&queue, &DataActivationQueue::signalActivateData, [&order](int kind) { order.append(kind); });
        // The loop ends only because each call takes one entry off the queue.
        while (queue.size() > 0)
            queue.activateNext(false);
        return order;
    }
    QStringList logLines() const
    {
        return QString::fromLatin1(testsupport::readAll(LogWriter::filePath())).split('\n', Qt::SkipEmptyParts);
    }

    testsupport::ScratchDir scratch;
    DataActivationQueue queue;
};

TEST_F(DataActivationQueueTest, AKindQueuedAgainMovesToTheEnd)
{
    // The second 2 adds no sixth entry: the earlier one leaves its place between 3 and 1 and goes
    // behind 5.
    for (int kind : {4, 3, 2, 1, 5, 2})
        queue.enqueue(kind);
    EXPECT_EQ(queue.size(), 5);
    EXPECT_EQ(drain(), (QList<int>{4, 3, 1, 5, 2}));
}

TEST_F(DataActivationQueueTest, RemoveDropsTheKind)
{
    for (int kind : {6, 0, 8})
        queue.enqueue(kind);
    queue.remove(0);
    queue.remove(1); // not queued: nothing happens
    EXPECT_EQ(drain(), (QList<int>{6, 8}));
}

TEST_F(DataActivationQueueTest, UsersFirstActivatesUsersAndKeepsTheRest)
{
    queue.enqueue(6);
    QSignalSpy spy(&queue, &DataActivationQueue::signalActivateData);
    // Kind 0 is announced although only 6 was queued, and 6 keeps its place.
    queue.activateNext(true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(queue.size(), 1);

    queue.enqueue(0);
    queue.activateNext(true);
    EXPECT_EQ(queue.size(), 1); // the queued users entry went with it
    EXPECT_EQ(drain(), QList<int>{6});
}

TEST_F(DataActivationQueueTest, AnEmptyQueueLogsTheEnterLineAndEmitsNothing)
{
    QSignalSpy spy(&queue, &DataActivationQueue::signalActivateData);
    queue.activateNext(false);
    EXPECT_EQ(spy.count(), 0);
    const QStringList lines = logLines();
    // An empty queue returns before the exit line, so the log holds one line. The next call, with
    // one entry, adds both an enter and an exit line, which makes three.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral("; DEBG; DataActivationQueue:DataActivationQueue::activateNext; enter. Queue size: 0")))
        << lines[0].toStdString();

    queue.enqueue(5);
    queue.activateNext(false);
    const QStringList more = logLines();
    ASSERT_EQ(more.size(), 3);
    EXPECT_TRUE(more[1].endsWith(QStringLiteral("enter. Queue size: 1")));
    EXPECT_TRUE(more[2].endsWith(QStringLiteral("; exit")));
}

} // namespace

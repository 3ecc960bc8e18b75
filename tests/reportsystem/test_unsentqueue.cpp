// The unsent queue against the wire-protocol peer: the result mask of one
// file's run, and what becomes of the file.

#include "mongopeer.h"
#include "storecases.h"

#include "reportsystem/filesendingthread.h"
#include "reportsystem/unsentcontroller.h"
#include "support/logcapture.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace storecases;

namespace {

// Runs the sending of unsent files against a MongoPeer, first one thread at a time, then through
// the queue that starts such threads. Test sales are turned into BSON, packed by records() and
// written to a file; a FileSendingThread sends them as updates and reports one result mask. The
// UnsentController tests then watch where the file ends up: gone when delivered, in the bad folder
// when refused, left in place when the server is lost. The shift is both the file's name and a
// field of its receipts.
const QString kShift = QStringLiteral("150301");

// An unsent file's bytes: each object as a data-stream byte array.
QByteArray records(const QList<QByteArray> &objects)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed, so the bytes do not change with the Qt the tests are built on.
    out.setVersion(QDataStream::Qt_4_5);
    // A byte array is written as a four-byte big-endian length and then its bytes, so an object of
    // 200 bytes takes 204 in the file.
    for (const QByteArray &object : objects)
        out << object;
    return bytes;
}

// Numbers start at 1 for any count, so sales(1) stands for the first record of sales(2); the
// cut-record case relies on this to find where the second record begins.
QList<QByteArray> sales(int count)
{
    QList<QByteArray> out;
    for (int docnum = 1; docnum <= count; ++docnum) {
        // Nothing takes this document over, unlike those given to a storage, so it is freed here
        // once its bytes are copied out.
        std::unique_ptr<BaseDocument> document(sale(kShift, 3, docnum));
        out << bsonOf(*document);
    }
    return out;
}

struct MaskCase
{
    const char *name;
    // A function rather than the bytes, so that a file is built when its case runs and not when
    // the cases are registered.
    std::function<QByteArray()> file;
    // Null leaves the peer in its ordinary mode, where it accepts the updates.
    const char *control;
    // Refused upserts are counted from bit 0 and bad records from bit 15, so 3 means three
    // refusals and 1u << 15 one bad record.
    quint32 mask;
    // Updates that reached the peer, refused ones included; a bad record is never sent.
    int updates;
};

class FileSendingMaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(FileSendingMaskTest, TheMaskCountsBadRecordsAndRefusedUpsertsAndFlagsALostServer)
{
    const MaskCase &c = GetParam();
    testsupport::ScratchDir dir;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    if (c.control)
        ASSERT_TRUE(peer.control(c.control));
    const QString path = dir.file(QStringLiteral("150301.bson"));
    ASSERT_TRUE(testsupport::writeAll(path, c.file()));
    FileSendingThread thread(peer.host(), QStringLiteral("vendra"), QStringLiteral("rep"), path);
    // The spy has to be connected before start(), or a quick run could give its result unseen.
    QSignalSpy result(&thread, &FileSendingThread::signalThreadResult);
    thread.start();
    // QSignalSpy records by direct connection, so once the thread has ended the result is there
    // without an event loop.
    ASSERT_TRUE(thread.wait(60000));
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result.first().at(0).toUInt(), c.mask) << std::hex << result.first().at(0).toUInt();
    EXPECT_EQ(result.first().at(1).toString(), path);
    EXPECT_EQ(peer.commands(QStringLiteral("update")).size(), c.updates);
}

// The cut file keeps the first record and 30 bytes of the second: its four-byte length and 26
// bytes of the object, so one update goes out and one bad record is counted. The file of zeros
// reads as 32768 records of length 0, one more than 15 bits can hold, so the count has to stop at
// 0x7FFF instead of running into the next bit. With the server gone after one update, the mask is
// the connection flag alone, with no count for the records left over.
INSTANTIATE_TEST_SUITE_P(
    Files, FileSendingMaskTest,
    ::testing::Values(
        MaskCase{"delivered", [] { return records(sales(3)); }, nullptr, 0, 3},
        MaskCase{"secondRecordCut", [] { return records(sales(2)).left(records(sales(1)).size() + 30); }, nullptr,
                 1u << 15, 1},
        MaskCase{"threeRefused", [] { return records(sales(3)); }, R"({"mode": "writeErrors"})", 3, 3},
        MaskCase{"emptyRecordsSaturate", [] { return QByteArray(32768 * 4, '\0'); }, nullptr, 0x7FFFu << 15, 0},
        MaskCase{"objectLengthDisagrees",
                 [] {
                     QList<QByteArray> objects = sales(2);
                     // BSON opens with its own little-endian length, made one too small here. The
                     // stream's length in front of it stays right, so the reader keeps its place
                     // and still sends the second record.
                     qToLittleEndian<qint32>(objects[0].size() - 1, objects[0].data());
                     return records(objects);
                 },
                 nullptr, 1u << 15, 1},
        MaskCase{"serverGoneMidFile", [] { return records(sales(3)); }, R"({"dropAfter": 1})",
                 FileSendingThread::CONNECT_ERROR, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FileSendingThreadTest, NoServerOrNoFileGiveTheirBitsAndReadNothing)
{
    testsupport::ScratchDir dir;
    quint16 closed = 0;
    {
        // A peer that is started and dropped again yields a port number on which nothing listens
        // any more.
        MongoPeer gone;
        closed = gone.port();
    }
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("a.bson")), records(sales(1))));
    FileSendingThread noServer(QStringLiteral("127.0.0.1:%1").arg(closed), QStringLiteral("vendra"), QStringLiteral("rep"),
                               dir.file(QStringLiteral("a.bson")));
    QSignalSpy first(&noServer, &FileSendingThread::signalThreadResult);
    noServer.start();
    ASSERT_TRUE(noServer.wait(20000));
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.first().at(0).toUInt(), FileSendingThread::CONNECT_ERROR);
    EXPECT_TRUE(first.first().at(2).toString().contains(QLatin1String(" FAILED : ")));

    // This time the server is up, so the missing file is the only cause of the result.
    MongoPeer peer;
    FileSendingThread noFile(peer.host(), QStringLiteral("vendra"), QStringLiteral("rep"), dir.file(QStringLiteral("none.bson")));
    QSignalSpy second(&noFile, &FileSendingThread::signalThreadResult);
    noFile.start();
    ASSERT_TRUE(noFile.wait(20000));
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().at(0).toUInt(), FileSendingThread::OPENFILE_ERROR);
}

// Gives each test a folder of its own with the bad folder inside the unsent one, and a queue set
// up for it.
class UnsentControllerTest : public ::testing::Test
{
protected:
    void configure(UnsentController &queue, const QString &host)
    {
        queue.setHost(host);
        queue.setDataBase(QStringLiteral("vendra"));
        queue.setCollection(QStringLiteral("rep"));
        queue.setCashNumber(3);
        queue.setUnsentPath(unsent());
        queue.setBadPath(bad());
        // A short interval, so that several tries fit into the waits below.
        queue.setInterval(50);
    }
    QString unsent() const { return dir.file(QStringLiteral("unsent")); }
    QString bad() const { return dir.file(QStringLiteral("unsent/bad")); }
    QStringList names(const QString &folder) const
    {
        // Subfolders are not searched, so a file moved to unsent/bad no longer counts as unsent.
        return QDir(folder).entryList({QStringLiteral("*.bson")}, QDir::Files, QDir::Name);
    }

    // As a fixture member it outlives the queues and storages local to the tests, whose threads
    // work on its files.
    testsupport::ScratchDir dir;
};

TEST_F(UnsentControllerTest, AFileOfAShiftChangeWithTheServerDownIsDeliveredWhenItIsBack)
{
    LogCapture log;
    quint16 port = 0;
    {
        MongoPeer before;
        ASSERT_TRUE(before.started());
        // Only the number is kept: the storage is set to this port while it is closed, and a later
        // peer opens it again.
        port = before.port();
    }
    DocumentStorage storage;
    storage.setCashNumber(3);
    storage.init(dir.file(QStringLiteral("storage/documents")));
    storage.setReportsPath(dir.file(QStringLiteral("reports")));
    storage.setDataBaseName(QStringLiteral("vendra"));
    storage.setCollectionName(QStringLiteral("rep"));
    storage.setMongoHostName(QStringLiteral("127.0.0.1:%1").arg(port));
    storage.setUnsentStorage(unsent());
    storage.setUnsentBadStorage(bad());
    storage.unsentController().setInterval(50);
    QSignalSpy zreport(&storage, &DocumentStorage::signalZreportSent);
    storage.startMaintenance();
    for (int docnum = 1; docnum <= 3; ++docnum)
        storage.addDocument(sale(kShift, 3, docnum));
    // The first receipt of the next shift is what makes the storage put the finished one into the
    // unsent folder, by the time addDocument returns.
    storage.addDocument(sale(QStringLiteral("150302"), 3, 1));
    EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")});
    // Down: tried at every tick, kept.
    ASSERT_TRUE(testsupport::waitFor([&] { return log.matching({QStringLiteral("FileSendingThread::CONNECT_ERROR")}).size() >= 2; }, 20000));
    EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")});

    // It must be the same port, as the storage's host name is not changed while it runs.
    MongoPeer back({QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(back.started());
    ASSERT_TRUE(testsupport::waitFor([&] { return !zreport.isEmpty(); }, 20000));
    EXPECT_EQ(zreport.first().at(0).toString(), kShift);
    EXPECT_EQ(zreport.first().at(1).toInt(), 3);
    EXPECT_TRUE(names(unsent()).isEmpty());
    EXPECT_TRUE(names(bad()).isEmpty());
    int shiftUpdates = 0;
    // Updates are picked by their shift, so one for the receipt of 150302 is not counted.
    for (const QString &update : back.commands(QStringLiteral("update")))
        shiftUpdates += update.contains(QLatin1String(R"("shift" : "150301")")) ? 1 : 0;
    // At least three, since a receipt may be sent more than once.
    EXPECT_GE(shiftUpdates, 3);
}

TEST_F(UnsentControllerTest, ARefusedFileGoesToTheBadFolderUnderAFreeName)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"mode": "writeErrors"})"));
    UnsentController queue;
    configure(queue, peer.host());
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/150301.bson")), records(sales(2))));
    // The name is already taken in the bad folder, so the refused file has to become 150301_1.bson
    // and leave this one as it was.
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/bad/150301.bson")), "earlier"));
    QSignalSpy writeError(&queue, &UnsentController::signalWriteError);
    QSignalSpy zreport(&queue, &UnsentController::signalZreportSent);
    queue.start();
    ASSERT_TRUE(testsupport::waitFor([&] { return names(unsent()).isEmpty(); }, 20000));
    EXPECT_EQ(names(bad()), (QStringList{QStringLiteral("150301.bson"), QStringLiteral("150301_1.bson")}));
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("unsent/bad/150301.bson"))), QByteArray("earlier"));
    // The file is moved whole, with every record still in it.
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("unsent/bad/150301_1.bson"))), records(sales(2)));
    EXPECT_TRUE(writeError.isEmpty());
    // A refused file must not be announced as a shift that was sent.
    EXPECT_TRUE(zreport.isEmpty());
    // The result of the wait is not used: the check after it fails with the actual state.
    testsupport::waitFor([&] { return queue.state() == UnsentController::UCS_EMPTY; }, 2000);
    EXPECT_EQ(queue.state(), UnsentController::UCS_EMPTY);
}

TEST_F(UnsentControllerTest, AFileWhoseServerLeavesMidFileStaysForTheNextTick)
{
    LogCapture log;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"dropAfter": 1})"));
    UnsentController queue;
    configure(queue, peer.host());
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/150301.bson")), records(sales(3))));
    queue.start();
    // The file stays where it is, so the log line is what shows that a try was made and failed.
    ASSERT_TRUE(testsupport::waitFor([&] { return !log.matching({QStringLiteral("FileSendingThread::CONNECT_ERROR")}).isEmpty(); }, 20000));
    EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")});
    EXPECT_TRUE(names(bad()).isEmpty());
    // The queue must still list the file too, or the next tick would have nothing to send.
    EXPECT_EQ(queue.files(), QStringList{QStringLiteral("150301.bson")});
}

TEST_F(UnsentControllerTest, DestroyingTheQueueWhileItsThreadWaitsOnASilentServerEndsWithinTheTimeOut)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"mode": "silent"})"));
    ASSERT_TRUE(QDir().mkpath(unsent()));
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/150301.bson")), records(sales(3))));
    QElapsedTimer timer;
    {
        UnsentController queue;
        configure(queue, peer.host());
        queue.start();
        // Once the peer has had a command, the thread is known to be talking to it; a queue
        // destroyed earlier might have no thread to wait for.
        ASSERT_TRUE(testsupport::waitFor([&] { return !peer.commands().isEmpty(); }, 20000));
        // Started as the last step of the block, so the time measured is that of the queue's
        // destructor.
        timer.start();
    }
    EXPECT_LT(timer.elapsed(), 4500);
    const int seen = peer.commands().size();
    QThread::msleep(300);
    // No further command within 300 ms shows that the thread ended with its queue and does not go
    // on sending.
    EXPECT_EQ(peer.commands().size(), seen);
    // The server never answered, so the file counts as not delivered and is kept.
    EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")});
}

} // namespace

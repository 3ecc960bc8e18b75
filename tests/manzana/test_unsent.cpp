// The unsent queue on a scripted loopback service with a clock of its own.
#include "manzana/unsent.h"

#include "manzanatestsupport.h"
#include "rawtcppeer.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

using backoffice::RawTcpPeer;
using namespace manzanatest;

namespace {

const QByteArray kOk = "<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode></mz:ChequeResponse>";
const QByteArray kRefused = "<mz:ChequeResponse><mz:ReturnCode>500</mz:ReturnCode></mz:ChequeResponse>";
// A delivery to the loopback service and the handling of its result.
constexpr int kDeliveryMs = 10000;

class ManzanaUnsentTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(peer.start()); }

    void configure(manzana::Unsent &q, const QString &orgName)
    {
        auto &c = q.client();
        c.setUrl(QStringLiteral("http://127.0.0.1:%1/posprocessing.asmx").arg(peer.port()));
        c.setRequestPrefix(QStringLiteral("U_P"));
        c.setUsername(QStringLiteral("User"));
        c.setPassword(QStringLiteral("Password"));
        c.setRealm(QStringLiteral("Domain"));
        c.setReceiveTimeout(2000);
        q.setOrgName(orgName);
        q.setClock([this] { return now; });
        q.setPath(dir.path());
    }

    static manzana::ChequeRequest<> cheque(const QString &number)
    {
        manzana::ChequeRequest<> r;
        r.setNumber(number);
        r.setChequeType(manzana::Fiscal);
        return r;
    }

    bool waitIdle(manzana::Unsent &q)
    {
        return testsupport::waitFor([&] { return !q.isSending(); }, kDeliveryMs);
    }

    QList<QByteArray> bodies() const
    {
        QList<QByteArray> out;
        for (const auto &r : peer.requests())
            if (r.bytes.contains("<SOAP-ENV:Body>"))
                out << r.bytes;
        return out;
    }

    testsupport::ScratchDir dir;
    RawTcpPeer peer;
    QDateTime now{QDate(2024, 3, 1), QTime(10, 0)};
};

TEST_F(ManzanaUnsentTest, KeepDaysCountCalendarDays)
{
    manzana::Unsent queue;
    configure(queue, QStringLiteral("Shop"));
    peer.setScripts({{QByteArray()}});
    ASSERT_TRUE(queue.append(cheque(QStringLiteral("A"))));
    now = QDateTime(QDate(2024, 3, 8), QTime(23, 59));
    queue.slotTimer();
    ASSERT_TRUE(waitIdle(queue));
    EXPECT_EQ(peer.requests().size(), 1);
    ASSERT_EQ(queue.entries().size(), 1);
    EXPECT_EQ(queue.entries()[0].retries, 1);

    now = QDateTime(QDate(2024, 3, 9), QTime(0, 1));
    queue.slotTimer();
    ASSERT_TRUE(waitIdle(queue));
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_TRUE(queue.entries().isEmpty());
}

TEST_F(ManzanaUnsentTest, DeliversInOrderDropsRefusalsAndKeepsTheStoredOrgName)
{
    {
        manzana::Unsent queue;
        configure(queue, QStringLiteral("Shop"));
        for (const char *n : {"A", "B", "C"})
            queue.append(cheque(QString::fromLatin1(n)));
    }
    manzana::Unsent queue;
    configure(queue, QStringLiteral("Other"));
    ASSERT_EQ(queue.entries().size(), 3);
    EXPECT_EQ(queue.entries()[0].orgName, QStringLiteral("Shop"));

    peer.setScripts({call(kOk), call(kRefused), call(kOk)});
    queue.slotTimer();
    ASSERT_TRUE(testsupport::waitFor([&] { return queue.entries().size() == 1 && !queue.isSending(); }, kDeliveryMs));
    // The refused head goes; the next waits for the timer.
    EXPECT_EQ(queue.entries()[0].request.number(), QStringLiteral("C"));
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].contains("<mz:Number>A</mz:Number>"));
    EXPECT_TRUE(sent[0].contains("<mz:RequestID>U_P000001</mz:RequestID>"));
    EXPECT_TRUE(sent[0].contains("<mz:orgName>Shop</mz:orgName>"));
    EXPECT_TRUE(sent[0].contains("<mz:DateTime>2024-03-01T10:00:00Z</mz:DateTime>"));
    EXPECT_TRUE(sent[1].contains("<mz:Number>B</mz:Number>"));

    queue.slotTimer();
    ASSERT_TRUE(testsupport::waitFor([&] { return queue.entries().isEmpty() && !queue.isSending(); }, kDeliveryMs));
    manzana::Unsent reloaded;
    configure(reloaded, QStringLiteral("Other"));
    EXPECT_TRUE(reloaded.entries().isEmpty());
}

// The delivery's thread ends before its result is taken on the queue's
// thread; a retry step in between must not send the head again.
TEST_F(ManzanaUnsentTest, ARetryStepBeforeTheResultIsTakenSendsNothingTwice)
{
    manzana::Unsent queue;
    configure(queue, QStringLiteral("Shop"));
    peer.setScripts({call(kOk)});
    queue.append(cheque(QStringLiteral("A")));
    queue.slotTimer();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(queue.isSending()) << "the result is not taken yet";
    queue.slotTimer();
    ASSERT_TRUE(waitIdle(queue));
    EXPECT_TRUE(queue.entries().isEmpty());
    EXPECT_EQ(bodies().size(), 1);
}

TEST_F(ManzanaUnsentTest, AWriteFailureIsReported)
{
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("plain")), "x"));
    manzana::Unsent queue;
    QSignalSpy errors(&queue, &manzana::Unsent::signalWriteError);
    queue.setPath(dir.file(QStringLiteral("plain/sub")));
    EXPECT_FALSE(queue.append(cheque(QStringLiteral("A"))));
    EXPECT_GE(errors.size(), 2);
    EXPECT_TRUE(errors.last()[0].toString().endsWith(QLatin1String("unsent.dat")));
}

TEST_F(ManzanaUnsentTest, TheRetryStepWhileSendingDoesNothingAndDestroyingMidCallReturns)
{
    peer.setSilent(true);
    auto queue = std::make_unique<manzana::Unsent>();
    configure(*queue, QStringLiteral("Shop"));
    queue->client().setReceiveTimeout(0);
    queue->append(cheque(QStringLiteral("A")));
    queue->slotTimer();
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests().size() == 1; }, kDeliveryMs));
    queue->slotTimer();
    testsupport::idleFor(50);
    EXPECT_EQ(peer.requests().size(), 1);
    QElapsedTimer t;
    t.start();
    queue.reset();
    EXPECT_LT(t.elapsed(), 3000);
}

} // namespace

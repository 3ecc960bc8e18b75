// The exchange module: configuration, the clock, and start, join and stop
// against the fake back office on 127.0.0.1.
#include "exchange/exchangemodule.h"

#include "exchange/basemessage.h"

#include "core/dataactivationqueue.h"

#include "drippeer.h"
#include "exchangetestsupport.h"
#include "fileserver.h"
#include "multicastpeer.h"
#include "notifycaller.h"
#include "posservicepeer.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QThread>
#include <QUdpSocket>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using backoffice::NotifyCaller;
using backoffice::PosServicePeer;

namespace {

// The module's present moment in every test, which makes clock differences exact to the second.
const QDateTime kNow(QDate(2026, 3, 8), QTime(9, 0, 0));

// Fixture with a module whose clock is frozen and whose clock setter only records the requested
// time, so the machine's own clock is untouched. The module is declared last and so destroyed
// first, while the list its setter writes to and the log capture still exist.
class ModuleTest : public WorkingFolderTest
{
protected:
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        module.setNow([] { return kNow; });
        module.setClockSetter([this](const QDateTime &t) {
            clockSet.append(t);
            // Tests clear this flag to play a system that refuses the new time.
            return clockAccepts;
        });
    }

    LogCapture log;
    QList<QDateTime> clockSet;
    bool clockAccepts = true;
    exchange::Module module;
};

// A port set on the module must reach the multicast and notify servers too, since each gives out
// its own connection string.
TEST_F(ModuleTest, TheConnectionStringFollowsAddressAndPort)
{
    EXPECT_EQ(module.connectionString(), QStringLiteral("http://127.0.0.1:9997"));
    module.setLocalServerPort(5000);
    EXPECT_EQ(module.connectionString(), QStringLiteral("http://127.0.0.1:5000"));
    EXPECT_EQ(module.multicast().connectionString(), QStringLiteral("http://127.0.0.1:5000"));
    EXPECT_EQ(module.notifyServer().connectionString(), QStringLiteral("http://127.0.0.1:5000"));
    EXPECT_EQ(module.notifyServer().localServerPort(), 5000);
}

TEST_F(ModuleTest, TheLargestClockDifference)
{
    // Too large a value is not cut to the nearest allowed one: 50000 reads back as 7200, although
    // 43200 is accepted below.
    module.setMaxSyncTimeInterval(50000);
    EXPECT_EQ(module.maxSyncTimeInterval(), 7200);
    module.setMaxSyncTimeInterval(43200);
    EXPECT_EQ(module.maxSyncTimeInterval(), 43200);
}

TEST_F(ModuleTest, TheClockIsSetWithinTheLimitOnly)
{
    QSignalSpy synced(&module, &exchange::Module::signalDateTimeSynchronized);
    module.slotDateTimeReceived(kNow.addSecs(7200));
    EXPECT_TRUE(clockSet.isEmpty()) << "nothing with the synchronisation off";

    module.setSyncTimeWithServer(true);
    EXPECT_TRUE(module.notifyServer().timeSyncPending());
    struct Case
    {
        int seconds;
        bool applied;
    };
    // The limit is inclusive and works in both directions: 7200 seconds either way is applied,
    // 7201 is not.
    const Case cases[] = {{7200, true}, {-7200, true}, {7201, false}, {-7201, false}};
    for (const Case &c : cases) {
        clockSet.clear();
        synced.clear();
        module.slotDateTimeReceived(kNow.addSecs(c.seconds));
        EXPECT_EQ(clockSet.size(), c.applied ? 1 : 0) << c.seconds;
        EXPECT_EQ(synced.size(), c.applied ? 1 : 0) << c.seconds;
    }
    // Two warnings, one for 7201 and one for -7201; the applied differences log none.
    EXPECT_EQ(log.matching({QStringLiteral("Разница между временем сервера и кассы превышает")}).size(), 2);
    clockAccepts = false;
    synced.clear();
    // The difference is zero here, so the limit cannot be the reason that the signal stays away. A
    // failed setting is logged and not announced as a synchronisation.
    module.slotDateTimeReceived(kNow);
    EXPECT_TRUE(synced.isEmpty());
    EXPECT_EQ(log.matching({QStringLiteral("В процессе установки системного времени произошла ошибка.")}).size(), 1);
}

TEST_F(ModuleTest, AnUnusableAddressNamesTheUsableOnes)
{
    EXPECT_FALSE(exchange::Module::usableInterfaceAddresses().contains(QStringLiteral("127.0.0.1")))
        << "lo cannot multicast";
    module.setInterfaceAddresses([] { return QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("10.0.1.5")}; });
    EXPECT_FALSE(module.startListen());
    EXPECT_EQ(log.matching({QStringLiteral("Ошибка запуска сервера: использование сетевого интерфейса с адресом "
                                           "'127.0.0.1' невозможно. Возможные варианты адресов: 10.0.0.5, 10.0.1.5.")})
                  .size(),
              1);
    EXPECT_FALSE(module.isNotifyThreadRunning());
}

TEST_F(ModuleTest, TrustedServerAddresses)
{
    // Spaces around an entry are dropped, and a bad entry is skipped with a warning while the good
    // ones stay.
    module.setTrustedServerAddresses(QStringLiteral("10.0.0.1, bad,10.0.0.2"));
    EXPECT_EQ(module.notifyServer().trustedServers(),
              QList<QHostAddress>({QHostAddress(QStringLiteral("10.0.0.1")), QHostAddress(QStringLiteral("10.0.0.2"))}));
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("'bad'")}).size(), 1);
    // A list with no usable entry must not become an empty list, because empty means any host. A
    // single null address takes its place and matches nobody.
    module.setTrustedServerAddresses(QStringLiteral("nothing usable"));
    EXPECT_EQ(module.notifyServer().trustedServers(), QList<QHostAddress>({QHostAddress()})) << "trusts no host";
    module.setTrustedServerAddresses(QString());
    EXPECT_TRUE(module.notifyServer().trustedServers().isEmpty()) << "any host";
}

TEST_F(ModuleTest, DataFilenamesOfTheFourKindsOnly)
{
    module.setStoragePath(m_dir.file(QStringLiteral("exchange")));
    module.setDataFilename(QStringLiteral("/elsewhere/goods"), ExchangeGoods);
    EXPECT_EQ(module.baseDataFilename(), QStringLiteral("/elsewhere/goods"));
    // This kind has no data file name of its own, so the call must leave the goods name as it was.
    module.setDataFilename(QStringLiteral("/elsewhere/update"), ExchangeUpdate);
    EXPECT_EQ(module.baseDataFilename(), QStringLiteral("/elsewhere/goods"));
    EXPECT_TRUE(module.authDataFilename().isEmpty());
}

// The whole module on loopback: 127.0.0.1 presented as multicast-capable.
TEST_F(ModuleTest, StartJoinOnAnnouncementAndStop)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    backoffice::FileServer files;
    PosServicePeer pos;
    ASSERT_TRUE(files.start());
    ASSERT_TRUE(pos.start());
    backoffice::MulticastPeer listener;
    const QHostAddress group(QStringLiteral("239.0.0.222"));
    const QHostAddress lo(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(listener.listen(group, lo));

    QTcpServer probe; // a free port for the notify service
    ASSERT_TRUE(probe.listen(lo));
    const quint16 port = probe.serverPort();
    // The probe only finds a free port number. It must be closed before the start, because the
    // module binds that port itself.
    probe.close();

    QUdpSocket udpProbe; // a free port for the desk's discovery
    ASSERT_TRUE(udpProbe.bind(QHostAddress(QHostAddress::AnyIPv4), 0));
    const quint16 discoveryPort = udpProbe.localPort();
    udpProbe.close();

    // Loopback is left out of the usable addresses by default, so startListen() would refuse it
    // without this replacement.
    module.setInterfaceAddresses([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    module.setMulticastOutPort(listener.port());
    module.setMulticastListenPort(discoveryPort);
    module.setLocalServerPort(port);
    module.setStoragePath(m_dir.file(QStringLiteral("exchange")));
    ASSERT_TRUE(module.startListen()) << log.text().toStdString();
    EXPECT_TRUE(module.isNotifyThreadRunning());
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("NETWORK/TrustedServerAddresses is empty")}).size(), 1)
        << "an open desk says so at every start";
    // The thread is reported as running as soon as startListen() returns, but the service comes up
    // on that thread a little later, so the test has to wait before calling it.
    ASSERT_TRUE(testsupport::waitFor([&] { return module.notifyServer().isRunning(); }, 3000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !listener.datagrams().isEmpty(); }, 3000));
    EXPECT_TRUE(listener.datagrams().at(0).contains("Started")) << listener.datagrams().at(0).constData();

    // A ping reaches the service on its thread.
    QSignalSpy notified(&module, &exchange::Module::signalNotifyReceived);
    const auto pong = NotifyCaller(QStringLiteral("http://127.0.0.1:%1").arg(port), 5).call(NotifyCaller::message("ping"));
    EXPECT_EQ(pong.message, exchange::PongMessage().toXml());
    // The signal originates on the notify thread, so it may arrive after the caller already has
    // its answer.
    EXPECT_TRUE(testsupport::waitFor([&] { return notified.size() == 1; }, 2000));

    // The service's announcement joins from the notify thread; the
    // engine's thread stays free meanwhile.
    ASSERT_TRUE(backoffice::MulticastPeer::send(
        group, discoveryPort, lo,
        MulticastServer::packet(backoffice::MulticastPeer::serviceStarted(
            QByteArray::fromStdString(pos.endpoint()), "1.1.0.0", "127.0.0.1", QByteArray::number(files.port())))));
    // Wait for the second request, not the first: by then the registration and the file transfer
    // checked below are behind the join.
    ASSERT_TRUE(testsupport::waitFor([&] { return pos.requests().size() >= 2; }, 5000)) << log.text().toStdString();
    EXPECT_EQ(pos.requests().at(0).operation, "Register");
    EXPECT_EQ(files.transfers().size(), 1);

    module.stop();
    EXPECT_FALSE(module.isNotifyThreadRunning());
    // The farewell is at least the second datagram, after the Started one seen above.
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.datagrams().size() >= 2; }, 3000));
    EXPECT_TRUE(listener.datagrams().last().contains("Stop")) << listener.datagrams().last().constData();
}

TEST_F(ModuleTest, AStopWhileTheServiceIsSilentEndsTheThread)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    backoffice::FileServer files;
    ASSERT_TRUE(files.start());
    // The upload is accepted but never answered, which leaves the join waiting inside the
    // transfer.
    files.setUploadAnswer(backoffice::FileServer::Block::Never);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    module.setInterfaceAddresses([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    // Port 0 lets the system choose; this test sends no announcement, so it need not know the
    // number.
    module.setMulticastListenPort(0);
    module.setLocalServerPort(port);
    // 20 seconds is well beyond the 5 allowed for the stop below, so a quick end can only come
    // from the stop and not from the timeout.
    module.loader().setTimeout(20000);
    ASSERT_TRUE(module.startListen());
    ASSERT_TRUE(testsupport::waitFor([&] { return module.notifyServer().isRunning(); }, 3000));
    module.slotJoin(QStringLiteral("http://127.0.0.1:1/PosService"), QStringLiteral("127.0.0.1"), files.port());
    // Stopping before the transfer has begun would not test the waiting join, so its arrival at
    // the server is awaited first.
    ASSERT_TRUE(testsupport::waitFor([&] { return files.transfers().size() == 1; }, 5000));
    QElapsedTimer timer;
    timer.start();
    module.stop();
    EXPECT_FALSE(module.isNotifyThreadRunning());
    EXPECT_LT(timer.elapsed(), 5000) << "the waiting join gave up on the stop";
    // Nor does the transfer's job keep the program from ending.
    EXPECT_TRUE(testsupport::waitFor([&] { return !module.loader().isTransferring(); }, 1000));
}

TEST_F(ModuleTest, AStopDuringADrippingRequestEndsWithinTheConnectionsBound)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    module.setInterfaceAddresses([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    module.setMulticastListenPort(0);
    module.setLocalServerPort(port);
    // Names the local peer, so the request is taken and the warning about an empty list must stay
    // away.
    module.setTrustedServerAddresses(QStringLiteral("127.0.0.1"));
    // One second for a connection's transfer, the first half of the bound checked at the end.
    module.notifyServer().setTransferTimeout(1);
    ASSERT_TRUE(module.startListen());
    EXPECT_TRUE(log.matching({QStringLiteral("NETWORK/TrustedServerAddresses is empty")}).isEmpty())
        << "a set list gives no warning";
    ASSERT_TRUE(testsupport::waitFor([&] { return module.notifyServer().isRunning(); }, 3000));
    DripPeer drip(port, 200);
    ASSERT_TRUE(drip.connected());
    // Two pieces sent show that the request is under way when the stop comes, and not still
    // waiting to be accepted.
    ASSERT_TRUE(testsupport::waitFor([&] { return drip.sent() >= 2; }, 3000));
    QElapsedTimer timer;
    timer.start();
    module.stop();
    EXPECT_FALSE(module.isNotifyThreadRunning());
    // The bound is the connection's 1 s and the accept's 1 s.
    EXPECT_LT(timer.elapsed(), 2500);
    // Ending in time is not enough; the stop must also pass without a critical log line.
    EXPECT_TRUE(log.matching({QStringLiteral("CRIT")}).isEmpty()) << log.text().toStdString();
}

} // namespace

/*
 * Exercises UDP and UdpChannel over real loopback sockets. Each UDP object hands its datagrams to
 * an owner that records them, and Peer sockets play the remote side. Delivery depends on waiting,
 * so a test first waits for the expected count or datagram and then, where nothing more may come,
 * waits a little longer. The tests cover sending, filtering by host, the target of a reply,
 * binding again and the channel's signal.
 */
#include "core/ipcchannel.h"
#include "core/udp.h"
#include "core/udpchannel.h"

#include "support/testsupport.h"

#include <QSignalSpy>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <functional>

using testsupport::waitFor;

namespace {

const QHostAddress LOOPBACK(QStringLiteral("127.0.0.1"));
// Also loopback on Linux, but a different host to a peer filter.
const QHostAddress OTHER_HOST(QStringLiteral("127.0.0.2"));
// An exclusive bind makes a second bind to the same port fail, which ABindThatFailsReportsIt
// depends on.
constexpr auto NO_SHARING = QAbstractSocket::DontShareAddress;

class RecordingOwner : public IpcChannel
{
public:
    bool ipcDatagramReceived(const QByteArray &datagram) override
    {
        // Recorded before the callback runs, so a nested datagram is listed after the one whose
        // handler is waiting for it.
        received.append(datagram);
        if (onDatagram)
            onDatagram(datagram);
        return true;
    }
    QList<QByteArray> received;
    std::function<void(const QByteArray &)> onDatagram;
};

// A peer: a socket bound to an ephemeral port on the given address.
struct Peer
{
    explicit Peer(const QHostAddress &address = LOOPBACK)
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // EXPECT is used because gtest's ASSERT macros cannot return from a constructor.
        EXPECT_TRUE(socket.bind(address, 0, NO_SHARING)) << socket.errorString().toStdString();
    }
    void sendTo(const QByteArray &bytes, quint16 port)
    {
        ASSERT_NE(socket.writeDatagram(bytes, LOOPBACK, port), -1);
    }
    QByteArray receive(int ms = 2000)
    {
        // The marker text keeps a timeout apart from an empty datagram, which also comes back as
        // an empty array.
        if (!waitFor([this] { return socket.hasPendingDatagrams(); }, ms))
            return QByteArray("<nothing>");
        QByteArray bytes(int(socket.pendingDatagramSize()), Qt::Uninitialized);
        socket.readDatagram(bytes.data(), bytes.size());
        return bytes;
    }
    bool nothingArrives(int ms = 100) { return !waitFor([this] { return socket.hasPendingDatagrams(); }, ms); }
    QUdpSocket socket;
};

class UdpTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(udp.bindPort(LOOPBACK, 0, NO_SHARING)); }
    // Declared before udp, so the owner is built first and destroyed last; udp holds a pointer to
    // it.
    RecordingOwner owner;
    UDP udp{&owner};
};

TEST_F(UdpTest, SendGoesToThePeerAndAnEmptyByteArrayIsAnEmptyDatagram)
{
    Peer peer;
    udp.setPeerPort(peer.socket.localPort());
    EXPECT_TRUE(udp.send("ping"));
    EXPECT_EQ(peer.receive(), QByteArray("ping"));
    EXPECT_TRUE(udp.send(QByteArray()));
    EXPECT_EQ(peer.receive(), QByteArray(""));
}

TEST_F(UdpTest, PeerFilterDropsOtherHostsWithoutMovingTheReplyTarget)
{
    Peer peer;
    Peer stranger(OTHER_HOST);
    peer.sendTo("from peer", udp.localPort());
    // Waiting here fixes the order: the peer's datagram is handled before the stranger's is sent.
    ASSERT_TRUE(waitFor([this] { return owner.received.size() == 1; }, 2000));
    stranger.sendTo("from stranger", udp.localPort());
    // The condition never holds, so this simply waits 100 ms and gives a wrongly accepted datagram
    // time to show up.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(owner.received, QList<QByteArray>{"from peer"});

    // The dropped datagram never became the last sender.
    EXPECT_EQ(udp.lastSenderPort(), peer.socket.localPort());
    EXPECT_TRUE(udp.reply("answer"));
    EXPECT_EQ(peer.receive(), QByteArray("answer"));
    EXPECT_TRUE(stranger.nothingArrives());
}

TEST_F(UdpTest, WithThePeerFilterOffEveryDatagramReachesTheOwner)
{
    udp.setPeerFilter(false);
    Peer peer;
    Peer stranger(OTHER_HOST);
    peer.sendTo("one", udp.localPort());
    ASSERT_TRUE(waitFor([this] { return owner.received.size() == 1; }, 2000));
    stranger.sendTo("two", udp.localPort());
    ASSERT_TRUE(waitFor([this] { return owner.received.size() == 2; }, 2000));
    EXPECT_EQ(owner.received, (QList<QByteArray>{"one", "two"}));
    // With the filter off the latest sender becomes the reply target, although it is not the
    // configured peer.
    EXPECT_EQ(udp.lastSenderAddress(), OTHER_HOST);
    EXPECT_TRUE(udp.reply("back"));
    EXPECT_EQ(stranger.receive(), QByteArray("back"));
}

TEST_F(UdpTest, SeveralQueuedDatagramsAreEachHandledOnce)
{
    Peer peer;
    for (const char *d : {"a", "b", "c"})
        peer.sendTo(d, udp.localPort());
    ASSERT_TRUE(waitFor([this] { return owner.received.size() == 3; }, 2000));
    // All three have arrived; the extra wait would reveal one that is handled twice.
    waitFor([] { return false; }, 50);
    EXPECT_EQ(owner.received, (QList<QByteArray>{"a", "b", "c"}));
}

TEST_F(UdpTest, BindingAgainLeavesOneDeliveryPerDatagramOnTheNewPort)
{
    // SetUp has already bound once, so these are the second and third binds. A delivery left over
    // from an earlier one would show as a second "once".
    ASSERT_TRUE(udp.bindPort(LOOPBACK, 0, NO_SHARING));
    ASSERT_TRUE(udp.bindPort(LOOPBACK, 0, NO_SHARING));
    EXPECT_NE(udp.localPort(), 0);
    Peer peer;
    peer.sendTo("once", udp.localPort());
    ASSERT_TRUE(waitFor([this] { return !owner.received.isEmpty(); }, 2000));
    waitFor([] { return false; }, 50);
    EXPECT_EQ(owner.received, QList<QByteArray>{"once"});
}

TEST_F(UdpTest, ABindThatFailsReportsIt)
{
    Peer occupant;
    UDP other(&owner);
    EXPECT_FALSE(other.bindPort(LOOPBACK, occupant.socket.localPort(), NO_SHARING));
}

TEST_F(UdpTest, ReplyAnswersTheDatagramBeingHandledEvenAfterANestedOne)
{
    Peer first;
    Peer second;
    QList<QByteArray> order;
    // The handler runs inside itself: "wait" is being handled when "nested" arrives and gets its
    // answer. The outer reply must then still go to the first peer, so the sender cannot simply be
    // the last one read.
    owner.onDatagram = [&](const QByteArray &d) {
        order.append(d);
        if (d == "wait") {
            // This command sends one of its own and reads the answer
            // itself; that datagram, from another port, is handled and
            // answered inside this handler.
            second.sendTo("nested", udp.localPort());
            if (udp.waitForReadyRead(2000))
                udp.processRead();
            udp.reply("to first");
        } else {
            udp.reply("to second");
        }
    };
    first.sendTo("wait", udp.localPort());
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }, 3000));
    EXPECT_EQ(order, (QList<QByteArray>{"wait", "nested"}));
    EXPECT_EQ(first.receive(), QByteArray("to first"));
    EXPECT_EQ(second.receive(), QByteArray("to second"));
    EXPECT_TRUE(first.nothingArrives(50));
}

TEST(UdpChannelTest, SendsToItsPeerAndAnnouncesReceivedDatagrams)
{
    Peer peer;
    UdpChannel channel;
    ASSERT_TRUE(channel.socket().bind(LOOPBACK, 0, NO_SHARING));
    channel.setPeerPort(peer.socket.localPort());
    EXPECT_TRUE(channel.send("event"));
    EXPECT_EQ(peer.receive(), QByteArray("event"));

    // The test binds the channel's socket directly and connects its readyRead to processRead here.
    QObject::connect(&channel.socket(), &QUdpSocket::readyRead, &channel, &UdpChannel::processRead);
    QSignalSpy ready(&channel, &UdpChannel::dataBlockReady);
    Peer stranger(OTHER_HOST);
    stranger.sendTo("hello", channel.socket().localPort());
    ASSERT_TRUE(waitFor([&] { return ready.count() == 1; }, 2000));
    EXPECT_EQ(channel.lastDatagram(), QByteArray("hello"));
    EXPECT_TRUE(channel.lastReadOk());
    EXPECT_EQ(channel.lastSenderAddress(), OTHER_HOST);
    EXPECT_EQ(channel.lastSenderPort(), stranger.socket.localPort());

    // A filtered datagram is still read and kept as the last one, but lastReadOk turns false and
    // dataBlockReady is not emitted. The wait therefore watches lastDatagram, not the signal
    // count.
    channel.setSenderFilter(true);
    stranger.sendTo("filtered", channel.socket().localPort());
    ASSERT_TRUE(waitFor([&] { return channel.lastDatagram() == "filtered"; }, 2000));
    EXPECT_FALSE(channel.lastReadOk());
    EXPECT_EQ(ready.count(), 1);

    peer.sendTo("from peer", channel.socket().localPort());
    ASSERT_TRUE(waitFor([&] { return ready.count() == 2; }, 2000));
    EXPECT_EQ(channel.lastDatagram(), QByteArray("from peer"));
}

// A destination text that is no address leaves no destination: nothing
// goes out, not even to this machine.
TEST(UdpChannelTest, AnAddressThatDoesNotParseSendsNothing)
{
    Peer peer;
    UdpChannel channel;
    channel.setPeerAddress(QHostAddress(QStringLiteral("not-an-address")));
    // The port is valid, so only the missing address can stop the send.
    channel.setPeerPort(peer.socket.localPort());
    EXPECT_FALSE(channel.send("event"));
    EXPECT_TRUE(peer.nothingArrives(50));
}

} // namespace

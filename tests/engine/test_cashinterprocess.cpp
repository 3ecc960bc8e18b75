// The channel to the local companion service on loopback UDP: the commands
// the desk answers, the ones it sends and waits for, and the peer filter.

#include "enginefixture.h"
#include "support/udpcompanion.h"

#include <QUdpSocket>


namespace {

// Test data stands as hex text, two digits a byte, so "00010002" becomes the four bytes 00 01 00
// 02.
QByteArray bytes(const char *hex) { return QByteArray::fromHex(hex); }

// Starts the engine with its peer port set to one the test has picked, so a test can play the
// companion from either side: ask() sends to the desk, UdpCompanion answers it.
class InterprocessTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return QByteArray("[CASH]\nShiftCashierLogic=1\n[INTERPROCESS]\nLocalserverAddress=127.0.0.1\nCashPort=0\n"
                          "LocalServerPort=")
               + QByteArray::number(peerPort) + "\n" + extraConfig();
    }
    virtual QByteArray extraConfig() const { return QByteArray(); }
    void SetUp() override
    {
        // The start is spelled out step by step because config() reads peerPort: until the port is
        // picked it is 0, and settings written earlier would carry LocalServerPort=0.
        CashFixture::SetUp();
        // The peer's port must be known before the settings are written.
        peerPort = testsupport::freeUdpPortOutsideEphemeral();
        ASSERT_NE(peerPort, 0);
        writeConfig(config());
        startEngine();
        cash->interprocessChannel().setAnswerTimeout(300);
        ASSERT_NE(cash->interprocessPort(), 0);
    }
    // Sends a datagram to the desk from the address and returns its answer.
    QByteArray ask(const QByteArray &datagram, const QHostAddress &from = QHostAddress::LocalHost)
    {
        QUdpSocket socket;
        // A failed bind returns text, not an empty array, so a test that expects silence can't
        // pass just because nothing was sent.
        if (!socket.bind(from, 0))
            return "bind failed";
        socket.writeDatagram(datagram, QHostAddress::LocalHost, cash->interprocessPort());
        // Waits up to 50 rounds of 10 ms, about half a second. processEvents() gives the desk its
        // turn to read the datagram and reply from within the same test.
        for (int i = 0; i < 50 && !socket.hasPendingDatagrams(); ++i) {
            QCoreApplication::processEvents();
            socket.waitForReadyRead(10);
        }
        if (!socket.hasPendingDatagrams())
            return QByteArray();
        QByteArray answer(int(socket.pendingDatagramSize()), '\0');
        socket.readDatagram(answer.data(), answer.size());
        return answer;
    }
    quint16 peerPort = 0;
};

TEST_F(InterprocessTest, ReceivedCommandsAreAnsweredInTheirFormat)
{
    // Both fields are hex. In an answer the first two bytes are the result, 0001 done or 0002
    // failed, and the last two repeat the command's number: 00000004 gives 0002 and 0004. Without
    // a readable number ffff stands there.
    struct Case
    {
        const char *command;
        const char *answer;
    };
    const Case cases[] = {
        {"00000002", "00010002"},       // clock sync: done whatever it did
        {"00000002abcd", "00010002"},   // a payload is handed over and ignored
        {"00000004", "00020004"},       // unknown here: failed
        {"0000", "0002ffff"},           // too short for a number
        {"00000003", "00010003"},       // the time-sync warning
    };
    for (const Case &c : cases)
        EXPECT_EQ(ask(bytes(c.command)).toHex(), QByteArray(c.answer)) << c.command;
    // last() is expected to be the warning raised by 00000003, so that command has to stay the
    // final case.
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_TRUE(window->messages.last().text.startsWith(QStringLiteral("Ошибка при выполнении синхронизации времени.")));
}

TEST_F(InterprocessTest, ACommandFromAnotherAddressIsNotAnswered)
{
    EXPECT_TRUE(ask(bytes("00000002"), QHostAddress(QStringLiteral("127.0.0.2"))).isEmpty());
}

TEST_F(InterprocessTest, ASentCommandSucceedsOnlyOnItsOwnDoneAnswer)
{
    struct Case
    {
        const char *answer;
        bool result;
        int status;
    };
    // The command sent has number 0. 00010000 is its done answer; 00010001 is a done answer for
    // number 1 and 00020000 a failure for number 0, and both end with status 1.
    const Case cases[] = {{"00010000", true, 0}, {"00010001", false, 1}, {"00020000", false, 1}, {"", false, 2}};
    for (const Case &c : cases) {
        // Built anew for each case: the companion of the previous case is destroyed at the end of
        // its round, before this one starts on the same port.
        testsupport::UdpCompanion peer;
        ASSERT_TRUE(peer.start(peerPort, bytes(c.answer), 2000));
        EXPECT_EQ(cash->requestApplicationRestart(), c.result) << c.answer;
        EXPECT_EQ(cash->interprocessChannel().answerStatus(), c.status) << c.answer;
        // Whatever the outcome, the channel no longer waits for a command afterwards.
        EXPECT_EQ(cash->interprocessChannel().awaitedCommand(), -1);
        EXPECT_EQ(peer.received().toHex(), QByteArray("00000000"));
    }
}

TEST_F(InterprocessTest, TheUpdateCommandCarriesTheUpdaterPath)
{
    testsupport::UdpCompanion peer;
    ASSERT_TRUE(peer.start(peerPort, bytes("00010004"), 2000));
    EXPECT_TRUE(cash->requestUpdateFromPeer(QStringLiteral("/opt/vendra/updater.dat")));
    // The path follows the four-byte number directly, with no length or terminator. Number 4 means
    // the update only on the way out; received by the desk it is answered as failed.
    EXPECT_EQ(peer.received(), bytes("00000004") + QByteArray("/opt/vendra/updater.dat"));
}

// A port is a 16-bit number, so 70000 lies above the limit of 65535 and -1 below zero. Both
// settings are wrong in the same start, and each must be reported with its own default.
class PortBoundsTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[INTERPROCESS]\nLocalServerPort=70000\nCashPort=0\n[CASHCONTROL]\nServerPort=-1\n";
    }
};

TEST_F(PortBoundsTest, APortOutsideTheRangeKeepsItsDefault)
{
    EXPECT_TRUE(logText().contains(QStringLiteral("INTERPROCESS/LocalServerPort = 70000 is no port; 55005 is used")));
    EXPECT_TRUE(logText().contains(QStringLiteral("CASHCONTROL/ServerPort = -1 is no port; 21845 is used")));
}

} // namespace

// Discovery on the real socket, on 127.0.0.1, against the fake back office.
// Each test process takes a group and ports of its own, so parallel runs
// never hear each other.
#include "exchange/exchangetext.h"
#include "exchange/multicastserver.h"

#include "multicastpeer.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <unistd.h>

using backoffice::MulticastPeer;

namespace {

const QHostAddress kLoopback(QStringLiteral("127.0.0.1"));

QHostAddress ownGroup()
{
    const quint32 pid = quint32(::getpid());
    return QHostAddress(0xEF000000u | ((pid & 0xFFFFu) << 8) | (1u + (pid >> 16) % 250u));
}

// Binding to port 0 lets the system choose a free port. The probe closes on return, which frees
// the port for the server to bind; if the probe cannot bind, the result is 0.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    return probe.localPort();
}

// Lowest byte first. Taking the value as unsigned before shifting gives a negative length its
// two's complement bytes: -5 becomes FB FF FF FF.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

// A discovery packet as a back office frames it, spelled out.
QByteArray framed(const QByteArray &xml, const QByteArray &header = QByteArray("LXBM1.0\0", 8))
{
    // The length counts the XML alone, not the header or itself, so the XML starts at byte 12. The
    // default header is built with an explicit length of 8 because its last byte is a NUL, at
    // which a plain string conversion would stop.
    return header + le32(xml.size()) + xml;
}

// Both ends of the range are refused and their nearest neighbours inside it accepted; an IPv6
// address is refused as well.
TEST(MulticastGroup, OnlyAddressesStrictlyInsideTheRangeAreGroups)
{
    const struct
    {
        const char *address;
        bool valid;
    } cases[] = {
        {"224.0.0.0", false}, {"239.255.255.255", false}, {"239.0.0.222", true},
        {"224.0.0.1", true},  {"239.255.255.254", true},  {"10.0.0.1", false},
        {"240.0.0.1", false}, {"::1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulticastServer::isValidGroupAddress(QHostAddress(QString::fromLatin1(c.address))), c.valid)
            << c.address;
}

class MulticastTest : public ::testing::Test
{
protected:
    // The peer listens first because its port is where the server has to send. The server is
    // configured but not bound: BindRefusals needs the unbound state, and the other tests bind it
    // themselves.
    void SetUp() override
    {
        ASSERT_TRUE(peer.listen(ownGroup(), kLoopback));
        server.setGroupAddress(ownGroup());
        server.setListenPort(freePort());
        server.setOutPort(peer.port());
    }

    LogCapture log;
    MulticastPeer peer;
    MulticastServer server;
};

// Expected packets are built by framed() rather than MulticastServer::packet(), so a change in the
// framing shows up here. The connection string travels in Base64, while the number and the version
// are plain text. The element names are matched letter by letter, "Stoped" included.
TEST_F(MulticastTest, StartAndStopAnnouncementsGolden)
{
    server.setPosNumber(3);
    server.setPosVersion(exchange::versionText(2, 99, 9, 9));
    server.setConnectionString(QStringLiteral("http://127.0.0.1:9997"));
    ASSERT_TRUE(server.bind(QStringLiteral("127.0.0.1")));

    ASSERT_TRUE(server.sendStartMessage());
    // Sending returns before the peer has read the datagram, so its arrival has to be awaited; the
    // same holds for the stop message.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.datagrams().size() == 1; }, 5000));
    EXPECT_EQ(peer.datagrams().at(0),
              framed("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<vendraLocalServiceStarted version=\"1.0.0.0\">"
                     "<connectionString>aHR0cDovLzEyNy4wLjAuMTo5OTk3</connectionString>"
                     "<posNumber>3</posNumber><posVersion>2.99.9.9</posVersion><platform>Win</platform>"
                     "</vendraLocalServiceStarted>\n"));

    ASSERT_TRUE(server.sendStopMessage());
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.datagrams().size() == 2; }, 5000));
    EXPECT_EQ(peer.datagrams().at(1),
              framed("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                     "<vendraLocalServiceStoped version=\"1.0.0.0\"><posNumber>3</posNumber>"
                     "</vendraLocalServiceStoped>\n"));
    EXPECT_EQ(log.matching({QStringLiteral("Сообщение о запуске кассы сформировано.")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("Мультикаст сообщение успешно отправлено.")}).size(), 2);
}

TEST_F(MulticastTest, TheServiceAnnouncementIsHeardOnTheSocket)
{
    ASSERT_TRUE(server.bind(QStringLiteral("127.0.0.1")));
    // The signal carries the decoded connection string, the address and the port, the last as a
    // number although the XML holds it as text.
    QSignalSpy started(&server, &MulticastServer::signalServiceStarted);
    ASSERT_TRUE(MulticastPeer::send(
        ownGroup(), server.listenPort(), kLoopback,
        MulticastServer::packet(MulticastPeer::serviceStarted("http://10.0.0.1:8080/PosService", "1.1.7.3",
                                                              "10.0.0.1", "9999"))));
    ASSERT_TRUE(testsupport::waitFor([&] { return started.count() == 1; }, 5000));
    EXPECT_EQ(started.at(0).at(0).toString(), QStringLiteral("http://10.0.0.1:8080/PosService"));
    EXPECT_EQ(started.at(0).at(1).toString(), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(started.at(0).at(2).value<quint16>(), 9999);
}

TEST_F(MulticastTest, ASenderOutsideTheAllowedListIsDropped)
{
    ASSERT_TRUE(server.bind(QStringLiteral("127.0.0.1")));
    QSignalSpy started(&server, &MulticastServer::signalServiceStarted);
    const QByteArray announcement =
        MulticastServer::packet(MulticastPeer::serviceStarted("http://x/PosService", "1", "10.0.0.1", "1"));

    server.setAllowedSenders({QHostAddress(QStringLiteral("10.9.9.9"))});
    ASSERT_TRUE(MulticastPeer::send(ownGroup(), server.listenPort(), kLoopback, announcement));
    // A signal that must not come cannot be waited for. The warning with the sender's address
    // shows that the datagram has been handled, and only then does a count of 0 mean something.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !log.matching({QStringLiteral("WARN"), QStringLiteral("127.0.0.1")}).isEmpty(); }, 5000));
    EXPECT_EQ(started.count(), 0);

    // The new list replaces the old one while the socket stays bound, and the same bytes are now
    // accepted.
    server.setAllowedSenders({kLoopback});
    ASSERT_TRUE(MulticastPeer::send(ownGroup(), server.listenPort(), kLoopback, announcement));
    EXPECT_TRUE(testsupport::waitFor([&] { return started.count() == 1; }, 5000));
}

TEST_F(MulticastTest, BindRefusals)
{
    // Has to run before the bind below, since it checks that an unbound server refuses to write.
    EXPECT_FALSE(server.writeData(MulticastServer::packet("<x/>")));
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("Мультикаст сокет ещё не связан с адресом и портом.")})
                  .size(),
              1);

    // A separate server, so that the invalid group does not touch the fixture's one, which must
    // still bind and then refuse a second bind.
    MulticastServer wrong;
    wrong.setGroupAddress(QHostAddress(QStringLiteral("224.0.0.0")));
    EXPECT_FALSE(wrong.bind(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("Указан некорректный мультикаст адрес: 224.0.0.0")})
                  .size(),
              1);

    ASSERT_TRUE(server.bind(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(server.bind(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("Мультикаст сокет уже связан с адресом и портом.")})
                  .size(),
              1);
}

// One datagram and what parsing it must lead to. The port is compared if a signal is expected, so
// in rows with a signalCount of 0 its value has no effect.
struct ParseCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    QByteArray datagram;
    bool ok;
    const char *logLine; // a line the log must hold, or empty
    int signalCount;
    quint16 port;
};

class MulticastParsing : public ::testing::TestWithParam<ParseCase>
{
};

// Hands the bytes straight to parseData(), without a socket or a bind, so the signal is counted
// right after the call.
TEST_P(MulticastParsing, ParseData)
{
    const ParseCase &c = GetParam();
    LogCapture log;
    MulticastServer server;
    QSignalSpy started(&server, &MulticastServer::signalServiceStarted);
    EXPECT_EQ(server.parseData(c.datagram), c.ok);
    EXPECT_EQ(started.count(), c.signalCount);
    if (c.signalCount == 1) {
        EXPECT_EQ(started.at(0).at(2).value<quint16>(), c.port);
    }
    // An empty line in the table means that the row makes no demand on the log.
    if (*c.logLine) {
        EXPECT_FALSE(log.matching({QString::fromUtf8(c.logLine)}).isEmpty()) << log.text().toStdString();
    }
}

// Shared by several rows; 8080 is the port that those which parse it successfully expect.
const QByteArray kStarted = backoffice::MulticastPeer::serviceStarted("http://a/PosService", "1.1", "10.0.0.1", "8080");

// The rows follow the packet from front to back. Seven bytes are one short of a header, whose
// content is not checked. Cutting to 40 bytes leaves 28 of XML, fewer than the length announces. A
// port of "abc" still gives a signal, with port 0, and so does a message without a connection
// string. A stop announcement or an unknown root is parsed successfully but sends no signal. XML
// without its closing root tag fails even though its port was readable, and bytes after the
// announced length are left out.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, MulticastParsing,
    ::testing::Values(
        ParseCase{"sevenBytesHaveNoHeader", QByteArray("LXBM1.0"), false, "Ошибка чтения заголовка пакета.", 0, 0},
        ParseCase{"anyHeaderBytesAreAccepted", framed(kStarted, QByteArray("ABCDEFGH")), true, "", 1, 8080},
        ParseCase{"aLengthBeyondTheDatagram", framed(kStarted).left(40), false, "Ошибка чтения xml-данных.", 0, 0},
        ParseCase{"aNegativeLength", QByteArray("LXBM1.0\0", 8) + le32(-5) + "<x/>", false,
                  "Ошибка чтения xml-данных.", 0, 0},
        ParseCase{"aPortThatIsNoNumberIsZero",
                  framed(backoffice::MulticastPeer::serviceStarted("http://a/PosService", "1", "10.0.0.1", "abc")),
                  true, "", 1, 0},
        ParseCase{"anExtraChildWithNestedElementsIsSkipped",
                  framed("<vendraServiceStarted version=\"1.0.0.0\"><extra><a><b>1</b></a></extra>"
                         "<port>77</port><ip>1.2.3.4</ip></vendraServiceStarted>"),
                  true, "порт: 77", 1, 77},
        ParseCase{"theStopAnnouncementIsOnlyLogged",
                  framed("<vendraServiceStoped version=\"1.0.0.0\"><connectionString>aHR0cDovL2E=</connectionString>"
                         "<version>1.1</version></vendraServiceStoped>"),
                  true, "строка подключения: http://a", 0, 0},
        ParseCase{"anUnknownRootIsWarned", framed("<hello/>"), true, "Получен неизвестный тип оповещения: hello.", 0,
                  0},
        ParseCase{"brokenXmlIsRefused", framed("<vendraServiceStarted><port>1</port>"), false,
                  "Ошибка разбора xml-сообщения:", 0, 0},
        ParseCase{"trailingBytesAfterTheMessageAreIgnored", framed(kStarted) + "junk", true, "", 1, 8080}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

} // namespace

// The simulator itself: its pacing and its standalone program.

#include "shtrihlinkfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A Shtrih-M client of its own, byte by byte on the terminal: ENQ, NAK,
// frame, ACK, answer, ACK. It shares nothing with the driver's link.
class RawClient
{
public:
    explicit RawClient(const QString &port)
        : m_fd(::open(port.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    // The answer frame to a request frame; empty when the device did not
    // follow the handshake.
    QByteArray exchange(const QByteArray &request)
    {
        if (!send(QByteArray(1, '\x05')) || take(1) != QByteArray(1, '\x15'))
            return QByteArray();
        if (!send(request) || take(1) != QByteArray(1, '\x06'))
            return QByteArray();
        const QByteArray head = take(2);
        if (head.size() < 2 || head.at(0) != '\x02')
            return QByteArray();
        const QByteArray answer = head + take(quint8(head.at(1)) + 1);
        send(QByteArray(1, '\x06'));
        return answer;
    }

private:
    bool send(const QByteArray &bytes) { return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    QByteArray take(int n)
    {
        testsupport::waitFor(
            [&] {
                char buf[256];
                const ssize_t got = ::read(m_fd, buf, size_t(qMin(n - int(m_in.size()), int(sizeof buf))));
                if (got > 0)
                    m_in.append(buf, int(got));
                return m_in.size() >= n;
            },
            2000);
        const QByteArray out = m_in.left(n);
        m_in.remove(0, out.size());
        return out;
    }

    int m_fd;
    QByteArray m_in;
};

} // namespace

TEST_F(ShtrihLinkTest, SimulatorPacesItsLineToTheBaudRate)
{
    ShtrihSimulator slow;
    slow.setBaudRate(9600);
    ASSERT_TRUE(slow.start());
    ASSERT_TRUE(ex->init(slow.portName(), 9600));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(shtrihCommandFC())})));
    EXPECT_EQ(lastCode(), 0);
    // ENQ, NAK, frame, ACK, answer, ACK per command: some 90 bytes at 1.04 ms each.
    EXPECT_GT(slow.bytesIn() + slow.bytesOut(), 80);
    EXPECT_GE(double(clock.elapsed()), 0.95 * slow.wireTimeMs());
}

TEST_F(ShtrihLinkTest, StandaloneSimulatorServesItsTerminal)
{
    const QString program = QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/shtrihsim/shtrihsim");
    QProcess process;
    process.start(program, {QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--model"),
                            QString::fromUtf8("7:ШТРИХ-МИНИ-01Ф")});
    ASSERT_TRUE(process.waitForStarted(5000)) << program.toStdString();
    ASSERT_TRUE(testsupport::waitFor([&] { return process.canReadLine(); }, 5000));
    const QString port = QString::fromLocal8Bit(process.readLine()).trimmed();
    ASSERT_TRUE(QFileInfo(port).canonicalFilePath().startsWith(QStringLiteral("/dev/pts/"))) << port.toStdString();

    ASSERT_TRUE(ex->init(port, 115200));
    ASSERT_TRUE(run(list({cmd(shtrihCommandFC()), cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(ex->deviceState().deviceName, QString::fromUtf8("ШТРИХ-МИНИ-01Ф"));
    EXPECT_EQ(ex->initModelCalls, QStringList{QStringLiteral("SHTRIH_MINI_01F")});
    EXPECT_EQ(ex->deviceState().factoryNumber, 12345678);

    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000));
}

// Answers as the device gives them, so any Shtrih-M client can use the
// simulator: the operator byte after the error code, and the short status
// with its layout (operator, flags, mode, submode, operations in the receipt
// low byte, battery and supply voltage, memory and EKLZ errors, operations
// high byte, three reserved bytes).
TEST(ShtrihSimulatorAnswers, GoldenBytesForAnIndependentClient)
{
    ShtrihSimulator sim;
    ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
    RawClient client(sim.portName());
    ASSERT_TRUE(client.isOpen());
    const quint32 p = 30;
    const QByteArray shortStatus = makeShtrihFrame(QByteArray::fromHex("101e000000"));
    struct Case {
        const char *what;
        QByteArray request;
        const char *answer; // hex
    };
    const Case cases[] = {
        {"short status, shift closed", shortStatus, "0210 10 00 1E C303 04 00 00 9B B4 00 00 00 000000 F5"},
        {"beep", shtrihCommand13(p), "0203 13 00 1E 0E"},
        {"cut", shtrihCommand25(p, 1), "0203 25 00 1E 38"},
        {"drawer", shtrihCommand28(p, 0), "0203 28 00 1E 35"},
        {"feed", shtrihCommand29(p, 1, 1), "0203 29 00 1E 34"},
        {"cliche", shtrihCommand52(p), "0203 52 00 1E 4F"},
        {"open non-fiscal", shtrihCommandE2(p), "0203 E2 00 1E FF"},
        {"close non-fiscal", shtrihCommandE3(p), "0203 E3 00 1E FE"},
        {"X report", shtrihCommand40(p), "0203 40 00 1E 5D"},
        {"open receipt", shtrihCommand8D(p, 0), "0203 8D 00 1E 90"},
        {"short status, receipt open", shortStatus, "0210 10 00 1E C303 08 00 00 9B B4 00 00 00 000000 F9"},
        {"sale", shtrihCommand80(p, CashQuantity(1000), CashCurrency(100), 1, 0, QByteArray(40, ' ')), "0203 80 00 1E 9D"},
        {"short status, one operation", shortStatus, "0210 10 00 1E C303 08 00 01 9B B4 00 00 00 000000 F8"},
        {"cancel receipt", shtrihCommand88(p), "0203 88 00 1E 95"},
        {"Z report", shtrihCommand41(p), "0203 41 00 1E 5C"},
        {"interrupt test run", shtrihCommand2B(p), "0203 2B 00 1E 36"},
    };
    for (const Case &k : cases) {
        const QByteArray expected = QByteArray::fromHex(QByteArray(k.answer).replace(' ', ""));
        EXPECT_EQ(client.exchange(k.request).toHex(' ').toUpper(), expected.toHex(' ').toUpper()) << k.what;
    }
}

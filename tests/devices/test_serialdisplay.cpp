// Serial displays on a pseudo-terminal: the far end of the simulated line
// reads what the display writes.
#include "devices/linedisplayholder.h"
#include "devices/serialdisplay.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include "simline/simline.h"

#include <QEventLoop>
#include <QFile>
#include <QTextCodec>
#include <QTimer>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

using testsupport::hex;

namespace {

QByteArray encoded(const char *codec, const QString &text)
{
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// The far end of a display's line: what arrived so far.
class FarEnd
{
public:
    FarEnd()
    {
        // The lambda holds this object's address, so a FarEnd has to stay where it was built; the
        // connection ends with m_line.
        QObject::connect(&m_line, &SimLine::received, [this](const QByteArray &bytes) { m_bytes += bytes; });
    }
    bool start() { return m_line.start(); }
    void stop() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    // The bytes once at least count arrived (and a little more time for any extra).
    QByteArray take(int count)
    {
        // Ends early once enough bytes are there. On a time-out take still returns what came, so
        // the caller's comparison fails instead of the test hanging.
        testsupport::waitFor([&] { return m_bytes.size() >= count; }, 3000);
        // The condition is never true, so the full time passes. Surplus bytes then land in this
        // result and break the comparison, and take(0) can show that nothing was sent.
        testsupport::waitFor([] { return false; }, 30);
        const QByteArray out = m_bytes;
        m_bytes.clear();
        return out;
    }

private:
    SimLine m_line;
    QByteArray m_bytes;
};

class SerialDisplayTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a line that
    // did not start.
    void SetUp() override { ASSERT_TRUE(far.start()); }
    FarEnd far;
};

TEST_F(SerialDisplayTest, EachModelSendsItsInitAndClearBytes)
{
    struct Case
    {
        const char *type;
        QByteArray init;
        QByteArray clear;
        const char *codec;
        int width;
        const char *model = nullptr; // set after the type
    };
    // An empty init means that opening sends nothing, and an empty clear that the lines follow
    // with no bytes before them. ZK2W differs from the others in both codec and width.
    const Case cases[] = {
        {"SERIAL", hex("1b 40 1b 74 07"), hex("0c"), "IBM866", 20, "OU_2029"},
        {"FIRICH_FV2029", {}, hex("0c"), "IBM866", 20},
        {"CD_7220", hex("1b 40 02 05 53 3c 03 02 05 43 31 03"), {}, "IBM866", 20},
        {"PD_2200", hex("02 05 53 3c 03 02 05 43 31 03 1b 52 0c 1b 74 06"), hex("0c"), "IBM866", 20},
        {"NCR_5975", hex("1b 02 1b 22 1b 05"), hex("1b 02 1b 22"), "IBM866", 20},
        {"IBM", hex("1f 00 01 02 0a 11 14"), hex("10 00"), "IBM866", 20},
        {"ZK2W", hex("1b 52 06"), hex("0c"), "Windows-1251", 18},
    };
    for (const Case &c : cases) {
        // The holder lives for one row: its display is gone before the next row opens the same
        // port.
        LineDisplayHolder holder;
        ASSERT_TRUE(holder.createLineDisplay(QLatin1String(c.type))) << c.type;
        if (c.model)
            ASSERT_TRUE(holder.setModel(QLatin1String(c.model))) << c.model;
        ASSERT_TRUE(holder.open(far.portName())) << c.type;
        EXPECT_EQ(far.take(c.init.size()), c.init) << c.type;
        // With a display present the state is its number of characters per line, so 18 for ZK2W
        // and 20 for the others.
        EXPECT_EQ(holder.displayState(), c.width) << c.type;

        const qint64 count = holder.showLines(QStringLiteral("ИТОГ"), QStringLiteral("= 100.00"));
        EXPECT_EQ(count, 2 * c.width) << c.type << ": the clear bytes are not counted";
        // Unlike the file display, no line feed is sent: the second line starts right after the
        // padding of the first, 40 bytes in all at width 20.
        const QByteArray lines = encoded(c.codec, QStringLiteral("ИТОГ").leftJustified(c.width))
                                 + QByteArray("= 100.00").leftJustified(c.width);
        EXPECT_EQ(far.take(c.clear.size() + lines.size()), c.clear + lines) << c.type;
    }
}

TEST_F(SerialDisplayTest, TheCustomModelTakesItsSettingsAndOneLineClearsTheOther)
{
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("SERIAL")));
    ASSERT_TRUE(holder.setModel(QStringLiteral("CUSTOM")));
    holder.setInitSequence(QStringLiteral("1b 40"));
    holder.setClearSequence(QStringLiteral("0c"));
    holder.setCodec(QStringLiteral("KOI8-R"));
    ASSERT_TRUE(holder.open(far.portName()));
    EXPECT_EQ(far.take(2), hex("1b 40"));

    // The text is cut after 20 characters, at ещ, and the second line is blank, which makes 40.
    // The far end gets 41 bytes with the clear byte. Ё is sent as Е although KOI8-R has a Ё of its
    // own.
    EXPECT_EQ(holder.showLine(QStringLiteral("Ёлка, 25 знаков и ещё немного")), 40);
    EXPECT_EQ(far.take(41), '\x0c' + encoded("KOI8-R", QStringLiteral("Елка, 25 знаков и ещ")) + QByteArray(20, ' '));
}

TEST_F(SerialDisplayTest, AnUnknownModelIsRefusedAndTheDisplayKeepsWhatItHad)
{
    serial::Display d;
    ASSERT_TRUE(d.setModel(QStringLiteral("PD_2200")));
    EXPECT_FALSE(d.setModel(QStringLiteral("PD_2604")));
    // The refused name changes the model alone. The clear byte and the 16 init bytes of PD_2200
    // stay in force, so model() cannot be used to tell which sequences are set.
    EXPECT_EQ(d.model(), serial::UnknownModel);
    EXPECT_EQ(d.clearSequence(), hex("0c"));
    EXPECT_EQ(d.initSequence().size(), 16);
}

// The terminal's own settings, read from its slave side.
termios terminalSettings(const QString &port)
{
    // Zeroed first, so a port that cannot be opened gives speed 0, which matches no row of the
    // speed test.
    termios tio{};
    // O_NOCTTY keeps the terminal from becoming the test program's controlling terminal, and
    // O_NONBLOCK keeps open from waiting for a carrier.
    const int fd = ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        tcgetattr(fd, &tio);
        ::close(fd);
    }
    return tio;
}

TEST_F(SerialDisplayTest, SpeedsOfTheTableAreKeptOthersGive9600)
{
    struct Case
    {
        int asked;
        int kept;
        speed_t terminal;
    };
    // A speed outside the table is not rounded to a neighbour: 1000 gives 9600 and not 4800, and 0
    // does not mean hang up.
    const Case cases[] = {
        {4800, 4800, B4800}, {1000, 9600, B9600}, {115200, 115200, B115200},
        {50, 50, B50},       {0, 9600, B9600},    {9601, 9600, B9600},
    };
    for (const Case &c : cases) {
        serial::Display d;
        d.setBaudRate(c.asked);
        EXPECT_EQ(d.baudRateValue(), c.kept) << c.asked;
        ASSERT_TRUE(d.open(far.portName())) << c.asked;
        EXPECT_EQ(d.port().baudRate(), c.kept) << c.asked;
        // Read while d still has the port open, so this is the speed the terminal really runs at
        // and not just the value the display remembers.
        const termios tio = terminalSettings(far.portName());
        EXPECT_EQ(cfgetospeed(&tio), c.terminal) << c.asked;
    }
    // The display's other speeds are real speeds, not the table's nearest.
    for (int speed : {14400, 56000, 76800, 128000, 256000}) {
        // Only the kept value is checked for these speeds; the port is not opened with them.
        serial::Display d;
        d.setBaudRate(speed);
        EXPECT_EQ(d.baudRateValue(), speed);
    }
}

TEST_F(SerialDisplayTest, TheModeGivesDataBitsParityAndStopBits)
{
    struct Case
    {
        const char *mode;
        int dataBits, parity, stopBits;
        QSerialPort::StopBits portStop; // a pseudo-terminal keeps 8N, but takes the stop bits
    };
    // The mode is read by position after outer blanks are trimmed, in either letter case. A part
    // that is missing or unknown falls back by itself to 8, N or 1, so 8 alone means 8N1 and 9X3
    // ends up as 8N1 too.
    const Case cases[] = {
        {"8N1", 8, serial::NoParity, serial::OneStop, QSerialPort::OneStop},
        {"7e2", 7, serial::EvenParity, serial::TwoStop, QSerialPort::TwoStop},
        // 1.5 stop bits are asked for as one, with a warning.
        {"8N15", 8, serial::NoParity, serial::OneAndHalfStop, QSerialPort::OneStop},
        {"8", 8, serial::NoParity, serial::OneStop, QSerialPort::OneStop},
        {" 5o1 ", 5, serial::OddParity, serial::OneStop, QSerialPort::OneStop},
        {"5 O 1", 5, serial::NoParity, serial::OneStop, QSerialPort::OneStop}, // the blank is the parity
        {"6M2", 6, serial::MarkParity, serial::TwoStop, QSerialPort::TwoStop},
        {"7S1", 7, serial::SpaceParity, serial::OneStop, QSerialPort::OneStop},
        {"9X3", 8, serial::NoParity, serial::OneStop, QSerialPort::OneStop},
        {"", 8, serial::NoParity, serial::OneStop, QSerialPort::OneStop},
    };
    for (const Case &c : cases) {
        // A new capture for each row starts its count of warnings at zero.
        LogCapture log;
        serial::Display d;
        d.setMode(QLatin1String(c.mode));
        EXPECT_EQ(d.dataBits(), c.dataBits) << c.mode;
        EXPECT_EQ(d.parity(), c.parity) << c.mode;
        EXPECT_EQ(d.stopBits(), c.stopBits) << c.mode;
        ASSERT_TRUE(d.open(far.portName())) << c.mode;
        EXPECT_EQ(d.port().stopBits(), c.portStop) << c.mode;
        const termios tio = terminalSettings(far.portName());
        // CSTOPB is the terminal's flag for two stop bits. It has no setting for 1.5, so that row
        // must leave the flag clear.
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.portStop == QSerialPort::TwoStop) << c.mode;
        EXPECT_EQ(log.matching({QStringLiteral("1.5 stop bits")}).size(), c.stopBits == serial::OneAndHalfStop ? 1 : 0)
            << c.mode;
    }
}

TEST_F(SerialDisplayTest, APortThatDoesNotOpenIsRefused)
{
    serial::Display d;
    EXPECT_FALSE(d.open(QStringLiteral("/nonexistent/ttyDISPLAY")));
    // A write without an open port answers -1, the same as a write that failed.
    EXPECT_EQ(d.write("x"), -1);
}

// Points the fixed device path at a terminal in one step.
bool pointAt(const QString &devicePath, const QString &port)
{
    // The new link is made beside the old one, and std::rename puts it over the old name, so the
    // path never goes missing in between. QFile's own rename would refuse a name that exists.
    const QString next = devicePath + QStringLiteral(".next");
    // QFile::link does not replace an existing file, so a leftover link would make it fail.
    QFile::remove(next);
    return QFile::link(port, next) && std::rename(QFile::encodeName(next), QFile::encodeName(devicePath)) == 0;
}

TEST_F(SerialDisplayTest, AHungUpPortIsClosedAndOpenedAgainForTheNextLines)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    // The display is given this link and not the terminal's own name, so the test can later put
    // another terminal behind an unchanged path.
    const QString device = dir.file(QStringLiteral("ttyDISPLAY"));
    ASSERT_TRUE(pointAt(device, far.portName()));
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("PD_2200")));
    ASSERT_TRUE(holder.open(device));
    const QByteArray init = hex("02 05 53 3c 03 02 05 43 31 03 1b 52 0c 1b 74 06");
    ASSERT_EQ(far.take(init.size()), init);
    ASSERT_EQ(holder.showLine(QStringLiteral("Молоко")), 40);
    ASSERT_EQ(far.take(41).size(), 41);

    // The display is gone, and its device node with it (the terminal's
    // number may soon be another program's).
    far.stop();
    ASSERT_TRUE(QFile::remove(device));
    // The loss shows up at the next write: that call answers -1, closes the port and logs one
    // error.
    EXPECT_EQ(holder.showLines(QStringLiteral("Хлеб"), QStringLiteral("= 45.00")), -1);
    auto *port = dynamic_cast<serial::Display *>(holder.display());
    ASSERT_NE(port, nullptr);
    EXPECT_FALSE(port->isOpen()) << "the hung-up port is closed";
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("lost")}).size(), 1);

    // While it stays away: nothing spins, each item answers -1 and is not logged.
    const double cpuBefore = testsupport::processCpuMs();
    testsupport::idleFor(300);
    EXPECT_LT(testsupport::processCpuMs() - cpuBefore, 100.0) << "the closed port does not busy-wait";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(holder.showLine(QStringLiteral("Сыр")), -1);
    // The count covers the five calls together: the failure to open again is logged once, not for
    // each item.
    EXPECT_EQ(log.matching({QStringLiteral("does not open again")}).size(), 1);

    // A new display behind the same device path.
    FarEnd next;
    ASSERT_TRUE(next.start());
    ASSERT_TRUE(pointAt(device, next.portName()));
    // No call to open is needed: showing lines tries the same device path again and goes on with
    // the display now found there.
    EXPECT_EQ(holder.showLines(QStringLiteral("Хлеб"), QStringLiteral("= 45.00")), 40);
    const QByteArray lines = encoded("IBM866", QStringLiteral("Хлеб").leftJustified(20)) + QByteArray("= 45.00").leftJustified(20);
    // The new display has not been set up yet, so the 16 init bytes come first, then the clear
    // byte and the 40 characters of the lines. Lines from the time it was away are not sent
    // afterwards.
    EXPECT_EQ(next.take(init.size() + 1 + 40), init + '\x0c' + lines);
    EXPECT_EQ(log.matching({QStringLiteral("opened again")}).size(), 1);
}

} // namespace

namespace {

TEST(SerialDisplayStallTest, BytesNotSentWithinTheTimeOutFailTheWriteAndCloseThePort)
{
    LogCapture log;
    // A terminal whose far end never reads: the line fills up and stays full.
    int master = -1, slave = -1;
    char name[256] = {0};
    // The test keeps both ends open, so the line is full but not hung up, and the time-out is what
    // has to end the write.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    serial::Display d;
    d.setTimeout(50);
    // The single x is padded to 200000 bytes, far more than a pseudo-terminal buffers, so the
    // write cannot finish with nobody reading.
    d.setCharactersPerLine(200000);
    d.setLinesNumber(1);
    ASSERT_TRUE(d.open(QString::fromLocal8Bit(name)));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(d.showLines({QStringLiteral("x")}), -1);
    // Well above the 50 ms asked for, to allow for a slow machine, yet low enough to catch a write
    // that waits on without a limit.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(log.matching({QStringLiteral("not sent within 50 ms")}).size(), 1);
    ::close(slave);
    ::close(master);
}

} // namespace

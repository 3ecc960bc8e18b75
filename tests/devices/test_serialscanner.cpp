#include "core/logwriter.h"
#include "devices/baudrateindex.h"
#include "devices/bs_ms9520.h"
#include "devices/bs_standardscanner.h"
#include "devices/scanner.h"
#include "scannersim/scannersimulator.h"

#include "support/testsupport.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using testsupport::hex;
using testsupport::waitFor;

// Records the RTS line around the port, which a pseudo-terminal lacks.
class RecordingScanner : public Scanner
{
public:
    QList<bool> rts;

protected:
    void setRequestToSend(bool on) override
    {
        rts.append(on);
        Scanner::setRequestToSend(on);
    }
};

class SerialScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
        ASSERT_TRUE(sim.start()) << sim.line().errorString().toStdString();
        ASSERT_TRUE(scanner.setupScanner(sim.portName(), QStringLiteral("STANDARD")));
        // Every code is taken while it is announced, as the engine does.
        QObject::connect(&scanner, &Scanner::signalNewScan, [this] {
            QString code;
            if (scanner.getCode(code))
                codes.append(code);
        });
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    QByteArray log() const { return testsupport::readAll(LogWriter::filePath()); }
    bool waitCodes(int n, int ms = 3000)
    {
        return waitFor([&] { return codes.size() >= n; }, ms);
    }

    testsupport::ScratchDir m_dir;
    ScannerSimulator sim;
    RecordingScanner scanner;
    QStringList codes;
};

struct BytesCase
{
    const char *name;
    QList<QByteArray> reads; // each sent as its own burst
    QStringList codes;
};

class ScannerBytesTest : public SerialScannerTest, public ::testing::WithParamInterface<BytesCase>
{
};

TEST_P(ScannerBytesTest, CutsCodesAtEveryLineEnd)
{
    const BytesCase &c = GetParam();
    for (const QByteArray &bytes : c.reads) {
        sim.sendBurst(bytes);
        // Each burst reaches the driver before the next leaves.
        testsupport::idleFor(40);
    }
    waitCodes(c.codes.size());
    testsupport::idleFor(30);
    EXPECT_EQ(codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ScannerBytesTest,
    ::testing::Values(
        BytesCase{"crLfInOneRead", {hex("31 32 33 34 35 0d 0a")}, {QStringLiteral("12345")}},
        BytesCase{"codeSplitOverTwoReads", {hex("31 32 33"), hex("34 35 0d")}, {QStringLiteral("12345")}},
        BytesCase{"loginCodeGetsTrailingBlank", {QByteArray("G123456\r")}, {QStringLiteral("G123456 ")}},
        BytesCase{"twoCodesInOneBurst", {QByteArray("111\r222\r")}, {QStringLiteral("111"), QStringLiteral("222")}},
        BytesCase{"lfThenCrEndedCodes", {QByteArray("12\n34\r")}, {QStringLiteral("12"), QStringLiteral("34")}},
        BytesCase{"crLfSplitBetweenReads", {QByteArray("55\r"), QByteArray("\n66\r\n")},
                  {QStringLiteral("55"), QStringLiteral("66")}},
        BytesCase{"secondCodeStillArrivingIsKept", {QByteArray("77\r88"), QByteArray("99\n")},
                  {QStringLiteral("77"), QStringLiteral("8899")}},
        BytesCase{"innerBlanksSimplified", {QByteArray("  4 \t 5  \r")}, {QStringLiteral("4 5")}},
        BytesCase{"emptyLinesGiveNoCode", {QByteArray("\r\n\r\n")}, {}}),
    [](const ::testing::TestParamInfo<BytesCase> &info) { return std::string(info.param.name); });

TEST_F(SerialScannerTest, ACodeSentByteByByteArrivesWhole)
{
    sim.sendByteByByte(ScannerSimulator::withEnd("4601234567893", ScannerSimulator::EndCrLf), 3);
    ASSERT_TRUE(waitCodes(1));
    testsupport::idleFor(30);
    EXPECT_EQ(codes, QStringList{QStringLiteral("4601234567893")});
}

TEST_F(SerialScannerTest, CodesAfterOneThatDisablesTheScannerAreDropped)
{
    QObject::connect(&scanner, &Scanner::signalNewScan, [this] { scanner.disable(); });
    sim.sendBurst("1\r2\r3\r");
    ASSERT_TRUE(waitCodes(1));
    testsupport::idleFor(50);
    EXPECT_EQ(codes, QStringList{QStringLiteral("1")});
    EXPECT_TRUE(log().contains("Scanner is disabled"));
    scanner.enable();
    sim.sendCode("4");
    ASSERT_TRUE(waitCodes(2));
    EXPECT_EQ(codes.last(), QStringLiteral("4"));
}

TEST_F(SerialScannerTest, TooLongACodeWithoutEndIsDroppedWithItsLength)
{
    sim.line().setBaudRate(256000);
    sim.sendBurst(QByteArray(4097, '7'));
    ASSERT_TRUE(waitFor([&] { return log().contains("|||4097 bytes|||"); }, 3000));
    sim.sendCode("8");
    ASSERT_TRUE(waitCodes(1));
    EXPECT_EQ(codes, QStringList{QStringLiteral("8")});
}

TEST_F(SerialScannerTest, NoByteOrCodeReachesTheLog)
{
    sim.sendCode("G778899");
    ASSERT_TRUE(waitCodes(1));
    const QByteArray text = log();
    EXPECT_FALSE(text.contains("778899"));
    EXPECT_FALSE(text.contains("37 37 38"));
    EXPECT_FALSE(text.contains("373738"));
    EXPECT_TRUE(text.contains("readed 8 bytes from port"));
    EXPECT_TRUE(text.contains("index: 7"));
}

TEST_F(SerialScannerTest, RtsDropsAroundEachCodeAndFollowsEnable)
{
    scanner.rts.clear();
    sim.sendBurst("1\r2\r");
    ASSERT_TRUE(waitCodes(2));
    EXPECT_EQ(scanner.rts, (QList<bool>{false, true, false, true}));
    scanner.disable();
    scanner.enable();
    EXPECT_EQ(scanner.rts.mid(4), (QList<bool>{false, true}));
}

TEST_F(SerialScannerTest, ADisabledScannerDropsFedCodesAndNormalisesOthers)
{
    QSignalSpy spy(&scanner, &Scanner::signalNewScan);
    scanner.disable();
    scanner.feedCode(QStringLiteral("1"));
    EXPECT_EQ(spy.count(), 0);
    scanner.enable();
    scanner.feedCode(QStringLiteral(" g123456 "));
    EXPECT_EQ(codes, QStringList{QStringLiteral("g123456 ")});
}

TEST_F(SerialScannerTest, AHungUpScannerIsReopenedBehindItsLinkWithoutBusyWaiting)
{
    const QString link = m_dir.file(QStringLiteral("ttyScanner"));
    ASSERT_TRUE(QFile::link(sim.portName(), link));
    ASSERT_TRUE(scanner.setupScanner(link, QStringLiteral("STANDARD")));
    scanner.setReopenInterval(50);
    sim.sendCode("1");
    ASSERT_TRUE(waitCodes(1));

    sim.hangUp();
    ASSERT_TRUE(waitFor([&] { return !scanner.port().isOpen(); }, 2000));
    const double cpuBefore = testsupport::processCpuMs();
    testsupport::idleFor(300);
    EXPECT_LT(testsupport::processCpuMs() - cpuBefore, 150.0);
    EXPECT_EQ(log().count("is lost"), 1);

    ScannerSimulator again;
    ASSERT_TRUE(again.start());
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(again.portName(), link));
    ASSERT_TRUE(waitFor([&] { return scanner.port().isOpen(); }, 2000));
    EXPECT_EQ(log().count("is back"), 1);
    again.sendCode("2");
    ASSERT_TRUE(waitCodes(2));
    EXPECT_EQ(codes.last(), QStringLiteral("2"));
}

TEST_F(SerialScannerTest, APortThatDoesNotOpenFailsSetUpAndIsNotRetried)
{
    Scanner other;
    other.setReopenInterval(10);
    EXPECT_FALSE(other.setupScanner(m_dir.file(QStringLiteral("none")), QStringLiteral("MS9520")));
    other.enable();
    testsupport::idleFor(50);
    EXPECT_FALSE(other.port().isOpen());
    EXPECT_EQ(log().count("does not open"), 1);
}

TEST_F(SerialScannerTest, TheModelsSetThePortAsTheTerminalReadsBack)
{
    scanner.setBaudRate(19200);
    scanner.setMode(QStringLiteral("8N2"));
    EXPECT_EQ(scanner.port().baudRate(), 19200);
    EXPECT_EQ(scanner.port().stopBits(), QSerialPort::TwoStop);

    ASSERT_TRUE(scanner.setupScanner(sim.portName(), QStringLiteral("MS9520")));
    scanner.setBaudRate(115200);
    scanner.setMode(QStringLiteral("8N1"));
    EXPECT_EQ(scanner.port().baudRate(), 9600);
    EXPECT_EQ(scanner.port().stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(scanner.decoder()->dataBits(), 7);
    EXPECT_EQ(scanner.decoder()->parity(), portsettings::SpaceParity);
}

TEST_F(SerialScannerTest, KeyboardScanningFollowsTypeAndFlag)
{
    EXPECT_FALSE(scanner.isKeyboardScanningOn());
    scanner.setDecoderFlag(true);
    EXPECT_TRUE(scanner.isKeyboardScanningOn());
    scanner.setDecoderFlag(false);
    EXPECT_TRUE(scanner.setupScanner(QString(), QStringLiteral("KEYBOARD")));
    EXPECT_TRUE(scanner.isKeyboardScanningOn());
    EXPECT_EQ(scanner.decoder(), nullptr);
    EXPECT_TRUE(scanner.setupScanner(QString(), QStringLiteral("standard")));
    EXPECT_EQ(scanner.decoder(), nullptr);
}

struct ModeCase
{
    const char *mode;
    int dataBits;
    int parity;
    int stopBits;
};

TEST(StandardScannerMode, ModeTextGivesFraming)
{
    const ModeCase cases[] = {
        {"7E2", 7, portsettings::EvenParity, portsettings::TwoStop},
        {"8N15", 8, portsettings::NoParity, portsettings::OneAndHalfStop},
        {"  5o1 ", 5, portsettings::OddParity, portsettings::OneStop},
        {"6M3", 6, portsettings::MarkParity, portsettings::OneStop},
        {"9S", 8, portsettings::SpaceParity, portsettings::OneStop},
        {"", 8, portsettings::NoParity, portsettings::OneStop},
    };
    for (const ModeCase &c : cases) {
        BS_StandardScanner s;
        s.setMode(QString::fromLatin1(c.mode));
        EXPECT_EQ(s.dataBits(), c.dataBits) << c.mode;
        EXPECT_EQ(s.parity(), c.parity) << c.mode;
        EXPECT_EQ(s.stopBits(), c.stopBits) << c.mode;
    }
}

TEST(StandardScannerMode, RatesMapToTheirIndexAndOthersTo9600)
{
    const int speeds[] = {50,   75,    110,   134,   150,   200,   300,   600,   1200,   1800,   2400,
                          4800, 9600,  14400, 19200, 38400, 56000, 57600, 76800, 115200, 128000, 256000};
    for (int i = 0; i < int(sizeof(speeds) / sizeof(speeds[0])); ++i) {
        EXPECT_EQ(baudRateIndex(speeds[i]), i) << speeds[i];
        EXPECT_EQ(speedOfRateIndex(i), speeds[i]);
    }
    for (int other : {12345, 0, -1, 230400}) {
        BS_StandardScanner s;
        s.setBaudRate(other);
        EXPECT_EQ(s.baudRate(), BaudIndex9600) << other;
    }
    BS_MS9520 fixed;
    fixed.setBaudRate(115200);
    fixed.setMode(QStringLiteral("8N1"));
    EXPECT_EQ(fixed.baudRate(), BaudIndex9600);
    EXPECT_EQ(fixed.dataBits(), 7);
    EXPECT_EQ(fixed.stopBits(), portsettings::TwoStop);
    EXPECT_EQ(fixed.timeoutMs(), 500);
}

} // namespace

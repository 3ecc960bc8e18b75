// The customer display as the engine sets it up from its settings and
// writes to it: on the simulated serial line, a recording HID device and a file.
#include "enginefixture.h"

#include "devices/recordinghiddevice.h"
#include "engine/cash.h"
#include "simline/simline.h"
#include "support/testsupport.h"

#include <QRegularExpression>
#include <QTextCodec>

using testsupport::hex;

namespace {

// Every character used in these tests takes one byte in this code page, so a 20-character line is
// 20 bytes and the tests can count and cut in bytes. The Qt in use must provide the codec, since
// its pointer is used directly.
QByteArray ibm866(const QString &text)
{
    return QTextCodec::codecForName("IBM866")->fromUnicode(text);
}

// Seven characters leave 13 spaces to share: 6 go to the left, the odd one to the right, which
// makes 7.
const QString kCaption = QStringLiteral("      КАССА 1       "); // centred on 20
const QString kItem1 = QStringLiteral("Молоко         89.90");
const QString kItem2 = QStringLiteral("СУММА        = 89.90");

class CashSerialDisplayTest : public EngineFixture
{
protected:
    // The listener and the line come before the base set-up: config() needs the port name, and the
    // test reads start-up bytes that nothing in its own body triggers. If the line does not start,
    // gtest skips the test body.
    void SetUp() override
    {
        QObject::connect(&line, &SimLine::received, [this](const QByteArray &b) { bytes += b; });
        ASSERT_TRUE(line.start());
        EngineFixture::SetUp();
    }
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[DISPLAY]\nType=PD_2200\nDevice=" + line.portName().toUtf8() + "\n";
    }
    // Returns all that has arrived, not just count bytes, and empties the buffer so the next call
    // sees only newer output. A timeout is not reported here: the caller gets a short array and
    // its comparison fails.
    QByteArray take(int count)
    {
        testsupport::waitFor([&] { return bytes.size() >= count; }, 3000);
        // The condition is never true, so this wait runs its full length and lets surplus bytes
        // arrive. Without it an exact comparison could pass before unwanted output came in.
        testsupport::waitFor([] { return false; }, 30);
        const QByteArray out = bytes;
        bytes.clear();
        return out;
    }

    SimLine line;
    QByteArray bytes;
};

TEST_F(CashSerialDisplayTest, APd2200WithoutAModelKeyShowsTheCaptionThenTheItem)
{
    const QByteArray init = hex("02 05 53 3c 03 02 05 43 31 03 1b 52 0c 1b 74 06");
    const QByteArray caption = '\x0c' + ibm866(kCaption) + QByteArray(20, ' ');
    // 16 bytes of init plus 1 + 20 + 20 of caption make 57.
    const QByteArray shown = take(init.size() + caption.size());
    EXPECT_TRUE(shown.startsWith(init + caption)) << shown.toHex(' ').constData();
    EXPECT_FALSE(logText().contains(QStringLiteral("Customer display init failed")));

    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    // One leading 0x0c and two 20-byte lines make 41. The caption was drained by the earlier
    // take(), so equality also proves that nothing else was sent.
    EXPECT_EQ(take(41), '\x0c' + ibm866(kItem1) + ibm866(kItem2));
}

class CashUsbDisplayTest : public EngineFixture
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n[DISPLAY]\nType=POSIFLEXUSB\n"; }
    // Built with the fixture object, hence before SetUp() runs, so the open and the init reports
    // made during start-up are already recorded.
    RecordingHidDevices hid;
};

// The three reports of a 20-character line.
QList<QByteArray> lineReports(const QByteArray &line)
{
    QList<QByteArray> out;
    // 20 characters split into 7 + 7 + 6; mid() returns the short rest for the last part.
    for (int at : {0, 7, 14}) {
        QByteArray report(9, '\0');
        report[1] = 0x07;
        const QByteArray part = line.mid(at, 7);
        // Replaces as many bytes as it inserts, so a report stays 9 bytes long. The last part
        // fills only bytes 2 to 7 and byte 8 stays zero, while byte 1 is 7 there too.
        report.replace(2, part.size(), part);
        out << report;
    }
    return out;
}

TEST_F(CashUsbDisplayTest, APosiflexShowsItsInitReportsAndTheCaption)
{
    ASSERT_EQ(hid.opens.size(), 1);
    EXPECT_EQ(hid.opens.at(0), qMakePair(std::uint16_t(0x0D3A), std::uint16_t(0x0200)));
    ASSERT_GE(hid.reports.size(), 9);
    EXPECT_EQ(hid.reports.mid(0, 3), (QList<QByteArray>{hex("00 02 1b 40 00 00 00 00 00"),
                                                        hex("00 03 1b 52 0c 00 00 00 00"),
                                                        hex("00 03 1b 74 06 00 00 00 00")}));
    // Two lines of three reports follow the three of the init. The blank second line is sent as 20
    // spaces, and no separate clearing report comes before the text.
    EXPECT_EQ(hid.reports.mid(3, 6), lineReports(ibm866(kCaption)) + lineReports(QByteArray(20, ' ')));

    // Dropping the start-up reports lets the next check demand exactly the six of the item screen.
    hid.reports.clear();
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    EXPECT_EQ(hid.reports, lineReports(ibm866(kItem1)) + lineReports(ibm866(kItem2)));
}

class CashFileDisplayTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        // ClearSequence is written as hex digits: "0c" comes out as the single byte 0x0c ahead of
        // each screen the test expects.
        return "[CASH]\nShiftCashierLogic=1\n[DISPLAY]\nType=FILE\nDevice=display.txt\nClearSequence=0c\n";
    }
};

TEST_F(CashFileDisplayTest, TheLinesGoToTheFile)
{
    // Unlike on the serial line, a newline ends each 20-character line here.
    const QByteArray caption = '\x0c' + ibm866(kCaption) + '\n' + QByteArray(20, ' ') + '\n';
    EXPECT_TRUE(testsupport::readAll(QStringLiteral("display.txt")).startsWith(caption));
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    EXPECT_TRUE(testsupport::readAll(QStringLiteral("display.txt"))
                    .endsWith('\x0c' + ibm866(kItem1) + '\n' + ibm866(kItem2) + '\n'));
}

// The DISPLAY keys of the log's INIT lines, in the order they were read.
QStringList displayKeysRead(const QString &log)
{
    QStringList keys;
    const QRegularExpression line(QStringLiteral("; WARN; INIT:DISPLAY; ([^ ]+) = "));
    // The matches come from left to right, so the list keeps the log's order, and a key logged
    // twice is listed twice.
    for (auto it = line.globalMatch(log); it.hasNext();)
        keys << it.next().captured(1);
    return keys;
}

class CashDisplaySettingsTest : public CashFixture
{
};

TEST_F(CashDisplaySettingsTest, EachTypeReadsItsOwnKeysInOrder)
{
    const QStringList custom = {QStringLiteral("Encoding"), QStringLiteral("InitSequence"), QStringLiteral("ClearSequence"),
                                QStringLiteral("LinesNumber"), QStringLiteral("CharactersPerLine")};
    const QStringList port = {QStringLiteral("BaudRate"), QStringLiteral("Mode"), QStringLiteral("Timeout")};
    const QString type = QStringLiteral("Type"), device = QStringLiteral("Device"), model = QStringLiteral("Model");
    struct Case
    {
        const char *section;
        QStringList keys;
        bool failureLogged;
    };
    // A serial display without a model reads 3 + 5 + 3 = 11 keys. Naming PD_2604 drops the five
    // custom ones, which leaves 6, and a file display reads no port keys.
    const Case cases[] = {
        {"", {type}, false}, // NONE by default: nothing more, nothing logged
        {"Type=NONE\n", {type}, false},
        {"Type=USBHID\n", {type, model}, true}, // no such device here
        {"Type=SERIAL\nDevice=/nonexistent/tty\n", QStringList{type, device, model} + custom + port, true},
        {"Type=SERIAL\nDevice=/nonexistent/tty\nModel=PD_2604\n", QStringList{type, device, model} + port, true},
        {"Type=FILE\nDevice=display.txt\n", QStringList{type, device, model} + custom, false},
        {"Type=PD_2200\nDevice=/nonexistent/tty\n", {type, device}, true},
        {"Type=POSIFLEXUSB\n", {type, device}, true},
        {"Type=VFD\n", {type}, true},
    };
    for (const Case &c : cases) {
        writeConfig(QByteArray("[CASH]\n[DISPLAY]\n") + c.section);
        // Each case logs to a directory of its own, log-0 to log-8, so keys read by an earlier
        // case do not count for a later one. The index is a pointer difference, so c has to stay a
        // reference into the array.
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log-%1").arg(&c - cases)));
        {
            // The inner block destroys this Cash before the log is read and before the next case
            // creates another.
            Cash cash;
            cash.init(QStringLiteral("config.ini"), QString(), QString());
        }
        EXPECT_EQ(displayKeysRead(logText()), c.keys) << c.section;
        EXPECT_EQ(logText().contains(QStringLiteral("; ERRR; Cash:Cash::init; Customer display init failed")),
                  c.failureLogged)
            << c.section;
    }
}

} // namespace

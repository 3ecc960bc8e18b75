/*
 * Runs FiscalSerialPort against a simulated printer on a pseudo-terminal: plain writing, a device
 * that vanishes and returns, and a line that stops taking data. The port is opened by the
 * simulator's link path, so a restarted simulator is found under the same name.
 */
#include "escpossim/escpossimulator.h"
#include "fiscal/serial/fiscalserialport.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FiscalSerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(printer.start(dir.file(QStringLiteral("ttyPRN")))) << printer.errorString().toStdString();
        port.setPortName(printer.linkPath());
        port.setBaudRate(115200);
    }

    testsupport::ScratchDir dir;
    EscposSimulator printer;
    FiscalSerialPort port;
};

TEST_F(FiscalSerialPortTest, WritesReachTheDeviceAndAreReportedWritten)
{
    QSignalSpy written(&port, &FiscalSerialPort::bytesWritten);
    ASSERT_TRUE(port.open());
    EXPECT_EQ(port.write("\x1b@hello\n", 8), 8);
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().size() == 8; }, 3000));
    EXPECT_EQ(printer.received(), QByteArray("\x1b@hello\n"));
    qint64 sum = 0;
    ASSERT_TRUE(testsupport::waitFor([&] {
        // bytesWritten may report the 8 bytes in several parts. The sum starts afresh on each
        // poll, or earlier signals would be counted twice.
        sum = 0;
        for (const QList<QVariant> &args : written)
            sum += args.at(0).toLongLong();
        return sum == 8;
    }, 3000));
}

TEST_F(FiscalSerialPortTest, AVanishedDeviceIsGivenUpOnceAndOpensAgainWhenBack)
{
    QSignalSpy hungUp(&port, &FiscalSerialPort::hungUp);
    ASSERT_TRUE(port.open());
    printer.vanish();
    port.write("\x1b@", 2);
    ASSERT_TRUE(hungUp.wait(3000));
    EXPECT_FALSE(port.isOpen());
    // Nothing more comes of the dead line.
    QTest::qWait(100);
    EXPECT_EQ(hungUp.size(), 1);
    // The hang-up has closed the port, so a write is refused with -1 and not buffered.
    EXPECT_EQ(port.write("x", 1), -1);

    // Unplugged: the name leads nowhere.
    EXPECT_FALSE(port.open());
    ASSERT_TRUE(printer.start(printer.linkPath()));
    ASSERT_TRUE(port.open());
    EXPECT_EQ(port.write("\x1b@", 2), 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received() == QByteArray("\x1b@"); }, 3000));
}

TEST_F(FiscalSerialPortTest, AbandonDropsWhatTheStalledLineDidNotTake)
{
    ASSERT_TRUE(port.open());
    printer.setStalled(true);
    // Forty blocks make 327680 bytes, more than the terminal takes while nobody reads. Each write
    // still accepts its whole block, as the port buffers the rest.
    const QByteArray block(8192, 'a');
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(port.write(block.constData(), block.size()), block.size());
    QTest::qWait(50);
    ASSERT_GT(port.bytesToWrite(), 0); // the terminal's buffers are full
    port.abandon();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.bytesToWrite(), 0);

    // What is sent after a new open is never behind the abandoned rest.
    printer.setStalled(false);
    // Bytes the terminal had already taken can still arrive after the stall ends. They are given
    // time to come in and are then cleared, so any 'a' found later would come from the port's own
    // buffer.
    QTest::qWait(50);
    printer.clearReceived();
    ASSERT_TRUE(port.open());
    port.write("\x1b@", 2);
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().endsWith("\x1b@"); }, 3000));
    EXPECT_FALSE(printer.received().contains('a'));
}

} // namespace

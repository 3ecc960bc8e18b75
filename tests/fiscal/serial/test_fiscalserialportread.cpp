#include "fiscal/serial/fiscalserialport.h"
#include "simline/simline.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The port opened for reading and writing, as the Pirit driver uses it.
TEST(FiscalSerialPortRead, ReadsWhatTheDeviceSendsAndGivesUpAReadingLineOnce)
{
    SimLine line;
    ASSERT_TRUE(line.start()) << line.errorString().toStdString();
    FiscalSerialPort port;
    port.setPortName(line.portName());
    QSignalSpy readable(&port, &FiscalSerialPort::readyRead);
    QSignalSpy hungUp(&port, &FiscalSerialPort::hungUp);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));

    line.send("\x06\x02" "abc");
    QByteArray got;
    ASSERT_TRUE(testsupport::waitFor([&] {
        char buffer[16];
        const qint64 n = port.read(buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, int(n));
        return got.size() == 5;
    }, 3000));
    EXPECT_EQ(got, QByteArray("\x06\x02" "abc"));
    EXPECT_GE(readable.size(), 1);

    // The far end goes away while the port only reads.
    line.stop();
    ASSERT_TRUE(hungUp.wait(3000));
    EXPECT_FALSE(port.isOpen());
    QTest::qWait(100);
    EXPECT_EQ(hungUp.size(), 1);
    char buffer[4];
    EXPECT_EQ(port.read(buffer, sizeof buffer), -1);
}

// USB HID displays on the recording HID device, and once on hidapi itself.
#include "devices/linedisplayholder.h"
#include "devices/usbhiddisplay.h"
#include "recordinghiddevice.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QTextCodec>

#include <gtest/gtest.h>

using testsupport::hex;

namespace {

const QList<QByteArray> kInitReports = {hex("00 02 1b 40 00 00 00 00 00"), hex("00 03 1b 52 0c 00 00 00 00"),
                                        hex("00 03 1b 74 06 00 00 00 00")};

class UsbHidDisplayTest : public ::testing::Test
{
protected:
    RecordingHidDevices hid;
    LogCapture log;
};

TEST_F(UsbHidDisplayTest, Pd2604OpensByItsIdentifiersAndSendsItsInitAsThreeReports)
{
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("POSIFLEXUSB")));
    ASSERT_TRUE(holder.open(QString()));
    ASSERT_EQ(hid.opens.size(), 1);
    EXPECT_EQ(hid.opens.at(0).first, 0x0D3A);
    EXPECT_EQ(hid.opens.at(0).second, 0x0200);
    EXPECT_EQ(hid.reports, kInitReports);
}

TEST_F(UsbHidDisplayTest, ALineGoesOutAsThreeReportsOfSevenBytes)
{
    usbhid::Display d;
    ASSERT_TRUE(d.setModel(QStringLiteral("PD_2604")));
    ASSERT_TRUE(d.open(QString()));
    hid.reports.clear();

    EXPECT_EQ(d.write("ABCDEFGHIJKLMNOPQRST"), 9);
    EXPECT_EQ(hid.reports, (QList<QByteArray>{QByteArray("\x00\x07" "ABCDEFG", 9), QByteArray("\x00\x07" "HIJKLMN", 9),
                                              QByteArray("\x00\x07" "OPQRST\x00", 9)}));
    hid.reports.clear();
    EXPECT_EQ(d.write("0123456789012345678901234"), 9) << "beyond 21 bytes nothing is sent";
    EXPECT_EQ(hid.reports.last(), QByteArray("\x00\x07" "4567890", 9));
    hid.reports.clear();

    // A group: the display has no clear sequence, each line is three reports.
    EXPECT_EQ(d.showLines({QStringLiteral("ИТОГ")}), 18);
    ASSERT_EQ(hid.reports.size(), 6);
    const QByteArray shown = QTextCodec::codecForName("IBM866")->fromUnicode(QStringLiteral("ИТОГ"));
    EXPECT_EQ(hid.reports.at(0), QByteArray("\x00\x07", 2) + shown + "   ");
    EXPECT_EQ(hid.reports.at(3), QByteArray("\x00\x07       ", 9));
}

TEST_F(UsbHidDisplayTest, WithoutIdentifiersTheDisplayDoesNotOpen)
{
    struct Case
    {
        const char *model;
        bool accepted;
    };
    const Case cases[] = {{"CUSTOM", true}, {"PD_2200", false}, {"", false}};
    for (const Case &c : cases) {
        usbhid::Display d;
        EXPECT_EQ(d.setModel(QLatin1String(c.model)), c.accepted) << c.model;
        EXPECT_EQ(d.vendorId(), 0) << c.model;
        EXPECT_FALSE(d.open(QString())) << c.model;
        EXPECT_EQ(d.write("x"), -1) << c.model;
    }
    EXPECT_TRUE(hid.opens.isEmpty()) << "identifiers 0 name no device to look for";
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("No USB display identifiers")}).size(), 3);
}

TEST_F(UsbHidDisplayTest, ARefusedOpenAnswersFalse)
{
    hid.refuseOpen = true;
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("USBHID")));
    ASSERT_TRUE(holder.setModel(QStringLiteral("PD_2604")));
    EXPECT_FALSE(holder.open(QString()));
    EXPECT_EQ(hid.opens.size(), 1);
    EXPECT_TRUE(hid.reports.isEmpty());
}

TEST_F(UsbHidDisplayTest, AFailedReportClosesTheDeviceAndTheNextLinesOpenItAgain)
{
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("POSIFLEXUSB")));
    ASSERT_TRUE(holder.open(QString()));
    hid.reports.clear();

    hid.failingWrites = 1;
    EXPECT_EQ(holder.showLine(QStringLiteral("Молоко")), -1);
    EXPECT_EQ(hid.closes, 1) << "the device that refused a report is closed";
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("lost")}).size(), 1);
    hid.reports.clear();

    // Away for a while: each item answers -1, one line in the log.
    hid.refuseOpen = true;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(holder.showLine(QStringLiteral("Сыр")), -1);
    EXPECT_EQ(log.matching({QStringLiteral("does not open again")}).size(), 1);
    EXPECT_TRUE(hid.reports.isEmpty());
    // Back, but refusing its init reports: still one line each.
    hid.refuseOpen = false;
    hid.failingWrites = 1000;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(holder.showLine(QStringLiteral("Сыр")), -1);
    EXPECT_EQ(log.matching({QStringLiteral("does not open again")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("lost")}).size(), 1);

    hid.failingWrites = 0;
    EXPECT_EQ(holder.showLines(QStringLiteral("Хлеб"), QStringLiteral("= 45.00")), 18);
    ASSERT_EQ(hid.reports.size(), 3 + 6);
    EXPECT_EQ(hid.reports.mid(0, 3), kInitReports);
    EXPECT_EQ(hid.reports.at(6), QByteArray("\x00\x07" "= 45.00", 9));
}

TEST(UsbHidRealTest, HidapiFindsNoDisplayAndNothingIsWritten)
{
    LogCapture log;
    usbhid::Display d;
    ASSERT_TRUE(d.setModel(QStringLiteral("PD_2604")));
    EXPECT_FALSE(d.open(QString()));
    EXPECT_EQ(d.write("ABC"), -1);
    EXPECT_EQ(d.showLines({QStringLiteral("x")}), -1);
}

} // namespace

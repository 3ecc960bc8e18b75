/*
 * Compares the byte frames of the ATOL protocol with fixed hex, with no device and no driver
 * object. The atolFrame functions take the password first and return a complete frame: 02, two
 * password bytes, the command and its data with 03 and 10 escaped by a leading 10, then 03 and an
 * XOR check byte. The tests go from whole frames and offsets inside the item frame to a table that
 * compares the command and data alone.
 */
#include "fiscal/atol/atolframes.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

using testsupport::hex;

TEST(AtolFrames, StatusFrameIsGolden)
{
    // The check is the XOR of all bytes after the leading 02, the closing 03 included: 3F ^ 03 =
    // 3C.
    EXPECT_EQ(atolFrameStatus(0), hex("02 00 00 3F 03 3C"));
    // The password goes in BCD, hundreds first.
    EXPECT_EQ(atolFrameStatus(1234), hex("02 12 34 3F 03 1A"));
}

TEST(AtolFrames, DataBytesEtxAndDleAreStuffedAndTheCheckCoversThemAsSent)
{
    EXPECT_EQ(atolStuffBytes(hex("03 10 05 10")), hex("10 03 10 10 05 10 10"));
    // The check takes in the escape byte: 4C ^ 10 ^ 03 ^ 03 = 5C, where the unescaped data would
    // give 4C.
    EXPECT_EQ(atolFrameText(0, QString(QChar(0x03))), hex("02 00 00 4C 10 03 03 5C"));
    // Cash in: the flags byte stands before the stuffed sum; 10.03 is 00 00 00 10 03.
    EXPECT_EQ(atolFrameCashIn(0, 1003), hex("02 00 00 49 00 00 00 00 10 10 10 03 03 59"));
    EXPECT_EQ(atolFrameCashOut(0, 1003).mid(3, 1), hex("4F"));
}

TEST(AtolFrames, ItemFrameHoldsOneHundredAndThreeDataBytes)
{
    // None of these values yields a 03 or 10 byte, so nothing is escaped and the fixed offsets
    // below hold.
    const QByteArray frame = atolFrameItem(0, QString(70, QChar(0x0416)), 12345, 2000, 3, 0x105);
    ASSERT_EQ(frame.size(), 4 + kAtolItemDataSize + 2);
    EXPECT_EQ(frame.mid(0, 5), hex("02 00 00 E6 02"));
    EXPECT_EQ(frame.mid(5, 64), QByteArray(64, char(0x86))); // cut to 64 characters, IBM 866
    EXPECT_EQ(frame.mid(69, 6), hex("00 00 00 01 23 45"));
    EXPECT_EQ(frame.mid(75, 5), hex("00 00 00 20 00"));
    EXPECT_EQ(frame.mid(80, 8), hex("01 00 00 00 00 00 00 00"));
    EXPECT_EQ(frame.mid(88, 2), hex("01 05")); // the 0 % tax byte, the section's low byte
    EXPECT_EQ(frame.mid(90, 17), QByteArray(17, '\0'));
    EXPECT_EQ(frame.at(107), '\x03');

    const QByteArray shortName = atolFrameItem(0, QStringLiteral("Хлеб"), 100, 2000, 1, 1);
    EXPECT_EQ(shortName.mid(5, 64), hex("95 AB A5 A1") + QByteArray(60, '\0'));
}

TEST(AtolFrames, TaxByteFollowsTheVatType)
{
    // The standard rate's byte 03 goes stuffed.
    const struct { int vatType; const char *bytes; } cases[] = {{1, "10 03"}, {2, "02 00"}, {3, "01 00"},
                                                                {4, "04 00"}, {0, "10 03"}, {9, "10 03"}};
    // Two bytes are read because an escaped 03 fills both; otherwise the second one is the
    // section, 0.
    for (const auto &c : cases)
        EXPECT_EQ(atolFrameItem(0, QString(), 0, 0, c.vatType, 0).mid(88, 2), hex(c.bytes)) << c.vatType;
}

// The check byte itself goes unescaped: the first frame ends in a bare 10.
TEST(AtolFrames, DiscountValueBySign)
{
    // A sum discount carries five bytes; a percentage three (12.50 %).
    EXPECT_EQ(atolFrameDiscount(0, 0, 0, 1, 0, 150), hex("02 00 00 43 00 00 01 00 00 00 00 01 50 03 10"));
    EXPECT_EQ(atolFrameDiscount(0, 0, 0, 0, 0, 1250), hex("02 00 00 43 00 00 00 00 00 12 50 03 02"));
}

TEST(AtolFrames, EnterModeTakesItsPasswordAsAnArgument)
{
    EXPECT_EQ(atolFrameEnterMode(0, 1, 12345678), hex("02 00 00 56 01 12 34 56 78 03 5C"));
    EXPECT_EQ(atolFrameEnterMode(0, 1, 30).mid(4, 5), hex("01 00 00 00 30"));
}

TEST(AtolFrames, BcdWidths)
{
    // A negative number becomes zero. One too long for the width is padded to an even digit count
    // and loses its tail: 12345 in two bytes is 012345 cut to 01 23.
    const struct { qint64 n; int width; const char *bytes; } cases[] = {
        {0, 2, "00 00"},          {-5, 1, "00"},          {99, 1, "99"},
        {12345, 4, "00 01 23 45"}, {12345, 2, "01 23"},    {1234567890123LL, 6, "01 23 45 67 89 01"},
        {7, 5, "00 00 00 00 07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(atolBcd(c.n, c.width), hex(c.bytes)) << c.n << "/" << c.width;
    // The five-byte sum keeps the low ten digits.
    EXPECT_EQ(atolSumBcd(12345678901LL), hex("23 45 67 89 01"));
    EXPECT_EQ(atolSumBcd(0), hex("00 00 00 00 00"));
}

TEST(AtolFrames, FixedFramesCarryTheirCommandBytes)
{
    const struct { QByteArray frame; const char *bytes; } cases[] = {
        {atolFrame45(0), "45"},
        {atolFrameBeep(0), "47"},
        {atolFrameExitMode(0), "48"},
        {atolFrameCashQuery(0), "4D"},
        {atolFrameCancel(0), "59"},
        {atolFrameZReport(0), "5A"},
        {atolFrameReport(0, 1), "67 01"},
        {atolFrameDrawer(0), "80"},
        {atolFrameRegister(0, 3, 1, 4), "91 10 03 01 04"},
        {atolFrameOpenReceipt(0, 2), "92 00 02"},
        {atolFramePayment(0, 4, 120), "99 00 04 00 00 00 01 20"},
        {atolFrameClose(0, 1, 0), "4A 00 01 00 00 00 00 00"},
        {atolFrameFnQuery(0), "A4 31"},
        {atolFrameDeviceType(0), "A5"},
        {atolFrameStorno(0, 500, 2000, 1), "4E 00 00 00 00 05 00 00 00 00 20 00 01"},
        {atolFrameBarcode(0, QStringLiteral("46012345678901")),
         "C1 02 02 02 00 00 07 68 00 00 00 00 00 00 00 34 36 30 31 32 33 34 35 36 37 38 39 30"},
    };
    for (const auto &c : cases) {
        // Cuts off 02 and the password in front and 03 and the check behind, five bytes in all;
        // escapes stay, so register 3 reads 10 03.
        const QByteArray data = c.frame.mid(3, c.frame.size() - 5);
        EXPECT_EQ(data, hex(c.bytes)) << c.bytes;
    }
}

/*
 * Checks the functions that build and read printer frames by comparing bytes, with neither driver
 * nor port. A request is STX, two or three command digits, a four-digit frame number, the data,
 * ETX and a check byte; dataOf() cuts out the data where the rest does not matter. An answer
 * carries its command and a three-digit error code in front of the data and is read by position
 * and width.
 */
#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/posprint/posprinttexts.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

QByteArray hexBytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The data of a frame: after STX, the command digits and the frame number, before ETX and the check.
QByteArray dataOf(const QByteArray &frame, int commandDigits = 3)
{
    // Two-digit commands need commandDigits 2, or the first data byte is lost. The 11-byte status
    // frame gives 11 - 8 - 2 = 1 byte.
    return frame.mid(1 + commandDigits + 4, frame.size() - (1 + commandDigits + 4) - 2);
}

} // namespace

TEST(PosprintProtocol, StatusAndBeepFramesAreByteExact)
{
    // By fields: 02, command 101, frame number 0000, data 0, 03 and the check 96.
    EXPECT_EQ(posprintStatusRequest(0), hexBytes("02 31 30 31 30 30 30 30 30 03 96"));
    EXPECT_EQ(posprintSimpleCommand(PP_BEEP, 0), hexBytes("02 37 31 30 30 30 30 03 A0"));
}

TEST(PosprintProtocol, CrcIsTheOneWireCrc8)
{
    // With a start value of 0, the result for a single byte b is entry b of the CRC table.
    const quint8 expected[] = {0, 94, 188, 226, 97, 63, 221, 131};
    for (int i = 0; i < 8; ++i) {
        const char b = char(i);
        EXPECT_EQ(calcPosprintCrc(&b, 1), expected[i]) << i;
    }
    // No input gives 0xFF, not the start value 0 that a run over no bytes would leave.
    EXPECT_EQ(calcPosprintCrc(nullptr, 0), 0xFF);
    EXPECT_EQ(calcPosprintCrc(QByteArray("123456789")), 0xA1); // the check value of CRC-8/MAXIM
}

TEST(PosprintProtocol, FieldEncodings)
{
    struct Case {
        const char *name;
        QByteArray data;
        QByteArray expected;
    };
    QByteArray longText;
    posprintTextField(longText, QString(1000, QLatin1Char('a')));
    QByteArray empty;
    posprintTextField(empty, QString());
    QByteArray cyrillic;
    posprintTextField(cyrillic, QString::fromUtf8("Хлеб"));
    // In an item with an empty name the price starts at 9 + 3, behind department, zeros and the
    // count 000, and the quantity ten digits later. A width given to posprintNumber is a minimum:
    // 123456 in a width of 4 keeps its six digits and would move the fields behind it.
    const Case cases[] = {
        {"department 0 is sent as 1", dataOf(posprintItem(PP_ITEM, 0, 0, QString(), 100, 1000)).left(3), "001"},
        {"quantity 1.500", dataOf(posprintItem(PP_ITEM, 0, 1, QString(), 100, 1500)).mid(9 + 3 + 10, 8), "00001500"},
        {"price 123.45", dataOf(posprintItem(PP_ITEM, 0, 1, QString(), 12345, 1000)).mid(9 + 3, 10), "0000012345"},
        {"price 25000.00", dataOf(posprintItem(PP_ITEM, 0, 1, QString(), 2500000, 1000)).mid(9 + 3, 10), "0002500000"},
        {"longer numbers are not cut", posprintNumber(123456, 4), "123456"},
        {"1000 characters get a four-digit count", longText.left(4), "1000"},
        {"an empty text is 000", empty, "000"},
        {"a text is counted and encoded in IBM 866", cyrillic,
         "004" + QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("Хлеб"))},
        {"open document of type 1", dataOf(posprintOpenDocument(0, 1)), "01000010010000"},
        {"discount", dataOf(posprintDiscount(0, 150, QStringLiteral("R"))), "110000000150001R"},
        {"payment", dataOf(posprintPayment(0, 1, 4550)), "010000004550"},
        {"register", dataOf(posprintReadRegister(0, 23)), "023"},
        {"operation register", dataOf(posprintReadOperationRegister(0, 2)), "02"},
        {"Z report", dataOf(posprintZReport(0)), "00"},
        {"close", dataOf(posprintCloseDocument(0, false)), "0"},
        {"date and time", dataOf(posprintSetDateTime(0, QDate(2026, 3, 7), QTime(9, 5, 1))), "07032026090501"},
        {"item fields in order", dataOf(posprintItem(PP_ITEM_VOID, 0, 2, QStringLiteral("AB"), 5, 2000)),
         "002000000002AB000000000500002000" "0000000000" "000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.data, c.expected) << c.name;
}

TEST(PosprintProtocol, NoBareEtxStandsInPrinterBytes)
{
    // 86: the argument as BCD, then 00 00 00 30, every 10 and 03 behind a 10.
    EXPECT_EQ(dataOf(posprintCommand86(0, 3), 2), hexBytes("10 03 00 00 00 30"));
    // 10 in BCD is the byte 10, the escape byte itself, and so is doubled.
    EXPECT_EQ(dataOf(posprintCommand86(0, 10), 2), hexBytes("10 10 00 00 00 30"));
    EXPECT_EQ(dataOf(posprintCommand86(0, 42), 2), hexBytes("42 00 00 00 30"));
    // 237: the text position 3 as DLE 03 with the count kept at 003.
    EXPECT_EQ(dataOf(posprintBarcodeTextPosition(0, 3)), QByteArray("1003\x1dH\x10\x03", 8));
    // The count 003 covers 1D 48 02; for position 3 it was the same, as the escape byte is not
    // counted.
    EXPECT_EQ(dataOf(posprintBarcodeTextPosition(0, 2)), QByteArray("1003\x1dH\x02", 7));
    // Position 7 gives no text: the leading 1 stands alone, without count or bytes.
    EXPECT_EQ(dataOf(posprintBarcodeTextPosition(0, 7)), QByteArray("1"));
    // EAN-13: the digits cut to 12 with their count byte.
    EXPECT_EQ(dataOf(posprintEan13(0, QStringLiteral("4601234567893"))),
              QByteArray("1016\x1dkC\x0c" "460123456789"));
}

TEST(PosprintProtocol, TextsCannotBreakOrOverflowAFrame)
{
    // A long name is cut so the item frame keeps to the printer's 128 bytes.
    const QByteArray item = posprintItem(PP_ITEM, 0, 1, QString(200, QChar(0x0416)), 100, 1000);
    // Besides the name the frame takes 8 bytes in front, 12 up to the count, 31 behind the name
    // and 2 at the end, 53 together. That leaves 75 of the 200 letters, at one byte each.
    EXPECT_EQ(item.size(), posprint::kMaxFrameLength);
    EXPECT_EQ(item.at(item.size() - 2), posprint::ETX);
    const QByteArray bold = posprintPrintText(0, QString(300, QLatin1Char('x')));
    // Here the frame itself takes 14 bytes, so 114 of the 300 characters fit.
    EXPECT_EQ(bold.size(), posprint::kMaxFrameLength);
    // Control characters become blanks: an ETX in a name no longer ends the frame.
    const QByteArray named = posprintItem(PP_ITEM, 0, 1, QStringLiteral("a\x03" "b\x7f"), 100, 1000);
    EXPECT_EQ(named.indexOf(posprint::ETX), named.size() - 2);
    // Both 03 and 7F become one blank each, so the count 004 still holds. The literal is split
    // before b, which would otherwise be read as a further digit of the escape.
    EXPECT_EQ(dataOf(named).mid(9, 7), QByteArray("004a b "));
    // Counts are bytes as encoded: a character IBM 866 lacks takes one byte, as the count says.
    QByteArray field;
    posprintTextField(field, QString::fromUtf8("€1"));
    EXPECT_EQ(field.left(3), QByteArray("002"));
    EXPECT_EQ(field.size(), 5);
}

TEST(PosprintProtocol, AnswerFieldsAreReadOnlyBeforeTheEtx)
{
    // Offset 0 is the STX, 1 to 3 the command, 4 to 6 the error code, 7 to 22 the data and 23 the
    // ETX.
    const QByteArray frame = QByteArray("\x02" "111000") + "0000000000012345" + QByteArray("\x03");
    struct Case {
        int from;
        int width;
        bool present;
        qint32 value;
    };
    const Case cases[] = {
        {1, 3, true, 111},
        {4, 3, true, 0},
        {7, 16, true, 12345},
        {7, 17, false, 0},       // would take the ETX
        {15, 10, false, 0},      // runs past the end
    };
    for (const Case &c : cases) {
        // Starting from -7, a 0 shows that the value is written even when the field is missing.
        qint32 v = -7;
        EXPECT_EQ(posprintAnswerField(frame, c.from, c.width, v), c.present) << c.from << " " << c.width;
        EXPECT_EQ(v, c.value) << c.from << " " << c.width;
    }
    qint32 v = -7;
    // The field counts as present although 9999999999 exceeds 2147483647, so the return value does
    // not tell this 0 from a real one.
    EXPECT_TRUE(posprintAnswerField(QByteArray("\x02" "1110009999999999\x03"), 7, 10, v));
    EXPECT_EQ(v, 0) << "beyond the 32-bit range reads as 0";
    EXPECT_TRUE(posprintAnswerField(QByteArray("\x02" "111000x1\x03"), 7, 2, v));
    EXPECT_EQ(v, 0) << "no number reads as 0";
    // Lengths run from STX to ETX without the check byte: 7 bytes in front, the data and the ETX.
    // 110 with 18 data digits gives 26, a command without data 8.
    EXPECT_EQ(posprintAnswerLength(PP_STATUS), 12);
    EXPECT_EQ(posprintAnswerLength(PP_READ_RECEIPT_TOTAL), 26);
    EXPECT_EQ(posprintAnswerLength(PP_CLOSE_DOCUMENT), 8);
}

TEST(PosprintProtocol, ErrorTexts)
{
    // The texts begin with a space that callers get as it is; a code without a text gives an empty
    // string.
    const struct {
        int code;
        const char *text;
    } cases[] = {
        {0, " Ошибок нет"},
        {1, " Неизвестная команда. Задан неверный код команды"},
        {7, " Ошибка чиенмя ТМК ФП"},
        {9, ""},
        {46, " Документ открыт"},
        {99, " ЭКЛЗ offline"},
        {100, ""},
        {150, ""},
        {-1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(posprintErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
}

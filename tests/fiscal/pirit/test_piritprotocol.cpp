/*
 * Pins down the bytes that the Pirit request builders produce, without any port or driver. The
 * helpers cut a finished frame back into its fields, and the tests compare those with literal
 * values, so a change in field order, padding, escaping or encoding shows at once. Offsets rest on
 * the frame layout: STX, a four-byte password, one packet byte, two command digits, the data, ETX
 * and two checksum digits.
 */
#include "fiscal/pirit/piritprotocol.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

// Four characters long, which the fixed offsets in this file depend on.
const QByteArray kPassword = "QXEZ";

// The data part of a frame (between the command digits and ETX).
QByteArray dataOf(const QByteArray &frame)
{
    // Eight bytes stand before the data and three after it, ETX and the checksum digits, hence 8
    // and 11. A frame without data is exactly 11 bytes and gives an empty result.
    return frame.mid(8, frame.size() - 11);
}

QList<QByteArray> fieldsOf(const QByteArray &frame)
{
    // Splitting leaves an empty piece behind the last FS. Empty fields in the middle are kept, so
    // the indexes match the positions in the command.
    QList<QByteArray> fields = dataOf(frame).split(pirit::FS);
    fields.removeLast(); // every field ends with FS
    return fields;
}

} // namespace

TEST(PiritProtocol, StatusFrameIsByteExact)
{
    const QByteArray frame = piritStatusRequest(kPassword);
    // The checksum is the XOR of everything after STX up to and including ETX: the password and
    // the quote give 0x34, the two zeros cancel out, and ETX makes it 0x37. The literal is split
    // so that \x03 does not take in the digits 37.
    EXPECT_EQ(frame, QByteArray("\x02QXEZ\"00\x03" "37"));
    EXPECT_EQ(frame.size(), 11);
}

TEST(PiritProtocol, ChecksumAndCodeAreLowerCaseZeroPaddedHex)
{
    // XOR of "QXEZ", '"', "4a", ETX.
    const QByteArray frame = makePiritFrame(0x4a, kPassword, QByteArray());
    EXPECT_EQ(frame.mid(6, 2), QByteArray("4a"));
    // Starts after STX and leaves off the two checksum digits, so ETX is still counted. For this
    // frame the result is 0x62.
    const quint8 x = calcPiritXor(frame.mid(1, frame.size() - 3));
    EXPECT_EQ(frame.right(2), QByteArray::number(x, 16).rightJustified(2, '0'));
    EXPECT_EQ(calcPiritXor(QByteArray()), 0);
    // A checksum below 16 keeps its leading zero.
    for (int b = 0x20; b < 0x7F; ++b) {
        // With no data the checksum is 0x37, so a data byte of 0x30 brings it to 0x07, which has
        // to be written as "07". The loop stops at the first such byte, and the failure after it
        // reports a search that found none.
        const QByteArray f = makePiritFrame(0, kPassword, QByteArray(1, char(b)));
        if (calcPiritXor(f.mid(1, f.size() - 3)) < 16) {
            EXPECT_EQ(f.at(f.size() - 2), '0') << b;
            return;
        }
    }
    ADD_FAILURE() << "no data byte gave a checksum below 16";
}

TEST(PiritProtocol, MoneyAndQuantityTexts)
{
    // Money has two decimals and quantities three. Below one, nothing is written before the point,
    // and the minus sign comes directly before it: -5 becomes "-.05".
    struct Case { qint64 value; bool money; const char *text; };
    const Case cases[] = {
        {12345, true, "123.45"}, {100, true, "1.00"}, {5, true, ".05"}, {0, true, ".00"}, {7, true, ".07"},
        {-5, true, "-.05"}, {-12345, true, "-123.45"}, {1500, false, "1.500"}, {1000, false, "1.000"},
        {500, false, ".500"}, {1, false, ".001"}, {999, false, ".999"}, {-500, false, "-.500"},
    };
    for (const Case &c : cases) {
        const QByteArray text = c.money ? piritMoneyText(CashCurrency(c.value)) : piritQuantityText(CashQuantity(c.value));
        EXPECT_EQ(text, QByteArray(c.text)) << c.value;
    }
}

TEST(PiritProtocol, TaxNumbers)
{
    // Rates 2 to 4 map to one less than themselves. Rate 1 and all the values tried outside the
    // range give "10".
    const std::pair<int, const char *> cases[] = {{1, "10"}, {2, "1"}, {3, "2"}, {4, "3"}, {0, "10"}, {7, "10"}, {11, "10"}};
    for (const auto &c : cases)
        EXPECT_EQ(piritTaxNumber(c.first), QByteArray(c.second)) << c.first;
}

TEST(PiritProtocol, AddItemFieldsInOrder)
{
    // The price of 5 hundredths goes out as ".05" and tax 1 as "10". The arguments 3 and 4 differ
    // so that a swap would be noticed: 3 is expected at index 6 and 4 in the last two fields.
    const QByteArray frame = piritAddItem(kPassword, QString::fromUtf8("Хлеб"), CashQuantity(1500), CashCurrency(5),
                                          1, 3, 4);
    EXPECT_EQ(frame.mid(6, 2), QByteArray("42"));
    const QList<QByteArray> f = fieldsOf(frame);
    ASSERT_EQ(f.size(), 12);
    EXPECT_EQ(f.at(0), QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("Хлеб")));
    EXPECT_EQ(f.at(1), QByteArray());
    EXPECT_EQ(f.at(2), QByteArray("1.500"));
    EXPECT_EQ(f.at(3), QByteArray(".05"));
    EXPECT_EQ(f.at(4), QByteArray("10"));
    EXPECT_EQ(f.at(6), QByteArray("3"));
    EXPECT_EQ(f.mid(7), (QList<QByteArray>{"0", "", "0", "4", "4"}));
}

TEST(PiritProtocol, FieldLimitsCutBeforeEncoding)
{
    // Longer than each limit checked here except that of the shift opening, which lets all 300
    // characters through. As each character takes one byte, the field sizes are also character
    // counts.
    const QString longText(300, QChar(0x0416)); // Cyrillic Zhe, one byte in IBM 866
    EXPECT_EQ(fieldsOf(piritAddItem(kPassword, longText, CashQuantity(1000), CashCurrency(1), 1, 1, 1)).at(0).size(), 224);
    EXPECT_EQ(fieldsOf(piritItemStorno(kPassword, longText, CashQuantity(1000), CashCurrency(1), 1, 1)).at(0).size(), 224);
    EXPECT_EQ(fieldsOf(piritXReport(kPassword, longText)).at(0).size(), 64);
    EXPECT_EQ(fieldsOf(piritZReport(kPassword, longText)).at(0).size(), 64);
    EXPECT_EQ(fieldsOf(piritOpenDocument(kPassword, 2, longText)).at(2).size(), 64);
    EXPECT_EQ(fieldsOf(piritCashAmount(kPassword, longText, CashCurrency(1))).at(0).size(), 40);
    EXPECT_EQ(fieldsOf(piritOpenShift(kPassword, longText)).at(0).size(), 300);
}

TEST(PiritProtocol, ProductCodeOfTheIdentificationForm)
{
    // The form code 0x0005 becomes two escaped bytes. The number 4601234567890 is 0x042f4ef3b2d2
    // and follows as six bytes, high byte first, each as a dollar sign and two hex digits; the
    // serial is added as it is.
    EXPECT_EQ(piritProductCode(0x0005, QStringLiteral("4601234567890"), QStringLiteral("ABC")),
              QStringLiteral("$00$05$04$2f$4e$f3$b2$d2ABC"));
    // Zero and text that is not a number drop the six-byte part altogether, leaving the form code
    // and the serial.
    EXPECT_EQ(piritProductCode(0x0005, QStringLiteral("0"), QStringLiteral("ABC")), QStringLiteral("$00$05ABC"));
    EXPECT_EQ(piritProductCode(0x0005, QStringLiteral("x1"), QStringLiteral("ABC")), QStringLiteral("$00$05ABC"));
    const QList<QByteArray> f = fieldsOf(piritIdentificationCode(kPassword, 0x0005, QStringLiteral("4601234567890"), QStringLiteral("S1")));
    ASSERT_EQ(f.size(), 14);
    EXPECT_EQ(f.at(0), QByteArray("$00$05$04$2f$4e$f3$b2$d2S1"));
}

TEST(PiritProtocol, ControlBytesInTextsGoOutAsBlanksAndGsAsEscape)
{
    // FS, ETX and a line feed inside a name could end a field or the frame.
    const QString name = QStringLiteral("A") + QChar(0x1C) + QStringLiteral("B") + QChar(0x03) + QStringLiteral("C\nD")
                         + QChar(0x7F);
    const QByteArray frame = piritAddItem(kPassword, name, CashQuantity(1000), CashCurrency(100), 1, 1, 1);
    EXPECT_EQ(fieldsOf(frame).at(0), QByteArray("A B C D "));
    // A control byte that slipped through would raise these counts: one ETX ends the frame and
    // twelve FS close the twelve fields of the item.
    EXPECT_EQ(frame.count(pirit::ETX), 1);
    EXPECT_EQ(frame.count(pirit::FS), 12);

    const QString mark = QStringLiteral("0104601234567890215abc") + QChar(0x1D) + QStringLiteral("93dGVz");
    // A mark needs its group separator, so 0x1D is written as the three characters $1D and not
    // blanked as in names.
    EXPECT_EQ(escapePiritGs(mark), QStringLiteral("0104601234567890215abc$1D93dGVz"));
    EXPECT_EQ(escapePiritGs(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(fieldsOf(piritMarkCheck(kPassword, mark, 1)),
              (QList<QByteArray>{"1", "0104601234567890215abc$1D93dGVz", "0", "1", "1", "0", "0"}));
    EXPECT_EQ(fieldsOf(piritItemMark(kPassword, mark, 3, 2)),
              (QList<QByteArray>{"15", "0104601234567890215abc$1D93dGVz", "3", "0", "2", "0"}));
    EXPECT_EQ(fieldsOf(piritAdditionalData(kPassword, 1008, QStringLiteral("a\tb"))),
              (QList<QByteArray>{"1008", "0", " ", "a b"}));
    EXPECT_EQ(fieldsOf(piritQrCode(kPassword, 4, QStringLiteral("t=1\r"))), (QList<QByteArray>{"0", "4", "30", "8", "t=1 "}));
}

TEST(PiritProtocol, RowsWithConstantFields)
{
    struct Case { QByteArray frame; const char *code; QList<QByteArray> fields; };
    // One-digit parts show both the zero padding and the order: 5 March 2024, 07:08:09 becomes
    // "050324" and "070809", the day before the month.
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
    // Text lines depend on the open document: for a service document they go out as command 40,
    // for a sale as command 49 with a blank on either side. Bold changes just the font field, from
    // 0 to 48.
    const Case cases[] = {
        {piritRegisterRequest(kPassword, 7), "01", {"7"}},
        {piritDeviceInfoRequest(kPassword, 21), "02", {"21"}},
        {piritReceiptDataRequest(kPassword), "03", {"1"}},
        {piritBeginWork(kPassword, when), "10", {"050324", "070809"}},
        {piritSetDateTime(kPassword, when.date(), when.time()), "14", {"050324", "070809"}},
        {piritZReport(kPassword, QStringLiteral("Ivanov")), "21", {"Ivanov", "0"}},
        {piritOpenDocument(kPassword, 2, QStringLiteral("Ivanov")), "30", {"2", "1", "Ivanov", "0"}},
        {piritCloseDocument(kPassword, true), "31", {"0"}},
        {piritCloseDocument(kPassword, false, QStringLiteral("a@b.ru")), "31", {"1", "a@b.ru"}},
        {piritPrintLine(kPassword, PDT_SERVICE, QStringLiteral("x")), "40", {"x", "0"}},
        {piritPrintBoldLine(kPassword, PDT_SERVICE, QStringLiteral("x")), "40", {"x", "48"}},
        {piritPrintLine(kPassword, PDT_SALE, QStringLiteral("x")), "49", {"0", "0", " x "}},
        {piritPrintBoldLine(kPassword, PDT_SALE, QStringLiteral("x")), "49", {"0", "48", " x "}},
        {piritEan13(kPassword, QStringLiteral("4601234567893")), "41", {"2", "3", "25", "2", "4601234567893"}},
        {piritReceiptDiscount(kPassword, QStringLiteral("D"), CashCurrency(250)), "45", {"1", "D", "2.50"}},
        {piritPayment(kPassword, 1, CashCurrency(10000)), "47", {"1", "100.00"}},
        {piritIndustryRequisite(kPassword, QStringLiteral("v")), "24",
         {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "030", "21112023", "1944", "v"}},
        {piritSyncDocument(kPassword, QStringLiteral("t"), CashCurrency(1), CashCurrency(2), when.date()), "58",
         {"t", ".01", ".02", "0", "0", "0", "0", "050324", "", "", "0", "0", "0", "0", "0", "0"}},
        {piritFnNumberRequest(kPassword), "78", {"1"}},
        {piritMarkAccept(kPassword, 1), "79", {"2", "1"}},
        {piritBeep(kPassword), "82", {"2000"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.frame.mid(6, 2), QByteArray(c.code));
        EXPECT_EQ(fieldsOf(c.frame), c.fields) << c.code;
    }
    // Commands without parameters consist of the frame alone, hence 11 bytes.
    for (const QByteArray &bare : {piritStatusRequest(kPassword), piritReadDateTime(kPassword), piritCancelDocument(kPassword),
                                   piritSubtotal(kPassword), piritOpenDrawer(kPassword)})
        EXPECT_EQ(bare.size(), 11);
}

TEST(PiritProtocol, ErrorTexts)
{
    // A known code gives its hex value and the text. 0x10 and 100 give the hex value alone, while
    // 101 gives an empty string.
    EXPECT_EQ(piritErrorText(0x08), QString::fromUtf8("0x08 Конец бумаги"));
    EXPECT_EQ(piritErrorText(0x10), QStringLiteral("0x10"));
    EXPECT_EQ(piritErrorText(0x4a), QString::fromUtf8("0x4a Нет ответа ЭКЛЗ"));
    EXPECT_EQ(piritErrorText(100), QStringLiteral("0x64"));
    EXPECT_EQ(piritErrorText(101), QString());
    EXPECT_EQ(piritErrorText(0), QString::fromUtf8("0x00 Команда выполнена без ошибок"));
}

TEST(PiritProtocol, ModeTexts)
{
    // The low four bits choose the mode and the high four bits the state shown after the colon:
    // 0x21 is mode 1 with state 2. A state without text leaves the mode alone, as in 0x91, and an
    // unknown mode such as 8 gives an empty string.
    EXPECT_EQ(piritModeText(0x21), QString::fromUtf8("Регистрация : Ожидание ввода секции"));
    EXPECT_EQ(piritModeText(0x91), QString::fromUtf8("Регистрация"));
    EXPECT_EQ(piritModeText(8), QString());
    EXPECT_EQ(piritModeText(0x50), QString::fromUtf8("Выбор : выбор"));
    EXPECT_EQ(piritModeText(0x07), QString::fromUtf8("Дополнительный"));
    EXPECT_EQ(piritModeText(0xF7), QString::fromUtf8("Дополнительный : Блокировка при аппаратных ошибках"));
}

/*
 * Checks the bytes that the Mercury code builds, with no device or simulator: single fields,
 * command frames, document frames, and also the error texts, state texts and password form.
 * Expected frame data is put together by the local helpers fld, prop and byteSum, so the code
 * under test is not compared with itself. A document is filled by the add calls of
 * MercuryDocument, then turned into bytes by mercuryDocumentData for the data alone or by
 * buildMercuryDocument for the whole frame with password and sum.
 */
#include "fiscal/mercury/mercurycommands.h"
#include "fiscal/mercury/mercurydocument.h"
#include "fiscal/mercury/mercurytexts.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

// A field as the device reads it: the bytes, NUL up to the width, one NUL.
QByteArray fld(const QByteArray &bytes, int width)
{
    // The result has width + 1 bytes: fld("7", 3) is the digit and three NULs. The value has to
    // fit, as nothing is cut here.
    return bytes + QByteArray(width - bytes.size(), '\0') + QByteArray(1, '\0');
}

QByteArray prop(const char *kind, const char *flags, const char *column, const char *line, const QByteArray &text = {})
{
    // One property takes 3 + 5 + 3 + 4 + 5 + 41 = 61 bytes. The offsets in the edge case test
    // below are built from these widths.
    return fld(kind, 2) + fld(flags, 4) + fld(column, 2) + fld(line, 3) + fld({}, 4) + fld(text, 40);
}

int byteSum(const QByteArray &bytes)
{
    // The sum wraps at 256, so two bytes of 0x80 give 0. The cast keeps bytes from 0x80 up
    // positive where char is signed.
    int s = 0;
    for (char c : bytes)
        s = (s + quint8(c)) & 0xFF;
    return s;
}

// True means that the device prints the line itself, so resetForDocument adds no property for any
// of the four.
const bool kAllHeaders[4] = {true, true, true, true};

} // namespace

TEST(MercuryProtocol, StatusFrameIsTenBytesWithTheByteSum)
{
    // The sum runs from the command letter to the NUL after the password: 44 + 31 + 32 + 33 + 34 +
    // 00 is 10E in hex. The low byte 0E is sent as the two characters 30 45.
    EXPECT_EQ(mercuryStatusFrame("1234"), testsupport::hex("02 44 31 32 33 34 00 30 45 03"));
}

TEST(MercuryProtocol, FieldAndSumEdgeCases)
{
    struct Case {
        const char *name;
        QByteArray got;
        QByteArray expected;
    };
    // Expected values with a NUL inside are given with their length, because a plain literal would
    // end at the first NUL. A field of width 3 therefore has four bytes even when its value was
    // cut.
    const Case cases[] = {
        {"sum 0x0A padded", mercurySumText("\x05\x05", 2), "0A"},
        {"sum 0 padded", mercurySumText("\x80\x80", 2), "00"},
        {"text cut to width, one NUL", mercuryTextField(QStringLiteral("ABCDEF"), 3), QByteArray("ABC\0", 4)},
        {"text padded with NUL", mercuryTextField(QStringLiteral("A"), 3), QByteArray("A\0\0\0", 4)},
        {"decimal with its sign", mercuryDecField(-12, 4), QByteArray("-12\0\0", 5)},
        {"decimal cut", mercuryDecField(12345, 3), QByteArray("123\0", 4)},
        {"hex upper case", mercuryHexField(12, 1), QByteArray("C\0", 2)},
        {"Cyrillic in IBM 866", mercuryTextField(QString::fromUtf8("Я"), 1), QByteArray("\x9F\0", 2)},
        {"control bytes and DEL become blanks", mercuryTextField(QStringLiteral("a\tb\r\n\x1b\x7f"), 7),
         QByteArray("a b    \0", 8)},
        {"a NUL inside a text cannot end the field", mercuryTextField(QString(QChar(0)) + "x", 2), QByteArray(" x\0", 3)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(MercuryProtocol, CommandFrames)
{
    struct Case {
        const char *name;
        QByteArray frame;
        QByteArray data;
    };
    // Values keep their leading zeros where the format has them: 7:05 becomes 0705 and report
    // format 5 becomes 05, while register 4 is sent as a single digit padded with NULs.
    const Case cases[] = {
        {"clock", mercuryClockFrame("0000", QDate(2026, 3, 9), QTime(7, 5)), fld("09032026", 8) + fld("0705", 4)},
        {"report format", mercuryReportFormatFrame("0000", 5, 1), fld("05", 2) + fld("01", 2)},
        {"drawer 1", mercuryDrawerFrame("0000", 1), fld("1", 1) + fld("32", 2) + fld("32", 2) + fld("01", 2)},
        {"parameter", mercuryParameterFrame("0000", 307), fld("307", 3)},
        {"register", mercuryRegisterFrame("0000", 4), fld("4", 4)},
        {"Z report", mercuryReportFrame("0000", 0), fld("0", 1) + fld("00", 2) + fld("00", 2)},
        {"cashier", mercuryCashierFrame("0000", 0, QString()), fld("0", 2) + fld({}, 40)},
    };
    for (const Case &c : cases) {
        // A frame without data has ten bytes. A shorter one would make the length in the next
        // check negative.
        ASSERT_GE(c.frame.size(), 10) << c.name;
        // Seven bytes stand before the data (STX, command, four password digits, NUL) and three
        // after it (two sum characters, ETX).
        EXPECT_EQ(c.frame.mid(7, c.frame.size() - 10), c.data) << c.name;
        // The sum leaves out STX, its own two characters and ETX, which is why four bytes are
        // taken off the size.
        EXPECT_EQ(c.frame.mid(c.frame.size() - 3, 2).toInt(nullptr, 16),
                  byteSum(c.frame.mid(1, c.frame.size() - 4)))
            << c.name;
        EXPECT_TRUE(checkMercurySum(c.frame)) << c.name;
    }
}

TEST(MercuryProtocol, OneItemSalePaidCashAndCardIsOneDocumentFrame)
{
    MercuryDocument doc;
    // Has to come before the add calls: it sets up the six leading properties, and each call after
    // it appends behind them on the next lines.
    doc.resetForDocument(MercuryDocument::DT_SALE, kAllHeaders, MercuryDocument::MODE_DOCUMENT);
    doc.addFreeText("Milk");
    doc.addItemLine(MercuryDocument::itemLine(1, QStringLiteral("1.000"), QStringLiteral("100.00")), false, 0);
    doc.addTotalLine();
    doc.addPayment(0, "60.00");
    doc.addPayment(1, "40.00");

    // The parts add up to 45 bytes: 3 + 7 + 6 + 12 + 12 + 5. With its closing NUL the item fills
    // the 46 bytes that other properties use for the blank field and the text, so its property is
    // 61 bytes long too.
    const QByteArray item = QByteArray("1\0\0", 3) + QByteArray("1\0\0\0\0\0\0", 7) + QByteArray(6, '\0')
                            + QByteArray("1.000\0\0\0\0\0\0\0", 12) + QByteArray("100.00\0\0\0\0\0\0", 12)
                            + QByteArray(5, '\0');
    // The third field is the number of properties: six from the reset, then text, item, total, one
    // for the first payment and two for the second, 12 in all.
    const QByteArray data = fld("0", 1) + fld("14", 2) + fld("12", 3)                       //
                            + prop("0", "8020", "0", "0") + prop("10", "8020", "22", "0")   //
                            + prop("5", "0020", "0", "1") + prop("7", "0020", "0", "2")     //
                            + prop("8", "0020", "20", "2") + prop("6", "0020", "0", "3")    //
                            + prop("99", "8020", "0", "6", "Milk")                          //
                            + fld("11", 2) + fld("0022", 4) + fld("0", 2) + fld("7", 3) + fld(item, 45)
                            + prop("12", "0020", "0", "8") + prop("13", "0020", "0", "9", "60.00")
                            + prop("14", "8020", "0", "10") + prop("13", "0022", "0", "11", "40.00");
    const QByteArray frame = buildMercuryDocument(doc, "1234");
    EXPECT_EQ(frame.left(7), QByteArray("\x02S1234\0", 7));
    EXPECT_EQ(frame.mid(7, frame.size() - 10), data);
    EXPECT_TRUE(checkMercurySum(frame));
}

TEST(MercuryProtocol, DocumentEdgeCases)
{
    MercuryDocument refund;
    refund.resetForDocument(MercuryDocument::DT_REFUND, kAllHeaders, MercuryDocument::MODE_DOCUMENT);
    // A payment with code 1 changes the type of a refund and adds no property, so the size stays
    // at the six from the reset.
    refund.addPayment(1, "10.00");
    EXPECT_EQ(refund.docType(), MercuryDocument::DT_REFUND_NON_CASH);
    EXPECT_EQ(refund.size(), 6); // no payment property
    // The type is sent in hex, so 12 becomes C.
    EXPECT_EQ(mercuryDocumentData(refund).left(2), QByteArray("C\0", 2));

    MercuryDocument voided;
    voided.addItemLine("x", true, 0);
    // The data starts with 2 + 3 + 4 = 9 bytes of type, mode and count; three more bytes of kind
    // lead to the flags. A voided item has 002a where an ordinary one has 0022.
    EXPECT_EQ(mercuryDocumentData(voided).mid(9 + 3, 5), QByteArray("002a\0", 5));

    MercuryDocument text;
    text.addFreeText("a\tb");
    // Skips the nine leading bytes, 15 bytes of kind, flags, column and line, and the five of the
    // blank field to reach the text.
    EXPECT_EQ(mercuryDocumentData(text).mid(9 + 15 + 5, 4), QByteArray("a b\0", 4));

    MercuryDocument none;
    none.resetForText();
    // With no text to print, the status frame is built and not an empty document.
    EXPECT_EQ(buildMercuryDocument(none, "1234"), mercuryStatusFrame("1234"));

    MercuryDocument cancel;
    cancel.addFreeText("gone");
    // Drops the text added before, so the cancel goes out with a count of 0.
    cancel.resetForCancel();
    EXPECT_EQ(mercuryDocumentData(cancel), fld("0", 1) + fld("18", 2) + fld("0", 3));
}

TEST(MercuryProtocol, HeaderLinesTheDeviceDoesNotPrintComeFirst)
{
    const bool some[4] = {true, false, true, false};
    MercuryDocument doc;
    doc.resetForDocument(0, some, 14);
    QList<QPair<int, int>> kindLine;
    for (const MercuryDocProperty &p : doc.properties())
        kindLine.append({p.kind, p.line});
    EXPECT_EQ(kindLine, (QList<QPair<int, int>>{{2, 1}, {4, 3}, {0, 2}, {10, 2}, {5, 3}, {7, 4}, {8, 4}, {6, 5}}));
}

TEST(MercuryProtocol, ErrorAndStateTexts)
{
    struct Case {
        int code;
        const char *text;
    };
    // Codes without a text of their own show hex and decimal, the latter padded to three places:
    // 27 gives 1B: 27. Only the low 8 bits count, so 256 reads as 0.
    const Case cases[] = {
        {0, " Команда выполнена без ошибок"},
        {13, " Кассир не зарегистрирован"},
        {18, " Неверный пароль на связь"},
        {27, " 1B: 27"},
        {100, " 64:100"},
        {153, " Сумма оплаты меньше суммы чека"},
        {157, ""},
        {256, " Команда выполнена без ошибок"},
        {300, " Превышено количество реквизитов в документе"}, // low 8 bits: 44
        {-1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mercuryErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
    EXPECT_TRUE(mercuryErrorText(156).contains(QLatin1String("\n")));

    // The fifth entry is the fallback for a state outside 0 to 3.
    const char *const states[] = {"Документ закрыт.", "Документ открыт.", "Итог.", "Завершение документа.",
                                  "Неизвестный статус документа."};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(mercuryDocStateText(s), QString::fromUtf8(states[s])) << s;
}

TEST(MercuryProtocol, PasswordForm)
{
    const struct {
        const char *text;
        bool valid;
    } cases[] = {{"1234", true}, {"0000", true}, {"", false}, {"12a4", false}, {"00000", false}, {"123", false}};
    for (const auto &c : cases)
        EXPECT_EQ(isMercuryPassword(QString::fromLatin1(c.text)), c.valid) << c.text;
}

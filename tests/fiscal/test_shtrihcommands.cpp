#include "fiscal/shtrihcommands.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QTextCodec>

using testsupport::hex;

namespace {

const quint32 P = 30; // 1E 00 00 00

// Frame around a body written out by hand: STX, length, body, XOR check.
QByteArray framed(const QByteArray &body)
{
    QByteArray f;
    f.append('\x02').append(char(body.size())).append(body);
    char x = char(body.size());
    for (char c : body)
        x ^= c;
    return f.append(x);
}

CashCurrency rub(qint32 kopecks) { return CashCurrency(kopecks); }
CashQuantity qty(qint32 thousandths) { return CashQuantity(thousandths); }

struct GoldenCase {
    const char *name;
    QByteArray built;
    const char *body; // hex
};

} // namespace

TEST(ShtrihFrame, KnownFramesByteForByte)
{
    EXPECT_EQ(shtrihCommandFC(), hex("02 01 FC FD"));
    EXPECT_EQ(shtrihCommand13(P), hex("02 05 13 1E 00 00 00 08"));
    EXPECT_EQ(shtrihCommand11(P), hex("02 05 11 1E 00 00 00 0A"));
    EXPECT_EQ(makeShtrihFrame(QByteArray()), hex("00"));
}

TEST(ShtrihFrame, BodyTooLongForTheLengthByteGivesNoFrame)
{
    EXPECT_EQ(makeShtrihFrame(QByteArray(255, '\x17')).size(), 258);
    EXPECT_TRUE(makeShtrihFrame(QByteArray(256, '\x17')).isEmpty());
    EXPECT_TRUE(shtrihCommand17(P, 3, QByteArray(300, 'x')).isEmpty());
}

TEST(ShtrihFrame, CommandCodeOfFrames)
{
    EXPECT_EQ(shtrih::frameCommand(shtrihCommand11(P)), 0x11);
    EXPECT_EQ(shtrih::frameCommand(shtrihCommandFF46(P, qty(1000), rub(100), 1, 0, "x", 1, 1)), 0xFF46);
    EXPECT_EQ(shtrih::frameCommand(shtrihCommandFEF3(P)), 0xFEF3);
    EXPECT_EQ(shtrih::frameCommand(hex("02 01")), 0);
}

TEST(ShtrihCommands, GoldenBodies)
{
    const QDate d(2026, 3, 5); // 05 03 1A
    const QDate e(2026, 12, 31);
    const QByteArray text("AB");
    const GoldenCase cases[] = {
        {"01", shtrihCommand01(P, 1), "01 1E000000 01"},
        {"02", shtrihCommand02(P), "02 1E000000"},
        {"03", shtrihCommand03(P), "03 1E000000"},
        {"12", shtrihCommand12(P, 3, text), "12 1E000000 03 4142"},
        {"17", shtrihCommand17(P, 3, text), "17 1E000000 03 4142"},
        {"18", shtrihCommand18(P, text, 0x0102), "18 1E000000 4142 0201"},
        {"1A", shtrihCommand1A(P, 241), "1A 1E000000 F1"},
        {"1B", shtrihCommand1B(P, 148), "1B 1E000000 94"},
        {"1E", shtrihCommand1E(P, 2, 30, 2, text), "1E 1E000000 02 1E00 02 4142"},
        {"1F", shtrihCommand1F(P, 17, 1, 7), "1F 1E000000 11 0100 07"},
        {"21", shtrihCommand21(P, QTime(13, 5, 59)), "21 1E000000 0D 05 3B"},
        {"22", shtrihCommand22(P, d), "22 1E000000 05 03 1A"},
        {"23", shtrihCommand23(P, d), "23 1E000000 05 03 1A"},
        {"25", shtrihCommand25(P, 1), "25 1E000000 01"},
        {"26", shtrihCommand26(P, 2), "26 1E000000 02"},
        {"28", shtrihCommand28(P, 0), "28 1E000000 00"},
        {"29", shtrihCommand29(P, 2, 5), "29 1E000000 02 05"},
        {"2B", shtrihCommand2B(P), "2B 1E000000"},
        {"2F", shtrihCommand2F(P, 0x22, 5, text), "2F 1E000000 22 05 4142"},
        {"40", shtrihCommand40(P), "40 1E000000"},
        {"41", shtrihCommand41(P), "41 1E000000"},
        {"4F", shtrihCommand4F(P, 1, 200, 3), "4F 1E000000 01 C8 03 01"},
        {"50", shtrihCommand50(P, rub(12345)), "50 1E000000 3930000000"},
        {"51", shtrihCommand51(P, rub(100)), "51 1E000000 6400000000"},
        {"52", shtrihCommand52(P), "52 1E000000"},
        {"64", shtrihCommand64(123456), "64 40E20100"},
        {"66", shtrihCommand66(123456, 1, d, e), "66 40E20100 01 05031A 1F0C1A"},
        {"80", shtrihCommand80(P, qty(1500), rub(12345), 1, 2, text),
         "80 1E000000 DC05000000 3930000000 01 02 000000 4142"},
        {"82", shtrihCommand82(P, qty(1000), rub(100), 2, 0, text),
         "82 1E000000 E803000000 6400000000 02 00 000000 4142"},
        {"84", shtrihCommand84(P, qty(1000), rub(100), 1, 1, text),
         "84 1E000000 E803000000 6400000000 01 01 000000 4142"},
        {"85", shtrihCommand85(P, rub(10000), rub(200), rub(0), rub(1), 0x0102, text),
         "85 1E000000 1027000000 C800000000 0000000000 0100000000 0201 00000000 4142"},
        {"86", shtrihCommand86(P, rub(50), text), "86 1E000000 3200000000 00000000 4142"},
        {"88", shtrihCommand88(P), "88 1E000000"},
        {"89", shtrihCommand89(P), "89 1E000000"},
        {"8D", shtrihCommand8D(P, 2), "8D 1E000000 02"},
        {"B0", shtrihCommandB0(P), "B0 1E000000"},
        {"C0", shtrihCommandC0(P, 7, hex("FF00")), "C0 1E000000 07 FF00"},
        {"C1", shtrihCommandC1(P, 1, 200), "C1 1E000000 01 C8"},
        {"C2", shtrihCommandC2(P, 4600000000123LL), "C2 1E000000 7BB05D052F"},
        {"C3", shtrihCommandC3(P, 1, 0x0201), "C3 1E000000 0100 0102"},
        {"C4", shtrihCommandC4(P, 0x0102, hex("AA")), "C4 1E000000 0201 AA"},
        {"C5", shtrihCommandC5(P, 99, hex("0034")), "C5 1E000000 6300 02 0034"},
        {"DD", shtrihCommandDD(P, 1, text), "DD 1E000000 00 01 4142"},
        {"DE", shtrihCommandDE(P, 300, 4, 1), "DE 1E000000 03 2C01 00 00 00 04 00 01 01"},
        {"DE old", shtrihCommandDEOld(P, 300, 4, 1), "DE 1E000000 03 2C01 00 01 04 00 00 00 01"},
        {"E0", shtrihCommandE0(P), "E0 1E000000"},
        {"E2", shtrihCommandE2(P), "E2 1E000000"},
        {"E3", shtrihCommandE3(P), "E3 1E000000"},
        {"FF01", shtrihCommandFF01(P), "FF01 1E000000"},
        {"FF02", shtrihCommandFF02(P), "FF02 1E000000"},
        {"FF08", shtrihCommandFF08(P), "FF08 1E000000"},
        {"FF0C", shtrihCommandFF0C(P, 1173, hex("01")), "FF0C 1E000000 9504 0100 01"},
        {"FF35", shtrihCommandFF35(P), "FF35 1E000000"},
        {"FF41", shtrihCommandFF41(P), "FF41 1E000000"},
        {"FF42", shtrihCommandFF42(P), "FF42 1E000000"},
        {"FF46", shtrihCommandFF46(P, qty(1500), rub(12345), 2, 3, text, 1, 4),
         "FF46 1E000000 01 60E316000000 3930000000 FFFFFFFFFF FFFFFFFFFF 04 02 04 04 4142"},
        {"FF46 zero tax", shtrihCommandFF46ZeroTax(P, qty(1000), rub(100), 1, 0, text, 2, 1),
         "FF46 1E000000 02 40420F000000 6400000000 FFFFFFFFFF 0000000000 00 01 04 01 4142"},
        {"FF4A", shtrihCommandFF4A(P, rub(100), rub(50)),
         "FF4A 1E000000 00 01 9600000000 6400000000 3200000000"
         " 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 01"},
        {"FF4D", shtrihCommandFF4D(P, 2108, hex("29")), "FF4D 1E000000 3C08 0100 29"},
        {"FF67", shtrihCommandFF67(P, text), "FF67 1E000000 02 4142"},
        {"FF69", shtrihCommandFF69(P, 1), "FF69 1E000000 01"},
        {"FEF3", shtrihCommandFEF3(P), "FEF3 1E000000"},
    };
    for (const GoldenCase &c : cases)
        EXPECT_EQ(c.built.toHex(' '), framed(hex(c.body)).toHex(' ')) << c.name;
}

TEST(ShtrihCommands, ExtendedCloseCarriesSixteenSumsRoundingAndTaxSystem)
{
    const QByteArray f = shtrihCommandFF45(P, rub(100), rub(200), rub(0), rub(0), 7, "T");
    QByteArray body = hex("FF45 1E000000 6400000000 C800000000 0000000000 0000000000");
    body += QByteArray(12 * 5, '\0');
    body += hex("0700");
    body += QByteArray(6 * 5, '\0');
    body += hex("01 54");
    EXPECT_EQ(f.toHex(' '), framed(body).toHex(' '));
}

TEST(ShtrihCommands, OperationQuantityIsSixBytesWithoutOverflow)
{
    struct { qint32 thousandths; const char *field; } cases[] = {
        {1500, "60E316000000"},          // 1.500
        {2147484, "600100800000"},       // 2147.484: past 31 bits once scaled
        {5000000, "00F2052A0100"},       // 5000 units: past 32 bits
        {1, "E80300000000"},
    };
    for (const auto &c : cases) {
        const QByteArray f = shtrihCommandFF46(P, qty(c.thousandths), rub(1), 1, 0, QByteArray(), 1, 1);
        EXPECT_EQ(f.mid(2 + 2 + 4 + 1, 6).toHex().toUpper(), QByteArray(c.field)) << c.thousandths;
    }
}

TEST(ShtrihCommands, OperationTaxBits)
{
    struct { int tax; int bits; } cases[] = {{0, 0x00}, {1, 0x01}, {3, 0x04}, {6, 0x20}};
    for (const auto &c : cases) {
        const QByteArray f = shtrihCommandFF46(P, qty(1000), rub(1), 9, c.tax, QByteArray(), 1, 1);
        // code 2, password 4, type 1, quantity 6, price 5, sum 5, tax sum 5
        EXPECT_EQ(quint8(f.at(2 + 2 + 4 + 1 + 6 + 5 + 5 + 5)), c.bits) << c.tax;
        EXPECT_EQ(quint8(f.at(2 + 2 + 4 + 1 + 6 + 5 + 5 + 5 + 1)), 9);
    }
}

TEST(ShtrihCommands, MarkCheckQuantityTlv)
{
    struct { int quantity; int decimals; int value; } cases[] = {
        {1500, 1, 15}, {2000, 0, 2}, {1234, 3, 1234}, {750, 2, 75}, {0, 0, 0}};
    const QByteArray mark("0104600439931256");
    for (const auto &c : cases) {
        const QByteArray f = shtrihCommandFF61(P, mark, 2, c.quantity);
        QByteArray tlv = hex("3C08 0100 29");                  // 2108 = 41
        QByteArray vln;
        vln.append(char(c.decimals));
        vln.append(char(c.value & 0xFF)).append(char((c.value >> 8) & 0xFF)).append(2, '\0');
        vln.append(3, '\0');
        tlv += hex("FF03 0800") + vln;                          // 1023
        QByteArray body = hex("FF61 1E000000 02 00");
        body.append(char(mark.size())).append(char(tlv.size())).append(mark).append(tlv);
        EXPECT_EQ(f.toHex(' '), framed(body).toHex(' ')) << c.quantity;
    }
    // Other statuses carry no TLV block.
    EXPECT_EQ(shtrihCommandFF61(P, "AB", 1, 1500).toHex(' '), framed(hex("FF61 1E000000 01 00 02 00 4142")).toHex(' '));
}

TEST(ShtrihCommands, TlvValuesAreCutTo248Bytes)
{
    const QByteArray tlv = makeTlv(1008, QByteArray(300, 'a'));
    EXPECT_EQ(tlv.size(), 4 + 248);
    EXPECT_EQ(tlv.left(4), hex("F003 F800"));

    const QByteArray text = makeTextTlv(1192, QString::fromUtf8("Чек"));
    EXPECT_EQ(text, hex("A804 0300") + QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("Чек")));
    EXPECT_EQ(shtrihCommandFF0CText(P, 1192, QStringLiteral("1")).toHex(' '),
              framed(hex("FF0C 1E000000 A804 0100 31")).toHex(' '));
    EXPECT_EQ(shtrihCommandFF4DText(P, 1262, QStringLiteral("1")).toHex(' '),
              framed(hex("FF4D 1E000000 EE04 0100 31")).toHex(' '));
}

#include "fiscal/shtrihcommands.h"

#include "core/logwriter.h"

#include <QTextCodec>

namespace {

// Little-endian writer of a request body.
class Body
{
public:
    explicit Body(int code) { m_bytes.append(char(code)); }
    Body(int code1, int code2)
    {
        m_bytes.append(char(code1));
        m_bytes.append(char(code2));
    }

    Body &u8(int v)
    {
        m_bytes.append(char(v & 0xFF));
        return *this;
    }
    Body &u16(int v) { return u8(v).u8(v >> 8); }
    Body &u32(quint32 v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    Body &uN(quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            u8(int((v >> (8 * i)) & 0xFF));
        return *this;
    }
    Body &password(quint32 p) { return u32(p); }
    // Kopecks as 32 bits, then one byte 0.
    Body &amount(qint32 kopecks) { return u32(quint32(kopecks)).u8(0); }
    Body &amount(const CashCurrency &sum) { return amount(sum.value()); }
    Body &zeroAmounts(int count)
    {
        for (int i = 0; i < count; ++i)
            amount(0);
        return *this;
    }
    Body &fill(int byte, int count)
    {
        m_bytes.append(QByteArray(count, char(byte)));
        return *this;
    }
    Body &date(const QDate &d) { return u8(d.day()).u8(d.month()).u8(d.year() % 100); }
    Body &time(const QTime &t) { return u8(t.hour()).u8(t.minute()).u8(t.second()); }
    Body &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    QByteArray frame() const { return makeShtrihFrame(m_bytes); }

private:
    QByteArray m_bytes;
};

QByteArray passwordOnly(int code, quint32 password)
{
    return Body(code).password(password).frame();
}

QByteArray passwordOnly2(int code2, quint32 password)
{
    return Body(0xFF, code2).password(password).frame();
}

QByteArray itemCommand(int code, quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                       int department, int tax, const QByteArray &text)
{
    return Body(code)
        .password(password)
        .amount(quantity.value())
        .amount(price)
        .u8(department)
        .u8(tax)
        .fill(0, 3)
        .bytes(text)
        .frame();
}

QByteArray operationCommand(quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                            int department, int tax, const QByteArray &text, int operationType,
                            int paymentSubject, bool zeroTax)
{
    // Thousandths times 1000, in 64 bits: 2,147 units already overflow 32.
    const quint64 scaled = quint64(qint64(quantity.value()) * 1000);
    Body b(0xFF, 0x46);
    b.password(password).u8(operationType).uN(scaled, 6).amount(price).fill(0xFF, 5);
    if (zeroTax)
        b.amount(0);
    else
        b.fill(0xFF, 5);
    const int taxBits = (tax >= 1 && tax <= 8) ? (1 << (tax - 1)) : 0;
    return b.u8(taxBits).u8(department).u8(4).u8(paymentSubject).bytes(text).frame();
}

} // namespace

int shtrih::frameCommand(const QByteArray &frame)
{
    if (frame.size() < 3)
        return 0;
    const int b0 = quint8(frame.at(2));
    if (b0 == 0xFF || b0 == 0xFE) {
        if (frame.size() < 4)
            return 0;
        return (b0 << 8) | quint8(frame.at(3));
    }
    return b0;
}

int shtrih::frameCodeEnd(const QByteArray &frame)
{
    if (frame.size() < 3)
        return frame.size();
    const int b0 = quint8(frame.at(2));
    return (b0 == 0xFF || b0 == 0xFE) ? 4 : 3;
}

quint8 shtrihLrc(const QByteArray &body)
{
    quint8 lrc = quint8(body.size());
    for (char c : body)
        lrc ^= quint8(c);
    return lrc;
}

QByteArray makeShtrihFrame(const QByteArray &body)
{
    if (body.isEmpty())
        return QByteArray(1, '\0');
    if (body.size() > shtrih::kMaxBody) {
        logError(QStringLiteral("FP_ShtrihExchange"),
                 QStringLiteral("frame body of %1 bytes exceeds 255; command 0x%2 not built")
                     .arg(body.size())
                     .arg(quint8(body.at(0)), 2, 16, QLatin1Char('0')),
                 QStringLiteral("makeShtrihFrame"));
        return QByteArray();
    }
    QByteArray frame;
    frame.reserve(body.size() + 3);
    frame.append(shtrih::STX);
    frame.append(char(body.size()));
    frame.append(body);
    frame.append(char(shtrihLrc(body)));
    return frame;
}

QByteArray makeTlv(int tag, const QByteArray &value)
{
    const QByteArray v = value.left(shtrih::kMaxTlvValue);
    QByteArray tlv;
    tlv.append(char(tag & 0xFF)).append(char((tag >> 8) & 0xFF));
    tlv.append(char(v.size() & 0xFF)).append(char((v.size() >> 8) & 0xFF));
    tlv.append(v);
    return tlv;
}

QByteArray makeTextTlv(int tag, const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForName("IBM 866");
    return makeTlv(tag, codec ? codec->fromUnicode(text) : text.toLatin1());
}

QByteArray shtrihCommand01(quint32 password, int device) { return Body(0x01).password(password).u8(device).frame(); }
QByteArray shtrihCommand02(quint32 password) { return passwordOnly(0x02, password); }
QByteArray shtrihCommand03(quint32 password) { return passwordOnly(0x03, password); }
QByteArray shtrihCommand11(quint32 password) { return passwordOnly(0x11, password); }
QByteArray shtrihCommand12(quint32 password, int flags, const QByteArray &text)
{
    return Body(0x12).password(password).u8(flags).bytes(text).frame();
}
QByteArray shtrihCommand13(quint32 password) { return passwordOnly(0x13, password); }
QByteArray shtrihCommand17(quint32 password, int flags, const QByteArray &text)
{
    return Body(0x17).password(password).u8(flags).bytes(text).frame();
}
QByteArray shtrihCommand18(quint32 password, const QByteArray &title, int number)
{
    return Body(0x18).password(password).bytes(title).u16(number).frame();
}
QByteArray shtrihCommand1A(quint32 password, int reg) { return Body(0x1A).password(password).u8(reg).frame(); }
QByteArray shtrihCommand1B(quint32 password, int reg) { return Body(0x1B).password(password).u8(reg).frame(); }
QByteArray shtrihCommand1E(quint32 password, int table, int row, int field, const QByteArray &value)
{
    return Body(0x1E).password(password).u8(table).u16(row).u8(field).bytes(value).frame();
}
QByteArray shtrihCommand1F(quint32 password, int table, int row, int field)
{
    return Body(0x1F).password(password).u8(table).u16(row).u8(field).frame();
}
QByteArray shtrihCommand21(quint32 password, const QTime &time) { return Body(0x21).password(password).time(time).frame(); }
QByteArray shtrihCommand22(quint32 password, const QDate &date) { return Body(0x22).password(password).date(date).frame(); }
QByteArray shtrihCommand23(quint32 password, const QDate &date) { return Body(0x23).password(password).date(date).frame(); }
QByteArray shtrihCommand25(quint32 password, int cutType) { return Body(0x25).password(password).u8(cutType).frame(); }
QByteArray shtrihCommand26(quint32 password, int font) { return Body(0x26).password(password).u8(font).frame(); }
QByteArray shtrihCommand28(quint32 password, int drawer) { return Body(0x28).password(password).u8(drawer).frame(); }
QByteArray shtrihCommand29(quint32 password, int flags, int lines)
{
    return Body(0x29).password(password).u8(flags).u8(lines).frame();
}
QByteArray shtrihCommand2B(quint32 password) { return passwordOnly(0x2B, password); }
QByteArray shtrihCommand2F(quint32 password, int flags, int font, const QByteArray &text)
{
    return Body(0x2F).password(password).u8(flags).u8(font).bytes(text).frame();
}
QByteArray shtrihCommand40(quint32 password) { return passwordOnly(0x40, password); }
QByteArray shtrihCommand41(quint32 password) { return passwordOnly(0x41, password); }
QByteArray shtrihCommand4F(quint32 password, int first, int last, int scale)
{
    return Body(0x4F).password(password).u8(first).u8(last).u8(scale).u8(1).frame();
}
QByteArray shtrihCommand50(quint32 password, const CashCurrency &sum) { return Body(0x50).password(password).amount(sum).frame(); }
QByteArray shtrihCommand51(quint32 password, const CashCurrency &sum) { return Body(0x51).password(password).amount(sum).frame(); }
QByteArray shtrihCommand52(quint32 password) { return passwordOnly(0x52, password); }
QByteArray shtrihCommand64(quint32 taxPassword) { return passwordOnly(0x64, taxPassword); }
QByteArray shtrihCommand66(quint32 taxPassword, int reportType, const QDate &first, const QDate &last)
{
    return Body(0x66).password(taxPassword).u8(reportType).date(first).date(last).frame();
}
QByteArray shtrihCommand80(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text)
{
    return itemCommand(0x80, password, quantity, price, department, tax, text);
}
QByteArray shtrihCommand82(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text)
{
    return itemCommand(0x82, password, quantity, price, department, tax, text);
}
QByteArray shtrihCommand84(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text)
{
    return itemCommand(0x84, password, quantity, price, department, tax, text);
}
QByteArray shtrihCommand85(quint32 password, const CashCurrency &sum1, const CashCurrency &sum2,
                           const CashCurrency &sum3, const CashCurrency &sum4, int discount, const QByteArray &text)
{
    return Body(0x85)
        .password(password)
        .amount(sum1)
        .amount(sum2)
        .amount(sum3)
        .amount(sum4)
        .u16(discount)
        .fill(0, 4)
        .bytes(text)
        .frame();
}
QByteArray shtrihCommand86(quint32 password, const CashCurrency &sum, const QByteArray &text)
{
    return Body(0x86).password(password).amount(sum).fill(0, 4).bytes(text).frame();
}
QByteArray shtrihCommand88(quint32 password) { return passwordOnly(0x88, password); }
QByteArray shtrihCommand89(quint32 password) { return passwordOnly(0x89, password); }
QByteArray shtrihCommand8D(quint32 password, int documentType)
{
    return Body(0x8D).password(password).u8(documentType).frame();
}
QByteArray shtrihCommandB0(quint32 password) { return passwordOnly(0xB0, password); }
QByteArray shtrihCommandC0(quint32 password, int line, const QByteArray &data)
{
    return Body(0xC0).password(password).u8(line).bytes(data).frame();
}
QByteArray shtrihCommandC1(quint32 password, int first, int last)
{
    return Body(0xC1).password(password).u8(first).u8(last).frame();
}
QByteArray shtrihCommandC2(quint32 password, qint64 number)
{
    return Body(0xC2).password(password).uN(quint64(number), 5).frame();
}
QByteArray shtrihCommandC3(quint32 password, int first, int last)
{
    return Body(0xC3).password(password).u16(first).u16(last).frame();
}
QByteArray shtrihCommandC4(quint32 password, int line, const QByteArray &data)
{
    return Body(0xC4).password(password).u16(line).bytes(data).frame();
}
QByteArray shtrihCommandC5(quint32 password, int repeatCount, const QByteArray &data)
{
    return Body(0xC5).password(password).u16(repeatCount).u8(0x02).bytes(data).frame();
}
QByteArray shtrihCommandDD(quint32 password, int block, const QByteArray &data)
{
    return Body(0xDD).password(password).u8(0).u8(block).bytes(data).frame();
}
QByteArray shtrihCommandDE(quint32 password, int length, int moduleSize, int level)
{
    return Body(0xDE).password(password).u8(3).u16(length).u8(0)
        .u8(0).u8(0).u8(moduleSize).u8(0).u8(level).u8(1).frame();
}
QByteArray shtrihCommandDEOld(quint32 password, int length, int moduleSize, int level)
{
    return Body(0xDE).password(password).u8(3).u16(length).u8(0)
        .u8(level).u8(moduleSize).u8(0).u8(0).u8(0).u8(1).frame();
}
QByteArray shtrihCommandE0(quint32 password) { return passwordOnly(0xE0, password); }
QByteArray shtrihCommandE2(quint32 password) { return passwordOnly(0xE2, password); }
QByteArray shtrihCommandE3(quint32 password) { return passwordOnly(0xE3, password); }
QByteArray shtrihCommandFC() { return Body(0xFC).frame(); }
QByteArray shtrihCommandFF01(quint32 password) { return passwordOnly2(0x01, password); }
QByteArray shtrihCommandFF02(quint32 password) { return passwordOnly2(0x02, password); }
QByteArray shtrihCommandFF08(quint32 password) { return passwordOnly2(0x08, password); }
QByteArray shtrihCommandFF0C(quint32 password, int tag, const QByteArray &value)
{
    return Body(0xFF, 0x0C).password(password).bytes(makeTlv(tag, value)).frame();
}
QByteArray shtrihCommandFF0CText(quint32 password, int tag, const QString &text)
{
    return Body(0xFF, 0x0C).password(password).bytes(makeTextTlv(tag, text)).frame();
}
QByteArray shtrihCommandFF35(quint32 password) { return passwordOnly2(0x35, password); }
QByteArray shtrihCommandFF41(quint32 password) { return passwordOnly2(0x41, password); }
QByteArray shtrihCommandFF42(quint32 password) { return passwordOnly2(0x42, password); }
QByteArray shtrihCommandFF45(quint32 password, const CashCurrency &sum1, const CashCurrency &sum2,
                             const CashCurrency &sum3, const CashCurrency &sum4, int rounding,
                             const QByteArray &text)
{
    return Body(0xFF, 0x45)
        .password(password)
        .amount(sum1)
        .amount(sum2)
        .amount(sum3)
        .amount(sum4)
        .zeroAmounts(12)
        .u16(rounding)
        .zeroAmounts(6)
        .u8(1)
        .bytes(text)
        .frame();
}
QByteArray shtrihCommandFF46(quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                             int department, int tax, const QByteArray &text, int operationType, int paymentSubject)
{
    return operationCommand(password, quantity, price, department, tax, text, operationType, paymentSubject, false);
}
QByteArray shtrihCommandFF46ZeroTax(quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                                    int department, int tax, const QByteArray &text, int operationType,
                                    int paymentSubject)
{
    return operationCommand(password, quantity, price, department, tax, text, operationType, paymentSubject, true);
}
QByteArray shtrihCommandFF4A(quint32 password, const CashCurrency &cash, const CashCurrency &electronic)
{
    return Body(0xFF, 0x4A)
        .password(password)
        .u8(0)
        .u8(1)
        .amount(cash.value() + electronic.value())
        .amount(cash)
        .amount(electronic)
        .zeroAmounts(9)
        .u8(1)
        .frame();
}
QByteArray shtrihCommandFF4D(quint32 password, int tag, const QByteArray &value)
{
    return Body(0xFF, 0x4D).password(password).bytes(makeTlv(tag, value)).frame();
}
QByteArray shtrihCommandFF4DText(quint32 password, int tag, const QString &text)
{
    return Body(0xFF, 0x4D).password(password).bytes(makeTextTlv(tag, text)).frame();
}
QByteArray shtrihCommandFF61(quint32 password, const QByteArray &code, int status, int quantity)
{
    QByteArray tlvs;
    if (status == 2) {
        tlvs += makeTlv(2108, QByteArray(1, char(41)));
        // Quantity as a variable-point number: decimals, then the value.
        int value = quantity;
        int decimals = 3;
        while (decimals > 0 && value % 10 == 0) {
            value /= 10;
            --decimals;
        }
        if (value == 0)
            decimals = 0;
        QByteArray vln;
        vln.append(char(decimals));
        for (int i = 0; i < 4; ++i)
            vln.append(char((quint32(value) >> (8 * i)) & 0xFF));
        vln.append(QByteArray(3, '\0'));
        tlvs += makeTlv(1023, vln);
    }
    return Body(0xFF, 0x61)
        .password(password)
        .u8(status)
        .u8(0)
        .u8(code.size())
        .u8(tlvs.size())
        .bytes(code)
        .bytes(tlvs)
        .frame();
}
QByteArray shtrihCommandFF67(quint32 password, const QByteArray &code)
{
    return Body(0xFF, 0x67).password(password).u8(code.size()).bytes(code).frame();
}
QByteArray shtrihCommandFF69(quint32 password, int decision) { return Body(0xFF, 0x69).password(password).u8(decision).frame(); }
QByteArray shtrihCommandFEF3(quint32 password) { return Body(0xFE, 0xF3).password(password).frame(); }

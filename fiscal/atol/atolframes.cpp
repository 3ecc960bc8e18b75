/*
 * Builds complete byte frames for the register. The atolFrame... functions encode their arguments
 * as fixed-width BCD, single bytes or IBM 866 text, stuff that data where needed and pass it to
 * atolFrame, which adds the password, command byte, ETX and check byte. Stuffing has to come
 * before framing, because atolFrame copies the data as given.
 */
#include "fiscal/atol/atolframes.h"

#include <QTextCodec>

namespace {

// Command bytes of the byte protocol.
enum AtolFrameCommand : quint8 {
    AFC_DISCOUNT = 0x43,
    AFC_45 = 0x45,
    AFC_BEEP = 0x47,
    AFC_EXIT_MODE = 0x48,
    AFC_CASH_IN = 0x49,
    AFC_CLOSE = 0x4A,
    AFC_TEXT = 0x4C,
    AFC_CASH_QUERY = 0x4D,
    AFC_STORNO = 0x4E,
    AFC_CASH_OUT = 0x4F,
    AFC_ENTER_MODE = 0x56,
    AFC_CANCEL = 0x59,
    AFC_Z_REPORT = 0x5A,
    AFC_STATUS = 0x3F,
    AFC_REPORT = 0x67,
    AFC_DRAWER = 0x80,
    AFC_REGISTER = 0x91,
    AFC_OPEN_RECEIPT = 0x92,
    AFC_PAYMENT = 0x99,
    AFC_FN_QUERY = 0xA4,
    AFC_DEVICE_TYPE = 0xA5,
    AFC_BARCODE = 0xC1,
    AFC_ITEM = 0xE6
};

// Tens go to the high nibble: 47 gives 0x47. Anything above two digits is dropped, so 147 gives
// 0x47 as well.
quint8 bcdByte(int pair)
{
    return quint8(((pair / 10) % 10) << 4 | (pair % 10));
}

QByteArray byteOf(int value)
{
    return QByteArray(1, char(quint8(value)));
}

// The tax byte of an item by the receipt's VAT type.
quint8 itemTaxByte(int vatType)
{
    switch (vatType) {
    case 2: return 2; // 10 %
    case 3: return 1; // 0 %
    case 4: return 4; // no VAT
    default: return 3; // the standard rate
    }
}

// The cash-in and cash-out frames: the flags byte stays outside the stuffing.
QByteArray cashFrame(int password, quint8 command, qint64 sum)
{
    // A zero byte is neither DLE nor ETX, so stuffing would leave it unchanged anyway.
    return atolFrame(password, command, QByteArray(1, '\0') + atolStuffBytes(atolSumBcd(sum)));
}

} // namespace

QByteArray atolStuffBytes(const QByteArray &data)
{
    QByteArray out;
    // Twice the size covers the worst case, where each byte needs a DLE.
    out.reserve(data.size() * 2);
    for (const char c : data) {
        // Ordinary sums hit this: the BCD pair 10 is the DLE byte and the pair 03 is ETX. So 01 03
        // 10 becomes 01 10 03 10 10.
        if (c == kAtolDle || c == kAtolEtx)
            out += kAtolDle;
        out += c;
    }
    return out;
}

QByteArray atolBcd(qint64 n, int width)
{
    if (width <= 0)
        return QByteArray();
    if (n <= 0)
        return QByteArray(width, '\0');
    QByteArray digits; // least significant pair first
    while (n > 0) {
        // Pairs come off the low end and are put in front: 12345 yields 45, then 23, then 01,
        // leaving 01 23 45. Width 5 pads that to 00 00 01 23 45, width 2 cuts it to 01 23.
        digits.prepend(char(bcdByte(int(n % 100))));
        n /= 100;
    }
    if (digits.size() >= width)
        return digits.left(width);
    return QByteArray(width - digits.size(), '\0') + digits;
}

QByteArray atolSumBcd(qint64 kopecks)
{
    QByteArray out;
    // Five pairs cover ten digits: 123456 gives 00 00 12 34 56. A longer sum loses its leading
    // digits here, whereas atolBcd drops the trailing ones.
    qint64 divisor = 100000000;
    for (int i = 0; i < 5; ++i, divisor /= 100)
        out += char(bcdByte(kopecks <= 0 ? 0 : int((kopecks / divisor) % 100)));
    return out;
}

QByteArray atolEncodeText(const QString &text)
{
    // Looked up on the first call and reused; QTextCodec keeps ownership, so the pointer must not
    // be deleted.
    static QTextCodec *codec = QTextCodec::codecForName("IBM 866");
    return codec->fromUnicode(text);
}

QByteArray atolFrame(int password, quint8 command, const QByteArray &data)
{
    QByteArray frame;
    frame += kAtolStx;
    // The password takes two BCD bytes: 1234 goes out as 12 34 and 30 as 00 30. Digits above the
    // fourth are ignored.
    frame += atolBcd((password / 100) % 100, 1);
    frame += atolBcd(password % 100, 1);
    frame += char(command);
    frame += data;
    frame += kAtolEtx;
    quint8 check = 0;
    // Starts at 1 to leave STX out, and runs after ETX was added so that ETX counts. A status
    // frame with password 0 gives 3F ^ 03 = 3C.
    for (int i = 1; i < frame.size(); ++i)
        check ^= quint8(frame.at(i));
    frame += char(check);
    return frame;
}

QByteArray atolFrameStatus(int password) { return atolFrame(password, AFC_STATUS); }
QByteArray atolFrame45(int password) { return atolFrame(password, AFC_45); }
QByteArray atolFrameBeep(int password) { return atolFrame(password, AFC_BEEP); }
QByteArray atolFrameExitMode(int password) { return atolFrame(password, AFC_EXIT_MODE); }
QByteArray atolFrameCashIn(int password, qint64 sum) { return cashFrame(password, AFC_CASH_IN, sum); }
QByteArray atolFrameCashOut(int password, qint64 sum) { return cashFrame(password, AFC_CASH_OUT, sum); }
QByteArray atolFrameCashQuery(int password) { return atolFrame(password, AFC_CASH_QUERY); }
QByteArray atolFrameCancel(int password) { return atolFrame(password, AFC_CANCEL); }
QByteArray atolFrameZReport(int password) { return atolFrame(password, AFC_Z_REPORT); }
QByteArray atolFrameDrawer(int password) { return atolFrame(password, AFC_DRAWER); }
QByteArray atolFrameDeviceType(int password) { return atolFrame(password, AFC_DEVICE_TYPE); }

QByteArray atolFrameClose(int password, int paymentType, qint64 sum)
{
    return atolFrame(password, AFC_CLOSE, atolStuffBytes(byteOf(0) + byteOf(paymentType) + atolSumBcd(sum)));
}

QByteArray atolFrameText(int password, const QString &text)
{
    return atolFrame(password, AFC_TEXT, atolStuffBytes(atolEncodeText(text)));
}

QByteArray atolFrameStorno(int password, qint64 price, qint64 quantity, int section)
{
    return atolFrame(password, AFC_STORNO,
                     atolStuffBytes(byteOf(0) + atolBcd(price, 5) + atolBcd(quantity, 5) + byteOf(section)));
}

QByteArray atolFrameEnterMode(int password, int mode, qint64 modePassword)
{
    // The mode fits one BCD byte; its password takes four, which is eight digits.
    return atolFrame(password, AFC_ENTER_MODE, atolStuffBytes(atolBcd(mode % 100, 1) + atolBcd(modePassword, 4)));
}

QByteArray atolFrameReport(int password, int reportType)
{
    return atolFrame(password, AFC_REPORT, atolBcd(reportType, 1));
}

QByteArray atolFrameRegister(int password, quint8 registerNumber, quint8 first, quint8 second)
{
    return atolFrame(password, AFC_REGISTER, atolStuffBytes(byteOf(registerNumber) + byteOf(first) + byteOf(second)));
}

QByteArray atolFrameOpenReceipt(int password, quint8 documentType)
{
    return atolFrame(password, AFC_OPEN_RECEIPT, atolStuffBytes(byteOf(0) + byteOf(documentType)));
}

QByteArray atolFramePayment(int password, int paymentType, qint64 sum)
{
    return atolFrame(password, AFC_PAYMENT, atolStuffBytes(byteOf(0) + byteOf(paymentType) + atolSumBcd(sum)));
}

QByteArray atolFrameFnQuery(int password)
{
    return atolFrame(password, AFC_FN_QUERY, atolStuffBytes(byteOf(0x31)));
}

QByteArray atolFrameBarcode(int password, const QString &text)
{
    static const char header[] = {2, 2, 2, 0, 0, 7, 0x68, 0, 0, 0, 0, 0, 0, 0};
    // The size is passed explicitly because the header holds zero bytes, at which a C string would
    // end.
    const QByteArray data = QByteArray(header, int(sizeof header)) + text.left(13).toLatin1();
    return atolFrame(password, AFC_BARCODE, atolStuffBytes(data));
}

QByteArray atolFrameItem(int password, const QString &name, qint64 price, qint64 quantity, int vatType, int section)
{
    // The fields add up to kAtolItemDataSize: 1 + 64 + 6 + 5 + 1 + 1 + 6 + 1 + 1 + 17 = 103. A
    // changed width shifts the fields behind it.
    QByteArray data = byteOf(2);
    QByteArray nameBytes = atolEncodeText(name.left(kAtolItemNameSize)).left(kAtolItemNameSize);
    // A short name is filled with zero bytes so that the price always starts at the same offset.
    nameBytes.append(QByteArray(kAtolItemNameSize - nameBytes.size(), '\0'));
    data += nameBytes;
    data += atolBcd(price, 6);
    data += atolBcd(quantity, 5);
    data += byteOf(1);
    data += byteOf(0);
    data += QByteArray(6, '\0');
    data += byteOf(itemTaxByte(vatType));
    data += byteOf(section & 0xFF);
    data += QByteArray(17, '\0');
    return atolFrame(password, AFC_ITEM, atolStuffBytes(data));
}

QByteArray atolFrameDiscount(int password, quint8 flags, quint8 area, quint8 kind, quint8 sign, qint64 value)
{
    QByteArray data = byteOf(flags) + byteOf(area) + byteOf(kind) + byteOf(sign);
    if (kind != 0) {
        data += atolSumBcd(value);
    } else {
        // Three pairs, from 10000 down to 1: 1050 goes out as 00 10 50. The loop ends when the
        // division brings the divisor to 0.
        for (qint64 divisor = 10000; divisor >= 1; divisor /= 100)
            data += char(bcdByte(value <= 0 ? 0 : int((value / divisor) % 100)));
    }
    return atolFrame(password, AFC_DISCOUNT, atolStuffBytes(data));
}

#include "fiscal/posprint/posprintcommands.h"

#include <QTextCodec>

#include <array>
#include <limits>

namespace {

std::array<quint8, 256> makeCrcTable()
{
    std::array<quint8, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint8((crc >> 1) ^ 0x8C) : quint8(crc >> 1);
        table[size_t(i)] = crc;
    }
    return table;
}

QTextCodec *ibm866()
{
    static QTextCodec *codec = QTextCodec::codecForName("IBM 866");
    return codec;
}

// Bytes of the item frame around the name's text.
constexpr int kItemFixedData = 3 + 3 + 3 + 3 + 10 + 8 + 10 + 3;
constexpr int kPrintTextFixedData = 1 + 3;

int headerLength(int command)
{
    return QByteArray::number(command).size();
}

} // namespace

quint8 calcPosprintCrc(const char *bytes, int count)
{
    if (count <= 0)
        return 0xFF;
    static const std::array<quint8, 256> table = makeCrcTable();
    quint8 crc = 0;
    for (int i = 0; i < count; ++i)
        crc = table[quint8(bytes[i]) ^ crc];
    return crc;
}

QByteArray makePosprintFrame(int command, int frameNumber, const QByteArray &data)
{
    QByteArray body = QByteArray::number(command) + posprintNumber(frameNumber, 4) + data;
    body.append(posprint::ETX);
    body.append(char(calcPosprintCrc(body)));
    body.prepend(posprint::STX);
    return body;
}

QByteArray posprintSafeText(const QString &text)
{
    QByteArray bytes = ibm866() ? ibm866()->fromUnicode(text) : text.toLatin1();
    for (char &c : bytes)
        if (quint8(c) < 0x20 || quint8(c) == 0x7F)
            c = ' ';
    return bytes;
}

void posprintTextField(QByteArray &data, const QString &text, int maxBytes)
{
    QByteArray bytes = posprintSafeText(text);
    if (maxBytes >= 0 && bytes.size() > maxBytes)
        bytes.truncate(maxBytes);
    data += posprintNumber(bytes.size(), 3);
    data += bytes;
}

QByteArray posprintNumber(qint64 value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

QByteArray posprintDateTime(const QDate &date, const QTime &time)
{
    return posprintNumber(date.day(), 2) + posprintNumber(date.month(), 2) + posprintNumber(date.year(), 4)
           + posprintNumber(time.hour(), 2) + posprintNumber(time.minute(), 2) + posprintNumber(time.second(), 2);
}

QByteArray posprintSimpleCommand(int command, int frameNumber)
{
    return makePosprintFrame(command, frameNumber, QByteArray());
}

QByteArray posprintStatusRequest(int frameNumber)
{
    return makePosprintFrame(PP_STATUS, frameNumber, "0");
}

QByteArray posprintReadRegister(int frameNumber, int reg)
{
    return makePosprintFrame(PP_READ_REGISTER, frameNumber, posprintNumber(reg, 3));
}

QByteArray posprintReadOperationRegister(int frameNumber, int reg)
{
    return makePosprintFrame(PP_READ_OPERATION_REGISTER, frameNumber, posprintNumber(reg, 2));
}

QByteArray posprintZReport(int frameNumber)
{
    return makePosprintFrame(PP_Z_REPORT, frameNumber, "00");
}

QByteArray posprintOpenDocument(int frameNumber, int documentType)
{
    return makePosprintFrame(PP_OPEN_DOCUMENT, frameNumber, posprintNumber(documentType, 2) + "000" + "01" + "0010" + "000");
}

QByteArray posprintPrintText(int frameNumber, const QString &text)
{
    QByteArray data("1");
    posprintTextField(data, text,
                      posprint::kMaxFrameLength - posprint::kFrameOverhead - headerLength(PP_PRINT_TEXT)
                          - kPrintTextFixedData);
    return makePosprintFrame(PP_PRINT_TEXT, frameNumber, data);
}

QByteArray posprintItem(int command, int frameNumber, int department, const QString &name, qint64 priceKopecks,
                        qint64 quantityMilli)
{
    QByteArray data = posprintNumber(department == 0 ? 1 : department, 3) + "000" + "000";
    posprintTextField(data, name,
                      posprint::kMaxFrameLength - posprint::kFrameOverhead - headerLength(command) - kItemFixedData);
    data += posprintNumber(priceKopecks, 10);
    data += posprintNumber(quantityMilli, 8);
    data += "0000000000";
    data += "000";
    return makePosprintFrame(command, frameNumber, data);
}

QByteArray posprintDiscount(int frameNumber, qint64 amountKopecks, const QString &text)
{
    QByteArray data = "11" + posprintNumber(amountKopecks, 10);
    posprintTextField(data, text,
                      posprint::kMaxFrameLength - posprint::kFrameOverhead - headerLength(PP_DISCOUNT) - 2 - 10 - 3);
    return makePosprintFrame(PP_DISCOUNT, frameNumber, data);
}

QByteArray posprintPayment(int frameNumber, int paymentIndex, qint64 amountKopecks)
{
    return makePosprintFrame(PP_PAYMENT, frameNumber, posprintNumber(paymentIndex, 2) + posprintNumber(amountKopecks, 10));
}

QByteArray posprintCloseDocument(int frameNumber, bool flag)
{
    return makePosprintFrame(PP_CLOSE_DOCUMENT, frameNumber, flag ? "1" : "0");
}

QByteArray posprintOpenDrawer(int frameNumber)
{
    return makePosprintFrame(PP_OPEN_DRAWER, frameNumber, "0");
}

QByteArray posprintBarcodeTextPosition(int frameNumber, int position)
{
    QByteArray data("1");
    if (position >= 0 && position <= 3) {
        data += "003";
        data += char(0x1D);
        data += 'H';
        if (position == 3) {
            // A bare ETX would end the frame.
            data += posprint::DLE;
            data += char(0x03);
        } else {
            data += char(position);
        }
    }
    return makePosprintFrame(PP_RAW_PRINT, frameNumber, data);
}

QByteArray posprintEan13(int frameNumber, const QString &digits)
{
    const QByteArray code = digits.left(12).toLatin1();
    QByteArray printer;
    printer += char(0x1D);
    printer += 'k';
    printer += 'C';
    printer += char(code.size());
    printer += code;
    QByteArray data("1");
    data += posprintNumber(printer.size(), 3);
    data += printer;
    return makePosprintFrame(PP_RAW_PRINT, frameNumber, data);
}

QByteArray posprintSetDateTime(int frameNumber, const QDate &date, const QTime &time)
{
    return makePosprintFrame(PP_SET_DATETIME, frameNumber, posprintDateTime(date, time));
}

QByteArray posprintCommand86(int frameNumber, int value)
{
    const int v = qBound(0, value, 99);
    const char raw[] = {char(((v / 10) << 4) | (v % 10)), 0x00, 0x00, 0x00, 0x30};
    QByteArray data;
    for (char c : raw) {
        if (c == posprint::DLE || c == posprint::ETX)
            data += posprint::DLE;
        data += c;
    }
    return makePosprintFrame(PP_CMD_86, frameNumber, data);
}

int posprintAnswerCommand(const QByteArray &frame)
{
    qint32 v = 0;
    return posprintAnswerField(frame, 1, 3, v) ? v : -1;
}

int posprintAnswerError(const QByteArray &frame)
{
    qint32 v = 0;
    return posprintAnswerField(frame, 4, 3, v) ? v : -1;
}

bool posprintAnswerField(const QByteArray &frame, int from, int width, qint32 &value)
{
    value = 0;
    const int etx = frame.indexOf(posprint::ETX, 1);
    const int end = etx < 0 ? frame.size() : etx;
    if (from < 0 || width <= 0 || from + width > end)
        return false;
    bool ok = false;
    const qlonglong v = frame.mid(from, width).toLongLong(&ok);
    if (ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        value = qint32(v);
    return true;
}

int posprintAnswerLength(int command)
{
    switch (command) {
    case PP_STATUS:
        return 12;
    case PP_READ_FACTORY_NUMBER:
        return 17;
    case PP_READ_DATETIME:
        return 22;
    case PP_READ_RECEIPT_TOTAL:
        return 26;
    case PP_READ_REGISTER:
        return 24;
    case PP_READ_OPERATION_REGISTER:
        return 16;
    default:
        return posprint::kMinAnswerSpan;
    }
}

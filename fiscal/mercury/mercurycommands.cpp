#include "fiscal/mercury/mercurycommands.h"

#include <QTextCodec>

using namespace mercury;

namespace {

QByteArray padded(QByteArray bytes, int width)
{
    if (width < 0)
        width = 0;
    bytes.truncate(width);
    bytes.append(QByteArray(width - bytes.size(), NUL));
    bytes.append(NUL);
    return bytes;
}

QTextCodec *codecOrDefault(QTextCodec *codec)
{
    if (codec)
        return codec;
    static QTextCodec *const ibm866 = QTextCodec::codecForName("IBM 866");
    return ibm866;
}

QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

} // namespace

QByteArray mercurySumText(const char *bytes, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = quint8(sum + quint8(bytes[i]));
    return QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

QByteArray makeMercuryFrame(char command, const QByteArray &password, const QByteArray &data)
{
    QByteArray frame;
    frame.reserve(data.size() + 10);
    frame.append(STX);
    frame.append(command);
    frame.append(padded(password, kPasswordLength)); // the NUL separator ends it
    frame.append(data);
    frame.append(mercurySumText(frame.constData() + 1, frame.size() - 1));
    frame.append(ETX);
    return frame;
}

bool checkMercurySum(const QByteArray &frame)
{
    if (frame.size() < 4)
        return false;
    const int sumAt = frame.size() - 3;
    bool ok = false;
    const int expected = frame.mid(sumAt, 2).toInt(&ok, 16);
    return ok && mercurySumText(frame.constData() + 1, sumAt - 1).toInt(nullptr, 16) == expected;
}

QByteArray mercuryDeviceText(const QString &text, QTextCodec *codec)
{
    QByteArray bytes = codecOrDefault(codec)->fromUnicode(text);
    for (char &c : bytes) {
        if (quint8(c) < 0x20 || quint8(c) == 0x7F)
            c = ' ';
    }
    return bytes;
}

QByteArray mercuryBytesField(const QByteArray &bytes, int width)
{
    return padded(bytes, width);
}

QByteArray mercuryTextField(const QString &text, int width, QTextCodec *codec)
{
    return padded(mercuryDeviceText(text, codec), width);
}

QByteArray mercuryDecField(qint64 number, int width)
{
    return padded(QByteArray::number(number), width);
}

QByteArray mercuryHexField(qint64 number, int width)
{
    return padded(QByteArray::number(number, 16).toUpper(), width);
}

QByteArray mercuryStatusFrame(const QByteArray &password)
{
    return makeMercuryFrame(MC_STATUS, password);
}

QByteArray mercuryFeedEndFrame(const QByteArray &password)
{
    return makeMercuryFrame(MC_FEED_END, password);
}

QByteArray mercuryClockFrame(const QByteArray &password, const QDate &date, const QTime &time)
{
    return makeMercuryFrame(MC_SET_CLOCK, password,
                            mercuryTextField(date.toString(QStringLiteral("ddMMyyyy")), 8)
                                + mercuryTextField(time.toString(QStringLiteral("hhmm")), 4));
}

QByteArray mercuryReportFormatFrame(const QByteArray &password, int first, int second)
{
    return makeMercuryFrame(MC_REPORT_FORMAT, password,
                            mercuryBytesField(twoDigits(first), 2) + mercuryBytesField(twoDigits(second), 2));
}

QByteArray mercuryDrawerFrame(const QByteArray &password, int drawer)
{
    return makeMercuryFrame(MC_DRAWER, password,
                            mercuryBytesField(QByteArray::number(drawer), 1) + mercuryBytesField("32", 2)
                                + mercuryBytesField("32", 2) + mercuryBytesField("01", 2));
}

QByteArray mercuryParameterFrame(const QByteArray &password, int parameter)
{
    return makeMercuryFrame(MC_PARAMETER, password, mercuryDecField(parameter, 3));
}

QByteArray mercuryRegisterFrame(const QByteArray &password, int registerNumber)
{
    return makeMercuryFrame(MC_REGISTER, password, mercuryDecField(registerNumber, 4));
}

QByteArray mercuryLastDocumentFrame(const QByteArray &password)
{
    return makeMercuryFrame(MC_LAST_DOCUMENT, password);
}

QByteArray mercuryReportFrame(const QByteArray &password, int reportType)
{
    return makeMercuryFrame(MC_REPORT, password,
                            mercuryBytesField(QByteArray::number(reportType), 1) + mercuryBytesField("00", 2)
                                + mercuryBytesField("00", 2));
}

QByteArray mercuryCashierFrame(const QByteArray &password, int number, const QString &name, QTextCodec *codec)
{
    return makeMercuryFrame(MC_CASHIER, password,
                            mercuryBytesField(QByteArray::number(number), 2) + mercuryTextField(name, 40, codec));
}

QByteArray mercuryTextModeFrame(const QByteArray &password)
{
    return makeMercuryFrame(MC_TEXT_MODE, password);
}

bool isMercuryPassword(const QString &text)
{
    if (text.size() != kPasswordLength)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QByteArray mercuryAnswerField(const QByteArray &frame, int from, int count)
{
    const int end = qMin(from + count, frame.size() - 3);
    if (from >= end)
        return QByteArray();
    QByteArray field = frame.mid(from, end - from);
    field.replace(NUL, ' ');
    return field.trimmed();
}

int mercuryHexAt(const QByteArray &frame, int from, int count, bool *ok)
{
    QByteArray field = frame.mid(from, count);
    field.replace(NUL, ' ');
    return field.trimmed().toInt(ok, 16);
}

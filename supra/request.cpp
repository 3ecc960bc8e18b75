#include "supra/request.h"

#include <QStringList>
#include <QTextCodec>
#include <QtEndian>

namespace supra {

QByteArray frame(const QByteArray &payload)
{
    QByteArray bytes(kFrameHeaderSize, Qt::Uninitialized);
    qToBigEndian<qint32>(payload.size(), bytes.data());
    bytes[4] = char(6);
    memcpy(bytes.data() + 5, kMarker, 6);
    return bytes + payload;
}

QString maskedCard(const QString &number)
{
    if (number.size() <= 7)
        return number;
    return number.left(4) + QString(number.size() - 8, QLatin1Char('*')) + number.right(4);
}

QByteArray Request::payload() const
{
    QString text = QStringLiteral("TransType=%1\r").arg(transType);
    if (transType == TRANS_REFUND)
        text += QStringLiteral("AuthCode=%1\r").arg(authCode);
    text += QStringLiteral("CardNo=%1\rAmount=%2\rLastFour=%3\rPosCode=%4\r")
                .arg(cardNo, QString::number(amount.value()), lastFour, posCode);
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
}

namespace {

bool toInt(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.toLongLong(&ok, 10);
    return ok;
}

} // namespace

bool Reply::parse(const QString &text)
{
    *this = Reply();
    const QStringList items = text.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    if (items.size() != 6)
        return false;
    Reply r;
    QStringList seen;
    for (const QString &item : items) {
        const QStringList parts = item.split(QLatin1Char('='));
        if (parts.size() != 2)
            return false;
        const QString &key = parts[0];
        const QString &value = parts[1];
        if (seen.contains(key))
            return false;
        seen << key;
        qint64 number = 0;
        if (key == QLatin1String("TransType")) {
            if (!toInt(value, &number) || number < TRANS_BALANCE || number > TRANS_REFUND)
                return false;
            r.transType = qint32(number);
        } else if (key == QLatin1String("ResultCode")) {
            if (!toInt(value, &number) || number < -32768 || number > 32767)
                return false;
            r.resultCode = qint16(number);
        } else if (key == QLatin1String("AuthSumma")) {
            if (!toInt(value, &number) || number < INT32_MIN || number > INT32_MAX)
                return false;
            r.authSumma = CashCurrency(qint32(number));
        } else if (key == QLatin1String("AuthCode")) {
            if (value.size() != kAuthCodeLength)
                return false;
            r.authCode = value;
        } else if (key == QLatin1String("StatusAuth")) {
            if (value != QLatin1String("0") && value != QLatin1String("1"))
                return false;
            r.statusAuth = value == QLatin1String("1");
        } else if (key == QLatin1String("MsgStr")) {
            r.msgStr = value;
        } else {
            return false;
        }
    }
    // Six distinct known keys: every one was given.
    *this = r;
    return true;
}

} // namespace supra

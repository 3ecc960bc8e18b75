#pragma once

#include "core/cashcurrency.h"

#include <QByteArray>
#include <QString>

namespace supra {

// The outcome of one exchange with the points service.
enum ErrorType {
    SUCCESS = 0,
    TIMEOUT_ERROR = 1,
    CONNECTION_ERROR = 2,
    TRANSPORT_ERROR = 3,
    LOGICAL_ERROR = 4,
};

enum TransType {
    TRANS_BALANCE = 0,
    TRANS_PAYMENT = 1,
    TRANS_REFUND = 2,
};

// Every message travels as: 32-bit big-endian payload length, the marker
// length byte 6, the marker "/SUPRA", the payload.
constexpr int kFrameHeaderSize = 11;
constexpr int kMaxReplyLength = 4096;
const char *const kMarker = "/SUPRA";

QByteArray frame(const QByteArray &payload);

// The card as a log line or a printed slip may show it: the first and the
// last four characters, a "*" for each one between; up to 7 shown whole.
QString maskedCard(const QString &number);

struct Request
{
    qint32 transType = TRANS_BALANCE;
    QString authCode; // of the payment being refunded
    QString cardNo;
    CashCurrency amount;
    QString lastFour;
    QString posCode;

    // The key=value items, each ended by a carriage return, in Windows-1251.
    QByteArray payload() const;
};

struct Reply
{
    qint32 transType = TRANS_BALANCE;
    qint16 resultCode = 0;
    CashCurrency authSumma;
    QString authCode;
    bool statusAuth = false;
    QString msgStr;

    static constexpr int kAuthCodeLength = 12;

    // Takes the decoded payload whole or not at all: six items, each key
    // once. On failure the reply is left empty.
    bool parse(const QString &text);
};

struct Commit
{
    bool result = false;

    QByteArray payload() const { return result ? QByteArrayLiteral("Result=ACK") : QByteArrayLiteral("Result=NAK"); }
};

} // namespace supra

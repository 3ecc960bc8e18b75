#pragma once

#include <QDataStream>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace arifmetika {

// The state of a created payment as the service reports it.
struct PaymentState
{
    // What the service tells in "state" about a failed payment.
    static constexpr qint32 kFailed = 2;

    PaymentState() = default;
    explicit PaymentState(const QVariant &json);

    qint64 paymentId = -1;
    qint32 idx = -1;
    qint64 templateId = -1;
    QDateTime stateDate = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
    qint32 state = -1;
    QString text;
    QString result;
    QString resultText;
    bool committed = false;
    double feeAmount = 0; // roubles
    QString retryAfter;
};

QDataStream &operator<<(QDataStream &out, const PaymentState &s);
QDataStream &operator>>(QDataStream &in, PaymentState &s);

} // namespace arifmetika

#pragma once

#include <QDateTime>
#include <QString>

namespace exchange {

// The parts of the PosService answers that the desk keeps, one record per
// operation that keeps one.

struct ConfigureResponse
{
    bool hasConfigure = false;
    QString fileToken;
    QString ip;
    // Its user takes the low 16 bits.
    qint64 port = 0;
};

struct DateTimeResponse
{
    // Local time; invalid when the service's text does not match.
    QDateTime dateTime;
};

struct AlcoMarkLockResponse
{
    qint64 blockResult = 0;
};

struct ProductMarkLockResponse
{
    bool allow = false;
    QString error;
    QString inst;
    QString reqId;
    QString reqTimestamp;
    QString version;
};

// The answer of ProductMarkUnlock.
struct ProductMarkResponse
{
    bool allow = false;
    QString error;
};

struct AgeVerificationResponse
{
    bool result = false;
};

} // namespace exchange

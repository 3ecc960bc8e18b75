#pragma once

#include "exchange/posinfo.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace exchange {

// What every PosService request begins with. The map is written only when
// it holds entries, in ascending order of its keys.
struct RequestBase
{
    QMap<QString, QString> additionalInfos;
    PosInfo deviceInfo;
};

// The request records of the PosService operations, each on RequestBase.

struct RegisterRequest : RequestBase
{
    QString connectionString;
    QString platformServiceVersion;
    QString platformVersion;
    VersionInfo authDataSerializerVersion;
    VersionInfo baseDataSerializerVersion;
    VersionInfo imgDataSerializerVersion;
    QString posOptionsToken;
    QString referenceOptionsToken;
    QString authDataHash;
    QString baseDataHash;
    QString imageDataHash;
    QString posOptionsHash;
    QString addInfoHash;
};

struct FileRequest : RequestBase
{
    QString token;
};

struct AgeVerificationRequest : RequestBase
{
    QString sessionId;
};

struct AlcoMarkLockRequest : RequestBase
{
    QString mark;
    qint64 assortmentCode = 0;
};

struct AlcoMarkFixRequest : RequestBase
{
    // Sent as FixType 0 when true, 1 when false.
    bool receiptClosed = false;
    QStringList marks;
};

struct AlcoMarkResetRequest : RequestBase
{
    QStringList marks;
};

struct ProductMarkLockRequest : RequestBase
{
    qint32 chequeType = 0;
    qint32 groupCode = 0;
    qint32 code = 0;
    QString mark;
    QString num;
    QString numThrough;
    qint32 qty = 0;
    QString token;
};

struct ProductMarkUnlockRequest : RequestBase
{
    qint32 chequeType = 0;
    qint32 groupCode = 0;
    QString mark;
    qint32 qty = 0;
};

struct ProductMarkReceiptEndRequest : RequestBase
{
    struct Item
    {
        qint32 groupCode = 0;
        QString mark;
        qint32 qty = 0;
    };
    qint32 chequeType = 0;
    qint32 closeType = 0;
    QList<Item> marks;
    QString num;
    QString numThrough;
};

} // namespace exchange

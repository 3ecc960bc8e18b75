#pragma once

#include <QString>

namespace exchange {

// A four-number version as the PosService carries it (VersionDto).
struct VersionInfo
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 build = 0;
    qint64 revision = 0;
};

// The desk's device information that every PosService request carries.
struct PosInfo
{
    // The cash desk's number.
    qint64 code = 1;
    QString platform = QStringLiteral("Win");
    // The program's version.
    VersionInfo version;
    // The fiscal register's factory number, decimal, at least 16 digits.
    QString fiscalDriveNumber;
};

} // namespace exchange

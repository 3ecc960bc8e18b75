#pragma once

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// The stand-in of the TrSys terminal library, placed in the test's working
// folder as the engine expects it, with the script it follows.
namespace testsupport {

inline QString trposxBuilt() { return QStringLiteral(VENDRA_TEST_BINARY_DIR "/platform/trposx/libtrposx.so"); }

// Copies the library to trsys/trposx.dll and writes trsys/setup.txt; the
// script journals into trsys/journal.txt.
inline bool installTrposx(const QByteArray &script)
{
    if (!QDir().mkpath(QStringLiteral("trsys")))
        return false;
    QFile::remove(QStringLiteral("trsys/trposx.dll"));
    if (!QFile::copy(trposxBuilt(), QStringLiteral("trsys/trposx.dll")))
        return false;
    return writeAll(QStringLiteral("trsys/setup.txt"), "Journal=trsys/journal.txt\n" + script);
}

// The script is read again for every request.
inline bool rewriteTrposxScript(const QByteArray &script)
{
    return writeAll(QStringLiteral("trsys/setup.txt"), "Journal=trsys/journal.txt\n" + script);
}

inline QStringList trposxJournal()
{
    return QString::fromUtf8(readAll(QStringLiteral("trsys/journal.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Journal lines that start with the prefix ("REQUEST", "KEY", ...).
inline QStringList trposxJournal(const QString &prefix) { return trposxJournal().filter(QRegExp(QLatin1Char('^') + prefix)); }

} // namespace testsupport

#pragma once

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// The stand-in of the card gateway library, placed beside its
// configuration file (emvgate/emvgate.cfg), which scripts it.
namespace testsupport {

inline QString emvgateBuilt() { return QStringLiteral(VENDRA_TEST_BINARY_DIR "/platform/emvgatessl/libemvgatessl.so"); }

inline bool rewriteEmvgateScript(const QByteArray &script)
{
    return writeAll(QStringLiteral("emvgate/emvgate.cfg"), "Journal=journal.txt\n" + script);
}

inline bool installEmvgate(const QByteArray &script)
{
    if (!QDir().mkpath(QStringLiteral("emvgate")))
        return false;
    QFile::remove(QStringLiteral("emvgate/emvgatessl.dll"));
    if (!QFile::copy(emvgateBuilt(), QStringLiteral("emvgate/emvgatessl.dll")))
        return false;
    QFile::remove(QStringLiteral("emvgate/journal.txt"));
    return rewriteEmvgateScript(script);
}

// Journal lines that start with the prefix ("REQUEST", "INIT", "RELEASE").
inline QStringList emvgateJournal(const QString &prefix)
{
    QStringList out;
    const QStringList lines = QString::fromUtf8(readAll(QStringLiteral("emvgate/journal.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(prefix + QLatin1Char(' ')))
            out << line.mid(prefix.size() + 1);
    }
    return out;
}

} // namespace testsupport

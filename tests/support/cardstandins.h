#pragma once

#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

// The stand-ins of the card terminals' outside programs, placed in the
// test's working folder where the engines run them, with their scenario.
namespace testsupport {

inline QString cardStandInBuilt(const QString &name)
{
    return QStringLiteral(VENDRA_TEST_BINARY_DIR "/platform/cardstandins/") + name;
}

// Copies the built program to dir/file and writes dir/scenario.txt.
inline bool installCardStandIn(const QString &name, const QString &dir, const QString &file, const QByteArray &scenario)
{
    if (!QDir().mkpath(dir))
        return false;
    const QString target = QDir(dir).filePath(file);
    QFile::remove(target);
    if (!QFile::copy(cardStandInBuilt(name), target))
        return false;
    QFile::remove(QDir(dir).filePath(QStringLiteral("journal.txt")));
    return writeAll(QDir(dir).filePath(QStringLiteral("scenario.txt")), scenario);
}

inline QStringList cardStandInJournal(const QString &dir, const QString &prefix)
{
    const QStringList lines = QString::fromUtf8(readAll(QDir(dir).filePath(QStringLiteral("journal.txt"))))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(prefix + QLatin1Char(' ')))
            out << line.mid(prefix.size() + 1);
    }
    return out;
}

// An "xterm" first on PATH: it writes its arguments, one a line, to
// dir/xterm.args and runs what follows "-e".
class XtermStandIn
{
public:
    explicit XtermStandIn(const QString &dir)
        : m_dir(QDir(dir).absolutePath())
        , m_savedPath(qgetenv("PATH"))
    {
        QDir().mkpath(m_dir);
        const QString script = m_dir + QStringLiteral("/xterm");
        writeAll(script, "#!/bin/sh\n"
                         "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/xterm.args\"\n"
                         "while [ \"$#\" -gt 0 ] && [ \"$1\" != \"-e\" ]; do shift; done\n"
                         "shift\n"
                         "exec \"$@\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir) + ':' + m_savedPath);
    }
    ~XtermStandIn() { qputenv("PATH", m_savedPath); }

    QStringList arguments() const
    {
        return QString::fromUtf8(readAll(m_dir + QStringLiteral("/xterm.args"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_dir;
    QByteArray m_savedPath;
};

} // namespace testsupport

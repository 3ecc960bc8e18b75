#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextCodec>

#include <csignal>
#include <unistd.h>

// The scenario of a terminal program's stand-in: "key=value" lines in
// scenario.txt beside the program. A key "o<code>.<key>" wins over "<key>"
// for the operation code given. Values take \n, \r, \1 (U+0001) and \\.
class StandInScript
{
public:
    StandInScript(const QString &operation)
        : m_operation(operation)
    {
        m_dir = QCoreApplication::applicationDirPath();
        QFile file(m_dir + QStringLiteral("/scenario.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                m_values.insert(line.left(eq), unescape(line.mid(eq + 1)));
        }
        // Deaf from the start: a terminate request may come as soon as the
        // run is in the journal.
        if (value(QStringLiteral("hang")) == QLatin1String("ignore"))
            std::signal(SIGTERM, SIG_IGN);
    }

    bool has(const QString &key) const { return m_values.contains(scoped(key)) || m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(scoped(key), m_values.value(key)); }

    // Appends a line to journal.txt beside the program.
    void journal(const QString &line) const
    {
        QFile file(m_dir + QStringLiteral("/journal.txt"));
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    // Where the program's output channels lead ("OUT", "ERR").
    void journalOutputs() const
    {
        journal(QStringLiteral("OUT ") + QFile::symLinkTarget(QStringLiteral("/proc/self/fd/1")));
        journal(QStringLiteral("ERR ") + QFile::symLinkTarget(QStringLiteral("/proc/self/fd/2")));
    }

    // "hold=<file>": the run waits, its files unwritten, until that file
    // (beside the program) exists.
    void hold() const
    {
        const QString file = value(QStringLiteral("hold"));
        if (file.isEmpty())
            return;
        const QString path = QDir(m_dir).filePath(file);
        while (!QFile::exists(path))
            usleep(20 * 1000);
    }

    // Writes the key's text, if the scenario has it, in the codec given.
    void writeFile(const QString &key, const QString &path, const QByteArray &defaultCodec) const
    {
        if (!has(key))
            return;
        QTextCodec *codec = QTextCodec::codecForName(has(QStringLiteral("codec"))
                                                         ? value(QStringLiteral("codec")).toLatin1()
                                                         : defaultCodec);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(codec ? codec->fromUnicode(value(key)) : value(key).toLatin1());
    }

    // The exit code; "hang" keeps the program running ("ignore": deaf to
    // the terminate request); "signal" ends it by that signal.
    int finish() const
    {
        if (has(QStringLiteral("signal")))
            std::raise(value(QStringLiteral("signal")).toInt());
        // "vanish": the program is gone before the next run.
        if (value(QStringLiteral("vanish")) == QLatin1String("1"))
            QFile::remove(QCoreApplication::applicationFilePath());
        if (!value(QStringLiteral("hang")).isEmpty()) {
            for (;;)
                pause();
        }
        return value(QStringLiteral("exit")).toInt();
    }

private:
    QString scoped(const QString &key) const { return QLatin1Char('o') + m_operation + QLatin1Char('.') + key; }

    static QString unescape(const QString &text)
    {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('\\') || i + 1 == text.size()) {
                out += text.at(i);
                continue;
            }
            const QChar next = text.at(++i);
            if (next == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (next == QLatin1Char('r'))
                out += QLatin1Char('\r');
            else if (next == QLatin1Char('1'))
                out += QChar(0x0001);
            else
                out += next;
        }
        return out;
    }

    QString m_operation;
    QString m_dir;
    QHash<QString, QString> m_values;
};

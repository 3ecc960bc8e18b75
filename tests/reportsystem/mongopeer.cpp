/*
 * Runs a scripted MongoDB server as a child Python process. Control lines go to its stdin, answers
 * come back on its stdout, and the commands it received are read from a file in the scratch
 * directory. The port arrives as the first stdout line, so a test checks started() before it uses
 * anything else.
 */
#include "mongopeer.h"

#include <bson/bson.h>

#include <QFile>

#include <signal.h>

namespace {

QString canonicalJson(const bson_t *object)
{
    char *text = bson_as_canonical_extended_json(object, nullptr);
    const QString result = QString::fromUtf8(text);
    bson_free(text);
    return result;
}

} // namespace

MongoPeer::MongoPeer(const QStringList &arguments)
{
    // The peer's errors reach the test's own stderr, while stdout stays separate for the port line
    // and the answers to control().
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(VENDRA_SOURCE_DIR "/tools/mongopeer/mongopeer.py"), QStringLiteral("--commands"),
                                m_dir.file(QStringLiteral("commands.jsonl"))}
                        + arguments);
    if (!m_process.waitForStarted(10000))
        return;
    // Ends at a full line or at a failed wait. In the second case the port stays 0.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT "))
        m_port = quint16(line.mid(5).toUInt());
}

MongoPeer::~MongoPeer()
{
    // A stopped process cannot act on the closed pipe, so it must run again before the wait.
    thaw();
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool MongoPeer::freeze()
{
    // The check for a positive id matters: kill() with 0 would stop the test's own process group.
    m_frozen = m_process.processId() > 0 && ::kill(pid_t(m_process.processId()), SIGSTOP) == 0;
    // The signal is taken asynchronously: wait until the process is stopped.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(m_process.processId());
    return m_frozen && testsupport::waitFor([&] {
        const QByteArray text = testsupport::readAll(stat);
        // The program name stands in parentheses and may itself hold a ')', so the last one
        // counts. In "123 (python3) T" it is at 12 and the state at 14.
        const int end = text.lastIndexOf(')');
        return end > 0 && text.mid(end + 2, 1) == "T";
    }, 2000);
}

bool MongoPeer::thaw()
{
    if (!m_frozen)
        return true;
    m_frozen = ::kill(pid_t(m_process.processId()), SIGCONT) != 0;
    return !m_frozen;
}

bool MongoPeer::control(const QByteArray &json)
{
    QByteArray line = json;
    // A newline would end the control line early; in JSON a blank serves as well.
    line.replace('\n', ' ');
    m_process.write(line + "\n");
    m_process.waitForBytesWritten(5000);
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000))
            return false;
    }
    return m_process.readLine().trimmed() == "OK";
}

QStringList MongoPeer::commands() const
{
    QStringList out;
    QFile file(m_dir.file(QStringLiteral("commands.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        bson_error_t error;
        bson_t *object = bson_new_from_json(reinterpret_cast<const uint8_t *>(line.constData()), line.size(), &error);
        if (!object)
            continue;
        bson_t trimmed;
        // The copy needs an initialised destination, and the closing nullptr ends the list of
        // excluded keys.
        bson_init(&trimmed);
        bson_copy_to_excluding_noinit(object, &trimmed, "$db", "$readPreference", "lsid", "$clusterTime", nullptr);
        out << canonicalJson(&trimmed);
        bson_destroy(&trimmed);
        bson_destroy(object);
    }
    return out;
}

QStringList MongoPeer::rawCommands() const
{
    return QString::fromUtf8(testsupport::readAll(m_dir.file(QStringLiteral("commands.jsonl")))).split('\n', Qt::SkipEmptyParts);
}

QStringList MongoPeer::commands(const QString &name) const
{
    QStringList out;
    // Matches libbson's spacing; a command's name is its first key.
    const QString prefix = QStringLiteral("{ \"%1\" : ").arg(name);
    for (const QString &command : commands()) {
        if (command.startsWith(prefix))
            out << command;
    }
    return out;
}

QString MongoPeer::canonical(const char *json)
{
    bson_error_t error;
    bson_t *object = bson_new_from_json(reinterpret_cast<const uint8_t *>(json), -1, &error);
    // The error text equals no command, so a comparison fails and shows the reason.
    if (!object)
        return QStringLiteral("bad JSON: %1").arg(QString::fromUtf8(error.message));
    const QString result = canonicalJson(object);
    bson_destroy(object);
    return result;
}

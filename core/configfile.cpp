#include "core/configfile.h"

#include "core/logwriter.h"

#include <QDateTime>
#include <QFile>
#include <QRegExp>
#include <QTextCodec>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kCategory = QStringLiteral("INIT");

void logFileError(const QString &message, const QString &path, const QFile &file, const QString &function)
{
    logMessage(kCategory, LOG_ERRR, message.arg(path).arg(int(file.error())).arg(file.errorString()), function);
}

} // namespace

ConfigFile::ConfigFile(const QString &codecName)
    : m_codecName(codecName)
{
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("======================== initialization process started ========================"),
               QString());
}

ConfigFile::~ConfigFile()
{
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("======================== initialization process finished ======================="),
               QString());
}

bool ConfigFile::init(const QString &filePath, bool caseSensitive)
{
    const QString function = QStringLiteral("ConfigFile::init");
    m_caseSensitive = caseSensitive;
    if (!QFile::exists(filePath)) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("Конфигурационный файл '%1' не найден.").arg(filePath), function);
        return true;
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("Загрузка конфигурационного файла '%1'.").arg(filePath), function);

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logFileError(QStringLiteral("Не удалось открыть файл '%1': (%2) %3"), filePath, file, function);
        return false;
    }

    QTextStream in(&file);
    if (QTextCodec *codec = QTextCodec::codecForName(m_codecName.toLatin1()))
        in.setCodec(codec);

    static const QRegExp header(QStringLiteral("^\\[(\\w+)\\]$"));
    QRegExp matcher = header; // QRegExp keeps match state; one copy per load
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine().trimmed();
        ++lineNumber;
        QString line = text;
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (matcher.exactMatch(line)) {
            m_currentSection = matcher.cap(1);
            // A section without keys still exists: an empty view section
            // means no columns, not the default ones.
            m_loaded[normalised(m_currentSection)];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            // Such a line is skipped as it always was (shop files may rely
            // on that), but the keys after it stay in the previous section,
            // which is rarely what was meant.
            if (line.startsWith(QLatin1Char('[')))
                logMessage(kCategory, LOG_WARN,
                           QStringLiteral("Файл '%1', строка %2: не заголовок раздела, строка пропущена "
                                          "(за заголовком не может идти комментарий): %3")
                               .arg(filePath)
                               .arg(lineNumber)
                               .arg(text),
                           function);
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        m_loaded[normalised(m_currentSection)][normalised(key)] = value;
    }
    file.close();
    return true;
}

bool ConfigFile::hasSection(const QString &section) const
{
    return m_loaded.contains(normalised(section));
}

qint64 ConfigFile::getInt(const QString &section, const QString &key, qint64 defaultValue)
{
    qint64 result = defaultValue;
    QString text;
    if (lookup(section, key, &text)) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok, 10);
        if (ok)
            result = v;
    }
    record(section, key, QString::number(result));
    return result;
}

quint64 ConfigFile::getUInt(const QString &section, const QString &key, quint64 defaultValue)
{
    quint64 result = defaultValue;
    QString text;
    // A minus sign is not an unsigned number, whatever the conversion makes of it.
    if (lookup(section, key, &text) && !text.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const quint64 v = text.toULongLong(&ok, 10);
        if (ok)
            result = v;
    }
    record(section, key, QString::number(result));
    return result;
}

bool ConfigFile::getBool(const QString &section, const QString &key, bool defaultValue)
{
    qint64 number = defaultValue ? 1 : 0;
    QString text;
    if (lookup(section, key, &text)) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok, 10);
        if (ok)
            number = v;
    }
    const bool result = number != 0;
    record(section, key, result ? QStringLiteral("1") : QStringLiteral("0"));
    return result;
}

QString ConfigFile::getString(const QString &section, const QString &key, const QString &defaultValue)
{
    QString result;
    if (!lookup(section, key, &result))
        result = defaultValue;
    record(section, key, result);
    return result;
}

QStringList ConfigFile::getStringList(const QString &section, const QString &key, const QString &defaultValue,
                                      QChar separator, Qt::SplitBehavior behavior)
{
    QString whole;
    if (!lookup(section, key, &whole))
        whole = defaultValue;
    QStringList parts = whole.split(separator, behavior);
    for (QString &part : parts)
        part = part.simplified();
    record(section, key, whole);
    return parts;
}

bool ConfigFile::dumpToFile(const QString &filePath)
{
    const QString function = QStringLiteral("ConfigFile::dumpToFile");
    QFile file(filePath);
    if (file.exists() && !file.remove()) {
        logFileError(QStringLiteral("Не удалось удалить файл '%1': (%2) %3"), filePath, file, function);
        return false;
    }

    // Created readable by its owner only from the first byte: it holds the
    // settings in the clear, passwords included.
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Не удалось открыть файл '%1': (%2) %3")
                       .arg(filePath)
                       .arg(err)
                       .arg(QString::fromLocal8Bit(strerror(err))),
                   function);
        return false;
    }
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        logFileError(QStringLiteral("Не удалось открыть файл '%1': (%2) %3"), filePath, file, function);
        return false;
    }

    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << QStringLiteral("# %1").arg(QDateTime::currentDateTime().toString()) << '\n';
    for (auto s = m_effective.cbegin(); s != m_effective.cend(); ++s) {
        out << '\n' << QStringLiteral("[%1]").arg(s.key()) << '\n';
        for (auto k = s.value().cbegin(); k != s.value().cend(); ++k)
            out << QStringLiteral("%1 = %2").arg(k.key(), k.value()) << '\n';
    }
    out.flush();
    const bool written = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    if (!written) {
        logFileError(QStringLiteral("Не удалось записать файл '%1': (%2) %3"), filePath, file, function);
        return false;
    }
    return true;
}

bool ConfigFile::isSecretKey(const QString &key)
{
    static const char *const marks[] = {"Password", "Key", "Token", "Secret", "Pin"};
    for (const char *mark : marks) {
        if (key.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString ConfigFile::normalised(const QString &name) const
{
    return m_caseSensitive ? name : name.toUpper();
}

bool ConfigFile::lookup(const QString &section, const QString &key, QString *value) const
{
    const auto s = m_loaded.constFind(normalised(section));
    if (s == m_loaded.cend())
        return false;
    const auto k = s->constFind(normalised(key));
    if (k == s->cend())
        return false;
    *value = *k;
    return true;
}

void ConfigFile::record(const QString &section, const QString &key, const QString &text)
{
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("%1 = %2").arg(key, isSecretKey(key) ? QStringLiteral("***") : text), section);
    m_effective[section][key] = text;
}

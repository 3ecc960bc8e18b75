// The gateway stand-in. The configuration file given to egInitInstance is
// its script, "key=value" lines read at every session start:
//   Journal=<file>         requests, sessions and releases are journalled
//   NoSession=1            no session opens (egGetLastError gives 7)
//   Response[.<code>]=...  the response to a request (code: its second field)
//   Slip[.<code>]=...      its slip (none without the key); \n is a line break
//   Release=<n>            what egReleaseInstance returns (1 unless set)
//   Hold=<file>            a request waits until this file appears
// Files are relative to the configuration file's folder; texts go out in
// Windows-1251.
#include "platform/emvgatessl/emvgatessl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTextCodec>
#include <QThread>

#define EG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// State shared by the entry points and guarded by lock(). A session start replaces folder and
// values, while handle and lastRequestCode carry over from one session to the next.
struct Script
{
    QString folder;
    QHash<QString, QString> values;
    int handle = 0;
    QString lastRequestCode;
};

Script &script()
{
    static Script s;
    return s;
}

QMutex &lock()
{
    static QMutex m;
    return m;
}

// The caller must hold lock(): this reads the script, and taking the non-recursive mutex again
// here would deadlock. The file is opened and closed for each line, so a finished line can be read
// at once.
void journal(const QString &line)
{
    const QString name = script().values.value(QStringLiteral("Journal"));
    if (name.isEmpty())
        return;
    QFile file(QDir(script().folder).filePath(name));
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

// The script holds one value per line, so a line break is written there as a backslash and the
// letter n; it becomes a real one before the conversion to bytes.
QByteArray encoded(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(plain);
}

// The key with the code wins over the bare key. For code 29, "Response.29" is taken if present,
// else "Response", else an empty text.
QString scoped(const QString &key, const QString &code)
{
    const QHash<QString, QString> &v = script().values;
    return v.value(key + QLatin1Char('.') + code, v.value(key));
}

// Tells a key that is present but empty from one that is absent, which scoped() cannot do.
bool hasScoped(const QString &key, const QString &code)
{
    const QHash<QString, QString> &v = script().values;
    return v.contains(key + QLatin1Char('.') + code) || v.contains(key);
}

} // namespace

EG_EXPORT int egGetVersion() { return 1; }

EG_EXPORT const char *egGetVersionDescription()
{
    static const char text[] = "emvgatessl stand-in 1.0";
    return text;
}

EG_EXPORT int egGetLastError(int handle)
{
    (void)handle;
    return 7;
}

EG_EXPORT const char *egGetErrorDescription(int error)
{
    static QByteArray text;
    text = "no terminal (" + QByteArray::number(error) + ')';
    return text.constData();
}

EG_EXPORT int egInitInstance(const char *configPath)
{
    QMutexLocker locker(&lock());
    Script &s = script();
    const QString path = QString::fromLatin1(configPath);
    s.folder = QFileInfo(path).absolutePath();
    s.values.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const int eq = line.indexOf(QLatin1Char('='));
            // The first "=" splits the line, so a value may contain more of them: "Slip=a=b" gives
            // "a=b". Lines without "=" or with nothing before it are skipped.
            if (eq > 0)
                s.values.insert(line.left(eq), line.mid(eq + 1));
        }
    }
    if (s.values.value(QStringLiteral("NoSession")) == QLatin1String("1")) {
        journal(QStringLiteral("INIT ") + path + QStringLiteral(" -> 0"));
        return 0;
    }
    // The first session gets handle 42 and each later one the next number. A start refused by
    // NoSession uses up no number.
    if (s.handle == 0)
        s.handle = 41;
    ++s.handle;
    journal(QStringLiteral("INIT ") + path + QStringLiteral(" -> ") + QString::number(s.handle));
    return s.handle;
}

EG_EXPORT int egReleaseInstance(int handle)
{
    QMutexLocker locker(&lock());
    // A value that is not a number turns into 0 here, since toInt() gives 0 for it.
    const int result = script().values.value(QStringLiteral("Release"), QStringLiteral("1")).toInt();
    journal(QStringLiteral("RELEASE %1 -> %2").arg(handle).arg(result));
    return result;
}

EG_EXPORT const char *egAuthRequest(int handle, int mode, const char *request)
{
    static QByteArray response;
    QString hold;
    {
        // This lock covers the bookkeeping and ends before the wait below, so other entry points
        // can still run while a request is held.
        QMutexLocker locker(&lock());
        const QString text = QString::fromLocal8Bit(request);
        // The fields are separated by single spaces and counted from 0: "1 29 500" gives "29". A
        // request without a second field gives an empty code.
        script().lastRequestCode = text.section(QLatin1Char(' '), 1, 1);
        journal(QStringLiteral("REQUEST %1 %2 %3").arg(handle).arg(mode).arg(text));
        hold = script().values.value(QStringLiteral("Hold"));
        if (!hold.isEmpty())
            hold = QDir(script().folder).filePath(hold);
    }
    while (!hold.isEmpty() && !QFile::exists(hold))
        QThread::msleep(20);
    // The script is read again after the wait, so a session started meanwhile decides the
    // response.
    QMutexLocker locker(&lock());
    // The static array keeps the bytes alive after the return; the next request replaces them.
    response = encoded(scoped(QStringLiteral("Response"), script().lastRequestCode));
    return response.constData();
}

EG_EXPORT const char *egGetAuthReceipt(int handle)
{
    static QByteArray slip;
    QMutexLocker locker(&lock());
    journal(QStringLiteral("RECEIPT %1").arg(handle));
    // The slip belongs to the latest request, whichever handle is passed; the handle goes to the
    // journal and nowhere else.
    const QString code = script().lastRequestCode;
    slip = hasScoped(QStringLiteral("Slip"), code) ? encoded(scoped(QStringLiteral("Slip"), code)) : QByteArray();
    return slip.constData();
}

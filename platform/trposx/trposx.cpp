// A stand-in of the TrSys terminal library for tests and the demo desk.
// It does what the settings file handed to TRPOSX_Init says (UTF-8 text,
// read again for every request):
//
//   Journal=<file>      requests, screens and key codes are appended here
//   InitError=<n>       TRPOSX_Init's result
//   CloseError=<n>      TRPOSX_Close's result
//   [<step>]            a step; a request starts at the step named by its
//                       MessageID ("SRV1" for SRVsubfunction 1) and
//                       "#" ECRReceiptNumber, else by the MessageID alone,
//                       else at "*"
//   Hold=<file>         the call waits until this file exists
//   Screen=<type>       asks the cashier; Title, Lines (split at "|"),
//                       Input, Answer1, Answer2, Label, Min, Max, Flags
//   CloseAfterMs=<n>    the close callback comes from a thread of its own
//   Key<code>=<step>    the answer's key code leads on to that step;
//                       Key*=<step> for any other code
//   Response=<lines>    the response, lines split at "|"
//   Slip=<text>         the slips ("\n" is a line feed)
//   ProcError, GetRspError, ResponseLength, SlipLength   results and sizes
//
// Paths are taken from the working folder.

#include "platform/trposx/trposx.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#define TRPOSX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Step = QHash<QString, QString>;

struct Script
{
    Step global;
    QHash<QString, Step> steps;
};

std::mutex g_lock;
QString g_settingsPath;
TrposxScreenCallback g_screen = nullptr;
TrposxCloseCallback g_close = nullptr;
QByteArray g_response;
QByteArray g_slip;
int g_responseLength = 0;
int g_slipLength = 0;
int g_getRspError = 0;

QTextCodec *codec866() { return QTextCodec::codecForName("IBM 866"); }

Script readScript()
{
    Script script;
    QFile file(g_settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return script;
    Step *current = &script.global;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &script.steps[line.mid(1, line.size() - 2)];
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            current->insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return script;
}

void journal(const Script &script, const QString &line)
{
    const QString path = script.global.value(QStringLiteral("Journal"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

int number(const Step &step, const char *key, int fallback)
{
    bool ok = false;
    const int n = step.value(QLatin1String(key)).toInt(&ok);
    return ok ? n : fallback;
}

QHash<QString, QString> parseRequest(const QString &text)
{
    QHash<QString, QString> keys;
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// Shows the step's screen; the key code of the answer, or -1 without one.
int askCashier(const Script &script, const Step &step)
{
    if (!step.contains(QStringLiteral("Screen")) || !g_screen)
        return -1;
    QTextCodec *codec = codec866();
    QList<QByteArray> texts;
    auto keep = [&](const QString &text) -> const char * {
        texts.append(codec->fromUnicode(text));
        return texts.last().constData();
    };
    TrposxScreen screen;
    std::memset(&screen, 0, sizeof screen);
    screen.type = number(step, "Screen", 0);
    screen.maxLength = number(step, "Max", 0);
    screen.minLength = number(step, "Min", 0);
    screen.flags = number(step, "Flags", 0);
    texts.reserve(20);
    screen.title = keep(step.value(QStringLiteral("Title")));
    const QStringList lines = step.value(QStringLiteral("Lines")).split(QLatin1Char('|'));
    for (int i = 0; i < TRPOSX_TEXT_LINES && i < lines.size(); ++i)
        screen.lines[i] = keep(lines.at(i));
    if (step.contains(QStringLiteral("Input")))
        screen.initialText = keep(step.value(QStringLiteral("Input")));
    screen.firstAnswer = keep(step.value(QStringLiteral("Answer1")));
    screen.secondAnswer = keep(step.value(QStringLiteral("Answer2")));
    const QByteArray label = codec->fromUnicode(step.value(QStringLiteral("Label")));
    std::memcpy(screen.label, label.constData(), size_t(qMin(label.size(), 3)));
    QByteArray buffer(qMax(screen.maxLength, 0) + 1, '\0');
    screen.buffer = buffer.data();
    screen.keyCode = -1;
    journal(script, QStringLiteral("SCREEN %1").arg(screen.type));

    std::thread closer;
    const int closeAfter = number(step, "CloseAfterMs", -1);
    if (closeAfter >= 0 && g_close) {
        TrposxCloseCallback close = g_close;
        closer = std::thread([close, closeAfter] {
            std::this_thread::sleep_for(std::chrono::milliseconds(closeAfter));
            close();
        });
    }
    g_screen(&screen);
    if (closer.joinable())
        closer.join();
    const QString entered = screen.keyCode == TRPOSX_KEY_TEXT ? codec->toUnicode(buffer.constData()) : QString();
    journal(script, QStringLiteral("KEY %1 %2").arg(screen.keyCode).arg(entered).trimmed());
    return screen.keyCode;
}

} // namespace

TRPOSX_EXPORT int TRPOSX_Init(const char *settingsPath, TrposxScreenCallback screen, TrposxCloseCallback close)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_settingsPath = QString::fromLocal8Bit(settingsPath ? settingsPath : "");
    g_screen = screen;
    g_close = close;
    const Script script = readScript();
    journal(script, QStringLiteral("INIT %1").arg(g_settingsPath));
    return number(script.global, "InitError", 0);
}

TRPOSX_EXPORT int TRPOSX_Proc(const char *request, int *responseLength, int *slipLength)
{
    if (!request || !responseLength || !slipLength)
        return 6;
    const Script script = readScript();
    const QString text = codec866()->toUnicode(request);
    journal(script, QStringLiteral("REQUEST %1").arg(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("|"))));
    const QHash<QString, QString> keys = parseRequest(text);
    QString name = keys.value(QStringLiteral("MessageID")) + keys.value(QStringLiteral("SRVsubfunction"));
    const QString numbered = name + QLatin1Char('#') + keys.value(QStringLiteral("ECRReceiptNumber"));
    if (script.steps.contains(numbered))
        name = numbered;
    else if (!script.steps.contains(name))
        name = QStringLiteral("*");
    Step step = script.steps.value(name);
    for (int hops = 0; hops < 16; ++hops) {
        const QString hold = step.value(QStringLiteral("Hold"));
        while (!hold.isEmpty() && !QFile::exists(hold))
            QThread::msleep(10);
        const int key = askCashier(script, step);
        if (key < 0)
            break;
        QString next = step.value(QStringLiteral("Key%1").arg(key));
        if (next.isEmpty())
            next = step.value(QStringLiteral("Key*"));
        if (next.isEmpty())
            break;
        step = script.steps.value(next);
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_response = codec866()->fromUnicode(step.value(QStringLiteral("Response")).split(QLatin1Char('|')).join(QStringLiteral("\r\n")));
    g_slip = codec866()->fromUnicode(QString(step.value(QStringLiteral("Slip"))).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    g_responseLength = number(step, "ResponseLength", g_response.size());
    g_slipLength = number(step, "SlipLength", g_slip.size());
    *responseLength = g_responseLength;
    *slipLength = g_slipLength;
    g_getRspError = number(step, "GetRspError", 0);
    return number(step, "ProcError", 0);
}

TRPOSX_EXPORT int TRPOSX_GetRsp(char *response, char *slip)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (response)
        std::memcpy(response, g_response.constData(), size_t(qBound(0, g_responseLength, g_response.size())));
    if (slip)
        std::memcpy(slip, g_slip.constData(), size_t(qBound(0, g_slipLength, g_slip.size())));
    return g_getRspError;
}

TRPOSX_EXPORT int TRPOSX_Close(void)
{
    const Script script = readScript();
    journal(script, QStringLiteral("CLOSE"));
    return number(script.global, "CloseError", 0);
}

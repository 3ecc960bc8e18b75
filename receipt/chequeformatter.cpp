/*
 * Runs receipt layout scripts in a QtScript engine on a thread of its own, so that a hanging
 * script cannot block the caller for ever. Public calls pack their work into jobs for the runner:
 * run() queues one and waits for a bounded time, post() queues one and returns. On the thread, a
 * time limit watches each evaluation and aborts it when it takes too long. An aborted format call
 * makes later ones return no lines until a script loads well; a job that overstays the caller's
 * wait marks the formatter broken, and further jobs are refused.
 */
#include "receipt/chequeformatter.h"

#include "core/logwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaType>
#include <QScriptEngine>
#include <QScriptEngineAgent>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QScriptValueIterator>
#include <QTextCodec>
#include <QTextStream>

#include <memory>

// The resources of a static library are only linked in when referenced.
static void initFormatterResources()
{
    // The initialiser runs once however many formatters are made. The function stands outside any
    // namespace because Q_INIT_RESOURCE must not be used inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(receipt);
        return true;
    }();
    Q_UNUSED(done);
}

// Aborts an evaluation that runs past its limit. The engine reports every
// statement and function entry to its agent; a loop with an empty body
// reports nothing, so a timer of the engine's own thread (whose events the
// engine processes while it runs) stops that one.
class ScriptTimeLimit : public QScriptEngineAgent
{
public:
    // Must be constructed on the engine's thread, because the timer belongs to the thread that
    // creates it and fires there.
    explicit ScriptTimeLimit(QScriptEngine *engine)
        : QScriptEngineAgent(engine)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { abortNow(); });
    }
    void arm(int limitMs)
    {
        m_limitMs = limitMs;
        m_aborted = false;
        m_armed = true;
        m_elapsed.start();
        m_timer.start(limitMs);
    }
    void disarm()
    {
        // m_aborted is left alone, so that evaluateLimited() can still ask for it after disarming.
        m_armed = false;
        m_timer.stop();
    }
    bool aborted() const { return m_aborted; }

    void positionChange(qint64, int, int) override
    {
        // With a limit of 1000 ms, the first statement reported at 1000 ms or later ends the
        // evaluation.
        if (m_armed && m_elapsed.elapsed() >= m_limitMs)
            abortNow();
    }
    void functionEntry(qint64) override { positionChange(0, 0, 0); }

private:
    void abortNow()
    {
        // The timer and the agent can both get here; the flag lets one abort through per
        // evaluation.
        if (m_armed && !m_aborted) {
            m_aborted = true;
            engine()->abortEvaluation();
        }
    }
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    int m_limitMs = 0;
    bool m_armed = false;
    bool m_aborted = false;
};

namespace {

const QString kCategory = QStringLiteral("ChequeFormatter");

QScriptValue fieldsToScript(QScriptEngine *engine, const ChequeFields &fields)
{
    QScriptValue object = engine->newObject();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        object.setProperty(it.key(), QScriptValue(it.value()));
    return object;
}

void fieldsFromScript(const QScriptValue &object, ChequeFields &fields)
{
    fields.clear();
    QScriptValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        // Values come back as text, so a script's number 5 becomes "5".
        fields.insert(it.name(), it.value().toString());
    }
}

// A loaded script is accepted only if it defines each of these globals.
const char *const kFunctionNames[] = {"formatCliche",     "formatHeader",     "formatBeforeGoods",
                                      "formatGoods",      "formatAfterGoods", "formatFooter"};

} // namespace

const char *const ChequeFormatter::kDefaultScriptPath = ":/resources/formatter_default.js";

// The engine and everything that touches it; lives on the formatter's thread.
class ScriptRunner : public QObject
{
public:
    // The flag tells a call stopped by its limit from one that gave no lines for another reason.
    struct Lines
    {
        QStringList lines;
        bool aborted = false;
    };

    // Has to run as the first job, on the formatter's thread, so that the engine and the abort
    // timer belong to it.
    void start()
    {
        m_engine.reset(new QScriptEngine);
        m_limit = new ScriptTimeLimit(m_engine.get());
        m_engine->setAgent(m_limit);
        // Lets the abort timer of this thread fire inside a running script.
        m_engine->setProcessEventsInterval(10);
        qScriptRegisterMetaType<ChequeFields>(m_engine.get(), fieldsToScript, fieldsFromScript);
    }
    void stop()
    {
        // The agent is detached before it is deleted, and the stored functions go before the
        // engine they belong to.
        if (m_engine)
            m_engine->setAgent(nullptr);
        delete m_limit;
        m_limit = nullptr;
        m_functions.clear();
        m_engine.reset();
    }

    bool loadScript(const QString &script, int limitMs)
    {
        // False means that the default script was loaded instead. An empty text goes there
        // directly, and a failed one may already have used a full time limit.
        if (!script.isEmpty() && loadScriptPrivate(script, limitMs))
            return true;
        logWarning(kCategory, QStringLiteral("Используется стандартное форматирование."),
                   QStringLiteral("ChequeFormatter::loadScript"));
        loadDefaultScript(limitMs);
        return false;
    }

    bool loadScriptPrivate(const QString &script, int limitMs)
    {
        const QString function = QStringLiteral("ChequeFormatter::loadScriptPrivate");
        // This catches a text that breaks off, such as one with an unclosed brace. Other syntax
        // errors surface as exceptions in the evaluation below.
        if (!m_engine->canEvaluate(script)) {
            logError(kCategory, QStringLiteral("Ошибка выполнения загруженного скрипта."), function);
            return false;
        }
        QScriptValue result;
        if (evaluateLimited(script, limitMs, &result, function,
                            QStringLiteral("Ошибка выполнения загруженного скрипта: превышено время выполнения %1 мс."),
                            QStringLiteral("Ошибка выполнения загруженного скрипта. Cтрока %2: %3")) != Completed)
            return false;
        // Dropped only after the new script has run, so one that fails to evaluate leaves the
        // earlier functions callable.
        m_functions.clear();
        // The lookup stands before the && so that every missing function gets logged, not just the
        // first.
        bool all = true;
        for (const char *name : kFunctionNames)
            all = initExternalMethod(QString::fromLatin1(name)) && all;
        return all;
    }

    void loadDefaultScript(int limitMs)
    {
        const QString function = QStringLiteral("ChequeFormatter::loadDefaultScript");
        const QString path = QString::fromLatin1(ChequeFormatter::kDefaultScriptPath);
        QFile file(path);
        if (!file.exists())
            logError(kCategory, QStringLiteral("Ошибка открытия файла %1: файл не найден.").arg(path), function);
        if (!file.open(QIODevice::ReadOnly)) {
            logError(kCategory,
                     QStringLiteral("Ошибка открытия файла %1: (%2) %3")
                         .arg(path)
                         .arg(int(file.error()))
                         .arg(file.errorString()),
                     function);
        }
        QTextStream stream(&file);
        // Set explicitly, since Qt 5 would otherwise decode with the codec of the system's locale.
        stream.setCodec(QTextCodec::codecForName("UTF-8"));
        const QString text = stream.readAll();
        if (stream.status() != QTextStream::Ok) {
            logError(kCategory,
                     QStringLiteral("Ошибка чтения файла %1 (статус %2).").arg(path).arg(int(stream.status())),
                     function);
        }
        file.close();
        loadScriptPrivate(text, limitMs);
    }

    bool initExternalMethod(const QString &name)
    {
        const QScriptValue value = m_engine->globalObject().property(name);
        // Checks only that the name exists; a global that is no function is turned away later, in
        // formatPrivate().
        if (!value.isValid()) {
            logError(kCategory, QStringLiteral("Скрипт не имеет функции %1.").arg(name),
                     QStringLiteral("ChequeFormatter::initExternalMethod"));
            return false;
        }
        m_functions.insert(name, value);
        return true;
    }

    void setCharactersPerLine(int count)
    {
        QScriptValue global = m_engine->globalObject();
        const QString name = QStringLiteral("charactersPerLine");
        // Passing the present flags back changes the value alone. The engine is kept across loads,
        // so the number stays until a script or a later call sets it.
        global.setProperty(name, QScriptValue(count), global.propertyFlags(name));
    }

    Lines formatPrivate(const QString &name, const ChequeFields &fields, int limitMs)
    {
        const QString function = QStringLiteral("ChequeFormatter::formatPrivate");
        Lines out;
        QScriptValue callee = m_functions.value(name);
        if (!callee.isFunction()) {
            logError(kCategory, QStringLiteral("Скрипт не имеет функции %1.").arg(name), function);
            return out;
        }
        // Called through an evaluation, since only an evaluation can be
        // aborted; the callee still sees the global object as receiver.
        QScriptValue global = m_engine->globalObject();
        // Function and fields travel through two temporary globals, so no field text becomes part
        // of the program source.
        const QString calleeName = QStringLiteral("__chequeFormatterCallee");
        const QString argumentName = QStringLiteral("__chequeFormatterFields");
        global.setProperty(calleeName, callee, QScriptValue::SkipInEnumeration);
        global.setProperty(argumentName, m_engine->toScriptValue(fields), QScriptValue::SkipInEnumeration);
        QScriptValue result;
        const Outcome outcome = evaluateLimited(
            QStringLiteral("%1(%2)").arg(calleeName, argumentName), limitMs, &result, function,
            QStringLiteral("Ошибка выполнения функции ") + name + QStringLiteral("(): превышено время выполнения %1 мс."),
            QStringLiteral("Ошибка выполнения функции %1(). Cтрока %2: %3").arg(name));
        // Setting an invalid value removes the property, so neither global outlives the call, even
        // after an abort or an exception.
        global.setProperty(calleeName, QScriptValue());
        global.setProperty(argumentName, QScriptValue());
        out.aborted = outcome == Aborted;
        if (outcome != Completed)
            return out;
        // Blank lines are kept: "a\n\nb" gives three lines, the middle one empty. A null result
        // gives none.
        if (!result.isNull())
            out.lines = result.toString().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
        return out;
    }

private:
    enum Outcome { Completed, Aborted, Failed };

    // Evaluates under the time limit; an abort or an uncaught exception is
    // logged (abortMessage takes the limit as %1, errorMessage the line as
    // %2 and the exception as %3) and cleared.
    Outcome evaluateLimited(const QString &program, int limitMs, QScriptValue *result, const QString &function,
                            const QString &abortMessage, const QString &errorMessage)
    {
        m_limit->arm(limitMs);
        *result = m_engine->evaluate(program, QString(), 1);
        m_limit->disarm();
        // Asked before the exception state, so that an abort is logged as a timeout and not as a
        // script error.
        if (m_limit->aborted()) {
            m_engine->clearExceptions();
            logError(kCategory, abortMessage.arg(limitMs), function);
            return Aborted;
        }
        if (m_engine->hasUncaughtException()) {
            const int line = m_engine->uncaughtExceptionLineNumber();
            const QString text = m_engine->uncaughtException().toString();
            m_engine->clearExceptions();
            // arg() fills the lowest marker left. These messages have no %1 any more, so the line
            // goes to %2 and the exception text to %3.
            logError(kCategory, errorMessage.arg(line).arg(text), function);
            return Failed;
        }
        return Completed;
    }

    std::unique_ptr<QScriptEngine> m_engine;
    // Owned here: made in start() and deleted in stop() while the engine still exists.
    ScriptTimeLimit *m_limit = nullptr;
    QMap<QString, QScriptValue> m_functions;
};

namespace {

// Time the caller waits beyond a job's own limit before it gives up on it.
constexpr int kWaitMarginMs = 3000;

// Shared by the waiting caller and the queued job, so a job that ends after the caller gave up
// still writes to live memory.
template <typename R>
struct PendingResult
{
    QSemaphore done;
    R value{};
};

} // namespace

// Must not be called on the formatter's own thread: the queued job could not start while this
// waits for it.
template <typename R>
R ChequeFormatter::run(const std::function<R(ScriptRunner &)> &job, const R &failed, int waitMs)
{
    if (m_broken)
        return failed;
    auto pending = std::make_shared<PendingResult<R>>();
    ScriptRunner *runner = m_runner;
    QMetaObject::invokeMethod(
        runner,
        [runner, pending, job] {
            // Stored before the release, which is what lets the caller read it without a lock.
            pending->value = job(*runner);
            pending->done.release();
        },
        Qt::QueuedConnection);
    // The jobs posted before run first, each within the time it would
    // have had if it had been waited for.
    const int allowedMs = waitMs + kWaitMarginMs + m_postedMs;
    // Once this job is done the earlier ones are too, so their time counts once. With a load limit
    // of 1000 ms the constructor's two posted jobs add 3000 and 4000, and a first call of 1000 ms
    // may wait 1000 + 3000 + 7000 = 11000 ms.
    m_postedMs = 0;
    if (!pending->done.tryAcquire(1, allowedMs)) {
        // Later calls now fail at once instead of waiting the full time again behind the stuck
        // job.
        m_broken = true;
        logMessage(kCategory, LOG_CRIT,
                   QStringLiteral("Скрипт форматирования не остановлен за %1 мс; форматирование отключено.")
                       .arg(allowedMs),
                   QStringLiteral("ChequeFormatter::run"));
        return failed;
    }
    return pending->value;
}

ChequeFormatter::ChequeFormatter(QObject *parent, const QString &script)
    : QObject(parent)
{
    initFormatterResources();
    static const int typeId = qRegisterMetaType<ChequeFields>("fieldsType");
    Q_UNUSED(typeId);
    // Has no parent, because a child would be destroyed with the formatter, and Qt ends the
    // program when a running QThread is destroyed.
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("ChequeFormatter"));
    // An object with a parent cannot be moved to another thread, so this one is deleted by hand.
    m_runner = new ScriptRunner;
    m_runner->moveToThread(m_thread);
    m_thread->start();
    // The engine is made and the default script compiled on the formatter's
    // thread while the caller goes on (the desk's start-up does not wait for
    // them); every later job runs after them.
    post([](ScriptRunner &r) { r.start(); }, 0);
    if (!script.isEmpty()) {
        loadScript(script);
    } else {
        const int limit = m_loadLimitMs;
        post([limit](ScriptRunner &r) { r.loadDefaultScript(limit); }, limit);
    }
}

void ChequeFormatter::post(const std::function<void(ScriptRunner &)> &job, int waitMs)
{
    if (m_broken)
        return;
    // Adds up what the posted jobs may take, so that the next run() allows for them.
    m_postedMs += waitMs + kWaitMarginMs;
    ScriptRunner *runner = m_runner;
    QMetaObject::invokeMethod(
        runner, [runner, job] { job(*runner); }, Qt::QueuedConnection);
}

ChequeFormatter::~ChequeFormatter()
{
    // Waits behind the jobs still queued, and tears the engine down on the thread it lives on.
    run<bool>(
        [](ScriptRunner &r) {
            r.stop();
            return true;
        },
        false, 0);
    if (m_broken) {
        // The script thread is stuck inside the script: it cannot be joined,
        // so it and its engine are left to the end of the process.
        return;
    }
    // The thread is joined first, so that it no longer runs when its runner is deleted.
    m_thread->quit();
    m_thread->wait();
    delete m_runner;
    delete m_thread;
}

void ChequeFormatter::setTimeLimits(int loadMs, int callMs)
{
    // Zero and negative limits become 1 ms. Each job copies its limit when it is made, so jobs
    // already queued keep the old one.
    m_loadLimitMs = qMax(1, loadMs);
    m_callLimitMs = qMax(1, callMs);
}

bool ChequeFormatter::loadScript(const QString &script)
{
    const int limit = m_loadLimitMs;
    // Twice the limit, because the given script and then the default may each use one in full:
    // 2000 ms for a limit of 1000, before the margin.
    const bool ok = run<bool>([script, limit](ScriptRunner &r) { return r.loadScript(script, limit); }, false,
                              2 * limit);
    // A fallback to the default script returns false and leaves m_skipCalls as it was.
    if (ok)
        m_skipCalls = false;
    return ok;
}

bool ChequeFormatter::loadScriptPrivate(const QString &script)
{
    const int limit = m_loadLimitMs;
    // Has no fallback to the default script, so a single limit is enough.
    return run<bool>([script, limit](ScriptRunner &r) { return r.loadScriptPrivate(script, limit); }, false, limit);
}

void ChequeFormatter::loadDefaultScript()
{
    const int limit = m_loadLimitMs;
    run<bool>(
        [limit](ScriptRunner &r) {
            r.loadDefaultScript(limit);
            return true;
        },
        false, limit);
}

bool ChequeFormatter::initExternalMethod(const QString &name)
{
    return run<bool>([name](ScriptRunner &r) { return r.initExternalMethod(name); }, false, 0);
}

void ChequeFormatter::setCharactersPerLine(int count)
{
    run<bool>(
        [count](ScriptRunner &r) {
            r.setCharactersPerLine(count);
            return true;
        },
        false, 0);
}

QStringList ChequeFormatter::formatBeforeGoods(const ChequeFields &fields)
{
    return formatPrivate(QStringLiteral("formatBeforeGoods"), fields);
}

QStringList ChequeFormatter::formatGoods(const ChequeFields &fields)
{
    return formatPrivate(QStringLiteral("formatGoods"), fields);
}

QStringList ChequeFormatter::formatAfterGoods(const ChequeFields &fields)
{
    return formatPrivate(QStringLiteral("formatAfterGoods"), fields);
}

QStringList ChequeFormatter::formatFooter(const ChequeFields &fields)
{
    return formatPrivate(QStringLiteral("formatFooter"), fields);
}

QStringList ChequeFormatter::formatPrivate(const QString &name, const ChequeFields &fields)
{
    // After one aborted call the others return at once; otherwise each part of the receipt could
    // cost the full limit again.
    if (m_skipCalls)
        return QStringList();
    const int limit = m_callLimitMs;
    ScriptRunner::Lines aborted;
    // The value for a failed run() counts as aborted, so a runner that does not answer in time
    // switches the calls off as well.
    aborted.aborted = true;
    const ScriptRunner::Lines result = run<ScriptRunner::Lines>(
        [name, fields, limit](ScriptRunner &r) { return r.formatPrivate(name, fields, limit); }, aborted, limit);
    if (result.aborted)
        m_skipCalls = true;
    return result.lines;
}

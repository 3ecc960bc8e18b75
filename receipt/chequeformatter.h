#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Named text fields handed to a layout script function.
using ChequeFields = QMap<QString, QString>;

class ScriptRunner;
class QThread;

// Turns field sets into receipt lines through a layout script. The default
// script is compiled in; a delivered script runs in the same global object
// after it, so it may use the default helpers.
//
// Every load and every call runs under a time limit: a script that loops is
// aborted, a load that was aborted counts as rejected, and after one aborted
// call the rest of the print job gets no lines from the script. The engine
// runs on a thread of its own, so a loop that gives the engine no chance to
// stop (an empty loop body) is still stopped without processing the
// caller's events, and a script that cannot be stopped at all never holds
// the caller beyond its limit: the formatter then gives no more lines.
class ChequeFormatter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultLoadLimitMs = 2000;
    static constexpr int kDefaultCallLimitMs = 200;
    static const char *const kDefaultScriptPath;

    explicit ChequeFormatter(QObject *parent = nullptr, const QString &script = QString());
    ~ChequeFormatter() override;

    // False (and the default script loaded again) for an empty or rejected text.
    bool loadScript(const QString &script);
    bool loadScriptPrivate(const QString &script);
    void loadDefaultScript();
    bool initExternalMethod(const QString &name);
    void setCharactersPerLine(int count);

    QStringList formatBeforeGoods(const ChequeFields &fields);
    QStringList formatGoods(const ChequeFields &fields);
    QStringList formatAfterGoods(const ChequeFields &fields);
    QStringList formatFooter(const ChequeFields &fields);
    QStringList formatPrivate(const QString &name, const ChequeFields &fields);

    // A new print job lets the script run again after an aborted call.
    void beginPrintJob() { m_skipCalls = false; }
    bool isSkippingCalls() const { return m_skipCalls; }
    void setTimeLimits(int loadMs, int callMs);

    // The script could not be stopped; every later call gives nothing.
    bool isBroken() const { return m_broken; }

private:
    template <typename R>
    R run(const std::function<R(ScriptRunner &)> &job, const R &failed, int waitMs);
    // Queues a job whose outcome nobody waits for; the jobs after it wait
    // for it in turn, the next waited one also the job's own waitMs.
    void post(const std::function<void(ScriptRunner &)> &job, int waitMs);

    QThread *m_thread = nullptr;
    ScriptRunner *m_runner = nullptr;
    int m_loadLimitMs = kDefaultLoadLimitMs;
    int m_callLimitMs = kDefaultCallLimitMs;
    bool m_skipCalls = false;
    bool m_broken = false;
    // What the jobs posted since the last waited one may take together.
    int m_postedMs = 0;
};

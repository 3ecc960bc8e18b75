#pragma once

#include "cardpayment/cardpaymentengine.h"

#include <QProcess>
#include <QTimer>

class QTextCodec;

// A card engine whose every operation runs an outside program once and
// reads the files it leaves: the program's start, an optional watchdog, the
// terminate request followed by a kill, and the reading of those files.
class ProgramCardPayment : public CardPaymentEngine
{
    Q_OBJECT

public:
    // The program, the folder it runs in (or is found in), its response file
    // and its slip file: string parameters 1 to 4; 5 is the files' codec.
    struct Files
    {
        QString program;
        QString directory;
        QString response;
        QString slip;
        // What the log says when the host aborts and when the cashier
        // leaves the terminal's page.
        QString abortNote;
        QString pageLeftNote;
    };

    ~ProgramCardPayment() override;

    bool inProcess() override;
    // 1: the program runs in a terminal window (non-zero).
    void setNumericParameter(int id, int value) override;
    void setStringParameter(int id, const QString &value) override;
    bool getReceipts(QStringList &slips) override;
    // The terminate request, then the kill.
    void abortProcess() override;
    // The program has its own window: the answer is only logged.
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) override;
    bool terminalWindow() const { return m_terminalWindow; }

    // Watchdog interval in ms (0: none; the operation limit unless set);
    // tests shorten it and the kill delay.
    int watchdogInterval() const { return m_watchdog.interval(); }
    void setWatchdogInterval(int ms) { m_watchdog.setInterval(ms); }
    void setKillDelay(int ms) { m_killTimer.setInterval(ms); }

    // The named codec, or KOI8-R when there is none of that name.
    static QTextCodec *codecOrDefault(const QString &name);
    // The most of a response or slip file that is read.
    static constexpr qint64 kMaxFileBytes = 1 << 20;
    // What the cashier reads when the watchdog ended the program.
    static QString timeLimitText();

protected:
    ProgramCardPayment(const QString &category, const QString &className, const Files &files, QObject *parent);

    void note(int level, const QString &text, const char *function) const;
    // Starts the program and waits (bounded) for it to come up; the caller
    // judges the outcome by startError() and the process state.
    void launch(const QString &program, const QStringList &args, const QString &workingDirectory);
    // The error of the current start (Qt keeps an earlier run's otherwise).
    QProcess::ProcessError startError() const { return m_error; }
    QProcess::ProcessState processState() const { return m_process.state(); }
    QString processErrorText() const { return m_process.errorString(); }
    void startWatchdog();
    // The terminate request; a program deaf to it is killed after the delay.
    void terminate();
    // The watchdog ended the current run.
    bool timedOut() const { return m_timedOut; }
    // The waiting page shown while the program runs.
    void showWaitScreen();
    // The file's bytes; false, logged with the texts given, when it is
    // missing or cannot be opened. At most kMaxFileBytes are read; the rest
    // is left with one log line.
    bool readFile(const QString &path, QByteArray *bytes, const QString &missing, const QString &unreadable,
                  const char *function) const;
    QString decode(const QByteArray &bytes) const;

    // The program has ended (the watchdog and the kill are stopped).
    virtual void programFinished(int exitCode, QProcess::ExitStatus exitStatus) = 0;
    // The run is over its time: by default the terminate request.
    virtual void watchdogFired() { terminate(); }
    // Parameter 5 set another codec.
    virtual void codecChanged() {}

    bool m_terminalWindow = false;
    Files m_files;
    QStringList m_slips;

private:
    QString m_category;
    QString m_className;
    QProcess m_process;
    QProcess::ProcessError m_error = QProcess::UnknownError;
    QTextCodec *m_codec = nullptr;
    QTimer m_watchdog;
    QTimer m_killTimer;
    bool m_timedOut = false;
};

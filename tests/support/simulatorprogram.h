#pragma once

#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

// A device simulator program behind a symbolic link: a device path that
// stays while the device goes away (the program killed) and comes back.
class SimulatorProgram
{
public:
    SimulatorProgram(const QString &program, const QString &link) : m_program(program), m_link(link) {}
    ~SimulatorProgram() { kill(); }

    // Starts the program with --answer-delay and points the link at its terminal.
    bool start(int answerDelayMs)
    {
        m_process.start(m_program, {QStringLiteral("--answer-delay"), QString::number(answerDelayMs)});
        if (!m_process.waitForStarted(5000) || !testsupport::waitFor([this] { return m_process.canReadLine(); }, 5000))
            return false;
        const QString path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        QFile::remove(m_link);
        return QFile::link(path, m_link);
    }
    // SIGKILL: nothing of the device is left.
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QString m_program;
    QString m_link;
    QProcess m_process;
};

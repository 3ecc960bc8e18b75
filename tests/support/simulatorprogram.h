#pragma once

#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

// A device simulator program behind a symbolic link: a device path that
// stays while the device goes away (the program killed) and comes back.
// The program keeps its terminal's link in a temporary folder of this
// object's own, so a program killed outright leaves nothing behind.
class SimulatorProgram
{
public:
    SimulatorProgram(const QString &program, const QString &link, const QStringList &arguments = QStringList())
        : m_program(program), m_link(link), m_arguments(arguments)
    {
    }
    ~SimulatorProgram() { kill(); }

    // Starts the program with --answer-delay and points the link at its
    // terminal in one step.
    bool start(int answerDelayMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_temporary.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(m_program,
                        m_arguments + QStringList{QStringLiteral("--answer-delay"), QString::number(answerDelayMs)});
        if (!m_process.waitForStarted(5000) || !testsupport::waitFor([this] { return m_process.canReadLine(); }, 5000))
            return false;
        const QString path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        const QString next = m_link + QStringLiteral(".next");
        QFile::remove(next);
        return QFile::link(path, next) && std::rename(QFile::encodeName(next), QFile::encodeName(m_link)) == 0;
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
    QStringList m_arguments;
    testsupport::ScratchDir m_temporary;
    QProcess m_process;
};

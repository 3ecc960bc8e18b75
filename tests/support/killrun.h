#pragma once

// One run of a writer process that the kill tests stop with SIGKILL at a
// random moment. The writer prints "ready N" once it has restored the
// number N, then the number of each record it has committed, one a line.

#include "support/processnote.h"

#include <QByteArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QThread>

namespace killrun {

struct Run
{
    QString failure;       // empty when the writer was started and killed
    bool ready = false;    // it printed "ready N"
    qint64 restored = -1;  // that N
    qint64 announced = -1; // its last committed number; -1 when none
};

// Kills some writers while they start and recover, the others while they
// save: after their first save or at once after recovery, then up to
// maxSleepUs later.
inline Run killAtRandom(const QString &program, const QStringList &arguments, QRandomGenerator &random,
                        int maxSleepUs)
{
    Run run;
    QProcess writer;
    writer.start(program, arguments);
    testsupport::notePid(writer);
    if (!writer.waitForStarted(5000)) {
        run.failure = QStringLiteral("the writer did not start");
        return run;
    }
    QByteArray output;
    const int moment = random.bounded(8);
    const int linesBefore = moment == 0 ? 0 : moment < 4 ? 1 : 2;
    while (output.count('\n') < linesBefore && writer.waitForReadyRead(5000))
        output += writer.readAllStandardOutput();
    QThread::usleep(random.bounded(maxSleepUs));
    writer.kill();
    if (!writer.waitForFinished(5000) || writer.exitStatus() != QProcess::CrashExit) {
        run.failure = QStringLiteral("the writer stopped by itself: ") + QString::fromLocal8Bit(writer.readAllStandardError());
        return run;
    }
    // Everything announced before the kill is in the pipe.
    output += writer.readAllStandardOutput();
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("ready ")) {
            run.ready = true;
            run.restored = line.mid(6).toLongLong();
        } else if (!line.isEmpty()) {
            run.announced = line.toLongLong();
        }
    }
    return run;
}

} // namespace killrun

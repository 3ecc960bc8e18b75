#pragma once

// Shared by the record-file tests: a scratch folder whose program log is
// captured, and one-value records written and read through a store.

#include "core/basestoring.h"
#include "core/logwriter.h"
#include "support/testsupport.h"

#include <QDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace storagetest {

class LoggedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir(QStringLiteral("log"));
        LogWriter::setDirectory(dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    QByteArray log() const { return testsupport::readAll(dir.file(QStringLiteral("log/vendra.log"))); }

    testsupport::ScratchDir dir;
};

template <typename Value>
bool writeRecord(BaseStoring &store, const Value &value)
{
    if (!store.beginWrite())
        return false;
    store.writeStream() << value;
    return store.endWrite();
}

// The value read back, or a marker text when there is no record or it is damaged.
template <typename Value>
Value readRecord(BaseStoring &store)
{
    if (!store.beginRead())
        return Value("<no record>");
    Value value;
    store.readStream() >> value;
    const bool ok = store.readStream().status() == QDataStream::Ok;
    store.endRead();
    return ok ? value : Value("<damaged>");
}

// Runs body in a forked child that sees a full disk (no file may grow past
// limit bytes; setFull(false) lifts that) and returns the child's exit
// code, or -1 when it did not exit normally.
inline int runOnFullDisk(rlim_t limit, const std::function<int(const std::function<void(bool)> &setFull)> &body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN); // writes fail with EFBIG instead
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        const auto setFull = [&](bool full) {
            rlimit l = original;
            l.rlim_cur = full ? limit : original.rlim_max;
            setrlimit(RLIMIT_FSIZE, &l);
        };
        setFull(true);
        _exit(body(setFull));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace storagetest

#pragma once

// The file backend of a child process a kill test stops at a chosen step:
// once armed, it counts the changes that end the save of a record (the
// rename of a replaced file, the removal of a record file's older index)
// and kills the process (SIGKILL) the moment the chosen one has been made,
// after printing "killed N". Between two of them the files hold what the
// earlier one left (what a save writes before its end is never read), so
// killing after each of them stops the operation at each of its steps: kill
// after step 1, 2, ... until a run ends without being killed.

#include "core/filebackend.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace killrun {

class KillingBackend : public FileBackend
{
public:
    // 0 never kills; steps() still counts.
    explicit KillingBackend(int killAfter) : m_killAfter(killAfter) {}

    void arm() { m_armed = true; }
    int steps() const { return m_steps; }

    bool rename(const QString &from, const QString &to) override { return step(FileBackend::rename(from, to)); }
    bool remove(const QString &path) override { return step(FileBackend::remove(path)); }

private:
    bool step(bool result)
    {
        if (!m_armed)
            return result;
        if (++m_steps == m_killAfter) {
            std::printf("killed %d\n", m_steps);
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
        return result;
    }

    int m_killAfter;
    int m_steps = 0;
    bool m_armed = false;
};

} // namespace killrun

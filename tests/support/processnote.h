#pragma once

#include <QProcess>

namespace testsupport {

// Notes a started process in the run's pids folder as testsupport::notePid
// does, by the environment it was given: one without MONGOC_DISABLE_SHM is
// noted as one that may leave libmongoc's counters in /dev/shm, the only
// ones the run's end looks for (others' processes take the same pids while a
// run goes on).
void notePid(const QProcess &process);

} // namespace testsupport

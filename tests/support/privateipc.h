#pragma once

// System V keys come from the inode of a file in the temporary folder. A
// program killed in a test leaves its segment and semaphores behind under
// such a key, and once its folder is removed a new file may reuse the inode
// and meet them: a test of the single-instance guard then sees a stranger's
// marker or waits on its lock. Tests that run the guard, in process or in
// the programs they start, take an IPC namespace of their own where the
// system allows it (as root, say); elsewhere they share the machine's.

#include <sched.h>

namespace testsupport {

inline bool usePrivateIpc()
{
    return ::unshare(CLONE_NEWIPC) == 0;
}

} // namespace testsupport

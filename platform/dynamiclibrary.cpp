/*
 * Wraps the POSIX loader so that the reason for a failure can be fetched afterwards as text. Load,
 * lookup and release each start by clearing the thread's earlier refusal; a bad argument then
 * leaves a new one, while a valid call goes on to the loader. Ask lastLibraryError() on the same
 * thread, before the next such call.
 */
#include "platform/dynamiclibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {
// Our own refusals; dlerror() covers the loader's failures.
thread_local QString t_pendingError;
}

namespace platform {

LibraryHandle loadLibrary(const QString &absolutePath)
{
    t_pendingError.clear();
    if (absolutePath.isEmpty() || !QDir::isAbsolutePath(absolutePath)) {
        t_pendingError = QStringLiteral("%1: not an absolute path").arg(absolutePath);
        return nullptr;
    }
    dlerror(); // drop a stale message
    // RTLD_NOW makes an unresolved function fail here rather than at its first use; RTLD_LOCAL
    // keeps the symbols out of later libraries' lookups.
    return dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
}

void *librarySymbol(LibraryHandle handle, const char *name)
{
    t_pendingError.clear();
    if (!handle || !name) {
        t_pendingError = QStringLiteral("no library or no symbol name");
        return nullptr;
    }
    dlerror();
    return dlsym(handle, name);
}

bool freeLibrary(LibraryHandle handle)
{
    t_pendingError.clear();
    if (!handle) {
        t_pendingError = QStringLiteral("no library");
        return false;
    }
    dlerror();
    return dlclose(handle) == 0;
}

bool lastLibraryError(QString *text)
{
    if (!t_pendingError.isEmpty()) {
        *text = t_pendingError;
        t_pendingError.clear();
        return true;
    }
    const char *message = dlerror();
    if (!message)
        return false;
    *text = QString::fromLocal8Bit(message);
    return true;
}

} // namespace platform

#pragma once

#include <QString>

// Loading shared libraries at run time. Only absolute paths are accepted, so
// a library is never picked up from a search path.
namespace platform {

using LibraryHandle = void *;

// nullptr on failure; the reason is then in lastLibraryError().
LibraryHandle loadLibrary(const QString &absolutePath);
void *librarySymbol(LibraryHandle handle, const char *name);
bool freeLibrary(LibraryHandle handle);

// The message of the calling thread's last failed call above, once; false
// when there is none to give.
bool lastLibraryError(QString *text);

} // namespace platform

#pragma once

#include <QString>

// Stateless helpers; callable from any thread.
namespace misc {

// Files and folders.
bool makePath(const QString &folder);
QString rotateFile(const QString &folder, const QString &name, const QString &extension);
bool fileExists(const QString &path);
QString getFileHash(const QString &path);
// Writes all of data to the descriptor, again after an interruption;
// false when the system took less (errno tells why).
bool writeWhole(int fd, const char *data, qint64 size);

} // namespace misc

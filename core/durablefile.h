#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;
class QIODevice;

// Small helpers that make file changes survive a crash or a power cut.
// Everything here is synchronous and thread-safe (no shared state).
class DurableFile
{
public:
    // Flushes Qt's buffer and forces the file's data to the disk.
    // The file must be open for writing.
    static bool syncFile(QFile &file);

    // Flushes Qt's buffer of a file open for writing and starts writing what
    // it holds to the disk without waiting (where the system offers that),
    // so that work done before the file is synced overlaps the disk's. A
    // hint only: the file must still be synced. Other devices are left as
    // they are.
    static void startWriteBack(QIODevice &device);

    // Forces an existing file, named by path, to the disk.
    static bool syncPath(const QString &path);

    // Forces a folder's entries (creations, renames, removals) to the disk.
    static bool syncFolder(const QString &folder);

    // Who may read a replaced file: its owner only (a new file 0600, an old
    // one loses the group's and others' rights), or, for a file an outside
    // program reads, the rights the old file had (a new one 0644).
    enum Rights { OwnerOnly, KeepShared };

    // Replaces the whole file at path: the writer fills a temporary file in
    // the same folder, which is then fsync'ed and renamed over path, and
    // the folder is fsync'ed. A false result (from the writer or from any
    // step) leaves the old file untouched; error then says why.
    static bool replaceFile(const QString &path, const std::function<bool(QIODevice &)> &writer,
                            QString *error = nullptr, Rights rights = OwnerOnly);
    static bool replaceFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                            Rights rights = OwnerOnly);

    enum AsideMode { CopyAside, MoveAside };

    // Keeps damaged files for later inspection: copies (or moves) those of
    // files that exist into a new time-stamped subfolder of the folder of
    // the first one ("damaged_yyyyMMdd_hhmmss_zzz") and logs it at the
    // critical level with reason. Returns the subfolder, or an empty text
    // when no file could be kept (also logged at the critical level).
    static QString setAside(const QStringList &files, const QString &reason, AsideMode mode = CopyAside);

    // The prefix of the subfolders made by setAside.
    static QString asidePrefix();
};

#pragma once

#include <QString>

#include <sys/types.h>

// The file operations that change what the record stores keep on the disk:
// opening (with creation or truncation), writing, truncating, syncing,
// renaming and removing. Every store makes these changes through the
// installed backend; reading goes through QFile as usual.
//
// The default is the plain system calls on descriptors. A test installs a
// backend that also models what a power cut would leave of each change. A
// descriptor handed out by any backend is a real one, so callers may read
// from it and hand it to the system for hints (write-back).
class FileBackend
{
public:
    virtual ~FileBackend() = default;

    // open(2) with flags and mode; a descriptor, or -1 with errno set.
    virtual int open(const QString &path, int flags, mode_t mode);
    // One write(2) at the descriptor's position: the bytes written (maybe
    // fewer than asked) or -1 with errno set. EINTR is retried.
    virtual qint64 write(int fd, const char *data, qint64 size);
    virtual bool truncate(int fd, qint64 size);
    // fsync(2); on a folder's descriptor it makes its entries durable.
    virtual bool sync(int fd);
    virtual bool setPermissions(int fd, mode_t mode);
    virtual bool close(int fd);
    virtual bool rename(const QString &from, const QString &to);
    virtual bool remove(const QString &path);

    // The backend in use; never null.
    static FileBackend &current();
    // Installs backend (null: the plain system calls again) and returns the
    // one it replaces. Not meant to be switched while stores are writing.
    static FileBackend *install(FileBackend *backend);
    // The plain system calls.
    static FileBackend &system();
};

#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

class FileBackend;

// A file written through the installed FileBackend: a write-only device
// whose writes are gathered in memory and handed to the backend in large
// blocks (when the buffer fills, on flush, sync and close), so a stream of
// small values costs no call into the backend each.
//
// An error of any step sticks: later writes fail, and error() tells the
// system's reason. The descriptor is closed by close() or the destructor.
class BackendFile : public QIODevice
{
public:
    static constexpr int kBufferSize = 64 * 1024;

    BackendFile() = default;
    explicit BackendFile(const QString &path) : m_path(path) {}
    ~BackendFile() override;

    void setFileName(const QString &path) { m_path = path; }
    QString fileName() const { return m_path; }

    // Opens the file for writing with open(2) flags (O_WRONLY is implied;
    // O_CREAT, O_EXCL and O_TRUNC as needed) and gives it the mode, a file
    // that existed included (open(2) alone keeps its old rights). Owner-only
    // unless asked otherwise: the records hold card numbers, names and codes.
    bool create(int flags, mode_t mode = 0600);
    // Writes what is buffered; false after any error.
    bool flush();
    // Writes what is buffered and forces the file to the disk.
    bool sync();
    bool truncate(qint64 size);
    bool setPermissions(mode_t mode);
    // Writes what is buffered and closes; error() says whether all of it
    // reached the file.
    void close() override;
    // Closes (writing nothing more) and removes the file.
    bool remove();

    int handle() const { return m_fd; }
    // The errno of the first failed step, 0 while all went well.
    int error() const { return m_error; }
    void unsetError();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const char *step);

    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_buffer;
};

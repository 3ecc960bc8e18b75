#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;
class QTcpSocket;

namespace exchange {

// Moves files between the desk and the back office's file server over TCP.
// A request is "LXFTM1.0", a 4-byte little-endian length and that much XML
// ("download" with its "token", or an empty "upload"); file contents and the
// server's upload answer travel as sized blocks (4-byte little-endian size,
// then the bytes). Each transfer is one blocking job in the global thread
// pool; its end comes back on the loader's thread as a signal.
class Loader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    // A transfer as a whole may take twice the time-out and as long again as
    // its bytes need at this rate: a file server dripping a byte now and then
    // is given up after about two time-outs, a large file on a working line
    // never; a silent one still at its first wait's time-out.
    static constexpr qint64 kMinimumBytesPerSecond = 64 * 1024;
    // A wait looks this often whether the transfer is to stop.
    static constexpr int kStopPollMs = 100;
    static constexpr int kPieceSize = 1024;
    // The server's answer to an upload is a token, never more than this.
    static constexpr quint32 kMaxUploadAnswer = 64 * 1024;

    explicit Loader(QObject *parent = nullptr);
    // Stops a running transfer and waits for its job, which uses this object.
    ~Loader() override;

    // Every running and later transfer ends at once, failed, its socket
    // aborted (the desk's exit).
    void stop();
    // A transfer's job is running.
    bool isTransferring() const;

    void setStoragePath(const QString &folder);
    QString storagePath() const;
    QString lastError() const;
    QString token() const;
    QString downloadedFile() const;

    // Limit of connecting, of each write and of each wait for bytes; the
    // transfer as a whole is bounded by it too (kMinimumBytesPerSecond).
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Seams for tests: the clock that names downloaded files and the host
    // name look-up.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setHostLookup(std::function<QHostInfo(const QString &)> lookup) { m_lookup = std::move(lookup); }
    // Free bytes of a folder; a download never grows beyond them.
    void setFreeSpace(std::function<qint64(const QString &)> query) { m_freeSpace = std::move(query); }

    // An address text as it is, else the host name's first IPv4 address by
    // the look-up; null when there is none.
    QHostAddress hostAddress(const QString &host);

    // The job bodies; they block.
    bool threadedDataLoad(const QString &host, quint16 port, const QString &token);
    bool threadedDataUpload(const QString &host, quint16 port, const QString &filename);

    // The request bytes of a download and of an upload.
    static QByteArray downloadRequest(const QString &token);
    static QByteArray uploadRequest();

public slots:
    void slotDownload(const QString &host, quint16 port, const QString &token);
    void slotUpload(const QString &host, quint16 port, const QString &filename);

signals:
    void signalDownloadFinished(bool result, const QString &info);
    void signalUploadFinished(bool result, const QString &info);

private slots:
    void slotDataLoadFinished();
    void slotDataUploadFinished();

private:
    // The whole of one transfer: when it began and how many bytes moved.
    struct Transfer
    {
        QElapsedTimer clock;
        qint64 moved = 0;
    };

    int m_timeout = kDefaultTimeoutMs;
    std::atomic<bool> m_stopRequested{false};
    QString m_storageDir = QStringLiteral(".");
    QString m_token;
    QString m_downloadedFile;
    QString m_lastError;
    QFutureWatcher<bool> m_downloadWatcher;
    QFutureWatcher<bool> m_uploadWatcher;
    mutable QMutex m_mutex;
    std::function<QDateTime()> m_clock;
    std::function<QHostInfo(const QString &)> m_lookup;
    std::function<qint64(const QString &)> m_freeSpace;

    bool connect(QTcpSocket &socket, const QString &host, quint16 port);
    QHostAddress resolveIPv4Address(const QString &host);
    bool writeData(QTcpSocket &socket, Transfer &transfer, const QByteArray &bytes);
    // Reads one sized block, exactly its size, into out; a size above
    // maxSize is refused before anything is read.
    bool readData(QTcpSocket &socket, Transfer &transfer, QIODevice &out, qint64 maxSize);

    void fail(const QString &text, const QString &source);
    void setLastError(const QString &text);
    bool waitForBytes(QTcpSocket &socket, Transfer &transfer, qint64 count);
    // One wait of the socket (wait is given the milliseconds of one slice):
    // false, with the error set and the socket aborted, when it fails, its
    // time-out or the transfer's bound passes, or the loader stops.
    bool waitWithin(QTcpSocket &socket, Transfer &transfer, const std::function<bool(int)> &wait,
                    const QString &expired, const QString &source);
};

} // namespace exchange

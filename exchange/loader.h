#pragma once

#include <QDateTime>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QObject>
#include <QString>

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
    static constexpr int kPieceSize = 1024;
    // The server's answer to an upload is a token, never more than this.
    static constexpr quint32 kMaxUploadAnswer = 64 * 1024;

    explicit Loader(QObject *parent = nullptr);
    // Waits for a running transfer: its job uses this object.
    ~Loader() override;

    void setStoragePath(const QString &folder);
    QString storagePath() const;
    QString lastError() const;
    QString token() const;
    QString downloadedFile() const;

    // Limit of connecting, of each write and of each wait for bytes.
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
    int m_timeout = kDefaultTimeoutMs;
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
    bool writeData(QTcpSocket &socket, const QByteArray &bytes);
    // Reads one sized block, exactly its size, into out; a size above
    // maxSize is refused before anything is read.
    bool readData(QTcpSocket &socket, QIODevice &out, qint64 maxSize);

    void fail(const QString &text, const QString &source);
    void setLastError(const QString &text);
    bool waitForBytes(QTcpSocket &socket, qint64 count);
};

} // namespace exchange

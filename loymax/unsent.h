#pragma once

#include "loymax/client.h"
#include "loymax/unsententry.h"

#include "core/unsentfile.h"

#include <QObject>
#include <QTimer>

namespace loymax {

// Confirmations and cancellations on their way to the service: kept in
// "unsent.dat" and sent oldest first, one at a time, with a client of its
// own, until the service takes or refuses them.
class Unsent : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kMagic = 0x504F534C; // "POSL"
    static constexpr quint8 kFileVersion = 1;
    // An entry kept after more failed sends than this is dropped.
    static constexpr quint16 kMaxRetries = 64000;
    static constexpr int kDefaultDelayMs = 300000;

    explicit Unsent(QObject *parent = nullptr);
    ~Unsent() override;

    // The queue's own client, configured like the dialogue's.
    Client &client() { return m_client; }

    // Loads "unsent.dat" from the folder (a missing or damaged file is
    // replaced by an empty one).
    void setStoragePath(const QString &folder);
    // Queues the request, writes the file and tries to send at once.
    void append(const RootRequest &request);
    void setDelay(int seconds);
    int delay() const { return m_timer.interval(); }
    void sendHead();

    const QList<UnsentEntry> &entries() const { return m_file.requests(); }
    QString filePath() const { return m_file.filePath(); }

signals:
    // "unsent.dat" could not be written; the queue goes on in memory.
    void signalWriteError(const QString &path);

public slots:
    void slotTimer();
    void slotRequestFinished(const loymax::RootResponse &response, loymax::ErrorType error);

private:
    bool write();
    void log(const QString &text, const char *function) const;

    UnsentFile<UnsentEntry> m_file{kMagic, kFileVersion};
    Client m_client;
    QTimer m_timer;
};

} // namespace loymax

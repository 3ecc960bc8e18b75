#pragma once

#include "manzana/client.h"
#include "manzana/unsentrequest.h"

#include "core/unsentfile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

namespace manzana {

// The cheques the module could not deliver at once, kept in "unsent.dat"
// and delivered later, oldest first, with a client of its own.
class Unsent : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 kMagic = 0x504F534D; // "POSM"

    explicit Unsent(QObject *parent = nullptr);
    ~Unsent() override;

    Client &client() { return m_client; }
    void setOrgName(const QString &name) { m_orgName = name; }
    void setDelay(int seconds) { m_timer.setInterval(seconds * 1000); }
    void setKeepDays(qint8 days) { m_keepDays = days; }
    void setMaxRetries(quint16 retries) { m_maxRetries = retries; }
    // The clock of the ages; the system's local time unless a test sets one.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void setPath(const QString &folder);
    bool append(const ChequeRequest<> &request);

    const QList<UnsentRequest> &entries() const { return m_file.requests(); }
    // From the start of a delivery until its result is taken.
    bool isSending() const { return m_sending; }
    QString filePath() const { return m_file.filePath(); }
    int delay() const { return m_timer.interval(); }

signals:
    void signalWriteError(const QString &path);

public slots:
    void slotTimer();
    void slotFunctionFinished();

private:
    UnsentFile<UnsentRequest> m_file{kMagic, 1};
    QString m_orgName;
    Client m_client;
    QTimer m_timer;
    QFutureWatcher<int> m_watcher;
    // The delivery's thread ends before its finished signal is handled; in
    // between the head is still queued and must not go out again.
    bool m_sending = false;
    quint16 m_maxRetries = 64000;
    qint8 m_keepDays = 7;
    QString m_logCategory = QStringLiteral("ManzanaUnsent");
    std::function<QDateTime()> m_clock;

    QDateTime now() const;
    bool write();
    void log(const QString &text, const char *function) const;
};

} // namespace manzana

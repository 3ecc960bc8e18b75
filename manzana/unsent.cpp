#include "manzana/unsent.h"

#include "core/logwriter.h"

#include <QtConcurrent>

namespace manzana {

Unsent::Unsent(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(300000);
    connect(&m_timer, &QTimer::timeout, this, &Unsent::slotTimer);
    connect(&m_watcher, &QFutureWatcher<int>::finished, this, &Unsent::slotFunctionFinished);
}

Unsent::~Unsent()
{
    // A silent server with no receive limit would block the wait for ever.
    if (m_watcher.isRunning())
        m_client.abort();
    m_watcher.waitForFinished();
}

QDateTime Unsent::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void Unsent::log(const QString &text, const char *function) const
{
    logMessage(m_logCategory, LOG_DEBG, text, QLatin1String(function));
}

bool Unsent::write()
{
    if (m_file.save())
        return true;
    emit signalWriteError(m_file.filePath());
    return false;
}

void Unsent::setPath(const QString &folder)
{
    if (!m_file.open(QStringLiteral("unsent.dat"), folder))
        emit signalWriteError(m_file.filePath());
}

bool Unsent::append(const ChequeRequest<> &request)
{
    log(QStringLiteral("queue_.size: %1 requestId: %2").arg(m_file.requests().size()).arg(request.requestId()),
        "manzana::Unsent::append");
    m_file.requests().append({request, m_orgName, 0, now()});
    return write();
}

void Unsent::slotTimer()
{
    const char *function = "manzana::Unsent::slotTimer";
    for (;;) {
        if (m_sending)
            return;
        auto &queue = m_file.requests();
        if (queue.isEmpty()) {
            m_timer.start();
            return;
        }
        const UnsentRequest &head = queue.first();
        const qint64 age = head.queued.date().daysTo(now().date());
        log(QStringLiteral("queue_.head.date: %1 age: %2")
                .arg(head.queued.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")))
                .arg(age),
            function);
        if (age > m_keepDays || head.retries > m_maxRetries) {
            log(QStringLiteral("Max retry count exceeded or store date expired. Remove from queue."), function);
            queue.removeFirst();
            write();
            continue;
        }
        UnsentRequest entry = head;
        m_sending = true;
        m_watcher.setFuture(QtConcurrent::run([this, entry]() mutable {
            m_client.setOrgName(entry.orgName);
            entry.request.setDateTime(entry.queued);
            const int result = m_client.processStoredCheque(entry.request);
            return result;
        }));
        return;
    }
}

void Unsent::slotFunctionFinished()
{
    const char *function = "manzana::Unsent::slotFunctionFinished";
    m_sending = false;
    const int result = m_watcher.result();
    auto &queue = m_file.requests();
    if (queue.isEmpty())
        return;
    if (result == Client::Done) {
        log(QStringLiteral("SUCCESS"), function);
        queue.removeFirst();
        write();
        slotTimer();
    } else if (result == Client::ConnectionError || result == Client::TransportError) {
        log(QStringLiteral("CONNECTION|TRANSPORT_ERROR"), function);
        if (queue.first().retries < 0xFFFF)
            ++queue.first().retries;
        write();
        m_timer.start();
    } else {
        log(QStringLiteral("LOGICAL|UNKNOWN_ERROR"), function);
        queue.removeFirst();
        write();
        m_timer.start();
    }
}

} // namespace manzana

/*
 * Works off a queue stored in a file, one request at a time. append and the timer lead to
 * slotTimer, which sends the head; slotRequestFinished then removes the head or counts a failure,
 * saves, and goes on or waits. The answer carries no link to its entry, so the entry being sent
 * must remain first until the client has finished.
 */
#include "loymax/unsent.h"

#include "core/logexcerpt.h"
#include "core/logwriter.h"

namespace loymax {

namespace {

const QString kCategory = QStringLiteral("LoymaxUnsent");

} // namespace

Unsent::Unsent(QObject *parent)
    : QObject(parent)
    , m_client(this)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &Unsent::slotTimer);
    connect(&m_client, &Client::requestFinished, this, &Unsent::slotRequestFinished);
}

Unsent::~Unsent()
{
    // m_timer is destroyed before m_client, so a signal from the dying client must not reach the
    // slots any more.
    m_client.disconnect(this);
}

void Unsent::log(const QString &text, const char *function) const
{
    logMessage(kCategory, LOG_DEBG, text, QLatin1String(function));
}

bool Unsent::write()
{
    if (m_file.save())
        return true;
    emit signalWriteError(m_file.filePath());
    return false;
}

void Unsent::setStoragePath(const QString &folder)
{
    // Put back if opening fails, so the requests already queued are still sent from memory.
    const QList<UnsentEntry> held = m_file.requests();
    if (!m_file.open(QStringLiteral("unsent.dat"), folder)) {
        m_file.requests() = held;
        emit signalWriteError(m_file.filePath());
    }
}

void Unsent::append(const RootRequest &request)
{
    m_file.requests().append(UnsentEntry{request, 0});
    // Saved before sending, so that the request is in the file while its answer is pending. A
    // failed save doesn't stop the sending.
    write();
    slotTimer();
}

void Unsent::setDelay(int seconds)
{
    m_timer.setInterval(qMax(0, seconds) * 1000);
}

void Unsent::sendHead()
{
    if (!m_file.requests().isEmpty())
        m_client.request(m_file.requests().first().request);
}

void Unsent::slotTimer()
{
    const char *function = "loymax::Unsent::slotTimer";
    QList<UnsentEntry> &queue = m_file.requests();
    // Repeats only to drop heads that are out of retries; waiting or sending leaves the loop.
    for (;;) {
        if (queue.isEmpty() || m_client.isRunning()) {
            m_timer.start();
            return;
        }
        log(QStringLiteral("Queue size: %1.").arg(queue.size()), function);
        // A count of 64000 is still sent, 64001 is dropped.
        if (queue.first().retryCount <= kMaxRetries) {
            // No timer runs during a request; slotRequestFinished starts it again or calls
            // slotTimer.
            m_timer.stop();
            sendHead();
            return;
        }
        log(QStringLiteral("Max retry count exceeded. Remove from queue."), function);
        queue.removeFirst();
        write();
    }
}

void Unsent::slotRequestFinished(const RootResponse &response, ErrorType error)
{
    const char *function = "loymax::Unsent::slotRequestFinished";
    QList<UnsentEntry> &queue = m_file.requests();
    bool keep = false;
    switch (error) {
    case SUCCESS:
        log(QStringLiteral("SUCCESS"), function);
        break;
    case TIMEOUT_ERROR:
        log(QStringLiteral("TIMEOUT_ERROR"), function);
        keep = true;
        break;
    case CONNECTION_ERROR:
        log(QStringLiteral("CONNECTION_ERROR"), function);
        keep = true;
        break;
    case TRANSPORT_ERROR:
        log(QStringLiteral("TRANSPORT_ERROR"), function);
        keep = true;
        break;
    case LOGICAL_ERROR:
        log(QStringLiteral("LOGICAL_ERROR (Error %1: %2)")
                .arg(misc::logExcerpt(response.errorCode), misc::logExcerpt(response.errorMessage)),
            function);
        break;
    default:
        log(QStringLiteral("UNKNOWN_ERROR"), function);
        break;
    }
    if (!queue.isEmpty()) {
        // Refused and unknown results leave the queue like a success. The bound below keeps the
        // 16-bit count from wrapping to 0.
        if (!keep)
            queue.removeFirst();
        else if (queue.first().retryCount < 0xFFFF)
            ++queue.first().retryCount;
    }
    write();
    // Only a success sends the next entry at once; after any other result the full delay passes
    // first.
    if (error == SUCCESS)
        slotTimer();
    else
        m_timer.start();
}

} // namespace loymax

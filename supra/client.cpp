/*
 * Carries out one request, reply and commit over a TCP socket and reports the outcome through
 * finish(). startExchange connects, slotSendRequest writes the frame, slotReadData checks the
 * reply, and slotSendCommit answers it and picks the result. The connections in m_exchange last
 * for a single exchange, so once disconnectExchange has run, socket signals no longer drive these
 * steps. One timer guards first the connecting and then the wait for the reply.
 */
#include "supra/client.h"

#include "core/logwriter.h"

#include <QTcpSocket>
#include <QTextCodec>
#include <QtEndian>

namespace supra {

namespace {

QString frameError()
{
    return QString::fromUtf8("Неверный формат протокола обмена.");
}

} // namespace

Client::Client(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket)
{
    // Lets signalFinished pass through queued connections, which need the argument's type
    // registered by name.
    qRegisterMetaType<supra::ErrorType>("supra::ErrorType");
    // One reply frame, the largest there is; Qt reads no further ahead.
    m_socket->setReadBufferSize(kFrameHeaderSize + kMaxReplyLength);
    m_timer.setSingleShot(true);
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, &Client::slotTimeout);
}

// The connections go first, so nothing abort() raises comes back to an object being destroyed. The
// socket has no parent and is released here; deleteLater also holds when a slot called by the
// socket destroys the client.
Client::~Client()
{
    disconnectExchange();
    disconnect(m_afterCommit);
    m_socket->abort();
    m_socket->deleteLater();
}

void Client::setRequest(const Request &request)
{
    // The typed digits and the authorization code stay out of the log.
    logMessage(QStringLiteral("SupraModule"), LOG_DEBG,
               QStringLiteral("TransType: %1, CardNo: %2, Amount: %3, PosCode: %4")
                   .arg(request.transType)
                   .arg(maskedCard(request.cardNo), request.amount.toString(), request.posCode),
               QStringLiteral("supra::Client::setRequest"));
    m_request = request;
}

qint64 Client::unreadBytes() const
{
    return m_socket->bytesAvailable();
}

void Client::startExchange()
{
    // Old connections are cut before abort(), so closing the previous socket session cannot touch
    // the new exchange. The zero length makes the next reply start with its length field.
    disconnectExchange();
    disconnect(m_afterCommit);
    m_deferReports = true;
    m_expectedLength = 0;
    m_socket->abort();
    m_exchange << connect(this, &Client::signalSendCommit, this, &Client::slotSendCommit)
               << connect(m_socket, &QTcpSocket::connected, this, &Client::slotSendRequest)
               << connect(m_socket, &QTcpSocket::readyRead, this, &Client::slotReadData)
               << connect(m_socket, &QTcpSocket::errorOccurred, this, &Client::slotSocketError);
    m_timer.start();
    m_socket->connectToHost(m_address, m_port, QIODevice::ReadWrite);
    m_deferReports = false;
}

void Client::cancel()
{
    m_timer.stop();
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        // Closing first means slotSendCommit finds no connected socket and writes nothing; it then
        // cuts the exchange and reports TRANSPORT_ERROR.
        m_socket->abort();
        // The dialogue that cancels has left its request state before the
        // outcome arrives.
        m_deferReports = true;
        slotSendCommit(false);
        m_deferReports = false;
    }
}

void Client::disconnectExchange()
{
    for (const QMetaObject::Connection &c : qAsConst(m_exchange))
        disconnect(c);
    m_exchange.clear();
}

void Client::finish(ErrorType result)
{
    if (m_deferReports) {
        // An outcome inside startExchange or cancel reaches the dialogue
        // after the event that started or cancelled the exchange.
        QMetaObject::invokeMethod(
            this, [this, result] { emit signalFinished(result); }, Qt::QueuedConnection);
        return;
    }
    emit signalFinished(result);
}

void Client::slotSendRequest()
{
    // Starts the interval afresh: with the default 10000 ms, connecting may take up to 10 seconds
    // and the reply another 10.
    m_timer.start();
    const QByteArray bytes = frame(m_request.payload());
    if (m_socket->write(bytes) != bytes.size()) {
        m_timer.stop();
        disconnectExchange();
        m_errorText = m_socket->errorString();
        finish(CONNECTION_ERROR);
    }
}

// For a broken frame: no commit is sent. A well-framed reply that fails to parse does get a
// rejecting commit. Callers stop the timer first.
void Client::failFrame()
{
    disconnectExchange();
    m_errorText = frameError();
    finish(TRANSPORT_ERROR);
}

// May run several times for one reply. The frame is a four-byte big-endian length, a marker length
// byte of 6, six marker bytes and the payload; m_expectedLength keeps the length between calls,
// and zero means it has not been read yet.
void Client::slotReadData()
{
    if (m_expectedLength == 0) {
        if (m_socket->bytesAvailable() < 4)
            return;
        char length[4];
        m_socket->read(length, 4);
        m_expectedLength = qFromBigEndian<qint32>(length);
        // A length outside the bounds is refused before anything is read
        // or allocated for it.
        if (m_expectedLength < 1 || m_expectedLength > kMaxReplyLength) {
            m_timer.stop();
            failFrame();
            return;
        }
    }
    // The 7 is the marker and its length byte: for a length of 100, reading waits until 107 bytes
    // are there.
    if (m_socket->bytesAvailable() < qint64(m_expectedLength) + 7)
        return;
    m_timer.stop();
    char markerLength = 0;
    if (!m_socket->getChar(&markerLength) || markerLength != 6) {
        failFrame();
        return;
    }
    if (m_socket->read(6) != QByteArray(kMarker)) {
        failFrame();
        return;
    }
    const QByteArray payload = m_socket->read(m_expectedLength);
    if (payload.size() != m_expectedLength) {
        failFrame();
        return;
    }
    const QString text = QTextCodec::codecForName("IBM 866")->toUnicode(payload);
    // Both bounds of a payment are allowed: with a limit of 500.00, 500.00 passes and 500.01 is
    // refused.
    bool parsed = m_reply.parse(text);
    if (parsed && m_request.transType == TRANS_PAYMENT
        && (m_reply.authSumma < CashCurrency(0) || m_reply.authSumma > m_authLimit)) {
        // The service would debit an amount the receipt cannot take: the
        // reply is refused as a malformed one.
        m_reply = Reply();
        parsed = false;
    }
    emit signalSendCommit(parsed);
}

void Client::dropLateData()
{
    m_socket->skip(m_socket->bytesAvailable());
}

void Client::slotSendCommit(bool result)
{
    disconnectExchange();
    dropLateData();
    disconnect(m_afterCommit);
    m_afterCommit = connect(m_socket, &QTcpSocket::readyRead, this, &Client::dropLateData);
    Commit commit;
    commit.result = result;
    const QByteArray bytes = frame(commit.payload());
    const bool written = m_socket->state() == QAbstractSocket::ConnectedState && m_socket->write(bytes) == bytes.size();
    // The order sets the outcome: a rejected reply first, then the service's own error code, then
    // a commit that could not be written. A reply with an error code is still accepted by its
    // commit, and SUCCESS requires the commit to have been written.
    if (!result) {
        m_errorText = frameError();
        finish(TRANSPORT_ERROR);
    } else if (m_reply.resultCode != 0) {
        m_errorText = m_reply.msgStr;
        finish(LOGICAL_ERROR);
    } else if (!written) {
        m_errorText = frameError();
        finish(TRANSPORT_ERROR);
    } else {
        m_errorText.clear();
        finish(SUCCESS);
    }
}

void Client::slotTimeout()
{
    // Reported before the commit, which overwrites m_errorText and reports TRANSPORT_ERROR; the
    // receiver must read errorText() while handling this first signal.
    m_errorText = QString::fromUtf8("Превышено время подключения.");
    finish(TIMEOUT_ERROR);
    slotSendCommit(false);
}

void Client::slotSocketError(QAbstractSocket::SocketError)
{
    m_timer.stop();
    disconnectExchange();
    m_errorText = m_socket->errorString();
    finish(CONNECTION_ERROR);
}

} // namespace supra

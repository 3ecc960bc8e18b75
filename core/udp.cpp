#include "core/udp.h"

#include "core/ipcchannel.h"
#include "core/logwriter.h"

UDP::UDP(IpcChannel *owner, QObject *parent) : UdpEndpoint(parent), m_owner(owner)
{
}

bool UDP::bindPort(const QHostAddress &address, quint16 port, QAbstractSocket::BindMode mode)
{
    disconnect(&m_socket, &QUdpSocket::readyRead, this, &UDP::processRead);
    // A bound socket refuses a second bind; release the old binding first.
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    if (!m_socket.bind(address, port, mode))
        return false;
    connect(&m_socket, &QUdpSocket::readyRead, this, &UDP::processRead, Qt::UniqueConnection);
    return true;
}

bool UDP::send(const QByteArray &datagram)
{
    LogWriter::writeLine(LOG_DEBG, QStringLiteral("UDP::send"), QStringLiteral("socket sent UDP to vendra"));
    return sendTo(datagram, m_peerAddress, m_peerPort);
}

bool UDP::reply(const QByteArray &datagram)
{
    return sendTo(datagram, m_lastSenderAddress, m_lastSenderPort);
}

bool UDP::waitForReadyRead(int msecs)
{
    return m_socket.waitForReadyRead(msecs);
}

void UDP::processRead()
{
    if (!m_socket.hasPendingDatagrams())
        return;
    QByteArray datagram;
    QHostAddress sender;
    quint16 senderPort = 0;
    if (!readPending(datagram, sender, senderPort))
        return;
    // A dropped datagram must not redirect the next reply to its sender.
    if (m_peerFilter && !isPeer(sender))
        return;

    const QHostAddress outerAddress = m_lastSenderAddress;
    const quint16 outerPort = m_lastSenderPort;
    m_lastSenderAddress = sender;
    m_lastSenderPort = senderPort;
    if (m_owner) {
        ++m_handlerDepth;
        m_owner->ipcDatagramReceived(datagram);
        --m_handlerDepth;
    }
    // A datagram read inside another one's handler (a command waiting for
    // its answer) gives the reply target back, so the outer handler answers
    // its own sender.
    if (m_handlerDepth > 0) {
        m_lastSenderAddress = outerAddress;
        m_lastSenderPort = outerPort;
    }
}

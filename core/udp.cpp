#include "core/udp.h"

#include "core/ipcchannel.h"
#include "core/logwriter.h"

UDP::UDP(IpcChannel *owner, QObject *parent) : QObject(parent), m_owner(owner)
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
    return m_socket.writeDatagram(datagram, m_peerAddress, m_peerPort) != -1;
}

bool UDP::reply(const QByteArray &datagram)
{
    return m_socket.writeDatagram(datagram, m_lastSenderAddress, m_lastSenderPort) != -1;
}

bool UDP::waitForReadyRead(int msecs)
{
    return m_socket.waitForReadyRead(msecs);
}

void UDP::processRead()
{
    if (!m_socket.hasPendingDatagrams())
        return;
    const qint64 size = m_socket.pendingDatagramSize();
    QByteArray datagram(static_cast<int>(qMax<qint64>(size, 0)), Qt::Uninitialized);
    QHostAddress sender;
    quint16 senderPort = 0;
    const qint64 read = m_socket.readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
    if (read < 0)
        return;
    datagram.resize(static_cast<int>(read));
    // A dropped datagram must not redirect the next reply to its sender.
    if (m_peerFilter && !sender.isEqual(m_peerAddress, QHostAddress::ConvertV4MappedToIPv4))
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
    // A datagram handled while another handler waits (waitForReadyRead)
    // gives the reply target back, so the outer handler answers its own sender.
    if (m_handlerDepth > 0) {
        m_lastSenderAddress = outerAddress;
        m_lastSenderPort = outerPort;
    }
}

#include "core/udpchannel.h"

UdpChannel::UdpChannel(QObject *parent) : QObject(parent)
{
}

bool UdpChannel::send(const QByteArray &datagram)
{
    return m_socket.writeDatagram(datagram, m_peerAddress, m_peerPort) != -1;
}

void UdpChannel::processRead()
{
    if (!m_socket.hasPendingDatagrams())
        return;
    const qint64 size = m_socket.pendingDatagramSize();
    m_lastDatagram.resize(static_cast<int>(qMax<qint64>(size, 0)));
    const qint64 read =
        m_socket.readDatagram(m_lastDatagram.data(), m_lastDatagram.size(), &m_lastSenderAddress, &m_lastSenderPort);
    m_lastReadOk = read >= 0;
    m_lastDatagram.resize(static_cast<int>(qMax<qint64>(read, 0)));
    if (m_senderFilter && !m_lastSenderAddress.isEqual(m_peerAddress, QHostAddress::ConvertV4MappedToIPv4)) {
        m_lastReadOk = false;
        return;
    }
    if (m_lastReadOk)
        emit dataBlockReady();
}

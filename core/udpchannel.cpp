#include "core/udpchannel.h"

UdpChannel::UdpChannel(QObject *parent) : UdpEndpoint(parent)
{
}

bool UdpChannel::send(const QByteArray &datagram)
{
    // The socket takes a null address for "any" and reports the write done.
    if (m_peerAddress.isNull())
        return false;
    return sendTo(datagram, m_peerAddress, m_peerPort);
}

void UdpChannel::processRead()
{
    if (!m_socket.hasPendingDatagrams())
        return;
    m_lastReadOk = readPending(m_lastDatagram, m_lastSenderAddress, m_lastSenderPort);
    if (m_senderFilter && !isPeer(m_lastSenderAddress)) {
        m_lastReadOk = false;
        return;
    }
    if (m_lastReadOk)
        emit dataBlockReady();
}

/*
 * Sends and receives single datagrams through the one socket and compares a sender with the
 * configured peer.
 */
#include "core/udpendpoint.h"

UdpEndpoint::UdpEndpoint(QObject *parent) : QObject(parent)
{
}

bool UdpEndpoint::sendTo(const QByteArray &datagram, const QHostAddress &address, quint16 port)
{
    return m_socket.writeDatagram(datagram, address, port) != -1;
}

bool UdpEndpoint::readPending(QByteArray &datagram, QHostAddress &sender, quint16 &senderPort)
{
    const qint64 size = m_socket.pendingDatagramSize();
    datagram.resize(static_cast<int>(qMax<qint64>(size, 0)));
    const qint64 read = m_socket.readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
    datagram.resize(static_cast<int>(qMax<qint64>(read, 0)));
    return read >= 0;
}

bool UdpEndpoint::isPeer(const QHostAddress &sender) const
{
    // IPv4 senders may arrive in IPv4-mapped IPv6 form; the conversion lets them equal a peer
    // stored as plain IPv4.
    return sender.isEqual(m_peerAddress, QHostAddress::ConvertV4MappedToIPv4);
}

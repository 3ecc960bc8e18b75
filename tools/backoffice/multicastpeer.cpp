/*
 * Listens to and sends multicast datagrams, with QUdpSocket for the traffic and setsockopt() for
 * the interface, loop-back, TTL and membership. Received datagrams are collected in the readyRead
 * handler, so they appear only while the event loop of the object's thread runs.
 */
#include "multicastpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace backoffice {

namespace {

bool joinOptions(int fd, const QHostAddress &group, const QHostAddress &interfaceAddress, bool join)
{
    const int loop = 1;
    const int ttl = 1;
    in_addr iface{};
    // toIPv4Address() gives host byte order, the socket API wants network order. An address that
    // isn't IPv4 yields 0, which leaves the choice of interface to the system.
    iface.s_addr = htonl(interfaceAddress.toIPv4Address());
    if (setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) != 0
        || setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0
        || setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) != 0)
        return false;
    // Sending to a group needs no membership.
    if (!join)
        return true;
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = htonl(group.toIPv4Address());
    membership.imr_interface = iface;
    return setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
}

} // namespace

MulticastPeer::MulticastPeer(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
        // Drains the queue, since one signal may stand for several datagrams. An empty datagram is
        // recorded too; only a failed read is dropped.
        while (m_socket.hasPendingDatagrams()) {
            QByteArray datagram(int(m_socket.pendingDatagramSize()), '\0');
            const qint64 n = m_socket.readDatagram(datagram.data(), datagram.size());
            if (n >= 0)
                m_datagrams << datagram.left(int(n));
        }
    });
}

bool MulticastPeer::listen(const QHostAddress &group, const QHostAddress &interfaceAddress)
{
    // Binding comes first because the socket has no descriptor for the options before it.
    return m_socket.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)
        && joinOptions(int(m_socket.socketDescriptor()), group, interfaceAddress, true);
}

bool MulticastPeer::send(const QHostAddress &group, quint16 port, const QHostAddress &interfaceAddress,
                         const QByteArray &datagram)
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0)
        || !joinOptions(int(socket.socketDescriptor()), group, interfaceAddress, false))
        return false;
    // True means that the whole datagram was handed to the system, not that anyone received it.
    return socket.writeDatagram(datagram, group, port) == datagram.size();
}

QByteArray MulticastPeer::serviceStarted(const QByteArray &connectionString, const QByteArray &version,
                                         const QByteArray &ip, const QByteArray &port)
{
    // Only the connection string is encoded; the other values go in unchanged and must already be
    // fit for XML.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><vendraServiceStarted version=\"1.0.0.0\">"
           "<connectionString>" + connectionString.toBase64() + "</connectionString><version>" + version
        + "</version><ip>" + ip + "</ip><port>" + port + "</port></vendraServiceStarted>";
}

} // namespace backoffice

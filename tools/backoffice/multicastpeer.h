#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

namespace backoffice {

// The back office's side of the discovery: a listener that joins a group on
// one interface and records the datagrams it hears, and a sender of the
// service's announcements to that group.
class MulticastPeer : public QObject
{
    Q_OBJECT

public:
    explicit MulticastPeer(QObject *parent = nullptr);

    // Binds a port of the system's choice and joins the group there.
    bool listen(const QHostAddress &group, const QHostAddress &interfaceAddress);
    quint16 port() const { return m_socket.localPort(); }
    QList<QByteArray> datagrams() const { return m_datagrams; }

    // Sends one datagram to the group through the interface (loop-back on,
    // TTL 1), from a socket of its own.
    static bool send(const QHostAddress &group, quint16 port, const QHostAddress &interfaceAddress,
                     const QByteArray &datagram);

    // A "vendraServiceStarted" announcement.
    static QByteArray serviceStarted(const QByteArray &connectionString, const QByteArray &version,
                                     const QByteArray &ip, const QByteArray &port);

private:
    QUdpSocket m_socket;
    QList<QByteArray> m_datagrams;
};

} // namespace backoffice

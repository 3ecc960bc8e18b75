#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// What the two UDP transports share: the socket, the peer they send to and
// the origin of the last datagram they took in.
class UdpEndpoint : public QObject
{
    Q_OBJECT

public:
    explicit UdpEndpoint(QObject *parent = nullptr);

    void setPeerAddress(const QHostAddress &address) { m_peerAddress = address; }
    void setPeerPort(quint16 port) { m_peerPort = port; }

    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    QHostAddress lastSenderAddress() const { return m_lastSenderAddress; }
    quint16 lastSenderPort() const { return m_lastSenderPort; }

protected:
    // False only when the socket reports a failed write.
    bool sendTo(const QByteArray &datagram, const QHostAddress &address, quint16 port);
    // Reads the next pending datagram (there must be one); false when the read fails.
    bool readPending(QByteArray &datagram, QHostAddress &sender, quint16 &senderPort);
    bool isPeer(const QHostAddress &sender) const;

    QUdpSocket m_socket;
    quint16 m_peerPort = 0;
    QHostAddress m_peerAddress{QHostAddress::LocalHost};
    quint16 m_lastSenderPort = 0;
    QHostAddress m_lastSenderAddress{QHostAddress::LocalHost};
};

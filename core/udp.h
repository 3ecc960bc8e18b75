#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

class IpcChannel;

// Transport of the interprocess channel: sends to one configured peer,
// receives on a bound port, passes accepted datagrams to its owner and
// answers the sender of the datagram being handled.
class UDP : public QObject
{
    Q_OBJECT

public:
    explicit UDP(IpcChannel *owner, QObject *parent = nullptr);

    void setPeerAddress(const QHostAddress &address) { m_peerAddress = address; }
    void setPeerPort(quint16 port) { m_peerPort = port; }
    // On: only datagrams from the peer address reach the owner.
    void setPeerFilter(bool on) { m_peerFilter = on; }

    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    bool peerFilter() const { return m_peerFilter; }
    QHostAddress lastSenderAddress() const { return m_lastSenderAddress; }
    quint16 lastSenderPort() const { return m_lastSenderPort; }
    quint16 localPort() const { return m_socket.localPort(); }

    // Binds exactly this address, port and mode; a socket bound before is
    // released first.
    bool bindPort(const QHostAddress &address, quint16 port, QAbstractSocket::BindMode mode);
    bool send(const QByteArray &datagram);
    bool reply(const QByteArray &datagram);
    bool waitForReadyRead(int msecs);

public slots:
    void processRead();

private:
    QUdpSocket m_socket;
    quint16 m_peerPort = 0;
    QHostAddress m_peerAddress{QHostAddress::LocalHost};
    quint16 m_lastSenderPort = 0;
    QHostAddress m_lastSenderAddress{QHostAddress::LocalHost};
    IpcChannel *m_owner = nullptr;
    bool m_peerFilter = true;
    int m_handlerDepth = 0;
};

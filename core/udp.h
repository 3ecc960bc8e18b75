#pragma once

#include "core/udpendpoint.h"

#include <QAbstractSocket>

class IpcChannel;

// Transport of the interprocess channel: sends to one configured peer,
// receives on a bound port, passes accepted datagrams to its owner and
// answers the sender of the datagram being handled.
class UDP : public UdpEndpoint
{
    Q_OBJECT

public:
    explicit UDP(IpcChannel *owner, QObject *parent = nullptr);

    // On: only datagrams from the peer address reach the owner.
    void setPeerFilter(bool on) { m_peerFilter = on; }
    bool peerFilter() const { return m_peerFilter; }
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
    IpcChannel *m_owner = nullptr;
    bool m_peerFilter = true;
    int m_handlerDepth = 0;
};

#pragma once

#include "core/udpendpoint.h"

// A datagram channel with a fixed destination. The program only sends
// through it; a caller that binds socket() and connects its readyRead()
// to processRead() gets each accepted datagram announced by dataBlockReady().
class UdpChannel : public UdpEndpoint
{
    Q_OBJECT

public:
    explicit UdpChannel(QObject *parent = nullptr);

    // On: datagrams from other addresses than the peer are not announced.
    void setSenderFilter(bool on) { m_senderFilter = on; }

    QByteArray lastDatagram() const { return m_lastDatagram; }
    bool lastReadOk() const { return m_lastReadOk; }
    QUdpSocket &socket() { return m_socket; }

    bool send(const QByteArray &datagram);

signals:
    void dataBlockReady();

public slots:
    void processRead();

private:
    QByteArray m_lastDatagram;
    bool m_lastReadOk = false;
    bool m_senderFilter = false;
};

#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

// A datagram channel with a fixed destination. The program only sends
// through it; a caller that binds socket() and connects its readyRead()
// to processRead() gets each accepted datagram announced by dataBlockReady().
class UdpChannel : public QObject
{
    Q_OBJECT

public:
    explicit UdpChannel(QObject *parent = nullptr);

    void setPeerAddress(const QHostAddress &address) { m_peerAddress = address; }
    void setPeerPort(quint16 port) { m_peerPort = port; }
    // On: datagrams from other addresses than the peer are not announced.
    void setSenderFilter(bool on) { m_senderFilter = on; }

    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    QHostAddress lastSenderAddress() const { return m_lastSenderAddress; }
    quint16 lastSenderPort() const { return m_lastSenderPort; }
    QByteArray lastDatagram() const { return m_lastDatagram; }
    bool lastReadOk() const { return m_lastReadOk; }
    QUdpSocket &socket() { return m_socket; }

    bool send(const QByteArray &datagram);

signals:
    void dataBlockReady();

public slots:
    void processRead();

private:
    QUdpSocket m_socket;
    quint16 m_peerPort = 0;
    QHostAddress m_peerAddress{QHostAddress::LocalHost};
    quint16 m_lastSenderPort = 0;
    QHostAddress m_lastSenderAddress{QHostAddress::LocalHost};
    QByteArray m_lastDatagram;
    bool m_lastReadOk = false;
    bool m_senderFilter = false;
};

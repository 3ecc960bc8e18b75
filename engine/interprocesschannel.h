#pragma once

#include "core/ipcchannel.h"
#include "core/udp.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>

// The owner's channel to the local companion service: one UDP socket bound
// to the configured local address, with an owner member per command number.
//
// Least form: handlers are registered and the socket is bound, but the
// datagram format is not read yet, so no command reaches a handler.
template <class Owner>
class InterProcessChannel : public IpcChannel
{
public:
    using Handler = bool (Owner::*)(const QByteArray &payload);

    explicit InterProcessChannel(Owner *owner) : m_owner(owner), udp(this) {}
    ~InterProcessChannel() override = default;

    void registerHandler(int command, Handler handler) { m_handlers.insert(command, handler); }
    bool hasHandler(int command) const { return m_handlers.contains(command); }
    // Runs the handler of a command; false when none is registered.
    bool dispatch(int command, const QByteArray &payload)
    {
        const Handler handler = m_handlers.value(command, nullptr);
        return handler && (m_owner->*handler)(payload);
    }

    void setLocalAddress(const QHostAddress &address) { m_localAddress = address; }
    void setPeer(const QHostAddress &address, quint16 port)
    {
        udp.setPeerAddress(address);
        udp.setPeerPort(port);
    }
    void setPeerFilter(bool on) { udp.setPeerFilter(on); }
    // Binds only the configured address and does not share the port, so no
    // other local program can take the commands meant for the desk.
    bool bindLocalPort(quint16 port)
    {
        return udp.bindPort(m_localAddress, port, QAbstractSocket::DefaultForPlatform);
    }
    quint16 localPort() const { return udp.localPort(); }

    bool ipcDatagramReceived(const QByteArray &datagram) override
    {
        Q_UNUSED(datagram)
        return false;
    }

private:
    Owner *m_owner;
    UDP udp;
    QHostAddress m_localAddress = QHostAddress(QHostAddress::LocalHost);
    QHash<int, Handler> m_handlers;
};

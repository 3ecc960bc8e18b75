#pragma once

#include <QByteArray>

// The owner of a UDP transport: receives each datagram the transport
// accepts. The engine's interprocess channel implements it.
class IpcChannel
{
public:
    virtual ~IpcChannel() = default;
    // One accepted datagram; the transport ignores the result.
    virtual bool ipcDatagramReceived(const QByteArray &datagram)
    {
        Q_UNUSED(datagram);
        return false;
    }
};

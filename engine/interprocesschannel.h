#pragma once

#include "core/ipcchannel.h"
#include "core/logwriter.h"
#include "core/udp.h"

#include <QByteArray>
#include <QDataStream>
#include <QHostAddress>
#include <QIODevice>
#include <QMap>

#include <functional>

// The desk's channel to the local companion service: one UDP socket bound
// to the configured local address, with a handler per command number.
// A datagram is a 16-bit kind (0 command, 1 done, 2 failed) and a 16-bit
// command number, big-endian, then for a command its raw payload.
class InterProcessChannel : public IpcChannel
{
public:
    using Handler = std::function<bool(const QByteArray &payload)>;

    enum Kind : quint16 { Command = 0, Done = 1, Failed = 2 };
    enum AnswerStatus { Unknown = -1, Success = 0, Fail = 1, Timeout = 2 };
    // Commands the desk sends to the companion service.
    enum PeerCommand : quint16 { PeerRestart = 0, PeerReboot = 1, PeerShutdown = 2, PeerCloseCash = 3, PeerUpdate = 4 };

    InterProcessChannel() : udp(this) {}
    ~InterProcessChannel() override = default;

    // A second handler for the same number replaces the first.
    template <class Owner>
    void registerHandler(int command, Owner *owner, bool (Owner::*handler)(const QByteArray &payload))
    {
        handlers.insert(command, [owner, handler](const QByteArray &payload) { return (owner->*handler)(payload); });
    }
    bool hasHandler(int command) const { return handlers.contains(command); }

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
    // How long a sent command waits for its answer (3000 ms; tests shorten it).
    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }
    int answerStatus() const { return m_answerStatus; }
    int awaitedCommand() const { return m_awaitedCommand; }

    static QByteArray header(quint16 kind, quint16 command)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_7);
        out << kind << command;
        return bytes;
    }

    // Sends a command and waits for its answer without running the event
    // loop; true only for a done answer to this very command.
    bool processCommand(quint16 command, const QByteArray &payload)
    {
        const QString source = QStringLiteral("IPC:InterProcessChannel<class Cash>::processCommand");
        if (!udp.send(header(Command, command) + payload)) {
            logMessage(QStringLiteral("IPC"), LOG_WARN, QStringLiteral("Send Command ERROR"), source);
            m_awaitedCommand = -1;
            return false;
        }
        logMessage(QStringLiteral("IPC"), LOG_DEBG, QStringLiteral("Send Command"), source);
        m_answerStatus = Unknown;
        m_awaitedCommand = command;
        if (!udp.waitForReadyRead(m_answerTimeoutMs)) {
            logMessage(QStringLiteral("IPC"), LOG_WARN, QStringLiteral("Command send TIMEOUT"), source);
            m_answerStatus = Timeout;
            logMessage(QStringLiteral("IPC"), LOG_WARN, QStringLiteral("Send Command ERROR"), source);
            m_awaitedCommand = -1;
            return false;
        }
        udp.processRead();
        logMessage(QStringLiteral("IPC"), LOG_DEBG,
                   QStringLiteral("Cmd ans: [%1] %2").arg(m_answerStatus).arg(statusName(m_answerStatus)), source);
        return m_answerStatus == Success;
    }

    bool ipcDatagramReceived(const QByteArray &datagram) override
    {
        QDataStream in(datagram);
        in.setVersion(QDataStream::Qt_4_7);
        quint16 kind = 0xFFFF;
        quint16 command = 0xFFFF;
        in >> kind;
        if (in.status() != QDataStream::Ok)
            kind = 0xFFFF;
        in >> command;
        if (in.status() != QDataStream::Ok)
            command = 0xFFFF;
        switch (kind) {
        case Done: {
            const bool matched = int(command) == m_awaitedCommand;
            m_answerStatus = matched ? Success : Fail;
            m_awaitedCommand = -1;
            return matched;
        }
        case Failed:
            m_answerStatus = Fail;
            m_awaitedCommand = -1;
            return false;
        case Command: {
            m_answerStatus = Unknown;
            const QByteArray payload = datagram.mid(4);
            const Handler handler = handlers.value(int(command));
            const bool result = handler && handler(payload);
            return udp.reply(header(result ? Done : Failed, command));
        }
        default:
            return false;
        }
    }

private:
    static QString statusName(int status)
    {
        switch (status) {
        case Success: return QStringLiteral("SUCCESS");
        case Fail: return QStringLiteral("FAIL");
        case Timeout: return QStringLiteral("TIMEOUT");
        default: return QStringLiteral("UNKNOWN");
        }
    }

    QMap<int, Handler> handlers;
    UDP udp;
    int m_answerStatus = Unknown;
    int m_awaitedCommand = -1;
    int m_answerTimeoutMs = 3000;
    QHostAddress m_localAddress = QHostAddress(QHostAddress::LocalHost);
};

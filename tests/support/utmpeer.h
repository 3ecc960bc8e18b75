#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace testsupport {

// What the transport module answers: an HTTP status with a body, or nothing.
struct Script
{
    int status = 200;
    QByteArray body;
    bool silent = false;
    // Above 0: the head announces a long body that then comes one byte
    // every this many milliseconds, never whole.
    int dripMs = 0;
    // Kept until the test calls release(), so that the desk's waiting state
    // can be looked at before the answer ends it.
    bool held = false;
};

// The UTM on loopback: records each raw request whole and answers as scripted.
class UtmPeer : public QObject
{
public:
    UtmPeer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end).toLower();
                    const int at = head.indexOf("content-length:");
                    const int length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                    if (buffer->size() < end + 4 + length)
                        return;
                    requests << *buffer;
                    buffer->clear();
                    if (script.silent)
                        return;
                    if (script.dripMs > 0) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000\r\n\r\n");
                        auto *drip = new QTimer(socket);
                        QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("<"); });
                        drip->start(script.dripMs);
                        return;
                    }
                    const QByteArray answer = "HTTP/1.1 " + QByteArray::number(script.status) + " "
                        + reason(script.status) + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                        + QByteArray::number(script.body.size()) + "\r\nConnection: close\r\n\r\n" + script.body;
                    const QPointer<QTcpSocket> guard(socket);
                    auto send = [guard, answer] {
                        if (!guard)
                            return;
                        guard->write(answer);
                        guard->disconnectFromHost();
                    };
                    if (script.held)
                        held << send;
                    else
                        send();
                });
            }
        });
    }
    static QByteArray reason(int status)
    {
        return status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    }
    // Sends the held answers, in the order their requests came.
    void release()
    {
        const QList<std::function<void()>> sends = held;
        held.clear();
        for (const auto &send : sends)
            send();
    }
    quint16 port() const { return server.serverPort(); }
    QByteArray body(int i) const { return requests.at(i).mid(requests.at(i).indexOf("\r\n\r\n") + 4); }
    QByteArray head(int i) const { return requests.at(i).left(requests.at(i).indexOf("\r\n\r\n")); }

    QTcpServer server;
    Script script;
    QList<QByteArray> requests;
    QList<std::function<void()>> held;
};

} // namespace testsupport

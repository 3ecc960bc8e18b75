#pragma once

#include "support/testsupport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCodec>
#include <QTimer>
#include <QtEndian>

namespace testsupport {

// The Supra points service on loopback. It takes one request frame per
// connection, answers with the next scripted answer (in segments when
// asked), and keeps every request and commit payload it read.
class SupraPeer : public QObject
{
public:
    struct Answer
    {
        QByteArray bytes;      // sent as they are
        QList<int> splits;     // byte offsets where a new segment starts
        bool silent = false;   // nothing is sent
        bool closeAfter = false;
        // Once the commit is in, bytes go on without end on the connection
        // (up to floodLimit), as fast as the desk takes them.
        bool floodAfterCommit = false;
    };

    SupraPeer()
    {
        server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                auto *answered = new bool(false);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, buffer, answered] {
                    *buffer += s->readAll();
                    QByteArray payload;
                    while (takeFrame(buffer, &payload)) {
                        if (!*answered) {
                            *answered = true;
                            requests << payload;
                            answer(s);
                        } else {
                            commits << payload;
                            if (s->property("floodAfterCommit").toBool())
                                flood(s);
                        }
                    }
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QObject::destroyed, [buffer, answered] {
                    delete buffer;
                    delete answered;
                });
                ++connections;
            }
        });
    }

    quint16 port() const { return server.serverPort(); }

    // The frame of a payload, as either side writes it.
    static QByteArray frame(const QByteArray &payload, int markerLength = 6, const QByteArray &marker = "/SUPRA")
    {
        QByteArray bytes(4, '\0');
        qToBigEndian<qint32>(payload.size(), bytes.data());
        return bytes + char(markerLength) + marker + payload;
    }
    // A reply text, encoded as the service does.
    static QByteArray replyFrame(const QString &text)
    {
        return frame(QTextCodec::codecForName("IBM 866")->fromUnicode(text));
    }
    static QString reply(int transType, int resultCode, int authSumma, const QString &authCode = "AUTH00000001",
                         const QString &msg = QString())
    {
        return QStringLiteral("TransType=%1\rResultCode=%2\rAuthSumma=%3\rAuthCode=%4\rStatusAuth=1\rMsgStr=%5\r")
            .arg(transType)
            .arg(resultCode)
            .arg(authSumma)
            .arg(authCode, msg);
    }

    void push(const Answer &a) { answers << a; }
    void pushReply(const QString &text, const QList<int> &splits = {}) { push({replyFrame(text), splits}); }
    void pushSilence() { push({QByteArray(), {}, true}); }

    // Waits for n commits; false on time-out.
    bool waitForCommits(int n, int ms = 5000)
    {
        return waitFor([&] { return commits.size() >= n; }, ms);
    }

    QList<QByteArray> requests;
    QList<QByteArray> commits;
    int connections = 0;
    qint64 floodLimit = 64ll * 1024 * 1024;
    // Bytes a flood after the commit handed to the network.
    qint64 floodSent = 0;

private:
    static bool takeFrame(QByteArray *buffer, QByteArray *payload)
    {
        if (buffer->size() < 11)
            return false;
        const qint32 n = qFromBigEndian<qint32>(buffer->constData());
        if (buffer->size() < 11 + n)
            return false;
        *payload = buffer->mid(11, n);
        buffer->remove(0, 11 + n);
        return true;
    }

    void answer(QTcpSocket *s)
    {
        if (answers.isEmpty())
            return;
        const Answer a = answers.takeFirst();
        s->setProperty("floodAfterCommit", a.floodAfterCommit);
        if (a.silent)
            return;
        QList<QByteArray> segments;
        int from = 0;
        for (int at : a.splits) {
            segments << a.bytes.mid(from, at - from);
            from = at;
        }
        segments << a.bytes.mid(from);
        QPointer<QTcpSocket> socket(s);
        int delay = 0;
        for (int i = 0; i < segments.size(); ++i) {
            const bool last = i == segments.size() - 1;
            QTimer::singleShot(delay, this, [socket, bytes = segments[i], last, close = a.closeAfter] {
                if (!socket)
                    return;
                socket->write(bytes);
                socket->flush();
                if (last && close)
                    socket->disconnectFromHost();
            });
            delay += 40;
        }
    }

    void flood(QTcpSocket *s)
    {
        auto *timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [this, s, timer] {
            static const QByteArray chunk(64 * 1024, 'z');
            if (floodSent >= floodLimit || s->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            // Only as fast as the other end takes it.
            if (s->bytesToWrite() < 4 * chunk.size())
                floodSent += s->write(chunk);
        });
        timer->start(0);
    }

    QTcpServer server;
    QList<Answer> answers;
};

} // namespace testsupport

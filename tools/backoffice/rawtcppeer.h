#pragma once

#include "loopbacklistener.h"

#include <QByteArray>
#include <QList>

#include <mutex>

namespace backoffice {

// A TCP peer for what a well-behaved server would never send: it accepts
// connections on 127.0.0.1 and plays its script on each: it reads a whole
// HTTP request (headers and Content-Length body) or up to a pause, records
// it, writes answer i to request i and closes after the last answer.
// Serves on its own thread.
class RawTcpPeer : public LoopbackListener
{
public:
    ~RawTcpPeer() override;

    QByteArray endpoint() const;

    // Bytes written back; empty closes the connection without a word.
    void setAnswer(const QByteArray &bytes);
    // The answers of every connection, in request order.
    void setScript(const QList<QByteArray> &answers);
    // Connection i plays scripts[i]; the last one plays for every later one.
    void setScripts(const QList<QList<QByteArray>> &scripts);
    // Reads requests but never answers, until the client closes or the
    // peer stops.
    void setSilent(bool silent);
    // The last request.
    QByteArray received() const;

    struct Request
    {
        int connection = 0; // counted from 0
        QByteArray bytes;
    };
    QList<Request> requests() const;

    // An HTTP 200 answer with a SOAP 1.2 envelope around body.
    static QByteArray soapAnswer(const QByteArray &body);

private:
    mutable std::mutex m_mutex;
    QList<QList<QByteArray>> m_scripts{{QByteArray()}};
    bool m_silent = false;
    QList<Request> m_requests;
    int m_connections = 0;

    void serve(int connection) override;
};

} // namespace backoffice

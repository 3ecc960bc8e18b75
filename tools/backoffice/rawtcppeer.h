#pragma once

#include "loopbacklistener.h"

#include <QByteArray>

#include <mutex>

namespace backoffice {

// A TCP peer for what a well-behaved server would never send: it accepts
// connections on 127.0.0.1, reads until a whole HTTP request (headers and
// Content-Length body) or a pause, records it, writes the scripted bytes
// and closes. Serves on its own thread.
class RawTcpPeer : public LoopbackListener
{
public:
    ~RawTcpPeer() override;

    QByteArray endpoint() const;

    // Bytes written back; empty closes the connection without a word.
    void setAnswer(const QByteArray &bytes);
    QByteArray received() const;

    // An HTTP 200 answer with a SOAP 1.2 envelope around body.
    static QByteArray soapAnswer(const QByteArray &body);

private:
    mutable std::mutex m_mutex;
    QByteArray m_answer;
    QByteArray m_received;

    void serve(int connection) override;
};

} // namespace backoffice

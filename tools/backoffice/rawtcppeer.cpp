#include "rawtcppeer.h"

#include "soap/servicenamespaces.h"

#include <poll.h>
#include <unistd.h>

namespace backoffice {

RawTcpPeer::~RawTcpPeer()
{
    stop();
}

QByteArray RawTcpPeer::endpoint() const
{
    return "http://127.0.0.1:" + QByteArray::number(port()) + "/PosService";
}

void RawTcpPeer::setAnswer(const QByteArray &bytes)
{
    setScript({bytes});
}

void RawTcpPeer::setScript(const QList<QByteArray> &answers)
{
    setScripts({answers});
}

void RawTcpPeer::setScripts(const QList<QList<QByteArray>> &scripts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts = scripts.isEmpty() ? QList<QList<QByteArray>>{{QByteArray()}} : scripts;
    m_connections = 0;
}

void RawTcpPeer::setSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = silent;
}

QByteArray RawTcpPeer::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.isEmpty() ? QByteArray() : m_requests.last().bytes;
}

QList<RawTcpPeer::Request> RawTcpPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

QByteArray RawTcpPeer::soapAnswer(const QByteArray &body)
{
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:ns1=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\" "
        "xmlns:ps=\"" + QByteArray(soapservices::kPosServiceNamespace) + "\">"
        "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(envelope.size()) + "\r\nConnection: close\r\n\r\n" + envelope;
}

namespace {

// Whether a whole HTTP request (headers and Content-Length body) is in.
bool complete(const QByteArray &request)
{
    const int end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QByteArray headers = request.left(end).toLower();
    const int at = headers.indexOf("content-length:");
    if (at < 0)
        return true;
    const int lineEnd = headers.indexOf("\r\n", at);
    const int length = headers.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toInt();
    return request.size() - (end + 4) >= length;
}

} // namespace

void RawTcpPeer::serve(int connection)
{
    QList<QByteArray> script;
    bool silent = false;
    int index = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        silent = m_silent;
        index = m_connections++;
        script = m_scripts.value(index, m_scripts.last());
    }
    QByteArray pending;
    for (int turn = 0; turn < script.size() || silent; ++turn) {
        QByteArray request = pending;
        pending.clear();
        while (!stopping() && !complete(request)) {
            pollfd in{connection, POLLIN, 0};
            const int ready = ::poll(&in, 1, silent ? 100 : 2000);
            if (ready == 0 && silent)
                continue;
            if (ready <= 0)
                break;
            char buffer[4096];
            const ssize_t n = ::read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            request.append(buffer, int(n));
        }
        if (request.isEmpty() && turn > 0)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.append({index, request});
        }
        if (silent) {
            // Until the client gives up and closes its end.
            while (!stopping()) {
                pollfd in{connection, POLLIN, 0};
                if (::poll(&in, 1, 50) <= 0)
                    continue;
                char buffer[4096];
                if (::read(connection, buffer, sizeof buffer) <= 0)
                    return;
            }
            return;
        }
        const QByteArray &answer = script.at(turn);
        for (int written = 0; written < answer.size();) {
            const ssize_t n = ::write(connection, answer.constData() + written, size_t(answer.size() - written));
            if (n <= 0)
                return;
            written += int(n);
        }
        if (answer.isEmpty())
            return;
    }
}

} // namespace backoffice

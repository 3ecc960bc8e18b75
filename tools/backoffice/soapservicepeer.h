#pragma once

#include <stdsoap2.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace backoffice {

// A generated gSOAP service as a test peer: it listens on 127.0.0.1 with a
// port of the system's choice, serves one connection at a time on its own
// thread and keeps the raw bytes of every request. A peer that derives from
// it stops it in its own destructor, before its members go.
template <class Service>
class SoapServicePeer : public Service
{
public:
    struct Request
    {
        std::string operation;
        std::string action;
        // The whole HTTP request as received.
        std::string bytes;
        // The SOAP Body element, as sent.
        std::string body() const
        {
            const std::string open = "<SOAP-ENV:Body>";
            const std::string close = "</SOAP-ENV:Body>";
            const size_t from = bytes.find(open);
            const size_t to = bytes.find(close);
            if (from == std::string::npos || to == std::string::npos)
                return std::string();
            return bytes.substr(from, to + close.size() - from);
        }
        // The text of the first element written as <tag> in the body.
        std::string value(const std::string &tag) const
        {
            const std::string b = body();
            const size_t open = b.find("<" + tag + ">");
            if (open == std::string::npos)
                return std::string();
            const size_t from = open + tag.size() + 2;
            const size_t to = b.find("</" + tag + ">", from);
            return to == std::string::npos ? std::string() : b.substr(from, to - from);
        }
    };

    explicit SoapServicePeer(soap_mode mode)
        : Service(mode)
    {
        this->soap->user = this;
        this->soap->bind_flags = SO_REUSEADDR;
        // Wake the accept now and then to see a stop request.
        this->soap->accept_timeout = -100000;
    }

    ~SoapServicePeer() override { stop(); }

    bool start()
    {
        struct soap *soap = this->soap;
        if (!soap_valid_socket(this->bind("127.0.0.1", 0, 10)))
            return false;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(soap->master, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_recv = soap->frecv;
        soap->frecv = &SoapServicePeer::recordingRecv;
        m_thread = std::thread([this] { serveLoop(); });
        return true;
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        // Refuse later connections at once.
        if (soap_valid_socket(this->soap->master)) {
            soap_closesocket(this->soap->master);
            this->soap->master = SOAP_INVALID_SOCKET;
        }
    }

    uint16_t port() const { return m_port; }

    std::vector<Request> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

protected:
    // Keeps the running call's request under its operation; m_mutex held.
    void recordLocked(const char *operation)
    {
        m_requests.push_back({operation, this->soap->action ? this->soap->action : "", m_current});
    }

    mutable std::mutex m_mutex;
    // Notified when the peer stops.
    std::condition_variable m_wake;
    std::vector<Request> m_requests;
    bool m_stopping = false;

private:
    std::string m_current;
    uint16_t m_port = 0;
    std::thread m_thread;
    size_t (*m_recv)(struct soap *, char *, size_t) = nullptr;

    void serveLoop()
    {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping)
                    break;
            }
            if (!soap_valid_socket(this->accept())) {
                this->soap->error = SOAP_OK;
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_current.clear();
            }
            this->serve();
            this->destroy();
        }
    }

    static size_t recordingRecv(struct soap *soap, char *buffer, size_t length)
    {
        auto *peer = static_cast<SoapServicePeer *>(soap->user);
        const size_t n = peer->m_recv(soap, buffer, length);
        std::lock_guard<std::mutex> lock(peer->m_mutex);
        peer->m_current.append(buffer, n);
        return n;
    }
};

} // namespace backoffice

#pragma once

#include <stdsoap2.h>

#include <chrono>

namespace soapservices {

// The largest answer a client of an outside service reads (head included).
constexpr unsigned long long kMaxAnswerBytes = 4ull * 1024 * 1024;

// One deadline for the whole of a call, however slowly its bytes come: each
// connect, send and read of the context waits at most its own limit and
// never past the deadline that arm() sets at the start of the call. gSOAP's
// own limits count per wait (recv_timeout) or per message from a clock of
// whole seconds (transfer_timeout), so a peer sending a byte a second, or
// an NTLM handshake's two rounds, would outlast them. The TLS handshake,
// which gSOAP runs inside its connect on the socket itself, is held to the
// deadline as well: each of its reads and writes is refused once the
// deadline has passed.
class CallDeadline
{
public:
    // Milliseconds each; 0 is no limit of that wait.
    struct Limits
    {
        int connectMs = 0;
        int sendMs = 0;
        int receiveMs = 0;
    };

    CallDeadline() = default;
    CallDeadline(const CallDeadline &) = delete;
    CallDeadline &operator=(const CallDeadline &) = delete;

    // Hooks the context's connect, send, receive and TLS set-up; this object
    // must outlive the context's calls.
    void attach(struct soap *soap);
    // The whole call may take the three limits together; a wait without a
    // limit counts there with its default, so no call goes unbounded.
    void setLimits(const Limits &limits, const Limits &defaults);
    Limits limits() const { return m_limits; }
    int wholeMs() const { return m_wholeMs; }

    // At the start of a call, on its thread.
    void arm();
    // After the call: a wait of it ran out (its own limit or the deadline).
    bool timedOut() const { return m_timedOut; }

private:
    using Clock = std::chrono::steady_clock;

    struct soap *m_soap = nullptr;
    Limits m_limits;
    int m_wholeMs = 0;
    Clock::time_point m_deadline = Clock::time_point::max();
    bool m_timedOut = false;
    SOAP_SOCKET (*m_fopen)(struct soap *, const char *, const char *, int) = nullptr;
    int (*m_fsend)(struct soap *, const char *, size_t) = nullptr;
    size_t (*m_frecv)(struct soap *, char *, size_t) = nullptr;
    int (*m_fsslauth)(struct soap *) = nullptr;

    // The wait a limit leaves before the deadline, in gSOAP's negative
    // microseconds; false when the deadline has passed.
    bool nextWait(int limitMs, int *timeout, Clock::duration *wait);
    void noteEnd(bool failed, Clock::time_point started, Clock::duration wait);

    static CallDeadline *of(struct soap *soap);
    static SOAP_SOCKET hookOpen(struct soap *soap, const char *endpoint, const char *host, int port);
    static int hookSend(struct soap *soap, const char *s, size_t n);
    static size_t hookRecv(struct soap *soap, char *s, size_t n);
    static int hookTlsSetUp(struct soap *soap);
    static void tlsInfo(const SSL *ssl, int where, int ret);
    static long tlsTransfer(BIO *bio, int operation, const char *data, size_t length, int argi, long argl, int ret,
                            size_t *processed);
};

} // namespace soapservices

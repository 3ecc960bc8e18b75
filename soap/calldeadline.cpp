#include "soap/calldeadline.h"

#include "soap/ownerplugin.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <climits>

namespace soapservices {

namespace {

const char kPluginId[] = "vendra-call-deadline";

// A wait that ended this close to its end ran out rather than being ended
// by the peer.
constexpr auto kTimerSlack = std::chrono::milliseconds(2);

using Plugin = OwnerPlugin<kPluginId>;

int microseconds(int ms)
{
    return ms > 0 ? -std::min(ms, INT_MAX / 1000) * 1000 : 0;
}

// Where a TLS context keeps the deadline of the gSOAP context that made it.
int deadlineIndex()
{
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

} // namespace

void CallDeadline::attach(struct soap *soap)
{
    m_soap = soap;
    Plugin::attach(soap, this);
    m_fopen = soap->fopen;
    m_fsend = soap->fsend;
    m_frecv = soap->frecv;
    m_fsslauth = soap->fsslauth;
    soap->fopen = &CallDeadline::hookOpen;
    soap->fsend = &CallDeadline::hookSend;
    soap->frecv = &CallDeadline::hookRecv;
    soap->fsslauth = &CallDeadline::hookTlsSetUp;
}

void CallDeadline::setLimits(const Limits &limits, const Limits &defaults)
{
    m_limits = limits;
    const auto share = [](int value, int fallback) {
        return static_cast<long long>(value > 0 ? value : std::max(fallback, 0));
    };
    const long long whole = share(limits.connectMs, defaults.connectMs) + share(limits.sendMs, defaults.sendMs)
                            + share(limits.receiveMs, defaults.receiveMs);
    m_wholeMs = int(std::min<long long>(whole, INT_MAX / 1000));
    if (!m_soap)
        return;
    // What gSOAP waits before a call is armed; hookOpen narrows them to
    // what the deadline leaves for the TLS handshake's idle waits.
    m_soap->connect_timeout = microseconds(limits.connectMs);
    m_soap->send_timeout = microseconds(limits.sendMs);
    m_soap->recv_timeout = microseconds(limits.receiveMs);
    // gSOAP's own bound per message, on its clock of whole seconds: a second
    // later than the deadline, so that the deadline is what ends a call.
    m_soap->transfer_timeout = (m_wholeMs + 999) / 1000 + 1;
}

void CallDeadline::arm()
{
    m_timedOut = false;
    m_deadline = Clock::now() + std::chrono::milliseconds(m_wholeMs);
}

bool CallDeadline::nextWait(int limitMs, int *timeout, Clock::duration *wait)
{
    const Clock::duration left = m_deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        m_timedOut = true;
        return false;
    }
    *wait = limitMs > 0 ? std::min<Clock::duration>(left, std::chrono::milliseconds(limitMs)) : left;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(*wait).count();
    // 0 would be no limit at all.
    *timeout = -int(std::clamp<long long>(us, 1, INT_MAX));
    return true;
}

void CallDeadline::noteEnd(bool failed, Clock::time_point started, Clock::duration wait)
{
    if (failed && Clock::now() - started + kTimerSlack >= wait)
        m_timedOut = true;
}

CallDeadline *CallDeadline::of(struct soap *soap)
{
    return Plugin::of<CallDeadline>(soap);
}

SOAP_SOCKET CallDeadline::hookOpen(struct soap *soap, const char *endpoint, const char *host, int port)
{
    CallDeadline *self = of(soap);
    Clock::duration wait{};
    if (!self->nextWait(self->m_limits.connectMs, &soap->connect_timeout, &wait)) {
        soap->error = SOAP_EOF;
        return SOAP_INVALID_SOCKET;
    }
    // The TLS handshake inside the open counts its idle waits by these.
    Clock::duration unused{};
    self->nextWait(self->m_limits.sendMs, &soap->send_timeout, &unused);
    self->nextWait(self->m_limits.receiveMs, &soap->recv_timeout, &unused);
    const Clock::time_point started = Clock::now();
    const SOAP_SOCKET socket = self->m_fopen(soap, endpoint, host, port);
    self->noteEnd(!soap_valid_socket(socket), started, wait);
    return socket;
}

int CallDeadline::hookSend(struct soap *soap, const char *s, size_t n)
{
    CallDeadline *self = of(soap);
    Clock::duration wait{};
    if (!self->nextWait(self->m_limits.sendMs, &soap->send_timeout, &wait))
        return SOAP_EOF;
    const Clock::time_point started = Clock::now();
    const int result = self->m_fsend(soap, s, n);
    self->noteEnd(result != SOAP_OK, started, wait);
    return result;
}

size_t CallDeadline::hookRecv(struct soap *soap, char *s, size_t n)
{
    CallDeadline *self = of(soap);
    Clock::duration wait{};
    if (!self->nextWait(self->m_limits.receiveMs, &soap->recv_timeout, &wait)) {
        soap->errnum = 0;
        return 0;
    }
    const Clock::time_point started = Clock::now();
    const size_t got = self->m_frecv(soap, s, n);
    self->noteEnd(got == 0, started, wait);
    return got;
}

int CallDeadline::hookTlsSetUp(struct soap *soap)
{
    CallDeadline *self = of(soap);
    const int result = self->m_fsslauth(soap);
    if (result == SOAP_OK && soap->ctx) {
        SSL_CTX_set_ex_data(soap->ctx, deadlineIndex(), self);
        SSL_CTX_set_info_callback(soap->ctx, &CallDeadline::tlsInfo);
    }
    return result;
}

void CallDeadline::tlsInfo(const SSL *ssl, int where, int)
{
    // Before the handshake's first byte: its transfers go through the check
    // of the deadline. gSOAP gives every connection a socket of its own.
    if (!(where & SSL_CB_HANDSHAKE_START))
        return;
    auto *self = static_cast<CallDeadline *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), deadlineIndex()));
    BIO *bio = SSL_get_rbio(ssl);
    if (!self || !bio)
        return;
    BIO_set_callback_arg(bio, reinterpret_cast<char *>(self));
    BIO_set_callback_ex(bio, &CallDeadline::tlsTransfer);
    BIO *out = SSL_get_wbio(ssl);
    if (out && out != bio) {
        BIO_set_callback_arg(out, reinterpret_cast<char *>(self));
        BIO_set_callback_ex(out, &CallDeadline::tlsTransfer);
    }
}

long CallDeadline::tlsTransfer(BIO *bio, int operation, const char *, size_t, int, long, int ret, size_t *)
{
    // Only a read or write about to be made is looked at; a refusal returns
    // it as a failure that is no "try again", which ends the handshake.
    if (operation != BIO_CB_READ && operation != BIO_CB_WRITE)
        return ret;
    auto *self = reinterpret_cast<CallDeadline *>(BIO_get_callback_arg(bio));
    if (self && Clock::now() >= self->m_deadline) {
        self->m_timedOut = true;
        // A "try again" the socket's last transfer left would be read anew.
        BIO_clear_retry_flags(bio);
        return -1;
    }
    return ret;
}

} // namespace soapservices

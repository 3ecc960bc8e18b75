#include "soap/calldeadline.h"

#include "soap/ownerplugin.h"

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

} // namespace

void CallDeadline::attach(struct soap *soap)
{
    m_soap = soap;
    Plugin::attach(soap, this);
    m_fopen = soap->fopen;
    m_fsend = soap->fsend;
    m_frecv = soap->frecv;
    soap->fopen = &CallDeadline::hookOpen;
    soap->fsend = &CallDeadline::hookSend;
    soap->frecv = &CallDeadline::hookRecv;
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
    // What gSOAP waits where no hook reaches (the TLS handshake).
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

} // namespace soapservices

/*
 * Runs an accept loop on a thread of its own and calls serve() there, so a further connection
 * waits in the backlog until the current one is done. Polling in 50 ms steps lets the loop notice
 * stop().
 */
#include "loopbacklistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backoffice {

LoopbackListener::~LoopbackListener()
{
    stop();
}

bool LoopbackListener::start()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // After a failure the socket stays in m_listener until stop() closes it.
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 10) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        while (!m_stopping) {
            pollfd listener{m_listener, POLLIN, 0};
            if (::poll(&listener, 1, 50) <= 0)
                continue;
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            serve(connection);
            ::close(connection);
        }
    });
    return true;
}

void LoopbackListener::stop()
{
    // The order matters: the thread must have ended before the socket it polls is closed. A second
    // call does no harm, so derived destructors can call this first.
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

} // namespace backoffice

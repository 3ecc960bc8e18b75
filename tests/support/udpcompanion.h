#pragma once

// The desk's companion service in a test: takes one datagram on loopback and
// answers it (an empty answer: none), on a thread of its own while the desk
// blocks waiting for the answer.

#include <QByteArray>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

// A loopback UDP port free now and below the system's ephemeral range, so
// no socket bound to port 0 (the desk's own among them) can take it before
// the companion binds it; 0 when none was found.
inline quint16 freeUdpPortOutsideEphemeral()
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint16 port = quint16(QRandomGenerator::global()->bounded(20000, 32000));
        QUdpSocket probe;
        if (probe.bind(QHostAddress(QHostAddress::LocalHost), port))
            return port;
    }
    return 0;
}

class UdpCompanion
{
public:
    UdpCompanion() = default;
    UdpCompanion(const UdpCompanion &) = delete;
    UdpCompanion &operator=(const UdpCompanion &) = delete;
    ~UdpCompanion() { join(); }

    // Port 0 takes a free one. True once the companion listens, so nothing
    // sent after it returns is lost; waitMs bounds the wait for the datagram.
    bool start(quint16 port, const QByteArray &answer, int waitMs)
    {
        thread_ = std::thread([this, port, answer, waitMs] {
            QUdpSocket socket;
            const bool bound = socket.bind(QHostAddress(QHostAddress::LocalHost), port);
            port_ = bound ? socket.localPort() : quint16(0);
            listening_ = true;
            if (!bound || !socket.waitForReadyRead(waitMs))
                return;
            QHostAddress sender;
            quint16 senderPort = 0;
            received_.resize(int(socket.pendingDatagramSize()));
            socket.readDatagram(received_.data(), received_.size(), &sender, &senderPort);
            if (!answer.isEmpty())
                socket.writeDatagram(answer, sender, senderPort);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!listening_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return port_ != 0;
    }
    quint16 port() const { return port_; }
    // The datagram it took, once it has answered or given up.
    const QByteArray &received()
    {
        join();
        return received_;
    }

private:
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

    std::atomic<quint16> port_{0};
    std::atomic<bool> listening_{false};
    QByteArray received_;
    std::thread thread_;
};

} // namespace testsupport

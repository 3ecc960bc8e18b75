/*
 * Each accepted connection carries one transfer: serve() reads a 12-byte header and the message
 * behind it, tells an upload from a download, records it, and lets sendBlock() answer in the
 * scripted way. The listener thread runs serve() while other threads may script and query the
 * object, so the shared fields are touched under m_mutex. The lock is held just long enough to
 * copy or count, not across socket calls.
 */
#include "fileserver.h"

#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backoffice {

namespace {

// A size of 300 becomes the bytes 2C 01 00 00.
QByteArray sizeWord(quint32 size)
{
    QByteArray word(4, '\0');
    qToLittleEndian(size, word.data());
    return word;
}

void writeAll(int connection, const QByteArray &bytes)
{
    for (int written = 0; written < bytes.size();) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that
        // has gone into an error return instead of a SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(connection, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        written += int(n);
    }
}

QString tokenOf(const QByteArray &message)
{
    const int from = message.indexOf("<token>");
    const int to = message.indexOf("</token>");
    if (from < 0 || to < from)
        return QString();
    // For a message that is just the two tags around "ab", from is 0 and to is 9, so mid() takes 2
    // bytes from offset 7.
    return QString::fromUtf8(message.mid(from + 7, to - from - 7));
}

} // namespace

FileServer::~FileServer()
{
    // The thread must end here, while serve() and the members it uses still exist; the base
    // destructor would be too late.
    stop();
}

void FileServer::serveFile(const QString &token, const QByteArray &content)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files.insert(token, content);
}

void FileServer::setDownloadBlock(Block block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_downloadBlock = block;
}

void FileServer::setUploadToken(const QByteArray &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploadToken = token;
}

void FileServer::setUploadAnswer(Block block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_uploadAnswer = block;
}

void FileServer::setDripInterval(int milliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dripIntervalMs = milliseconds;
}

int FileServer::dripped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dripped;
}

QList<FileServer::Transfer> FileServer::transfers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transfers;
}

bool FileServer::readExactly(int connection, QByteArray &into, int count)
{
    const int target = into.size() + count;
    while (into.size() < target && !stopping()) {
        pollfd in{connection, POLLIN, 0};
        if (::poll(&in, 1, 50) < 0)
            return false;
        if (!(in.revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        // Capped at what is still due, so bytes of the next part stay in the socket for the next
        // call.
        const ssize_t n = ::read(connection, buffer, size_t(qMin<qint64>(sizeof buffer, target - into.size())));
        if (n <= 0)
            return false;
        into.append(buffer, int(n));
    }
    return into.size() == target;
}

void FileServer::serve(int connection)
{
    Transfer transfer;
    if (!readExactly(connection, transfer.request, 12))
        return;
    const quint32 length = qFromLittleEndian<quint32>(transfer.request.constData() + 8);
    if (length > 1024 * 1024 || !readExactly(connection, transfer.request, int(length)))
        return;
    transfer.message = transfer.request.mid(12);

    if (transfer.message.contains("<upload")) {
        // An upload cut short is still recorded, with the bytes that came.
        if (readExactly(connection, transfer.upload, 4)) {
            const quint32 size = qFromLittleEndian<quint32>(transfer.upload.constData());
            readExactly(connection, transfer.upload, int(size));
        }
        Block answer;
        QByteArray token;
        {
            // Copied under the lock and sent after it: sendBlock() can lock m_mutex itself, and
            // one thread can't take a std::mutex twice.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_transfers << transfer;
            answer = m_uploadAnswer;
            token = m_uploadToken.toBase64();
        }
        sendBlock(connection, token, answer);
        return;
    }

    QByteArray content;
    Block block;
    bool known;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_transfers << transfer;
        // Keeps an empty file, answered with a size of 0, apart from an unknown token, which gets
        // no bytes before the connection closes.
        known = m_files.contains(tokenOf(transfer.message));
        content = m_files.value(tokenOf(transfer.message));
        block = m_downloadBlock;
    }
    if (known)
        sendBlock(connection, content, block);
}

void FileServer::sendBlock(int connection, const QByteArray &content, Block block)
{
    switch (block) {
    case Block::Whole:
        writeAll(connection, sizeWord(quint32(content.size())) + content);
        break;
    case Block::Short:
        // Five bytes of content give a size word of 5 with 2 bytes behind it.
        writeAll(connection, sizeWord(quint32(content.size())) + content.left(content.size() / 2));
        break;
    case Block::Oversized:
        writeAll(connection, sizeWord(0xFFFFFFF0u));
        break;
    case Block::Extra:
        writeAll(connection, sizeWord(quint32(content.size())) + content + "BEYOND-THE-BLOCK");
        break;
    case Block::Drip: {
        writeAll(connection, sizeWord(quint32(content.size())));
        int interval;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            interval = m_dripIntervalMs;
        }
        for (int i = 0; i < content.size() && !stopping(); ++i) {
            // Until the desk closes its end.
            pollfd in{connection, POLLIN, 0};
            // This poll is both the pause and the watch on the peer: incoming bytes are drained
            // and cut the pause short, and a read of 0 ends the block.
            if (::poll(&in, 1, interval) > 0 && (in.revents & (POLLHUP | POLLIN))) {
                char sink[256];
                if (::read(connection, sink, sizeof sink) <= 0)
                    break;
            }
            if (::send(connection, content.constData() + i, 1, MSG_NOSIGNAL) != 1)
                break;
            // Counted byte by byte, so dripped() can follow a block in progress.
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_dripped;
        }
        break;
    }
    case Block::Never:
        while (!stopping()) {
            pollfd in{connection, POLLIN, 0};
            if (::poll(&in, 1, 50) > 0 && (in.revents & POLLHUP))
                break;
            if (in.revents & POLLIN) {
                char sink[256];
                if (::read(connection, sink, sizeof sink) <= 0)
                    break;
            }
        }
        break;
    }
}

} // namespace backoffice

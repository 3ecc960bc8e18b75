#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace backoffice {

// The back office's file server ("LXFTM1.0" requests) on 127.0.0.1 with a
// port of the system's choice, serving on its own thread. It records every
// transfer's bytes, serves files by token and answers uploads with a token;
// its blocks can come whole, short, oversized, with bytes beyond them, or
// never.
class FileServer
{
public:
    enum class Block
    {
        Whole,
        Short,     // half of the bytes, then the connection closes
        Oversized, // a size word far beyond anything real, nothing after it
        Never,     // nothing at all; the connection stays open
        Extra,     // the whole block and more bytes behind it
    };

    struct Transfer
    {
        QByteArray request; // tag, length and message as received
        QByteArray message; // the XML message
        QByteArray upload;  // an upload's size word and content
    };

    FileServer();
    ~FileServer();

    bool start();
    void stop();
    quint16 port() const { return m_port; }

    void serveFile(const QString &token, const QByteArray &content);
    void setDownloadBlock(Block block);
    void setUploadToken(const QByteArray &token);
    void setUploadAnswer(Block block);
    QList<Transfer> transfers() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QByteArray> m_files;
    Block m_downloadBlock = Block::Whole;
    Block m_uploadAnswer = Block::Whole;
    QByteArray m_uploadToken = "upload-token";
    QList<Transfer> m_transfers;
    std::atomic<bool> m_stopping{false};
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;

    void serveLoop();
    void serve(int connection);
    bool readExactly(int connection, QByteArray &into, int count);
    void sendBlock(int connection, const QByteArray &content, Block block);
};

} // namespace backoffice

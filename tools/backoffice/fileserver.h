#pragma once

#include "loopbacklistener.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

namespace backoffice {

// The back office's file server ("LXFTM1.0" requests) on 127.0.0.1 with a
// port of the system's choice, serving on its own thread. It records every
// transfer's bytes, serves files by token and answers uploads with a token;
// its blocks can come whole, short, oversized, with bytes beyond them, or
// never.
class FileServer : public LoopbackListener
{
public:
    enum class Block
    {
        Whole,
        Short,     // half of the bytes, then the connection closes
        Oversized, // a size word far beyond anything real, nothing after it
        Never,     // nothing at all; the connection stays open
        Extra,     // the whole block and more bytes behind it
        Drip,      // the size word, then the content a byte at a time (setDripInterval)
    };

    struct Transfer
    {
        QByteArray request; // tag, length and message as received
        QByteArray message; // the XML message
        QByteArray upload;  // an upload's size word and content
    };

    ~FileServer() override;

    void serveFile(const QString &token, const QByteArray &content);
    void setDownloadBlock(Block block);
    void setUploadToken(const QByteArray &token);
    void setUploadAnswer(Block block);
    // The pause before each byte of a dripping block.
    void setDripInterval(int milliseconds);
    // Bytes of dripping blocks sent so far.
    int dripped() const;
    QList<Transfer> transfers() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QByteArray> m_files;
    Block m_downloadBlock = Block::Whole;
    Block m_uploadAnswer = Block::Whole;
    QByteArray m_uploadToken = "upload-token";
    int m_dripIntervalMs = 100;
    int m_dripped = 0;
    QList<Transfer> m_transfers;

    void serve(int connection) override;
    bool readExactly(int connection, QByteArray &into, int count);
    void sendBlock(int connection, const QByteArray &content, Block block);
};

} // namespace backoffice

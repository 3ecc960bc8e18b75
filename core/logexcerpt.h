#pragma once

#include <QByteArray>
#include <QString>

// What of a peer's answer goes to a log: the whole answer up to kMaxBytes,
// else its first kMaxBytes and a note of its size, so a huge or endless
// answer cannot fill the disk through the log.
class LogExcerpt
{
public:
    static constexpr int kMaxBytes = 4096;

    // The bytes read as UTF-8.
    static QString of(const QByteArray &bytes);
};

#pragma once

// A compression bomb: a gzip stream of a few kilobytes per megabyte it
// inflates to, for the answer caps of the clients of outside services.
// Sent with "Content-Encoding: gzip" whatever the request asked for.

#include <QByteArray>

#include <zlib.h>

namespace testsupport {

// prefix, then filler up to inflated bytes in all, gzip-compressed. The
// filler is 'x' with a few letters of noise every 4 KiB: some 300 to 1,
// below the ratio at which gSOAP's own guard calls it explosive, so what
// stops it is the cap.
inline QByteArray gzipBomb(qint64 inflated, const QByteArray &prefix = QByteArray())
{
    z_stream z{};
    QByteArray out;
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    quint32 noise = 12345;
    QByteArray piece(64 * 1024, 'x');
    char buffer[16 * 1024];
    bool first = true;
    for (qint64 left = inflated;;) {
        for (int at = 0; at < piece.size(); at += 4096)
            for (int i = 0; i < 8; ++i) {
                noise = noise * 1103515245u + 12345u;
                piece[at + i] = char('a' + (noise >> 16) % 26);
            }
        QByteArray chunk = first ? prefix + piece : piece;
        first = false;
        chunk.truncate(int(qMin<qint64>(left, chunk.size())));
        left -= chunk.size();
        z.next_in = reinterpret_cast<Bytef *>(chunk.data());
        z.avail_in = uInt(chunk.size());
        const int flush = left <= 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH || rc == Z_STREAM_ERROR)
            break;
    }
    deflateEnd(&z);
    return out;
}

} // namespace testsupport

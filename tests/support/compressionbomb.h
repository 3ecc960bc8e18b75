#pragma once

// A compression bomb: a gzip stream of a few kilobytes per megabyte it
// inflates to, for the answer caps of the clients of outside services.
// Sent with "Content-Encoding: gzip" whatever the request asked for.

#include <QByteArray>

#include <zlib.h>

namespace testsupport {

// inflated bytes of filler ('<' first, then 'x'), gzip-compressed.
inline QByteArray gzipBomb(qint64 inflated)
{
    z_stream z{};
    QByteArray out;
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    QByteArray piece(64 * 1024, 'x');
    piece[0] = '<';
    char buffer[16 * 1024];
    for (qint64 left = inflated;;) {
        const qint64 n = qMin<qint64>(left, piece.size());
        z.next_in = reinterpret_cast<Bytef *>(piece.data());
        z.avail_in = uInt(n);
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH || rc == Z_STREAM_ERROR)
            break;
        piece[0] = 'x';
    }
    deflateEnd(&z);
    return out;
}

} // namespace testsupport

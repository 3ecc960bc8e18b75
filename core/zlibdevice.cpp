/*
 * Puts zlib behind the QIODevice interface. Written data passes through deflateInto() to the other
 * device; reading pulls compressed blocks from it and inflates them directly into the caller's
 * memory. m_buffer holds compressed bytes in both directions, and m_zs carries the position from
 * one call to the next. After a failure no more data is processed until the device is opened
 * again.
 */
#include "core/zlibdevice.h"

#include <climits>

ZlibDevice::ZlibDevice(QIODevice *device, int level, int bufferSize, QObject *parent)
    : QIODevice(parent)
    , m_device(device)
    , m_level(level)
    , m_buffer(qMax(bufferSize, 64), Qt::Uninitialized)
{
}

ZlibDevice::~ZlibDevice()
{
    // Closing a written stream still sends its last bytes, so the other device must outlive this
    // one and be open here.
    if (isOpen())
        close();
}

void ZlibDevice::fail(const QString &why)
{
    m_failed = true;
    setErrorString(why);
}

bool ZlibDevice::open(OpenMode mode)
{
    if (isOpen() || !m_device || !m_device->isOpen())
        return false;
    const bool reading = mode & ReadOnly;
    const bool writing = mode & WriteOnly;
    // Equal means both directions or neither; one z_stream can serve only one.
    if (reading == writing)
        return false;
    m_zs = z_stream{};
    m_failed = false;
    m_streamEnd = false;
    int ret;
    if (writing) {
        ret = deflateInit(&m_zs, m_level);
    } else {
        m_zs.next_in = nullptr;
        m_zs.avail_in = 0;
        ret = inflateInit(&m_zs);
    }
    if (ret != Z_OK) {
        fail(QStringLiteral("zlib cannot start: %1").arg(ret));
        return false;
    }
    m_streamOpen = true;
    return QIODevice::open(writing ? WriteOnly : ReadOnly);
}

void ZlibDevice::close()
{
    if (!isOpen())
        return;
    if (m_streamOpen) {
        if (openMode() & WriteOnly) {
            // After a failure the stream is not finished, but zlib's memory is still released
            // below.
            if (!m_failed)
                deflateInto(Z_FINISH);
            deflateEnd(&m_zs);
        } else {
            inflateEnd(&m_zs);
        }
        m_streamOpen = false;
    }
    QIODevice::close();
}

bool ZlibDevice::atEnd() const
{
    return m_streamEnd || m_failed || QIODevice::atEnd();
}

// Runs deflate over the pending input and hands every full or final
// buffer to the other device.
bool ZlibDevice::deflateInto(int flush)
{
    for (;;) {
        m_zs.next_out = reinterpret_cast<Bytef *>(m_buffer.data());
        m_zs.avail_out = uInt(m_buffer.size());
        const int ret = deflate(&m_zs, flush);
        // Z_BUF_ERROR is no failure here: deflate returns it when it has neither input nor output
        // left, and the test at the end of the loop then stops.
        if (ret == Z_STREAM_ERROR) {
            fail(QStringLiteral("zlib stream error"));
            return false;
        }
        const qint64 have = m_buffer.size() - qint64(m_zs.avail_out);
        if (have > 0 && m_device->write(m_buffer.constData(), have) != have) {
            fail(QStringLiteral("cannot write compressed data: %1").arg(m_device->errorString()));
            return false;
        }
        // A completely filled buffer may mean that zlib holds more output, so another round
        // follows even when the input is used up. Finishing goes on until zlib reports the end of
        // the stream.
        if (flush == Z_FINISH ? ret == Z_STREAM_END : (m_zs.avail_in == 0 && m_zs.avail_out != 0))
            return true;
    }
}

qint64 ZlibDevice::writeData(const char *data, qint64 size)
{
    if (m_failed)
        return -1;
    qint64 done = 0;
    while (done < size) {
        // zlib counts input in a 32-bit uInt, so larger blocks go in pieces.
        const qint64 chunk = qMin<qint64>(size - done, UINT_MAX / 2);
        m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + done));
        m_zs.avail_in = uInt(chunk);
        if (!deflateInto(Z_NO_FLUSH))
            return -1;
        done += chunk;
    }
    return size;
}

qint64 ZlibDevice::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    if (m_streamEnd || maxSize <= 0)
        return 0;
    m_zs.next_out = reinterpret_cast<Bytef *>(data);
    m_zs.avail_out = uInt(qMin<qint64>(maxSize, UINT_MAX / 2));
    const uInt wanted = m_zs.avail_out;
    while (m_zs.avail_out > 0) {
        // Input left from the previous call still lies in m_buffer; refilling before it is used up
        // would overwrite it.
        if (m_zs.avail_in == 0) {
            const qint64 got = m_device->read(m_buffer.data(), m_buffer.size());
            if (got <= 0) {
                // The stream stops before its end: a truncated file.
                fail(got < 0 ? m_device->errorString() : QStringLiteral("compressed stream is truncated"));
                break;
            }
            m_zs.next_in = reinterpret_cast<Bytef *>(m_buffer.data());
            m_zs.avail_in = uInt(got);
        }
        const int ret = inflate(&m_zs, Z_NO_FLUSH);
        if (ret == Z_STREAM_END) {
            m_streamEnd = true;
            break;
        }
        // Z_BUF_ERROR only means no progress without more input; the next round reads some.
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            fail(QStringLiteral("compressed stream is damaged: %1").arg(m_zs.msg ? m_zs.msg : "zlib error"));
            break;
        }
    }
    const qint64 produced = qint64(wanted - m_zs.avail_out);
    // Bytes inflated before a failure are delivered first: after 300 good bytes this call returns
    // 300 and the next one -1.
    return produced > 0 || !m_failed ? produced : -1;
}

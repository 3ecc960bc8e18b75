#pragma once

#include <QByteArray>
#include <QIODevice>

#include <zlib.h>

// A sequential device that compresses what is written to it into a zlib
// stream (RFC 1950) on another device, or decompresses such a stream read
// from it. The other device must be open and stays owned by the caller.
// Opened for reading or for writing, never both.
//
// close() finishes a written stream; a failure of the other device while
// writing shows as its error and as a failed write here.
class ZlibDevice : public QIODevice
{
public:
    static constexpr int kDefaultLevel = 6;
    static constexpr int kDefaultBufferSize = 65500;

    explicit ZlibDevice(QIODevice *device, int level = kDefaultLevel, int bufferSize = kDefaultBufferSize,
                        QObject *parent = nullptr);
    ~ZlibDevice() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;

    // False once the stream could not be written or read as zlib data.
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool deflateInto(int flush);
    void fail(const QString &why);

    QIODevice *m_device;
    int m_level;
    QByteArray m_buffer;
    z_stream m_zs{};
    bool m_streamOpen = false;
    bool m_streamEnd = false;
    bool m_failed = false;
};

#pragma once

#include <QByteArray>
#include <QString>

// Reads the back office's data files: little-endian integers with no
// padding and zero-terminated UTF-8 strings, over bytes held in memory.
// Like a data stream it keeps a status: once a read runs past the end (or
// a length does not fit the bytes left) every further read yields zero and
// the status stays bad, so a reader checks it where it chooses.
class DataFileStream
{
public:
    enum Status { Ok, ReadPastEnd, ReadCorruptData };

    DataFileStream(const char *data, qint64 size) : m_data(data), m_size(size) {}

    Status status() const { return m_status; }
    bool isOk() const { return m_status == Ok; }
    void setStatus(Status status);
    qint64 bytesLeft() const { return m_size - m_pos; }

    qint8 readInt8();
    quint8 readUInt8() { return quint8(readInt8()); }
    qint16 readInt16();
    qint32 readInt32();
    // A count is a 32-bit word taken unsigned.
    quint32 readCount() { return quint32(readInt32()); }
    // Bytes up to a zero byte (not part of the text) or the end of the data;
    // ending without the zero byte is a read past the end.
    QString readString();
    // Exactly size bytes. A negative size or one beyond the bytes left marks
    // the data corrupt and allocates nothing.
    QByteArray readBytes(qint64 size);
    bool skip(qint64 size);

private:
    const unsigned char *take(qint64 size);

    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    Status m_status = Ok;
};

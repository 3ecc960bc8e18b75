#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QString>

// The framing of a queue of unsent requests: one self-checking file with
// a magic number, the stream and file versions, the time of the last save,
// the requests and an MD5 of everything before it. The request records
// are the owning module's; UnsentFile<Request> supplies them.
class UnsentFileBase
{
public:
    static constexpr quint32 DEFAULT_MAGIC = 0x504F5340; // "POS@"
    static constexpr quint8 STREAM_VERSION = 12;          // Qt 4.6 data stream

    UnsentFileBase(quint32 magic, quint8 version) : m_magic(magic), m_version(version) {}
    virtual ~UnsentFileBase() = default;
    UnsentFileBase(const UnsentFileBase &) = default;
    UnsentFileBase &operator=(const UnsentFileBase &) = default;

    // Makes the folder, then loads the file; a missing or damaged file is
    // replaced by one holding the list in memory.
    bool open(const QString &fileName, const QString &directory);
    // Rewrites the whole file (temporary file, fsync, rename).
    bool save();
    // The list is replaced only by a file that checks out; a file that
    // exists but fails is first copied aside.
    bool load();

    QString filePath() const;
    static QByteArray checksum(const QByteArray &bytes);

    quint32 magic() const { return m_magic; }
    quint8 version() const { return m_version; }
    QDateTime savedTime() const { return m_savedTime; }
    QString directory() const { return m_directory; }
    QString fileName() const { return m_fileName; }

protected:
    virtual void writeRequests(QDataStream &out) const = 0;
    // Reads into a list of its own; adopted only on success.
    virtual void readRequests(QDataStream &in) = 0;
    virtual void adoptReadRequests() = 0;

private:
    bool loadFile(QString *why);

    quint32 m_magic;
    quint8 m_version;
    QDateTime m_savedTime;
    QString m_directory;
    QString m_fileName;
};

template <typename Request>
class UnsentFile : public UnsentFileBase
{
public:
    explicit UnsentFile(quint32 magic = DEFAULT_MAGIC, quint8 version = 0) : UnsentFileBase(magic, version) {}

    // The pending requests, oldest first; save after changing them.
    QList<Request> &requests() { return m_requests; }
    const QList<Request> &requests() const { return m_requests; }

protected:
    void writeRequests(QDataStream &out) const override
    {
        out << quint32(m_requests.size());
        for (const Request &r : m_requests)
            out << r;
    }

    void readRequests(QDataStream &in) override
    {
        m_read.clear();
        quint32 count = 0;
        in >> count;
        // The count comes from the file: read one by one, never reserve it.
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            Request r;
            in >> r;
            if (in.status() == QDataStream::Ok)
                m_read.append(r);
        }
    }

    void adoptReadRequests() override
    {
        m_requests.swap(m_read);
        m_read.clear();
    }

private:
    QList<Request> m_requests;
    QList<Request> m_read;
};

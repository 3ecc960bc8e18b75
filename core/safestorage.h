#pragma once

#include "core/basestoring.h"

#include <QObject>

// A versioned record with an MD5 digest, kept in record files. A subclass
// supplies the payload; the base writes the version word before it and the
// digest after it:
//   offset 4: version (quint16), 6: payload (n bytes), 6+n: digest as a
//   byte array (quint32 length 16, then the MD5 of the bytes 4 .. 6+n).
// The digest covers the bytes exactly as written or read, never a
// re-encoding of values (Qt 5 hashes iterate in a random order).
//
// A record that fails its check is never replaced at once: the older
// generations are tried, newest first; when none verifies, the files are
// copied aside, a critical line is logged, and the store starts empty.
class SafeStorage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDigestStreamVersion = 12;

    SafeStorage(QObject *parent, quint16 version);

    // Sets the path and loads the record; true when a record verified.
    bool init(const QString &path);
    // Writes the whole record as a new generation.
    bool save();
    QString path() const { return m_store.name(); }
    // The sequence number the next saved generation will carry; it moves on
    // with every save that reached the disk.
    quint32 sequence() const { return m_store.sequence(); }
    quint16 version() const { return m_version; }

    // Empties the payload and saves; subclasses empty their own payload and
    // then call this.
    virtual bool clear();
    // Reads the payload from file (and, by custom, writes each value to
    // digest, which no longer decides anything). Must replace the whole
    // payload: after a failed attempt an older record is read the same way.
    // False for a version it does not know.
    virtual bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) = 0;
    virtual void writePayload(QDataStream &file, QDataStream &digest) = 0;

signals:
    void signalWriteError(QString path);

private:
    bool loadGeneration(int generation);
    bool anyDataFile() const;

    quint16 m_version;
    BaseStoring m_store;
};

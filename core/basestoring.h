#pragma once

#include "core/backendfile.h"

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

// A crash-safe record file. Every save writes a whole new record into the
// next of four rotating data files ("<base>_0" .. "<base>_3", each starting
// with a big-endian sequence number); only after that file is on the disk
// does a 16-byte index file ("<base>_F0" or "<base>_F1") name it as
// current. A crash at any moment leaves the previous record findable.
//
// The owner writes its payload into writeStream() between beginWrite() and
// endWrite() and reads it from readStream() after beginRead(). No lock: the
// owner serialises its use.
class BaseStoring
{
public:
    static constexpr int kGenerations = 4;
    static constexpr quint32 kInitialSequence = 0xFFFFFFFEu;
    static constexpr int kStreamVersion = 11; // Qt 4.5 data streams

    explicit BaseStoring(const char *path = nullptr);
    BaseStoring(const BaseStoring &) = delete;
    BaseStoring &operator=(const BaseStoring &) = delete;
    // A write still pending is committed as endWrite() does.
    virtual ~BaseStoring();

    // Closes any open file and recovers the current generation under path.
    // An empty path leaves the store without files (true).
    bool setName(const QString &path);
    QString name() const { return m_path; }

    bool beginWrite(QIODevice::OpenMode extraModes = QIODevice::NotOpen);
    bool endWrite();
    QDataStream &writeStream() { return m_writeStream; }

    // Opens the current generation for reading.
    bool beginRead(QIODevice::OpenMode extraModes = QIODevice::NotOpen);
    // Opens an older generation, for owners that fall back when the current
    // record turns out damaged.
    bool beginReadGeneration(int generation, QIODevice::OpenMode extraModes = QIODevice::NotOpen);
    void endRead();
    QDataStream &readStream() { return m_readStream; }

    // The generations whose data file has a readable sequence number: the
    // current one first, then the others from the newest sequence to the
    // oldest (on equal sequences the higher generation first).
    QList<int> generationsNewestFirst();

    int currentGeneration() const { return m_current; }
    // True when setName found an index that names no record yet: data files
    // beside it are what a first save cut off before its commit left, not
    // a damaged record.
    bool neverCommitted() const { return m_indexFound && m_current < 0; }
    int nextGeneration() const { return m_next; }
    int nextIndexFile() const { return m_nextIndex; }
    // The sequence number that the next data file will carry.
    quint32 sequence() const { return m_sequence; }

    QString directory() const { return m_directory; }
    QString dataFileName(int generation) const;
    QString indexFileName(int index) const;
    // Every data and index file name of this store.
    QStringList fileNames() const;

protected:
    // A compressing form puts a filter device over the file (read through
    // QFile, written through the file backend); the store owns it, opens it
    // with the file's direction and closes it before the file (closing must
    // write everything that is left, so that a failure shows as the file's
    // error). Null: the stream sits on the file itself.
    virtual QIODevice *createFilter(QIODevice &file);

    bool prepareDirectory();
    bool readIndexes();
    bool readIndexFile(int index, qint32 words[4]);
    bool scanGenerations();
    bool writeIndex(quint32 currentSequence);
    bool readSequence(int generation, quint32 *sequence);

private:
    QIODevice *attachFilter(QIODevice &file, std::unique_ptr<QIODevice> &filter, QIODevice::OpenMode mode);
    void closeFiles();
    bool openRead(int generation, QIODevice::OpenMode extraModes);
    void abandonWrite();

    QString m_path;
    QString m_baseName;
    QString m_directory;
    qint32 m_current = -1;
    qint32 m_next = 0;
    qint32 m_nextIndex = 0;
    quint32 m_sequence = kInitialSequence;
    bool m_writeFileIsNew = false;
    bool m_indexFound = false;

    BackendFile m_writeFile;
    std::unique_ptr<QIODevice> m_writeFilter;
    QDataStream m_writeStream;
    QFile m_readFile;
    std::unique_ptr<QIODevice> m_readFilter;
    QDataStream m_readStream;
};

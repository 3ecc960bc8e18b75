/*
 * Keeps one record in four rotating data files and names the current one in an index file, so that
 * an interrupted save leaves the former record readable. setName comes first: it fixes the folder
 * and recovers the counters from an index or, failing that, from the sequence numbers in the data
 * files. beginWrite opens generation m_next and writes the sequence, the owner streams its
 * payload, and endWrite syncs the file, moves the counters on and writes the index. beginRead
 * opens m_current and reads past the sequence. m_sequence holds the number of the next file, one
 * more than the current record's.
 */
#include "core/basestoring.h"

#include "core/durablefile.h"
#include "core/filebackend.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace {

// Current generation, next generation, next index file and sequence number: 4 words of 4 bytes,
// little-endian, unlike the big-endian data files.
constexpr int kIndexWords = 4;
constexpr int kIndexBytes = kIndexWords * 4;

} // namespace

BaseStoring::BaseStoring(const char *path)
{
    m_writeStream.setByteOrder(QDataStream::BigEndian);
    m_readStream.setByteOrder(QDataStream::BigEndian);
    if (path && *path)
        setName(QString::fromLocal8Bit(path));
}

BaseStoring::~BaseStoring()
{
    if (m_writeFile.isOpen())
        endWrite();
    endRead();
}

void BaseStoring::closeFiles()
{
    // Changing the path drops a pending write, whereas the destructor commits it.
    if (m_writeFile.isOpen())
        abandonWrite();
    m_writeStream.setDevice(nullptr);
    endRead();
}

bool BaseStoring::setName(const QString &path)
{
    closeFiles();
    m_path = path;
    m_indexFound = false;
    if (path.isEmpty())
        return true;
    if (!prepareDirectory())
        return false;
    m_indexFound = readIndexes();
    // A usable index decides; failing that, the data files are scanned. Both leave the current
    // record's number in m_sequence, and the increment turns it into the next one.
    if (m_indexFound || scanGenerations()) {
        ++m_sequence;
        return true;
    }
    // A new store: its index says that no generation exists yet (also when
    // this object served another path before).
    m_current = -1;
    m_next = 0;
    m_nextIndex = 0;
    // The empty index carries 0xFFFFFFFE, so the first record gets 0xFFFFFFFF and the second 0:
    // the wrap comes right at the start of a store's life.
    m_sequence = kInitialSequence;
    const bool ok = writeIndex(m_sequence);
    ++m_sequence;
    return ok;
}

QString BaseStoring::dataFileName(int generation) const
{
    return QStringLiteral("%1/%2_%3").arg(m_directory, m_baseName).arg(generation % kGenerations);
}

QString BaseStoring::indexFileName(int index) const
{
    return QStringLiteral("%1/%2_F%3").arg(m_directory, m_baseName).arg(index % 2);
}

QStringList BaseStoring::fileNames() const
{
    QStringList names;
    for (int g = 0; g < kGenerations; ++g)
        names << dataFileName(g);
    names << indexFileName(0) << indexFileName(1);
    return names;
}

bool BaseStoring::prepareDirectory()
{
    // The path names a folder, and its base name the files in it: /data/sales gives
    // /data/sales/sales_0.
    m_baseName = QFileInfo(m_path).baseName();
    m_directory = QDir(m_path).absolutePath();
    if (QFileInfo(m_directory).isDir())
        return true;
    return QDir().mkpath(m_directory) && QFileInfo(m_directory).isDir();
}

bool BaseStoring::readIndexFile(int index, qint32 words[4])
{
    QFile file(indexFileName(index));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char raw[kIndexBytes];
    const qint64 got = file.read(raw, kIndexBytes);
    if (got != kIndexBytes || file.error() != QFileDevice::NoError)
        return false;
    for (int i = 0; i < kIndexWords; ++i)
        words[i] = qFromLittleEndian<qint32>(raw + 4 * i);
    // Words we could never have written make the file count as absent: an
    // index that names the next generation as current would let a save
    // overwrite the record it is meant to protect.
    const qint32 current = words[0];
    const qint32 next = words[1];
    const qint32 nextIndex = words[2];
    return current >= -1 && current < kGenerations && next >= 0 && next < kGenerations && current != next
        && (nextIndex == 0 || nextIndex == 1);
}

bool BaseStoring::readIndexes()
{
    qint32 first[kIndexWords];
    qint32 second[kIndexWords];
    const bool haveFirst = readIndexFile(0, first);
    const bool haveSecond = readIndexFile(1, second);
    const qint32 *chosen = nullptr;
    if (haveFirst && haveSecond) {
        // Both files exist when a save stopped before the older one was removed. The newer one
        // names as current what the older named as next: current 2, next 3 is newer than current
        // 1, next 2. If neither follows the other, the data files decide.
        if (first[0] == second[1])
            chosen = first;
        else if (second[0] == first[1])
            chosen = second;
    } else if (haveFirst) {
        chosen = first;
    } else if (haveSecond) {
        chosen = second;
    }
    if (!chosen)
        return false;
    m_current = chosen[0];
    m_next = chosen[1];
    m_nextIndex = chosen[2];
    m_sequence = quint32(chosen[3]);
    return true;
}

bool BaseStoring::readSequence(int generation, quint32 *sequence)
{
    QFile file(dataFileName(generation));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Declared after the file, so the filter is destroyed before the device it sits on.
    std::unique_ptr<QIODevice> filter;
    QIODevice *device = attachFilter(file, filter, QIODevice::ReadOnly);
    if (!device)
        return false;
    QDataStream in(device);
    in.setByteOrder(QDataStream::BigEndian);
    quint32 value = 0;
    in >> value;
    const bool ok = in.status() == QDataStream::Ok;
    if (ok)
        *sequence = value;
    return ok;
}

bool BaseStoring::scanGenerations()
{
    quint32 sequences[kGenerations];
    bool readable[kGenerations];
    bool anyReadable = false;
    bool wrapped = false;
    for (int g = 0; g < kGenerations; ++g) {
        readable[g] = readSequence(g, &sequences[g]);
        anyReadable = anyReadable || readable[g];
        // Sequence 0 shows that the wrap lies within the files at hand. With 0xFFFFFFFF, 0, 1 and
        // 2 a plain maximum would pick the oldest; the limit of 4 leaves 2 as the winner.
        wrapped = wrapped || (readable[g] && sequences[g] == 0);
    }
    if (!anyReadable)
        return false;
    // Just after the sequence wrapped around, the files written since then
    // (0 .. 4) are newer than those before the wrap.
    int winner = -1;
    // Counting down with a strict comparison lets the higher generation win among equal numbers.
    for (int g = kGenerations - 1; g >= 0; --g) {
        if (!readable[g] || (wrapped && sequences[g] > 4))
            continue;
        if (winner < 0 || sequences[g] > sequences[winner])
            winner = g;
    }
    m_current = winner;
    m_next = (winner + 1) % kGenerations;
    m_sequence = sequences[winner];
    return true;
}

QList<int> BaseStoring::generationsNewestFirst()
{
    if (m_path.isEmpty())
        return {};
    struct Entry {
        int generation;
        quint32 age;
    };
    // Ages are counted back from the current record's sequence, modulo
    // 2^32, so the order holds across the wrap of the sequence.
    const quint32 currentSequence = m_sequence - 1;
    QList<Entry> entries;
    for (int g = 0; g < kGenerations; ++g) {
        quint32 seq = 0;
        if (!readSequence(g, &seq))
            continue;
        // With current number 1, a file numbered 0xFFFFFFFF gets age 2. A number ahead of the
        // current one wraps to a huge age and sorts last.
        entries.append({g, g == m_current ? 0u : currentSequence - seq});
    }
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry &a, const Entry &b) {
        if ((a.generation == m_current) != (b.generation == m_current))
            return a.generation == m_current;
        if (a.age != b.age)
            return a.age < b.age;
        return a.generation > b.generation;
    });
    QList<int> out;
    for (const Entry &e : entries)
        out << e.generation;
    return out;
}

QIODevice *BaseStoring::createFilter(QIODevice &)
{
    return nullptr;
}

QIODevice *BaseStoring::attachFilter(QIODevice &file, std::unique_ptr<QIODevice> &filter, QIODevice::OpenMode mode)
{
    filter.reset(createFilter(file));
    // No filter means the file itself; a filter that fails to open gives null, which the callers
    // treat as a failed start.
    if (!filter)
        return &file;
    if (!filter->open(mode)) {
        filter.reset();
        return nullptr;
    }
    return filter.get();
}

bool BaseStoring::beginWrite(QIODevice::OpenMode)
{
    if (m_path.isEmpty())
        return false;
    if (m_writeFile.isOpen())
        abandonWrite();
    m_writeFile.setFileName(dataFileName(m_next));
    // Asked before create(), which would make the file exist.
    m_writeFileIsNew = !QFileInfo::exists(m_writeFile.fileName());
    // O_TRUNC destroys the old contents at once; m_next differs from m_current, so the current
    // record is untouched.
    if (!m_writeFile.create(O_CREAT | O_TRUNC))
        return false;
    QIODevice *device = attachFilter(m_writeFile, m_writeFilter, QIODevice::WriteOnly);
    if (!device) {
        abandonWrite();
        return false;
    }
    m_writeStream.resetStatus();
    m_writeStream.setDevice(device);
    m_writeStream.setByteOrder(QDataStream::BigEndian);
    // The sequence goes through the filter too, so readSequence and openRead have to read it the
    // same way.
    m_writeStream << m_sequence;
    if (m_writeStream.status() != QDataStream::Ok) {
        m_writeStream.setDevice(nullptr);
        abandonWrite();
        return false;
    }
    m_writeStream.setVersion(kStreamVersion);
    return true;
}

// A write that is not committed must never be taken for a record: the file
// is removed, so that no scan finds it, and generations and sequence stay,
// so that the next attempt writes the same generation again.
void BaseStoring::abandonWrite()
{
    m_writeStream.setDevice(nullptr);
    m_writeFilter.reset();
    m_writeFile.remove();
    m_writeFile.unsetError();
}

bool BaseStoring::endWrite()
{
    const QDataStream::Status status = m_writeStream.status();
    m_writeStream.setDevice(nullptr);
    if (!m_writeFile.isOpen())
        return status == QDataStream::Ok;

    if (m_writeFilter) {
        // Closing the filter pushes its last bytes into m_writeFile, so it must come before the
        // error check and the sync.
        m_writeFilter->close();
        m_writeFilter.reset();
    }
    if (status != QDataStream::Ok || m_writeFile.error() != 0 || !m_writeFile.sync()) {
        abandonWrite();
        return false;
    }
    m_writeFile.close();
    if (m_writeFile.error() != 0) {
        m_writeFile.remove();
        m_writeFile.unsetError();
        return false;
    }
    // A data file that did not exist before needs its folder entry on the
    // disk before an index can name it.
    if (m_writeFileIsNew && !DurableFile::syncFolder(m_directory)) {
        m_writeFile.remove();
        return false;
    }

    // Committed: from here the generation and the sequence move on, even if
    // the index cannot be written, so no two data files share a sequence.
    m_current = m_next;
    m_next = (m_next + 1) % kGenerations;
    // The number just written goes into the index, while m_sequence moves on to the next. After
    // generation 3 comes 0 again.
    const quint32 committed = m_sequence++;
    return writeIndex(committed);
}

bool BaseStoring::writeIndex(quint32 currentSequence)
{
    char raw[kIndexBytes];
    // The third word names the other index file, the one to write next time. m_nextIndex itself
    // changes after success, so a failed attempt does not touch the file that is still valid.
    const qint32 words[kIndexWords] = {m_current, m_next, 1 - m_nextIndex, qint32(currentSequence)};
    for (int i = 0; i < kIndexWords; ++i)
        qToLittleEndian<qint32>(words[i], raw + 4 * i);

    BackendFile file(indexFileName(m_nextIndex));
    if (!file.create(O_CREAT | O_TRUNC))
        return false;
    const bool written = file.write(raw, kIndexBytes) == kIndexBytes && file.sync();
    file.close();
    if (!written || file.error() != 0 || !DurableFile::syncFolder(m_directory))
        return false;
    // Only now, with the new index on the disk, may the older one go.
    m_nextIndex = 1 - m_nextIndex;
    // The result is not needed: if both files stay, readIndexes picks the newer one.
    FileBackend::current().remove(indexFileName(m_nextIndex));
    return true;
}

bool BaseStoring::openRead(int generation, QIODevice::OpenMode extraModes)
{
    // A new store has m_current -1, so beginRead fails here until the first record is committed.
    if (m_path.isEmpty() || generation < 0)
        return false;
    endRead();
    m_readFile.setFileName(dataFileName(generation));
    if (!m_readFile.open(QIODevice::ReadOnly | (extraModes & ~QIODevice::WriteOnly)))
        return false;
    QIODevice *device = attachFilter(m_readFile, m_readFilter, QIODevice::ReadOnly);
    if (!device) {
        m_readFile.close();
        return false;
    }
    m_readStream.resetStatus();
    m_readStream.setDevice(device);
    m_readStream.setByteOrder(QDataStream::BigEndian);
    quint32 sequence = 0;
    m_readStream >> sequence;
    m_readStream.setVersion(kStreamVersion);
    if (m_readStream.status() != QDataStream::Ok) {
        endRead();
        return false;
    }
    return true;
}

bool BaseStoring::beginRead(QIODevice::OpenMode extraModes)
{
    return openRead(m_current, extraModes);
}

bool BaseStoring::beginReadGeneration(int generation, QIODevice::OpenMode extraModes)
{
    // dataFileName takes the number modulo 4, so 4 would open generation 0 without this check.
    if (generation >= kGenerations)
        return false;
    return openRead(generation, extraModes);
}

void BaseStoring::endRead()
{
    // Taken down from the top: stream, then filter, then file, as each uses the next.
    m_readStream.setDevice(nullptr);
    m_readFilter.reset();
    if (m_readFile.isOpen())
        m_readFile.close();
}

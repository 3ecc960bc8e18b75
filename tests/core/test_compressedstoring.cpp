/*
 * Tests a stream device that compresses and decompresses on the fly, and the record store that
 * keeps its data files in that format. The device tests use plain zlib calls as the reference in
 * both directions, so a matching mistake in the device's reader and writer cannot hide. The store
 * tests then look at the raw files on disk and reopen the directory with a second store, which
 * shows that the state survives outside the object that wrote it.
 */
#include "core/compressedstoring.h"
#include "core/zlibdevice.h"
#include "storagetestsupport.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

using testsupport::hex;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// Decompresses with zlib itself, so our device is checked against it.
QByteArray zlibInflate(const QByteArray &stream)
{
    // Room for 16 MiB of output; a stream that expands beyond that also ends in the marker text
    // below. The marker keeps a failure distinct from a valid stream of zero bytes.
    QByteArray out(16 << 20, '\0');
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return QByteArray("<not a zlib stream>");
    out.resize(int(size));
    return out;
}

QByteArray zlibDeflate(const QByteArray &plain)
{
    // compressBound() gives the worst-case size, so the output always fits. compress2() then
    // lowers size to the bytes really used, and the array is cut to that.
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), 6);
    out.resize(int(size));
    return out;
}

// Gives the same bytes on every run because the seed is fixed. Every third byte is random and the
// rest are letters that change every 97 positions, so the data shrinks but keeps about a third of
// its size.
QByteArray randomBytes(int size)
{
    QByteArray out(size, '\0');
    QRandomGenerator gen(7);
    for (int i = 0; i < size; ++i)
        out[i] = char(i % 3 == 0 ? gen.bounded(256) : 'a' + (i / 97) % 26);
    return out;
}

QByteArray inflateWithDevice(const QByteArray &stream, int chunk, bool *failed)
{
    QBuffer source;
    source.setData(stream);
    source.open(QIODevice::ReadOnly);
    ZlibDevice z(&source);
    EXPECT_TRUE(z.open(QIODevice::ReadOnly));
    QByteArray out;
    for (;;) {
        // An empty read means either the end of the data or an error, so the caller has to look at
        // the failed flag to tell them apart.
        const QByteArray part = z.read(chunk);
        if (part.isEmpty())
            break;
        out += part;
    }
    *failed = z.failed();
    return out;
}

TEST(ZlibDeviceTest, WritesAStreamThatZlibReadsBack)
{
    for (const int size : {0, 1, 1000, 65500, 300000}) {
        SCOPED_TRACE(size);
        const QByteArray plain = randomBytes(size);
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        {
            ZlibDevice z(&sink);
            ASSERT_TRUE(z.open(QIODevice::WriteOnly));
            // Size 1000 is written as 777 and 223 bytes. Size 0 skips the loop, and close() alone
            // must still produce a complete stream.
            for (int at = 0; at < size; at += 777)
                ASSERT_EQ(z.write(plain.mid(at, 777)), qMin(777, size - at));
            z.close();
            EXPECT_FALSE(z.failed());
        }
        const QByteArray stream = sink.data();
        ASSERT_GE(stream.size(), 2);
        EXPECT_EQ(quint8(stream[0]), 0x78) << "RFC 1950 header, deflate with a 32 KiB window";
        EXPECT_EQ(quint8(stream[1]), 0x9C) << "default compression level";
        EXPECT_EQ(zlibInflate(stream), plain);
        // Holds only if the piecewise writes add no flush points, since each would put extra bytes
        // into the stream.
        EXPECT_EQ(stream, zlibDeflate(plain)) << "level 6 gives zlib's own bytes";
    }
}

TEST(ZlibDeviceTest, ReadsZlibStreamsInAnyChunkSize)
{
    const QByteArray plain = randomBytes(200000);
    for (const int chunk : {1, 4, 4096, 1 << 20}) {
        SCOPED_TRACE(chunk);
        bool failed = true;
        EXPECT_EQ(inflateWithDevice(zlibDeflate(plain), chunk, &failed), plain);
        EXPECT_FALSE(failed);
    }
}

TEST(ZlibDeviceTest, TruncatedOrDamagedStreamsFail)
{
    const QByteArray plain = randomBytes(50000);
    const QByteArray stream = zlibDeflate(plain);
    QByteArray flipped = stream;
    flipped[stream.size() / 2] = char(flipped[stream.size() / 2] ^ 0x55);
    QByteArray badChecksum = stream;
    // A zlib stream ends with its Adler-32 checksum, so changing the last byte leaves the
    // compressed data itself intact.
    badChecksum[stream.size() - 1] = char(badChecksum[stream.size() - 1] ^ 1);
    const struct {
        const char *name;
        QByteArray bytes;
        bool wholeDataSeen; // the check comes after the data
    } cases[] = {
        {"truncated", stream.left(stream.size() - 10), false},
        {"bit flip", flipped, false},
        {"adler-32 trailer", badChecksum, true},
        {"not zlib", QByteArray("plain text, not a stream"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool failed = false;
        const QByteArray got = inflateWithDevice(c.bytes, 4096, &failed);
        EXPECT_TRUE(failed);
        // With a bad checksum the reader gets all the data and still fails, so complete-looking
        // output proves nothing until failed() is checked.
        EXPECT_EQ(got == plain, c.wholeDataSeen);
    }
}

TEST(ZlibDeviceTest, RefusesBothDirectionsAndClosedDevices)
{
    QBuffer buffer;
    ZlibDevice closedUnder(&buffer);
    // The device below must already be open; it is not opened on the caller's behalf.
    EXPECT_FALSE(closedUnder.open(QIODevice::WriteOnly));
    buffer.open(QIODevice::ReadWrite);
    ZlibDevice z(&buffer);
    EXPECT_FALSE(z.open(QIODevice::ReadWrite));
    EXPECT_TRUE(z.open(QIODevice::WriteOnly));
}

TEST(ZlibDeviceTest, FailedWritesBelowAreReported)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    ZlibDevice z(&readOnly);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    // Compressed output reaches the device below once a buffer is full.
    const QByteArray plain = randomBytes(300000);
    // About 100000 of these bytes are random, so the output outgrows the internal buffer and the
    // error shows during write() and not just at close.
    EXPECT_EQ(z.write(plain), -1);
    EXPECT_TRUE(z.failed());
    EXPECT_EQ(z.write("more"), -1) << "a failed stream stays failed";
}

class CompressedStoringTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(QStringLiteral("docs/documents")); }
    QString file(const char *name) const { return path() + QLatin1Char('/') + QLatin1String(name); }

    static bool writeRecord(BaseStoring &store, const QByteArray &bytes) { return storagetest::writeRecord(store, bytes); }
    static QByteArray readRecord(BaseStoring &store) { return storagetest::readRecord<QByteArray>(store); }

    testsupport::ScratchDir dir;
};

TEST_F(CompressedStoringTest, DataFilesAreZlibStreamsAndIndexFilesArePlain)
{
    CompressedStoring store(path());
    // The constructor alone creates the index file, before any record exists.
    EXPECT_EQ(readAll(file("documents_F0")), hex("ffffffff 00000000 01000000 feffffff"));
    const QByteArray big = randomBytes(150000);
    ASSERT_TRUE(writeRecord(store, "first"));
    ASSERT_TRUE(writeRecord(store, big));

    // Inside the stream come a big-endian 32-bit sequence number, then the length and bytes as
    // QDataStream writes a QByteArray. The sequence wraps from ffffffff to 00000000 between the
    // two records.
    EXPECT_EQ(zlibInflate(readAll(file("documents_0"))), hex("ffffffff 00000005") + "first");
    QByteArray second = hex("00000000");
    // The four added bytes are undefined until the next line fills them with the length, 000249f0
    // for 150000.
    second.resize(8);
    qToBigEndian<quint32>(quint32(big.size()), second.data() + 4);
    EXPECT_EQ(zlibInflate(readAll(file("documents_1"))), second + big);
    EXPECT_EQ(readAll(file("documents_F0")), hex("01000000 02000000 01000000 00000000"));

    CompressedStoring again(path());
    EXPECT_EQ(readRecord(again), big);
}

TEST_F(CompressedStoringTest, ScanReadsSequencesThroughTheStream)
{
    ASSERT_TRUE(QDir().mkpath(path()));
    // No index file is written here, so the store must work from the data files alone. Generation
    // 3 is then overwritten with plain bytes that would read as sequence 9; if they counted, it
    // would become the current generation. Without it the newest is generation 2 with sequence 7,
    // and the next sequence is 8.
    const quint32 seqs[4] = {5, 6, 7, 4};
    for (int g = 0; g < 4; ++g) {
        QByteArray plain(4, '\0');
        qToBigEndian<quint32>(seqs[g], plain.data());
        ASSERT_TRUE(writeAll(path() + QStringLiteral("/documents_%1").arg(g), zlibDeflate(plain + "pay")));
    }
    // A plain file where a stream belongs takes no part.
    ASSERT_TRUE(writeAll(file("documents_3"), hex("00000009 00")));
    CompressedStoring store(path());
    EXPECT_EQ(store.currentGeneration(), 2);
    EXPECT_EQ(store.sequence(), 8u);
    EXPECT_EQ(store.generationsNewestFirst(), (QList<int>{2, 1, 0}));
}

TEST_F(CompressedStoringTest, DestructorFinishesThePendingStream)
{
    {
        CompressedStoring store(path());
        ASSERT_TRUE(store.beginWrite());
        // endWrite() is left out on purpose: closing the scope must complete the record before the
        // second store opens the directory.
        store.writeStream() << QByteArray("pending");
    }
    CompressedStoring again(path());
    EXPECT_EQ(readRecord(again), QByteArray("pending"));
}

TEST_F(CompressedStoringTest, DiskFullWriteFailsAndThePreviousRecordStays)
{
    {
        CompressedStoring store(path());
        ASSERT_TRUE(writeRecord(store, "previous"));
    }
    const int code = storagetest::runOnFullDisk(4096, [this](const std::function<void(bool)> &) {
        // Each failed check sets its own bit, so a result of 5 means that success was reported and
        // the previous record was lost. 16 means that the write could not even begin.
        int bits = 0;
        CompressedStoring s(path());
        if (!s.beginWrite())
            return 16;
        s.writeStream() << randomBytes(200000); // compresses to well over 4 KiB
        if (s.endWrite())
            bits |= 1;
        if (s.currentGeneration() != 0)
            bits |= 2;
        if (readRecord(s) != "previous")
            bits |= 4;
        return bits;
    });
    EXPECT_EQ(code, 0) << "bits: 1 reported success, 2 state moved, 4 previous lost";
    // A fresh store shows that the files on disk, and not just the state in memory, still lead to
    // the old record.
    CompressedStoring reread(path());
    EXPECT_EQ(readRecord(reread), QByteArray("previous"));
    EXPECT_FALSE(QFileInfo::exists(file("documents_1")));
}

} // namespace

// File transfer against the fake back office's file server on 127.0.0.1.
#include "exchange/loader.h"

#include "core/referenceoptions.h"

#include "datafilewriter/datafilewriter.h"
#include "fileserver.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

using backoffice::FileServer;

namespace {

// Writes v as four bytes, lowest first: 3000 is 0x0BB8, so the result is B8 0B 00 00. The expected
// size words are built here so that they do not depend on the loader's own encoding.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// Content that shows a shift: the bytes run 3, 10, 17 and so on modulo 256. As 7 shares no factor
// with 256, the pattern passes through all 256 values before it repeats, so a byte lost or doubled
// in a transfer makes the comparison fail, which a run of equal bytes could hide.
QByteArray bytesOf(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

const QString kLocal = QStringLiteral("127.0.0.1");
// Expected when the awaited bytes do not come within the time-out. A transfer that keeps moving
// but lasts too long has a text of its own, in ADrippingServerIsGivenUpAtTheTransfersBound.
const QString kTimeout = QStringLiteral("Превышен интервал ожидания.");

// Members are destroyed in reverse order, so the loader goes first, while the server, the folder
// and the log still exist. Keep it last when adding a member.
class LoaderTest : public ::testing::Test
{
protected:
    // A server that does not start is a fatal failure, so the test body is then skipped. The short
    // time-out, 300 ms, keeps the tests with a silent server quick. The clock is fixed because the
    // time becomes part of the stored file's name: 3 March, 14:05:09 gives the suffix 0303140509,
    // in which the year does not appear.
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        loader.setStoragePath(storage.path());
        loader.setTimeout(300);
        loader.setClock([] { return QDateTime(QDate(2026, 3, 3), QTime(14, 5, 9)); });
    }

    // Lists plain files, not folders; a test that must rule out a new folder has to look for it
    // separately.
    QStringList storedFiles() const { return QDir(storage.path()).entryList(QDir::Files); }

    LogCapture log;
    testsupport::ScratchDir storage;
    FileServer server;
    exchange::Loader loader;
};

// The expected bytes are spelled out: an eight-byte header, the length of the XML alone, then the
// XML with its closing newline. The upload XML has 48 bytes, so its size word is 30 00 00 00; the
// download XML with token abc has 78, so 4E 00 00 00.
TEST_F(LoaderTest, RequestsGolden)
{
    const QByteArray download = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><download><token>abc</token></download>\n";
    EXPECT_EQ(exchange::Loader::downloadRequest(QStringLiteral("abc")),
              QByteArray("LXFTM1.0") + le32(quint32(download.size())) + download);
    const QByteArray upload = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><upload/>\n";
    EXPECT_EQ(exchange::Loader::uploadRequest(), QByteArray("LXFTM1.0") + le32(quint32(upload.size())) + upload);
}

TEST_F(LoaderTest, ADownloadIsStoredUnderTokenAndTimeForTheOwnerOnly)
{
    const QByteArray content = bytesOf(3000);
    server.serveFile(QStringLiteral("abc"), content);
    // The spy must exist before the slot is called, or an early signal would be missed. wait()
    // reacts to signals that come after it has begun, so the slot has to return before the
    // transfer reports its end.
    QSignalSpy finished(&loader, &exchange::Loader::signalDownloadFinished);
    loader.slotDownload(kLocal, server.port(), QStringLiteral("abc"));
    ASSERT_TRUE(finished.wait(5000));

    const QString expected = QDir(storage.path()).absoluteFilePath(QStringLiteral("abc_0303140509"));
    // The signal's second argument is the file's path on success and the error text on failure,
    // which is why it is printed when the first one is false.
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    EXPECT_EQ(finished.at(0).at(1).toString(), expected);
    EXPECT_EQ(testsupport::readAll(expected), content);
    struct stat status{};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &status), 0);
    // The mask strips the file type bits that stat also returns; 0600 leaves reading and writing
    // to the owner and nothing to group or others.
    EXPECT_EQ(status.st_mode & 0777u, 0600u);
    ASSERT_EQ(server.transfers().size(), 1);
    EXPECT_EQ(server.transfers().at(0).request, exchange::Loader::downloadRequest(QStringLiteral("abc")));
    EXPECT_FALSE(log.matching({QStringLiteral("Get dataSize=3000")}).isEmpty());
    EXPECT_FALSE(log.matching({QStringLiteral("readed=3000 bytes")}).isEmpty());
}

TEST_F(LoaderTest, TheWritersDataFileArrivesByteForByte)
{
    int kind = -1;
    QString error;
    const QByteArray file = DataFileWriter::dataFile(
        {{QStringLiteral("kind"), QStringLiteral("configuration")}, {QStringLiteral("text"), QStringLiteral("[CASH]\nNumber=3\n")}},
        &kind, &error);
    // An empty result means the writer failed; without this check the test would go on to compare
    // two empty files and pass.
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    server.serveFile(QStringLiteral("cfg"), file);
    // Unlike slotDownload, this call gives its outcome as a return value, and the path is then
    // read from downloadedFile().
    ASSERT_TRUE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("cfg")));
    EXPECT_EQ(testsupport::readAll(loader.downloadedFile()), file);
}

TEST_F(LoaderTest, ASizeZeroDownloadIsAnEmptyFile)
{
    server.serveFile(QStringLiteral("empty"), QByteArray());
    ASSERT_TRUE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("empty"))) << loader.lastError().toStdString();
    EXPECT_EQ(QFileInfo(loader.downloadedFile()).size(), 0);
    // QFileInfo::size() is 0 for a missing file too, so the size alone would not prove that a file
    // was made.
    EXPECT_TRUE(QFileInfo(loader.downloadedFile()).isFile());
}

TEST_F(LoaderTest, ADownloadLargerThanTheFreeSpaceIsRefused)
{
    server.serveFile(QStringLiteral("abc"), bytesOf(4000));
    // Pins the limit from both sides: with 3999 bytes free a block of 4000 is refused, with
    // exactly 4000 free it is taken. The hook answers 0 for any folder but the storage folder, so
    // the second half sets a new one that ignores the folder.
    loader.setFreeSpace([&](const QString &folder) { return folder == storage.path() ? 3999 : 0; });
    EXPECT_FALSE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("abc")));
    EXPECT_EQ(loader.lastError(), QStringLiteral("Некорректный размер данных: 4000 байт."));
    EXPECT_TRUE(storedFiles().isEmpty());
    loader.setFreeSpace([](const QString &) { return 4000; });
    EXPECT_TRUE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("abc")));
}

TEST_F(LoaderTest, BytesBeyondTheBlockAreNotPartOfTheFile)
{
    server.serveFile(QStringLiteral("abc"), bytesOf(1500));
    // The size word, not the end of the stream, decides where the file ends: it announces 1500
    // bytes, and what the server adds after them must not reach the disk.
    server.setDownloadBlock(FileServer::Block::Extra);
    ASSERT_TRUE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("abc")));
    EXPECT_EQ(testsupport::readAll(loader.downloadedFile()), bytesOf(1500));
}

TEST_F(LoaderTest, AFailedDownloadLeavesNoFile)
{
    struct Case
    {
        FileServer::Block block;
        QString error;
    };
    const Case cases[] = {
        {FileServer::Block::Never, kTimeout},
        {FileServer::Block::Short, kTimeout},
        {FileServer::Block::Oversized, QStringLiteral("Некорректный размер данных: 4294967280 байт.")},
    };
    server.serveFile(QStringLiteral("abc"), bytesOf(4000));
    // 1048576 bytes free lets the 4000-byte block through and refuses the oversized one, whatever
    // the real disk holds.
    loader.setFreeSpace([](const QString &) { return qint64(1) << 20; });
    for (const Case &c : cases) {
        server.setDownloadBlock(c.block);
        EXPECT_FALSE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("abc")));
        EXPECT_EQ(loader.lastError(), c.error);
        EXPECT_TRUE(storedFiles().isEmpty()) << storedFiles().join(' ').toStdString();
    }
    // Two of the three cases run into the time-out, and each must log it once; the oversized one
    // logs another text.
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), kTimeout}).size(), 2);
}

// Every byte comes within the time-out, the whole never would: the transfer
// is given up at its own bound (two time-outs and the time its bytes need
// at the lowest rate taken), its file removed.
TEST_F(LoaderTest, ADrippingServerIsGivenUpAtTheTransfersBound)
{
    const QString transferTimeout = QStringLiteral("Превышено время передачи данных.");
    server.serveFile(QStringLiteral("abc"), bytesOf(100));
    server.setDownloadBlock(FileServer::Block::Drip);
    // 100 bytes at 50 ms each take 5 s, while each gap stays far below the 300 ms time-out. Two
    // time-outs are 600 ms, so the bound falls well before the end of the block.
    server.setDripInterval(50);
    loader.setFreeSpace([](const QString &) { return qint64(1) << 20; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(loader.threadedDataLoad(kLocal, server.port(), QStringLiteral("abc")));
    EXPECT_EQ(loader.lastError(), transferTimeout);
    EXPECT_LT(clock.elapsed(), 2000) << "the 100 bytes would have taken 5 s";
    EXPECT_GT(server.dripped(), 2) << "every byte came within the time-out";
    EXPECT_TRUE(storedFiles().isEmpty());

    // Written after the check that the folder is empty, since this file lies in the same folder
    // and would make that check fail. The second half applies the same bound to the answer to an
    // upload.
    const QString file = storage.file(QStringLiteral("current.ini"));
    ASSERT_TRUE(testsupport::writeAll(file, "[CASH]\n"));
    server.setUploadAnswer(FileServer::Block::Drip);
    clock.restart();
    EXPECT_FALSE(loader.threadedDataUpload(kLocal, server.port(), file));
    EXPECT_EQ(loader.lastError(), transferTimeout);
    EXPECT_LT(clock.elapsed(), 2000);
}

// The desk's exit: a transfer waiting on its server ends at once.
TEST_F(LoaderTest, AStopEndsARunningTransferAtOnce)
{
    server.serveFile(QStringLiteral("abc"), bytesOf(100));
    server.setDownloadBlock(FileServer::Block::Never);
    // Far longer than any wait in this test, so that a quick end can come from stop() and not from
    // the time-out.
    loader.setTimeout(20000);
    QSignalSpy finished(&loader, &exchange::Loader::signalDownloadFinished);
    loader.slotDownload(kLocal, server.port(), QStringLiteral("abc"));
    // Waits until the server has seen the request; a stop before that would not meet a transfer
    // that is waiting for its answer.
    ASSERT_TRUE(testsupport::waitFor([&] { return server.transfers().size() == 1; }, 5000));
    ASSERT_TRUE(loader.isTransferring());
    QElapsedTimer clock;
    clock.start();
    loader.stop();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(finished.at(0).at(1).toString(), QStringLiteral("Передача данных прервана: загрузчик остановлен."));
    EXPECT_FALSE(loader.isTransferring());
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(LoaderTest, AnUploadSendsTheSizeWordAndTheContentAndReadsTheToken)
{
    const QString file = storage.file(QStringLiteral("current.ini"));
    const QByteArray content = bytesOf(2500);
    ASSERT_TRUE(testsupport::writeAll(file, content));
    server.setUploadToken("tok-42");
    QSignalSpy finished(&loader, &exchange::Loader::signalUploadFinished);
    loader.slotUpload(kLocal, server.port(), file);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    EXPECT_EQ(finished.at(0).at(1).toString(), QStringLiteral("tok-42"));
    ASSERT_EQ(server.transfers().size(), 1);
    EXPECT_EQ(server.transfers().at(0).request, exchange::Loader::uploadRequest());
    // 1024 + 1024 + 452 bytes after the size word 2500.
    EXPECT_EQ(server.transfers().at(0).upload, QByteArray::fromHex("c4090000") + content);
}

TEST_F(LoaderTest, TheOptionCatalogueIsUploadedFromTheResource)
{
    // The expected bytes come from the source tree and the uploaded ones from the compiled-in
    // resource, so the two must agree as well.
    const QByteArray catalogue =
        testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/core/resources/ReferenceOptions.xml"));
    // More than two pieces means at least three, so the loop over pieces is exercised. If the
    // catalogue shrank below that, the test would stop here instead of passing with less covered.
    ASSERT_GT(catalogue.size(), 2 * exchange::Loader::kPieceSize);
    ASSERT_EQ(referenceOptionsResource(), QStringLiteral(":/resources/ReferenceOptions.xml"));
    ASSERT_TRUE(loader.threadedDataUpload(kLocal, server.port(), referenceOptionsResource()))
        << loader.lastError().toStdString();
    ASSERT_EQ(server.transfers().size(), 1);
    EXPECT_EQ(server.transfers().at(0).upload, le32(quint32(catalogue.size())) + catalogue);
    EXPECT_EQ(loader.token(), QStringLiteral("upload-token"));
}

TEST_F(LoaderTest, AnUploadWhoseAnswerIsNotWholeFails)
{
    const QString file = storage.file(QStringLiteral("report.xml"));
    ASSERT_TRUE(testsupport::writeAll(file, "<report/>"));
    struct Case
    {
        FileServer::Block answer;
        QString error;
    };
    const Case cases[] = {
        {FileServer::Block::Never, kTimeout},
        {FileServer::Block::Short, kTimeout},
        {FileServer::Block::Oversized, QStringLiteral("Некорректный размер данных: 4294967280 байт.")},
    };
    for (const Case &c : cases) {
        server.setUploadAnswer(c.answer);
        // A new spy for each case, so that index 0 is that case's own answer.
        QSignalSpy finished(&loader, &exchange::Loader::signalUploadFinished);
        loader.slotUpload(kLocal, server.port(), file);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        EXPECT_EQ(finished.at(0).at(1).toString(), c.error);
    }
}

TEST_F(LoaderTest, AnUploadOfAMissingFileFails)
{
    EXPECT_FALSE(loader.threadedDataUpload(kLocal, server.port(), storage.file(QStringLiteral("none.ini"))));
    // Compared up to the opening bracket; the reason inside it is not pinned down.
    EXPECT_TRUE(loader.lastError().startsWith(QStringLiteral("Не удалось открыть файл ") + storage.file(QStringLiteral("none.ini")) + ": ("))
        << loader.lastError().toStdString();
}

TEST_F(LoaderTest, ConnectionRefusals)
{
    const testsupport::RefusingPort closed;
    // Port 0 has an error of its own in the table below, so a closed port of 0 would test the
    // wrong refusal.
    ASSERT_NE(closed.port(), 0);
    const quint16 closedPort = closed.port();

    QHostInfo ipv6Only;
    ipv6Only.setAddresses({QHostAddress(QStringLiteral("::1"))});
    QHostInfo notFound;
    notFound.setError(QHostInfo::HostNotFound);
    notFound.setErrorString(QStringLiteral("not found"));
    loader.setHostLookup([&](const QString &host) {
        return host == QLatin1String("v6.backoffice") ? ipv6Only : notFound;
    });

    struct Case
    {
        QString host;
        quint16 port;
        QString error;
    };
    const Case cases[] = {
        {QStringLiteral("v6.backoffice"), server.port(),
         QStringLiteral("Некорректный адрес сервера загрузки данных: v6.backoffice")},
        {QStringLiteral("nowhere"), server.port(), QStringLiteral("Некорректный адрес сервера загрузки данных: nowhere")},
        {kLocal, 0, QStringLiteral("Некорректный порт сервера загрузки данных: 0")},
        {kLocal, closedPort, QStringLiteral("Таймаут подключения к серверу.")},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(loader.threadedDataLoad(c.host, c.port, QStringLiteral("abc")));
        EXPECT_EQ(loader.lastError(), c.error);
    }
    // One line in all: the IPv6-only host resolves without a lookup error, and the other two cases
    // give an address.
    EXPECT_EQ(log.matching({QStringLiteral("Ошибка определения адреса для имени nowhere: not found"),
                            QStringLiteral("exchange::Loader::resolveIPv4Address")})
                  .size(),
              1);
    EXPECT_TRUE(server.transfers().isEmpty());
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(LoaderTest, TokensNameAFileDirectlyInTheStorageFolder)
{
    server.serveFile(QStringLiteral("x"), "data");
    // The literal is split after \x01 because b is a hexadecimal digit and would otherwise become
    // part of the escape. The empty QString() stands for a missing token.
    const QString tokens[] = {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."),
                              QString(), QStringLiteral("a\x01" "b"), QStringLiteral("a\nb")};
    for (const QString &token : tokens) {
        EXPECT_FALSE(loader.threadedDataLoad(kLocal, server.port(), token)) << token.toStdString();
        EXPECT_TRUE(loader.lastError().startsWith(QStringLiteral("Не удалось открыть файл "))) << token.toStdString();
    }
    EXPECT_TRUE(storedFiles().isEmpty());
    EXPECT_TRUE(QDir(storage.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // Where "../x" would have landed: beside the storage folder, with the fixed clock's suffix.
    // The server does offer x, so the empty transfer list below shows that the token is refused
    // before a request is sent.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(storage.path()).absolutePath() + QStringLiteral("/x_0303140509")));
    EXPECT_TRUE(server.transfers().isEmpty());
}

TEST_F(LoaderTest, StoragePathRules)
{
    // Hides the fixture's log, so that the count below is taken from a capture begun after SetUp
    // had set the first path.
    LogCapture log;
    const QString plain = storage.file(QStringLiteral("plain"));
    ASSERT_TRUE(testsupport::writeAll(plain, "x"));
    // A path that names a plain file is refused, and the previous folder stays in force. A path
    // that does not exist is accepted, and its folders are created, parents included.
    loader.setStoragePath(plain);
    EXPECT_EQ(loader.storagePath(), storage.path());
    EXPECT_EQ(loader.lastError(),
              QStringLiteral("Путь к хранилищу скачанных файлов %1 не является директорией.").arg(plain));

    const QString fresh = storage.file(QStringLiteral("a/b/c"));
    loader.setStoragePath(fresh);
    EXPECT_EQ(loader.storagePath(), fresh);
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_EQ(log.matching({QStringLiteral("INFO"),
                            QStringLiteral("Путь к хранилищу скачанных файлов %1 не найден и будет создан заново.").arg(fresh)})
                  .size(),
              1);
}

} // namespace

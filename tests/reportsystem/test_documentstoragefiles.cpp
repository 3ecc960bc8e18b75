// The document store's files in the reports folder: the shift's XML report,
// the reserve copies, the reserve report and the clean-up of old folders.

#include "storecases.h"

#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#include <utime.h>

using namespace storecases;

namespace {

// Checks the files that the store writes and removes in the reports folder. Each added document
// makes the store rewrite the shift's whole XML report; with the reserve report on, it also saves
// a copy of that document, and a Z report joins the copies into one file. Failures of the main
// report must reach signalWriteError, while those of reserve files must not. The clean-up tests
// then give folders an age against a fixed clock and check which of them go.
const QString kShift = QStringLiteral("150301");
// A fixed time makes results repeatable: its 14:05:09 appears as 140509 in the names of repeated
// copies, and the age of folders is counted back from it.
const QDateTime kNow(QDate(2026, 3, 20), QTime(14, 5, 9));

class StorageFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storage.setReportsPath(reports());
        storage.init(dir.file(QStringLiteral("storage/documents")));
        storage.setUseMongoServer(false);
        // Without this the store would use the real time, and neither the copy names nor the
        // expiry limits below could be predicted.
        storage.setClock([] { return kNow; });
    }
    QString reports() const { return dir.file(QStringLiteral("reports")); }
    QString reserve() const { return reports() + QStringLiteral("/150301_reserve"); }
    // What the XML writer makes of the whole list.
    QByteArray writtenByWriter() const
    {
        // Built from the store's current list, so it has to be called after the addition whose
        // report is being compared and before the next one.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        storage.writeDocumentsXml(writer, true);
        return bytes;
    }

    testsupport::ScratchDir dir;
    DocumentStorage storage;
};

// The cash number is padded to two digits but not cut: 3 gives 03, while 123 stays 123.
TEST_F(StorageFilesTest, TheReportNameCarriesTheShiftAndTheCashNumber)
{
    const struct
    {
        int cash;
        const char *name;
    } cases[] = {{3, "150301_03.xml"}, {123, "150301_123.xml"}};
    for (const auto &c : cases) {
        DocumentStorage s;
        s.setReportsPath(reports());
        s.addDocument(sale(kShift, c.cash, 1));
        EXPECT_EQ(s.reportFileName(), QLatin1String(c.name));
        EXPECT_EQ(s.reportFilePath(), QDir(reports()).absoluteFilePath(QLatin1String(c.name)));
    }
    // With no document there is no shift and so no file name; the path then comes down to the
    // folder itself. The write must fail and name that folder in its signal.
    DocumentStorage empty;
    empty.setReportsPath(reports());
    EXPECT_TRUE(empty.reportFileName().isEmpty());
    QSignalSpy errors(&empty, &DocumentStorage::signalWriteError);
    EXPECT_FALSE(empty.writeXmlReport()) << "an empty shift id names the folder, which cannot be written";
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.first().first().toString(), QDir(reports()).absolutePath());
}

// Comparing with the writer's output shows that the file is complete, and the literal beginnings
// and endings pin the format itself, which the writer alone could change on both sides at once.
TEST_F(StorageFilesTest, TheReportIsTheWholeListAsTheXmlWriterWritesIt)
{
    storage.addDocument(sale(kShift, 3, 1, 1));
    const QByteArray one = testsupport::readAll(dir.file(QStringLiteral("reports/150301_03.xml")));
    EXPECT_EQ(one, writtenByWriter());
    EXPECT_TRUE(one.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<documents shift=\"150301\" cash=\"3\" format=\"8\">\n    <doc"))
        << one.toStdString();
    storage.addDocument(report(kShift, 3, 2));
    storage.addDocument(sale(kShift, 3, 3, 2));
    const QByteArray three = testsupport::readAll(dir.file(QStringLiteral("reports/150301_03.xml")));
    EXPECT_EQ(three, writtenByWriter());
    EXPECT_TRUE(three.endsWith("    </doc>\n</documents>\n")) << three.toStdString();
    // The space after doc keeps the documents root element out of the count.
    EXPECT_EQ(three.count("<doc "), 3);
}

// A copy's name is made of the shift, the two-digit cash number and the four-digit document
// number: 150301, 03 and 0001. If that name is taken the time is added, and if that is taken too,
// a counter.
TEST_F(StorageFilesTest, ReserveCopiesNeverReplaceOneAnotherAndAZReportJoinsThem)
{
    // Copies go to the folder of the shift stored when they come.
    storage.addDocument(sale(kShift, 3, 1));
    storage.setReserveReport(true);
    storage.addDocument(sale(kShift, 3, 1));
    storage.addDocument(sale(kShift, 3, 1)); // the same id again
    storage.addDocument(sale(kShift, 3, 1));
    const QDir folder(reserve());
    // Both lists are joined into plain strings so that a failure prints readable names.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name).join(QLatin1Char(' ')).toStdString(),
              QStringList({QStringLiteral("150301030001.xml"), QStringLiteral("150301030001_140509.xml"),
                           QStringLiteral("150301030001_140509_1.xml")}).join(QLatin1Char(' ')).toStdString());
    // A copy is the bare "doc" element, formatted, with no declaration.
    std::unique_ptr<BaseDocument> same(sale(kShift, 3, 1));
    QByteArray expected;
    {
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        same->writeXml(writer);
    }
    const QByteArray copy = testsupport::readAll(folder.filePath(QStringLiteral("150301030001.xml")));
    EXPECT_EQ(copy.toStdString(), expected.toStdString());

    // An earlier reserve report is no copy.
    ASSERT_TRUE(testsupport::writeAll(folder.filePath(QStringLiteral("150301_reserve_report.xml")), "old"));
    // The Z report first leaves its own copy, 150301030002.xml, and then the joined file replaces
    // the old one, whose text must not be taken in.
    storage.addDocument(report(kShift, 3, 2));
    const QByteArray joined = testsupport::readAll(folder.filePath(QStringLiteral("150301_reserve_report.xml")));
    const QByteArray head = "<?xml version=\"1.0\"?>\n<documents shift=\"150301\" cash=\"3\" format=\"8\">";
    EXPECT_TRUE(joined.startsWith(head)) << joined.toStdString();
    EXPECT_TRUE(joined.endsWith("\n</documents>"));
    EXPECT_FALSE(joined.contains("old"));
    // Four copies (the Z report's own among them), each whole, once.
    EXPECT_EQ(joined.count("<doc "), 4);
    // The exact size shows that nothing stands between the copies. The three sales were built
    // alike, so one copy's size stands for each of them.
    EXPECT_EQ(joined.size(), head.size() + 3 * copy.size() + QFileInfo(folder.filePath(QStringLiteral("150301030002.xml"))).size()
                                 + int(qstrlen("\n</documents>")));
}

// When the copy is made, the stored shift is still the old one. The file name already carries
// 150302, yet it lands in the folder of 150301 and no folder for the new shift appears.
TEST_F(StorageFilesTest, TheFirstDocumentOfANewShiftIsCopiedIntoThePreviousShiftsReserveFolder)
{
    storage.setReserveReport(true);
    storage.addDocument(sale(kShift, 3, 1));
    storage.addDocument(sale(QStringLiteral("150302"), 3, 1));
    EXPECT_TRUE(QFileInfo::exists(reserve() + QStringLiteral("/150302030001.xml")));
    EXPECT_FALSE(QFileInfo::exists(reports() + QStringLiteral("/150302_reserve")));
}

// The Z report asks for both a copy and a joined file, and neither can be made. The document must
// still enter the list and the main report, with no error signal.
TEST_F(StorageFilesTest, AReserveCopyThatCannotBeWrittenIsOnlyLogged)
{
    // The shift's reserve folder cannot be made: a file holds its name.
    storage.addDocument(sale(kShift, 3, 1));
    ASSERT_TRUE(testsupport::writeAll(reserve(), "file"));
    storage.setReserveReport(true);
    QSignalSpy errors(&storage, &DocumentStorage::signalWriteError);
    storage.addDocument(report(kShift, 3, 2));
    EXPECT_EQ(errors.count(), 0) << "a reserve file is no reason to stop the desk";
    EXPECT_EQ(storage.documentCount(), 2);
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("reports/150301_03.xml"))).count("<doc "), 2);
}

// XML 1.0 has no way to write a lone surrogate or the control character 1, whatever the escaping.
// The second document matters because it rewrites the whole list, the bad name included, so one
// such name would otherwise spoil every later report of the shift.
TEST_F(StorageFilesTest, CharactersXmlCannotCarryAreNoWriteError)
{
    QSignalSpy errors(&storage, &DocumentStorage::signalWriteError);
    ReceiptDocument *document = sale(kShift, 3, 1);
    document->addUser(QStringLiteral("Bad") + QChar(0xD800) + QChar(0x0001), QStringLiteral("Кассир"), 0, false);
    storage.addDocument(document);
    storage.addDocument(sale(kShift, 3, 2));
    EXPECT_EQ(errors.count(), 0);
    const QByteArray written = testsupport::readAll(dir.file(QStringLiteral("reports/150301_03.xml")));
    EXPECT_EQ(written.count("<doc "), 2);
    EXPECT_TRUE(written.endsWith("</documents>\n"));
}

// The child's exit codes.
enum ChildResult { Kept = 0, NotKept = 1, WrongSignals = 2, NoLimit = 3 };

// A child process is used because a file size limit cannot be confined to one test. It answers
// through its exit code, since gtest failures recorded in the child would not reach the parent.
TEST_F(StorageFilesTest, AFailedReportWriteKeepsTheOldReportAndIsReportedOnce)
{
    // Root can write anywhere, so the child's file size is limited instead.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process when the limit is passed; when it is ignored, the
        // write fails with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        DocumentStorage s;
        s.setReportsPath(reports());
        // A state path of its own keeps the child's store away from the one the fixture has
        // already opened.
        s.init(dir.file(QStringLiteral("child/documents")));
        s.setUseMongoServer(false);
        ReceiptDocument *first = sale(kShift, 3, 1);
        for (int i = 0; i < 40; ++i)
            first->addUser(QStringLiteral("Кассир %1").arg(i), QStringLiteral("Старший кассир"), i, false);
        s.addDocument(first);
        const QString path = reports() + QStringLiteral("/150301_03.xml");
        const QByteArray before = testsupport::readAll(path);
        // Big enough for the compressed state, too small for the report.
        const rlim_t limit = rlim_t(before.size()) + 200;
        const rlimit rl{limit, limit};
        // _exit leaves at once, without returning into gtest or running exit handlers inherited
        // from the parent.
        if (before.isEmpty() || setrlimit(RLIMIT_FSIZE, &rl) != 0)
            _exit(NoLimit);
        QSignalSpy errors(&s, &DocumentStorage::signalWriteError);
        ReceiptDocument *second = sale(kShift, 3, 2);
        for (int i = 0; i < 40; ++i)
            second->addUser(QStringLiteral("Кассир %1").arg(i), QStringLiteral("Старший кассир"), i, false);
        s.addDocument(second);
        // The signal must come once and carry the absolute path of the report.
        if (errors.count() != 1 || errors.first().first().toString() != QFileInfo(path).absoluteFilePath())
            _exit(WrongSignals);
        // The old report must be unchanged to the byte, and the document must stay in the list
        // although its report failed.
        _exit(testsupport::readAll(path) == before && s.documentCount() == 2 ? Kept : NotKept);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so that is ruled out before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Kept);
}

// Sets a folder's modification time so many days before kNow.
void age(const QString &path, int days)
{
    const QDateTime when = kNow.addDays(-days);
    utimbuf times{time_t(when.toSecsSinceEpoch()), time_t(when.toSecsSinceEpoch())};
    // A failed assertion here ends only this helper, not the calling test.
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

// A folder goes only if its name is six digits and _reserve, it is a real folder and it is older
// than the limit. The others each break one of these conditions.
TEST_F(StorageFilesTest, CleanUpRemovesOnlyExpiredReserveFoldersThemselves)
{
    storage.setReserveReportKeepDays(14);
    const QDir folder(reports());
    const QString outside = dir.file(QStringLiteral("outside"));
    QDir().mkpath(outside + QStringLiteral("/keep"));
    ASSERT_TRUE(testsupport::writeAll(outside + QStringLiteral("/keep/file.txt"), "x"));
    // old_stuff lacks the suffix and 15030_reserve has five digits; both are made old enough to
    // expire, so only their names protect them.
    for (const char *name : {"150301_reserve", "150302_reserve", "old_stuff", "15030_reserve"}) {
        QDir().mkpath(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(testsupport::writeAll(folder.filePath(QLatin1String(name)) + QStringLiteral("/doc.xml"), "d"));
    }
    // An expired reserve folder holding a link to a folder outside.
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(folder.filePath(QStringLiteral("150302_reserve/link"))).constData()),
              0);
    // A linked reserve folder.
    ASSERT_EQ(symlink(QFile::encodeName(outside).constData(),
                      QFile::encodeName(folder.filePath(QStringLiteral("150303_reserve"))).constData()),
              0);
    // Ages are set last, because creating a file or link inside a folder renews its modification
    // time.
    age(folder.filePath(QStringLiteral("150301_reserve")), 14);
    age(folder.filePath(QStringLiteral("150302_reserve")), 15);
    age(folder.filePath(QStringLiteral("old_stuff")), 40);
    age(folder.filePath(QStringLiteral("15030_reserve")), 40);
    // The link's target is aged as well, so that 150303_reserve would look expired if its date
    // were taken through the link.
    age(outside, 40);

    storage.startMaintenance();
    EXPECT_TRUE(folder.exists(QStringLiteral("150301_reserve"))) << "14 days stay";
    EXPECT_FALSE(folder.exists(QStringLiteral("150302_reserve"))) << "15 days go";
    EXPECT_TRUE(folder.exists(QStringLiteral("old_stuff")));
    EXPECT_TRUE(folder.exists(QStringLiteral("15030_reserve")));
    // The link itself must remain, not merely its target.
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("150303_reserve"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep/file.txt"))) << "no link is followed";
}

// A reports path that is the current folder turns the clean-up off. The folder has a matching name
// and is 100 days old with a limit of 1, so nothing else would keep it.
TEST_F(StorageFilesTest, CleanUpOfTheProgramFolderRemovesNothing)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QDir().mkpath(QStringLiteral("150301_reserve"));
    age(dir.file(QStringLiteral("150301_reserve")), 100);
    DocumentStorage s;
    s.setReportsPath(QStringLiteral("."));
    s.setClock([] { return kNow; });
    s.setReserveReportKeepDays(1);
    s.removeExpiredReserveReport();
    EXPECT_TRUE(QDir(dir.path()).exists(QStringLiteral("150301_reserve")));
    // The working folder belongs to the whole process, and later tests must not start in a scratch
    // folder that is gone.
    QDir::setCurrent(saved);
}

TEST_F(StorageFilesTest, RemoveDirOfAMissingFolderSucceeds)
{
    EXPECT_TRUE(storage.removeDir(dir.file(QStringLiteral("nothing"))));
}

} // namespace

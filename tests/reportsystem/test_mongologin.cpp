// A report server that asks for a login, against the wire-protocol peer
// holding one user: the desk's documents and its unsent queue with the
// right password and with a wrong one, under either SCRAM mechanism.

#include "mongopeer.h"
#include "storecases.h"

#include "support/logcapture.h"

#include <QDataStream>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace storecases;

namespace {

const QString kShift = QStringLiteral("150301");
const QString kUser = QStringLiteral("kassa");
// The peer is started with this password, and a case counts as right when its own password equals
// it.
const QString kPassword = QStringLiteral("s3cret-Pw");

struct LoginCase
{
    const char *name;
    const char *mechanism;
    QString password;
};

// The scratch folder belongs to the fixture and the store is a local of the test body, so the
// store is destroyed before its folder goes.
class MongoLoginTest : public ::testing::TestWithParam<LoginCase>
{
protected:
    void configure(DocumentStorage &storage, const QString &host, const QString &password)
    {
        storage.setCashNumber(3);
        storage.init(dir.file(QStringLiteral("storage/documents")));
        storage.setReportsPath(dir.file(QStringLiteral("reports")));
        storage.setDataBaseName(QStringLiteral("vendra"));
        storage.setCollectionName(QStringLiteral("rep"));
        storage.setMongoHostName(host);
        MongoCredentials credentials;
        credentials.user = kUser;
        credentials.password = password;
        storage.setMongoCredentials(credentials);
        // The same folder in which the test leaves a queued file before it calls configure().
        storage.setUnsentStorage(unsent());
        storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        // A short interval, so that the queue is worked on, and a refused login retried, well
        // within the 20 second waits.
        storage.unsentController().setInterval(50);
    }
    QString unsent() const { return dir.file(QStringLiteral("unsent")); }
    // A missing folder gives an empty list, just as an empty one does, so the check on
    // "unsent/bad" holds whether or not that folder was created.
    QStringList names(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.bson")}, QDir::Files, QDir::Name);
    }
    static int sentCount(const DocumentStorage &storage)
    {
        int sent = 0;
        for (int i = 0; i < storage.documentCount(); ++i)
            sent += storage.isSent(i) ? 1 : 0;
        return sent;
    }

    testsupport::ScratchDir dir;
};

// A previous shift's file waiting in the unsent queue: two sales, each as a
// data-stream byte array.
QByteArray queuedShift()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed because it decides how values are encoded; the default would
    // follow the Qt release in use.
    out.setVersion(QDataStream::Qt_4_5);
    for (int docnum = 1; docnum <= 2; ++docnum) {
        std::unique_ptr<BaseDocument> document(sale(QStringLiteral("150228"), 3, docnum));
        // Streaming a QByteArray writes its length first, so a reader can tell where the first
        // document ends and the second begins.
        out << bsonOf(*document);
    }
    return bytes;
}

// Two routes to the server are tested together: a document of shift 150301 added now, and a file
// of shift 150228 already waiting in the queue. The right password must empty both; a wrong one
// must leave both as they were.
TEST_P(MongoLoginTest, TheRightPasswordSendsTheDocumentsAndAWrongOneSendsAndMarksNothing)
{
    const LoginCase &c = GetParam();
    const bool right = c.password == kPassword;
    LogCapture log;
    MongoPeer peer({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword, QStringLiteral("--scram"),
                    QString::fromLatin1(c.mechanism)});
    ASSERT_TRUE(peer.started());
    // The queue is filled before the store is configured and its maintenance started, so the file
    // is there from the first pass on.
    ASSERT_TRUE(QDir().mkpath(unsent()));
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/150228.bson")), queuedShift()));
    DocumentStorage storage;
    configure(storage, peer.host(), c.password);
    storage.startMaintenance();
    storage.addDocument(sale(kShift, 3, 1));

    // Counts the recorded updates that name the given shift, which separates the added document
    // from the queued ones.
    auto updatesOf = [&](const QString &shift) {
        int n = 0;
        for (const QString &update : peer.commands(QStringLiteral("update")))
            n += update.contains(QStringLiteral(R"("shift" : "%1")").arg(shift)) ? 1 : 0;
        return n;
    };
    if (right) {
        // Sending goes on in the background, so the test waits for its visible results, the sent
        // mark and the vanished file, before it counts updates.
        ASSERT_TRUE(testsupport::waitFor([&] { return storage.isSent(0); }, 20000)) << log.text().toStdString();
        ASSERT_TRUE(testsupport::waitFor([&] { return names(unsent()).isEmpty(); }, 20000)) << log.text().toStdString();
        // Exact counts: one for the added document, two for the file, so a document sent twice
        // fails as surely as a lost one.
        EXPECT_EQ(updatesOf(kShift), 1);
        EXPECT_EQ(updatesOf(QStringLiteral("150228")), 2);
    } else {
        // Waits for two connect errors, not one, so that the checks below also cover what a retry
        // does to the queue and the marks.
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return log.matching({QStringLiteral("FileSendingThread::CONNECT_ERROR")}).size() >= 2; }, 20000))
            << log.text().toStdString();
        EXPECT_FALSE(storage.isSent(0));
        EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150228.bson")}) << "a refused login keeps the queue";
        EXPECT_TRUE(names(dir.file(QStringLiteral("unsent/bad"))).isEmpty());
        EXPECT_TRUE(peer.commands(QStringLiteral("update")).isEmpty());
        EXPECT_TRUE(peer.commands(QStringLiteral("find")).isEmpty());
        // In SCRAM the client proves that it knows the password in saslContinue. Its presence
        // shows that the login was refused for the password, not earlier for the user or the
        // mechanism.
        EXPECT_FALSE(peer.commands(QStringLiteral("saslContinue")).isEmpty()) << "refused at the proof";
    }
    const QStringList logins = peer.commands(QStringLiteral("saslStart"));
    ASSERT_FALSE(logins.isEmpty());
    // Every attempt is checked, retries included, so a fall back to the other mechanism would be
    // noticed.
    for (const QString &login : logins)
        EXPECT_TRUE(login.contains(QStringLiteral("\"mechanism\" : \"%1\"").arg(QLatin1String(c.mechanism))))
            << login.toStdString();
    EXPECT_FALSE(log.text().contains(kPassword));
    // Differs from the check above in the wrong-password cases, where the text that was tried must
    // stay out of the log as well.
    EXPECT_FALSE(log.text().contains(c.password));
}

// The wrong password differs from the right one in its last character only, so a comparison that
// stops early would let it pass. Each mechanism is run with both.
INSTANTIATE_TEST_SUITE_P(
    Logins, MongoLoginTest,
    ::testing::Values(LoginCase{"sha256Right", "SCRAM-SHA-256", kPassword},
                      LoginCase{"sha256Wrong", "SCRAM-SHA-256", QStringLiteral("s3cret-Px")},
                      LoginCase{"sha1Right", "SCRAM-SHA-1", kPassword},
                      LoginCase{"sha1Wrong", "SCRAM-SHA-1", QStringLiteral("s3cret-Px")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

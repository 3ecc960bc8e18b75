// A report server that asks for a login, against the wire-protocol peer
// holding one user: the desk's documents and its unsent queue with the
// right password and with a wrong one, under either SCRAM mechanism.

#include "mongopeer.h"
#include "storecases.h"

#include "support/logcapture.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace storecases;

namespace {

const QString kShift = QStringLiteral("150301");
const QString kUser = QStringLiteral("kassa");
const QString kPassword = QStringLiteral("s3cret-Pw");

struct LoginCase
{
    const char *name;
    const char *mechanism;
    QString password;
};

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
        storage.setUnsentStorage(unsent());
        storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        storage.unsentController().setInterval(50);
    }
    QString unsent() const { return dir.file(QStringLiteral("unsent")); }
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

TEST_P(MongoLoginTest, TheRightPasswordSendsTheDocumentsAndAWrongOneSendsAndMarksNothing)
{
    const LoginCase &c = GetParam();
    const bool right = c.password == kPassword;
    LogCapture log;
    MongoPeer peer({QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword, QStringLiteral("--scram"),
                    QString::fromLatin1(c.mechanism)});
    ASSERT_TRUE(peer.started());
    DocumentStorage storage;
    configure(storage, peer.host(), c.password);
    storage.startMaintenance();
    for (int docnum = 1; docnum <= 3; ++docnum)
        storage.addDocument(sale(kShift, 3, docnum));

    if (right) {
        ASSERT_TRUE(testsupport::waitFor([&] { return sentCount(storage) == 3; }, 20000)) << log.text().toStdString();
        EXPECT_EQ(peer.commands(QStringLiteral("update")).size(), 3);
    } else {
        // The login is refused at the proof.
        ASSERT_TRUE(testsupport::waitFor([&] { return !peer.commands(QStringLiteral("saslContinue")).isEmpty(); }, 20000))
            << log.text().toStdString();
        EXPECT_EQ(sentCount(storage), 0);
        EXPECT_TRUE(peer.commands(QStringLiteral("update")).isEmpty());
        EXPECT_TRUE(peer.commands(QStringLiteral("find")).isEmpty());
    }
    const QStringList logins = peer.commands(QStringLiteral("saslStart"));
    ASSERT_FALSE(logins.isEmpty());
    for (const QString &login : logins)
        EXPECT_TRUE(login.contains(QStringLiteral("\"mechanism\" : \"%1\"").arg(QLatin1String(c.mechanism))))
            << login.toStdString();

    // A shift change hands the first shift's unsent documents to the queue.
    storage.addDocument(sale(QStringLiteral("150302"), 3, 1));
    if (right) {
        ASSERT_TRUE(testsupport::waitFor([&] { return names(unsent()).isEmpty(); }, 20000)) << log.text().toStdString();
    } else {
        EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")});
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return log.matching({QStringLiteral("FileSendingThread::CONNECT_ERROR")}).size() >= 2; }, 20000))
            << log.text().toStdString();
        EXPECT_EQ(names(unsent()), QStringList{QStringLiteral("150301.bson")}) << "a refused login keeps the queue";
        EXPECT_TRUE(names(dir.file(QStringLiteral("unsent/bad"))).isEmpty());
        EXPECT_TRUE(peer.commands(QStringLiteral("update")).isEmpty());
    }
    EXPECT_FALSE(log.text().contains(kPassword));
    EXPECT_FALSE(log.text().contains(c.password));
}

INSTANTIATE_TEST_SUITE_P(
    Logins, MongoLoginTest,
    ::testing::Values(LoginCase{"sha256Right", "SCRAM-SHA-256", kPassword},
                      LoginCase{"sha256Wrong", "SCRAM-SHA-256", QStringLiteral("s3cret-Px")},
                      LoginCase{"sha1Right", "SCRAM-SHA-1", kPassword},
                      LoginCase{"sha1Wrong", "SCRAM-SHA-1", QStringLiteral("s3cret-Px")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

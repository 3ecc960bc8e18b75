// The report-server client against the wire-protocol peer: the commands it
// sends, how it reads their replies, its critical state and its refusals.

#include "mongopeer.h"

#include "reportsystem/mongoclient.h"
#include "support/bsontext.h"
#include "support/logcapture.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// In the "ts" key this time is written as "260101_100000_000": date, time and milliseconds.
const QDateTime kStamp(QDate(2026, 1, 1), QTime(10, 0));

// A client that gives up on a silent or absent server after half a second.
std::unique_ptr<MongoClient> client(const QString &host)
{
    auto c = std::make_unique<MongoClient>(true, host, QStringLiteral("vendra"), QStringLiteral("rep"));
    c->setSocketTimeout(500);
    return c;
}

// The caller owns the returned document and must free it with bson_destroy(). Both arguments go
// into the body only; the key of an upsert is passed to upsert() separately.
bson_t *document(int docnum, const char *ts)
{
    const QByteArray json = QStringLiteral(R"({"shift": "150301", "cash": 3, "docnum": %1, "ts": "%2", "type": "sale"})")
                                .arg(docnum)
                                .arg(QString::fromLatin1(ts))
                                .toUtf8();
    return bsontext::fromJson(json.constData());
}

// The filter of an update is built from the arguments of upsert(), not from the document. The
// second call shows it: the body still says docnum 4 and carries its "ts", while the filter says
// docnum 5 and a null "ts".
TEST(MongoClientTest, UpsertReplacesByTheFourKeysWithANullTimeStampAsNull)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    auto c = client(peer.host());
    QString error;
    ASSERT_TRUE(c->connect(&error)) << error.toStdString();
    bson_t *doc = document(4, "260101_100000_000");
    QString reply;
    EXPECT_TRUE(c->upsert(doc, QStringLiteral("150301"), 3, 4, kStamp, &reply));
    EXPECT_TRUE(reply.contains(QLatin1String("upsertedCount"))) << reply.toStdString();
    EXPECT_TRUE(c->upsert(doc, QStringLiteral("150301"), 3, 5, QDateTime(), &reply));
    bson_destroy(doc);

    // Both updates carry this same body, since one document is sent twice.
    const QString u = QStringLiteral(R"({"shift": "150301", "cash": 3, "docnum": 4, "ts": "260101_100000_000", "type": "sale"})");
    const QStringList updates = peer.commands(QStringLiteral("update"));
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates.at(0),
              MongoPeer::canonical(QStringLiteral(R"({"update": "rep", "ordered": true, "writeConcern": {"w": 1},
                  "updates": [{"q": {"shift": "150301", "cash": 3, "docnum": 4, "ts": "260101_100000_000"},
                               "u": %1, "upsert": true}]})").arg(u).toUtf8().constData()));
    // An invalid QDateTime must give "ts": null in the filter. With the field left out, the filter
    // would match a document with any time stamp.
    EXPECT_EQ(updates.at(1),
              MongoPeer::canonical(QStringLiteral(R"({"update": "rep", "ordered": true, "writeConcern": {"w": 1},
                  "updates": [{"q": {"shift": "150301", "cash": 3, "docnum": 5, "ts": null},
                               "u": %1, "upsert": true}]})").arg(u).toUtf8().constData()));
}

TEST(MongoClientTest, ExqueryAndQuerySendFindWithTheirFilterProjectionSortLimitAndSkip)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"preload": [{"shift": "150301", "cash": 3, "docnum": 1, "ts": "a"},
                                             {"shift": "150301", "cash": 3, "docnum": 2, "ts": "b"},
                                             {"shift": "150301", "cash": 4, "docnum": 1, "ts": "c"}]})"));
    // There is no connect() call in this test or the next one, so the first query or command has
    // to open the connection itself.
    auto c = client(peer.host());
    bson_t *filter = bsontext::fromJson(R"({"shift": "150301", "cash": 3})");
    bson_t *fields = bsontext::fromJson(R"({"_id": 0, "docnum": 1, "ts": 1})");
    bson_t *sort = bsontext::fromJson(R"({"ts": -1})");
    // The limit is 5 and the skip is 1. The filter leaves docnum 1 with "a" and docnum 2 with "b";
    // descending order puts "b" first, the skip drops it, and "a" remains.
    std::unique_ptr<MongoCursor> cursor = c->exquery(filter, fields, 5, 1, sort);
    ASSERT_TRUE(cursor);
    QStringList seen;
    // bson_concat() copies the fields of the current document into the one being printed, so
    // nothing here keeps a pointer into the cursor.
    while (cursor->more())
        seen << bsontext::json([&](bson_t *b) { bson_concat(b, cursor->next()); });
    // The loop can end because the results ran out or because of an error, so the cursor is asked
    // which it was.
    EXPECT_FALSE(cursor->failed());
    cursor.reset();
    // Sorted by "ts" descending, the first one skipped.
    EXPECT_EQ(seen, QStringList{QStringLiteral(R"({ "docnum" : 1, "ts" : "a" })")});
    // Takes shift, cash and docnum. The second command expected below shows that these become the
    // filter, with no projection, sort, limit or skip.
    ASSERT_TRUE(c->query(QStringLiteral("150301"), 4, 1));
    bson_destroy(filter);
    bson_destroy(fields);
    bson_destroy(sort);

    // The $numberLong forms require limit and skip to be sent as 64-bit integers; a 32-bit value
    // would be a different canonical text.
    EXPECT_EQ(peer.commands(QStringLiteral("find")),
              (QStringList{MongoPeer::canonical(R"({"find": "rep", "filter": {"shift": "150301", "cash": 3},
                                                    "projection": {"_id": 0, "docnum": 1, "ts": 1},
                                                    "sort": {"ts": -1}, "limit": {"$numberLong": "5"},
                                                    "skip": {"$numberLong": "1"}})"),
                           MongoPeer::canonical(R"({"find": "rep", "filter": {"shift": "150301", "cash": 4, "docnum": 1}})")}));
}

TEST(MongoClientTest, RunCommandSendsDistinctOnTheDatabaseOrPingOnAdmin)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"preload": [{"cash": 3}, {"cash": 1}, {"cash": 3}]})"));
    auto c = client(peer.host());
    bson_t *distinct = bsontext::fromJson(R"({"distinct": "rep", "key": "cash"})");
    bson_t reply;
    // The last argument picks the database: false sends the command to the client's own "vendra",
    // true to "admin". The call fills `reply`, which has to be destroyed before it is used for the
    // next command.
    ASSERT_TRUE(c->runCommand(distinct, &reply, false));
    bson_iter_t it;
    // The iterator points into `reply`, so the reply is destroyed only after the lookup.
    ASSERT_TRUE(bson_iter_init_find(&it, &reply, "values"));
    bson_destroy(&reply);
    bson_destroy(distinct);
    EXPECT_EQ(peer.commands(QStringLiteral("distinct")),
              QStringList{MongoPeer::canonical(R"({"distinct": "rep", "key": "cash"})")});
    bson_t *ping = bsontext::fromJson(R"({"ping": 1})");
    ASSERT_TRUE(c->runCommand(ping, &reply, true));
    bson_destroy(&reply);
    bson_destroy(ping);
    // The raw texts still hold "$db", which the texts from commands() lack, so the target database
    // can be checked only here. The size of 2 also shows that the peer recorded nothing besides
    // the two commands.
    const QStringList raw = peer.rawCommands();
    ASSERT_EQ(raw.size(), 2);
    EXPECT_TRUE(raw.at(0).startsWith(QLatin1String(R"({"distinct": "rep", "key": "cash", "$db": "vendra")"))) << raw.at(0).toStdString();
    EXPECT_TRUE(raw.at(1).startsWith(QLatin1String(R"({"ping": {"$numberInt": "1"}, "$db": "admin")"))) << raw.at(1).toStdString();
}

// `mode` is the peer's way of replying and also the name of the test case; `result` is what
// upsert() must return for it.
struct ReplyCase
{
    const char *mode;
    bool result;
};

class UpsertReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(UpsertReplyTest, OnlyAReplyWithoutErrorsThatMatchedOrInsertedIsSuccess)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    auto c = client(peer.host());
    // Connects while the peer still replies normally, so the mode set next affects the upsert and
    // not the connecting.
    ASSERT_TRUE(c->connect());
    ASSERT_TRUE(peer.control(QStringLiteral(R"({"mode": "%1"})").arg(QLatin1String(GetParam().mode)).toUtf8()));
    bson_t *doc = document(1, "260101_100000_000");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(c->upsert(doc, QStringLiteral("150301"), 3, 1, kStamp), GetParam().result);
    // The silent peer is the case that matters here: the client waits 500 ms on the socket, and 3
    // seconds leave room for its handling while still catching a hang.
    EXPECT_LT(timer.elapsed(), 3000);
    bson_destroy(doc);
    // A refusing reply is no lost connection; silence is.
    EXPECT_EQ(c->connectionFailed(), QByteArray(GetParam().mode) == "silent");
    // Even the silent case must leave the client out of the critical state; in the next test a
    // failed runCommand() puts it there.
    EXPECT_FALSE(c->isCritical());
}

// The names of parameterised tests may hold only letters, digits and underscores, which a new mode
// name has to respect.
INSTANTIATE_TEST_SUITE_P(Replies, UpsertReplyTest,
                         ::testing::Values(ReplyCase{"normal", true}, ReplyCase{"n0", false},
                                           ReplyCase{"writeErrors", false}, ReplyCase{"writeConcernError", false},
                                           ReplyCase{"ok0", false}, ReplyCase{"silent", false}),
                         [](const auto &info) { return std::string(info.param.mode); });

// The critical state is entered by a failed runCommand(). While it lasts, exquery(), query() and
// upsert() fail without reaching the server, and a successful runCommand() ends it.
TEST(MongoClientTest, AFailedCommandBlocksQueriesAndUpsertsUntilACommandSucceeds)
{
    LogCapture log;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    auto c = client(peer.host());
    ASSERT_TRUE(c->connect());
    bson_t *unknown = bsontext::fromJson(R"({"nosuchcommand": 1})");
    bson_t *ping = bsontext::fromJson(R"({"ping": 1})");
    bson_t *filter = bsontext::fromJson(R"({})");
    bson_t reply;
    EXPECT_FALSE(c->runCommand(unknown, &reply, false));
    // The reply is destroyed after a failure too, so runCommand() must leave it initialised in
    // both outcomes.
    bson_destroy(&reply);
    EXPECT_TRUE(c->isCritical());
    EXPECT_EQ(log.matching({QStringLiteral("Critical error. Probably another service work on mongodb port.")}).size(), 1);
    bson_t *doc = document(1, "x");
    // This call and the two after it are refused on the client's side, and each logs the message
    // once, which gives the 3 lines counted below.
    EXPECT_FALSE(c->exquery(filter, nullptr, 0, 0));
    EXPECT_FALSE(c->query(QStringLiteral("150301"), 3, 1));
    EXPECT_FALSE(c->upsert(doc, QStringLiteral("150301"), 3, 1, kStamp));
    EXPECT_EQ(log.matching({QStringLiteral("отсутствует связь с сервером MongoDB")}).size(), 3);
    // Shows that the refused upsert was not sent; a false result alone could also come from a bad
    // reply.
    EXPECT_TRUE(peer.commands(QStringLiteral("update")).isEmpty());

    // The ping goes to "admin" and succeeds, which is enough to lift the block for the upsert that
    // follows.
    EXPECT_TRUE(c->runCommand(ping, &reply, true));
    bson_destroy(&reply);
    EXPECT_TRUE(c->upsert(doc, QStringLiteral("150301"), 3, 1, kStamp));
    bson_destroy(doc);
    bson_destroy(unknown);
    bson_destroy(ping);
    bson_destroy(filter);
}

TEST(MongoClientTest, ConnectFailsOnAnEmptyHostAClosedPortAnOldServerAndAHostCarryingUriText)
{
    LogCapture log;
    // Empty host: false at once, the error text untouched.
    QString error = QStringLiteral("untouched");
    EXPECT_FALSE(client(QString())->connect(&error));
    EXPECT_EQ(error, QStringLiteral("untouched"));

    quint16 closedPort = 0;
    {
        // The peer lives only in this block. Once it is gone, its port number is one on which
        // nothing should be listening.
        MongoPeer gone;
        ASSERT_TRUE(gone.started());
        closedPort = gone.port();
    }
    // Cleared before each connect, so that the check afterwards sees a text written by that
    // connect.
    error.clear();
    EXPECT_FALSE(client(QStringLiteral("127.0.0.1:%1").arg(closedPort))->connect(&error));
    EXPECT_FALSE(error.isEmpty());

    // This peer offers wire version 5 at most. The connect must fail with an error that mentions
    // the wire version, not with a plain timeout.
    MongoPeer old({QStringLiteral("--max-wire"), QStringLiteral("5")});
    ASSERT_TRUE(old.started());
    error.clear();
    EXPECT_FALSE(client(old.host())->connect(&error));
    EXPECT_TRUE(error.contains(QLatin1String("wire"), Qt::CaseInsensitive)) << error.toStdString();

    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    // Pasted into a connection URI, this suffix would turn into a driver option. The host is that
    // of a running peer, so the refusal comes from the text, and the empty command list shows that
    // the peer was not contacted.
    const QString carrying = peer.host() + QStringLiteral("/?tlsAllowInvalidCertificates=true");
    EXPECT_FALSE(client(carrying)->connect(&error));
    EXPECT_EQ(log.matching({QStringLiteral("Invalid MongoDB host name")}).size(), 1);
    EXPECT_TRUE(peer.commands().isEmpty());
    // An empty collection name would abort inside the driver.
    EXPECT_FALSE(MongoClient(true, peer.host(), QStringLiteral("vendra"), QString()).connect());
    // The counter-check: the same peer with a plain host name and a collection is accepted.
    EXPECT_TRUE(client(peer.host())->connect());
}

// `host` and `port` are compared only for valid texts; the rows that must be refused carry "" and
// 0 as fillers.
struct HostCase
{
    const char *text;
    bool valid;
    const char *host;
    int port;
};

class HostParseTest : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(HostParseTest, OnlyAHostNameAnAddressOrABracketedV6AddressWithAnOptionalPortPasses)
{
    QString host;
    quint16 port = 0;
    const HostCase &c = GetParam();
    ASSERT_EQ(MongoClient::parseHost(QString::fromLatin1(c.text), &host, &port), c.valid);
    if (c.valid) {
        EXPECT_EQ(host, QString::fromLatin1(c.host));
        EXPECT_EQ(port, c.port);
    }
}

// A text without a port gets 27017. The port limits are tested from both sides: 65535 passes, 0
// and 65536 don't. "::1" is refused without brackets, as its last colon could also introduce a
// port. The texts hold characters that test names can't, so the cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Hosts, HostParseTest,
    ::testing::Values(HostCase{"127.0.0.1", true, "127.0.0.1", 27017}, HostCase{"reports.shop-1.lan:27018", true, "reports.shop-1.lan", 27018},
                      HostCase{"[::1]:5000", true, "[::1]", 5000}, HostCase{"[fe80::1]", true, "[fe80::1]", 27017},
                      HostCase{"srv:65535", true, "srv", 65535}, HostCase{"srv:0", false, "", 0},
                      HostCase{"srv:65536", false, "", 0}, HostCase{"srv:", false, "", 0},
                      HostCase{"srv/?tlsAllowInvalidCertificates=true", false, "", 0},
                      HostCase{"user:pw@srv", false, "", 0}, HostCase{"a,b", false, "", 0},
                      HostCase{"::1", false, "", 0}, HostCase{"srv:27017:1", false, "", 0}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// The peer is started without a user, so the login is bound to be refused. The test follows how
// far it got, then checks that neither the error nor the log shows the password.
TEST(MongoClientTest, TheUserAuthenticatesWithScramAndARefusalFailsTheConnectWithoutLoggingThePassword)
{
    LogCapture log;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    auto c = client(peer.host());
    MongoCredentials credentials;
    credentials.user = QStringLiteral("kassa");
    credentials.password = QStringLiteral("s3cret-Pw");
    // Set before connect(), because the login is part of connecting.
    c->setCredentials(credentials);
    QString error;
    EXPECT_FALSE(c->connect(&error));
    EXPECT_FALSE(error.contains(credentials.password));
    const QStringList sasl = peer.commands(QStringLiteral("saslStart"));
    ASSERT_FALSE(sasl.isEmpty());
    EXPECT_TRUE(sasl.first().contains(QLatin1String("SCRAM-SHA"))) << sasl.first().toStdString();
    // The first client message names the user: "n,,n=kassa,r=...".
    const QRegularExpression payload(QStringLiteral("\"base64\" : \"([^\"]+)\""));
    // The pattern captures the base64 text of the binary payload, which has to be decoded before
    // the user name can be read. In SCRAM this first message holds the name and a nonce, not the
    // password.
    const QByteArray first = QByteArray::fromBase64(payload.match(sasl.first()).captured(1).toLatin1());
    EXPECT_TRUE(first.startsWith("n,,n=kassa,r=")) << first.toStdString();
    // Nothing may be asked of the server after a refused login, not even a ping.
    EXPECT_TRUE(peer.commands(QStringLiteral("ping")).isEmpty());
    EXPECT_TRUE(c->connectionFailed());
    bson_t *doc = document(1, "x");
    EXPECT_FALSE(c->upsert(doc, QStringLiteral("150301"), 3, 1, kStamp, &error));
    bson_destroy(doc);
    // Checked last, so the log of the failed upsert is covered as well as that of the connect.
    EXPECT_FALSE(log.text().contains(credentials.password));
}

} // namespace

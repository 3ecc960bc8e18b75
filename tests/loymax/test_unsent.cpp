// The unsent queue against a loopback service: its file byte for byte, what
// each outcome does to the head, the retry limit, damaged and unwritable files.

#include "loymax/unsent.h"

#include "platform/rootcertificates.h"

#include "support/httppeer.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace loymax;
using testsupport::HttpAnswer;
using testsupport::HttpPeer;

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
const QByteArray kOk = "<XMLResponse><ErrorCode>0</ErrorCode></XMLResponse>";

RootRequest confirms(const QStringList &ids)
{
    RootRequest r;
    for (const QString &id : ids) {
        ConfirmRequest c;
        c.operationId = id;
        c.operationDate = kWhen;
        c.deviceLogicalId.clear();
        c.elementId.clear();
        r.confirms.append(c);
    }
    return r;
}

QByteArray dateBytes(const QDateTime &time)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << time;
    return bytes;
}

// Each test in its own folder ("./log" with it), the queue's timer far away
// unless a test wants it.
class LoymaxUnsentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    void configure(Unsent &q, const QString &url)
    {
        q.client().setUrl(url);
        q.client().setTimeout(300);
        q.setDelay(3600);
        q.setStoragePath(dir.file(QStringLiteral("storage")));
    }
    QString queueFile() const { return dir.file(QStringLiteral("storage/unsent.dat")); }
    // The entries a fresh reader finds in the file.
    QList<UnsentEntry> stored() const
    {
        UnsentFile<UnsentEntry> file(Unsent::kMagic, Unsent::kFileVersion);
        file.open(QStringLiteral("unsent.dat"), dir.file(QStringLiteral("storage")));
        return file.requests();
    }
    void store(const QList<UnsentEntry> &entries)
    {
        UnsentFile<UnsentEntry> file(Unsent::kMagic, Unsent::kFileVersion);
        ASSERT_TRUE(file.open(QStringLiteral("unsent.dat"), dir.file(QStringLiteral("storage"))));
        file.requests() = entries;
        ASSERT_TRUE(file.save());
    }
    static bool settle(Unsent &q)
    {
        const bool idle = testsupport::waitFor([&] { return !q.client().isRunning(); }, 5000);
        testsupport::idleFor(50);
        return idle;
    }

    testsupport::ScratchDir dir;
    QString m_previous;
};

TEST_F(LoymaxUnsentTest, TheQueueFileIsWrittenByteForByte)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, {}, -1, 0, true});
    Unsent q;
    configure(q, peer.url());
    q.append(confirms({QStringLiteral("C1")}));
    const QByteArray file = testsupport::readAll(queueFile());

    const QByteArray entry = testsupport::hex("00 00 00 01"            // one entry
                                              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                              "00 00 00 00 00 00 00 00 00 00 00 00" // seven empty lists
                                              "00 00 00 01"                         // one confirmation
                                              "ff ff ff ff ff ff ff ff"             // no device, no element
                                              "00 00 00 04 00 43 00 31")            // "C1"
        + dateBytes(kWhen)
        + testsupport::hex("00 00 00 00 00 00 00 00 00 00 00 00" // cancels, card replaces, calculations
                           "00 00");                             // retry count
    ASSERT_EQ(file.size(), 6 + 9 + entry.size() + 20);
    EXPECT_EQ(file.left(6), testsupport::hex("50 4f 53 4c 0c 01")); // "POSL", stream 12, file version 1
    EXPECT_EQ(file.mid(6 + 9, entry.size()).toHex(' '), entry.toHex(' '));
    EXPECT_EQ(file.right(20), testsupport::hex("00 00 00 10")
                                  + QCryptographicHash::hash(file.left(file.size() - 20), QCryptographicHash::Md5));
}

TEST_F(LoymaxUnsentTest, EntriesKeepTheirOrderTheirDataAndTheirRetryCountsAcrossARestart)
{
    RootRequest full = confirms({QStringLiteral("C1"), QStringLiteral("C2")});
    RefundRequest refund;
    refund.refundTransactionId = 0;
    refund.purchaseId = QStringLiteral("P");
    refund.cheque.lines.append(ChequeLine{3, CashCurrency(100), QStringLiteral("n"), QStringLiteral("g"),
                                          CashCurrency(50), CashQuantity(2000), CashCurrency(1),
                                          QStringLiteral("i"), CashCurrency(-2)});
    full.refunds.append(refund);
    DiscountRequest discount;
    discount.pays.append(Pay{QStringLiteral("Card"), CashCurrency(7), QStringLiteral("x")});
    full.discounts.append(discount);
    DepositRequest deposit;
    deposit.isRest = true;
    full.deposits.append(deposit);
    full.version = QStringLiteral("2.2");
    store({UnsentEntry{full, 0}, UnsentEntry{confirms({QStringLiteral("C3")}), 64000}});

    const QList<UnsentEntry> back = stored();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).retryCount, 0);
    EXPECT_EQ(back.at(1).retryCount, 64000);
    const RootRequest &r = back.at(0).request;
    EXPECT_TRUE(r.version.isEmpty()); // not part of the form
    QByteArray before;
    QByteArray after;
    RootRequest versioned = r;
    versioned.version = full.version;
    EXPECT_EQ(versioned.writeXml(after), full.writeXml(before));
    EXPECT_EQ(r.refunds.items.first().cheque.lines.first().quantity.value(), 2000);
    EXPECT_TRUE(r.deposits.items.first().isRest);
    EXPECT_EQ(r.discounts.items.first().pays.items.first().info, QStringLiteral("x"));
}

TEST_F(LoymaxUnsentTest, AnAppendedEntryGoesOutAtOnceAndLeavesOnSuccess)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, kOk});
    Unsent q;
    configure(q, peer.url());
    q.append(confirms({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
    ASSERT_TRUE(testsupport::waitFor([&] { return q.entries().isEmpty(); }, 5000));
    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray body = peer.requests.first().body;
    EXPECT_LT(body.indexOf("OperationID=\"C1\""), body.indexOf("OperationID=\"C2\""));
    EXPECT_LT(body.indexOf("OperationID=\"C2\""), body.indexOf("OperationID=\"C3\""));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(LoymaxUnsentTest, WhileASendIsOutNothingMoreGoes)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, {}, -1, 0, true});
    Unsent q;
    configure(q, peer.url());
    q.client().setTimeout(5000);
    q.append(confirms({QStringLiteral("C1")}));
    q.append(confirms({QStringLiteral("C2")}));
    q.slotTimer();
    testsupport::idleFor(300);
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_TRUE(peer.requests.first().body.contains("OperationID=\"C1\""));
    EXPECT_EQ(q.entries().size(), 2);
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(LoymaxUnsentTest, EachOutcomeKeepsOrDropsTheHead)
{
    const testsupport::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1/").arg(closed.port());
    const QByteArray refused = "<XMLResponse><ErrorCode>3</ErrorCode><ErrorMessage>Нет операции</ErrorMessage>"
                               "</XMLResponse>";
    struct Case
    {
        const char *name;
        HttpAnswer answer;
        bool reachable;
        bool kept;
        const char *logLine;
    };
    const Case cases[] = {
        {"success", HttpAnswer{200, {}, {}, kOk}, true, false, "SUCCESS"},
        {"timeout", HttpAnswer{200, {}, {}, {}, -1, 0, true}, true, true, "TIMEOUT_ERROR"},
        {"no connection", HttpAnswer{}, false, true, "CONNECTION_ERROR"},
        {"server error", HttpAnswer{503, {}, {}, kOk}, true, true, "TRANSPORT_ERROR"},
        {"answer that does not parse", HttpAnswer{200, {}, {}, "<XMLResponse><ErrorCode>0</ErrorCode>"}, true,
         true, "TRANSPORT_ERROR"},
        {"refused by the service", HttpAnswer{200, {}, {}, refused}, true, false,
         "LOGICAL_ERROR (Error 3: Нет операции)"},
        // Qt does not follow it: the request reached no service.
        {"redirect", HttpAnswer{302, {}, {{"Location", "http://127.0.0.1:9/elsewhere"}}, {}}, true, true,
         "TRANSPORT_ERROR"},
        {"answer over the size cap", HttpAnswer{200, {}, {}, QByteArray(5 * 1024 * 1024, ' ') + kOk}, true, true,
         "TRANSPORT_ERROR"},
    };
    for (const Case &c : cases) {
        testsupport::ScratchDir own;
        HttpPeer peer;
        peer.answerOthers(c.answer);
        LogCapture log;
        Unsent q;
        q.client().setUrl(c.reachable ? peer.url() : nowhere);
        q.client().setTimeout(300);
        q.setDelay(3600);
        q.setStoragePath(own.path());
        int outcomes = 0;
        QObject::connect(&q.client(), &Client::requestFinished, [&outcomes] { ++outcomes; });
        q.append(confirms({QStringLiteral("C1")}));
        ASSERT_TRUE(testsupport::waitFor([&] { return outcomes == 1; }, 5000)) << c.name;
        // Each failed exchange counts once, also on the next try.
        q.slotTimer();
        ASSERT_TRUE(testsupport::waitFor([&] { return outcomes == (c.kept ? 2 : 1); }, 5000)) << c.name;
        testsupport::idleFor(50);
        ASSERT_EQ(q.entries().size(), c.kept ? 1 : 0) << c.name;
        if (c.kept)
            EXPECT_EQ(q.entries().first().retryCount, 2) << c.name;
        UnsentFile<UnsentEntry> file(Unsent::kMagic, Unsent::kFileVersion);
        file.open(QStringLiteral("unsent.dat"), own.path());
        ASSERT_EQ(file.requests().size(), c.kept ? 1 : 0) << c.name;
        if (c.kept)
            EXPECT_EQ(file.requests().first().retryCount, 2) << c.name;
        EXPECT_FALSE(log.matching({QStringLiteral("loymax::Unsent::slotRequestFinished"),
                                   QString::fromUtf8(c.logLine)})
                         .isEmpty())
            << c.name << "\n"
            << log.text().toStdString();
    }
}

// A bad answer retried again and again leaves only its start in the log.
TEST_F(LoymaxUnsentTest, RetriesOfABadAnswerDoNotFloodTheLog)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, "<html>" + QByteArray(3 * 1024 * 1024, 'x') + "</html>"});
    LogCapture log;
    Unsent q;
    configure(q, peer.url());
    q.client().setTimeout(3000);
    int outcomes = 0;
    QObject::connect(&q.client(), &Client::requestFinished, [&outcomes] { ++outcomes; });
    q.append(confirms({QStringLiteral("C1")}));
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(testsupport::waitFor([&] { return outcomes == i; }, 5000)) << i;
        q.slotTimer();
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return outcomes == 6; }, 5000));
    ASSERT_EQ(q.entries().size(), 1);
    EXPECT_LT(QFileInfo(dir.file(QStringLiteral("log/loymax_response.xml"))).size(), 6 * 5 * 1024);
    EXPECT_LT(log.text().size(), 64 * 1024);
}

TEST_F(LoymaxUnsentTest, AnUnknownOutcomeDropsTheHead)
{
    Unsent q;
    configure(q, QStringLiteral("http://127.0.0.1:9/"));
    store({UnsentEntry{confirms({QStringLiteral("C1")}), 5}});
    q.setStoragePath(dir.file(QStringLiteral("storage")));
    ASSERT_EQ(q.entries().size(), 1);
    LogCapture log;
    q.slotRequestFinished(RootResponse(), ErrorType(99));
    EXPECT_TRUE(q.entries().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(log.matching({QStringLiteral("UNKNOWN_ERROR")}).size(), 1);
}

TEST_F(LoymaxUnsentTest, AtTheRetryLimitAnEntryIsStillSentAndBeyondItDropped)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, kOk});
    store({UnsentEntry{confirms({QStringLiteral("OVER")}), 64001}, UnsentEntry{confirms({QStringLiteral("AT")}), 64000},
           UnsentEntry{confirms({QStringLiteral("NEW")}), 0}});
    LogCapture log;
    Unsent q;
    configure(q, peer.url());
    ASSERT_EQ(q.entries().size(), 3);
    q.slotTimer();
    // One success sends the next at once, without the timer.
    ASSERT_TRUE(testsupport::waitFor([&] { return q.entries().isEmpty(); }, 5000));
    ASSERT_EQ(peer.requests.size(), 2);
    EXPECT_TRUE(peer.requests.at(0).body.contains("OperationID=\"AT\""));
    EXPECT_TRUE(peer.requests.at(1).body.contains("OperationID=\"NEW\""));
    EXPECT_EQ(log.matching({QStringLiteral("Max retry count exceeded. Remove from queue.")}).size(), 1);
    EXPECT_FALSE(log.matching({QStringLiteral("Queue size: 3.")}).isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(LoymaxUnsentTest, TheRetryCountStopsAtItsLargestValue)
{
    Unsent q;
    configure(q, QStringLiteral("http://127.0.0.1:9/"));
    store({UnsentEntry{confirms({QStringLiteral("C1")}), 65535}});
    q.setStoragePath(dir.file(QStringLiteral("storage")));
    q.slotRequestFinished(RootResponse(), CONNECTION_ERROR);
    ASSERT_EQ(q.entries().size(), 1);
    EXPECT_EQ(q.entries().first().retryCount, 65535); // never wraps back into the sendable range
}

TEST_F(LoymaxUnsentTest, ADamagedOrOversizedFileLeavesAnEmptyQueue)
{
    store({UnsentEntry{confirms({QStringLiteral("C1")}), 0}});
    const QByteArray good = testsupport::readAll(queueFile());
    // The confirmations' count made huge, the digest made to match again.
    QByteArray oversized = good.left(good.size() - 20);
    const int at = 6 + 9 + 4 + 7 * 4;
    ASSERT_EQ(oversized.mid(at, 4), testsupport::hex("00 00 00 01"));
    oversized.replace(at, 4, testsupport::hex("7f ff ff ff"));
    oversized += testsupport::hex("00 00 00 10") + QCryptographicHash::hash(oversized, QCryptographicHash::Md5);
    QByteArray flipped = good;
    flipped[at + 8] = char(flipped[at + 8] ^ 0x01);

    for (const QByteArray &bytes : {oversized, flipped, QByteArray("POSL"), QByteArray()}) {
        ASSERT_TRUE(testsupport::writeAll(queueFile(), bytes));
        Unsent q;
        configure(q, QStringLiteral("http://127.0.0.1:9/"));
        EXPECT_TRUE(q.entries().isEmpty()) << bytes.toHex().left(40).constData();
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_NE(testsupport::readAll(queueFile()), bytes); // written afresh
    }
}

TEST_F(LoymaxUnsentTest, AFileThatCannotBeWrittenIsReportedWithItsPath)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, {}, -1, 0, true});
    Unsent q;
    configure(q, peer.url());
    QStringList reported;
    QObject::connect(&q, &Unsent::signalWriteError, [&reported](const QString &path) { reported << path; });
    // The folder turns into a file: nothing can be written there any more.
    ASSERT_TRUE(QDir(dir.file(QStringLiteral("storage"))).removeRecursively());
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("storage")), "not a folder"));
    q.append(confirms({QStringLiteral("C1")}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(QDir::cleanPath(reported.first()), QDir::cleanPath(queueFile()));
    EXPECT_EQ(q.entries().size(), 1); // goes on in memory
}

} // namespace

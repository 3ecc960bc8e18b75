/*
 * Checks the SUPRA client from the bytes of a single frame up to whole exchanges over a local
 * socket. The plain tests build requests, commits and replies in memory and compare payloads or
 * parse results. The SupraExchange tests queue an answer in a scripted peer, start the client and
 * wait for signalFinished, then look at the outcome, the error text and the commit that came back
 * to the peer. An answer has to be queued before its exchange starts. The peer's lists of requests
 * and commits grow over a whole test, so tables that run several exchanges count on from the
 * earlier rows.
 */
#include "supra/client.h"

#include "support/suprapeer.h"
#include "support/testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::SupraPeer;

namespace {

// The frame test spells out the bytes of this request and the exchange tests compare what the peer
// received with it. A card number or amount of another length changes the payload size and the
// length field expected below.
supra::Request paymentRequest()
{
    supra::Request r;
    r.transType = supra::TRANS_PAYMENT;
    r.cardNo = QStringLiteral("1234567890123456");
    r.amount = CashCurrency(15000);
    r.lastFour = QStringLiteral("3456");
    r.posCode = QStringLiteral("7");
    return r;
}

} // namespace

TEST(SupraFrames, PaymentRequestAckAndNakHaveTheirExactBytes)
{
    const QByteArray payment = supra::frame(paymentRequest().payload());
    // The items take 12, 24, 13, 14 and 10 bytes, each with its closing carriage return: 73 in
    // all, or 0x49 in the length field.
    EXPECT_EQ(paymentRequest().payload().size(), 73);
    // The header is 11 bytes: a four-byte length, high byte first, that counts the payload alone,
    // then one byte holding the marker length 6, then the marker itself.
    EXPECT_EQ(payment.left(11), testsupport::hex("00 00 00 49 06 2F 53 55 50 52 41"));
    EXPECT_EQ(payment.mid(11), QByteArray("TransType=1\rCardNo=1234567890123456\rAmount=15000\rLastFour=3456\rPosCode=7\r"));

    supra::Commit ack;
    ack.result = true;
    EXPECT_EQ(supra::frame(ack.payload()), testsupport::hex("00 00 00 0A 06 2F 53 55 50 52 41") + "Result=ACK");
    // A commit is a refusal until result is set, so an acknowledgement has to be asked for
    // explicitly.
    EXPECT_EQ(supra::frame(supra::Commit().payload()).mid(11), QByteArray("Result=NAK"));
}

// Only a refund carries AuthCode, between the kind and the card number. The loop sets a code for
// each kind, so the balance and payment rows also show that a code present in the request is left
// out.
TEST(SupraFrames, RequestItemsFollowTheKind)
{
    struct Case
    {
        int transType;
        int amount;
        const char *payload;
    };
    const Case cases[] = {
        {supra::TRANS_BALANCE, 0, "TransType=0\rCardNo=42\rAmount=0\rLastFour=1111\rPosCode=P\r"},
        {supra::TRANS_PAYMENT, 5, "TransType=1\rCardNo=42\rAmount=5\rLastFour=1111\rPosCode=P\r"},
        {supra::TRANS_REFUND, 2500, "TransType=2\rAuthCode=ABCDEFGHIJKL\rCardNo=42\rAmount=2500\rLastFour=1111\rPosCode=P\r"},
    };
    for (const Case &c : cases) {
        supra::Request r;
        r.transType = c.transType;
        r.authCode = QStringLiteral("ABCDEFGHIJKL");
        r.cardNo = QStringLiteral("42");
        r.amount = CashCurrency(c.amount);
        r.lastFour = QStringLiteral("1111");
        r.posCode = QStringLiteral("P");
        EXPECT_EQ(r.payload(), QByteArray(c.payload)) << c.transType;
    }
    // The desk code goes out in the 8-bit Cyrillic code page.
    supra::Request r;
    r.posCode = QString::fromUtf8("Касса");
    EXPECT_TRUE(r.payload().endsWith(testsupport::hex("CA E0 F1 F1 E0 0D")));
}

TEST(SupraReply, ParsesOnlyWholeRepliesWithEveryKeyOnce)
{
    const QString good = SupraPeer::reply(1, 0, 12345, QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ok"));
    struct Case
    {
        const char *name;
        QString text;
        bool parsed;
    };
    // The refused rows depart from the rule of six known keys, each once, with values in range.
    // The repeated key still gives six items, so counting them is not enough. An authorization
    // code has exactly 12 characters, and 65536 is the first number that no longer fits 16 bits.
    const Case cases[] = {
        {"table order", good, true},
        {"another order", "MsgStr=ok\rAuthCode=ABCDEFGHIJKL\rStatusAuth=1\rAuthSumma=12345\rResultCode=0\rTransType=1", true},
        {"empty items", "\r\rTransType=1\r\rResultCode=0\rAuthSumma=12345\rAuthCode=ABCDEFGHIJKL\rStatusAuth=1\rMsgStr=ok\r\r", true},
        {"empty message", SupraPeer::reply(1, 0, 12345, QStringLiteral("ABCDEFGHIJKL")), true},
        {"seventh item", good + "Extra=1\r", false},
        {"five items", "TransType=1\rResultCode=0\rAuthSumma=12345\rAuthCode=ABCDEFGHIJKL\rStatusAuth=1\r", false},
        {"repeated key, one missing", "TransType=1\rTransType=1\rAuthSumma=12345\rAuthCode=ABCDEFGHIJKL\rStatusAuth=1\rMsgStr=ok\r", false},
        {"second equals sign", SupraPeer::reply(1, 0, 1, QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("a=b")), false},
        {"11-character code", SupraPeer::reply(1, 0, 1, QStringLiteral("ABCDEFGHIJK")), false},
        {"13-character code", SupraPeer::reply(1, 0, 1, QStringLiteral("ABCDEFGHIJKLM")), false},
        {"kind 3", SupraPeer::reply(3, 0, 1, QStringLiteral("ABCDEFGHIJKL")), false},
        {"not a number", "TransType=1\rResultCode=x\rAuthSumma=1\rAuthCode=ABCDEFGHIJKL\rStatusAuth=1\rMsgStr=\r", false},
        {"result code past 16 bits", SupraPeer::reply(1, 65536, 1, QStringLiteral("ABCDEFGHIJKL")), false},
        {"status 2", "TransType=1\rResultCode=0\rAuthSumma=1\rAuthCode=ABCDEFGHIJKL\rStatusAuth=2\rMsgStr=\r", false},
        {"unknown key", "TransType=1\rResultCode=0\rAuthSumma=1\rAuthCode=ABCDEFGHIJKL\rStatus=1\rMsgStr=\r", false},
        {"no equals sign", "TransType=1\rResultCode=0\rAuthSumma=1\rAuthCode=ABCDEFGHIJKL\rStatusAuth\rMsgStr=\r", false},
    };
    for (const Case &c : cases) {
        supra::Reply reply;
        // Fill the reply first. On a fresh object the zero amount and empty code expected after a
        // refusal would hold even if parse() cleared nothing.
        ASSERT_TRUE(reply.parse(good));
        EXPECT_EQ(reply.parse(c.text), c.parsed) << c.name;
        if (c.parsed) {
            EXPECT_EQ(reply.authSumma, CashCurrency(12345)) << c.name;
            EXPECT_EQ(reply.authCode, QStringLiteral("ABCDEFGHIJKL")) << c.name;
            EXPECT_TRUE(reply.statusAuth) << c.name;
        } else {
            // Nothing of the earlier reply survives a refused one.
            EXPECT_EQ(reply.authSumma, CashCurrency(0)) << c.name;
            EXPECT_TRUE(reply.authCode.isEmpty()) << c.name;
        }
    }
}

// Joins one client to one scripted peer on the loopback address. The spy is declared after the
// client because it connects to it when constructed.
class SupraExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        client.setAddress(QHostAddress(QHostAddress::LocalHost));
        client.setPort(peer.port());
        // Shorter than the 5000 ms that run() waits, so a client that gives up reports its own
        // timeout before the wait fails.
        client.setTimeout(3000);
        // Kept above the 15000 of the request, so that the tests can tell the limit from the
        // amount asked for.
        client.setAuthLimit(CashCurrency(20000));
        client.setRequest(paymentRequest());
    }
    // Runs one exchange to its first outcome.
    supra::ErrorType run(int ms = 5000)
    {
        // An outcome left from an earlier exchange would end the wait at once. After run() returns
        // the spy goes on recording, so later reports of the same exchange can still be counted.
        spy.clear();
        client.startExchange();
        EXPECT_TRUE(testsupport::waitFor([&] { return !spy.isEmpty(); }, ms));
        return spy.isEmpty() ? supra::ErrorType(-1) : spy.first().first().value<supra::ErrorType>();
    }

    SupraPeer peer;
    supra::Client client;
    QSignalSpy spy{&client, &supra::Client::signalFinished};
};

TEST_F(SupraExchange, AReplyInSegmentsIsTakenWholeAndAcknowledged)
{
    // The length field itself is split, then header and payload.
    peer.pushReply(SupraPeer::reply(1, 0, 15000, QStringLiteral("AUTH12345678")), {2, 6, 11, 30});
    EXPECT_EQ(run(), supra::SUCCESS);
    ASSERT_TRUE(peer.waitForCommits(1));
    EXPECT_EQ(peer.commits, QList<QByteArray>{"Result=ACK"});
    // value() yields an empty array if no request arrived, so the comparison fails instead of
    // reading past the list.
    EXPECT_EQ(peer.requests.value(0), paymentRequest().payload());
    EXPECT_EQ(client.reply().authCode, QStringLiteral("AUTH12345678"));
    EXPECT_EQ(client.reply().authSumma, CashCurrency(15000));
    EXPECT_TRUE(client.errorText().isEmpty());
    // run() returns at the first signal; the pause gives a second one time to show up before the
    // count.
    testsupport::idleFor(100);
    EXPECT_EQ(spy.size(), 1);
}

// The connection stays open after the commit; what the service goes on
// sending is dropped as it comes, never kept.
TEST_F(SupraExchange, BytesAfterTheCommitAreDroppedAndTheConnectionStays)
{
    SupraPeer::Answer flood{SupraPeer::replyFrame(SupraPeer::reply(1, 0, 15000)), {}};
    flood.floodAfterCommit = true;
    peer.push(flood);
    peer.floodLimit = 32ll * 1024 * 1024;
    EXPECT_EQ(run(), supra::SUCCESS);
    ASSERT_TRUE(peer.waitForCommits(1));
    // Updated at each poll of the wait below, so it holds the highest backlog seen while the flood
    // runs, not just the one left at the end.
    qint64 mostUnread = 0;
    ASSERT_TRUE(testsupport::waitFor([&] {
        mostUnread = qMax(mostUnread, client.unreadBytes());
        return peer.floodSent >= peer.floodLimit;
    }, 20000)) << peer.floodSent;
    // At most one largest frame, header and payload, may lie unread. Against 32 MiB sent, a client
    // that let the bytes pile up would go far past this.
    EXPECT_LE(mostUnread, supra::kFrameHeaderSize + supra::kMaxReplyLength);
    EXPECT_EQ(peer.connections, 1);
    EXPECT_EQ(spy.size(), 1);
    // The next exchange takes a connection of its own as before.
    peer.pushReply(SupraPeer::reply(1, 0, 100));
    EXPECT_EQ(run(), supra::SUCCESS);
    EXPECT_EQ(peer.connections, 2);
}

TEST_F(SupraExchange, OutcomesOfReadReplies)
{
    struct Case
    {
        const char *name;
        QString reply;
        supra::ErrorType result;
        QByteArray commit;
        QString text;
    };
    const QString format = QString::fromUtf8("Неверный формат протокола обмена.");
    // The commit says whether the reply was readable and within bounds, not whether the service
    // agreed: result code 5 is a LOGICAL_ERROR with the service's own text and is still
    // acknowledged. With 15000 requested, both 9000 and 20000 succeed, because the bound is the
    // limit and not the requested amount; 20001 is refused.
    const Case cases[] = {
        {"refused by the service", SupraPeer::reply(1, 5, 0, "AUTH00000001", QString::fromUtf8("Нет баллов")),
         supra::LOGICAL_ERROR, "Result=ACK", QString::fromUtf8("Нет баллов")},
        {"not parsed", SupraPeer::reply(1, 0, 100, "SHORT"), supra::TRANSPORT_ERROR, "Result=NAK", format},
        {"above the limit", SupraPeer::reply(1, 0, 20001), supra::TRANSPORT_ERROR, "Result=NAK", format},
        {"negative", SupraPeer::reply(1, 0, -1), supra::TRANSPORT_ERROR, "Result=NAK", format},
        {"less than asked, in range", SupraPeer::reply(1, 0, 9000), supra::SUCCESS, "Result=ACK", QString()},
        {"the limit itself", SupraPeer::reply(1, 0, 20000), supra::SUCCESS, "Result=ACK", QString()},
    };
    // The peer keeps the commits of earlier rows, so each row waits for one more than the row
    // before.
    int commits = 0;
    for (const Case &c : cases) {
        peer.pushReply(c.reply);
        EXPECT_EQ(run(), c.result) << c.name;
        ASSERT_TRUE(peer.waitForCommits(++commits)) << c.name;
        EXPECT_EQ(peer.commits.last(), c.commit) << c.name;
        EXPECT_EQ(client.errorText(), c.text) << c.name;
    }
}

TEST_F(SupraExchange, OnlyPaymentRepliesAreBounded)
{
    supra::Request balance = paymentRequest();
    balance.transType = supra::TRANS_BALANCE;
    client.setRequest(balance);
    // Far above the limit of 20000, which would refuse it in a payment reply.
    peer.pushReply(SupraPeer::reply(0, 0, 999999));
    EXPECT_EQ(run(), supra::SUCCESS);
    EXPECT_EQ(client.reply().authSumma, CashCurrency(999999));
}

TEST_F(SupraExchange, MalformedFramesEndWithoutACommit)
{
    struct Case
    {
        const char *name;
        SupraPeer::Answer answer;
        supra::ErrorType result;
    };
    const QByteArray payload = SupraPeer::reply(1, 0, 100).toLatin1();
    QByteArray oversized = SupraPeer::frame(payload);
    // The length becomes 0x1389, 19 * 256 + 137. Byte 1 is already zero, since the real payload is
    // far shorter than 65536 bytes.
    oversized[0] = 0;
    oversized[2] = char(0x13);
    oversized[3] = char(0x89); // 5001
    QByteArray zero = SupraPeer::frame(QByteArray());
    // The oversized frame ends after 11 header and 9 payload bytes, so the error has to come from
    // the header alone; waiting for the announced bytes would end in a timeout. The last row
    // delivers 29 bytes of a longer payload and closes, which counts as a lost connection and not
    // as a format error.
    const Case cases[] = {
        {"marker length 5", {SupraPeer::frame(payload, 5, "/SUPRA"), {}}, supra::TRANSPORT_ERROR},
        {"wrong marker", {SupraPeer::frame(payload, 6, "/SUPRB"), {}}, supra::TRANSPORT_ERROR},
        {"oversized length", {oversized.left(20), {}}, supra::TRANSPORT_ERROR},
        {"zero length", {zero + QByteArray(10, 'x'), {}}, supra::TRANSPORT_ERROR},
        {"short payload, then closed", {SupraPeer::frame(payload).left(40), {}, false, true}, supra::CONNECTION_ERROR},
    };
    for (const Case &c : cases) {
        peer.push(c.answer);
        EXPECT_EQ(run(), c.result) << c.name;
        if (c.result == supra::TRANSPORT_ERROR) {
            EXPECT_EQ(client.errorText(), QString::fromUtf8("Неверный формат протокола обмена.")) << c.name;
        }
        testsupport::idleFor(100);
        EXPECT_TRUE(peer.commits.isEmpty()) << c.name;
        EXPECT_EQ(spy.size(), 1) << c.name;
    }
}

// One exchange reports twice here: TIMEOUT_ERROR while it still waits for the reply, then
// TRANSPORT_ERROR when it gives up and sends the NAK. Callers of the client have to expect the
// second signal.
TEST_F(SupraExchange, SilenceTimesOutThenNaks)
{
    client.setTimeout(300);
    peer.pushSilence();
    EXPECT_EQ(run(), supra::TIMEOUT_ERROR);
    ASSERT_TRUE(testsupport::waitFor([&] { return spy.size() == 2; }, 2000));
    EXPECT_EQ(spy.at(1).first().value<supra::ErrorType>(), supra::TRANSPORT_ERROR);
    ASSERT_TRUE(peer.waitForCommits(1));
    EXPECT_EQ(peer.commits.first(), QByteArray("Result=NAK"));
}

TEST_F(SupraExchange, ARefusedConnectionIsAConnectionErrorAndTheNextExchangeSendsOnce)
{
    const testsupport::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    client.setPort(closed.port());
    EXPECT_EQ(run(), supra::CONNECTION_ERROR);
    EXPECT_FALSE(client.errorText().isEmpty());

    client.setPort(peer.port());
    peer.pushReply(SupraPeer::reply(1, 0, 100));
    EXPECT_EQ(run(), supra::SUCCESS);
    testsupport::idleFor(100);
    // The refused attempt must leave nothing queued. A request kept from it would reach the peer
    // as a second one.
    EXPECT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(spy.size(), 1);
}

TEST_F(SupraExchange, CancelWhileWaitingForTheReplyNaks)
{
    client.setTimeout(500);
    peer.pushSilence();
    spy.clear();
    client.startExchange();
    // Cancel only after the request has arrived, so that the exchange is really waiting for its
    // reply.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 1; }, 3000));
    testsupport::idleFor(50);
    client.cancel();
    // The outcome must not be emitted from inside cancel(); it comes later through the event loop.
    EXPECT_TRUE(spy.isEmpty()) << "reported once the caller is done";
    ASSERT_TRUE(testsupport::waitFor([&] { return spy.size() == 1; }, 1000));
    EXPECT_EQ(spy.first().first().value<supra::ErrorType>(), supra::TRANSPORT_ERROR);
    // Longer than the 500 ms timeout, so a timer that was still running would have fired by now.
    testsupport::idleFor(800);
    EXPECT_EQ(spy.size(), 1); // the stopped timer reports nothing more
}

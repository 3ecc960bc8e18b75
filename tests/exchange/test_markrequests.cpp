/*
 * Drives the notify server's requests against a local service and checks both sides: the signal or
 * log line that comes back and the request body that went out. A test joins the client to the
 * service's endpoint, may set a script for the next answers, puts a spy on the signal and then
 * makes the call. The requests run synchronously, so answers and recorded bodies are checked
 * straight after the call, without waiting. Without a join the same calls must be refused locally
 * and leave the service's request list empty.
 */
#include "exchange/notifyserver.h"

#include "posservicepeer.h"
#include "support/logcapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using backoffice::PosServicePeer;

// The text expected from a server that has not joined: as the reason in the lock signals, and in
// the log for requests that send no signal.
const QString kNotReady = QStringLiteral("невозможно отправить запрос, т.к. модуль обмена не готов к работе.");

// The notify server's mark and age requests against the fake back office's
// PosService; joined means the client has the fake's endpoint.
class MarkRequestsTest : public ::testing::Test
{
protected:
    // Starts the service but leaves the client without its endpoint, so that a test can check the
    // state before the join. The 2000 ms are a limit for answers that should come at once.
    void SetUp() override
    {
        ASSERT_TRUE(pos.start());
        server.client().setTimeout(2000);
    }
    // Needs a started service, since the endpoint is read from it here; SetUp has seen to that.
    void join() { server.client().resetEndpoint(QString::fromStdString(pos.endpoint())); }
    // Requests are counted from the start of the test, so the default gives the first one and not
    // the latest.
    std::string body(size_t i = 0) const { return pos.requests().at(i).body(); }

    LogCapture log;
    PosServicePeer pos;
    exchange::NotifyServer server;
};

TEST_F(MarkRequestsTest, AlcoholMarkLockAnswersByBlockResult)
{
    struct Case
    {
        int64_t blockResult;
        bool result;
        const char *reason;
    };
    // 4294967296 is 2 to the power of 32: cut to 32 bits it would become 0 and read as a granted
    // lock, so the row demands that the full 64-bit value is compared. It and -1 lie outside the
    // known codes 0 to 5 and must be refused as unknown. On success the reason is empty.
    const Case cases[] = {
        {0, true, ""},
        {1, false, "акцизная марка уже заблокирована этой кассой для продажи."},
        {2, false, "акцизная марка уже заблокирована другой кассой для продажи."},
        {3, false, "акцизная марка помечена как проданная."},
        {4, false, "акцизная марка не допущена к продаже."},
        {5, false, "акцизная марка допущена к продаже, но для другого товара."},
        {4294967296LL, false, "неизвестный статус акцизной марки."},
        {-1, false, "неизвестный статус акцизной марки."},
    };
    join();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blockResult);
        PosServicePeer::Script script;
        script.blockResult = c.blockResult;
        pos.setScript(script);
        QSignalSpy answers(&server, &exchange::NotifyServer::signalAlcoholMarkLockReceived);
        server.requestAlcoholMarkLock(QStringLiteral("22N000012345"), QStringLiteral("7007"));
        // Delivered before the call returned.
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers.first().at(0).toBool(), c.result);
        EXPECT_EQ(answers.first().at(1).toString(), QString::fromUtf8(c.reason));
    }
    // Looks at the first case's request; the mark and the code are the same in all of them.
    EXPECT_NE(body().find("<ps:AssortmentCode>7007</ps:AssortmentCode>"), std::string::npos) << body();
    EXPECT_NE(body().find("<ps:Mark>22N000012345</ps:Mark>"), std::string::npos) << "alcohol marks go as given";
}

// The service is running but join() is not called, so an empty request list at the end means that
// the server itself held the calls back.
TEST_F(MarkRequestsTest, BeforeAnyJoinTheLocksRefuseAtOnceAndNothingIsCalled)
{
    QSignalSpy alcohol(&server, &exchange::NotifyServer::signalAlcoholMarkLockReceived);
    QSignalSpy product(&server, &exchange::NotifyServer::signalProductMarkLockReceived);
    QSignalSpy age(&server, &exchange::NotifyServer::signalMAXAgeVeridicationReceived);
    server.requestAlcoholMarkLock(QStringLiteral("M"), QStringLiteral("1"));
    server.requestProductMarkLock({}, {});
    server.requestProductMarkUnlock({}, {});
    server.requestProductMarkReceiptEnd({}, {}, false);
    server.requestMaxAgeVerification(QStringLiteral("s1"));
    server.requestAlcoholMarkCleanup();
    server.requestAlcoholMarkReset({QStringLiteral("M")});
    server.requestAlcoholMarkFix({QStringLiteral("M")}, true);
    // One answer for four alcohol requests: the lock reports its refusal by signal, while cleanup,
    // reset and fix do not use that signal.
    ASSERT_EQ(alcohol.size(), 1);
    EXPECT_EQ(alcohol.first(), (QList<QVariant>{false, kNotReady}));
    // Lock and unlock share this signal, hence two entries; the receipt end adds none, and its
    // refusal is looked for in the log.
    ASSERT_EQ(product.size(), 2);
    EXPECT_EQ(product.at(0), (QList<QVariant>{false, kNotReady}));
    EXPECT_EQ(product.at(1), (QList<QVariant>{false, kNotReady}));
    EXPECT_TRUE(age.isEmpty()) << "the age page keeps its own choice";
    EXPECT_EQ(log.matching({QStringLiteral("requestMaxAgeVerification"), kNotReady}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("requestProductMarkReceiptEnd"), kNotReady}).size(), 1);
    EXPECT_TRUE(pos.requests().empty());
}

TEST_F(MarkRequestsTest, ProductMarkLockSendsTheBase64MarkAndTheHashToken)
{
    // The hash is the first half of the token sent with a product mark, so it has to be set before
    // the request is made.
    server.setExecutableHash(QStringLiteral("0123456789abcdef0123456789abcdef"));
    join();
    PosServicePeer::Script script;
    script.allow = false;
    script.error = "марка продана";
    script.reqId = "req-1";
    script.reqTimestamp = "1703750400";
    script.inst = "inst-2";
    script.version = "v3";
    pos.setScript(script);
    QSignalSpy answers(&server, &exchange::NotifyServer::signalProductMarkLockReceived);
    // The values differ from each other so that swapped fields would show: 0 is the cheque type,
    // 17 the number and 205 the through number. In the item 5408 is the group code, 1234 the code,
    // 1000 the quantity, and 7 the part of the token after the separator.
    exchange::MarkReceiptInfo receipt{0, QStringLiteral("17"), QStringLiteral("205")};
    exchange::MarkItemInfo item{5408, QStringLiteral("0104601234567893215abc"), 1234, 1000, 7};
    server.requestProductMarkLock(receipt, item);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first(), (QList<QVariant>{false, QStringLiteral("марка продана")}));
    // The text runs up to the closing request tag, so it fixes the order of these elements and
    // that nothing follows them. The mark is sent in Base64, and the token is the hash, "$" and 7.
    const std::string tail = "<ps:ChequeType>0</ps:ChequeType><ps:Code>1234</ps:Code><ps:GroupCode>5408</ps:GroupCode>"
                             "<ps:Mark>MDEwNDYwMTIzNDU2Nzg5MzIxNWFiYw==</ps:Mark><ps:Num>17</ps:Num>"
                             "<ps:NumThrough>205</ps:NumThrough><ps:Qty>1000</ps:Qty>"
                             "<ps:Token>0123456789abcdef0123456789abcdef$7</ps:Token></ps:request>";
    EXPECT_NE(body().find(tail), std::string::npos) << body();
    // These four values are kept from the answer even though it refused the mark.
    EXPECT_EQ(server.productMarkReqId(), QStringLiteral("req-1"));
    EXPECT_EQ(server.productMarkReqTimestamp(), QStringLiteral("1703750400"));
    EXPECT_EQ(server.productMarkInst(), QStringLiteral("inst-2"));
    EXPECT_EQ(server.productMarkVersion(), QStringLiteral("v3"));
    EXPECT_EQ(server.tokenSeparator(), QStringLiteral("$"));
}

TEST_F(MarkRequestsTest, UnlockAnswersOnTheLockSignalAndAFailureCarriesTheClientsText)
{
    join();
    QSignalSpy answers(&server, &exchange::NotifyServer::signalProductMarkLockReceived);
    exchange::MarkItemInfo item{2, QStringLiteral("MARK"), 7007, 1000, 0};
    server.requestProductMarkUnlock({1, QString(), QString()}, item);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.first().at(0).toBool(), true);
    // TUFSSw== is the Base64 form of MARK.
    EXPECT_NE(body().find("<ps:Mark>TUFSSw==</ps:Mark>"), std::string::npos) << body();

    PosServicePeer::Script silent;
    silent.behaviour = PosServicePeer::Behaviour::Silence;
    pos.setScript(silent);
    // Shortened for the silent service, since the call blocks until the client gives up; the first
    // unlock ran with the 2000 ms of SetUp.
    server.client().setTimeout(300);
    server.requestProductMarkUnlock({1, QString(), QString()}, item);
    ASSERT_EQ(answers.size(), 2);
    EXPECT_FALSE(answers.at(1).at(0).toBool());
    // The client's error text is passed on unchanged as the reason; the check below rules out that
    // both are merely empty.
    EXPECT_EQ(answers.at(1).at(1).toString(), server.client().lastError());
    EXPECT_FALSE(server.client().lastError().isEmpty());
    EXPECT_TRUE(log.text().contains(QStringLiteral("; ERRR; ") + QStringLiteral("exchange::NotifyServer:exchange::NotifyServer::requestProductMarkUnlock; ") +
                                    QStringLiteral("Ошибка запроса на разблокировку марки товара: ") +
                                    server.client().lastError()))
        << log.text().toStdString();
}

TEST_F(MarkRequestsTest, ReceiptEndAgeAndTheAlcoholReportsAreCalled)
{
    join();
    QSignalSpy age(&server, &exchange::NotifyServer::signalMAXAgeVeridicationReceived);
    server.requestProductMarkReceiptEnd({0, QStringLiteral("18"), QStringLiteral("206")}, {}, true);
    server.requestMaxAgeVerification(QStringLiteral("session-9"));
    server.requestAlcoholMarkCleanup();
    server.requestAlcoholMarkReset({QStringLiteral("A1")});
    server.requestAlcoholMarkFix({QStringLiteral("A1"), QStringLiteral("A2")}, true);
    // Must hold before the bodies are indexed. The list follows the order of the calls, which the
    // loop over the operation names relies on.
    ASSERT_EQ(pos.requests().size(), 5u);
    // CloseType 1 comes from the true passed as the last argument.
    EXPECT_NE(body(0).find("<ps:CloseType>1</ps:CloseType>"), std::string::npos) << body(0);
    EXPECT_EQ(body(0).find("<ps:Marks>"), std::string::npos) << "no marks, no mark items: " << body(0);
    EXPECT_NE(body(1).find("<ps:SessionId>session-9</ps:SessionId>"), std::string::npos) << body(1);
    ASSERT_EQ(age.size(), 1);
    EXPECT_TRUE(age.first().at(0).toBool());
    const char *operations[] = {"ProductMarkReceiptEnd", "MAXAgeVerification", "AlcoMarkCleanup", "AlcoMarkReset",
                                "AlcoMarkFix"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(pos.requests().at(i).operation, operations[i]);
    EXPECT_EQ(log.matching({QStringLiteral("Запрос фиксации акцизной марки успешно выполнен.")}).size(), 1);
}

} // namespace

// The POSProcessing client on a raw loopback peer: the NTLM handshake read
// byte by byte, the outcomes of every kind of answer and the request bodies.
#include "manzana/client.h"

#include "manzanatestsupport.h"
#include "rawtcppeer.h"
#include "soap/servicenamespaces.h"
#include "support/logcapture.h"
#include "support/misbehavingpeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"
#include "support/tlspeer.h"

#include "platform/rootcertificates.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

using backoffice::RawTcpPeer;
using testsupport::MisbehavingPeer;
using namespace manzanatest;

namespace {

// The amount 120.50 reads back as CashCurrency(12050), in hundredths, and the Cyrillic first name
// checks that UTF-8 text survives the parsing. Several tests compare against these two values, so
// change them together.
const QByteArray kBalanceAnswer =
    "<mz:BalanceResponse><mz:TransactionID>77</mz:TransactionID><mz:ReturnCode>0</mz:ReturnCode>"
    "<mz:CardBalance>120.50</mz:CardBalance><mz:FirstName>Иван</mz:FirstName></mz:BalanceResponse>";

// Each test gets its own listening peer and a client already pointed at it. Tests that need a
// second client pass it through configure with another request prefix.
class ManzanaClientTest : public ::testing::Test
{
protected:
    // The peer has to start first, because configure builds the URL from the port it listens on. A
    // failed ASSERT here ends the set-up, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(peer.start());
        configure(client, QStringLiteral("P"));
    }

    // The password matters beyond this fixture: together with the challenge 0123456789abcdef it
    // determines the two response hashes the handshake test expects as hex. Organization, business
    // unit, POS and organisation name turn up literally in the golden bodies. The three waits of
    // 2000 ms are starting values that single tests shorten or set to 0.
    void configure(manzana::Client &c, const QString &prefix)
    {
        c.setUrl(QStringLiteral("http://127.0.0.1:%1/posprocessing.asmx").arg(peer.port()));
        c.setOrgName(QStringLiteral("Shop"));
        c.setRequestPrefix(prefix);
        c.setOrganization(QStringLiteral("Org"));
        c.setBusinessUnit(QStringLiteral("Unit"));
        c.setPos(QStringLiteral("Pos1"));
        c.setUsername(QStringLiteral("User"));
        c.setPassword(QStringLiteral("Password"));
        c.setRealm(QStringLiteral("Domain"));
        c.setConnectTimeout(2000);
        c.setSendTimeout(2000);
        c.setReceiveTimeout(2000);
    }

    // Returns a new record for every call, since the client writes the request id, the
    // organization, the unit and the POS into the record it is given.
    manzana::BalanceRequest<> balanceRequest() const
    {
        manzana::BalanceRequest<> r;
        r.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("7000123456781234")));
        return r;
    }

    RawTcpPeer peer;
    manzana::Client client;
};

TEST_F(ManzanaClientTest, NtlmHandshakeOnOneConnectionThenANewOneForTheNextCall)
{
    // Two answers serve four requests: a new connection plays the script from its start, so the
    // second call is challenged again.
    peer.setScript({unauthorized(), answer(kBalanceAnswer)});
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    ASSERT_EQ(client.processBalance(out, in), 0) << client.lastError().toStdString();
    EXPECT_EQ(out.cardBalance(), CashCurrency(12050));
    EXPECT_EQ(out.firstName(), QStringLiteral("Иван"));
    auto again = balanceRequest();
    ASSERT_EQ(client.processBalance(out, again), 0);

    const auto requests = peer.requests();
    // An ASSERT, because the indexes below rely on all four requests being there: negotiate and
    // POST for each of the two calls.
    ASSERT_EQ(requests.size(), 4);
    // Basic would carry the password in a readable form, so it must not show up in any request,
    // the negotiate included.
    for (const auto &r : requests)
        EXPECT_FALSE(r.bytes.contains("Basic")) << r.bytes.constData();
    // NTLM authenticates a connection and not a single request, so the authenticate message has to
    // follow its challenge on the same one. The answer then says Connection: close, which forces
    // the next call onto a new connection.
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_NE(requests[2].connection, requests[1].connection);

    // The negotiate: a GET without a body.
    const QByteArray negotiate = requests[0].bytes;
    EXPECT_TRUE(negotiate.startsWith("GET /posprocessing.asmx ")) << negotiate.constData();
    EXPECT_TRUE(negotiate.endsWith("\r\n\r\n"));
    const QByteArray type1 = ntlmMessage(negotiate);
    // The 16 bytes are the signature (8), the message type (4) and the flags (4). The reads at 8
    // and 12 below stay inside the message only if this holds.
    ASSERT_GE(type1.size(), 16);
    EXPECT_EQ(type1.left(8), QByteArray("NTLMSSP\0", 8));
    EXPECT_EQ(u32At(type1, 8), 1u);
    // Bit 0x200 offers NTLM. It is tested as a mask, so the client may set other flags without
    // breaking the test.
    EXPECT_TRUE(u32At(type1, 12) & 0x00000200u);

    // The authenticate message with the description's NTLMv1 responses.
    const QByteArray post = requests[1].bytes;
    EXPECT_TRUE(post.startsWith("POST /posprocessing.asmx ")) << post.constData();
    const QByteArray type3 = ntlmMessage(post);
    // The fixed part of a type-3 message up to and including its flags is 64 bytes. The security
    // buffers read below start at 12, 20, 28 and 36, the last one ending at 44.
    ASSERT_GE(type3.size(), 64);
    EXPECT_EQ(type3.left(8), QByteArray("NTLMSSP\0", 8));
    EXPECT_EQ(u32At(type3, 8), 3u);
    // Offset 12 holds the LM response and offset 20 the NT response, 24 bytes each. In NTLMv1 both
    // depend only on the password and the server's challenge, so they are the same on every run
    // and can be compared as constants.
    EXPECT_EQ(field(type3, 12).toHex(), QByteArray("98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13"));
    EXPECT_EQ(field(type3, 20).toHex(), QByteArray("67c43011f30298a2ad35ece64f16331c44bdbed927841f94"));
    EXPECT_EQ(field(type3, 28), utf16("Domain"));
    EXPECT_EQ(field(type3, 36), utf16("User"));
    EXPECT_TRUE(post.contains("<mz:ProcessRequest>"));
    // The second call starts over with a type-1 message; nothing of the first handshake is carried
    // to the new connection.
    const QByteArray second = ntlmMessage(requests[2].bytes);
    ASSERT_GE(second.size(), 16);
    EXPECT_EQ(u32At(second, 8), 1u);
}

// One first answer to the negotiate and the outcome expected of it: 2 when the server said
// something other than a challenge, 1 when the connection was lost.
struct NegotiateCase
{
    const char *name;
    // An empty array makes the peer close the connection instead of answering.
    QByteArray firstAnswer;
    int outcome;
};

// Inherits the fixture as well as the parameter, so SetUp still starts the peer and configures the
// client for every case.
class ManzanaNegotiateTest : public ManzanaClientTest, public ::testing::WithParamInterface<NegotiateCase>
{
};

TEST_P(ManzanaNegotiateTest, AnythingButAChallengeEndsTheCallBeforeTheBody)
{
    // A good balance waits as the second answer. A client that carried on without a challenge
    // would read 120.50 from it, so the zero balance checked below shows that it stopped.
    peer.setScript({GetParam().firstAnswer, answer(kBalanceAnswer)});
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    EXPECT_EQ(client.processBalance(out, in), GetParam().outcome);
    EXPECT_EQ(out.cardBalance(), CashCurrency(0));
    const auto requests = peer.requests();
    ASSERT_GE(requests.size(), 1);
    for (const auto &r : requests) {
        EXPECT_FALSE(r.bytes.contains("<mz:ProcessRequest")) << r.bytes.constData();
        const QByteArray m = ntlmMessage(r.bytes);
        // The emptiness test comes first because u32At does not check bounds. Any NTLM message
        // that was sent must be type 1: a type 3 would hand out password-derived responses to a
        // server that had issued no challenge.
        EXPECT_TRUE(m.isEmpty() || u32At(m, 8) == 1u);
        EXPECT_FALSE(r.bytes.contains("Basic"));
    }
    EXPECT_FALSE(client.lastError().isEmpty());
}

// Even a complete, valid balance answer counts as a failure here when it arrives in place of the
// challenge. The lambda turns the name into part of the test's name, so names must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, ManzanaNegotiateTest,
    ::testing::Values(NegotiateCase{"ok", answer(kBalanceAnswer), 2},
                      NegotiateCase{"serverError", http("500 Internal Server Error", "", "x"), 2},
                      NegotiateCase{"unauthorizedWithoutChallenge", unauthorized(false), 2},
                      NegotiateCase{"close", QByteArray(), 1}),
    [](const ::testing::TestParamInfo<NegotiateCase> &info) { return std::string(info.param.name); });

// A return code inside a well-formed answer, in contrast to transport failures: outcomes 3, 4 and
// 5 mean that the service did answer but reported a non-zero code.
struct OutcomeCase
{
    const char *name;
    QByteArray result; // the ChequeResponse element's content
    int outcome;
    const char *lastError; // nullptr: left as it was
};

class ManzanaOutcomeTest : public ManzanaClientTest, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(ManzanaOutcomeTest, ReturnCodesBecomeOutcomesAndTheAnswerIsKept)
{
    // The payment element is appended to every case, so the test can tell that the record was
    // filled whatever the return code was.
    peer.setScript({unauthorized(), answer("<mz:ChequeResponse>" + GetParam().result
                                           + "<mz:AvailablePayment>30.00</mz:AvailablePayment></mz:ChequeResponse>")});
    manzana::ChequeResponse<> out;
    manzana::ChequeRequest<> in;
    EXPECT_EQ(client.processCheque(out, in), GetParam().outcome);
    // 30.00 becomes 3000 for the refused codes too. Callers may therefore read the answer's fields
    // after outcomes 3, 4 and 5, unlike after 1 and 2.
    EXPECT_EQ(out.availablePayment(), CashCurrency(3000));
    // A new client has an empty lastError, so for a successful code the check is that the call put
    // nothing there.
    if (GetParam().lastError)
        EXPECT_EQ(client.lastError(), QString::fromUtf8(GetParam().lastError));
    else
        EXPECT_TRUE(client.lastError().isEmpty());
}

// A missing ReturnCode counts as 0. Code 500 falls into the general outcome 3, 80111 and 81400
// give 4, 80000 and 81161 give 5. The text is the code in brackets, a space and the message, so
// without a message it ends in a space, as in "(81400) ".
INSTANTIATE_TEST_SUITE_P(
    Codes, ManzanaOutcomeTest,
    ::testing::Values(OutcomeCase{"zero", "<mz:ReturnCode>0</mz:ReturnCode>", 0, nullptr},
                      OutcomeCase{"absent", "", 0, nullptr},
                      OutcomeCase{"other", "<mz:ReturnCode>500</mz:ReturnCode><mz:Message>Нет</mz:Message>", 3,
                                  "(500) Нет"},
                      OutcomeCase{"repeat80111", "<mz:ReturnCode>80111</mz:ReturnCode><mz:Message>m</mz:Message>",
                                  4, "(80111) m"},
                      OutcomeCase{"repeat81400", "<mz:ReturnCode>81400</mz:ReturnCode>", 4, "(81400) "},
                      OutcomeCase{"final80000", "<mz:ReturnCode>80000</mz:ReturnCode><mz:Message>f</mz:Message>", 5,
                                  "(80000) f"},
                      OutcomeCase{"final81161", "<mz:ReturnCode>81161</mz:ReturnCode>", 5, "(81161) "}),
    [](const ::testing::TestParamInfo<OutcomeCase> &info) { return std::string(info.param.name); });

TEST_F(ManzanaClientTest, TransportFailuresLeaveTheOutRecord)
{
    // Declared outside the loop on purpose: one successful call fills it with 120.50, and the same
    // record is then passed to each failing call.
    manzana::BalanceResponse<> out(mz__BalanceResponseBase{});
    {
        manzana::BalanceRequest<> in = balanceRequest();
        peer.setScript({unauthorized(), answer(kBalanceAnswer)});
        ASSERT_EQ(client.processBalance(out, in), 0);
    }
    // A SOAP fault and an answer of another response type both give 2, although the latter carries
    // return code 0. A close after the challenge gives 1.
    const struct
    {
        const char *name;
        QList<QByteArray> script;
        int outcome;
    } cases[] = {
        {"fault",
         {unauthorized(),
          http("500 Internal Server Error", "Connection: close\r\n",
               envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value>"
                        "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">broken</SOAP-ENV:Text>"
                        "</SOAP-ENV:Reason></SOAP-ENV:Fault>"))},
         2},
        {"wrongKind", {unauthorized(), answer("<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode></mz:ChequeResponse>")}, 2},
        {"closedAfterChallenge", {unauthorized(), QByteArray()}, 1},
    };
    for (const auto &c : cases) {
        peer.setScript(c.script);
        manzana::BalanceRequest<> in = balanceRequest();
        EXPECT_EQ(client.processBalance(out, in), c.outcome) << c.name;
        // The earlier 12050 must still be there, so a caller has to look at the outcome: the
        // record alone does not show that the call failed.
        EXPECT_EQ(out.cardBalance(), CashCurrency(12050)) << c.name;
        EXPECT_FALSE(client.lastError().isEmpty()) << c.name;
    }
    // This is the text left by the last entry of the table, the closed connection. Adding or
    // moving a case to the end changes what is compared here.
    EXPECT_EQ(client.lastError(), QString::fromUtf8("Сервер Manzana прервал соединение"));
}

TEST_F(ManzanaClientTest, SilenceEndsWithAConnectionErrorAfterTheReceiveTimeout)
{
    peer.setSilent(true);
    // Of the limits in force the receive wait is the shortest: 300 ms, against 2000 for the other
    // two and 4300 for the whole call.
    client.setReceiveTimeout(300);
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    EXPECT_EQ(client.processBalance(out, in), 1);
    EXPECT_EQ(client.lastError(), QString::fromUtf8("Сервер не ответил вовремя"));
}

TEST_F(ManzanaClientTest, AnEmptyUrlFailsWithoutAnyTraffic)
{
    // Does not go through configure, so it has no address at all. The outcome is 2 and not the
    // connection error 1, since no connection was tried.
    manzana::Client bare;
    bare.setUrl(QString());
    bare.setRequestPrefix(QStringLiteral("P"));
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    EXPECT_EQ(bare.processBalance(out, in), 2);
    // Gives a stray connection 50 ms to reach the peer; checking at once could pass before it was
    // noticed.
    testsupport::idleFor(50);
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(ManzanaClientTest, RequestIdsCountEveryCallFromOne)
{
    // The peer closes every connection, so these calls fail and their outcomes are ignored. The
    // ids must count on all the same: a number is used up by a call, not by a success.
    peer.setScript({QByteArray()});
    manzana::BalanceResponse<> out;
    auto first = balanceRequest();
    client.processBalance(out, first);
    auto second = balanceRequest();
    client.processBalance(out, second);
    EXPECT_EQ(first.requestId(), QStringLiteral("P000001"));
    EXPECT_EQ(second.requestId(), QStringLiteral("P000002"));
    EXPECT_EQ(second.organization(), QStringLiteral("Org"));
    EXPECT_EQ(second.businessUnit(), QStringLiteral("Unit"));
    EXPECT_EQ(second.pos(), QStringLiteral("Pos1"));

    // The counter belongs to the client object: this one starts at 000001 although the fixture's
    // client has already reached 000002.
    manzana::Client queue;
    configure(queue, QStringLiteral("U_P"));
    manzana::ChequeRequest<> stored;
    stored.setDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5)));
    queue.processStoredCheque(stored);
    EXPECT_EQ(stored.requestId(), QStringLiteral("U_P000001"));
    // A stored cheque keeps its own time instead of the time of the call. The clock reading stays
    // 12:00:05 and is labelled UTC; it is not shifted by the local zone's offset.
    EXPECT_EQ(stored.dateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5), Qt::UTC));
}

TEST_F(ManzanaClientTest, GoldenBalanceAndCardChangeBodies)
{
    peer.setScript({unauthorized(), answer(kBalanceAnswer)});
    manzana::BalanceResponse<> balance;
    auto in = balanceRequest();
    ASSERT_EQ(client.processBalance(balance, in), 0);
    // Request 0 is the negotiate and request 1 the POST. The time of the call differs on every
    // run, so golden replaces it with NOW before the comparison.
    EXPECT_EQ(golden(peer.requests().value(1).bytes).toStdString(),
              "<mz:ProcessRequest><mz:request><mz:BalanceRequest><mz:RequestID>P000001</mz:RequestID>"
              "<mz:DateTime>NOW</mz:DateTime><mz:Organization>Org</mz:Organization>"
              "<mz:BusinessUnit>Unit</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Card>"
              "<mz:CardNumber>7000123456781234</mz:CardNumber></mz:Card></mz:BalanceRequest></mz:request>"
              "<mz:orgName>Shop</mz:orgName></mz:ProcessRequest>");

    // Setting a new script does not clear the recorded requests, so this call's POST is number 3.
    // Its id is P000002 because the same client has already made one call.
    peer.setScript({unauthorized(), answer("<mz:CardManagementResponse><mz:ReturnCode>0</mz:ReturnCode>"
                                           "<mz:CardStatus>2</mz:CardStatus></mz:CardManagementResponse>")});
    // The setters run in another order than the elements in the expected body: Confirm is set
    // before Command but is written last. The element order comes from the serialisation and not
    // from the caller.
    manzana::CardManagementRequest<> change;
    change.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("111")));
    change.setConfirm(QStringLiteral("1"));
    change.setNewCardNumber(QStringLiteral("222"));
    change.setCommand(QStringLiteral("Change"));
    manzana::CardManagementResponse<> changed;
    ASSERT_EQ(client.processCardManagement(changed, change), 0);
    EXPECT_EQ(changed.cardStatus(), QStringLiteral("2"));
    EXPECT_EQ(golden(peer.requests().value(3).bytes).toStdString(),
              "<mz:ProcessRequest><mz:request><mz:CardManagementRequest><mz:RequestID>P000002</mz:RequestID>"
              "<mz:DateTime>NOW</mz:DateTime><mz:Organization>Org</mz:Organization>"
              "<mz:BusinessUnit>Unit</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Card><mz:CardNumber>111"
              "</mz:CardNumber></mz:Card><mz:Command>Change</mz:Command><mz:NewCardNumber>222</mz:NewCardNumber>"
              "<mz:Confirm>1</mz:Confirm></mz:CardManagementRequest></mz:request><mz:orgName>Shop</mz:orgName>"
              "</mz:ProcessRequest>");
    // Looks at the whole request, so it also covers the envelope and headers that golden cuts
    // away.
    EXPECT_FALSE(peer.requests().value(3).bytes.contains("xsi:type"));
}

TEST_F(ManzanaClientTest, AbortEndsABlockedCall)
{
    peer.setSilent(true);
    // 0 takes the limit off the receive wait, so the call stays blocked on the silent peer until
    // abort is called from the other thread.
    client.setReceiveTimeout(0);
    // The thread uses the fixture's client, and destroying a std::thread that was not joined
    // terminates the process. Keep any ASSERT that could return early out of the stretch between
    // here and join.
    std::thread aborter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.abort();
    });
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    const int outcome = client.processBalance(out, in);
    aborter.join();
    // Either failure is accepted, because the abort may surface as a lost connection or as a
    // general error; what matters is that the call returns and does not report success.
    EXPECT_TRUE(outcome == 1 || outcome == 2) << outcome;
}

// The cashier reads the reason in the module's own words; gSOAP's fault
// dump goes to the log.
TEST_F(ManzanaClientTest, FailuresReachTheCashierAsAShortReasonAndTheDumpGoesToTheLog)
{
    // The reason has two lines. Only the first, "Карта не найдена", may reach lastError, which is
    // what the newline check below depends on.
    const QByteArray fault = http("500 Internal Server Error", "Connection: close\r\n",
                                  envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver"
                                           "</SOAP-ENV:Value></SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text "
                                           "xml:lang=\"en\">Карта не найдена\nстрока два</SOAP-ENV:Text>"
                                           "</SOAP-ENV:Reason></SOAP-ENV:Fault>"));
    const struct
    {
        const char *name;
        QList<QByteArray> script;
        int outcome;
        const char *message;
    } cases[] = {
        // A wrong password: the server refuses the authenticate message.
        {"wrongPassword", {unauthorized(), unauthorized()}, 2, "Ошибка авторизации на сервере Manzana"},
        // The negotiate answered without a challenge (gSOAP's error 49).
        {"noHandshake", {http("200 OK", "", "<html>hello</html>")}, 2, "Ошибка авторизации на сервере Manzana"},
        // An HTTP 200 that is no SOAP answer (gSOAP's error 200).
        {"htmlPage", {unauthorized(), http("200 OK", "Connection: close\r\n", "<html>portal</html>")}, 2,
         "Неверный ответ сервера Manzana"},
        {"fault", {unauthorized(), fault}, 2, "Сервер Manzana вернул ошибку: Карта не найдена"},
        {"status", {unauthorized(), http("503 Service Unavailable", "Connection: close\r\n", "busy")}, 2,
         "Сервер Manzana ответил ошибкой HTTP 503"},
    };
    for (const auto &c : cases) {
        // A new capture for each case, so that the count of log lines below covers this call
        // alone.
        LogCapture log;
        peer.setScript(c.script);
        manzana::BalanceResponse<> out;
        auto in = balanceRequest();
        EXPECT_EQ(client.processBalance(out, in), c.outcome) << c.name;
        EXPECT_EQ(client.lastError().toStdString(), c.message) << c.name << log.text().toStdString();
        EXPECT_FALSE(client.lastError().contains(QLatin1Char('\n'))) << c.name;
        EXPECT_FALSE(client.lastError().contains(QLatin1String("SOAP"))) << c.name;
        // Exactly one log line must hold both the cashier's text and the name of the calling
        // function: zero would lose the failure, and two would report it twice.
        EXPECT_EQ(log.matching({QString::fromUtf8(c.message), QStringLiteral("manzana::Client::call")}).size(), 1)
            << c.name << log.text().toStdString();
    }
}

TEST_F(ManzanaClientTest, TheLoginDomainIsTheChallengesTargetOrTheUsersOwnAndTheRealmGoesIntoTheNegotiate)
{
    // The realm set below, OFFICE, differs from both the challenge's Domain and the user's CORP,
    // so each expected value points to one source. "User@CORP" must be split at the @ into user
    // and domain.
    const struct
    {
        const char *username;
        const char *user;
        const char *domain;
    } cases[] = {
        {"User", "User", "Domain"},      // the challenge names "Domain"
        {"User@CORP", "User", "CORP"},   // the user's own domain wins
    };
    for (const auto &c : cases) {
        manzana::Client other;
        configure(other, QStringLiteral("R"));
        other.setRealm(QStringLiteral("OFFICE"));
        other.setUsername(QString::fromUtf8(c.username));
        peer.setScript({unauthorized(), answer(kBalanceAnswer)});
        manzana::BalanceResponse<> out;
        auto in = balanceRequest();
        ASSERT_EQ(other.processBalance(out, in), 0) << c.username << other.lastError().toStdString();
        const auto requests = peer.requests();
        // The peer's list grows from case to case, so this call's pair is found from the end: the
        // last but one request is the negotiate, the last the authenticate message.
        const QByteArray type1 = ntlmMessage(requests.value(requests.size() - 2).bytes);
        const QByteArray type3 = ntlmMessage(requests.last().bytes);
        ASSERT_EQ(u32At(type1, 8), 1u);
        ASSERT_EQ(u32At(type3, 8), 3u);
        // The negotiate's supplied domain (OEM text) is the Realm.
        EXPECT_EQ(field(type1, 24), QByteArray("OFFICE")) << c.username;
        EXPECT_EQ(field(type3, 28), utf16(c.domain)) << c.username;
        EXPECT_EQ(field(type3, 36), utf16(c.user)) << c.username;
    }
}

// A way for the peer to misbehave after a proper challenge, with the outcome and the cashier's
// text expected from it.
struct BadPeerCase
{
    const char *name;
    MisbehavingPeer::Behaviour behaviour;
    int outcome;
    const char *message;
    int receiveMs = 400; // the flood's cap comes well before a longer one
};

// Built on the plain gtest base and not on ManzanaClientTest, because each case brings its own
// peer and client.
class ManzanaBadPeerTest : public ::testing::TestWithParam<BadPeerCase>
{
};

// Each wait 300 to 400 ms, so the whole call has 1 s however the bytes
// come; the drip would hold a per-read bound for a minute.
TEST_P(ManzanaBadPeerTest, TheCallEndsByItsDeadlineOrItsSizeCapWithTheReason)
{
    const BadPeerCase &c = GetParam();
    LogCapture log;
    MisbehavingPeer bad(c.behaviour);
    // The handshake's first step is answered properly, so the misbehaviour hits the answer to the
    // POST, where the client has already authenticated.
    bad.prelude = {unauthorized()};
    bad.answer = answer(kBalanceAnswer);
    // A byte every 100 ms keeps each 400 ms receive wait from running out, which leaves the
    // deadline of the whole call to end it.
    bad.dripIntervalMs = 100;
    // The head announces no Content-Length, so the client cannot refuse the answer by its header
    // and has to count the bytes as they come.
    bad.floodHead = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\nConnection: close\r\n\r\n"
                    + envelope("<mz:ProcessRequestResponse><mz:ProcessRequestResult><mz:BalanceResponse>"
                               "<mz:Message>")
                          .left(400);
    manzana::Client client;
    client.setUrl(bad.url(QStringLiteral("/posprocessing.asmx")));
    client.setRequestPrefix(QStringLiteral("P"));
    client.setUsername(QStringLiteral("User"));
    client.setPassword(QStringLiteral("Password"));
    client.setRealm(QStringLiteral("Domain"));
    client.setConnectTimeout(300);
    client.setSendTimeout(300);
    client.setReceiveTimeout(c.receiveMs);
    // The deadline is the sum of the three waits: 300 + 300 + 400 = 1000 ms, and 8600 ms for the
    // flood with its 8000.
    ASSERT_EQ(client.callDeadlineMs(), 600 + c.receiveMs);
    manzana::BalanceResponse<> out;
    manzana::BalanceRequest<> in;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.processBalance(out, in), c.outcome) << client.lastError().toStdString();
    // The 4000 ms on top leave room for a slow machine while still telling a bounded call from one
    // that follows the drip to its end.
    EXPECT_LT(clock.elapsed(), client.callDeadlineMs() + 4000) << "held past its deadline";
    EXPECT_EQ(client.lastError().toStdString(), c.message) << log.text().toStdString();
    // Bytes sent include those still lying in socket buffers, so the bound is set far above the
    // client's own cap.
    if (c.behaviour == MisbehavingPeer::Flood)
        EXPECT_LT(bad.bytesSent(), 32ll * 1024 * 1024) << "the client read on past its cap";
}

// The first three end by time, with outcome 1. The flood has to end by size, with outcome 2, and
// gets a receive wait of 8000 ms so that the deadline does not come first.
INSTANTIATE_TEST_SUITE_P(
    Peers, ManzanaBadPeerTest,
    ::testing::Values(BadPeerCase{"drip", MisbehavingPeer::Drip, 1, "Сервер не ответил вовремя"},
                      BadPeerCase{"halfThenNothing", MisbehavingPeer::CutThenSilent, 1, "Сервер не ответил вовремя"},
                      BadPeerCase{"silent", MisbehavingPeer::Silent, 1, "Сервер не ответил вовремя"},
                      BadPeerCase{"flood", MisbehavingPeer::Flood, 2, "Слишком большой ответ сервера Manzana", 8000}),
    [](const ::testing::TestParamInfo<BadPeerCase> &info) { return std::string(info.param.name); });

// Over https with a server whose authority is in the process's roots.
class ManzanaTlsTest : public ::testing::Test
{
protected:
    // The authority is made first because it signs the server's certificate. That certificate
    // names the IP address, since the client connects by address and the name check would fail
    // otherwise. The lambda holds its own copy of the list, as it is called after SetUp has
    // returned.
    void SetUp() override
    {
        ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
        ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
        const QList<QSslCertificate> roots = QSslCertificate::fromPath(pki.certificate(QStringLiteral("ca")));
        ASSERT_EQ(roots.size(), 1);
        platform::setRootCertificateStore([roots] { return roots; });
    }
    // The root store belongs to the process, so it is reset here; otherwise later tests in the
    // same run would go on with this test's authority.
    void TearDown() override { platform::setRootCertificateStore({}); }

    // The port is a parameter so that a test can send the client to a relay in front of the
    // server.
    void configure(manzana::Client &c, quint16 port, int connectMs, int sendMs, int receiveMs)
    {
        c.setUrl(QStringLiteral("https://127.0.0.1:%1/posprocessing.asmx").arg(port));
        c.setRequestPrefix(QStringLiteral("P"));
        c.setUsername(QStringLiteral("User"));
        c.setPassword(QStringLiteral("Password"));
        c.setRealm(QStringLiteral("Domain"));
        c.setConnectTimeout(connectMs);
        c.setSendTimeout(sendMs);
        c.setReceiveTimeout(receiveMs);
    }

    testsupport::TestPki pki;
};

TEST_F(ManzanaTlsTest, ACallOverHttpsTrustsTheProcesssRoots)
{
    testsupport::TlsScriptPeer server(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")));
    ASSERT_TRUE(server.ready());
    server.setScript(call(kBalanceAnswer));
    manzana::Client client;
    configure(client, server.port(), 2000, 2000, 2000);
    manzana::BalanceResponse<> out;
    manzana::BalanceRequest<> in;
    // Success covers both layers: the TLS handshake with a certificate signed by the test
    // authority, and the NTLM exchange inside it.
    EXPECT_EQ(client.processBalance(out, in), 0) << client.lastError().toStdString();
    EXPECT_EQ(out.firstName(), QStringLiteral("Иван"));
}

// The server's handshake comes a byte every 20 ms: no wait of the client
// runs out, and the handshake alone would last some 20 s.
TEST_F(ManzanaTlsTest, ADrippedHandshakeEndsByTheCallsDeadline)
{
    testsupport::TlsScriptPeer server(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")));
    ASSERT_TRUE(server.ready());
    server.setScript(call(kBalanceAnswer));
    // The client connects to the relay, which passes the server's bytes on at 20 ms each. That is
    // far below the 300 and 400 ms waits, so they keep being satisfied.
    testsupport::DripRelay relay(server.port(), 20);
    manzana::Client client;
    configure(client, relay.port(), 300, 300, 400);
    ASSERT_EQ(client.callDeadlineMs(), 1000);
    manzana::BalanceResponse<> out;
    manzana::BalanceRequest<> in;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.processBalance(out, in), 1) << client.lastError().toStdString();
    // 500 ms of slack against a handshake of many seconds: a deadline that took effect only after
    // the handshake would fail here.
    EXPECT_LT(clock.elapsed(), client.callDeadlineMs() + 500) << "the handshake held the call past its deadline";
    EXPECT_EQ(client.lastError().toStdString(), "Сервер не ответил вовремя");
    // Without a single relayed byte the timeout would only repeat the silent-peer case and say
    // nothing about a slow handshake.
    EXPECT_GT(relay.dripped(), 0) << "the handshake never began";
    // The HTTP request can go out only after the handshake, so an empty list shows that the call
    // ended while still inside it.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ManzanaClientTest, AnAnswerAnnouncedPastTheCapIsRefusedUnread)
{
    // Announces 5242880 bytes while the script sends only a short envelope. The size error can
    // therefore come only from the header, as the bytes received stay far below any such cap.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\nContent-Length: "
                            + QByteArray::number(5 * 1024 * 1024) + "\r\n\r\n";
    LogCapture log;
    peer.setScript({unauthorized(), head + envelope("<mz:ProcessRequestResponse>")});
    manzana::BalanceResponse<> out;
    auto in = balanceRequest();
    EXPECT_EQ(client.processBalance(out, in), 2);
    EXPECT_EQ(client.lastError().toStdString(), "Слишком большой ответ сервера Manzana") << log.text().toStdString();
}

TEST_F(ManzanaClientTest, AWaitWithoutALimitStillHasTheWholeCallsDeadline)
{
    // The settings' defaults stand in for a 0 in the deadline.
    client.setConnectTimeout(0);
    // Each wait alone may be unlimited, yet the deadline stays finite: with all three at 0 it is
    // 18000 ms.
    client.setSendTimeout(0);
    client.setReceiveTimeout(0);
    EXPECT_EQ(client.callDeadlineMs(), 18000);
    client.setConnectTimeout(100);
    client.setSendTimeout(100);
    client.setReceiveTimeout(250);
    // 100 + 100 + 250: once every wait is set, the deadline is their plain sum and no default
    // enters it.
    EXPECT_EQ(client.callDeadlineMs(), 450);
}

TEST(ManzanaClientStartUp, PlainHttpToAnotherMachineIsWarnedAboutOfflineCracking)
{
    // Declared before the loop and shared by all cases, because the last check counts over the
    // whole table.
    LogCapture log;
    // The warning depends on scheme and host together: plain http to another machine warns, while
    // the loopback address, with or without a port, localhost and https do not.
    const struct
    {
        const char *url;
        bool warned;
    } cases[] = {
        {"http://192.0.2.1/posprocessing.asmx", true},
        {"http://127.0.0.1:81/posprocessing.asmx", false},
        {"http://localhost/posprocessing.asmx", false},
        {"https://192.0.2.1/posprocessing.asmx", false},
    };
    for (const auto &c : cases) {
        // The log keeps the lines of earlier cases, so the count is taken before and subtracted
        // after. Setting the URL is enough to bring the warning; no call is made.
        const int before = log.matching({QStringLiteral("crack them offline")}).size();
        manzana::Client client;
        client.setUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(log.matching({QStringLiteral("crack them offline")}).size() - before, c.warned ? 1 : 0) << c.url;
    }
    // One warning in total, and it names the host, so the reader of the log can tell which address
    // is meant.
    EXPECT_EQ(log.matching({QStringLiteral("crack them offline"), QStringLiteral("192.0.2.1")}).size(), 1);
}

} // namespace


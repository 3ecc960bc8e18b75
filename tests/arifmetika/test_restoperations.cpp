// The requests of the service-payments system and how their replies fill
// the client.

#include "arifmetika/client.h"
#include "arifmetika/restrequest.h"
#include "servicepeer.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

using namespace arifmetika;
using namespace servicepeer;
using testsupport::HttpAnswer;

namespace {

// Joins the items in the order they sit in r.query and without percent-encoding, so the expected
// strings hold raw values and a changed item order fails the case. How values look once encoded is
// tested against the peer in QueriesArriveInTheirOrderAndEncoded.
QString queryText(const RestRequest &r)
{
    QStringList items;
    for (const auto &q : r.query)
        items << q.first + QLatin1Char('=') + q.second;
    return items.join(QLatin1Char('&'));
}

// One golden row. build is a plain function pointer, so its lambda may capture nothing and can use
// only namespace-scope values such as kPhone. The request is built when the test runs, not when
// the table is initialised.
struct RequestCase
{
    const char *description;
    RestRequest (*build)();
    const char *method;
    const char *path;
    const char *query;
    const char *body;
};

const CustomerAuth kPhone{QStringLiteral("9001234567"), CustomerAuth::Phone};
const CustomerAuth kBarcode{QStringLiteral("4601"), CustomerAuth::Barcode};
// Carries no code at all; the row using it expects the key "default" with an empty value in the
// body instead of "phone" or "barcode".
const CustomerAuth kAmbiguous{QString(), CustomerAuth::Ambiguous};

// Sets every part that a creation body can carry in these cases, so that the bare case can clear
// parts and show which keys disappear.
PaymentTemplate fullTemplate()
{
    PaymentTemplate t;
    t.providerId = QStringLiteral("501");
    t.name = QStringLiteral("Дом");
    t.accountNumber = QStringLiteral("123");
    t.amount = 150.5;
    t.isFeeIncluded = true;
    PropertyValue v;
    v.id = 7;
    v.value = QStringLiteral("x");
    t.propertyValues = {v};
    t.scheduleName = QStringLiteral("monthly");
    t.scheduleDay = QStringLiteral("5");
    t.scheduleExpiryDate = QStringLiteral("2025-01-01");
    return t;
}

// The template id is above the 32-bit range (8000000001 > 4294967295), so any narrowing on its way
// into the JSON would change the number. The amount is given in hundredths: 50050 must appear in
// the body as 500.5.
Payment paymentToCreate()
{
    Payment p;
    p.paymentTemplate.templateId = Q_INT64_C(8000000001);
    p.amount = CashCurrency(50050);
    // A false flag must still be written: the expected body contains "isFeeIncluded" : false and
    // does not drop the key.
    p.provider.isFeeIncluded = false;
    return p;
}

const RequestCase kRequests[] = {
    {"providers", [] { return RestRequest::getProviders(17); }, "GET", "/terminals/17/providers",
     "templateProperties=false&discardMnpAccountRanges=true", ""},
    {"providers digest", [] { return RestRequest::getProvidersDigest(17); }, "GET", "/terminals/17/providersDigest",
     "", ""},
    {"categories", [] { return RestRequest::getProviderCategories(17); }, "GET", "/terminals/17/providerCategories",
     "", ""},
    {"categories digest", [] { return RestRequest::getProviderCategoriesDigest(17); }, "GET",
     "/terminals/17/providerCategoriesDigest", "", ""},
    {"terminal", [] { return RestRequest::getTerminalInfo(17); }, "GET", "/terminals/17", "", ""},
    {"templates of a phone", [] { return RestRequest::getPaymentTemplates(kPhone); }, "GET",
     "/paymentTemplatesAndSets", "phone=9001234567", ""},
    {"create full template", [] { return RestRequest::createPaymentTemplate(kPhone, fullTemplate()); }, "POST",
     "/paymentTemplates", "",
     "[ { \"accountNumber\" : \"123\", \"amount\" : 150.5, \"isFeeIncluded\" : true, \"name\" : \"Дом\", "
     "\"phone\" : \"9001234567\", \"properties\" : [ { \"id\" : 7, \"value\" : \"x\" } ], \"providerId\" : \"501\", "
     "\"schedule\" : { \"day\" : \"5\", \"expiryDate\" : \"2025-01-01\", \"name\" : \"monthly\" } } ]"},
    {"create bare template",
     [] {
         PaymentTemplate t = fullTemplate();
         t.name.clear();
         // A zero amount means that none was given: the expected body has no "amount" key, not
         // "amount" : 0.
         t.amount = 0;
         t.propertyValues.clear();
         // Only the day is cleared; the schedule's name and expiry date stay set. The expected
         // body still has no "schedule", so a template without a day sends no part of its
         // schedule.
         t.scheduleDay.clear();
         return RestRequest::createPaymentTemplate(kBarcode, t);
     },
     "POST", "/paymentTemplates", "",
     "[ { \"accountNumber\" : \"123\", \"barcode\" : \"4601\", \"isFeeIncluded\" : true, \"providerId\" : \"501\" } ]"},
    {"delete template", [] { return RestRequest::deletePaymentTemplate(kBarcode, Q_INT64_C(8000000001)); }, "DELETE",
     "/paymentTemplates", "barcode=4601&templateId=8000000001", ""},
    {"create payment", [] { return RestRequest::createPayment(kPhone, paymentToCreate()); }, "POST",
     "/paymentsFromTemplates", "",
     "[ { \"amount\" : 500.5, \"isFeeIncluded\" : false, \"phone\" : \"9001234567\", \"templateId\" : 8000000001 } ]"},
    {"commit", [] { return RestRequest::commitPayment(Q_INT64_C(9000000000)); }, "POST", "/committedPayments", "",
     "{ \"paymentIds\" : [ 9000000000 ] }"},
    {"state", [] { return RestRequest::getPaymentState(42); }, "GET", "/payments/state", "id=42", ""},
    {"mobile operator", [] { return RestRequest::getMobileOperator(17, QStringLiteral("9001234567")); }, "GET",
     "/terminals/17/mobileOperatorByPhoneNumber/9001234567", "", ""},
    {"fee", [] { return RestRequest::getPaymentFee(17, FeeQuery{QStringLiteral("501"), 12345.67, false}); }, "GET",
     "/terminals/17/fee", "providerId=501&amount=12345.67&isFeeIncluded=false", ""},
    {"customer space of an ambiguous code", [] { return RestRequest::createCustomerSpace(kAmbiguous); }, "POST",
     "/clientSpaces", "", "{ \"default\" : \"\" }"},
};

class Request : public ::testing::TestWithParam<RequestCase>
{
};

// Nothing is sent here. The four parts of the built request are checked separately, so a failure
// tells whether the method, path, query or body changed.
TEST_P(Request, Golden)
{
    const RestRequest r = GetParam().build();
    EXPECT_EQ(RestRequest::methodText(r.method), QLatin1String(GetParam().method));
    EXPECT_EQ(r.path, QString::fromUtf8(GetParam().path));
    EXPECT_EQ(queryText(r), QString::fromUtf8(GetParam().query));
    // Both sides become std::string, so the UTF-8 bytes are compared one to one and a mismatch is
    // printed as text.
    EXPECT_EQ(r.body.toStdString(), std::string(GetParam().body));
}

// GoogleTest allows only letters, digits and underscores in a case name and requires names to be
// unique, while the descriptions contain blanks; caseName therefore gets both the description and
// the index.
INSTANTIATE_TEST_SUITE_P(Cases, Request, ::testing::ValuesIn(kRequests),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

// The text is rounded to two decimals and loses its trailing zeros: 0.1 + 0.2 is slightly above
// 0.3 as a double but gives "0.3", and 100.10 gives "100.1". 1234567 guards against six
// significant digits or an exponent, as in 1.23457e+06.
TEST(FeeAmount, IsWrittenToTheKopeck)
{
    const struct
    {
        double roubles;
        const char *text;
    } cases[] = {{12345.67, "12345.67"}, {1500, "1500"}, {99.99, "99.99"}, {1234567, "1234567"}, {12.5, "12.5"},
                 {0.1 + 0.2, "0.3"},     {0, "0"},        {0.05, "0.05"},   {100.10, "100.1"}};
    for (const auto &c : cases)
        EXPECT_EQ(RestRequest::amountText(c.roubles), QLatin1String(c.text)) << c.text;
}

// Members are destroyed in reverse order, so the client goes first, while the peer it talks to and
// the directory given to it for logs still exist. Keep client as the last member.
class Operations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useNoSystemRoots();
        peer = startPeer();
        client = std::make_unique<Client>(logs.path());
        // Needs both objects, so it comes last. The calls in these tests never pass a terminal
        // number, yet the expected targets contain /terminals/17: the configured client has to
        // supply it.
        configure(*client, *peer);
    }

    LogCapture log;
    testsupport::ScratchDir logs;
    std::unique_ptr<testsupport::HttpPeer> peer;
    std::unique_ptr<Client> client;
};

// The three calls run one after another, each waiting for its signal, so the index in
// peer->requests matches the order of the calls.
TEST_F(Operations, QueriesArriveInTheirOrderAndEncoded)
{
    peer->answerOthers(jsonReply("{}"));
    QSignalSpy providers(client.get(), &Client::signalGetProvidersFinished);
    QSignalSpy deleted(client.get(), &Client::signalDeletePaymentTemplateFinished);
    QSignalSpy fee(client.get(), &Client::signalGetPaymentFeeFinished);
    ASSERT_TRUE(client->getProviders());
    // The outcome is not checked, because "{}" is not a provider list; the wait only makes sure
    // that this request is finished before the next one starts.
    waitResult(providers);
    // The value contains both query separators. Encoded as a%26b%3Dc it stays one card item;
    // unencoded, the service would read card=a and a second item b=c.
    ASSERT_TRUE(client->deletePaymentTemplate(CustomerAuth{QStringLiteral("a&b=c"), CustomerAuth::Card}, 5));
    EXPECT_EQ(waitResult(deleted), Client::CET_NO_ERROR) << "the body of a delete is not examined";
    ASSERT_TRUE(client->getPaymentFee(FeeQuery{QStringLiteral("5 01"), 1500, true}));
    waitResult(fee);
    // An ASSERT, since the at() calls below need three entries.
    ASSERT_EQ(peer->requests.size(), 3);
    EXPECT_EQ(peer->requests.at(0).target, "/terminals/17/providers?templateProperties=false&discardMnpAccountRanges=true");
    EXPECT_EQ(peer->requests.at(1).method, "DELETE");
    EXPECT_EQ(peer->requests.at(1).target, "/paymentTemplates?card=a%26b%3Dc&templateId=5")
        << "a code cannot add query items";
    // A blank is sent as %20 rather than as a plus sign, and the whole amount 1500 without
    // decimals.
    EXPECT_EQ(peer->requests.at(2).target, "/terminals/17/fee?providerId=5%2001&amount=1500&isFeeIncluded=true");
}

// Each reply has a slightly different shape, to show how tolerant each reader is. All calls share
// one client, so every result lands in a member of its own.
TEST_F(Operations, DataReadersFillTheirMembers)
{
    // The third element is a number, not an object. It still takes a place in the list, hence the
    // expected size of 3.
    peer->answer("GET", "/terminals/17/providers", jsonReply(R"([{"id": "a"}, {"id": "b"}, 3])"));
    // An object where a list is expected counts as an empty list and not as an error.
    peer->answer("GET", "/terminals/17/providerCategories", jsonReply(R"({"not": "a list"})"));
    peer->answer("GET", "/terminals/17/providersDigest", jsonReply(R"({"digest": "abc"})"));
    // A numeric digest is accepted and turned into text: 12 becomes "12". The provider id 77 of
    // the mobile operator is treated the same way.
    peer->answer("GET", "/terminals/17/providerCategoriesDigest", jsonReply(R"({"digest": 12})"));
    peer->answer("GET", "/paymentTemplatesAndSets", jsonReply(R"({"other": 1})"));
    peer->answer("GET", "/terminals/17/mobileOperatorByPhoneNumber/9001234567", jsonReply(R"({"providerId": 77})"));
    // Of several fees the first is taken, so 12.5 is expected and 3 is ignored.
    peer->answer("GET", "/terminals/17/fee", jsonReply(R"({"fees": [12.5, 3]})"));
    peer->answer("POST", "/paymentTemplates", jsonReply(R"({"paymentTemplates": [{"templateId": 4, "name": "n"}]})"));

    // The spy is connected before the call starts, so a signal cannot be missed. The lambda
    // returns a value, which rules out ASSERT_TRUE here: GoogleTest's ASSERT macros need a
    // function returning void.
    auto run = [](Client *c, auto signal, auto start) {
        QSignalSpy spy(c, signal);
        EXPECT_TRUE(start());
        return waitResult(spy);
    };
    EXPECT_EQ(run(client.get(), &Client::signalGetProvidersFinished, [&] { return client->getProviders(); }),
              Client::CET_NO_ERROR);
    ASSERT_EQ(client->providers().size(), 3);
    EXPECT_EQ(client->providers().at(1).id, QStringLiteral("b"));
    EXPECT_EQ(run(client.get(), &Client::signalGetProviderCategoriesFinished,
                  [&] { return client->getProviderCategories(); }),
              Client::CET_NO_ERROR);
    EXPECT_TRUE(client->providerCategories().isEmpty());
    run(client.get(), &Client::signalGetProvidersDigestFinished, [&] { return client->getProvidersDigest(); });
    EXPECT_EQ(client->providersDigest(), QStringLiteral("abc"));
    run(client.get(), &Client::signalGetProviderCategoriesDigestFinished,
        [&] { return client->getProviderCategoriesDigest(); });
    EXPECT_EQ(client->providerCategoriesDigest(), QStringLiteral("12"));
    EXPECT_EQ(run(client.get(), &Client::signalGetPaymentTemplatesFinished,
                  [&] { return client->getPaymentTemplates(kPhone); }),
              Client::CET_NO_ERROR)
        << "no list is an empty list";
    EXPECT_TRUE(client->paymentTemplates().isEmpty());
    run(client.get(), &Client::signalGetMobileOperatorFinished,
        [&] { return client->getMobileOperator(QStringLiteral("9001234567")); });
    EXPECT_EQ(client->mobileOperatorProviderId(), QStringLiteral("77"));
    EXPECT_EQ(run(client.get(), &Client::signalGetPaymentFeeFinished,
                  [&] { return client->getPaymentFee(FeeQuery{QStringLiteral("501"), 100, false}); }),
              Client::CET_NO_ERROR);
    EXPECT_DOUBLE_EQ(client->fee(), 12.5);
    // A creation reply fills the same member as the template request: paymentTemplates() was empty
    // above and now holds the one template from the reply.
    run(client.get(), &Client::signalCreatePaymentTemplateFinished,
        [&] { return client->createPaymentTemplate(kPhone, fullTemplate()); });
    ASSERT_EQ(client->paymentTemplates().size(), 1);
    EXPECT_EQ(client->paymentTemplates().at(0).templateId, 4);
}

// Runs four replies through one client in sequence; each step relies on the list left by the one
// before.
TEST_F(Operations, AFailedReplyKeepsTheMemberAndAnEmptyListEmptiesIt)
{
    peer->answer("GET", "/terminals/17/providers", jsonReply(R"([{"id": "a"}])"));
    QSignalSpy done(client.get(), &Client::signalGetProvidersFinished);
    ASSERT_TRUE(client->getProviders());
    ASSERT_EQ(waitResult(done), Client::CET_NO_ERROR);

    // The body is valid JSON, but status 503 alone makes it an HTTP error, and the provider read
    // before stays.
    peer->answer("GET", "/terminals/17/providers", jsonReply("{}", 503));
    ASSERT_TRUE(client->getProviders());
    EXPECT_EQ(waitResult(done), Client::CET_HTTP);
    EXPECT_EQ(client->providers().size(), 1);

    // Here the reply arrives but cannot be parsed, which is reported as a server error instead of
    // an HTTP one. The old list stays again.
    peer->answer("GET", "/terminals/17/providers", jsonReply("not json"));
    ASSERT_TRUE(client->getProviders());
    EXPECT_EQ(waitResult(done), Client::CET_SERVER);
    EXPECT_EQ(client->providers().size(), 1);

    // Only a well-formed reply replaces the list, even when it has nothing in it: the size goes
    // from 1 to 0.
    peer->answer("GET", "/terminals/17/providers", jsonReply("[]"));
    ASSERT_TRUE(client->getProviders());
    EXPECT_EQ(waitResult(done), Client::CET_NO_ERROR);
    EXPECT_TRUE(client->providers().isEmpty());
}

// An empty list and an absent one end alike. This is stricter than the template reader, where a
// missing list is no error, because a fee cannot be replaced by an empty value.
TEST_F(Operations, AFeeReplyWithoutFeesIsAServerError)
{
    for (const QByteArray &body : {QByteArray(R"({"fees": []})"), QByteArray("{}")}) {
        peer->answer("GET", "/terminals/17/fee", jsonReply(body));
        QSignalSpy done(client.get(), &Client::signalGetPaymentFeeFinished);
        ASSERT_TRUE(client->getPaymentFee(FeeQuery{QStringLiteral("501"), 100, false}));
        EXPECT_EQ(waitResult(done), Client::CET_SERVER);
        EXPECT_EQ(client->errorMessage(), QStringLiteral("Ответ не содержит данных о комиссии."));
    }
}

// How commit, state and creation replies end up in the payment state.
struct PaymentCase
{
    // Each row is one reply, run through three tests: a commit, a state request and a creation.
    // The same reply can end differently in each, so the expectations are kept apart.
    const char *description;
    HttpAnswer answer;
    // Expected from paymentAnswer() after the commit and after the state request alike; the
    // creation test does not look at it.
    Client::PaymentAnswer kind;
    // Commit: the state record.
    qint64 commitId;
    // 2 is the state of a filled-in record. The service's own records in this table have 1 or 0,
    // so the value tells which record was kept.
    int commitState;
    bool committed;
    // State request: the state record (the service's own or the filled-in one).
    qint64 stateId;
    // Differs from commitState where the service answered but sent no state: a commit then keeps a
    // filled-in record with 42 and 2, while a state request leaves -1 and -1.
    int stateState;
    // Creation: the signal.
    Client::ErrorType createOutcome;
    const char *resultText; // of the filled-in records
};

// The peer never replies to this one, so the client's own timeout has to end the request.
HttpAnswer silence()
{
    HttpAnswer a;
    a.silent = true;
    return a;
}

// Sets nothing but the status, so the reply has neither a body nor an error-code header. With 200
// the missing body is a server error, with 404 the status is an HTTP error.
HttpAnswer empty(int status)
{
    HttpAnswer a;
    a.status = status;
    return a;
}

// The payment id 42 equals the id that the tests commit and ask for.
const char *const kStateBody =
    R"({"paymentStates": [{"paymentId": 42, "state": 1, "committed": true, "resultText": "Проведён"}]})";
// Has no resultText, so the row expects an empty text and not kNoState.
const char *const kUncommittedBody = R"({"paymentStates": [{"paymentId": 42, "state": 0, "committed": false}]})";
const char *const kNoState = "Ответ не содержит данных о состоянии платежа.";

// An X-AMS-ErrorCode header makes a reply with status 200 or 409 count as answered, and its
// errorMessage is shown. At 500 the same header is ignored: the answer is NotAnswered and the text
// is "500: Internal Server Error", not the "x" of the body. Among the codes, clientSpaceNotFound
// has its own error type, while duplicate gives CET_SERVER.
const PaymentCase kPaymentCases[] = {
    {"state committed", jsonReply(kStateBody), Client::AnsweredWithState, 42, 1, true, 42, 1, Client::CET_NO_ERROR,
     "Проведён"},
    {"state not committed", jsonReply(kUncommittedBody), Client::AnsweredWithState, 42, 0, false, 42, 0,
     Client::CET_NO_ERROR, ""},
    {"empty states", jsonReply(R"({"paymentStates": []})"), Client::AnsweredWithoutState, 42, 2, false, -1, -1,
     Client::CET_SERVER, kNoState},
    {"states absent", jsonReply("{}"), Client::AnsweredWithoutState, 42, 2, false, -1, -1, Client::CET_SERVER, kNoState},
    {"customer not found", jsonReply(R"({"errorMessage": "Нет клиента"})", 200,
                                {{"X-AMS-ErrorCode", "clientSpaceNotFound"}}),
     Client::AnsweredWithoutState, 42, 2, false, 42, 2, Client::CET_CUSTOMER_NOT_FOUND, "Нет клиента"},
    {"other code at 409", jsonReply(R"({"errorMessage": "Повтор"})", 409, {{"X-AMS-ErrorCode", "duplicate"}}),
     Client::AnsweredWithoutState, 42, 2, false, 42, 2, Client::CET_SERVER, "Повтор"},
    {"500 with a code", jsonReply(R"({"errorMessage": "x"})", 500, {{"X-AMS-ErrorCode", "duplicate"}}),
     Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_HTTP, "500: Internal Server Error"},
    {"404 without code", empty(404), Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_HTTP, "404: Not Found"},
    {"empty body", empty(200), Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_SERVER, kNoState},
    {"json null", jsonReply("null"), Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_SERVER, kNoState},
    {"not json", jsonReply("<html>"), Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_SERVER, kNoState},
    {"time out", silence(), Client::NotAnswered, 42, 2, false, 42, 2, Client::CET_TIMEOUT,
     "Превышено время подключения."},
};

// Operations already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PaymentReply : public Operations, public ::testing::WithParamInterface<PaymentCase>
{
protected:
    // The base SetUp must run first, since it creates the client and the peer used below.
    void SetUp() override
    {
        Operations::SetUp();
        client->setTimeout(GetParam().answer.silent ? kSilentMs : kAnsweredMs);
        // The answer is given for any path, which lets the same row serve the three different
        // operations.
        peer->answerOthers(GetParam().answer);
    }
};

// The signal reports CET_NO_ERROR for every row, even for a timeout. Whether the payment went
// through has to be read from paymentAnswer() and paymentState().
TEST_P(PaymentReply, OfACommit)
{
    QSignalSpy done(client.get(), &Client::signalCommitPaymentFinished);
    ASSERT_TRUE(client->commitPayment(42));
    EXPECT_EQ(waitResult(done), Client::CET_NO_ERROR);
    EXPECT_EQ(client->paymentAnswer(), GetParam().kind);
    const PaymentState s = client->paymentState();
    EXPECT_EQ(s.paymentId, GetParam().commitId);
    EXPECT_EQ(s.state, GetParam().commitState);
    EXPECT_EQ(s.committed, GetParam().committed) << "only the service's state commits";
    EXPECT_EQ(s.resultText, QString::fromUtf8(GetParam().resultText));
}

// As with a commit, the signal carries no error in any row; a caller tells the outcomes apart by
// the answer kind and the record.
TEST_P(PaymentReply, OfAStateRequest)
{
    QSignalSpy done(client.get(), &Client::signalGetPaymentStateFinished);
    ASSERT_TRUE(client->getPaymentState(42));
    EXPECT_EQ(waitResult(done), Client::CET_NO_ERROR);
    EXPECT_EQ(client->paymentAnswer(), GetParam().kind);
    EXPECT_EQ(client->paymentState().paymentId, GetParam().stateId);
    EXPECT_EQ(client->paymentState().state, GetParam().stateState);
}

// Unlike the other two operations, a creation passes its error on through the signal.
TEST_P(PaymentReply, OfACreation)
{
    QSignalSpy done(client.get(), &Client::signalCreatePaymentFinished);
    ASSERT_TRUE(client->createPayment(kPhone, paymentToCreate()));
    EXPECT_EQ(waitResult(done), GetParam().createOutcome);
    if (GetParam().createOutcome != Client::CET_NO_ERROR) {
        // The request has no payment id to fill in, so a failed creation leaves -1, where a failed
        // commit keeps the 42 it was called with.
        EXPECT_EQ(client->paymentState().paymentId, -1);
        EXPECT_EQ(client->paymentState().state, 2);
        EXPECT_EQ(client->paymentState().resultText, QString::fromUtf8(GetParam().resultText));
    } else {
        EXPECT_EQ(client->paymentState().paymentId, 42);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentReply, ::testing::ValuesIn(kPaymentCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

// Uses a client of its own, pointed away from the fixture's peer. A refused connection must end
// like the other unanswered commits: no error in the signal, but a filled-in record for payment 42
// that is not committed.
TEST_F(Operations, ACommitThatCannotReachTheServiceFailsThePayment)
{
    Client unreachable(logs.path());
    // Relies on nothing listening on port 1 of the local host.
    unreachable.setServer(QStringLiteral("127.0.0.1"), 1);
    QSignalSpy done(&unreachable, &Client::signalCommitPaymentFinished);
    ASSERT_TRUE(unreachable.commitPayment(42));
    EXPECT_EQ(waitResult(done), Client::CET_NO_ERROR);
    EXPECT_EQ(unreachable.paymentAnswer(), Client::NotAnswered);
    EXPECT_EQ(unreachable.paymentState().paymentId, 42);
    EXPECT_EQ(unreachable.paymentState().state, 2);
    EXPECT_FALSE(unreachable.paymentState().committed);
    // Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(unreachable.paymentState().resultText.isEmpty());
}

} // namespace

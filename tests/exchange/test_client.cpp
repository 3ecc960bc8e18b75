// The PosService client against the fake back office: the generated service
// for what gSOAP writes, a raw TCP peer for what it never would.
#include "exchange/client.h"
#include "exchange/soapproxy.h"

#include "posservicepeer.h"
#include "rawtcppeer.h"
#include "soap/servicenamespaces.h"
#include "support/misbehavingpeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"
#include "support/tlspeer.h"

#include "platform/rootcertificates.h"

#include <QElapsedTimer>

#include <stdsoap2.h>

#include <gtest/gtest.h>

using backoffice::PosServicePeer;
using backoffice::RawTcpPeer;

namespace {

// These values are spelled out again in kDevice, so the two change together. The version is listed
// as major, minor, build, revision, while the wire has Build first. The drive number is text,
// which keeps its leading zeros.
exchange::PosInfo deskInfo()
{
    exchange::PosInfo info;
    info.code = 3;
    info.platform = QStringLiteral("Win");
    info.version = {2, 99, 9, 9};
    info.fiscalDriveNumber = QStringLiteral("0000000012345678");
    return info;
}

// Works for any request type with a deviceInfo member; the other fields keep their defaults, and
// each test sets just those it checks.
template<class Request>
Request withDesk()
{
    Request request;
    request.deviceInfo = deskInfo();
    return request;
}

// The DeviceInfo element every request of deskInfo() carries.
const std::string kDevice =
    "<ps:DeviceInfo xsi:type=\"ps:PosInfoDto\"><ps:Code>3</ps:Code>"
    "<ps:FiscalDriveNumber>0000000012345678</ps:FiscalDriveNumber><ps:Platform>Win</ps:Platform>"
    "<ps:Version xsi:type=\"ps:VersionDto\"><ps:Build>9</ps:Build><ps:Major>2</ps:Major><ps:Minor>99</ps:Minor>"
    "<ps:Revision>9</ps:Revision></ps:Version></ps:DeviceInfo>";

// SOAP 1.2 carries the action as a parameter of Content-Type. The slash before the operation and
// the closing quote are part of the text searched for, so a longer operation name with the same
// beginning or end does not match.
std::string action(const char *operation)
{
    return std::string("action=\"") + soapservices::kPosServiceNamespace + "/IPosService/" + operation + "\"";
}

// Each test gets a fresh peer and a fresh client, so no script, stored response or error text
// passes from one test to the next.
class ClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The endpoint is read after the start has succeeded, and a failure here ends the test
        // before any call is made.
        ASSERT_TRUE(peer.start());
        client.resetEndpoint(QString::fromStdString(peer.endpoint()));
    }

    // With nothing received it returns an empty Request. Calling back() on an empty list would be
    // undefined, whereas an empty request simply fails the comparison in the test.
    PosServicePeer::Request lastRequest() const
    {
        const auto all = peer.requests();
        return all.empty() ? PosServicePeer::Request() : all.back();
    }

    // Members are destroyed in reverse order, so the client goes before the peer it talks to.
    PosServicePeer peer;
    exchange::Client client;
};

// The whole body is compared as text, so a missing, extra or moved element fails. After DeviceInfo
// the elements stand in alphabetical order, whatever order the fields are set in, and text fields
// left unset are still written as empty elements such as AddInfoHash.
TEST_F(ClientTest, RegisterWritesEveryElementInSchemaOrder)
{
    auto request = withDesk<exchange::RegisterRequest>();
    request.connectionString = QStringLiteral("http://127.0.0.1:9997");
    request.platformVersion = QStringLiteral("Win");
    // {1, 1, 0, 0} goes out as Major 1, Minor 1, Build 0, Revision 0. The three versions differ in
    // their minor number (1, 7, 0), so swapping two of them would show.
    request.authDataSerializerVersion = {1, 1, 0, 0};
    request.baseDataSerializerVersion = {1, 7, 0, 0};
    request.imgDataSerializerVersion = {1, 0, 0, 0};
    request.posOptionsToken = QStringLiteral("tok-1");
    request.authDataHash = QStringLiteral("a1");
    request.baseDataHash = QStringLiteral("b2");

    // 0 means success; for any other result the client's own error text is printed with the
    // failure.
    ASSERT_EQ(client.Register(request), 0) << client.lastError().toStdString();

    const auto sent = lastRequest();
    EXPECT_EQ(sent.operation, "Register");
    EXPECT_NE(sent.bytes.find("Content-Type: application/soap+xml; charset=utf-8; " + action("Register")),
              std::string::npos)
        << sent.bytes;
    EXPECT_EQ(sent.body(),
              "<SOAP-ENV:Body><ps:Register><ps:request xsi:type=\"ps:RegisterRequestDto\">" + kDevice
                  + "<ps:AddInfoHash/>"
                    "<ps:AuthDataHash>a1</ps:AuthDataHash>"
                    "<ps:AuthDataSerializerVersion xsi:type=\"ps:VersionDto\"><ps:Build>0</ps:Build>"
                    "<ps:Major>1</ps:Major><ps:Minor>1</ps:Minor><ps:Revision>0</ps:Revision>"
                    "</ps:AuthDataSerializerVersion>"
                    "<ps:BaseDataHash>b2</ps:BaseDataHash>"
                    "<ps:BaseDataSerializerVersion xsi:type=\"ps:VersionDto\"><ps:Build>0</ps:Build>"
                    "<ps:Major>1</ps:Major><ps:Minor>7</ps:Minor><ps:Revision>0</ps:Revision>"
                    "</ps:BaseDataSerializerVersion>"
                    "<ps:ConnectionString>http://127.0.0.1:9997</ps:ConnectionString>"
                    "<ps:ImageDataHash/>"
                    "<ps:ImgDataSerializerVersion xsi:type=\"ps:VersionDto\"><ps:Build>0</ps:Build>"
                    "<ps:Major>1</ps:Major><ps:Minor>0</ps:Minor><ps:Revision>0</ps:Revision>"
                    "</ps:ImgDataSerializerVersion>"
                    "<ps:PlatformServiceVersion/>"
                    "<ps:PlatformVersion>Win</ps:PlatformVersion>"
                    "<ps:PosOptionsHash/>"
                    "<ps:PosOptionsToken>tok-1</ps:PosOptionsToken>"
                    "<ps:ReferenceOptionsToken/>"
                    "</ps:request></ps:Register></SOAP-ENV:Body>");
}

// AdditionalInfos is left out entirely while the map is empty, and comes before DeviceInfo once it
// has entries.
TEST_F(ClientTest, CurrentDateTimeCarriesTheBaseOnlyAndAdditionalInfosInKeyOrder)
{
    auto request = withDesk<exchange::RequestBase>();
    ASSERT_EQ(client.CurrentDateTime(request), 0) << client.lastError().toStdString();
    auto sent = lastRequest();
    EXPECT_NE(sent.bytes.find(action("CurrentDateTime")), std::string::npos);
    EXPECT_EQ(sent.body(), "<SOAP-ENV:Body><ps:CurrentDateTime><ps:request xsi:type=\"ps:DateTimeRequestDto\">"
                               + kDevice + "</ps:request></ps:CurrentDateTime></SOAP-ENV:Body>");

    // Inserted as b, a and expected as a, b: the key decides the order. The Cyrillic value must
    // arrive as UTF-8, so its four letters are eight bytes in the expected body.
    request.additionalInfos.insert(QStringLiteral("b"), QStringLiteral("2"));
    request.additionalInfos.insert(QStringLiteral("a"), QStringLiteral("один"));
    ASSERT_EQ(client.CurrentDateTime(request), 0);
    sent = lastRequest();
    EXPECT_EQ(sent.body(),
              "<SOAP-ENV:Body><ps:CurrentDateTime><ps:request xsi:type=\"ps:DateTimeRequestDto\">"
              "<ps:AdditionalInfos xsi:type=\"ps:ArrayOfAdditionalInfoDto\">"
              "<ps:AdditionalInfoDto xsi:type=\"ps:AdditionalInfoDto\"><ps:Key>a</ps:Key>"
              "<ps:Value>\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD</ps:Value></ps:AdditionalInfoDto>"
              "<ps:AdditionalInfoDto xsi:type=\"ps:AdditionalInfoDto\"><ps:Key>b</ps:Key>"
              "<ps:Value>2</ps:Value></ps:AdditionalInfoDto></ps:AdditionalInfos>"
                  + kDevice + "</ps:request></ps:CurrentDateTime></SOAP-ENV:Body>");
}

// A closed receipt gives FixType 0 and an open one 1. An empty list still writes the Marks element
// with its array type, and a mark such as M<2> must come out escaped as M&lt;2&gt;.
TEST_F(ClientTest, AlcoMarkFixTypeFollowsTheReceiptAndEmptyMarksStayTyped)
{
    struct Case
    {
        bool receiptClosed;
        QStringList marks;
        std::string fixType;
        std::string marksElement;
    };
    const Case cases[] = {
        {true, {}, "0", "<ps:Marks xsi:type=\"ns1:ArrayOfstring\"></ps:Marks>"},
        {false, {}, "1", "<ps:Marks xsi:type=\"ns1:ArrayOfstring\"></ps:Marks>"},
        {true,
         {QStringLiteral("M1"), QStringLiteral("M<2>")},
         "0",
         "<ps:Marks xsi:type=\"ns1:ArrayOfstring\"><ns1:string>M1</ns1:string>"
         "<ns1:string>M&lt;2&gt;</ns1:string></ps:Marks>"},
    };
    for (const Case &c : cases) {
        auto request = withDesk<exchange::AlcoMarkFixRequest>();
        request.receiptClosed = c.receiptClosed;
        request.marks = c.marks;
        ASSERT_EQ(client.AlcoMarkFix(request), 0) << client.lastError().toStdString();
        const auto sent = lastRequest();
        EXPECT_NE(sent.bytes.find(action("AlcoMarkFix")), std::string::npos);
        EXPECT_EQ(sent.body(), "<SOAP-ENV:Body><ps:AlcoMarkFix><ps:request xsi:type=\"ps:AlcoMarkFixRequestDto\">"
                                   + kDevice + "<ps:FixType>" + c.fixType + "</ps:FixType>" + c.marksElement
                                   + "</ps:request></ps:AlcoMarkFix></SOAP-ENV:Body>");
    }
}

// The fields are set in an order that differs from the wire's, where Code comes before GroupCode.
// Every value is distinct, so two fields written into each other's element would be caught. Num
// and NumThrough are text, while Qty is written as a plain integer.
TEST_F(ClientTest, ProductMarkLockGolden)
{
    auto request = withDesk<exchange::ProductMarkLockRequest>();
    request.chequeType = 1;
    request.groupCode = 5408;
    request.code = 1234;
    request.mark = QStringLiteral("0104601234567893215abc");
    request.num = QStringLiteral("17");
    request.numThrough = QStringLiteral("205");
    request.qty = 1000;
    request.token = QStringLiteral("hash$17");
    ASSERT_EQ(client.ProductMarkLock(request), 0) << client.lastError().toStdString();
    const auto sent = lastRequest();
    EXPECT_NE(sent.bytes.find(action("ProductMarkLock")), std::string::npos);
    EXPECT_EQ(sent.body(), "<SOAP-ENV:Body><ps:ProductMarkLock><ps:request xsi:type=\"ps:ProductMarkLockRequestDto\">"
                               + kDevice
                               + "<ps:ChequeType>1</ps:ChequeType><ps:Code>1234</ps:Code>"
                                 "<ps:GroupCode>5408</ps:GroupCode><ps:Mark>0104601234567893215abc</ps:Mark>"
                                 "<ps:Num>17</ps:Num><ps:NumThrough>205</ps:NumThrough><ps:Qty>1000</ps:Qty>"
                                 "<ps:Token>hash$17</ps:Token></ps:request></ps:ProductMarkLock></SOAP-ENV:Body>");
}

TEST_F(ClientTest, ProductMarkReceiptEndGoldenWithAndWithoutMarks)
{
    auto request = withDesk<exchange::ProductMarkReceiptEndRequest>();
    request.chequeType = 0;
    request.closeType = 1;
    request.num = QStringLiteral("18");
    request.numThrough = QStringLiteral("206");
    ASSERT_EQ(client.ProductMarkReceiptEnd(request), 0) << client.lastError().toStdString();
    // The parts before and after Marks are shared by both calls, so the two expectations differ in
    // the marks alone.
    const std::string head =
        "<SOAP-ENV:Body><ps:ProductMarkReceiptEnd><ps:request xsi:type=\"ps:ProductMarkReceiptEndRequestDto\">"
        + kDevice + "<ps:ChequeType>0</ps:ChequeType><ps:CloseType>1</ps:CloseType>";
    const std::string tail = "<ps:Num>18</ps:Num><ps:NumThrough>206</ps:NumThrough>"
                             "</ps:request></ps:ProductMarkReceiptEnd></SOAP-ENV:Body>";
    EXPECT_NE(lastRequest().bytes.find(action("ProductMarkReceiptEnd")), std::string::npos);
    EXPECT_EQ(lastRequest().body(),
              head + "<ps:Marks xsi:type=\"ps:ArrayOfProductMarkDto\"></ps:Marks>" + tail);

    // Each entry is group code, mark, quantity. The same request object is sent again, and the
    // marks must keep the order of the list: the group code 5408 stays ahead of 4.
    request.marks = {{5408, QStringLiteral("MARK-1"), 1}, {4, QStringLiteral("MARK-2"), 2}};
    ASSERT_EQ(client.ProductMarkReceiptEnd(request), 0);
    EXPECT_EQ(lastRequest().body(),
              head
                  + "<ps:Marks xsi:type=\"ps:ArrayOfProductMarkDto\">"
                    "<ps:ProductMarkDto xsi:type=\"ps:ProductMarkDto\"><ps:GroupCode>5408</ps:GroupCode>"
                    "<ps:Mark>MARK-1</ps:Mark><ps:Qty>1</ps:Qty></ps:ProductMarkDto>"
                    "<ps:ProductMarkDto xsi:type=\"ps:ProductMarkDto\"><ps:GroupCode>4</ps:GroupCode>"
                    "<ps:Mark>MARK-2</ps:Mark><ps:Qty>2</ps:Qty></ps:ProductMarkDto></ps:Marks>"
                  + tail);
}

TEST_F(ClientTest, RegisterAcceptsOnlyServiceVersionOneOne)
{
    struct Case
    {
        int64_t major, minor, build, revision;
        bool nilService;
        int result;
        QString error;
    };
    const Case cases[] = {
        {1, 1, 7, 3, false, 0, QString()},
        {1, 0, 9, 9, false, -1, QStringLiteral("несовместимая версия сервиса 1.0.9.9, ожидается версия 1.1.x.x.")},
        {2, 1, 0, 0, false, -1, QStringLiteral("несовместимая версия сервиса 2.1.0.0, ожидается версия 1.1.x.x.")},
        {1, 1, 0, 0, true, -1, QStringLiteral("несовместимая версия сервиса 0.0.0.0, ожидается версия 1.1.x.x.")},
    };
    for (const Case &c : cases) {
        PosServicePeer::Script script;
        script.serviceMajor = c.major;
        script.serviceMinor = c.minor;
        script.serviceBuild = c.build;
        script.serviceRevision = c.revision;
        script.nilService = c.nilService;
        peer.setScript(script);
        EXPECT_EQ(client.Register(withDesk<exchange::RegisterRequest>()), c.result) << c.major << "." << c.minor;
        // The error text is compared for refused versions alone.
        if (c.result != 0) {
            EXPECT_EQ(client.lastError(), c.error);
        }
    }
}

// With the peer stopped the call fails below the SOAP level. The text must not speak of a version,
// which tells this failure apart from the refusal that also gives a non-zero result.
TEST_F(ClientTest, ANetworkFailureGivesTheRuntimeCodeAndText)
{
    peer.stop();
    const int rc = client.Register(withDesk<exchange::RegisterRequest>());
    EXPECT_NE(rc, 0);
    EXPECT_FALSE(client.lastError().isEmpty());
    EXPECT_FALSE(client.lastError().contains(QStringLiteral("версия")));
}

// A nil result is reported as SOAP_NO_DATA, not as an answer full of defaults. What an earlier
// call stored stays readable, so a caller has to look at the return code before it trusts the
// stored response.
TEST_F(ClientTest, ANilResultIsNoDataAndKeepsTheStoredAnswer)
{
    PosServicePeer::Script script;
    script.blockResult = 5;
    peer.setScript(script);
    auto request = withDesk<exchange::AlcoMarkLockRequest>();
    request.mark = QStringLiteral("22N0000");
    // Larger than 32 bits can hold (4294967295), so a narrowed code would change on the wire.
    request.assortmentCode = 1234567890123LL;
    ASSERT_EQ(client.AlcoMarkLock(request), 0);
    EXPECT_EQ(client.alcoMarkLockResponse().blockResult, 5);
    EXPECT_NE(lastRequest().body().find("<ps:AssortmentCode>1234567890123</ps:AssortmentCode>"
                                        "<ps:Mark>22N0000</ps:Mark>"),
              std::string::npos);

    // The nil answer carries no blockResult, so the 5 read back after it can come from the first
    // call alone.
    script.behaviour = PosServicePeer::Behaviour::NilResult;
    peer.setScript(script);
    EXPECT_EQ(client.AlcoMarkLock(request), SOAP_NO_DATA);
    EXPECT_EQ(client.lastError(), QStringLiteral("Ответ сервиса не содержит результата."));
    EXPECT_EQ(client.alcoMarkLockResponse().blockResult, 5);

    // Every operation that reads its answer treats a nil result so.
    EXPECT_EQ(client.Register(withDesk<exchange::RegisterRequest>()), SOAP_NO_DATA);
    // Return codes alone are checked here; the requests are otherwise empty because the answer
    // decides the outcome.
    EXPECT_EQ(client.Configure(withDesk<exchange::RequestBase>()), SOAP_NO_DATA);
    EXPECT_EQ(client.CurrentDateTime(withDesk<exchange::RequestBase>()), SOAP_NO_DATA);
    EXPECT_EQ(client.ProductMarkLock(withDesk<exchange::ProductMarkLockRequest>()), SOAP_NO_DATA);
    EXPECT_EQ(client.ProductMarkUnlock(withDesk<exchange::ProductMarkUnlockRequest>()), SOAP_NO_DATA);
    EXPECT_EQ(client.MAXAgeVerification(withDesk<exchange::AgeVerificationRequest>()), SOAP_NO_DATA);
    // One that keeps nothing does not care.
    EXPECT_EQ(client.ProductMarkReceiptEnd(withDesk<exchange::ProductMarkReceiptEndRequest>()), 0);
}

// Two elements the client does not know are put into the answer, and the known ones must still be
// read correctly. Each text is different, so a value landing in the wrong field is noticed.
TEST_F(ClientTest, UnknownAnswerChildrenAreSkipped)
{
    PosServicePeer::Script script;
    script.unknownChildren = 2;
    script.allow = false;
    script.error = "Марка уже продана";
    script.reqId = "req-1";
    script.reqTimestamp = "1700000000";
    script.inst = "inst";
    script.version = "v2";
    peer.setScript(script);
    ASSERT_EQ(client.ProductMarkLock(withDesk<exchange::ProductMarkLockRequest>()), 0)
        << client.lastError().toStdString();
    const auto answer = client.productMarkLockResponse();
    EXPECT_FALSE(answer.allow);
    EXPECT_EQ(answer.error, QStringLiteral("Марка уже продана"));
    EXPECT_EQ(answer.reqId, QStringLiteral("req-1"));
    EXPECT_EQ(answer.reqTimestamp, QStringLiteral("1700000000"));
    EXPECT_EQ(answer.inst, QStringLiteral("inst"));
    EXPECT_EQ(answer.version, QStringLiteral("v2"));

    // The same tolerance for another operation; its fields are not looked at, just that the call
    // succeeds.
    script.unknownChildren = 1;
    peer.setScript(script);
    EXPECT_EQ(client.MAXAgeVerification(withDesk<exchange::AgeVerificationRequest>()), 0);
}

// The text must have both the 'T' and the milliseconds. Anything else still makes the call succeed
// with 0 but leaves an invalid QDateTime, so a caller has to check isValid() as well as the return
// code.
TEST_F(ClientTest, DateTimeNeedsMilliseconds)
{
    struct Case
    {
        const char *text;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2024-03-01T10:15:00.000", QDateTime(QDate(2024, 3, 1), QTime(10, 15), Qt::LocalTime)},
        {"2024-03-01T10:15:00.250", QDateTime(QDate(2024, 3, 1), QTime(10, 15, 0, 250), Qt::LocalTime)},
        {"2024-03-01T10:15:00", QDateTime()},
        {"2024-03-01 10:15:00.000", QDateTime()},
    };
    for (const Case &c : cases) {
        PosServicePeer::Script script;
        script.dateTime = c.text;
        peer.setScript(script);
        ASSERT_EQ(client.CurrentDateTime(withDesk<exchange::RequestBase>()), 0);
        const QDateTime got = client.dateTimeResponse().dateTime;
        // Validity is compared first, since the value and its time specification mean something
        // for a valid time alone.
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.text;
            // The text carries no zone and is taken as the desk's local time: 10:15 stays 10:15,
            // with no shift from UTC.
            EXPECT_EQ(got.timeSpec(), Qt::LocalTime);
        }
    }
}

// The second call ends in a fault, so its text goes into lastError() while the response of the
// first call stays: reqId is still "first".
TEST_F(ClientTest, AFailedCallKeepsTheStoredResponse)
{
    PosServicePeer::Script script;
    script.reqId = "first";
    peer.setScript(script);
    ASSERT_EQ(client.ProductMarkLock(withDesk<exchange::ProductMarkLockRequest>()), 0);

    script.behaviour = PosServicePeer::Behaviour::Fault;
    script.reqId = "second";
    peer.setScript(script);
    EXPECT_NE(client.ProductMarkLock(withDesk<exchange::ProductMarkLockRequest>()), 0);
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("Scripted fault"))) << client.lastError().toStdString();
    EXPECT_EQ(client.productMarkLockResponse().reqId, QStringLiteral("first"));
}

TEST_F(ClientTest, ConfigureReadsTheFileFields)
{
    PosServicePeer::Script script;
    // Any non-zero number counts as true, so 2 is used here instead of 1.
    script.hasConfigure = 2;
    script.fileToken = "cfg-token";
    script.ip = "10.0.0.5";
    // 0x12345 is 74565, more than 16 bits hold. Cut to 16 bits it would read back as 0x2345, that
    // is 9029.
    script.port = 0x12345;
    peer.setScript(script);
    ASSERT_EQ(client.Configure(withDesk<exchange::RequestBase>()), 0);
    const auto answer = client.configureResponse();
    EXPECT_TRUE(answer.hasConfigure);
    EXPECT_EQ(answer.fileToken, QStringLiteral("cfg-token"));
    EXPECT_EQ(answer.ip, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(answer.port, 0x12345);
}

// The peer takes the request and does not answer. The limit of 5000 ms is loose enough for a slow
// machine but below the 10000 ms default, so it also proves that setTimeout() took effect.
TEST_F(ClientTest, ASilentPeerTimesOut)
{
    PosServicePeer::Script script;
    script.behaviour = PosServicePeer::Behaviour::Silence;
    peer.setScript(script);
    client.setTimeout(300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(client.AlcoMarkLock(withDesk<exchange::AlcoMarkLockRequest>()), 0);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(client.lastError().isEmpty());
}

// Each wait 300 ms: a call has 900 ms in all, however slowly the peer's
// bytes come; an endless answer is cut at the size bound.
TEST(ClientBounds, TheWholeCallHasOneDeadlineAndTheAnswerACap)
{
    using testsupport::MisbehavingPeer;
    // Three ways of not finishing an answer: bytes that trickle, an answer cut off and followed by
    // silence, and one without an end. All must end in an error within the limit.
    for (const MisbehavingPeer::Behaviour b : {MisbehavingPeer::Drip, MisbehavingPeer::CutThenSilent,
                                               MisbehavingPeer::Flood}) {
        MisbehavingPeer bad(b);
        bad.answer = RawTcpPeer::soapAnswer("<ps:DeleteFileResponse/>");
        // 100 ms between bytes is less than the 300 ms wait, so no single wait runs out and the
        // deadline of the whole call has to end it.
        bad.dripIntervalMs = 100;
        exchange::Client client;
        client.setTimeout(300);
        client.resetEndpoint(bad.url(QStringLiteral("/PosService")));
        // The deadline follows from the timeout: 3 x 300 = 900 ms.
        EXPECT_EQ(client.callDeadlineMs(), 900);
        QElapsedTimer timer;
        timer.start();
        EXPECT_NE(client.DeleteFile(withDesk<exchange::FileRequest>()), 0) << int(b);
        EXPECT_LT(timer.elapsed(), 5000) << int(b);
        EXPECT_FALSE(client.lastError().isEmpty());
        // This counts what the peer got rid of, which includes bytes still lying in socket
        // buffers, so the limit is a rough ceiling and not the client's exact bound.
        if (b == MisbehavingPeer::Flood)
            EXPECT_LT(bad.bytesSent(), 32ll * 1024 * 1024);
    }
}

// Over https the back office is checked against the process's roots, as
// the other SOAP clients check theirs.
TEST(ClientTls, AnHttpsBackOfficeIsTrustedByTheProcesssRootsOnly)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
    // The certificate names the IP address because the URL below connects by address, and the host
    // is checked against it.
    ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    const QList<QSslCertificate> roots = QSslCertificate::fromPath(pki.certificate(QStringLiteral("ca")));
    ASSERT_EQ(roots.size(), 1);
    for (const bool listed : {true, false}) {
        // The store is a callback, replaced on each round. The first round lists the test CA, the
        // second returns an empty list, and everything else stays the same, so trust alone decides
        // the result.
        platform::setRootCertificateStore([roots, listed] { return listed ? roots : QList<QSslCertificate>(); });
        testsupport::TlsScriptPeer server(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")));
        ASSERT_TRUE(server.ready());
        server.setScript({RawTcpPeer::soapAnswer("<ps:DeleteFileResponse/>")});
        exchange::Client client;
        client.setTimeout(2000);
        client.resetEndpoint(QStringLiteral("https://127.0.0.1:%1/PosService").arg(server.port()));
        EXPECT_EQ(client.DeleteFile(withDesk<exchange::FileRequest>()) == 0, listed)
            << listed << " " << client.lastError().toStdString();
        // Without the root the client gives up during the handshake, so the request and its data
        // do not reach the server.
        EXPECT_EQ(server.requests().size(), listed ? 1 : 0);
    }
    // The store belongs to the whole process, so it is cleared for the tests that run after this
    // one.
    platform::setRootCertificateStore({});
}

// Over https with the server's handshake coming a byte every 20 ms: no wait
// runs out, and the handshake alone would last some 20 s.
TEST(ClientBounds, ADrippedTlsHandshakeEndsByTheCallsDeadline)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
    ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    testsupport::TlsScriptPeer server(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")));
    ASSERT_TRUE(server.ready());
    // The relay stands between client and server and passes the server's bytes on one at a time.
    // At 20 ms each, about 45 of them fit into the 900 ms deadline, far too few to finish the
    // handshake.
    testsupport::DripRelay relay(server.port(), 20);
    exchange::Client client;
    client.setTimeout(300);
    client.resetEndpoint(QStringLiteral("https://127.0.0.1:%1/PosService").arg(relay.port()));
    ASSERT_EQ(client.callDeadlineMs(), 900);
    QElapsedTimer timer;
    timer.start();
    EXPECT_NE(client.DeleteFile(withDesk<exchange::FileRequest>()), 0);
    // The 500 ms on top leaves room for scheduling. A client that applied its deadline only after
    // the handshake would overrun it by many seconds.
    EXPECT_LT(timer.elapsed(), client.callDeadlineMs() + 500) << "the handshake held the call past its deadline";
    // Proves that the relay was passing bytes; without it, a connection that failed at once would
    // satisfy the time limit too.
    EXPECT_GT(relay.dripped(), 0) << "the handshake never began";
    EXPECT_TRUE(server.requests().isEmpty());
}

// The proxy hands out a raw pointer that the caller owns, hence the unique_ptr. That it compiles
// shows that copy() returns this class and not merely its generated base.
TEST(SoapProxy, ACopyIsItsOwnClassOnAContextOfItsOwn)
{
    exchange::SoapProxy proxy("http://127.0.0.1:1/PosService", SOAP_C_UTFSTRING | SOAP_XML_STRICT);
    // An unlikely value, so that finding it in the copy shows the setting was carried over and is
    // not a default.
    proxy.soap->recv_timeout = -1234;
    std::unique_ptr<exchange::SoapProxy> copy(proxy.copy());
    ASSERT_NE(copy, nullptr);
    // A gSOAP context must not be shared between calls that run at the same time, and two owners
    // would both free it. The copy therefore needs its own, with the same endpoint, mode flags and
    // timeouts.
    EXPECT_NE(copy->soap, proxy.soap);
    EXPECT_STREQ(copy->soap_endpoint, "http://127.0.0.1:1/PosService");
    EXPECT_EQ(copy->soap->imode & (SOAP_C_UTFSTRING | SOAP_XML_STRICT), unsigned(SOAP_C_UTFSTRING | SOAP_XML_STRICT));
    EXPECT_EQ(copy->soap->recv_timeout, -1234);
}

// A new client has no proxy until resetEndpoint() gives it an address. Setting the address makes
// no call, so nobody has to listen on port 1.
TEST(ClientDefaults, TenSecondLimitsAndNoProxyAtStart)
{
    exchange::Client client;
    EXPECT_EQ(exchange::Client::kDefaultTimeoutMs, 10000);
    EXPECT_FALSE(client.hasProxy());
    EXPECT_TRUE(client.lastError().isEmpty());
    client.resetEndpoint(QStringLiteral("http://127.0.0.1:1/PosService"));
    EXPECT_TRUE(client.hasProxy());
}

// --- reading, against bytes gSOAP itself would not write ---------------------

const char kService[] =
    "<ps:Service><ps:CurrentTime>t</ps:CurrentTime><ps:ExceptionMessage xsi:nil=\"true\"/>"
    "<ps:ResultCode>0</ps:ResultCode><ps:Version><ps:Build>0</ps:Build><ps:Major>1</ps:Major>"
    "<ps:Minor>1</ps:Minor><ps:Revision>0</ps:Revision></ps:Version></ps:Service>";

// One answer and whether the client must accept it. The name becomes part of the test's name, so
// it has to be unique and made of letters, digits and underscores.
struct ReadCase
{
    const char *name;
    enum Operation { Register, ProductMarkLock, Configure, DeleteFile } operation;
    // Takes three forms: empty for a connection closed without an answer, text starting with
    // "HTTP" sent as it is, and anything else treated as the body of a SOAP answer.
    QByteArray answer;
    bool ok;
};

// Supplies the Service block and the Validations, so a case lists just the children it is about
// and a failure can be put down to them.
QByteArray lockAnswer(const QByteArray &children)
{
    return "<ps:ProductMarkLockResponse><ps:ProductMarkLockResult>" + QByteArray(kService)
        + "<ps:Validations/>" + children + "</ps:ProductMarkLockResult></ps:ProductMarkLockResponse>";
}

class ClientReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ClientReading, StrictReading)
{
    RawTcpPeer raw;
    ASSERT_TRUE(raw.start());
    const ReadCase &c = GetParam();
    // An empty answer must be passed on as it is: wrapped, it would become a valid envelope and no
    // longer test the dropped connection.
    raw.setAnswer(c.answer.startsWith("HTTP") || c.answer.isEmpty() ? c.answer : RawTcpPeer::soapAnswer(c.answer));
    exchange::Client client;
    client.setTimeout(2000);
    client.resetEndpoint(QString::fromLatin1(raw.endpoint()));
    int rc = 0;
    // Each operation reads a different answer type, so the case names the call that fits its
    // bytes.
    switch (c.operation) {
    case ReadCase::Register:
        rc = client.Register(withDesk<exchange::RegisterRequest>());
        break;
    case ReadCase::ProductMarkLock:
        rc = client.ProductMarkLock(withDesk<exchange::ProductMarkLockRequest>());
        break;
    case ReadCase::Configure:
        rc = client.Configure(withDesk<exchange::RequestBase>());
        break;
    case ReadCase::DeleteFile:
        rc = client.DeleteFile(withDesk<exchange::FileRequest>());
        break;
    }
    // Success has to match the expectation in both directions: a bad answer that is accepted fails
    // the test just like a good one that is refused.
    EXPECT_EQ(rc == 0, c.ok) << rc << " " << client.lastError().toStdString();
    if (!c.ok) {
        EXPECT_FALSE(client.lastError().isEmpty());
    }
    // The Configure case sends HasConfigure after the file elements, so these checks show that the
    // values are read wherever they stand.
    if (c.ok && c.operation == ReadCase::Configure) {
        EXPECT_TRUE(client.configureResponse().hasConfigure);
        EXPECT_EQ(client.configureResponse().port, 9000);
        EXPECT_EQ(client.configureResponse().fileToken, QStringLiteral("ft"));
    }
}

// A DeleteFile answer of exactly size bytes, HTTP head included, padded
// with white space inside its element.
QByteArray deleteFileAnswerOf(int size)
{
    // The first round builds the answer without padding, and each later one corrects the padding
    // by the bytes still missing. Padding can lengthen the head too, when the body's length gains
    // a digit; the answer is then too long, the difference negative, and the next round takes it
    // back. The size asked for must not be below that of the unpadded answer, since no padding
    // could reach it.
    QByteArray answer;
    for (int pad = 0; answer.size() != size; pad += size - answer.size())
        answer = RawTcpPeer::soapAnswer("<ps:DeleteFileResponse>" + QByteArray(pad, ' ') + "</ps:DeleteFileResponse>");
    return answer;
}

// A complete set of lock children, including Inst and Version, which an answer may leave out.
const QByteArray kLockChildren = "<ps:Allow>true</ps:Allow><ps:Error/><ps:Inst>i</ps:Inst><ps:ReqId>r</ps:ReqId>"
                                 "<ps:ReqTimestamp>ts</ps:ReqTimestamp><ps:Version>v</ps:Version>";

// The cases fix what the reader demands. ResultCode and ReqId must be there, while Inst, Version
// and the service's DLL version may be absent. Children come in any order, and a boolean may be 1,
// true or false but not "yes". A repeated Allow of "maybe" does no harm, because the first one has
// been taken. The size bound is inclusive: exactly kMaxReplyBytes is read and one byte more fails.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClientReading,
    ::testing::Values(
        ReadCase{"serviceWithoutDllVersionReads", ReadCase::Register,
                 "<ps:RegisterResponse><ps:RegisterResult>" + QByteArray(kService)
                     + "<ps:Validations/></ps:RegisterResult></ps:RegisterResponse>",
                 true},
        ReadCase{"serviceWithoutResultCodeFails", ReadCase::Register,
                 "<ps:RegisterResponse><ps:RegisterResult><ps:Service><ps:CurrentTime>t</ps:CurrentTime>"
                 "<ps:ExceptionMessage/><ps:Version><ps:Build>0</ps:Build><ps:Major>1</ps:Major>"
                 "<ps:Minor>1</ps:Minor><ps:Revision>0</ps:Revision></ps:Version></ps:Service>"
                 "<ps:Validations/></ps:RegisterResult></ps:RegisterResponse>",
                 false},
        ReadCase{"childrenInAnyOrderRead", ReadCase::ProductMarkLock,
                 lockAnswer("<ps:ReqTimestamp>ts</ps:ReqTimestamp><ps:ReqId>r</ps:ReqId><ps:Error/>"
                            "<ps:Allow>1</ps:Allow>"),
                 true},
        ReadCase{"lockWithoutInstAndVersionReads", ReadCase::ProductMarkLock,
                 lockAnswer("<ps:Allow>false</ps:Allow><ps:Error>e</ps:Error><ps:ReqId>r</ps:ReqId>"
                            "<ps:ReqTimestamp>ts</ps:ReqTimestamp>"),
                 true},
        ReadCase{"lockWithoutReqIdFails", ReadCase::ProductMarkLock,
                 lockAnswer("<ps:Allow>true</ps:Allow><ps:Error/><ps:ReqTimestamp>ts</ps:ReqTimestamp>"), false},
        ReadCase{"aBooleanThatDoesNotParseFails", ReadCase::ProductMarkLock,
                 lockAnswer("<ps:Allow>yes</ps:Allow><ps:Error/><ps:ReqId>r</ps:ReqId>"
                            "<ps:ReqTimestamp>ts</ps:ReqTimestamp>"),
                 false},
        // Taken once; the repeat is read past like any child the schema does not name.
        ReadCase{"aRepeatedElementIsTakenOnce", ReadCase::ProductMarkLock,
                 lockAnswer(kLockChildren + "<ps:Allow>maybe</ps:Allow>"), true},
        ReadCase{"configureCarriesTheFileElementsFirst", ReadCase::Configure,
                 "<ps:ConfigureResponse><ps:ConfigureResult xsi:type=\"ps:ConfigureResponseDto\">"
                     + QByteArray(kService)
                     + "<ps:Validations/><ps:FileHash>h</ps:FileHash><ps:FileSize>10</ps:FileSize>"
                       "<ps:FileToken>ft</ps:FileToken><ps:Ip>1.2.3.4</ps:Ip><ps:Port>9000</ps:Port>"
                       "<ps:HasConfigure>1</ps:HasConfigure></ps:ConfigureResult></ps:ConfigureResponse>",
                 true},
        ReadCase{"anEmptyDeleteFileAnswerReads", ReadCase::DeleteFile, "<ps:DeleteFileResponse/>", true},
        ReadCase{"http500Fails", ReadCase::DeleteFile,
                 "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false},
        ReadCase{"aCloseWithoutAnswerFails", ReadCase::DeleteFile, QByteArray(), false},
        // The bound counts the whole answer.
        ReadCase{"anAnswerOfTheSizeBoundReads", ReadCase::DeleteFile,
                 deleteFileAnswerOf(exchange::Client::kMaxReplyBytes), true},
        ReadCase{"anAnswerOneByteAboveTheBoundFails", ReadCase::DeleteFile,
                 deleteFileAnswerOf(exchange::Client::kMaxReplyBytes + 1), false}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// Numbers on the wire are the schema's, whatever the desk's locale (the
// locale rerun runs this under ru_RU, whose C library writes 89,9).
TEST(SoapNumbers, DoublesAreWrittenAndReadWithAPoint)
{
    soap *context = soap_new();
    ASSERT_NE(context, nullptr);
    // gSOAP returns a pointer into a buffer of the context, so the text is copied into a
    // QByteArray before the context is used again.
    const QByteArray written(soap_double2s(context, 89.9));
    // Just the beginning is compared, because 89.9 has no exact binary form and may be printed
    // with more digits, as in 89.900000000000006.
    EXPECT_TRUE(written.startsWith("89.9")) << written.constData();
    EXPECT_FALSE(written.contains(','));
    double read = 0;
    // A conversion that followed a comma locale would stop at the point and read 1234. 1234.5 is
    // exact in binary, so nothing is lost to rounding.
    EXPECT_EQ(soap_s2double(context, "1234.5", &read), SOAP_OK);
    EXPECT_DOUBLE_EQ(read, 1234.5);
    // The order matters: first the objects the context manages, then its remaining data, and the
    // context itself last.
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
}

} // namespace

// The notify server: its replies, its dispatcher and, against the fake back
// office on 127.0.0.1, joining, data delivery and its serve loop.
#include "exchange/notifyserver.h"

#include "exchange/basemessage.h"
#include "exchange/exchangestorage.h"
#include "exchange/loader.h"

#include "core/dataactivationqueue.h"

#include "drippeer.h"
#include "exchangetestsupport.h"
#include "fileserver.h"
#include "notifycaller.h"
#include "posservicepeer.h"
#include "rawtcppeer.h"
#include "support/logcapture.h"
#include "soap/servicenamespaces.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

using backoffice::FileServer;
using backoffice::NotifyCaller;
using backoffice::PosServicePeer;

namespace {

// Comes first in each golden reply; it ends in its own newline, so the table below can start its
// rows at the root element.
const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Calls the handler directly, with no socket or SOAP layer, and returns once it has finished,
// transfers included. Tests can therefore look at the fake peers straight after it.
QByteArray notifyText(exchange::NotifyServer &server, const QByteArray &message)
{
    vls__notifyResponse response;
    // Starts at a value the handler should not leave behind, so a reply that does not set errCode
    // is caught by the check for 0.
    response.errCode = 7;
    EXPECT_EQ(server.notify(message.toStdString(), response), SOAP_OK);
    EXPECT_EQ(response.errCode, 0);
    return QByteArray::fromStdString(response.message);
}

// Builds the expected reply with the same class the server uses. Tests that compare against it pin
// the text of the error, while the golden table pins the XML layout itself.
QByteArray failure(const QString &message, const QString &note = QString())
{
    return exchange::FailureMessage(message, note).toXml();
}

// The replies are compared byte for byte, so indentation, escaping, element names and the final
// newline are part of what the back office gets and cannot be changed freely.
TEST(BaseMessage, GoldenRepliesOfTheThirteenMessages)
{
    using namespace exchange;
    struct Case
    {
        std::shared_ptr<BaseMessage> message;
        QByteArray xml;
    };
    // The hash passed in is h&1, so the four rows that share this line also show that text is
    // escaped on its way into the XML.
    const QByteArray hash = "    <hash>h&amp;1</hash>\n";
    // Child elements come out in alphabetical order, whatever the order of the constructor's
    // arguments: PosStateMessage takes u, d, p, o but writes dataHash, optionsHash, pictureHash,
    // then usersHash. It also writes an empty addInfoHash as an empty element, whereas a
    // FailureMessage given just a message leaves its other elements out. That is why
    // FailureMessage has two rows.
    const Case cases[] = {
        {std::make_shared<PongMessage>(), "<pong version=\"\"/>\n"},
        {std::make_shared<JoinSuccessMessage>(), "<joinSuccess version=\"\">\n    <note>Join success.</note>\n</joinSuccess>\n"},
        {std::make_shared<DisconnectSuccessMessage>(),
         "<disconnectSuccess version=\"\">\n    <note>Disconnect success.</note>\n</disconnectSuccess>\n"},
        {std::make_shared<PosStateMessage>("cs", "3", "2.99.9.9", "u", "d", "p", "o", ""),
         "<posState version=\"\">\n    <addInfoHash></addInfoHash>\n    <connectionString>cs</connectionString>\n"
         "    <dataHash>d</dataHash>\n    <optionsHash>o</optionsHash>\n    <pictureHash>p</pictureHash>\n"
         "    <posNumber>3</posNumber>\n    <posVersion>2.99.9.9</posVersion>\n    <usersHash>u</usersHash>\n"
         "</posState>\n"},
        {std::make_shared<NewDataReceiveSuccessMessage>("h&1"), "<newDataReceiveSuccess version=\"\">\n" + hash + "</newDataReceiveSuccess>\n"},
        {std::make_shared<NewAuthDataReceiveSuccessMessage>("h&1"),
         "<newAuthDataReceiveSuccess version=\"\">\n" + hash + "</newAuthDataReceiveSuccess>\n"},
        {std::make_shared<NewImgDataReceiveSuccessMessage>("h&1"),
         "<newImgDataReceiveSuccess version=\"\">\n" + hash + "</newImgDataReceiveSuccess>\n"},
        {std::make_shared<NewPosOptionsReceiveSuccessMessage>("h&1"),
         "<newPosOptionsReceiveSuccess version=\"\">\n" + hash + "</newPosOptionsReceiveSuccess>\n"},
        {std::make_shared<NewPosUpdateReceiveSuccessMessage>(), "<newPosUpdateReceiveSuccess version=\"\"/>\n"},
        {std::make_shared<ReferenceOptionsMessage>("t"), "<referenceOptions version=\"\">\n    <token>t</token>\n</referenceOptions>\n"},
        {std::make_shared<PosOptionsMessage>("t"), "<posOptions version=\"\">\n    <token>t</token>\n</posOptions>\n"},
        {std::make_shared<ShiftMessage>("t"), "<shift version=\"\">\n    <token>t</token>\n</shift>\n"},
        {std::make_shared<FailureMessage>("Ошибка <1>"),
         "<generalFailure version=\"\">\n    <exeptionMessage>Ошибка &lt;1&gt;</exeptionMessage>\n</generalFailure>\n"},
        {std::make_shared<FailureMessage>("m", "n", -5, "t", "s"),
         "<generalFailure version=\"\">\n    <code>-5</code>\n    <exeptionMessage>m</exeptionMessage>\n"
         "    <exeptionStack>s</exeptionStack>\n    <exeptionType>t</exeptionType>\n    <note>n</note>\n"
         "</generalFailure>\n"},
    };
    // The message's name is printed on a mismatch, since the loop gives no other hint of which row
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(c.message->toXml(), kDecl + c.xml) << c.message->name().toStdString();
}

// A desk's notify server with the loader beside it, as the module wires
// them, and the fake back office's PosService and file server.
class NotifyTest : public WorkingFolderTest
{
protected:
    // Prepares a desk that has a connection string and format versions but has not joined yet.
    // Tests that need a back office endpoint must send a join first.
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        ASSERT_TRUE(files.start());
        ASSERT_TRUE(pos.start());
        // Downloads go to a folder of their own, so a test can tell that a refused file was
        // removed by finding the folder empty.
        loader.setStoragePath(downloads.path());
        loader.setTimeout(2000);
        // The server is given a pointer to the storage, not its own copy, so the storage has to
        // outlive it.
        server.setStorage(&storage);
        storage.open(m_dir.file(QStringLiteral("state"))); // a fresh folder holds no record yet
        server.setConnectionString(QStringLiteral("http://127.0.0.1:9997"));
        // The three major and minor pairs, 1.7, 1.1 and 1.0, differ on purpose: the Register test
        // finds each one in the request body and could not tell equal ones apart.
        server.setBaseDataSerializerMajor(1);
        server.setBaseDataSerializerMinor(7);
        server.setAuthDataSerializerMajor(1);
        server.setAuthDataSerializerMinor(1);
        server.setImgDataSerializerMajor(1);
        server.setImgDataSerializerMinor(0);
        server.client().setTimeout(2000);
        // A transfer makes a full circle: the server emits a signal, the loader does the work, and
        // its finished signal comes back through uploadFinished or downloadFinished, which lets
        // the waiting handler go on. Server and loader share the test's thread here, so the
        // handler must keep events running while it waits.
        QObject::connect(&server, &exchange::NotifyServer::signalUpload, &loader, &exchange::Loader::slotUpload);
        QObject::connect(&server, &exchange::NotifyServer::signalDownload, &loader, &exchange::Loader::slotDownload);
        // The loader is also the context object, so the lambda runs in the loader's thread and the
        // connection goes away with the loader.
        QObject::connect(&loader, &exchange::Loader::signalUploadFinished, &loader,
                         [this](bool ok, const QString &info) { server.uploadFinished(ok, info); });
        QObject::connect(&loader, &exchange::Loader::signalDownloadFinished, &loader,
                         [this](bool ok, const QString &info) { server.downloadFinished(ok, info); });
    }

    // Names the fake PosService as the endpoint and the fake file server as the place for uploads.
    // With the default of -1 the join uploads the settings alone; the catalogue test passes 2 and
    // gets a second upload.
    QByteArray joinMessage(int needReferenceOptions = -1) const
    {
        return NotifyCaller::join(QByteArray::fromStdString(pos.endpoint()), "127.0.0.1", files.port(),
                                  needReferenceOptions);
    }
    // Keeps the order in which the requests arrived, because the tests check the sequence of calls
    // and not just their presence.
    QStringList operations() const
    {
        QStringList out;
        for (const auto &r : pos.requests())
            out << QString::fromStdString(r.operation);
        return out;
    }
    // Gives the first request with that name. If there was none the result is empty, so a search
    // in it finds nothing and the test's check fails.
    std::string requestBody(const char *operation) const
    {
        for (const auto &r : pos.requests())
            if (r.operation == operation)
                return r.body();
        return std::string();
    }

    // Members are destroyed in reverse order, so this order matters: the server goes first, while
    // the storage and loader it works with still exist, and the log capture is in place before any
    // of them is built.
    LogCapture log;
    testsupport::ScratchDir downloads;
    FileServer files;
    PosServicePeer pos;
    exchange::Storage storage;
    exchange::Loader loader;
    exchange::NotifyServer server;
};

// Two different log texts are told apart here: one for an element that should have been a message,
// the other for an unknown tag inside a known message.
TEST_F(NotifyTest, DispatcherCases)
{
    // ping with children: the children are reached as messages; a known
    // one replaces the reply, an unknown one is logged and skipped.
    EXPECT_EQ(notifyText(server, "<ping><foo/></ping>"), exchange::PongMessage().toXml());
    EXPECT_EQ(log.matching({QStringLiteral("Неизвестный тип сообщения: foo")}).size(), 1);
    // The declaration with its newline takes 39 characters and the opening posState tag 21, which
    // makes 60. The comparison therefore covers which message answered and leaves out its fields,
    // which a test of their own checks.
    EXPECT_EQ(notifyText(server, "<ping><getPosState/></ping>").left(60), (kDecl + "<posState version=\"\">").left(60));

    // An unknown message leaves the reply empty.
    EXPECT_EQ(notifyText(server, "<whatever><a/></whatever>"), QByteArray());
    // An unknown child is logged and skipped; the message is handled.
    EXPECT_EQ(notifyText(server, "<disconnect><bogus>1</bogus></disconnect>"),
              exchange::DisconnectSuccessMessage().toXml());
    EXPECT_EQ(log.matching({QStringLiteral("Неизвестный тег: bogus")}).size(), 1);
    // Malformed XML: the reader stops at the first error, the handler in
    // progress runs with what it read, nothing further is dispatched.
    EXPECT_EQ(notifyText(server, "<ping/><ping><<<"), exchange::PongMessage().toXml());
    // The error comes before the first complete element, so no handler has started and the reply
    // stays empty, unlike the case above where a ping had already been read.
    EXPECT_EQ(notifyText(server, "<<<ping/>"), QByteArray());
}

TEST_F(NotifyTest, PosStateBeforeAnyFile)
{
    const QByteArray reply = notifyText(server, "<getPosState/>");
    EXPECT_EQ(reply, exchange::PosStateMessage(QStringLiteral("aHR0cDovLzEyNy4wLjAuMTo5OTk3"), "1", "0.0.0.0", "", "",
                                               "", "", "")
                         .toXml());
    // An unset hash is sent as an empty element and not left out, so the receiver can still find
    // the tag.
    EXPECT_TRUE(reply.contains("<dataHash></dataHash>")) << reply.constData();
}

TEST_F(NotifyTest, ShiftReportNames)
{
    server.setPosNumber(12);
    server.setReportsPath(m_dir.file(QStringLiteral("rep")));
    server.setReportsTextPath(m_dir.file(QStringLiteral("txt")));
    // The expected paths are made absolute the way QDir does it, with forward slashes, because the
    // results are compared as plain strings.
    const QString rep = QDir(m_dir.file(QStringLiteral("rep"))).absolutePath();
    const QString txt = QDir(m_dir.file(QStringLiteral("txt"))).absolutePath();
    struct Case
    {
        QString date;
        bool hasDate;
        QString docType;
        bool hasDocType;
        QString file;
    };
    // The date 20240301 loses its century and the desk number follows, giving 240301_12. Document
    // type 0 picks the text folder and .log; another value picks the report folder and .xml.
    // Without a document type the bare .xml name comes back with no folder, and without a date the
    // name part is empty but folder and extension remain. A date that is given but holds more than
    // digits yields an empty string.
    const Case cases[] = {
        {"20240301", true, "0", true, txt + "/240301_12.log"},
        {"20240301", true, "1", true, rep + "/240301_12.xml"},
        {"20240301", true, "x", true, rep + "/240301_12.xml"},
        {"20240301", true, "", false, "240301_12.xml"},
        {"", false, "0", true, txt + "/.log"},
        {"2024-03-01", true, "0", true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(server.shiftReportFile(c.date, c.hasDate, c.docType, c.hasDocType), c.file)
            << c.date.toStdString() << " " << c.docType.toStdString();
    EXPECT_TRUE(QFileInfo(rep).isDir()) << "a missing report folder is created";
}

TEST_F(NotifyTest, GetShiftUploadsTheReportFile)
{
    // A one-digit desk number is padded to two digits, so number 3 makes the handler look for
    // 240301_03.xml, the file written just below.
    server.setPosNumber(3);
    server.setReportsPath(m_dir.file(QStringLiteral("rep")));
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("rep/240301_03.xml")), "<shift/>"));
    files.setUploadToken("shift-tok");
    // The request names the file server's address and port, and the handler answers after the
    // upload has ended, because the reply carries the token that the upload returned.
    const QByteArray reply = notifyText(
        server, NotifyCaller::message("getShift", "<ip>127.0.0.1</ip><port>" + QByteArray::number(files.port())
                                                      + "</port><date>20240301</date><docType>1</docType>"));
    EXPECT_EQ(reply, exchange::ShiftMessage(QStringLiteral("shift-tok")).toXml());
    ASSERT_EQ(files.transfers().size(), 1);
    // Just the end of the upload is compared, since the bytes sent have a prefix in front of the
    // file's content.
    EXPECT_TRUE(files.transfers().at(0).upload.endsWith("<shift/>"));
    // A date that is not digits names no file: the upload fails.
    EXPECT_TRUE(notifyText(server, NotifyCaller::message("getShift", "<ip>127.0.0.1</ip><port>"
                                                                         + QByteArray::number(files.port())
                                                                         + "</port><date>x</date><docType>1</docType>"))
                    .contains("<generalFailure"));
}

// The order is forced by the data: Register carries the token of the uploaded settings, so the
// upload has to be complete before the request can be built.
TEST_F(NotifyTest, JoinUploadsTheSettingsThenRegistersAndConfigures)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\nNumber=1\n"));
    files.setUploadToken("opts-tok");
    const QByteArray reply = notifyText(server, joinMessage());
    EXPECT_EQ(reply, exchange::JoinSuccessMessage().toXml());
    ASSERT_EQ(files.transfers().size(), 1) << "no catalogue without needReferenceOptions";
    EXPECT_TRUE(files.transfers().at(0).upload.endsWith("[CASH]\nNumber=1\n"));
    EXPECT_EQ(operations(), QStringList({"Register", "Configure"})) << "no clock request while none is pending";
    const std::string body = requestBody("Register");
    EXPECT_NE(body.find("<ps:PosOptionsToken>opts-tok</ps:PosOptionsToken>"), std::string::npos) << body;
    // A token that was not obtained is still sent, as an empty element, so Register has the same
    // shape with or without the catalogue.
    EXPECT_NE(body.find("<ps:ReferenceOptionsToken/>"), std::string::npos) << body;
    // These three checks look for the format versions set by the fixture: 1.7 for the base data,
    // 1.1 for the authorisation data and 1.0 for the pictures.
    EXPECT_NE(body.find("<ps:Major>1</ps:Major><ps:Minor>7</ps:Minor>"), std::string::npos);
    EXPECT_NE(body.find("<ps:Major>1</ps:Major><ps:Minor>1</ps:Minor>"), std::string::npos);
    EXPECT_NE(body.find("<ps:Major>1</ps:Major><ps:Minor>0</ps:Minor>"), std::string::npos);
    EXPECT_NE(body.find("<ps:ConnectionString>http://127.0.0.1:9997</ps:ConnectionString>"), std::string::npos);
}

TEST_F(NotifyTest, JoinWithTheCatalogueAndAPendingClockRequest)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    // The spy is created before the request is made, so a signal sent too early would be counted
    // too.
    QSignalSpy clock(&server, &exchange::NotifyServer::signalDateTimeReceived);
    server.requestTimeSync(); // no endpoint yet: stays pending
    EXPECT_TRUE(server.timeSyncPending());
    EXPECT_EQ(notifyText(server, joinMessage(2)), exchange::JoinSuccessMessage().toXml());
    // The settings are uploaded first and the catalogue second, so index 1 below is the catalogue.
    ASSERT_EQ(files.transfers().size(), 2);
    QFile catalogue(QStringLiteral(":/resources/ReferenceOptions.xml"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    EXPECT_TRUE(files.transfers().at(1).upload.endsWith(catalogue.readAll())) << "byte for byte";
    // The clock request kept from before the join goes out as soon as Register has succeeded,
    // ahead of Configure, and is then no longer pending.
    EXPECT_EQ(operations(), QStringList({"Register", "CurrentDateTime", "Configure"}));
    EXPECT_EQ(clock.size(), 1);
    EXPECT_FALSE(server.timeSyncPending());
    // No token was set in this test, so this is the one the fake file server hands out by default.
    EXPECT_NE(requestBody("Register").find("<ps:ReferenceOptionsToken>upload-token</ps:ReferenceOptionsToken>"),
              std::string::npos);
}

TEST_F(NotifyTest, TheCatalogueAskedForArrivesByteForByte)
{
    files.setUploadToken("ref-tok");
    const QByteArray reply = notifyText(
        server, NotifyCaller::message("getReferenceOptions",
                                      "<ip>127.0.0.1</ip><port>" + QByteArray::number(files.port()) + "</port>"));
    EXPECT_EQ(reply, exchange::ReferenceOptionsMessage(QStringLiteral("ref-tok")).toXml());
    // The comparison uses the file in the source tree and not the copy built into the program, so
    // a change made to the content on its way into the resources would show up here.
    const QByteArray catalogue =
        testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/core/resources/ReferenceOptions.xml"));
    // Guards the comparison below: two empty arrays would be equal and prove nothing.
    ASSERT_FALSE(catalogue.isEmpty());
    ASSERT_EQ(files.transfers().size(), 1);
    // The first four bytes of the upload stand before the content and are skipped; the rest must
    // match exactly.
    EXPECT_EQ(files.transfers().at(0).upload.mid(4), catalogue);
}

// The test writes no current.ini, so the upload at the start of the join has nothing to send. The
// join ends there, before the back office hears of the desk.
TEST_F(NotifyTest, JoinWithoutTheSettingsFileFailsBeforeRegister)
{
    const QByteArray reply = notifyText(server, joinMessage());
    // The note is the fixed text of a failed join, the same as for a refused Register; the cause
    // itself is in the exception message, checked next.
    EXPECT_TRUE(reply.contains("<note>Can't join the Dark Side</note>")) << reply.constData();
    EXPECT_TRUE(reply.contains("<exeptionMessage>")) << reply.constData();
    EXPECT_TRUE(operations().isEmpty());
}

TEST_F(NotifyTest, ARegisterOfAnIncompatibleServiceFailsTheJoin)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    PosServicePeer::Script script;
    // Makes the fake service report a version the desk does not accept. The failure is found on
    // Register, so Configure must not follow.
    script.serviceMinor = 2;
    pos.setScript(script);
    const QByteArray reply = notifyText(server, joinMessage());
    EXPECT_TRUE(reply.contains("<note>Can't join the Dark Side</note>")) << reply.constData();
    EXPECT_EQ(operations(), QStringList({"Register"}));
    EXPECT_EQ(log.matching({QStringLiteral("Ошибка регистрации кассы:")}).size(), 1);
}

TEST_F(NotifyTest, AWaitingConfigurationIsDownloadedAtTheJoin)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    // A container holds a header with the hashes and the payload. The second argument is the
    // server's hash, without which the file would be refused.
    const QByteArray file = containerOf("[CASH]\nNumber=3\n", "cfg-hash");
    files.serveFile(QStringLiteral("cfg"), file);
    PosServicePeer::Script script;
    // The fake answers Configure with a waiting file and where to fetch it. The join then
    // downloads and announces it, and asks for its deletion last, so the back office keeps the
    // file until the desk has it.
    script.hasConfigure = 1;
    script.fileToken = "cfg";
    script.ip = "127.0.0.1";
    script.port = files.port();
    pos.setScript(script);
    QSignalSpy delivered(&server, &exchange::NotifyServer::signalDataDownloaded);
    EXPECT_EQ(notifyText(server, joinMessage()), exchange::JoinSuccessMessage().toXml());
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.at(0).at(1).toInt(), int(ExchangeConfiguration));
    // The announced path leads to the whole container, header included, not to the payload alone.
    EXPECT_EQ(testsupport::readAll(delivered.at(0).at(0).toString()), file);
    EXPECT_EQ(operations(), QStringList({"Register", "Configure", "DeleteFile"}));
}

TEST_F(NotifyTest, TheFiveDeliveries)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    // The join comes first because it gives the server the endpoint to which DeleteFile is sent;
    // without it the count of requests below would not change.
    ASSERT_EQ(notifyText(server, joinMessage()), exchange::JoinSuccessMessage().toXml());
    struct Case
    {
        QByteArray message;
        int kind;
        QByteArray reply;
    };
    // Four of the replies return the server's hash from the file's header, which ties the answer
    // to the file received. The reply to newPosUpdate has no such field.
    const Case cases[] = {
        {"newData", ExchangeGoods, exchange::NewDataReceiveSuccessMessage("srv").toXml()},
        {"newAuthData", ExchangeUsers, exchange::NewAuthDataReceiveSuccessMessage("srv").toXml()},
        {"newImgData", ExchangePictures, exchange::NewImgDataReceiveSuccessMessage("srv").toXml()},
        {"newPosOptions", ExchangeConfiguration, exchange::NewPosOptionsReceiveSuccessMessage("srv").toXml()},
        {"newPosUpdate", ExchangeUpdate, exchange::NewPosUpdateReceiveSuccessMessage().toXml()},
    };
    for (const Case &c : cases) {
        const QByteArray file = containerOf("payload of " + c.message, "srv");
        // The message name doubles as the file token, so each delivery fetches a file of its own
        // and the DeleteFile check can tell which one was meant.
        files.serveFile(QString::fromLatin1(c.message), file);
        // A new spy for each delivery starts its count at zero, whereas the fake service goes on
        // collecting requests. That is why the number of requests is compared with the one taken
        // just before the call.
        QSignalSpy delivered(&server, &exchange::NotifyServer::signalDataDownloaded);
        const int before = pos.requests().size();
        EXPECT_EQ(notifyText(server, NotifyCaller::newFile(c.message, "127.0.0.1", files.port(), c.message)), c.reply);
        ASSERT_EQ(delivered.size(), 1) << c.message.constData();
        EXPECT_EQ(delivered.at(0).at(1).toInt(), c.kind);
        EXPECT_EQ(testsupport::readAll(delivered.at(0).at(0).toString()), file);
        ASSERT_EQ(pos.requests().size(), before + 1);
        EXPECT_EQ(pos.requests().back().operation, "DeleteFile");
        // Matching from the closing bracket of the opening tag to the end tag covers the whole
        // token, without depending on the attributes of that tag.
        EXPECT_NE(pos.requests().back().body().find(">" + c.message.toStdString() + "</ps:Token>"), std::string::npos);
    }
}

// The endpoint is needed just for the DeleteFile request. A desk that has none still downloads,
// checks and announces the file, and answers with success.
TEST_F(NotifyTest, ADeliveryBeforeAnyJoinSendsNoDeleteFile)
{
    files.serveFile(QStringLiteral("t"), containerOf("goods", "srv"));
    QSignalSpy delivered(&server, &exchange::NotifyServer::signalDataDownloaded);
    EXPECT_EQ(notifyText(server, NotifyCaller::newFile("newData", "127.0.0.1", files.port(), "t")),
              exchange::NewDataReceiveSuccessMessage("srv").toXml());
    EXPECT_EQ(delivered.size(), 1);
    EXPECT_TRUE(pos.requests().empty());
}

TEST_F(NotifyTest, AFileFailingItsCheckIsRefusedAndRemoved)
{
    QByteArray badSize = containerOf("1234567890", "srv");
    badSize.chop(1); // the payload length word still says 10
    QByteArray sizeWord = containerOf("123456789", "srv");
    // This header is written by hand so that its size field can disagree with the rest: it says
    // 100 while the length word and the payload agree on 99. Its hash is wrong as well, so the
    // expected size error shows that the size is checked before the hash.
    const QByteArray header100 = "<metaData><posFileHash>x</posFileHash><serverFileHash>s</serverFileHash>"
                                 "<size>100</size></metaData>";
    // Writes a number as four bytes with the lowest first, so 99 becomes the bytes 63 00 00 00 in
    // hexadecimal.
    auto word = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The layout of a container: length of the header, the header, length of the payload, the
    // payload.
    const QByteArray size100 = word(header100.size()) + header100 + word(99) + QByteArray(99, 'a');
    QByteArray upper = containerOf("abc", "srv");
    const QByteArray lowerHex = QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex();
    // Changing the case keeps the length of the header, so its length word stays right and the
    // hash comparison is the sole check that can fail. It is an exact text comparison, in lower
    // case.
    upper.replace(lowerHex, lowerHex.toUpper());
    struct Case
    {
        QByteArray file;
        QString error;
    };
    // Each row is expected to stop at a different point. In the row with the length word
    // 0xFFFFFFFF the header would reach far beyond the file, so no size is read from it and the
    // error reports 0 expected bytes against the 4 bytes of "tiny". The last row has no server
    // hash at all, which the success reply would need.
    const Case cases[] = {
        {size100, QStringLiteral("Размер данных не совпадает. Ожидается 100 байт. Реальный размер 99 байт.")},
        {upper, QStringLiteral("Хеш не совпадает. Ожидается: %1. Реальный хеш: %2.")
                    .arg(QString::fromLatin1(lowerHex.toUpper()), QString::fromLatin1(lowerHex))},
        {badSize, QStringLiteral("Размер данных не совпадает. Ожидается 10 байт. Реальный размер 9 байт.")},
        {word(0xFFFFFFFFu) + "tiny", QStringLiteral("Размер данных не совпадает. Ожидается 0 байт. Реальный размер 4 байт.")},
        {containerOf("no server hash"), QStringLiteral("В заголовке файла нет хеша сервера (serverFileHash).")},
    };
    Q_UNUSED(sizeWord)
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    ASSERT_EQ(notifyText(server, joinMessage()), exchange::JoinSuccessMessage().toXml());
    // Taken after the join, so Register and Configure are already counted and an extra request
    // could come just from a delivery.
    const int registered = pos.requests().size();
    for (const Case &c : cases) {
        files.serveFile(QStringLiteral("bad"), c.file);
        QSignalSpy delivered(&server, &exchange::NotifyServer::signalDataDownloaded);
        EXPECT_EQ(notifyText(server, NotifyCaller::newFile("newData", "127.0.0.1", files.port(), "bad")), failure(c.error));
        EXPECT_TRUE(delivered.isEmpty());
        EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Files).isEmpty()) << "removed like a failed download";
    }
    EXPECT_EQ(pos.requests().size(), registered) << "no DeleteFile for a refused file";
}

// A checked file the desk could not keep a note of is refused, unannounced
// and not deleted on the back office, which sends it again.
TEST_F(NotifyTest, ADeliveryThatCannotBeRecordedIsRefused)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    ASSERT_EQ(notifyText(server, joinMessage()), exchange::JoinSuccessMessage().toXml());
    const int registered = pos.requests().size();
    QList<QPair<QString, int>> recorded;
    bool saves = false;
    // The recorder is asked after the check and before the announcement, and its result decides
    // whether the delivery counts. It holds references to locals of this test, so it can change
    // its answer between two deliveries but must not be called once the test body has ended.
    server.setDeliveryRecorder([&](const QString &file, int kind) {
        recorded.append({file, kind});
        return saves;
    });
    files.serveFile(QStringLiteral("goods"), containerOf("payload", "srv-goods"));
    QSignalSpy delivered(&server, &exchange::NotifyServer::signalDataDownloaded);
    const QByteArray refused = notifyText(server, NotifyCaller::newFile("newData", "127.0.0.1", files.port(), "goods"));
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.first().second, int(ExchangeGoods));
    // The path is chosen during the download, so the expected text takes it from what the recorder
    // was given.
    EXPECT_EQ(refused, failure(QStringLiteral("Не удалось сохранить сведения о полученном файле '%1'.")
                                   .arg(recorded.first().first)));
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(pos.requests().size(), registered) << "no DeleteFile";

    // The same token is sent again, as a back office that got no DeleteFile would do, and this
    // time it goes through.
    saves = true;
    EXPECT_EQ(notifyText(server, NotifyCaller::newFile("newData", "127.0.0.1", files.port(), "goods")),
              exchange::NewDataReceiveSuccessMessage(QStringLiteral("srv-goods")).toXml());
    // The spy has been counting since before the refused delivery, so one signal in total belongs
    // to the second.
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().at(0).toString(), recorded.last().first) << "the file announced is the one recorded";
}

TEST_F(NotifyTest, CheckIntegrityEdges)
{
    // An empty result stands for failure, and lastError holds the reason. An empty name is the
    // quiet case: it gives the empty result without a log line.
    EXPECT_EQ(server.checkIntegrity(QString()), QString());
    EXPECT_TRUE(log.text().isEmpty()) << "an empty name is not logged";
    // On success the result is the server's hash from the header, which the replies pass on, and
    // not the hash computed over the payload.
    EXPECT_EQ(server.checkIntegrity(dataFile(QStringLiteral("ok"), containerOf("abc", "srv-hash"))),
              QStringLiteral("srv-hash"));
    EXPECT_EQ(server.checkIntegrity(m_dir.file(QStringLiteral("missing"))), QString());
    EXPECT_TRUE(server.lastError().startsWith(QStringLiteral("Не удалось открыть файл '"))) << server.lastError().toStdString();
}

TEST_F(NotifyTest, ABusyLoaderRefusesASecondTransfer)
{
    // The file server holds the download back, so the first call stays in its wait until the
    // loader gives up after 1000 ms.
    files.setDownloadBlock(FileServer::Block::Never);
    files.serveFile(QStringLiteral("slow"), "x");
    loader.setTimeout(1000);
    QByteArray second;
    // The second delivery arrives while the first waits for the loader.
    QTimer::singleShot(300, [&] {
        // Runs 300 ms into that wait, nested inside the first call. The delay has to stay below
        // the loader's limit: once the first transfer has ended the loader is free again and would
        // not refuse. Should the timer not fire, the result stays empty and the check fails.
        second = server.downloadAuthData(QStringLiteral("127.0.0.1"), files.port(), QStringLiteral("slow"));
    });
    server.downloadBaseData(QStringLiteral("127.0.0.1"), files.port(), QStringLiteral("slow"));
    EXPECT_EQ(second, failure(QStringLiteral("Загрузчик занят.")));
}

TEST_F(NotifyTest, TrustedServersRefuseOtherHosts)
{
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("current.ini")), "[CASH]\n"));
    // Lists an address other than the one the fakes use, so join, delivery and disconnect must
    // each be turned away before a file or a request is sent.
    server.setTrustedServers({QHostAddress(QStringLiteral("10.1.2.3"))});
    const QString refused = QStringLiteral("Сервер 127.0.0.1 не входит в список доверенных.");
    EXPECT_EQ(notifyText(server, joinMessage()), failure(refused));
    EXPECT_EQ(notifyText(server, NotifyCaller::newFile("newData", "127.0.0.1", files.port(), "t")), failure(refused));
    // The disconnect message carries the endpoint in base64, while the check works on the host
    // inside it, so the refusal names 127.0.0.1.
    EXPECT_EQ(notifyText(server, NotifyCaller::message("disconnect", "<connectionString>"
                                                                         + QByteArray::fromStdString(pos.endpoint()).toBase64()
                                                                         + "</connectionString>")),
              failure(refused));
    EXPECT_FALSE(server.client().hasProxy()) << "the endpoint is kept";
    EXPECT_TRUE(files.transfers().isEmpty());
    EXPECT_TRUE(pos.requests().empty());
    // A host name counts by its address.
    server.setTrustedServers({QHostAddress(QStringLiteral("127.0.0.1"))});
    server.setHostResolver([](const QString &host) {
        return QHostAddress(host == QLatin1String("elsewhere") ? QStringLiteral("10.9.9.9") : host);
    });
    // The endpoint's host is on the list here and just the file host is not, so the file host is
    // checked separately. The refusal shows the name from the message, not the address it resolved
    // to.
    EXPECT_EQ(notifyText(server, NotifyCaller::join(QByteArray::fromStdString(pos.endpoint()), "elsewhere",
                                                    files.port())),
              failure(QStringLiteral("Сервер elsewhere не входит в список доверенных.")));
    EXPECT_TRUE(files.transfers().isEmpty());
    // The settings file written at the start is needed for this last step, where both hosts are
    // listed and the join runs to its end.
    EXPECT_EQ(notifyText(server, joinMessage()), exchange::JoinSuccessMessage().toXml());
}

// --- the service on its own thread ---

class ServeTest : public ::testing::Test
{
protected:
    // Port 0 lets the system pick a free one, which boundPort reports later. The server is moved
    // to the thread before it starts, so the started signal runs start() there and the serving
    // does not block the test.
    void SetUp() override
    {
        server.setLocalServerAddress(QStringLiteral("127.0.0.1"));
        server.setLocalServerPort(0);
        server.moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, &server, &exchange::NotifyServer::start);
    }
    void TearDown() override { stopServer(); }

    // Waits for both the running flag and the port, because the helpers below build their
    // addresses from boundPort and would otherwise aim at port 0.
    bool startServer()
    {
        thread.start();
        return testsupport::waitFor([this] { return server.isRunning() && server.boundPort() != 0; }, 5000);
    }
    // The order matters. stop() comes first, then a short connection wakes a server that is
    // waiting for a caller, so it can notice the request to stop; after that the thread can
    // finish. It has to be finished before the fixture goes away, since destroying a running
    // QThread ends the program. A test that did not start the thread leaves at the first check.
    void stopServer()
    {
        if (!thread.isRunning())
            return;
        server.stop();
        QTcpSocket wake;
        wake.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.boundPort()));
        wake.waitForConnected(1000);
        wake.abort();
        thread.quit();
        EXPECT_TRUE(thread.wait(5000));
    }
    QString endpoint() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.boundPort()); }
    NotifyCaller::Reply ping(int timeout = 5) const
    {
        return NotifyCaller(endpoint(), timeout).call(NotifyCaller::message("ping"));
    }
    // Collects the answer until the server closes the connection or sends nothing for 2 seconds. A
    // server that keeps waiting for more input therefore costs the caller at least those 2
    // seconds, a fact the size test relies on.
    QByteArray raw(const QByteArray &bytes)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.boundPort()));
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        QByteArray answer;
        while (socket.waitForReadyRead(2000))
            answer += socket.readAll();
        return answer;
    }

    LogCapture log;
    // Declared before the server, so the server object is destroyed first, after TearDown has
    // already ended the thread.
    QThread thread;
    exchange::NotifyServer server;
};

TEST_F(ServeTest, APingThroughTheGeneratedProxy)
{
    ASSERT_TRUE(startServer());
    const NotifyCaller::Reply reply = ping();
    ASSERT_EQ(reply.error, SOAP_OK);
    EXPECT_EQ(reply.errCode, 0);
    EXPECT_EQ(reply.message, exchange::PongMessage().toXml());
}

TEST_F(ServeTest, BadPeersNeverEndTheServing)
{
    // Keeps the wait for the silent peer short. Five bad peers follow: three raw requests, one
    // that drops its connection and one that says nothing, which gives the five error lines
    // counted at the end.
    server.setIoTimeout(1);
    ASSERT_TRUE(startServer());
    const QByteArray post = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
                            "Content-Length: %1\r\n\r\n";
    // Works on a copy of the head, because replace() changes the array it is called on and the
    // head is used for three requests.
    auto request = [&](const QByteArray &body) { return QByteArray(post).replace("%1", QByteArray::number(body.size())) + body; };
    // Malformed SOAP, cut short or not, and an unknown operation.
    raw(request("<?xml version=\"1.0\"?><a><b></a>"));
    raw(request("<not soap"));
    const QByteArray unknown = "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">"
                               "<SOAP-ENV:Body><other xmlns=\"urn:x\"/></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    raw(request(unknown));
    // A peer that closes at once.
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.boundPort()));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.abort();
    }
    // A silent peer holds the server only for the connection's time limit.
    QTcpSocket silent;
    silent.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.boundPort()));
    ASSERT_TRUE(silent.waitForConnected(2000));
    // The silent peer was accepted first and requests are served one after another, so this ping
    // has to wait until that connection runs out of time. Its own limit must be the longer one.
    const NotifyCaller::Reply reply = ping(8);
    ASSERT_EQ(reply.error, SOAP_OK) << "served after the silent peer timed out";
    EXPECT_EQ(reply.message, exchange::PongMessage().toXml());
    EXPECT_TRUE(server.isRunning());
    // Each bad peer was logged with its fault text.
    EXPECT_EQ(log.matching({QStringLiteral("ERRR"), QStringLiteral("exchange::NotifyServer::start")}).size(), 5)
        << log.text().toStdString();
}

// A notify request as raw HTTP bytes: the envelope around the message,
// after a head announcing the body's length (or, length -1, a chunked body
// that is sent whole).
QByteArray notifyEnvelope(const QByteArray &message)
{
    // The message is XML carried as text, so it is escaped before it goes into the envelope;
    // otherwise its tags would be read as part of the SOAP body.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:vls=\""
        + QByteArray(soapservices::kLocalServiceNamespace) + "\"><SOAP-ENV:Body><vls:notify><message>"
        + QString::fromUtf8(message).toHtmlEscaped().toUtf8() + "</message></vls:notify></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

QByteArray httpHead(qint64 length)
{
    // A negative length selects chunked transfer, which leaves the receiver without an announced
    // size to check in advance.
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
        + (length < 0 ? QByteArray("Transfer-Encoding: chunked\r\n")
                      : "Content-Length: " + QByteArray::number(length) + "\r\n")
        + "\r\n";
}

QByteArray chunked(const QByteArray &body)
{
    QByteArray out;
    // Cuts the body into parts of at most 4096 bytes, each after its length in hexadecimal: 5000
    // bytes become a part marked 1000 and one marked 388. The closing zero-length part is left
    // off, so for the receiver the request has not ended.
    for (qint64 at = 0; at < body.size(); at += 4096) {
        const QByteArray part = body.mid(at, 4096);
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out;
}

TEST_F(ServeTest, ADrippingPeerHoldsTheServiceOnlyForTheConnectionsBound)
{
    // The default read limit does not help against this peer, since a byte every 200 ms keeps each
    // read short. Just the limit on the whole connection, set to 1 here, can end it.
    server.setTransferTimeout(1);
    ASSERT_TRUE(startServer());
    DripPeer drip(quint16(server.boundPort()), 200);
    ASSERT_TRUE(drip.connected());
    // Being served: its bytes go on arriving, each read is short.
    ASSERT_TRUE(testsupport::waitFor([&] { return drip.sent() >= 2; }, 3000));
    QElapsedTimer clock;
    clock.start();
    const NotifyCaller::Reply reply = ping(8);
    ASSERT_EQ(reply.error, SOAP_OK);
    EXPECT_EQ(reply.message, exchange::PongMessage().toXml());
    // The ping is queued behind the drip, so its time shows when the drip was cut: about one
    // second, with room for a slow machine.
    EXPECT_LT(clock.elapsed(), 2500) << "the drip was cut at the connection's bound";
    EXPECT_TRUE(testsupport::waitFor([&] { return drip.closed(); }, 3000));
    EXPECT_TRUE(server.isRunning());
}

// gSOAP's own bound is looked at after each read only: a byte arriving just
// within each read's time-out would hold the connection far beyond it.
TEST_F(ServeTest, NoReadWaitsPastTheConnectionsBound)
{
    // The read limit is longer than the pause between bytes and the connection's limit is shorter
    // than both. A single read that waited for its own limit would get a byte after 4 seconds, and
    // the ping would miss the 2.5 seconds allowed below.
    server.setIoTimeout(6);
    server.setTransferTimeout(1);
    ASSERT_TRUE(startServer());
    DripPeer drip(quint16(server.boundPort()), 4000);
    ASSERT_TRUE(drip.connected());
    testsupport::idleFor(100); // taken and being served
    QElapsedTimer clock;
    clock.start();
    const NotifyCaller::Reply reply = ping(8);
    ASSERT_EQ(reply.error, SOAP_OK);
    EXPECT_LT(clock.elapsed(), 2500) << "the first byte of the drip came only after 4 s";
}

// Ten dripping connections of one peer: beyond the few allowed to wait they
// are closed at once, and another peer's ping is served before the rest.
TEST_F(ServeTest, ManyConnectionsOfOnePeerHoldNoOtherPeerBack)
{
    server.setIoTimeout(1);
    server.setTransferTimeout(1);
    ASSERT_TRUE(startServer());
    std::vector<std::unique_ptr<DripPeer>> drips;
    for (int i = 0; i < 10; ++i) {
        drips.push_back(std::make_unique<DripPeer>(quint16(server.boundPort()), 200, 15000, "127.0.0.2"));
        ASSERT_TRUE(drips.back()->connected());
    }
    // Gives the server time to take the waiting connections in, so the ping really arrives after
    // them.
    testsupport::idleFor(300);
    QElapsedTimer clock;
    clock.start();
    const NotifyCaller::Reply reply = ping(15);
    ASSERT_EQ(reply.error, SOAP_OK);
    EXPECT_EQ(reply.message, exchange::PongMessage().toXml());
    // Served strictly in order, ten connections of up to one second each would take about ten
    // seconds. Staying under three shows that the ping overtook the waiting ones.
    EXPECT_LT(clock.elapsed(), 3000) << "one of the drips at most came before it";
    // A closed drip notices at its next bytes.
    const auto closed = [&] { return std::count_if(drips.begin(), drips.end(), [](const auto &d) { return d->closed(); }); };
    // Of the ten, one is being served and kMaxWaitingPerPeer may wait; the others must have been
    // closed.
    EXPECT_TRUE(testsupport::waitFor([&] { return closed() >= 10 - 1 - exchange::NotifyServer::kMaxWaitingPerPeer; }, 3000))
        << closed();
    EXPECT_FALSE(log.matching({QStringLiteral("WARN"), QStringLiteral("closed unserved")}).isEmpty());
}

// The bound is on the peer's bytes, not on the desk's work: a delivery
// whose transfer outlasts it still sends its reply.
TEST_F(ServeTest, AHandlerLongerThanTheConnectionsBoundStillAnswers)
{
    server.setTransferTimeout(1);
    ASSERT_TRUE(startServer());
    // The call blocks until its reply arrives, so it runs on a thread of its own. No loader is
    // connected in this fixture, so the handler stays in its wait until the test reports the end
    // of the transfer; port 1 is just a mark to look for in the log.
    auto first = std::async(std::launch::async, [this] {
        return NotifyCaller(endpoint(), 8).call(NotifyCaller::newFile("newData", "127.0.0.1", 1, "t"));
    });
    ASSERT_TRUE(testsupport::waitFor([this] { return !log.matching({QStringLiteral("host=127.0.0.1 port=1")}).isEmpty(); }, 5000));
    // Well beyond the limit of 1 set above, so a limit that also counted the handler's time would
    // have closed the connection before the reply.
    testsupport::idleFor(2500);
    // Called from the test's thread while the server's thread is waiting, in the place of the
    // loader.
    server.downloadFinished(false, QStringLiteral("the loader's text"));
    const NotifyCaller::Reply reply = first.get();
    ASSERT_EQ(reply.error, SOAP_OK);
    EXPECT_EQ(reply.message, failure(QStringLiteral("the loader's text")));
}

TEST_F(ServeTest, ARequestAboveTheSizeBoundIsRefusedUnreadAndTheNextIsServed)
{
    // Longer than the 2 seconds raw() waits, so an answer within the time checked below cannot
    // come from a read that timed out.
    server.setIoTimeout(5);
    ASSERT_TRUE(startServer());
    const int bound = exchange::NotifyServer::kMaxRequestBytes;
    // The spaces alone reach the bound, so with the envelope around them the request is over it in
    // both cases.
    const QByteArray big = notifyEnvelope(NotifyCaller::message("ping") + QByteArray(bound, ' '));
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        // Refused on the head: the body never comes, nothing waits for it.
        {"announced", httpHead(200 * 1024 * 1024) + big.left(1000)},
        // No length given: refused once the bound is passed, although the
        // request has not ended.
        {"sent", httpHead(-1) + chunked(big)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto logged = [this] {
            return log.matching({QStringLiteral("ERRR"), QStringLiteral("exchange::NotifyServer::start")}).size();
        };
        // The log keeps the errors of the earlier case, so the check is for one line more than
        // before.
        const int before = logged();
        QElapsedTimer clock;
        clock.start();
        const QByteArray answer = raw(c.bytes);
        // Just under the 2 seconds that raw() would spend on a silent server, so passing means the
        // server itself ended the exchange.
        EXPECT_LT(clock.elapsed(), 1900) << "answered before the peer's silence";
        EXPECT_FALSE(answer.contains("pong")) << answer.left(300).toStdString();
        // Logged on the service's thread once the connection is closed.
        EXPECT_TRUE(testsupport::waitFor([&] { return logged() == before + 1; }, 2000)) << log.text().toStdString();
        const NotifyCaller::Reply reply = ping();
        ASSERT_EQ(reply.error, SOAP_OK);
        EXPECT_EQ(reply.message, exchange::PongMessage().toXml());
    }
}

// The bound counts the whole request, head and body.
TEST_F(ServeTest, TheLargestLegalRequestIsServedAndOneByteMoreIsNot)
{
    ASSERT_TRUE(startServer());
    const int bound = exchange::NotifyServer::kMaxRequestBytes;
    // Everything in the request except the padding. The length of the head depends on the number
    // of digits in Content-Length, which is why the head is built with a number close to the real
    // one; the assertion on the total size catches a difference.
    const int envelope = notifyEnvelope(NotifyCaller::message("ping")).size() + httpHead(bound).size();
    for (const int size : {bound, bound + 1}) {
        SCOPED_TRACE(size);
        // A space is not changed by the escaping, so each one adds exactly one byte to the
        // request.
        const QByteArray body = notifyEnvelope(NotifyCaller::message("ping") + QByteArray(size - envelope, ' '));
        const QByteArray request = httpHead(body.size()) + body;
        ASSERT_EQ(request.size(), size);
        const QByteArray answer = raw(request);
        // One comparison covers both sizes: the request at the bound must get a pong and the one
        // above it must not. The pong is searched for in escaped form because the reply travels as
        // text inside the SOAP answer.
        EXPECT_EQ(answer.startsWith("HTTP/1.1 200") && answer.contains("&lt;pong"), size == bound)
            << answer.left(300).toStdString();
    }
}

TEST_F(ServeTest, AnUnlistedCallerIsClosedUnserved)
{
    // In this test the list is applied to the address of the caller, before its request is read,
    // whereas the join tests apply it to hosts named in a message.
    server.setTrustedServers({QHostAddress(QStringLiteral("10.1.2.3"))});
    ASSERT_TRUE(startServer());
    EXPECT_NE(ping(2).error, SOAP_OK);
    EXPECT_EQ(log.matching({QStringLiteral("Сервер 127.0.0.1 не входит в список доверенных.")}).size(), 1);
    // Changed while the server is running: the next connection is judged by the new list, without
    // a restart.
    server.setTrustedServers({QHostAddress(QStringLiteral("127.0.0.1"))});
    EXPECT_EQ(ping().error, SOAP_OK);
}

TEST_F(ServeTest, OneRequestAtATime)
{
    // The first call waits inside its handler (a transfer no loader ends).
    ASSERT_TRUE(startServer());
    auto first = std::async(std::launch::async, [this] {
        return NotifyCaller(endpoint(), 8).call(NotifyCaller::newFile("newData", "127.0.0.1", 1, "t"));
    });
    ASSERT_TRUE(testsupport::waitFor([this] { return !log.matching({QStringLiteral("host=127.0.0.1 port=1")}).isEmpty(); }, 5000));
    auto second = std::async(std::launch::async, [this] { return ping(8); });
    // Half a second without a result shows that the second call is held back while the first
    // handler waits.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout) << "not served meanwhile";
    // Ends the first handler's wait. Its reply goes out with the text given here, and then the
    // queued ping gets its turn.
    server.downloadFinished(false, QStringLiteral("the loader's text"));
    EXPECT_EQ(first.get().message, failure(QStringLiteral("the loader's text")));
    EXPECT_EQ(second.get().message, exchange::PongMessage().toXml());
}

TEST_F(ServeTest, AUsedPortFailsTheStart)
{
    QTcpServer taken;
    // Holds a port chosen by the system for the length of the test, so the second server is
    // certain to find it in use.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
    exchange::NotifyServer second;
    second.setLocalServerAddress(QStringLiteral("127.0.0.1"));
    second.setLocalServerPort(taken.serverPort());
    // Called directly on the test's thread, which works just because the start fails: it returns
    // false at once and leaves the reason in lastError. The fixture's own server is not started
    // here, so TearDown has nothing to stop.
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.lastError().isEmpty());
    EXPECT_EQ(log.matching({QStringLiteral("Ошибка запуска сервера нотификации: ")}).size(), 1) << log.text().toStdString();
}

} // namespace

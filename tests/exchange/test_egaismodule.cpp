#include "exchange/egaismodule.h"

#include "exchange/egaisstorage.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "support/compressionbomb.h"
#include "support/httpmisbehaviour.h"
#include "support/httppeer.h"
#include "support/logcapture.h"
#include "support/testsupport.h"
#include "support/utmpeer.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::Script;
using testsupport::UtmPeer;

// A 68-character excise mark of the form the UTM names in its refusals.
const QString kMarkA = QStringLiteral("22N0000ABCDEFGHIJKLMNOP1123456789012" "3ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
const QString kMarkB = QStringLiteral("22N0000QRSTUVWXYZABCDEF1123456789012" "3ZYXWVUTSRQPONMLKJIHGFEDCBA98765");
// 128 characters is the length the module accepts; the reply table shows 127 being refused.
const QString kSign = QString(128, QLatin1Char('A'));

// Builds the reply that registers a receipt. The url holds &amp; as XML requires, so the slip
// shows a plain &. The sign is a parameter so that a test can supply one of the wrong length.
QByteArray approval(const QString &sign = kSign)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<A><url>https://check.egais.ru?id=5f0c&amp;dt=2612"
           "281015&amp;cn=0000000000000001</url><sign>" +
           sign.toUtf8() + "</sign><ver>2</ver></A>";
}

// Builds one sale line. The price is in hundredths, so 59990 appears in the document as 599.90; a
// quantity of 1000 is one bottle. An empty mark makes a line that the module must not count as
// alcohol.
ReceiptItem bottle(const QString &code, const QString &barcode, const QString &mark, qint32 price, qint32 quantity)
{
    GoodsRecord goods;
    goods.code = code;
    goods.name = QStringLiteral("Вино ") + code;
    goods.price = CashCurrency(price);
    return ReceiptItem(goods, barcode, mark, CashQuantity(quantity), OT_SALE, 1,
                       QDateTime(QDate(2026, 12, 28), QTime(10, 15)), QString());
}

// Fixture shared by the module tests. The module is declared after the folder, the receipt and the
// peer, so it is destroyed before them; it holds a pointer to the receipt and must not outlive it.
class EgaisModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { start(); }

    // A fresh module (as after a restart) on the same storage folder.
    void start()
    {
        // The new module is built before the assignment destroys the old one, so for a moment both
        // exist; the new one has no storage path yet.
        module = std::make_unique<egais::Module>();
        // The identity and the clock are fixed because both appear in the document, which is
        // compared byte for byte.
        module->setUuidSource([] { return QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"); });
        module->setClock([] { return QDateTime(QDate(2026, 12, 28), QTime(10, 15, 42)); });
        module->setReceipt(&receipt);
        module->setHost(QStringLiteral("127.0.0.1"));
        module->setPort(peer.port());
        module->setKassa(QStringLiteral("00000000000000012345"));
        module->setInn(QStringLiteral("7701234567"));
        module->setKpp(QStringLiteral("770101001"));
        module->setOrganization(QStringLiteral("ООО \"Ромашка\""));
        module->setFsrarId(QStringLiteral("030000123456"));
        // Set last, when the receipt is already attached: the restart test expects the saved slip
        // back in the receipt as soon as start() returns.
        module->setStoragePath(dir.file(QStringLiteral("storage/egais")));
    }

    // Two bottles (the second sold at its price after discounts), a line
    // without a mark, a bottle of quantity 0 and a corrected bottle.
    void fillReceipt()
    {
        // Shift 5, cash number 3 and document 17 reappear in the expected document and slip, so a
        // change here must be made there too.
        receipt.setShiftId(QStringLiteral("5"));
        receipt.setCashNumber(3);
        receipt.setDocumentNumber(17);
        receipt.appendItem(bottle(QStringLiteral("101"), QStringLiteral("4600000000017"), kMarkA, 59990, 1000));
        ReceiptItem discounted = bottle(QStringLiteral("102"), QStringLiteral("4600000000024"), kMarkB, 120000, 1000);
        // The fixed price wins over the goods price: the document must say 999.50, not 1200.00.
        discounted.fixedPrice = CashCurrency(99950);
        receipt.appendItem(discounted);
        receipt.appendItem(bottle(QStringLiteral("103"), QStringLiteral("4600000000031"), QString(), 5000, 2000));
        receipt.appendItem(bottle(QStringLiteral("104"), QStringLiteral("4600000000048"), QStringLiteral("ZEROQTY"), 1000, 0));
        // The corrected bottle takes two lines, the one taken back and its correction, and neither
        // may be reported. With them the receipt has six lines, the count the reply table relies
        // on.
        ReceiptItem corrected = bottle(QStringLiteral("105"), QStringLiteral("4600000000055"), QStringLiteral("TAKENBACK"), 1000, 1000);
        corrected.flags = ReceiptItem::TakenBack;
        receipt.appendItem(corrected);
        ReceiptItem correction = corrected;
        correction.flags = ReceiptItem::CorrectionLine;
        receipt.appendItem(correction);
    }

    // Posts and waits for the reply's signal.
    bool post(bool cancel, const Script &script)
    {
        // The script must be in place before the request goes out, and the spy must be connected
        // before it too, since a signal emitted inside the send call would otherwise be missed.
        peer.script = script;
        QSignalSpy spy(module.get(), cancel ? &egais::Module::signalCancelReplyParsed
                                            : &egais::Module::signalDocumentReplyParsed);
        // A send the module refuses returns at once, without waiting for a signal; success and
        // message then still hold the values of an earlier post.
        if (!(cancel ? module->sendCancel() : module->sendDocument()))
            return false;
        // EXPECT and not ASSERT, because a gtest ASSERT returns void and cannot be used in a
        // function that returns bool. The test for an empty spy below then keeps first() from
        // being called on nothing.
        EXPECT_TRUE(spy.wait(5000));
        if (spy.isEmpty())
            return false;
        success = spy.first().at(0).toBool();
        message = spy.first().at(1).toString();
        return true;
    }

    // The complete expected request body, multipart frame included, for the receipt of
    // fillReceipt(). Just the number and the type vary between sale, refund and cancel. The
    // boundary AyV04a must match the one in the Content-type header, and whitespace counts, since
    // the comparison is exact.
    static QByteArray cheque(const char *number, const char *type)
    {
        return QByteArrayLiteral(
                   "--AyV04a\r\ncontent-disposition: form-data; name=xml_file; filename=cheque.xml\r\n\r\n"
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<ns:Documents xmlns:ck=\"http://fsrar.ru/WEGAIS/ChequeV3\" xmlns:ns=\"http://fsrar.ru/WEGAIS/WB_DOC_SINGLE_01\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:oref=\"http://fsrar.ru/WEGAIS/ClientRef_v2\" "
                   "xmlns:pref=\"http://fsrar.ru/WEGAIS/ProductRef_v2\" Version=\"1.0\">\n"
                   "    <ns:Owner>\n"
                   "        <ns:FSRAR_ID>030000123456</ns:FSRAR_ID>\n"
                   "    </ns:Owner>\n"
                   "    <ns:Document>\n"
                   "        <ns:ChequeV3>\n"
                   "            <ck:Identity>0f8fad5b-d9cb-469f-a165-70867728950e</ck:Identity>\n"
                   "            <ck:Header>\n"
                   "                <ck:Date>2026-12-28T10:15:42</ck:Date>\n"
                   "                <ck:Kassa>00000000000000012345</ck:Kassa>\n"
                   "                <ck:Shift>5</ck:Shift>\n"
                   "                <ck:Number>") +
               number + "</ck:Number>\n                <ck:Type>" + type +
               "</ck:Type>\n"
               "            </ck:Header>\n"
               "            <ck:Content>\n"
               "                <ck:Bottle>\n"
               "                    <ck:Barcode>22N0000ABCDEFGHIJKLMNOP11234567890123ABCDEFGHIJKLMNOPQRSTUVWXYZ01234</ck:Barcode>\n"
               "                    <ck:EAN>4600000000017</ck:EAN>\n"
               "                    <ck:Price>599.90</ck:Price>\n"
               "                </ck:Bottle>\n"
               "                <ck:Bottle>\n"
               "                    <ck:Barcode>22N0000QRSTUVWXYZABCDEF11234567890123ZYXWVUTSRQPONMLKJIHGFEDCBA98765</ck:Barcode>\n"
               "                    <ck:EAN>4600000000024</ck:EAN>\n"
               "                    <ck:Price>999.50</ck:Price>\n"
               "                </ck:Bottle>\n"
               "            </ck:Content>\n"
               "        </ns:ChequeV3>\n"
               "    </ns:Document>\n"
               "</ns:Documents>\n"
               "\r\n--AyV04a--";
    }

    testsupport::ScratchDir dir;
    Receipt receipt{nullptr, 1, nullptr};
    UtmPeer peer;
    std::unique_ptr<egais::Module> module;
    // Arguments of the last reply signal, written by post().
    bool success = false;
    QString message;
};

// Of the six lines two qualify, in receipt order. The returned items carry the net price in their
// goods record, so the second gives 99950 and not the 120000 it was built with.
TEST_F(EgaisModuleTest, AlcoholItemsAreTheMarkedBottlesWithAQuantityAtTheirNetPrice)
{
    fillReceipt();
    EXPECT_EQ(module->alcoholMarks(), (QStringList{kMarkA, kMarkB}));
    const QList<ReceiptItem> items = module->alcoholItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).goods.price.value(), 59990);
    EXPECT_EQ(items.at(1).goods.price.value(), 99950);
}

TEST_F(EgaisModuleTest, DocumentsAreSentByteForByte)
{
    struct Case
    {
        const char *name;
        int receiptType;
        bool cancel;
        const char *number;
        const char *type;
    };
    // A cancel goes out as a return whose number is the receipt's plus 1000000, so 17 becomes
    // 1000017.
    const Case cases[] = {
        {"sale", RT_SALE, false, "17", "Продажа"},
        {"refund", RT_SALE_RETURN, false, "17", "Возврат"},
        {"cancel of a sale", RT_SALE, true, "1000017", "Возврат"},
    };
    fillReceipt();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the registration left by the case before; otherwise sendDocument() would refuse
        // as already registered.
        module->resetState();
        peer.requests.clear();
        receipt.setReceiptType(c.receiptType);
        // A cancel needs a registered sale. That first request is cleared away so that request 0
        // below is the cancel itself.
        if (c.cancel) {
            ASSERT_TRUE(post(false, Script{200, approval()}));
            peer.requests.clear();
        }
        ASSERT_TRUE(post(c.cancel, Script{200, approval()}));
        ASSERT_EQ(peer.requests.size(), 1);
        EXPECT_EQ(peer.body(0), cheque(c.number, c.type));
        // Splitting at the line feed leaves the carriage return on each line, which is why the
        // expected values end in \r.
        const QList<QByteArray> lines = peer.head(0).split('\n');
        EXPECT_EQ(lines.at(0), QByteArray("POST /xml?type=ChequeV3 HTTP/1.1\r"));
        // A count of one catches a header that is sent twice as well as one that is missing.
        for (const QByteArray header : {QByteArray("Host: 127.0.0.1\r"),
                                        QByteArray("Content-type: multipart/form-data, boundary=AyV04a\r"),
                                        QByteArray("Cache-Control: no-cache\r"), QByteArray("Accept: */*\r")})
            EXPECT_EQ(lines.count(header), 1) << header.constData() << "\n" << peer.head(0).constData();
    }
}

// Each reply is judged by four results that must agree: the signal, the stored status, the lines
// left in the receipt and the slip. Status 1 means registered and 0 not registered.
TEST_F(EgaisModuleTest, RepliesDecideTheStatusTheSlipAndTheMessage)
{
    // Shared start of the messages for errors that name no mark; the reply's own text or the
    // network error follows it.
    const QString failure = QStringLiteral("Ошибка при регистрации алкогольной продукции в системе ЕГАИС. Необходимо удалить "
                                           "алкогольную продукцию из чека или аннулировать чек целиком.\nОшибка: ");
    struct Case
    {
        const char *name;
        Script script;
        bool success;
        QString message; // a prefix
        int status;
        int items;
    };
    // Approval needs a sign of full length and a version, even with HTTP status 200. An error
    // naming a mark removes that bottle, so six lines become five. With two error elements the
    // last one is shown. The 203 of the empty 404 reply is Qt's ContentNotFoundError, not an HTTP
    // status.
    const Case cases[] = {
        {"approved", {200, approval()}, true, QStringLiteral("Получено одобрение от ЕГАИС"), 1, 6},
        {"127-character sign", {200, approval(QString(127, QLatin1Char('A')))}, false,
         QStringLiteral("Получен отказ от ЕГАИС"), 0, 6},
        {"no version", {200, "<A><url>u</url><sign>" + kSign.toUtf8() + "</sign></A>"}, false,
         QStringLiteral("Получен отказ от ЕГАИС"), 0, 6},
        {"error naming a mark",
         {500, "<?xml version=\"1.0\"?><A><error>Mark refused: barcode=" + kMarkB.toUtf8() + ", not for sale</error></A>"},
         false, QStringLiteral("Отказано в регистрации товара:\nВино 102\n с кодом 4600000000024.\nТовар удалён из чека."), 0, 5},
        {"error without a mark", {500, "<A><error>first</error><error>Неверный формат</error></A>"}, false,
         failure + QStringLiteral("Неверный формат."), 0, 6},
        {"HTTP error without body", {404, QByteArray()}, false, failure + QStringLiteral("(203) "), 0, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The receipt is rebuilt for each case because a refusal that names a mark deletes a line
        // from it.
        receipt.reset();
        fillReceipt();
        module->resetState();
        ASSERT_TRUE(post(false, c.script));
        EXPECT_EQ(success, c.success);
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_EQ(module->storage().status(), c.status);
        EXPECT_EQ(module->isDocumentRegistered(), c.status != 0);
        EXPECT_EQ(module->isWaitingForAnswer(), false);
        EXPECT_EQ(receipt.itemCount(), c.items);
        EXPECT_EQ(receipt.egaisSlipText().isEmpty(), !c.success);
        // The stored slip must equal the receipt's in failures too, where both are empty.
        EXPECT_EQ(module->storage().slipText(), receipt.egaisSlipText());
    }
}

// Pins the whole slip text. The address from the reply appears twice, once inside the qrcode tag
// and once as plain text, with its &amp; decoded to &.
TEST_F(EgaisModuleTest, TheApprovedSlipCarriesTheShopTheReceiptAndTheReply)
{
    fillReceipt();
    ASSERT_TRUE(post(false, Script{200, approval()}));
    EXPECT_EQ(receipt.egaisSlipText(),
              QStringLiteral("<center>ООО \"Ромашка\"\n"
                             "ИНН: 7701234567 КПП: 770101001\n"
                             "Касса: 3 Смена: 5\n"
                             "Чек: 17 Дата: 28-12-2026 10:15\n \n"
                             "<qrcode>https://check.egais.ru?id=5f0c&dt=2612281015&cn=0000000000000001</qrcode>\n"
                             "https://check.egais.ru?id=5f0c&dt=2612281015&cn=0000000000000001\n \n") +
                  kSign + QStringLiteral("\n"));
}

TEST_F(EgaisModuleTest, ASilentTransportModuleEndsInTheNetworkErrorAfterTheTransferTimeOut)
{
    fillReceipt();
    // 200 ms is far below the 5 seconds post() waits, so the module's own limit must end the
    // request.
    module->setTransferTimeout(200);
    ASSERT_TRUE(post(false, Script{200, QByteArray(), true}));
    EXPECT_FALSE(success);
    // 5 is Qt's OperationCanceledError, the code an aborted request reports.
    EXPECT_TRUE(message.contains(QStringLiteral("\nОшибка: (5) "))) << message.toStdString();
    EXPECT_EQ(module->storage().status(), 0);
    EXPECT_FALSE(module->isWaitingForAnswer());
}

TEST_F(EgaisModuleTest, ADrippingTransportModuleIsCutAtTheWholeRequestsBound)
{
    fillReceipt();
    // With a byte every 100 ms the peer is never quiet for 600 ms, so only a limit on the whole
    // request can end this one.
    module->setTransferTimeout(600);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(post(false, Script{200, QByteArray(), false, 100}));
    // The lower bound shows that the request was not cut early; it allows 50 ms of timer tolerance
    // below the 600.
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_LT(clock.elapsed(), 2500) << "a byte every 100 ms never lets the silence limit run out";
    EXPECT_FALSE(success);
    EXPECT_TRUE(message.contains(QStringLiteral("\nОшибка: (5) "))) << message.toStdString();
    EXPECT_EQ(module->storage().status(), 0);
    EXPECT_FALSE(module->isWaitingForAnswer()) << "the next post may go";
}

// A module that floods, or sends a bomb of 32 MiB in some 100 KiB of gzip:
// the reply is cut at the module's own cap (the bomb is never inflated),
// and the log holds only the start of it and its size.
TEST_F(EgaisModuleTest, AFloodOrACompressionBombStopsAtTheCapAndOnlyItsStartIsLogged)
{
    const QByteArray bomb = testsupport::gzipBomb(32ll * 1024 * 1024, "<A><error>");
    // The packed bomb must fit under the cap, or the case would test the size limit again instead
    // of the handling of compressed data.
    ASSERT_LT(bomb.size(), egais::Module::kMaxAnswerBytes);
    // The two floods are cut and end in an error that names the cap of 262144 bytes. The bomb
    // arrives whole and is refused as an ordinary reply that is no approval. The logged size is
    // the announced one for the 128 MiB case and the packed one for the bomb; -1 skips that check,
    // as an endless reply has no size to give.
    const struct
    {
        const char *name;
        testsupport::HttpAnswer answer;
        const char *message;
        qint64 logged; // the size the log gives
    } cases[] = {
        {"endless", testsupport::misbehaving::huge(-1), "\nОшибка: (5) The reply passed 262144 bytes", -1},
        {"announced 128 MiB", testsupport::misbehaving::huge(128ll * 1024 * 1024),
         "\nОшибка: (5) The reply passed 262144 bytes", 128ll * 1024 * 1024},
        {"gzip bomb",
         testsupport::HttpAnswer{200, {}, {{"Content-Encoding", "gzip"}, {"Content-Type", "text/xml"}}, bomb},
         "Получен отказ от ЕГАИС", bomb.size()},
    };
    fillReceipt();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a peer of its own in place of the fixture's, so the module's port is set
        // again every time.
        testsupport::HttpPeer utm;
        utm.answerOthers(c.answer);
        module->setPort(utm.port());
        module->resetState();
        // A capture per case keeps the count of answer lines at one.
        LogCapture log;
        QSignalSpy spy(module.get(), &egais::Module::signalDocumentReplyParsed);
        ASSERT_TRUE(module->sendDocument());
        ASSERT_TRUE(spy.wait(8000));
        EXPECT_FALSE(spy.first().at(0).toBool());
        EXPECT_TRUE(spy.first().at(1).toString().contains(QString::fromUtf8(c.message)))
            << spy.first().at(1).toString().toStdString();
        EXPECT_FALSE(module->isWaitingForAnswer());
        const QStringList answers = log.matching({QStringLiteral("EGAIS answer: ")});
        ASSERT_EQ(answers.size(), 1) << log.text().left(2000).toStdString();
        if (c.logged >= 0)
            EXPECT_TRUE(answers.first().endsWith(QStringLiteral("(%1 bytes)").arg(c.logged)))
                << answers.first().right(100).toStdString();
        // The replies reach hundreds of kilobytes, so a line below 8192 characters cannot hold a
        // whole flood.
        for (const QString &line : log.lines())
            EXPECT_LT(line.size(), 8192) << "a log line carries the reply";
    }
}

// Follows the status from 0 to 1 on approval, still 1 after a refused cancel, then 3 after an
// accepted one. A refused cancel can therefore be repeated, while an accepted one cannot.
TEST_F(EgaisModuleTest, CancelMovesTheStatusAndARefusalLeavesItRegistered)
{
    fillReceipt();
    EXPECT_FALSE(module->sendCancel()) << "nothing registered to cancel";
    ASSERT_TRUE(post(false, Script{200, approval()}));
    EXPECT_FALSE(module->sendDocument()) << "already registered";

    ASSERT_TRUE(post(true, Script{500, "<A><error>Чек не найден</error></A>"}));
    EXPECT_FALSE(success);
    EXPECT_EQ(module->storage().status(), 1);

    ASSERT_TRUE(post(true, Script{200, approval()}));
    EXPECT_TRUE(success);
    EXPECT_EQ(module->storage().status(), 3);
    EXPECT_FALSE(module->sendCancel());
    // The document and two cancels reached the peer; the three calls that returned false posted
    // nothing.
    EXPECT_EQ(peer.requests.size(), 3);
}

TEST_F(EgaisModuleTest, AfterARestartARegisteredReceiptIsNotPostedAgainAndKeepsItsSlip)
{
    fillReceipt();
    ASSERT_TRUE(post(false, Script{200, approval()}));
    const QString slip = receipt.egaisSlipText();
    // Emptied so that a slip found after the restart can only have come from storage.
    receipt.setEgaisSlip(QString());
    start();
    EXPECT_EQ(receipt.egaisSlipText(), slip);
    EXPECT_TRUE(module->isDocumentRegistered());
    EXPECT_FALSE(module->sendDocument());
    // Gives a post sent by mistake time to arrive before the requests are counted.
    testsupport::idleFor(50);
    EXPECT_EQ(peer.requests.size(), 1);
    // The reset must also reach the disk: the next module on the same folder starts unregistered
    // and without a slip.
    module->resetState();
    start();
    EXPECT_FALSE(module->isDocumentRegistered());
    EXPECT_EQ(receipt.egaisSlipText(), QString());
}

// Covers three refusals that differ in what the caller sees. Without alcohol there is only a log
// line and no signal; with a bad Kassa value the signal reports failure; during an open request
// the call just returns false.
TEST_F(EgaisModuleTest, PostsThatCannotBeMadeSendNothing)
{
    LogCapture log;
    // Only a bottle of quantity 0.
    receipt.appendItem(bottle(QStringLiteral("104"), QStringLiteral("4600000000048"), kMarkA, 1000, 0));
    QSignalSpy document(module.get(), &egais::Module::signalDocumentReplyParsed);
    EXPECT_FALSE(module->sendDocument());
    EXPECT_EQ(log.matching({QStringLiteral("Алкогольные товары в чеке не найдены.")}).size(), 1) << log.text().toStdString();
    EXPECT_TRUE(document.isEmpty());

    receipt.reset();
    fillReceipt();
    module->setKassa(QString());
    EXPECT_FALSE(module->sendDocument());
    // Checked without running the event loop, so the failure signal must come from within
    // sendDocument().
    ASSERT_EQ(document.size(), 1);
    EXPECT_EQ(document.first().at(0).toBool(), false);
    EXPECT_EQ(document.first().at(1).toString(),
              QStringLiteral("Выполнение запроса невозможно: некорректный заводской номер ККМ."));

    module->setKassa(QStringLiteral("1"));
    // A peer that never answers keeps the first post open, which the one-at-a-time check needs.
    peer.script.silent = true;
    EXPECT_TRUE(module->sendDocument());
    EXPECT_TRUE(module->isWaitingForAnswer());
    EXPECT_FALSE(module->sendDocument()) << "one post at a time";
    testsupport::waitFor([&] { return peer.requests.size() == 1; }, 2000);
    EXPECT_EQ(peer.requests.size(), 1);
    // The pause lets a wrongly sent second post arrive. The total of one also proves that the two
    // earlier refusals sent nothing.
    testsupport::idleFor(50);
    EXPECT_EQ(peer.requests.size(), 1);
}

TEST(EgaisModule, ManufacturerBarcodesAreWholeCodesOfEightTwelveThirteenOrFourteenDigits)
{
    for (const char *code : {"46000001", "460000000001", "4600000000017", "04600000000017"})
        EXPECT_TRUE(egais::Module::isManufacturerBarcode(QString::fromLatin1(code))) << code;
    // These have 7, 9 and 15 digits, then 14 characters with a letter at the end, then nothing.
    // The fourth has a permitted length, so length alone is not enough; the third shows that a
    // valid code inside a longer one does not count.
    for (const char *code : {"4600001", "460000000", "046000000000171", "4600000000017a", ""})
        EXPECT_FALSE(egais::Module::isManufacturerBarcode(QString::fromLatin1(code))) << code;
}

TEST(EgaisStorage, KeepsStatusAsAnUnsignedByteAndRefusesANewerRecord)
{
    testsupport::ScratchDir dir;
    const QString folder = dir.file(QStringLiteral("egais"));
    {
        // The inner block destroys this storage before the next one opens the folder, so the
        // values must come from disk.
        egais::Storage storage;
        storage.open(folder);
        // 200 lies above 127: kept as a signed byte it would read back as -56.
        storage.setStatus(200);
        storage.setSlipText(QStringLiteral("Чек: 1"));
    }
    {
        egais::Storage storage;
        EXPECT_TRUE(storage.open(folder));
        EXPECT_EQ(storage.status(), 200);
        EXPECT_EQ(storage.slipText(), QStringLiteral("Чек: 1"));
        QByteArray bytes;
        QDataStream file(&bytes, QIODevice::WriteOnly), digest(&bytes, QIODevice::WriteOnly);
        EXPECT_FALSE(storage.readPayload(file, digest, egais::Storage::kVersion + 1));
        // The reset must be lasting, so a third storage on the same folder has to see status 0 and
        // no slip.
        EXPECT_TRUE(storage.reset());
    }
    egais::Storage storage;
    storage.open(folder);
    EXPECT_EQ(storage.status(), 0);
    EXPECT_EQ(storage.slipText(), QString());
}

} // namespace

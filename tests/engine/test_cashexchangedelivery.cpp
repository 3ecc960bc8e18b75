// The main road of a delivery end to end: the back office calls the desk's
// notify service with "newData", the goods file is fetched from its file
// server, checked, parsed and activated between receipts, and the next scan
// sells the new product.

#include "enginefixture.h"

#include "core/filebackend.h"
#include "datafilewriter/datafilewriter.h"
#include "exchange/basemessage.h"
#include "exchange/exchangemodule.h"
#include "fileserver.h"
#include "notifycaller.h"

#include <QTcpServer>

#include <cerrno>
#include <fcntl.h>
#include <future>

namespace {

using backoffice::NotifyCaller;

class ExchangeDeliveryTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(files.start());
        QTcpServer probe; // a free port for the notify service
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
        probe.close();
        // Loop-back presented as a multicast-capable interface.
        exchange::Module &exchange = cash->exchangeModule();
        exchange.setInterfaceAddresses([] { return QStringList{QStringLiteral("127.0.0.1")}; });
        exchange.setMulticastListenPort(0);
        exchange.setLocalServerPort(port);
        ASSERT_TRUE(exchange.startListen());
        ASSERT_TRUE(testsupport::waitFor([&] { return exchange.notifyServer().isRunning(); }, 3000));
    }
    void TearDown() override
    {
        cash->exchangeModule().stop();
        EngineFixture::TearDown();
    }

    static QString newBarcode() { return ean13(QStringLiteral("460999888777")); }

    // A goods file with the new product, served under its token.
    void offerGoods(const QByteArray &token)
    {
        const QVariantMap goods{{QStringLiteral("kind"), QStringLiteral("goods")},
                                {QStringLiteral("goods"),
                                 QVariantList{QVariantMap{
                                     {QStringLiteral("code"), QStringLiteral("8008")},
                                     {QStringLiteral("name"), QStringLiteral("Квас 1,5 л")},
                                     {QStringLiteral("prices"), QVariantList{QVariantMap{{QStringLiteral("price"), 9900}}}},
                                     {QStringLiteral("vat"), 2000},
                                     {QStringLiteral("barcodes"),
                                      QVariantList{QVariantMap{{QStringLiteral("barcode"), newBarcode()},
                                                               {QStringLiteral("factor"), 1}}}}}}}};
        int kind = -1;
        QString error;
        const QByteArray payload = DataFileWriter::payload(goods, &kind, &error);
        ASSERT_FALSE(payload.isEmpty()) << error.toStdString();
        files.serveFile(QString::fromLatin1(token), DataFileWriter::container(payload, QStringLiteral("srv-goods")));
    }
    // The back office's call, made off the engine's thread while it runs.
    QByteArray announce(const QByteArray &token)
    {
        auto reply = std::async(std::launch::async, [this, token] {
            return NotifyCaller(QStringLiteral("http://127.0.0.1:%1").arg(port), 10)
                .call(NotifyCaller::newFile("newData", "127.0.0.1", files.port(), token));
        });
        while (reply.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return reply.get().message;
    }
    bool sellsNewProduct() { return cash->productCode(newBarcode()); }

    backoffice::FileServer files;
    quint16 port = 0;
};

TEST_F(ExchangeDeliveryTest, ADeliveredGoodsFileSellsAtTheNextScan)
{
    offerGoods("goods-1");
    EXPECT_EQ(announce("goods-1"), exchange::NewDataReceiveSuccessMessage(QStringLiteral("srv-goods")).toXml());
    ASSERT_TRUE(testsupport::waitFor(
        [this] {
            settle();
            return cash->catalogue()->productByCode(QStringLiteral("8008")).goods.code == QLatin1String("8008");
        },
        5000));
    EXPECT_TRUE(sellsNewProduct());
    EXPECT_TRUE(itemCodes().contains(QStringLiteral("8008")));
}

// No file whose path holds the part can be made: a record store there
// cannot be saved.
class RefusingStore : public FileBackend
{
public:
    explicit RefusingStore(const QString &part) : m_part(part) {}
    int open(const QString &path, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) && path.contains(m_part)) {
            errno = EACCES;
            return -1;
        }
        return FileBackend::open(path, flags, mode);
    }

private:
    QString m_part;
};

// The back office hears of a failure and sends the file again; nothing of
// it sells meanwhile.
TEST_F(ExchangeDeliveryTest, ADeliveryThatCannotBeKeptIsAFailureAndNotUsed)
{
    offerGoods("goods-3");
    RefusingStore refusing(QStringLiteral("/exchange/delivered/"));
    FileBackend *previous = FileBackend::install(&refusing);
    const QByteArray reply = announce("goods-3");
    FileBackend::install(previous);
    EXPECT_TRUE(reply.contains("generalFailure")) << reply.constData();
    EXPECT_TRUE(reply.contains(QStringLiteral("Не удалось сохранить сведения о полученном файле").toUtf8()))
        << reply.constData();
    settle();
    EXPECT_TRUE(cash->dataFilesQueue().isEmpty());
    EXPECT_FALSE(sellsNewProduct());
}

// Told it arrived, the file must be used some time: parsed but not recorded
// as the goods in use it is not activated (the restart would bring the old
// goods back), and the next start takes it up.
TEST_F(ExchangeDeliveryTest, AFileNotRecordedAsInUseWaitsForTheNextStart)
{
    offerGoods("goods-4");
    RefusingStore refusing(QStringLiteral("/exchange/exchange_"));
    FileBackend *previous = FileBackend::install(&refusing);
    EXPECT_EQ(announce("goods-4"), exchange::NewDataReceiveSuccessMessage(QStringLiteral("srv-goods")).toXml());
    EXPECT_TRUE(testsupport::waitFor(
        [this] {
            settle();
            return logText().contains(QStringLiteral("is not put in use: it could not be recorded"));
        },
        5000))
        << logText().right(3000).toStdString();
    FileBackend::install(previous);
    settle();
    EXPECT_FALSE(sellsNewProduct()) << "activated though a restart would not find it";

    cash->exchangeModule().stop();
    ASSERT_NO_FATAL_FAILURE(startEngine());
    ASSERT_TRUE(testsupport::waitFor(
        [this] {
            settle();
            return cash->catalogue()->productByCode(QStringLiteral("8008")).goods.code == QLatin1String("8008");
        },
        5000))
        << logText().right(3000).toStdString();
    EXPECT_TRUE(sellsNewProduct());
    EXPECT_TRUE(cash->exchangeModule().waitingDeliveries().isEmpty());
    EXPECT_TRUE(cash->exchangeModule().baseDataFilename().contains(QStringLiteral("goods-4")));
}

TEST_F(ExchangeDeliveryTest, AnOpenReceiptMakesTheDeliveryWaitForTheClose)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    offerGoods("goods-2");
    EXPECT_EQ(announce("goods-2"), exchange::NewDataReceiveSuccessMessage(QStringLiteral("srv-goods")).toXml());
    settle();
    EXPECT_EQ(cash->dataFilesQueue().size(), 1) << "waits while the receipt holds items";
    EXPECT_NE(cash->catalogue()->productByCode(QStringLiteral("8008")).goods.code, QStringLiteral("8008"));

    cash->endReceiptDone();
    ASSERT_TRUE(testsupport::waitFor(
        [this] {
            settle();
            return cash->catalogue()->productByCode(QStringLiteral("8008")).goods.code == QLatin1String("8008");
        },
        5000));
    EXPECT_TRUE(cash->dataFilesQueue().isEmpty());
    EXPECT_TRUE(sellsNewProduct());
}

} // namespace

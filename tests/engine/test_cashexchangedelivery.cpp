// The main road of a delivery end to end: the back office calls the desk's
// notify service with "newData", the goods file is fetched from its file
// server, checked, parsed and activated between receipts, and the next scan
// sells the new product.

#include "enginefixture.h"

#include "datafilewriter/datafilewriter.h"
#include "exchange/basemessage.h"
#include "exchange/exchangemodule.h"
#include "fileserver.h"
#include "notifycaller.h"

#include <QTcpServer>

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

// The loyalty-proxy client against the generated service on loopback:
// every operation's action and answer, Cyrillic texts both ways, and the
// peer's refusals, faults and silence.
#include "loyalty/client.h"

#include "iloyalproxyservice.h"
#include "soap/servicenamespaces.h"

#include <gtest/gtest.h>

using backoffice::ILoyalProxyService;

namespace {

class LoyaltyServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        client.setUrl(QString::fromStdString(service.endpoint()));
        client.setDeviceGuid(QStringLiteral("КАССА-1"));
        client.setConnTimeout(2000);
        client.setSendTimeout(2000);
        client.setRecvTimeout(2000);
    }

    ILoyalProxyService service;
    loyalty::Client client;
};

TEST_F(LoyaltyServiceTest, EveryOperationIsAnsweredUnderItsAction)
{
    ILoyalProxyService::Script script;
    script.rouletteValue = 750;
    script.rouletteChequeText = "Рулетка";
    script.activePoint = 12000;
    script.pointToPay = 5000;
    script.discountValue = 10;
    script.refusedGiftCards = {"ПОДАРОК-2"};
    script.balanceFio = "Сидорова Анна";
    service.setScript(script);

    loyalty::PingResponse ping;
    EXPECT_EQ(client.ping(loyalty::PingRequest(), ping), 0) << client.lastError().toStdString();
    loyalty::BalanceInfoResponse balance;
    EXPECT_EQ(client.getBalanceInfo(loyalty::BalanceInfoRequest(), balance), 0);
    EXPECT_EQ(balance.fio, QStringLiteral("Сидорова Анна"));
    loyalty::NewBarcodeForDiscountResponse barcode;
    EXPECT_EQ(client.getNewBarcodeForDiscount(loyalty::NewBarcodeForDiscountRequest(), barcode), 0);
    EXPECT_EQ(barcode.barcode, QStringLiteral("9900000000017"));
    loyalty::DiscountByBarcodeResponse discount;
    EXPECT_EQ(client.getDiscountByBarcode(loyalty::DiscountByBarcodeRequest(), discount), 0);
    EXPECT_EQ(discount.value, 10);
    loyalty::RouletteSalePercentResponse roulette;
    EXPECT_EQ(client.getRouletteSalePercent(loyalty::RouletteSalePercentRequest(), roulette), 0);
    EXPECT_EQ(roulette.value, 750);
    EXPECT_EQ(roulette.chequeText, QStringLiteral("Рулетка"));
    loyalty::AvaliablePointResponse points;
    EXPECT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), points), 0);
    EXPECT_EQ(points.pointToPay, CashCurrency(5000));
    loyalty::TryToPayByPointsRequest tryRequest;
    tryRequest.pointForPay = CashCurrency(8000);
    loyalty::TryToPayByPointsResponse tried;
    EXPECT_EQ(client.getTryToPayByPoints(tryRequest, tried), 0);
    EXPECT_EQ(tried.pointToPay, CashCurrency(5000));
    loyalty::PayByPointsCommitResponse committed;
    EXPECT_EQ(client.payByPointsCommit(loyalty::PayByPointsCommitRequest(), committed), 0);
    loyalty::MaxQtyFixingSaleRequest fix;
    fix.goods = {{QStringLiteral("1001"), CashQuantity(2000), 3}};
    loyalty::MaxQtyFixingSaleResponse fixed;
    EXPECT_EQ(client.maxQtyFixingSale(fix, fixed), 0);
    ASSERT_EQ(fixed.goods.size(), 1);
    EXPECT_EQ(fixed.goods[0].code, QStringLiteral("1001"));
    EXPECT_EQ(fixed.goods[0].saleIdd, 3);
    loyalty::MaxQtyFixingSaleCommitResponse fixCommitted;
    EXPECT_EQ(client.maxQtyFixingSaleCommit(loyalty::MaxQtyFixingSaleCommitRequest(), fixCommitted), 0);
    loyalty::CanAddGiftCardRequest can;
    can.giftCard = QStringLiteral("ПОДАРОК-2");
    loyalty::CanAddGiftCardResponse canAnswer;
    EXPECT_EQ(client.canAddGiftCard(can, canAnswer), 0);
    EXPECT_EQ(canAnswer.result.giftCard, QStringLiteral("ПОДАРОК-2"));
    EXPECT_FALSE(canAnswer.result.isSuccess);
    loyalty::AddGiftCardsRequest add;
    add.giftCards = {{QStringLiteral("5001"), QStringLiteral("ПОДАРОК-1")}, {QStringLiteral("5001"), QStringLiteral("ПОДАРОК-2")}};
    loyalty::AddGiftCardsResponse added;
    EXPECT_EQ(client.addGiftCards(add, added), 0);
    ASSERT_EQ(added.results.size(), 2);
    EXPECT_TRUE(added.results[0].isSuccess);
    EXPECT_FALSE(added.results[1].isSuccess);

    const std::vector<std::string> operations{"Ping", "GetBalanceInfo", "GetNewBarcodeForDiscount",
                                              "GetDiscountByBarcode", "GetRouletteSalePercent", "GetAvaliablePoint",
                                              "GetTryToPayByPoints", "PayByPointsCommit", "MaxQtyFixingSale",
                                              "MaxQtyFixingSaleCommit", "CanAddGiftCard", "AddGiftCards"};
    EXPECT_EQ(service.operations(), operations);
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), operations.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].action,
                  std::string(soapservices::kLoyaltyProxyNamespace) + "ILoyalProxyService/" + operations[i]);
        EXPECT_NE(requests[i].bytes.find("Content-Type: application/soap+xml; charset=utf-8"), std::string::npos);
    }
    EXPECT_EQ(requests[1].value("lx:DeviceGuid"), "КАССА-1");
    EXPECT_EQ(requests[10].value("lx:GiftCard"), "ПОДАРОК-2");
}

TEST_F(LoyaltyServiceTest, RefusalsFaultsAndSilenceFail)
{
    ILoyalProxyService::Script script;
    script.behaviours = {{"GetDiscountByBarcode", ILoyalProxyService::Behaviour::Refuse},
                         {"GetRouletteSalePercent", ILoyalProxyService::Behaviour::Fault},
                         {"Ping", ILoyalProxyService::Behaviour::Silence}};
    script.refusal = "Штрихкод уже использован";
    service.setScript(script);
    loyalty::DiscountByBarcodeResponse discount;
    EXPECT_EQ(client.getDiscountByBarcode(loyalty::DiscountByBarcodeRequest(), discount), 3);
    EXPECT_EQ(client.lastError(), QStringLiteral("Штрихкод уже использован"));
    loyalty::RouletteSalePercentResponse roulette;
    EXPECT_EQ(client.getRouletteSalePercent(loyalty::RouletteSalePercentRequest(), roulette), 2);
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("Scripted fault"))) << client.lastError().toStdString();
    client.setRecvTimeout(300);
    loyalty::PingResponse ping;
    EXPECT_EQ(client.ping(loyalty::PingRequest(), ping), 2);
    EXPECT_EQ(client.lastError().toStdString(), "Сервер не ответил вовремя");
    service.release();
}

} // namespace

// The loyalty-proxy client against raw loopback peers: the request bodies
// of every operation, the reading rules of the answers, the response
// check, the transport failures and the connection settings.
#include "loyalty/client.h"
#include "loyalty/soapproxy.h"

#include "loyaltytestsupport.h"
#include "rawtcppeer.h"
#include "support/compressionbomb.h"
#include "support/heldrootstore.h"
#include "support/logcapture.h"
#include "support/misbehavingpeer.h"
#include "support/testpki.h"
#include "support/tlspeer.h"

#include "platform/rootcertificates.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using backoffice::RawTcpPeer;
using namespace loyaltytest;

namespace {

// Carries milliseconds, which the requests must write as .123.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
// The same moment without milliseconds; the requests still write three digits, .000.
const QDateTime kWholeSecond(QDate(2024, 3, 5), QTime(14, 7, 9));

// A client wired to a loopback peer that records the requests and plays back whatever answer a
// test sets. The tests thus see both sides: the bytes that left and what the client made of the
// reply.
class LoyaltyClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because the URL needs the port that the peer gets on starting.
        ASSERT_TRUE(peer.start());
        client.setUrl(QStringLiteral("http://127.0.0.1:%1/LoyaltyProxy/Service.svc").arg(peer.port()));
        client.setDeviceGuid(QStringLiteral("POS-7"));
        // Set after setUrl, which leaves the client at waits of 30, 10 and 10 s; two seconds each
        // keep a failing test short.
        client.setConnTimeout(2000);
        client.setSendTimeout(2000);
        client.setRecvTimeout(2000);
    }

    // Declared before the client and so destroyed after it: the peer is still there when the
    // client goes.
    RawTcpPeer peer;
    loyalty::Client client;
};

// --- request bodies ---------------------------------------------------------

struct RequestCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    // Fills one request record, sends it through the given client and returns the client's result
    // code.
    std::function<int(loyalty::Client &)> call;
    // What stands between the SOAP Body tags, byte for byte; the envelope around it is not
    // compared.
    QByteArray body;
};

// The smallest request: nothing but the Client block. Other tests use it too, as a quick way to
// make one call.
int ping(loyalty::Client &c)
{
    loyalty::PingRequest r;
    loyalty::PingResponse out;
    return c.ping(r, out);
}

// The keys go in as b, a and are expected on the wire as a, b: the order is that of the keys, not
// of insertion.
int pingWithInfos(loyalty::Client &c)
{
    loyalty::PingRequest r;
    r.additionalInfo.insert(QStringLiteral("b"), QStringLiteral("Значение"));
    r.additionalInfo.insert(QStringLiteral("a"), QStringLiteral("1"));
    loyalty::PingResponse out;
    return c.ping(r, out);
}

// The request without cards. An empty card list is written as a nil Cards element, while a missing
// discount card is still a CardDto with an empty CardTemplate. The amount is negative to show that
// the sign survives.
int balance(loyalty::Client &c)
{
    loyalty::BalanceInfoRequest r;
    r.chequeNum = QStringLiteral("17");
    r.chequeDate = kWholeSecond;
    r.chequeAmount = CashCurrency(-150);
    loyalty::BalanceInfoResponse out;
    return c.getBalanceInfo(r, out);
}

// The counterpart with both kinds of card filled. Each string in the list becomes a CardDto of its
// own in list order, and the Cyrillic template must pass as UTF-8.
int balanceWithCards(loyalty::Client &c)
{
    loyalty::BalanceInfoRequest r;
    r.cards = QStringList{QStringLiteral("Карта-1"), QStringLiteral("2")};
    r.chequeNum = QStringLiteral("17");
    r.chequeDate = kWhen;
    r.chequeAmount = CashCurrency(10000);
    r.discountCard = QStringLiteral("7000123456781234");
    loyalty::BalanceInfoResponse out;
    return c.getBalanceInfo(r, out);
}

// The allowed prefix is left alone and appears as 99 in the expected body, so this case also fixes
// the record's default.
int newBarcode(loyalty::Client &c)
{
    loyalty::NewBarcodeForDiscountRequest r;
    r.period = 30;
    r.value = 500;
    loyalty::NewBarcodeForDiscountResponse out;
    return c.getNewBarcodeForDiscount(r, out);
}

// With the prefix cleared the element is still written, as 0 and not as an empty element. Period
// and value are left unset and go out as 0 as well.
int newBarcodeNoPrefix(loyalty::Client &c)
{
    loyalty::NewBarcodeForDiscountRequest r;
    r.allowedPrefix.clear();
    loyalty::NewBarcodeForDiscountResponse out;
    return c.getNewBarcodeForDiscount(r, out);
}

// The flag true is written as 1, not as the word true.
int discountByBarcode(loyalty::Client &c)
{
    loyalty::DiscountByBarcodeRequest r;
    r.barcode = QStringLiteral("9900000000017");
    r.deactivate = true;
    loyalty::DiscountByBarcodeResponse out;
    return c.getDiscountByBarcode(r, out);
}

// Date and amount are the only fields filled here; the device GUID in the body comes from the
// client's own setting.
int roulette(loyalty::Client &c)
{
    loyalty::RouletteSalePercentRequest r;
    r.chequeAmount = CashCurrency(123456);
    r.date = kWhen;
    loyalty::RouletteSalePercentResponse out;
    return c.getRouletteSalePercent(r, out);
}

// A template because the point requests are separate record types that merely share these field
// names. The values are thus equal in the bodies of all the point cases, and what differs between
// those bodies is the operation itself.
template <typename R>
void fillPoints(R &r)
{
    r.chequeAmount = CashCurrency(25000);
    r.chequeNum = QStringLiteral("42");
    r.date = kWhen;
    r.discountAmount = CashCurrency(1250);
    r.discountCard = QStringLiteral("7000123456781234");
}

int availablePoint(loyalty::Client &c)
{
    loyalty::AvaliablePointRequest r;
    fillPoints(r);
    loyalty::AvaliablePointResponse out;
    return c.getAvaliablePoint(r, out);
}

// The points to spend follow the discount card in the expected body, so the common fields stay in
// one piece ahead of them.
int tryToPay(loyalty::Client &c)
{
    loyalty::TryToPayByPointsRequest r;
    fillPoints(r);
    r.pointForPay = CashCurrency(5000);
    loyalty::TryToPayByPointsResponse out;
    return c.getTryToPayByPoints(r, out);
}

// Goods codes are strings in the record and numbers on the wire. "00123" loses its zeros and goes
// as 123, "ABC" is no number and goes as 0, and 4294967396, which is 2^32 + 100, must go whole:
// cut to 32 bits it would become 100.
int payCommit(loyalty::Client &c)
{
    loyalty::PayByPointsCommitRequest r;
    fillPoints(r);
    r.goods = {{QStringLiteral("00123"), CashCurrency(8990), CashQuantity(2000)},
               {QStringLiteral("ABC"), CashCurrency(100), CashQuantity(1500)},
               {QStringLiteral("4294967396"), CashCurrency(1), CashQuantity(1)}};
    loyalty::PayByPointsCommitResponse out;
    return c.payByPointsCommit(r, out);
}

// An empty goods list is written as a typed array with nothing in it. Gift cards differ: there an
// empty list becomes nil, see addNoCards.
int payCommitNoGoods(loyalty::Client &c)
{
    loyalty::PayByPointsCommitRequest r;
    fillPoints(r);
    loyalty::PayByPointsCommitResponse out;
    return c.payByPointsCommit(r, out);
}

// Each line carries its own SaleIdd next to code and quantity. The second code is again beyond 32
// bits and has to arrive undamaged.
int maxQty(loyalty::Client &c)
{
    loyalty::MaxQtyFixingSaleRequest r;
    r.chequeIdd = QStringLiteral("42");
    r.date = kWhen;
    r.discountCard = QStringLiteral("7000123456781234");
    r.goods = {{QStringLiteral("1001"), CashQuantity(3000), 1}, {QStringLiteral("4294967396"), CashQuantity(500), 2}};
    loyalty::MaxQtyFixingSaleResponse out;
    return c.maxQtyFixingSale(r, out);
}

// No discount card is set, and the body still has the DiscountCard element with an empty
// CardTemplate.
int maxQtyCommit(loyalty::Client &c)
{
    loyalty::MaxQtyFixingSaleCommitRequest r;
    r.chequeIdd = QStringLiteral("42");
    loyalty::MaxQtyFixingSaleCommitResponse out;
    return c.maxQtyFixingSaleCommit(r, out);
}

// The cheque data come from the client's own setChequeInfo, not from the request record. The
// number 4294967295 is the largest unsigned 32-bit value; treated as signed anywhere on the way,
// it would be written as -1.
int canAdd(loyalty::Client &c)
{
    c.setChequeInfo(4294967295u, QStringLiteral("guid-1"), kWholeSecond);
    loyalty::CanAddGiftCardRequest r;
    r.code = QStringLiteral("9876543210123");
    r.giftCard = QStringLiteral("ПОДАРОК-1");
    loyalty::CanAddGiftCardResponse out;
    return c.canAddGiftCard(r, out);
}

// The second code, "x", is not a number and goes out as 0, by the same rule as for goods codes.
int addCards(loyalty::Client &c)
{
    c.setChequeInfo(1234, QStringLiteral("guid-1"), kWhen);
    loyalty::AddGiftCardsRequest r;
    r.giftCards = {{QStringLiteral("5001"), QStringLiteral("GC1")}, {QStringLiteral("x"), QStringLiteral("GC2")}};
    loyalty::AddGiftCardsResponse out;
    return c.addGiftCards(r, out);
}

// Without cards the GiftCards element stays in the body but is nil.
int addNoCards(loyalty::Client &c)
{
    c.setChequeInfo(1234, QStringLiteral("guid-1"), kWhen);
    loyalty::AddGiftCardsRequest r;
    loyalty::AddGiftCardsResponse out;
    return c.addGiftCards(r, out);
}

// Every request's Client: the version 2.1.3.0 as Build, Major, Minor, Revision.
#define CLIENT_                                                                                                   \
    "<lx:Client xsi:type=\"lx:ClientDto\"><lx:Version xsi:type=\"lx:VersionDto\"><lx:Build>3</lx:Build>"        \
    "<lx:Major>2</lx:Major><lx:Minor>1</lx:Minor><lx:Revision>0</lx:Revision></lx:Version></lx:Client>"

// The comparison is on bytes, so the order of the elements, the xsi:type attributes and the choice
// between an empty pair of tags and a self-closed one all count. The spelling of names such as
// AvaliablePoint belongs to the expected bytes and must not be corrected. CLIENT_ is joined in by
// the concatenation of neighbouring literals, which is why it stands between two quoted pieces.
const RequestCase kRequests[] = {
    {"Ping", ping,
     "<lx:Ping><lx:pingRequestDto xsi:type=\"lx:PingRequestDto\">" CLIENT_ "</lx:pingRequestDto></lx:Ping>"},
    {"PingWithInfos", pingWithInfos,
     "<lx:Ping><lx:pingRequestDto xsi:type=\"lx:PingRequestDto\">"
     "<lx:AdditionalInfos xsi:type=\"lx:ArrayOfAdditionalInfoDto\">"
     "<lx:AdditionalInfoDto xsi:type=\"lx:AdditionalInfoDto\"><lx:Key>a</lx:Key><lx:Value>1</lx:Value>"
     "</lx:AdditionalInfoDto><lx:AdditionalInfoDto xsi:type=\"lx:AdditionalInfoDto\">"
     "<lx:Key>b</lx:Key><lx:Value>Значение</lx:Value></lx:AdditionalInfoDto></lx:AdditionalInfos>" CLIENT_ "</lx:pingRequestDto></lx:Ping>"},
    {"BalanceWithoutCards", balance,
     "<lx:GetBalanceInfo><lx:personBalanceRequestDto xsi:type=\"lx:PersonBalanceRequestDto\">"
     "<lx:Cards xsi:nil=\"true\"/>" CLIENT_ "<lx:DiscountCard xsi:type=\"lx:CardDto\"><lx:CardTemplate/></lx:DiscountCard>"
     "<lx:PersonBalanceQuery xsi:type=\"lx:PersonBalanceQueryDto\">"
     "<lx:ChequeAmount>-150</lx:ChequeAmount><lx:ChequeDate>2024-03-05T14:07:09.000</lx:ChequeDate>"
     "<lx:ChequeNum>17</lx:ChequeNum><lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:PersonBalanceQuery>"
     "</lx:personBalanceRequestDto></lx:GetBalanceInfo>"},
    {"BalanceWithCards", balanceWithCards,
     "<lx:GetBalanceInfo><lx:personBalanceRequestDto xsi:type=\"lx:PersonBalanceRequestDto\">"
     "<lx:Cards xsi:type=\"lx:ArrayOfCardDto\"><lx:CardDto xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>Карта-1</lx:CardTemplate></lx:CardDto><lx:CardDto xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>2</lx:CardTemplate></lx:CardDto></lx:Cards>" CLIENT_ "<lx:DiscountCard xsi:type=\"lx:CardDto\"><lx:CardTemplate>7000123456781234</lx:CardTemplate>"
     "</lx:DiscountCard><lx:PersonBalanceQuery xsi:type=\"lx:PersonBalanceQueryDto\">"
     "<lx:ChequeAmount>10000</lx:ChequeAmount><lx:ChequeDate>2024-03-05T14:07:09.123</lx:ChequeDate>"
     "<lx:ChequeNum>17</lx:ChequeNum><lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:PersonBalanceQuery>"
     "</lx:personBalanceRequestDto></lx:GetBalanceInfo>"},
    {"NewBarcode", newBarcode,
     "<lx:GetNewBarcodeForDiscount>"
     "<lx:newBarcodeForDiscountRequestDto xsi:type=\"lx:NewBarcodeForDiscountRequestDto\">" CLIENT_ "<lx:NewBarcodeForDiscountQuery xsi:type=\"lx:NewBarcodeForDiscountQueryDto\">"
     "<lx:AllowedPrefix>99</lx:AllowedPrefix><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:Discount xsi:type=\"lx:DiscountDto\"><lx:Value>500</lx:Value><lx:ValueType>1</lx:ValueType>"
     "</lx:Discount><lx:Period>30</lx:Period></lx:NewBarcodeForDiscountQuery>"
     "</lx:newBarcodeForDiscountRequestDto></lx:GetNewBarcodeForDiscount>"},
    {"NewBarcodeWithoutPrefix", newBarcodeNoPrefix,
     "<lx:GetNewBarcodeForDiscount>"
     "<lx:newBarcodeForDiscountRequestDto xsi:type=\"lx:NewBarcodeForDiscountRequestDto\">" CLIENT_ "<lx:NewBarcodeForDiscountQuery xsi:type=\"lx:NewBarcodeForDiscountQueryDto\">"
     "<lx:AllowedPrefix>0</lx:AllowedPrefix><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:Discount xsi:type=\"lx:DiscountDto\"><lx:Value>0</lx:Value><lx:ValueType>1</lx:ValueType>"
     "</lx:Discount><lx:Period>0</lx:Period></lx:NewBarcodeForDiscountQuery>"
     "</lx:newBarcodeForDiscountRequestDto></lx:GetNewBarcodeForDiscount>"},
    {"DiscountByBarcode", discountByBarcode,
     "<lx:GetDiscountByBarcode>"
     "<lx:discountByBarcodeRequestDto xsi:type=\"lx:DiscountByBarcodeRequestDto\">" CLIENT_ "<lx:DiscountByBarcodeQuery xsi:type=\"lx:DiscountByBarcodeQueryDto\">"
     "<lx:Barcode>9900000000017</lx:Barcode><lx:Deactivate>1</lx:Deactivate>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:DiscountByBarcodeQuery>"
     "</lx:discountByBarcodeRequestDto></lx:GetDiscountByBarcode>"},
    {"Roulette", roulette,
     "<lx:GetRouletteSalePercent>"
     "<lx:rouletteSalePercentRequestDto xsi:type=\"lx:RouletteSalePercentRequestDto\">" CLIENT_ "<lx:RouletteSalePercentQuery xsi:type=\"lx:RouletteSalePercentQueryDto\">"
     "<lx:ChequeAmount>123456</lx:ChequeAmount><lx:Date>2024-03-05T14:07:09.123</lx:Date>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:RouletteSalePercentQuery>"
     "</lx:rouletteSalePercentRequestDto></lx:GetRouletteSalePercent>"},
    {"AvailablePoint", availablePoint,
     "<lx:GetAvaliablePoint><lx:avaliablePointRequestDto xsi:type=\"lx:AvaliablePointRequestDto\">" CLIENT_ "<lx:AvaliablePointQuery xsi:type=\"lx:AvaliablePointQueryDto\">"
     "<lx:ChequeAmount>25000</lx:ChequeAmount><lx:ChequeNum>42</lx:ChequeNum>"
     "<lx:Date>2024-03-05T14:07:09.123</lx:Date><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:DiscountAmount>1250</lx:DiscountAmount><lx:DiscountCard xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>7000123456781234</lx:CardTemplate></lx:DiscountCard></lx:AvaliablePointQuery>"
     "</lx:avaliablePointRequestDto></lx:GetAvaliablePoint>"},
    {"TryToPay", tryToPay,
     "<lx:GetTryToPayByPoints>"
     "<lx:tryToPayByPointsRequestDto xsi:type=\"lx:TryToPayByPointsRequestDto\">" CLIENT_ "<lx:TryToPayByPointsQuery xsi:type=\"lx:TryToPayByPointsQueryDto\">"
     "<lx:ChequeAmount>25000</lx:ChequeAmount><lx:ChequeNum>42</lx:ChequeNum>"
     "<lx:Date>2024-03-05T14:07:09.123</lx:Date><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:DiscountAmount>1250</lx:DiscountAmount><lx:DiscountCard xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>7000123456781234</lx:CardTemplate></lx:DiscountCard>"
     "<lx:PointForPay>5000</lx:PointForPay></lx:TryToPayByPointsQuery></lx:tryToPayByPointsRequestDto>"
     "</lx:GetTryToPayByPoints>"},
    {"PayCommit", payCommit,
     "<lx:PayByPointsCommit>"
     "<lx:payByPointsCommitRequestDto xsi:type=\"lx:PayByPointsCommitRequestDto\">" CLIENT_ "<lx:PayByPointsCommitQuery xsi:type=\"lx:PayByPointsCommitQueryDto\">"
     "<lx:ChequeAmount>25000</lx:ChequeAmount><lx:ChequeNum>42</lx:ChequeNum>"
     "<lx:Date>2024-03-05T14:07:09.123</lx:Date><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:DiscountAmount>1250</lx:DiscountAmount><lx:DiscountCard xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>7000123456781234</lx:CardTemplate></lx:DiscountCard>"
     "<lx:GoodsInfoDtos xsi:type=\"lx:ArrayOfGoodsInfoDto\">"
     "<lx:GoodsInfoDto xsi:type=\"lx:GoodsInfoDto\"><lx:Code>123</lx:Code><lx:Price>8990</lx:Price>"
     "<lx:Qty>2000</lx:Qty></lx:GoodsInfoDto><lx:GoodsInfoDto xsi:type=\"lx:GoodsInfoDto\">"
     "<lx:Code>0</lx:Code><lx:Price>100</lx:Price><lx:Qty>1500</lx:Qty></lx:GoodsInfoDto>"
     "<lx:GoodsInfoDto xsi:type=\"lx:GoodsInfoDto\"><lx:Code>4294967396</lx:Code>"
     "<lx:Price>1</lx:Price><lx:Qty>1</lx:Qty></lx:GoodsInfoDto></lx:GoodsInfoDtos>"
     "</lx:PayByPointsCommitQuery></lx:payByPointsCommitRequestDto></lx:PayByPointsCommit>"},
    {"PayCommitWithoutGoods", payCommitNoGoods,
     "<lx:PayByPointsCommit>"
     "<lx:payByPointsCommitRequestDto xsi:type=\"lx:PayByPointsCommitRequestDto\">" CLIENT_ "<lx:PayByPointsCommitQuery xsi:type=\"lx:PayByPointsCommitQueryDto\">"
     "<lx:ChequeAmount>25000</lx:ChequeAmount><lx:ChequeNum>42</lx:ChequeNum>"
     "<lx:Date>2024-03-05T14:07:09.123</lx:Date><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:DiscountAmount>1250</lx:DiscountAmount><lx:DiscountCard xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>7000123456781234</lx:CardTemplate></lx:DiscountCard>"
     "<lx:GoodsInfoDtos xsi:type=\"lx:ArrayOfGoodsInfoDto\"></lx:GoodsInfoDtos>"
     "</lx:PayByPointsCommitQuery></lx:payByPointsCommitRequestDto></lx:PayByPointsCommit>"},
    {"MaxQty", maxQty,
     "<lx:MaxQtyFixingSale><lx:maxQtyFixingSaleRequestDto xsi:type=\"lx:MaxQtyFixingSaleRequestDto\">" CLIENT_ "<lx:MaxQtyFixingSaleQuery xsi:type=\"lx:MaxQtyFixingSaleQueryDto\">"
     "<lx:ChequeIdd>42</lx:ChequeIdd><lx:Date>2024-03-05T14:07:09.123</lx:Date>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid><lx:DiscountCard xsi:type=\"lx:CardDto\">"
     "<lx:CardTemplate>7000123456781234</lx:CardTemplate></lx:DiscountCard>"
     "<lx:SaleGoodsInfos xsi:type=\"lx:ArrayOfSaleGoodsInfoDto\">"
     "<lx:SaleGoodsInfoDto xsi:type=\"lx:SaleGoodsInfoDto\"><lx:Code>1001</lx:Code>"
     "<lx:Qty>3000</lx:Qty><lx:SaleIdd>1</lx:SaleIdd></lx:SaleGoodsInfoDto>"
     "<lx:SaleGoodsInfoDto xsi:type=\"lx:SaleGoodsInfoDto\"><lx:Code>4294967396</lx:Code>"
     "<lx:Qty>500</lx:Qty><lx:SaleIdd>2</lx:SaleIdd></lx:SaleGoodsInfoDto></lx:SaleGoodsInfos>"
     "</lx:MaxQtyFixingSaleQuery></lx:maxQtyFixingSaleRequestDto></lx:MaxQtyFixingSale>"},
    {"MaxQtyCommit", maxQtyCommit,
     "<lx:MaxQtyFixingSaleCommit>"
     "<lx:maxQtyFixingSaleCommitRequestDto xsi:type=\"lx:MaxQtyFixingSaleCommitRequestDto\">" CLIENT_ "<lx:MaxQtyFixingSaleCommitQuery xsi:type=\"lx:MaxQtyFixingSaleCommitQueryDto\">"
     "<lx:ChequeIdd>42</lx:ChequeIdd><lx:DeviceGuid>POS-7</lx:DeviceGuid>"
     "<lx:DiscountCard xsi:type=\"lx:CardDto\"><lx:CardTemplate/></lx:DiscountCard>"
     "</lx:MaxQtyFixingSaleCommitQuery></lx:maxQtyFixingSaleCommitRequestDto>"
     "</lx:MaxQtyFixingSaleCommit>"},
    {"CanAddGiftCard", canAdd,
     "<lx:CanAddGiftCard><lx:canAddGiftCardRequestDto xsi:type=\"lx:CanAddGiftCardRequestDto\">" CLIENT_ "<lx:ChequeInfo xsi:type=\"lx:ChequeInfoDto\"><lx:ChequeGuid>guid-1</lx:ChequeGuid>"
     "<lx:ChequeIdd>4294967295</lx:ChequeIdd><lx:Date>2024-03-05T14:07:09.000</lx:Date>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:ChequeInfo><lx:GiftCard xsi:type=\"lx:GiftCardDto\">"
     "<lx:Code>9876543210123</lx:Code><lx:GiftCard>ПОДАРОК-1</lx:GiftCard></lx:GiftCard>"
     "</lx:canAddGiftCardRequestDto></lx:CanAddGiftCard>"},
    {"AddGiftCards", addCards,
     "<lx:AddGiftCards><lx:addGiftCardsRequestDto xsi:type=\"lx:AddGiftCardsRequestDto\">" CLIENT_ "<lx:ChequeInfo xsi:type=\"lx:ChequeInfoDto\"><lx:ChequeGuid>guid-1</lx:ChequeGuid>"
     "<lx:ChequeIdd>1234</lx:ChequeIdd><lx:Date>2024-03-05T14:07:09.123</lx:Date>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:ChequeInfo>"
     "<lx:GiftCards xsi:type=\"lx:ArrayOfGiftCardDto\"><lx:GiftCardDto xsi:type=\"lx:GiftCardDto\">"
     "<lx:Code>5001</lx:Code><lx:GiftCard>GC1</lx:GiftCard></lx:GiftCardDto>"
     "<lx:GiftCardDto xsi:type=\"lx:GiftCardDto\"><lx:Code>0</lx:Code><lx:GiftCard>GC2</lx:GiftCard>"
     "</lx:GiftCardDto></lx:GiftCards></lx:addGiftCardsRequestDto></lx:AddGiftCards>"},
    {"AddNoGiftCards", addNoCards,
     "<lx:AddGiftCards><lx:addGiftCardsRequestDto xsi:type=\"lx:AddGiftCardsRequestDto\">" CLIENT_ "<lx:ChequeInfo xsi:type=\"lx:ChequeInfoDto\"><lx:ChequeGuid>guid-1</lx:ChequeGuid>"
     "<lx:ChequeIdd>1234</lx:ChequeIdd><lx:Date>2024-03-05T14:07:09.123</lx:Date>"
     "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:ChequeInfo><lx:GiftCards xsi:nil=\"true\"/>"
     "</lx:addGiftCardsRequestDto></lx:AddGiftCards>"},
};

// Takes WithParamInterface because LoyaltyClientTest is already a test fixture; TestWithParam
// would bring in a second Test base.
class LoyaltyRequestBodyTest : public LoyaltyClientTest, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(LoyaltyRequestBodyTest, BodyIsTheGoldenOne)
{
    // The same reply serves all the operations, fitting or not. The result code of the call is
    // ignored: the request has left before the answer is read, and the request is what is tested.
    peer.setAnswer(http(envelope("<lx:PingResponse/>")));
    GetParam().call(client);
    const auto requests = peer.requests();
    // Exactly one request, so no call was repeated or split; the index below relies on it too.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(body(requests[0].bytes), GetParam().body) << body(requests[0].bytes).constData();
}

// Names each test after its row, so a failure shows the operation and not a number.
INSTANTIATE_TEST_SUITE_P(Operations, LoyaltyRequestBodyTest, ::testing::ValuesIn(kRequests),
                         [](const ::testing::TestParamInfo<RequestCase> &i) { return std::string(i.param.name); });


// --- reading an answer ------------------------------------------------------

const QByteArray kPoint = "<lx:AvaliablePoint><lx:ActivePoint>12000</lx:ActivePoint>"
                          "<lx:ChequeText>Баллы</lx:ChequeText><lx:PointToPay>5000</lx:PointToPay></lx:AvaliablePoint>";
// An empty list means that the service has no objections. Answers that should pass need this
// element next to the service block.
const QByteArray kNoValidations = "<lx:Validations/>";

// Wraps a result in the response elements of GetAvaliablePoint, the operation on which the reading
// rules are tried.
QByteArray pointAnswer(const QByteArray &result)
{
    return answer("GetAvaliablePoint", result);
}

// One reply and what the client has to make of it. On success the two values below are compared
// with the record; on failure they are unused and the record must be as it was before the call.
struct ReadCase
{
    const char *name;
    QByteArray reply; // written on the connection as it is
    // 0 is an accepted answer. 2 stands for one that did not arrive or could not be read, SOAP
    // faults and HTTP errors included. 3 is an answer that was read as XML and then refused by its
    // contents, for example for its version.
    int result;
    // On success: what the record reads; otherwise lastError contains it.
    qint32 activePoint;
    // Empty for a nil ChequeText, which is read as an empty string and is no error.
    QString chequeText;
    // A part of the message is enough. Rows that leave it empty test the result code and the
    // untouched record, not the wording.
    QString error;
};

const QByteArray kV219 = "<lx:Build>9</lx:Build><lx:Major>2</lx:Major><lx:Minor>1</lx:Minor><lx:Revision>7</lx:Revision>";
const QByteArray kV22 = "<lx:Build>0</lx:Build><lx:Major>2</lx:Major><lx:Minor>2</lx:Minor><lx:Revision>0</lx:Revision>";

// The rows in groups: order and unknown elements, missing or nil fields, numbers, the response
// check, then faults and headers. One unknown child is skipped, two are an error. A text may be
// nil but not absent; a number may be neither. "12a" fails in the reading with 2, while 4294967396
// is a proper number that does not fit 32 bits and is refused afterwards with 3, naming the field.
// A nil payload, service block or version is refused with 3 as well, but a missing service block
// already fails with 2.
const ReadCase kReads[] = {
    {"InTableOrder", pointAnswer(service() + kNoValidations + kPoint), 0, 12000, QStringLiteral("Баллы"), {}},
    {"InAnotherOrder",
     pointAnswer("<lx:AvaliablePoint><lx:PointToPay>5000</lx:PointToPay><lx:ChequeText>Баллы</lx:ChequeText>"
                 "<lx:ActivePoint>12000</lx:ActivePoint></lx:AvaliablePoint>"
                 + kNoValidations + service()),
     0, 12000, QStringLiteral("Баллы"), {}},
    {"TypeAttributesAccepted",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint xsi:type=\"lx:AvaliablePointDto\"><lx:ActivePoint>12000</lx:ActivePoint>"
                   "<lx:ChequeText>Баллы</lx:ChequeText><lx:PointToPay>5000</lx:PointToPay></lx:AvaliablePoint>"),
     0, 12000, QStringLiteral("Баллы"), {}},
    {"OneUnknownChild", pointAnswer(service() + kNoValidations + kPoint + "<lx:Extra><lx:Deep>1</lx:Deep></lx:Extra>"),
     0, 12000, QStringLiteral("Баллы"), {}},
    {"TwoUnknownChildren", pointAnswer(service() + kNoValidations + kPoint + "<lx:Extra1/><lx:Extra2/>"), 2, 0, {}, {}},
    {"UnknownChildOfTheResponseElement",
     http(envelope("<lx:GetAvaliablePointResponse><lx:Other/></lx:GetAvaliablePointResponse>")), 2, 0, {}, {}},
    {"MissingRequiredText",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ActivePoint>1</lx:ActivePoint><lx:PointToPay>5</lx:PointToPay></lx:AvaliablePoint>"),
     2, 0, {}, {}},
    {"NilTextReadsEmpty",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ActivePoint>12000</lx:ActivePoint><lx:ChequeText xsi:nil=\"true\"/>"
                   "<lx:PointToPay>5000</lx:PointToPay></lx:AvaliablePoint>"),
     0, 12000, QString(), {}},
    {"MissingNumber",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ChequeText/><lx:PointToPay>5</lx:PointToPay></lx:AvaliablePoint>"),
     2, 0, {}, {}},
    {"NilNumber",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ActivePoint xsi:nil=\"true\"/><lx:ChequeText/><lx:PointToPay>5</lx:PointToPay>"
                   "</lx:AvaliablePoint>"),
     2, 0, {}, {}},
    {"BadNumber",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ActivePoint>12a</lx:ActivePoint><lx:ChequeText/><lx:PointToPay>5</lx:PointToPay>"
                   "</lx:AvaliablePoint>"),
     2, 0, {}, {}},
    {"NumberBeyond32Bits",
     pointAnswer(service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ActivePoint>1</lx:ActivePoint><lx:ChequeText/>"
                   "<lx:PointToPay>4294967396</lx:PointToPay></lx:AvaliablePoint>"),
     3, 0, {}, QStringLiteral("PointToPay")},
    {"NoResultElement", http(envelope("<lx:GetAvaliablePointResponse/>")), 3, 0, {}, QStringLiteral("GetAvaliablePointResult")},
    {"NilPayload", pointAnswer(service() + kNoValidations + "<lx:AvaliablePoint xsi:nil=\"true\"/>"), 3, 0, {},
     QStringLiteral("AvaliablePoint")},
    {"NilService", pointAnswer("<lx:Service xsi:nil=\"true\"/>" + kNoValidations + kPoint), 3, 0, {},
     QStringLiteral("Service")},
    {"NilVersion",
     pointAnswer("<lx:Service><lx:ExceptionMessage xsi:nil=\"true\"/><lx:Version xsi:nil=\"true\"/></lx:Service>"
                 + kNoValidations + kPoint),
     3, 0, {}, QStringLiteral("Version")},
    {"MissingService", pointAnswer(kNoValidations + kPoint), 2, 0, {}, {}},
    {"MissingExceptionMessage",
     pointAnswer("<lx:Service><lx:Version>" + kV219 + "</lx:Version></lx:Service>" + kNoValidations + kPoint), 2, 0,
     {}, {}},
    {"ServiceVersion2197Passes", pointAnswer(service(kV219) + kNoValidations + kPoint), 0, 12000,
     QStringLiteral("Баллы"), {}},
    {"ServiceVersion22Refused", pointAnswer(service(kV22) + kNoValidations + kPoint), 3, 0, {},
     QStringLiteral("Несовместимая версия сервера: 2.2.0.0, ожидается 2.1.3.0")},
    {"ExceptionMessage",
     pointAnswer("<lx:Service><lx:ExceptionMessage>Сбой сервиса</lx:ExceptionMessage><lx:Version>" + kV219
                 + "</lx:Version></lx:Service>" + kNoValidations + kPoint),
     3, 0, {}, QStringLiteral("Сбой сервиса")},
    {"Validations",
     pointAnswer(service()
                 + "<lx:Validations><lx:ValidationDto><lx:Code>1</lx:Code><lx:IsCodeExists>true</lx:IsCodeExists>"
                   "<lx:Level>0</lx:Level><lx:Note>B</lx:Note><lx:Text>A</lx:Text></lx:ValidationDto>"
                   "<lx:ValidationDto><lx:Code>2</lx:Code><lx:IsCodeExists>false</lx:IsCodeExists><lx:Level>3</lx:Level>"
                   "<lx:Note xsi:nil=\"true\"/><lx:Text>C</lx:Text></lx:ValidationDto></lx:Validations>"
                 + kPoint),
     3, 0, {}, QStringLiteral("A (B)\nC")},
    {"Fault",
     http(envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value></SOAP-ENV:Code>"
                   "<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">Нет связи с процессингом</SOAP-ENV:Text>"
                   "</SOAP-ENV:Reason></SOAP-ENV:Fault>"),
          "500 Internal Server Error"),
     2, 0, {}, QStringLiteral("Сервер лояльности вернул ошибку: Нет связи с процессингом")},
    {"HttpError", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 2, 0, {},
     QStringLiteral("503")},
    {"ClosedWithoutAWord", QByteArray(), 2, 0, {}, QStringLiteral("Сервер лояльности прервал соединение")},
    {"HeaderSkipped",
     http("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:lx=\"" + kNs + "\"><SOAP-ENV:Header><lx:Trace>1</lx:Trace></SOAP-ENV:Header><SOAP-ENV:Body>"
          "<lx:GetAvaliablePointResponse><lx:GetAvaliablePointResult>" + service() + kNoValidations + kPoint
          + "</lx:GetAvaliablePointResult></lx:GetAvaliablePointResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"),
     0, 12000, QStringLiteral("Баллы"), {}},
    {"HeaderThatMustBeUnderstood",
     http("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:lx=\"" + kNs + "\"><SOAP-ENV:Header><lx:Trace SOAP-ENV:mustUnderstand=\"true\">1</lx:Trace>"
          "</SOAP-ENV:Header><SOAP-ENV:Body><lx:GetAvaliablePointResponse><lx:GetAvaliablePointResult>" + service()
          + kNoValidations + kPoint
          + "</lx:GetAvaliablePointResult></lx:GetAvaliablePointResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>"),
     2, 0, {}, {}},
};

// Joins the peer and client of the fixture with one row of the table above.
class LoyaltyReadTest : public LoyaltyClientTest, public ::testing::WithParamInterface<ReadCase>
{
};

// The record goes in with old values, so the test sees whether a failed call touches it. In the
// row NumberBeyond32Bits the ActivePoint of 1 is good and only PointToPay is not, and still 777
// has to remain: the record is filled after the entire answer has passed, never field by field.
TEST_P(LoyaltyReadTest, AnswerIsReadOrTheLastGoodOneKept)
{
    const ReadCase &c = GetParam();
    // The empty reply of ClosedWithoutAWord means that the peer closes the connection without
    // sending anything.
    peer.setAnswer(c.reply);
    loyalty::AvaliablePointRequest request;
    loyalty::AvaliablePointResponse out;
    out.activePoint = CashCurrency(777);
    out.chequeText = QStringLiteral("прежний");
    out.additionalInfo.insert(QStringLiteral("k"), QStringLiteral("v"));
    // Fatal, because the branches below make sense only for the expected result.
    ASSERT_EQ(client.getAvaliablePoint(request, out), c.result) << client.lastError().toStdString();
    if (c.result == 0) {
        EXPECT_EQ(out.activePoint, CashCurrency(c.activePoint));
        EXPECT_EQ(out.chequeText, c.chequeText);
        EXPECT_EQ(out.pointToPay, CashCurrency(5000));
    } else {
        EXPECT_EQ(out.activePoint, CashCurrency(777));
        EXPECT_EQ(out.chequeText, QStringLiteral("прежний"));
        // Zero is the value the record was created with; no failed answer may leave its own points
        // here.
        EXPECT_EQ(out.pointToPay, CashCurrency(0));
        EXPECT_TRUE(client.lastError().contains(c.error)) << client.lastError().toStdString();
    }
    // Holds in both branches. None of these answers has AdditionalInfos, so even a successful call
    // leaves the earlier entry in place.
    EXPECT_EQ(out.additionalInfo.value(QStringLiteral("k")), QStringLiteral("v"));
}

// The row names serve as test names here too, which makes a broken rule readable from the list of
// failures.
INSTANTIATE_TEST_SUITE_P(Rules, LoyaltyReadTest, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase> &i) { return std::string(i.param.name); });

// Looks at the HTTP around the body, which the golden bodies leave out. A connection per call
// means that nothing of a failed exchange can run into the next one.
TEST_F(LoyaltyClientTest, EachCallPostsOnItsOwnConnectionWithItsLength)
{
    peer.setAnswer(http(envelope("<lx:PingResponse/>")));
    ping(client);
    ping(client);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_NE(requests[0].connection, requests[1].connection);
    const QByteArray &r = requests[0].bytes;
    EXPECT_TRUE(r.startsWith("POST /LoyaltyProxy/Service.svc HTTP/1.1\r\n")) << r.constData();
    // The four bytes of the blank line end the header, so the body is the total size less
    // headerEnd and 4. Content-Length has to state exactly that, and chunked encoding must not
    // appear beside it.
    const int headerEnd = r.indexOf("\r\n\r\n");
    EXPECT_TRUE(r.contains("Content-Length: " + QByteArray::number(r.size() - headerEnd - 4) + "\r\n")) << r.constData();
    EXPECT_FALSE(r.toLower().contains("transfer-encoding"));
    // SOAP 1.2 puts the action into the Content-Type; there is no separate SOAPAction header as in
    // 1.1. The action is the service's namespace followed by the interface and the operation.
    EXPECT_TRUE(r.contains("Content-Type: application/soap+xml; charset=utf-8; action=\"" + kNs
                           + "ILoyalProxyService/Ping\"")) << r.constData();
    EXPECT_TRUE(r.mid(headerEnd + 4).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Both gift card calls have a form that takes the cheque's data as an argument. The client is
// first given other data, guid "later" and number 1; a body that contained them would tie the
// cards to a wrong cheque.
TEST_F(LoyaltyClientTest, AGiftCardCallTakesTheChequeInfoItWasStartedWith)
{
    peer.setAnswer(http(envelope("<lx:PingResponse/>")));
    client.setChequeInfo(1, QStringLiteral("later"), kWhen);
    loyalty::ChequeInfo started;
    started.chequeGuid = QStringLiteral("guid-7");
    started.chequeIdd = QStringLiteral("7");
    started.date = kWholeSecond;
    started.deviceGuid = QStringLiteral("POS-7");
    loyalty::CanAddGiftCardResponse can;
    client.canAddGiftCard(loyalty::CanAddGiftCardRequest(), started, can);
    loyalty::AddGiftCardsResponse add;
    client.addGiftCards(loyalty::AddGiftCardsRequest(), started, add);
    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    // One loop for both operations, as the ChequeInfo block must be the same in each. The results
    // of the calls are not looked at, since the reply fits neither operation.
    for (const auto &r : requests)
        EXPECT_TRUE(body(r.bytes).contains("<lx:ChequeInfo xsi:type=\"lx:ChequeInfoDto\"><lx:ChequeGuid>guid-7</lx:ChequeGuid>"
                                           "<lx:ChequeIdd>7</lx:ChequeIdd><lx:Date>2024-03-05T14:07:09.000</lx:Date>"
                                           "<lx:DeviceGuid>POS-7</lx:DeviceGuid></lx:ChequeInfo>"))
            << body(r.bytes).constData();
}

// A nil ExceptionMessage means no exception. An element that is present but empty is one, only
// without words, so the call is refused with 3 although there is nothing to show.
TEST_F(LoyaltyClientTest, AnEmptyExceptionMessageRefusesWithAnEmptyText)
{
    peer.setAnswer(pointAnswer("<lx:Service><lx:ExceptionMessage/><lx:Version>" + kV219 + "</lx:Version></lx:Service>"
                               + kNoValidations + kPoint));
    loyalty::AvaliablePointResponse out;
    ping(client); // leaves a text in lastError
    ASSERT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 3);
    // Empty although the ping before it failed with a message: the refusal replaces the old text
    // instead of leaving it to be shown for the wrong call.
    EXPECT_TRUE(client.lastError().isEmpty()) << client.lastError().toStdString();
}

// Each validation gives one line of the form "Text (Note)", and the lines are joined with a line
// break. The first here has neither part and gives an empty line; the second has just a note and
// gives " (n)". Together they are "\n (n)", with the space in front of the bracket kept.
TEST_F(LoyaltyClientTest, AValidationWithNeitherTextNorNoteAddsOnlyItsLine)
{
    peer.setAnswer(pointAnswer(service()
                               + "<lx:Validations><lx:ValidationDto><lx:Code>1</lx:Code><lx:IsCodeExists>true</lx:IsCodeExists>"
                                 "<lx:Level>0</lx:Level><lx:Note xsi:nil=\"true\"/><lx:Text xsi:nil=\"true\"/></lx:ValidationDto>"
                                 "<lx:ValidationDto><lx:Code>2</lx:Code><lx:IsCodeExists>true</lx:IsCodeExists>"
                                 "<lx:Level>0</lx:Level><lx:Note>n</lx:Note><lx:Text xsi:nil=\"true\"/></lx:ValidationDto>"
                                 "</lx:Validations>"
                               + kPoint));
    loyalty::AvaliablePointResponse out;
    ASSERT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 3);
    EXPECT_EQ(client.lastError(), QStringLiteral("\n (n)"));
    // The records themselves remain readable after the refusal, in the order of the answer, so a
    // caller can go by the codes and not by the text.
    ASSERT_EQ(client.validations().size(), 2);
    EXPECT_EQ(client.validations()[1].code, 2);
}

// The peer takes the request and never answers. The deadline of the whole call would be 2000 +
// 2000 + 300 = 4300 ms, so a finish within 3000 ms shows that it was the receive wait of 300 ms
// that ended the call.
TEST_F(LoyaltyClientTest, ASilentServiceEndsAfterTheReceiveTimeout)
{
    peer.setSilent(true);
    client.setRecvTimeout(300);
    QElapsedTimer clock;
    clock.start();
    loyalty::AvaliablePointResponse out;
    EXPECT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 2);
    EXPECT_EQ(client.lastError().toStdString(), "Сервер не ответил вовремя");
    EXPECT_LT(clock.elapsed(), 3000);
}

// A call that waits for its answer without a limit can be ended from another thread, with the
// message for a broken connection and not the one for a timeout.
TEST_F(LoyaltyClientTest, CloseSocketEndsACallWithoutTimeout)
{
    peer.setSilent(true);
    // 0 switches the receive limit off, so the wait does not end by that limit.
    client.setRecvTimeout(0);
    int result = -1;
    // The call blocks, so it runs on a thread of its own while the test's thread closes the
    // socket.
    std::thread call([&] {
        loyalty::AvaliablePointResponse out;
        result = client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out);
    });
    QElapsedTimer clock;
    clock.start();
    // Waits until the request has reached the peer. Closing earlier could hit a client that has
    // not connected yet, and then the test would not be about a waiting call. The limit of 3 s
    // keeps a broken client from holding the loop for good.
    while (peer.requests().isEmpty() && clock.elapsed() < 3000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    client.closeSocket();
    // result and lastError are written by the other thread; after the join they can be read
    // without a race.
    call.join();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(client.lastError().toStdString(), "Сервер лояльности прервал соединение");
    // The connect and send waits alone add 4000 ms to the call's deadline, so ending within 3000
    // ms is owed to closeSocket.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(LoyaltyClient, AServiceThatDoesNotListenGivesTheFaultDescription)
{
    // Started and stopped again just to get a port number on which nothing listens any more;
    // connecting there is refused at once.
    RawTcpPeer gone;
    ASSERT_TRUE(gone.start());
    const quint16 port = gone.port();
    gone.stop();
    loyalty::Client client;
    client.setUrl(QStringLiteral("http://127.0.0.1:%1/LoyaltyProxy/Service.svc").arg(port));
    loyalty::PingResponse out;
    EXPECT_EQ(client.ping(loyalty::PingRequest(), out), 2);
    EXPECT_EQ(client.lastError().toStdString(), "Нет связи с сервером лояльности");
}

// Two ways to have no address: setUrl not called at all, and called with an empty string. Both
// give 2 with some message, and within 500 ms, so no connection wait was spent on them.
TEST(LoyaltyClient, AnEmptyUrlFailsWithoutAConnection)
{
    for (const bool withUrl : {false, true}) {
        loyalty::Client client;
        if (withUrl)
            client.setUrl(QString());
        loyalty::PingResponse out;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(client.ping(loyalty::PingRequest(), out), 2);
        EXPECT_FALSE(client.lastError().isEmpty());
        EXPECT_LT(clock.elapsed(), 500);
    }
}

// Reads the settings out of the gSOAP struct, since a call could show them only by waiting them
// out. No call is made here, and the address merely has to be well formed.
TEST(LoyaltyClient, TimeoutsAreSecondsAfterSetUrlAndMillisecondsFromTheSettings)
{
    loyalty::Client client;
    client.setUrl(QStringLiteral("http://127.0.0.1:1/"));
    // One pointer for the whole test: the setters change this struct in place, so the later
    // expectations see the new values through it.
    const struct soap *soap = client.proxy()->soap;
    // gSOAP's negative microseconds.
    EXPECT_EQ(soap->connect_timeout, -30000000);
    EXPECT_EQ(soap->send_timeout, -10000000);
    EXPECT_EQ(soap->recv_timeout, -10000000);
    // The sum of the three waits: 30000 + 10000 + 10000.
    EXPECT_EQ(client.callDeadlineMs(), 50000);
    client.setConnTimeout(5000);
    client.setSendTimeout(5000);
    client.setRecvTimeout(8000);
    // 5000 ms times 1000, with the minus sign that makes gSOAP take the number as microseconds.
    // Without it the value would be read as 5000000 seconds.
    EXPECT_EQ(soap->connect_timeout, -5000000);
    EXPECT_EQ(soap->send_timeout, -5000000);
    EXPECT_EQ(soap->recv_timeout, -8000000);
    // 5000 + 5000 + 8000.
    EXPECT_EQ(client.callDeadlineMs(), 18000);
    client.setRecvTimeout(0);
    // For gSOAP 0 means no limit on the wait, so the setter must hand it on as it is.
    EXPECT_EQ(soap->recv_timeout, 0);
    // A wait without a limit still ends with the call: its default counts.
    EXPECT_EQ(client.callDeadlineMs(), 18000);
}

// --- the other answers --------------------------------------------------------

TEST_F(LoyaltyClientTest, BalanceWithoutPersonAndBalanceIsValidAndClearsThem)
{
    // Two calls, two answers: the first with person and balance, the second with neither. Both are
    // valid, as these blocks may be absent.
    peer.setScripts({{answer("GetBalanceInfo",
                             "<lx:Person><lx:Fio>Сидоров Пётр</lx:Fio></lx:Person><lx:PersonBalance>"
                             "<lx:CashierInfo>c</lx:CashierInfo><lx:ChequeAmount>1</lx:ChequeAmount>"
                             "<lx:ChequeAmountPersonal>2</lx:ChequeAmountPersonal><lx:ChequeInfo>q</lx:ChequeInfo>"
                             "<lx:DiscountAmount>3</lx:DiscountAmount><lx:DiscountAmountPersonal>4</lx:DiscountAmountPersonal>"
                             "<lx:PersonalInfo>p</lx:PersonalInfo><lx:PointAmount>5</lx:PointAmount>"
                             "<lx:PointAmountPersonal>6</lx:PointAmountPersonal><lx:PointIsCanWriteOff>7</lx:PointIsCanWriteOff>"
                             "</lx:PersonBalance>"
                                 + service() + kNoValidations)},
                     {answer("GetBalanceInfo", service() + kNoValidations)}});
    loyalty::BalanceInfoResponse out;
    ASSERT_EQ(client.getBalanceInfo(loyalty::BalanceInfoRequest(), out), 0) << client.lastError().toStdString();
    EXPECT_EQ(out.fio, QStringLiteral("Сидоров Пётр"));
    EXPECT_EQ(out.pointIsCanWriteOff, CashCurrency(7));
    EXPECT_EQ(out.chequeAmountPersonal, CashCurrency(2));
    // The same record goes in again with the values of the first answer in it. What the second
    // answer lacks has to be cleared, or one customer's name and points would be shown for the
    // next. This differs from a failed call, which leaves the record alone.
    ASSERT_EQ(client.getBalanceInfo(loyalty::BalanceInfoRequest(), out), 0) << client.lastError().toStdString();
    EXPECT_TRUE(out.fio.isEmpty());
    EXPECT_TRUE(out.cashierInfo.isEmpty());
    EXPECT_EQ(out.pointAmount, CashCurrency(0));
    EXPECT_EQ(out.pointIsCanWriteOff, CashCurrency(0));
}

// The balance block as a whole may be absent, but once it is there its numbers are required. This
// one has all the fields of the good answer except PointIsCanWriteOff, and the call fails with 2.
TEST_F(LoyaltyClientTest, BalanceWithoutPointIsCanWriteOffFails)
{
    peer.setAnswer(answer("GetBalanceInfo",
                          "<lx:PersonBalance><lx:CashierInfo/><lx:ChequeAmount>1</lx:ChequeAmount>"
                          "<lx:ChequeAmountPersonal>2</lx:ChequeAmountPersonal><lx:ChequeInfo/>"
                          "<lx:DiscountAmount>3</lx:DiscountAmount><lx:DiscountAmountPersonal>4</lx:DiscountAmountPersonal>"
                          "<lx:PersonalInfo/><lx:PointAmount>5</lx:PointAmount>"
                          "<lx:PointAmountPersonal>6</lx:PointAmountPersonal></lx:PersonBalance>"
                              + service() + kNoValidations));
    loyalty::BalanceInfoResponse out;
    EXPECT_EQ(client.getBalanceInfo(loyalty::BalanceInfoRequest(), out), 2);
}

// IsSuccess is a 64-bit number of which any value but 0 counts as success. The first card has
// 4294967296, which is 2^32: its low 32 bits are all zero, so a 32-bit read would turn a sold card
// into a failed one. A card that fails does not fail the call, which still returns 0.
TEST_F(LoyaltyClientTest, GiftCardResultsAppendWithTheir64BitSuccess)
{
    peer.setAnswer(answer("AddGiftCards",
                          "<lx:AdditionalInfos><lx:AdditionalInfoDto><lx:Key>k</lx:Key><lx:Value>v</lx:Value>"
                          "</lx:AdditionalInfoDto></lx:AdditionalInfos>"
                              + service() + kNoValidations
                              + "<lx:GiftCardResults><lx:GiftCardResultDto><lx:GiftCard>GC1</lx:GiftCard>"
                                "<lx:IsSuccess>4294967296</lx:IsSuccess><lx:Message/></lx:GiftCardResultDto>"
                                "<lx:GiftCardResultDto><lx:GiftCard>GC2</lx:GiftCard><lx:IsSuccess>0</lx:IsSuccess>"
                                "<lx:Message>Карта продана</lx:Message></lx:GiftCardResultDto></lx:GiftCardResults>"));
    loyalty::AddGiftCardsResponse out;
    // One result is in the list before the call. The two from the answer are added behind it,
    // which gives three and puts GC1 at index 1.
    out.results.append(loyalty::GiftCardResult());
    ASSERT_EQ(client.addGiftCards(loyalty::AddGiftCardsRequest(), out), 0) << client.lastError().toStdString();
    ASSERT_EQ(out.results.size(), 3);
    EXPECT_EQ(out.results[1].giftCard, QStringLiteral("GC1"));
    EXPECT_TRUE(out.results[1].isSuccess);
    EXPECT_FALSE(out.results[2].isSuccess);
    EXPECT_EQ(out.results[2].message, QStringLiteral("Карта продана"));
    EXPECT_EQ(out.additionalInfo.value(QStringLiteral("k")), QStringLiteral("v"));
}

// The two long numbers are treated differently. The code 9876543210 is kept as a string and may
// exceed 32 bits. SaleIdd is a 32-bit field, and 4294967297, or 2^32 + 1, would turn into sale 1
// if it were cut, so the answer is refused instead.
TEST_F(LoyaltyClientTest, FixedQuantitiesKeepLongCodesAndRefuseA64BitSaleIdd)
{
    const QByteArray line = "<lx:SaleGoodsInfoDto><lx:Code>9876543210</lx:Code><lx:Qty>2500</lx:Qty>"
                            "<lx:SaleIdd>%1</lx:SaleIdd></lx:SaleGoodsInfoDto>";
    auto reply = [&](const char *saleIdd) {
        return answer("MaxQtyFixingSale", service() + kNoValidations + "<lx:MaxQtyFixingSale><lx:SaleGoodsInfos>"
                                              + QByteArray(line).replace("%1", saleIdd)
                                              + "</lx:SaleGoodsInfos></lx:MaxQtyFixingSale>");
    };
    peer.setScripts({{reply("7")}, {reply("4294967297")}});
    loyalty::MaxQtyFixingSaleResponse out;
    ASSERT_EQ(client.maxQtyFixingSale(loyalty::MaxQtyFixingSaleRequest(), out), 0) << client.lastError().toStdString();
    ASSERT_EQ(out.goods.size(), 1);
    EXPECT_EQ(out.goods[0].code, QStringLiteral("9876543210"));
    EXPECT_EQ(out.goods[0].qty, CashQuantity(2500));
    EXPECT_EQ(out.goods[0].saleIdd, 7);
    EXPECT_EQ(client.maxQtyFixingSale(loyalty::MaxQtyFixingSaleRequest(), out), 3);
    EXPECT_TRUE(client.lastError().contains(QStringLiteral("SaleIdd")));
    // Still the one line of the first answer: the refused second one neither added to the list nor
    // emptied it.
    EXPECT_EQ(out.goods.size(), 1);
}

// An end date without milliseconds does not fail the call, which returns 0 both times, but it
// leaves endDate invalid. Callers have to test isValid before they use the date.
TEST_F(LoyaltyClientTest, NewBarcodeEndDateNeedsItsMilliseconds)
{
    auto reply = [](const QByteArray &date) {
        return answer("GetNewBarcodeForDiscount", "<lx:NewBarcodeForDiscount><lx:Barcode>990001</lx:Barcode><lx:EndDate>"
                                                      + date + "</lx:EndDate></lx:NewBarcodeForDiscount>" + service()
                                                      + kNoValidations);
    };
    peer.setScripts({{reply("2024-03-05T14:07:09.123")}, {reply("2024-03-05T14:07:09")}});
    loyalty::NewBarcodeForDiscountResponse out;
    ASSERT_EQ(client.getNewBarcodeForDiscount(loyalty::NewBarcodeForDiscountRequest(), out), 0);
    EXPECT_EQ(out.barcode, QStringLiteral("990001"));
    EXPECT_EQ(out.endDate, kWhen);
    ASSERT_EQ(client.getNewBarcodeForDiscount(loyalty::NewBarcodeForDiscountRequest(), out), 0);
    // The record held the valid date of the first answer, so this also shows that an unreadable
    // date replaces the old one.
    EXPECT_FALSE(out.endDate.isValid());
}

} // namespace

// --- https ---------------------------------------------------------------------

namespace {

// A TLS server on 127.0.0.1 with a fresh self-signed certificate: no
// system authority vouches for it.
class SelfSignedTlsPeer
{
public:
    // Makes key and certificate in memory, listens on a free port and starts the serving thread
    // last, when everything the thread uses is in place.
    SelfSignedTlsPeer()
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        EVP_PKEY *key = EVP_RSA_gen(2048);
        X509 *cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // In seconds from now: valid for an hour from this moment, so the dates give the client no
        // reason to refuse it.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the certificate is signed with its own key,
        // which is what makes it self-signed.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        SSL_CTX_use_certificate(m_ctx, cert);
        SSL_CTX_use_PrivateKey(m_ctx, key);
        // The context holds its own references to certificate and key, so the local ones are
        // released here.
        X509_free(cert);
        EVP_PKEY_free(key);
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which lets the system choose a free one; getsockname below tells which
        // it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Serves a single connection and ends. A client that refuses the certificate breaks off
        // the handshake, so SSL_accept fails and nothing is read.
        m_thread = std::thread([this] {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            // Reached when finish() shuts the listener down before a client has come; the thread
            // then ends instead of waiting for ever.
            if (connection < 0)
                return;
            SSL *ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, connection);
            if (SSL_accept(ssl) == 1) {
                char buffer[256];
                // Set only if application data came through the finished handshake. The bytes of
                // the handshake itself do not count.
                m_received = SSL_read(ssl, buffer, sizeof buffer) > 0;
            }
            SSL_free(ssl);
            ::close(connection);
        });
    }
    // The thread uses the listener and the context, so it has to be joined by finish() before
    // either is released.
    ~SelfSignedTlsPeer()
    {
        finish();
        ::close(m_listener);
        SSL_CTX_free(m_ctx);
    }
    quint16 port() const { return m_port; }
    // Ends the serving; then tells whether any request came through.
    bool finish()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        // Lets finish() be called twice, by the test and again by the destructor.
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    SSL_CTX *m_ctx = nullptr;
    int m_listener = -1;
    quint16 m_port = 0;
    // Atomic because the serving thread writes it while the object belongs to the test's thread.
    std::atomic<bool> m_received{false};
    std::thread m_thread;
};

// The client of the service over https on this machine's port.
void useHttps(loyalty::Client &client, quint16 port, int connectMs = 2000, int sendMs = 2000, int receiveMs = 2000)
{
    // The address first and the waits after it, as setUrl brings its own.
    client.setUrl(QStringLiteral("https://127.0.0.1:%1/LoyaltyProxy/Service.svc").arg(port));
    client.setConnTimeout(connectMs);
    client.setSendTimeout(sendMs);
    client.setRecvTimeout(receiveMs);
}

} // namespace

// The user gets a general message about the secure connection, and the exact reason from OpenSSL
// goes to the log.
TEST(LoyaltyClient, AnHttpsServiceWithoutAVouchedCertificateIsRefused)
{
    SelfSignedTlsPeer peer;
    loyalty::Client client;
    useHttps(client, peer.port());
    loyalty::PingResponse out;
    // In place before the call, so that the handshake's error is caught.
    LogCapture log;
    EXPECT_EQ(client.ping(loyalty::PingRequest(), out), 2);
    EXPECT_EQ(client.lastError().toStdString(), "Ошибка защищённого соединения с сервером лояльности");
    EXPECT_TRUE(log.text().contains(QStringLiteral("certificate verify failed"))) << log.text().toStdString();
    // finish() joins the thread first, so the answer is final: no byte of the request was sent to
    // a server that had not proved itself.
    EXPECT_FALSE(peer.finish());
}

// The roots come from the process's list, and only from there: a root that
// OpenSSL's default file would give is not trusted.
class LoyaltyTrustTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pki.makeCa(QStringLiteral("listed")));
        ASSERT_TRUE(pki.makeCa(QStringLiteral("default")));
        ASSERT_TRUE(pki.makeServer(QStringLiteral("vouched"), QStringLiteral("listed"), QStringLiteral("IP:127.0.0.1")));
        ASSERT_TRUE(pki.makeServer(QStringLiteral("foreign"), QStringLiteral("default"), QStringLiteral("IP:127.0.0.1")));
        const QList<QSslCertificate> listed = QSslCertificate::fromPath(pki.certificate(QStringLiteral("listed")));
        // Guards the setup itself: with an unread certificate the process's list would be empty,
        // and a refusal would prove nothing.
        ASSERT_EQ(listed.size(), 1);
        // The lambda holds its own copy of the list, since the local variable is gone when the
        // client asks for the roots.
        platform::setRootCertificateStore([listed] { return listed; });
        // Where OpenSSL's default paths lead.
        m_file = qgetenv("SSL_CERT_FILE");
        // Both variables are saved before they are changed, for TearDown.
        m_dir = qgetenv("SSL_CERT_DIR");
        // OpenSSL takes its default file and directory from these variables. The file now offers
        // the authority that must not be trusted, and the empty directory keeps the machine's own
        // roots out.
        qputenv("SSL_CERT_FILE", pki.certificate(QStringLiteral("default")).toLocal8Bit());
        qputenv("SSL_CERT_DIR", empty.path().toLocal8Bit());
    }
    // The store and the environment belong to the whole process, so leaving them changed would
    // alter the trust in the tests that run after this one.
    void TearDown() override
    {
        platform::setRootCertificateStore({});
        restore("SSL_CERT_FILE", m_file);
        restore("SSL_CERT_DIR", m_dir);
    }

    testsupport::TestPki pki;
    testsupport::ScratchDir empty;

private:
    static void restore(const char *name, const QByteArray &value)
    {
        // qgetenv gives a null array for a variable that was not set. Such a one is removed again;
        // setting it to an empty value would be a different state.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_file;
    QByteArray m_dir;
};

TEST_F(LoyaltyTrustTest, AServerIsTrustedByTheProcesssRootsAndNotByTheDefaultPath)
{
    // The server signed by the listed authority is accepted and the other refused, although
    // OpenSSL's defaults would vouch for it. If the client ever loaded the default paths as well,
    // the second row would fail.
    const struct
    {
        const char *server;
        int result;
    } cases[] = {{"vouched", 0}, {"foreign", 2}};
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.server);
        testsupport::TlsScriptPeer peer(pki.certificate(name), pki.key(name));
        ASSERT_TRUE(peer.ready());
        peer.setScript({answer("Ping", service())});
        // A new client for each case, so that no trust settings or messages carry over from the
        // one before.
        loyalty::Client client;
        useHttps(client, peer.port());
        loyalty::PingResponse out;
        EXPECT_EQ(client.ping(loyalty::PingRequest(), out), c.result) << c.server << " "
                                                                       << client.lastError().toStdString();
        // The refused server must not have received a request, as the refusal belongs before the
        // first byte of the body.
        EXPECT_EQ(peer.requests().size(), c.result == 0 ? 1 : 0) << c.server;
    }
}

// The URL step (on the GUI thread) neither reads nor waits for the roots;
// the first call takes them, on its own thread.
TEST_F(LoyaltyTrustTest, TheRootsAreTakenByTheFirstCallNotByTheUrlStep)
{
    // A source of roots that can be held back and that counts its reads: begun at the start, ended
    // at the finish. It replaces the store from SetUp for this test.
    testsupport::HeldRootStore held(QSslCertificate::fromPath(pki.certificate(QStringLiteral("listed"))));
    platform::setRootCertificateStore(held.source());
    testsupport::TlsScriptPeer peer(pki.certificate(QStringLiteral("vouched")), pki.key(QStringLiteral("vouched")));
    ASSERT_TRUE(peer.ready());
    peer.setScript({answer("Ping", service())});
    loyalty::Client client;
    QElapsedTimer clock;
    clock.start();
    client.setUrl(QStringLiteral("https://127.0.0.1:%1/LoyaltyProxy/Service.svc").arg(peer.port()));
    // Had setUrl waited for the held source, it would have taken far longer than half of the
    // holding time.
    EXPECT_LT(clock.elapsed(), testsupport::HeldRootStore::kHeldMs / 2);
    EXPECT_EQ(held.begun.load(), 0) << "the URL step read the roots";
    // Has to come before the ping, which does need the roots and would otherwise wait for them.
    held.release();
    client.setConnTimeout(2000);
    client.setSendTimeout(2000);
    client.setRecvTimeout(2000);
    loyalty::PingResponse out;
    EXPECT_EQ(client.ping(loyalty::PingRequest(), out), 0) << client.lastError().toStdString();
    // The source was read to its end exactly once, and by the call, as begun was still 0 after the
    // URL step.
    EXPECT_EQ(held.ended.load(), 1);
}

// The server's handshake comes a byte every 20 ms: no wait of the client
// runs out, and the handshake alone would last some 20 s.
TEST_F(LoyaltyTrustTest, ADrippedHandshakeEndsByTheCallsDeadline)
{
    testsupport::TlsScriptPeer peer(pki.certificate(QStringLiteral("vouched")), pki.key(QStringLiteral("vouched")));
    ASSERT_TRUE(peer.ready());
    peer.setScript({answer("Ping", service())});
    // Stands between client and server and passes the server's bytes on one by one, 20 ms apart.
    // Each byte arrives well within the waits of 300 and 400 ms, so no single wait can end this
    // call.
    testsupport::DripRelay relay(peer.port(), 20);
    loyalty::Client client;
    useHttps(client, relay.port(), 300, 300, 400);
    // 300 + 300 + 400. The bound below is built on this value, so it is fixed first.
    ASSERT_EQ(client.callDeadlineMs(), 1000);
    loyalty::PingResponse out;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.ping(loyalty::PingRequest(), out), 2);
    // The 500 ms on top allow for scheduling; the dripped handshake would need many times more.
    EXPECT_LT(clock.elapsed(), client.callDeadlineMs() + 500) << "the handshake held the call past its deadline";
    EXPECT_EQ(client.lastError().toStdString(), "Сервер не ответил вовремя");
    EXPECT_GT(relay.dripped(), 0) << "the handshake never began";
    // The deadline struck during the handshake, so the server has seen no request.
    EXPECT_TRUE(peer.requests().isEmpty());
}

// gSOAP inflates a gzip answer whatever it asked for, and counts the
// inflated bytes against the cap: 64 MiB of text in some 200 KiB of gzip
// end as too large, over http and https.
TEST_F(LoyaltyTrustTest, ACompressionBombEndsAtTheCapOverHttpAndHttps)
{
    // The text is the beginning of a correct answer that breaks off inside ChequeText; the closing
    // tags that envelope() adds are cut away. The filler thus counts as the field's content, and
    // the XML gives the client no reason to stop before the cap.
    const QByteArray bomb = testsupport::gzipBomb(
        64ll * 1024 * 1024,
        envelope("<lx:GetAvaliablePointResponse><lx:GetAvaliablePointResult>" + service() + kNoValidations
                 + "<lx:AvaliablePoint><lx:ChequeText>")
            .replace("</SOAP-ENV:Body></SOAP-ENV:Envelope>", ""));
    // Makes sure that the bomb is small as sent, so a cap on the compressed bytes alone could not
    // catch it.
    ASSERT_LT(bomb.size(), 1024 * 1024);
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                              "Content-Encoding: gzip\r\nContent-Length: "
        + QByteArray::number(bomb.size()) + "\r\nConnection: close\r\n\r\n" + bomb;
    // Both peers are started in each round, and the URL decides which of them is used.
    for (const bool tls : {false, true}) {
        RawTcpPeer plain;
        testsupport::TlsScriptPeer secure(pki.certificate(QStringLiteral("vouched")), pki.key(QStringLiteral("vouched")));
        ASSERT_TRUE(plain.start());
        ASSERT_TRUE(secure.ready());
        plain.setAnswer(answer);
        secure.setScript({answer});
        loyalty::Client client;
        client.setUrl(QStringLiteral("%1://127.0.0.1:%2/LoyaltyProxy/Service.svc")
                          .arg(tls ? "https" : "http")
                          .arg(tls ? secure.port() : plain.port()));
        client.setConnTimeout(2000);
        client.setSendTimeout(2000);
        // Longer than the other waits, so that slow inflating does not end as a timeout and hide
        // the message about the size.
        client.setRecvTimeout(5000);
        loyalty::AvaliablePointResponse out;
        LogCapture log;
        EXPECT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 2) << tls;
        EXPECT_EQ(client.lastError().toStdString(), "Слишком большой ответ сервера лояльности") << tls;
        // Nothing of the filler may reach the record, although its field had begun to fill.
        EXPECT_TRUE(out.chequeText.isEmpty()) << tls;
        // The log may mention the answer but not contain it: a line of 5000 characters or more
        // would mean that the text was written out.
        for (const QString &line : log.lines())
            EXPECT_LT(line.size(), 5000) << tls << ": a log line carries the answer";
    }
}

// --- bounds: the whole call's deadline and the answer's size ------------------

namespace {

using testsupport::MisbehavingPeer;

// A peer's misbehaviour and the message the user has to see for it. The result code is 2 for all
// of them, so the message alone tells a timeout from an oversized answer.
struct BoundCase
{
    const char *name;
    MisbehavingPeer::Behaviour behaviour;
    const char *message;
    int receiveMs = 400; // the flood's cap comes well before a longer one
};

// Stands apart from LoyaltyClientTest because it needs a misbehaving peer, made anew from each
// case.
class LoyaltyBoundTest : public ::testing::TestWithParam<BoundCase>
{
};

// Each wait 300 to 400 ms, so a call has 1 s in all however the bytes come
// (a drip of one byte per 100 ms never lets a read wait its limit).
TEST_P(LoyaltyBoundTest, ACallEndsByItsDeadlineOrItsSizeCapAndSaysWhy)
{
    const BoundCase &c = GetParam();
    LogCapture log;
    MisbehavingPeer bad(c.behaviour);
    bad.answer = pointAnswer(service() + kNoValidations + kPoint);
    // A quarter of the receive wait of 400 ms: each read is satisfied in time, and only the
    // deadline of 300 + 300 + 400 ms can end the drip.
    bad.dripIntervalMs = 100;
    // Has no Content-Length and leaves ChequeText open. The client can thus learn the size only by
    // counting what it reads, and no closing tag ends the answer early.
    bad.floodHead = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\nConnection: close\r\n\r\n"
                    + envelope("<lx:GetAvaliablePointResponse><lx:GetAvaliablePointResult>" + service()
                               + kNoValidations + "<lx:AvaliablePoint><lx:ChequeText>")
                          .replace("</SOAP-ENV:Body></SOAP-ENV:Envelope>", "");
    loyalty::Client client;
    client.setUrl(bad.url(QStringLiteral("/LoyaltyProxy/Service.svc")));
    client.setConnTimeout(300);
    client.setSendTimeout(300);
    client.setRecvTimeout(c.receiveMs);
    loyalty::AvaliablePointResponse out;
    out.chequeText = QStringLiteral("прежний");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 2);
    // A generous margin for a loaded machine; it still catches a call that follows the peer for as
    // long as that one goes on.
    EXPECT_LT(clock.elapsed(), client.callDeadlineMs() + 4000) << "held past its deadline";
    EXPECT_EQ(client.lastError().toStdString(), c.message);
    EXPECT_EQ(out.chequeText, QStringLiteral("прежний"));
    // The peer would send on without end, so the amount it got rid of shows where the client
    // stopped. It is an upper bound for the test, not the cap itself.
    if (c.behaviour == MisbehavingPeer::Flood)
        EXPECT_LT(bad.bytesSent(), 32ll * 1024 * 1024) << "the client read on past its cap";
    for (const QString &line : log.lines())
        EXPECT_LT(line.size(), 5000) << "a log line carries the answer";
}

// The first three peers run into the deadline or the receive wait with 400 ms. The flood gets 8000
// ms, as its data must reach the size cap before the time runs out; with a short wait it could end
// with the wrong message.
INSTANTIATE_TEST_SUITE_P(
    Peers, LoyaltyBoundTest,
    ::testing::Values(BoundCase{"drip", MisbehavingPeer::Drip, "Сервер не ответил вовремя"},
                      BoundCase{"halfThenNothing", MisbehavingPeer::CutThenSilent, "Сервер не ответил вовремя"},
                      BoundCase{"silent", MisbehavingPeer::Silent, "Сервер не ответил вовремя"},
                      BoundCase{"flood", MisbehavingPeer::Flood, "Слишком большой ответ сервера лояльности", 8000}),
    [](const ::testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

// The other side of the cap: 3 MiB in one field is large but allowed, and has to arrive complete.
// A cap set too low would show here, one set too high in the flood test.
TEST_F(LoyaltyClientTest, AnAnswerWithinTheCapIsReadWholeAndLoggedOnlyInPart)
{
    LogCapture log;
    const QByteArray text(3 * 1024 * 1024, 'x');
    peer.setAnswer(pointAnswer(service() + kNoValidations + "<lx:AvaliablePoint><lx:ActivePoint>12000"
                               "</lx:ActivePoint><lx:ChequeText>" + text + "</lx:ChequeText><lx:PointToPay>5000"
                               "</lx:PointToPay></lx:AvaliablePoint>"));
    loyalty::AvaliablePointResponse out;
    ASSERT_EQ(client.getAvaliablePoint(loyalty::AvaliablePointRequest(), out), 0) << client.lastError().toStdString();
    // Compares the lengths, 3145728 characters; a failing comparison of the texts themselves would
    // print them whole.
    EXPECT_EQ(out.chequeText.size(), text.size());
    EXPECT_LT(log.text().size(), 64 * 1024) << "the answer's text went into the log";
    // The start of the field is logged, so the log still shows what came, while the bound above
    // keeps the rest out.
    EXPECT_FALSE(log.matching({QStringLiteral("ChequeText: xxxx")}).isEmpty());
}

} // namespace

// The request document as the service reads it, the answers as the module
// gets them, and the money texts of the answers.

#include "loymax/rootrequest.h"
#include "loymax/rootresponse.h"

#include "support/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace loymax;

namespace {

// A fixed time with milliseconds, so that the written form "2024-03-05T14:07:09.123" shows they
// are kept and no zone is added. The stream constants further down also read it while they are
// initialised, so it has to stay above them.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
// The "2.2" here has to match the version the kind test sets on its document.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLRequest>\n    <Version>2.2</Version>\n";
const QByteArray kTail = "</XMLRequest>\n";

// Gives an operation a known id and time. A new operation makes up its own id, which could not be
// compared with a fixed text. Everything else keeps its default, so a case shows just the
// attributes it sets itself.
template <typename T>
T item()
{
    T r;
    r.operationId = QStringLiteral("OP1");
    r.operationDate = kWhen;
    return r;
}

// The values go in by member order: number, second track, bar code, PIN. The number and the bar
// code are equal on purpose of the expected text in kCard, so a swap of these two would not show
// here; the stream tests use four different letters.
Card fullCard()
{
    return Card{QStringLiteral("2775001234567890"), QStringLiteral(";2775001234567890=1234?"),
                QStringLiteral("2775001234567890"), QStringLiteral("1234")};
}

// Two lines at the extremes: one with every field set and one with only a position and a quantity.
// Money is given in kopecks and quantities in thousandths, so 15000 is written as "150.00" and
// 2000 as "2.000".
Cheque cheque()
{
    Cheque c;
    c.chequeNumber = QStringLiteral("0042");
    c.chequeDate = kWhen;
    ChequeLine full;
    full.posId = 1;
    full.amount = CashCurrency(15000);
    full.name = QStringLiteral("Молоко");
    full.goodsId = QStringLiteral("4607");
    full.price = CashCurrency(7500);
    full.quantity = CashQuantity(2000);
    full.cashback = CashCurrency(150);
    full.discountInfo = QStringLiteral("promo");
    full.discount = CashCurrency(-50);
    // The bare line shows which attributes are optional. Amount, Name and GoodsId are written even
    // when zero or empty; Price, Cashback, DiscountInfo and Discount disappear.
    ChequeLine bare;
    bare.posId = 2;
    bare.quantity = CashQuantity(250);
    c.lines << full << bare;
    return c;
}

// The indentation is part of the comparison. It fits a purchase that sits directly inside a
// request element, as in the cases that use this text.
const QByteArray kCheque = "            <Cheque ChequeNumber=\"0042\" ChequeDate=\"2024-03-05T14:07:09.123\">\n"
                           "                <ChequeLine PosID=\"1\" Amount=\"150.00\" Name=\"Молоко\" GoodsId=\"4607\" "
                           "Price=\"75.00\" Quantity=\"2.000\" Cashback=\"1.50\" DiscountInfo=\"promo\" "
                           "Discount=\"-0.50\"/>\n"
                           "                <ChequeLine PosID=\"2\" Amount=\"0.00\" Name=\"\" GoodsId=\"\" "
                           "Quantity=\"0.250\"/>\n"
                           "            </Cheque>\n";
const QByteArray kCard = "            <Card Number=\"2775001234567890\" Track2=\";2775001234567890=1234?\" "
                         "BarCode=\"2775001234567890\" PIN=\"1234\"/>\n";
// Holds no device or element id: item() leaves them empty, and empty ones are not written.
const QByteArray kBase = "OperationID=\"OP1\" OperationDate=\"2024-03-05T14:07:09.123\"";

// The buffer starts with old bytes on purpose. If writeXml() appended to it, they would turn up in
// front of the XML header and the exact comparison would fail.
QByteArray written(const RootRequest &r)
{
    QByteArray out = "stale";
    return r.writeXml(out);
}

// One document: fill adds operations to an empty request, and expected is the part of the XML that
// results from them.
struct KindCase
{
    const char *name;
    std::function<void(RootRequest &)> fill;
    QByteArray expected; // the list element, between Version and the end
};

class RequestKindTest : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(RequestKindTest, IsWrittenWithItsAttributesInOrderAndOnlyTheSetOnes)
{
    RootRequest r;
    r.version = QStringLiteral("2.2");
    GetParam().fill(r);
    // Compares byte for byte, so attribute order, indentation and line ends all count. A list
    // without items must leave no trace, or the other cases would contain extra elements.
    EXPECT_EQ(written(r), kHead + GetParam().expected + kTail);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RequestKindTest,
    ::testing::Values(
        KindCase{"balance",
                 [](RootRequest &r) {
                     auto b = item<BalanceRequest>();
                     b.deviceLogicalId = QStringLiteral("till-7");
                     b.elementId = QStringLiteral("E1");
                     b.cashier = QStringLiteral("Иванова");
                     // Only the bar code is set, so the card element carries that single
                     // attribute. The device and element ids come before the operation id.
                     b.card.barCode = QStringLiteral("27750");
                     r.balances.append(b);
                 },
                 "    <Balances>\n        <BalanceRequest DeviceLogicalID=\"till-7\" ElementID=\"E1\" " + kBase
                     + " Cashier=\"Иванова\">\n            <Card BarCode=\"27750\"/>\n        </BalanceRequest>\n"
                       "    </Balances>\n"},
        KindCase{"direct discount with an empty purchase",
                 [](RootRequest &r) {
                     // The purchase id stays empty and is still written as PurchaseID="", whereas
                     // the equally empty cashier is left out.
                     auto d = item<DirectDiscountRequest>();
                     d.card = fullCard();
                     d.cheque = cheque();
                     r.directDiscounts.append(d);
                 },
                 "    <DirectDiscounts>\n        <DirectDiscountRequest " + kBase + " PurchaseID=\"\">\n" + kCard
                     + kCheque + "        </DirectDiscountRequest>\n    </DirectDiscounts>\n"},
        KindCase{"discount with pays",
                 [](RootRequest &r) {
                     // No card is set, so there is no Card element at all. A purchase with only a
                     // date becomes one self-closing element without a number.
                     auto d = item<DiscountRequest>();
                     d.purchaseId = QStringLiteral("P1");
                     d.cashier = QStringLiteral("K");
                     d.cheque.chequeDate = kWhen;
                     // The missing info text drops the Info attribute of this pay; the next one
                     // has it.
                     d.pays.append(Pay{QStringLiteral("Card"), CashCurrency(10050), QString()});
                     d.pays.append(Pay{QStringLiteral("Loymax"), CashCurrency(500), QStringLiteral("bonus")});
                     r.discounts.append(d);
                 },
                 "    <Discounts>\n        <DiscountRequest " + kBase
                     + " PurchaseID=\"P1\" Cashier=\"K\">\n"
                       "            <Cheque ChequeDate=\"2024-03-05T14:07:09.123\"/>\n"
                       "            <Pays>\n"
                       "                <Pay Type=\"Card\" Amount=\"100.50\"/>\n"
                       "                <Pay Type=\"Loymax\" Amount=\"5.00\" Info=\"bonus\"/>\n"
                       "            </Pays>\n        </DiscountRequest>\n    </Discounts>\n"},
        KindCase{"payment",
                 [](RootRequest &r) {
                     auto p = item<PaymentRequest>();
                     p.purchaseId = QStringLiteral("P1");
                     p.amount = CashCurrency(30000);
                     p.card = fullCard();
                     p.cheque = cheque();
                     r.payments.append(p);
                 },
                 "    <Payments>\n        <PaymentRequest " + kBase + " PurchaseID=\"P1\" Amount=\"300.00\">\n"
                     + kCard + kCheque + "        </PaymentRequest>\n    </Payments>\n"},
        KindCase{"available amount",
                 [](RootRequest &r) {
                     auto a = item<AvailableAmountRequest>();
                     a.purchaseId = QStringLiteral("P1");
                     a.cheque.chequeDate = kWhen;
                     r.availableAmounts.append(a);
                 },
                 "    <AvailableAmounts>\n        <AvailableAmountRequest " + kBase
                     + " PurchaseID=\"P1\">\n"
                       "            <Cheque ChequeDate=\"2024-03-05T14:07:09.123\"/>\n"
                       "        </AvailableAmountRequest>\n    </AvailableAmounts>\n"},
        KindCase{"deposit without and with the rest",
                 [](RootRequest &r) {
                     auto d = item<DepositRequest>();
                     d.purchaseId = QStringLiteral("P1");
                     // Minus one kopeck checks that the sign survives when the whole part is zero:
                     // "-0.01". The same variable is appended twice, and setting isRest afterwards
                     // does not reach the first entry, so IsRest appears only in the second.
                     d.amount = CashCurrency(-1);
                     r.deposits.append(d);
                     d.isRest = true;
                     r.deposits.append(d);
                 },
                 "    <Deposits>\n        <DepositRequest " + kBase + " PurchaseID=\"P1\" Amount=\"-0.01\"/>\n"
                     + "        <DepositRequest " + kBase
                     + " PurchaseID=\"P1\" Amount=\"-0.01\" IsRest=\"true\"/>\n    </Deposits>\n"},
        KindCase{"refund without and with its references",
                 [](RootRequest &r) {
                     // Here an empty purchase id is left out, unlike in the direct discount. A
                     // zero transaction id is left out as well.
                     auto f = item<RefundRequest>();
                     f.cheque.chequeDate = kWhen;
                     r.refunds.append(f);
                     // The largest unsigned 64-bit value. It would come out wrong if the id passed
                     // through a signed type on its way to the text.
                     f.refundTransactionId = 18446744073709551615ull;
                     f.purchaseId = QStringLiteral("P9");
                     r.refunds.append(f);
                 },
                 "    <Refunds>\n        <RefundRequest " + kBase
                     + ">\n            <Cheque ChequeDate=\"2024-03-05T14:07:09.123\"/>\n        </RefundRequest>\n"
                     + "        <RefundRequest " + kBase
                     + " RefundTransactionID=\"18446744073709551615\" PurchaseID=\"P9\">\n"
                       "            <Cheque ChequeDate=\"2024-03-05T14:07:09.123\"/>\n"
                       "        </RefundRequest>\n    </Refunds>\n"},
        KindCase{"confirms and cancels",
                 [](RootRequest &r) {
                     r.confirms.append(item<ConfirmRequest>());
                     auto second = item<ConfirmRequest>();
                     second.operationId = QStringLiteral("OP2");
                     r.confirms.append(second);
                     r.cancels.append(item<CancelRequest>());
                 },
                 "    <Confirms>\n        <ConfirmRequest " + kBase
                     + "/>\n        <ConfirmRequest OperationID=\"OP2\" OperationDate=\"2024-03-05T14:07:09.123\"/>\n"
                       "    </Confirms>\n    <Cancels>\n        <CancelRequest "
                     + kBase + "/>\n    </Cancels>\n"},
        KindCase{"card replace with an empty old card",
                 [](RootRequest &r) {
                     // The old card is an element with text, not an attribute. When empty it is
                     // still written, as an opening and a closing tag.
                     auto c = item<CardReplaceRequest>();
                     c.card.number = QStringLiteral("2");
                     r.cardReplaces.append(c);
                 },
                 "    <CardReplaces>\n        <CardReplaceRequest " + kBase
                     + ">\n            <OldCard></OldCard>\n            <Card Number=\"2\"/>\n"
                       "        </CardReplaceRequest>\n    </CardReplaces>\n"},
        KindCase{"discount calculate",
                 [](RootRequest &r) {
                     // This kind carries a total instead of a purchase id; 12345 kopecks become
                     // "123.45".
                     auto c = item<DiscountCalculateRequest>();
                     c.totalAmount = CashCurrency(12345);
                     c.cheque.chequeDate = kWhen;
                     r.discountCalculates.append(c);
                 },
                 "    <DiscountCalculates>\n        <DiscountCalculateRequest " + kBase
                     + " TotalAmount=\"123.45\">\n"
                       "            <Cheque ChequeDate=\"2024-03-05T14:07:09.123\"/>\n"
                       "        </DiscountCalculateRequest>\n    </DiscountCalculates>\n"},
        KindCase{"nothing", [](RootRequest &) {}, ""}),
    [](const ::testing::TestParamInfo<KindCase> &info) {
        // The case names contain spaces, which GoogleTest does not allow in a test name, so they
        // are converted first.
        return testsupport::caseName(info.param.name, info.index);
    });

TEST(RootRequestTest, ListsFollowTheDocumentOrderWhateverOrderTheyWereFilledIn)
{
    // The cancel is added before the balance, yet the balance list has to come out first. The
    // version is never set here and still gives an empty element.
    RootRequest r;
    r.cancels.append(item<CancelRequest>());
    r.balances.append(item<BalanceRequest>());
    const QByteArray xml = written(r);
    EXPECT_LT(xml.indexOf("<Balances>"), xml.indexOf("<Cancels>"));
    EXPECT_TRUE(xml.contains("<Version></Version>"));
}

TEST(RootRequestTest, DeviceIdGoesIntoEveryOperationAndNewOperationsGetTheirOwnIds)
{
    RootRequest r;
    r.payments.append(PaymentRequest());
    r.confirms.append(ConfirmRequest());
    r.confirms.append(ConfirmRequest());
    // Called after the operations were added, it has to reach all of them: one payment and two
    // confirmations make the three matches below.
    r.setDeviceLogicalId(QStringLiteral("till-7"));
    EXPECT_EQ(written(r).count("DeviceLogicalID=\"till-7\""), 3);
    const QString id = r.confirms.items.at(0).operationId;
    EXPECT_EQ(id.size(), 32);
    EXPECT_TRUE(QRegExp(QStringLiteral("[0-9A-F]{32}")).exactMatch(id)) << id.toStdString();
    // The ids were made by two default constructions in a row, so an id that depended only on the
    // kind or on a constant would fail here.
    EXPECT_NE(id, r.confirms.items.at(1).operationId);
}

// One writeXml() call produces two texts: the bytes to send with the full card data, and a log
// copy with masked values. Both are checked for the same request, so masking that changed the sent
// document would fail too.
TEST(RootRequestTest, TheLogCopyMasksCardSecretsAndIsForTheOwnerOnly)
{
    testsupport::ScratchDir dir;
    const QString log = dir.file(QStringLiteral("loymax_request.xml"));
    struct Case
    {
        const char *number;
        const char *logged;
    };
    // The mask keeps the length of the number. Sixteen digits keep the first six and the last four
    // with six stars between them; ten digits keep only the last four, "******7890"; five become
    // "*2345". An empty number gives no attribute at all.
    for (const Case &c : {Case{"2775001234567890", "277500******7890"}, Case{"1234567890", "******7890"},
                          Case{"12345", "*2345"}, Case{"", ""}}) {
        // Each case starts without a log file. The last case expects no number anywhere in the
        // copy, so text left over from an earlier case would make it fail.
        QFile::remove(log);
        RootRequest r;
        auto p = item<PaymentRequest>();
        p.card = fullCard();
        // Only the number and the bar code vary. The second track and the PIN stay those of the
        // full card and become "***" whatever the length of the number.
        p.card.number = QString::fromLatin1(c.number);
        p.card.barCode = QString::fromLatin1(c.number);
        r.payments.append(p);
        QByteArray sent;
        r.writeXml(sent, log);
        const QByteArray copy = testsupport::readAll(log);
        EXPECT_TRUE(sent.contains("PIN=\"1234\"")) << c.number;
        EXPECT_TRUE(sent.contains("Track2=\";2775001234567890=1234?\"")) << c.number;
        EXPECT_TRUE(copy.contains("PIN=\"***\"")) << c.number;
        EXPECT_TRUE(copy.contains("Track2=\"***\"")) << c.number;
        if (*c.number) {
            // The leading space ties the match to the attribute Number itself; without it a longer
            // name such as ChequeNumber would match as well.
            EXPECT_TRUE(copy.contains(" Number=\"" + QByteArray(c.logged) + "\"")) << copy.constData();
            EXPECT_TRUE(copy.contains(" BarCode=\"" + QByteArray(c.logged) + "\"")) << copy.constData();
            EXPECT_TRUE(sent.contains(" BarCode=\"" + QByteArray(c.number) + "\"")) << c.number;
        } else {
            // Searched without the leading space, so it would also find ChequeNumber. That works
            // because the purchase of this payment has no number.
            EXPECT_FALSE(copy.contains("Number=")) << copy.constData();
            EXPECT_FALSE(copy.contains("BarCode=")) << copy.constData();
        }
        EXPECT_FALSE(copy.contains(";2775001234567890=1234?"));
        EXPECT_TRUE(copy.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1()));
        // An entry ends with a blank line: the document's own line end plus one more.
        EXPECT_TRUE(copy.endsWith("</XMLRequest>\n\n"));
        // The mask keeps the read and write bits of group and others, and none of them may be set.
        // The owner's bits are not looked at.
        EXPECT_EQ(QFile::permissions(log) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                             | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
    }
}

// Answers ----------------------------------------------------------------

const QByteArray kAnswer = R"(<?xml version="1.0" encoding="utf-8"?>
<XMLResponse>
  <Version>2.2</Version>
  <ErrorCode>0</ErrorCode>
  <Balances>
    <BalanceResponse DeviceLogicalID="till-7" ElementID="wrong" OperationID="OP1" ErrorCode="0"
                     ChequeMessage="Спасибо" CashierMessage="Проверьте карту">
      <Card MaskedNumber="2775******7890" Holder="Иванов И." CardType="Gold"><Extra/></Card>
      <Balance>
        <CurBalance Amount="99.99" Currency="BNS" Description="bonus"/>
        <Other Amount="1"/>
      </Balance>
      <Unknown><Deep Amount="5"/></Unknown>
    </BalanceResponse>
  </Balances>
  <Payments>
    <Payment ErrorCode="7"/>
    <PaymentResponse OperationID="OP2" ErrorCode="12" TransactionID="18446744073709551615" AuthCode="77">
      <Card MaskedNumber="1"/>
      <Card MaskedNumber="2"/>
    </PaymentResponse>
  </Payments>
  <Confirms>
    <ConfirmResponse OperationID="C1"><Note/></ConfirmResponse>
    <ConfirmResponse OperationID="C2" ErrorCode="x"><Note/></ConfirmResponse>
  </Confirms>
  <Refunds>
    <RefundResponse TransactionID="5" RefundOperationType="PaymentRefund" Amount="-5" ErrorCode="3" ErrorMessage="late">
      <Cheque><ChequeLine PosID="1" Amount="12,5" GoodsId="G" Message="m" Cashback="0.004" Discount="0.005"/><Skip/></Cheque>
    </RefundResponse>
  </Refunds>
  <Discounts>
    <DiscountResponse ElementId="E1" TransactionID="9" AuthCode="3"><Cheque><ChequeLine PosID="4" Discount="10.10"/></Cheque></DiscountResponse>
  </Discounts>
  <Discounts>
    <DiscountResponse TransactionID="10"/>
  </Discounts>
</XMLResponse>
)";

// The sample answer mixes known fields with unknown elements, repeated ones and bad numbers.
// Reading has to succeed all the same: an unknown element is skipped together with its children,
// and a value that cannot be read falls back to zero instead of failing the document.
TEST(RootResponseTest, ReadsEveryKnownFieldAndSkipsWhatItDoesNotKnow)
{
    RootResponse r;
    ASSERT_TRUE(r.readXml(kAnswer));
    EXPECT_EQ(r.rootElement(), QStringLiteral("XMLResponse"));
    EXPECT_EQ(r.version, QStringLiteral("2.2"));
    EXPECT_EQ(r.errorCode, QStringLiteral("0"));

    ASSERT_EQ(r.balances.items.size(), 1);
    const BalanceResponse &b = r.balances.items.first();
    EXPECT_EQ(b.deviceLogicalId, QStringLiteral("till-7"));
    EXPECT_TRUE(b.elementId.isEmpty()); // requests spell it "ElementID", answers "ElementId"
    EXPECT_EQ(b.operationId, QStringLiteral("OP1"));
    EXPECT_EQ(b.chequeMessage, QStringLiteral("Спасибо"));
    EXPECT_EQ(b.cashierMessage, QStringLiteral("Проверьте карту"));
    EXPECT_EQ(b.card.maskedNumber, QStringLiteral("2775******7890"));
    EXPECT_EQ(b.card.holder, QStringLiteral("Иванов И."));
    EXPECT_EQ(b.card.cardType, QStringLiteral("Gold"));
    // 99.99 roubles are 9999 kopecks, taken from CurBalance alone. The Amount attributes of its
    // neighbour Other and of Deep must not overwrite it.
    EXPECT_EQ(b.amount.value(), 9999);
    EXPECT_EQ(b.currency, QStringLiteral("BNS"));
    EXPECT_EQ(b.description, QStringLiteral("bonus"));

    ASSERT_EQ(r.payments.items.size(), 1); // "Payment" is not an item of "Payments"
    EXPECT_EQ(r.payments.items.first().transactionId, 18446744073709551615ull);
    EXPECT_EQ(r.payments.items.first().authCode, 77u);
    // The item contains two cards, and the later one wins.
    EXPECT_EQ(r.payments.items.first().card.maskedNumber, QStringLiteral("2"));

    // Each confirmation has an unknown child. If skipping it went too far, the second confirmation
    // would be lost.
    ASSERT_EQ(r.confirms.items.size(), 2);
    EXPECT_EQ(r.confirms.items.at(1).operationId, QStringLiteral("C2"));
    // The code "x" is not a number and reads as 0, so this item counts as free of errors and does
    // not appear in the error summary at the end.
    EXPECT_EQ(r.confirms.items.at(1).errorCode, 0u);

    ASSERT_EQ(r.refunds.items.size(), 1);
    const RefundResponse &f = r.refunds.items.first();
    EXPECT_EQ(f.refundOperationType, QStringLiteral("PaymentRefund"));
    EXPECT_EQ(f.amount.value(), -500);
    ASSERT_EQ(f.lines.size(), 1);
    // The comma in "12,5" is no decimal point here, so the whole amount becomes 0 rather than 12.
    EXPECT_EQ(f.lines.first().amount.value(), 0);
    EXPECT_EQ(f.lines.first().goodsId, QStringLiteral("G"));
    EXPECT_EQ(f.lines.first().message, QStringLiteral("m"));
    // 0.004 is less than half a kopeck and gives 0; the discount of 0.005 is exactly half and
    // gives 1.
    EXPECT_EQ(f.lines.first().cashback.value(), 0);
    EXPECT_EQ(f.lines.first().discount.value(), 1);

    // A repeated list adds its items to those already read instead of replacing them.
    ASSERT_EQ(r.discounts.items.size(), 2); // the list came twice
    // value(0) yields a default line if none was read, so a missing line shows as a failed
    // comparison and not as an access outside the list.
    EXPECT_EQ(r.discounts.items.at(0).lines.value(0).discount.value(), 1010);
    EXPECT_EQ(r.discounts.items.at(0).elementId, QStringLiteral("E1"));
    EXPECT_EQ(r.discounts.items.at(1).transactionId, 10u);

    // The root code is "0" and adds nothing. The payment has a code without a message, so its code
    // 12 is shown; the refund has both, and the message "late" is preferred to the code 3.
    EXPECT_EQ(r.errorText(), QStringLiteral("\nPayments: 12\nRefunds: late"));
}

TEST(RootResponseTest, ForeignRootsAndCutAnswers)
{
    RootResponse foreign;
    // Any well-formed document is read successfully, but lists under another root are ignored and
    // no error is reported. A caller has to look at rootElement() to notice that this was no
    // answer.
    EXPECT_TRUE(foreign.readXml("<html><Balances><BalanceResponse/></Balances></html>"));
    EXPECT_EQ(foreign.rootElement(), QStringLiteral("html"));
    EXPECT_TRUE(foreign.balances.isEmpty());
    EXPECT_TRUE(foreign.errorText().isEmpty());

    const QByteArray cut = "<XMLResponse><ErrorCode>5</ErrorCode><Confirms><ConfirmResponse OperationID=\"C1\"/>"
                           "<ConfirmResponse OperationID=\"C2\"";
    RootResponse r;
    // The text stops inside the second confirmation's start tag. The first one was complete and
    // stays in the list, so after a false result the object may be partly filled.
    EXPECT_FALSE(r.readXml(cut));
    EXPECT_EQ(r.confirms.items.size(), 1);
    EXPECT_TRUE(r.errorMessage.startsWith(QStringLiteral("Parsing error: "))) << r.errorMessage.toStdString();
    EXPECT_TRUE(r.errorMessage.contains(QStringLiteral(" at line 1 column ")));
    // The root code is 5, but the summary shows the parser's message, because a message goes
    // before the code.
    EXPECT_EQ(r.errorText(), r.errorMessage);

    // A cut after the root's "0" reports no error of its own: the client
    // must not take it as an answer (see the client's outcomes).
    RootResponse zero;
    EXPECT_FALSE(zero.readXml("<XMLResponse><ErrorCode>0</ErrorCode><Confirms>"));
    EXPECT_TRUE(zero.errorText().isEmpty());

    RootResponse reused;
    ASSERT_TRUE(reused.readXml(kAnswer));
    // The second read starts from an empty object. Without that, the balances of the first answer
    // would still be there and pass for new ones.
    ASSERT_TRUE(reused.readXml("<XMLResponse><ErrorCode>0</ErrorCode></XMLResponse>"));
    EXPECT_TRUE(reused.balances.isEmpty());
}

// The root code is compared as text, so " 0" with a space is an error. In the last case the cancel
// comes first in the document, but the summary follows a fixed order and names the balances first.
TEST(RootResponseTest, ErrorSummary)
{
    struct Case
    {
        const char *answer;
        const char *summary;
    };
    for (const Case &c : {
             Case{"<XMLResponse><ErrorCode>0</ErrorCode></XMLResponse>", ""},
             Case{"<XMLResponse/>", ""}, // no code is not "0": the empty code is the summary
             Case{"<XMLResponse><ErrorCode>3</ErrorCode></XMLResponse>", "3"},
             Case{"<XMLResponse><ErrorCode> 0</ErrorCode></XMLResponse>", " 0"},
             Case{"<XMLResponse><ErrorCode>3</ErrorCode><ErrorMessage>Нет карты</ErrorMessage></XMLResponse>",
                  "Нет карты"},
             Case{"<XMLResponse><ErrorCode>0</ErrorCode><Cancels><CancelResponse ErrorCode=\"4\"/></Cancels>"
                  "<Balances><BalanceResponse ErrorCode=\"2\" ErrorMessage=\"b\"/></Balances></XMLResponse>",
                  "\nBalances: b\nCancels: 4"},
         }) {
        RootResponse r;
        ASSERT_TRUE(r.readXml(c.answer)) << c.answer;
        EXPECT_EQ(r.errorText(), QString::fromUtf8(c.summary)) << c.answer;
    }
}

TEST(RootResponseTest, TheReadBytesGoToTheResponseLogFirst)
{
    testsupport::ScratchDir dir;
    const QString log = dir.file(QStringLiteral("loymax_response.xml"));
    RootResponse r;
    r.readXml("<XMLResponse/>", log);
    // This text cannot be parsed and still has to reach the log, which shows that the bytes are
    // stored before parsing. It also shows that a second answer is appended to the file: the first
    // is still found below.
    r.readXml("<broken", log);
    const QByteArray copy = testsupport::readAll(log);
    // Every entry closes with a blank line, so two reads give two of them.
    EXPECT_EQ(copy.count("\n\n"), 2);
    EXPECT_TRUE(copy.contains("\n<XMLResponse/>\n\n"));
    EXPECT_TRUE(copy.endsWith("\n<broken\n\n"));
}

// The result is 0 both for a zero amount and for text that is no number, so a caller cannot tell
// them apart from the value.
TEST(ParseAmountTest, DecimalTextsInTheCLocaleRoundHalfUpToKopecks)
{
    struct Case
    {
        const char *text;
        qint32 kopecks;
    };
    // 21474836.47 is 2147483647 kopecks, the largest value the 32-bit type holds; one kopeck more
    // gives 0 instead of wrapping to a negative sum. An exponent is accepted, so "1e2" is 100.00,
    // while a thousands separator makes the text invalid.
    for (const Case &c : {Case{"99.99", 9999}, Case{"-5", -500}, Case{"12,5", 0}, Case{"", 0}, Case{"abc", 0},
                          Case{"0.005", 1}, Case{"0.004", 0}, Case{"-0.004", 0}, Case{"-0.006", -1},
                          Case{"1e2", 10000}, Case{"1,000.00", 0}, Case{"21474836.47", 2147483647},
                          Case{"21474836.48", 0}, Case{"inf", 0}, Case{"nan", 0}}) {
        EXPECT_EQ(parseAmount(QString::fromLatin1(c.text)).value(), c.kopecks) << c.text;
    }
}

} // namespace

// Stream forms -----------------------------------------------------------

namespace streamform {

// Builds the expected integer by hand, highest byte first, which is the default order of
// QDataStream: 258 becomes 00 00 01 02. Shifting the unsigned form avoids carrying the sign of a
// negative value into the bytes.
QByteArray i32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (24 - 8 * i)) & 0xff);
    return b;
}

// The upper half goes first, so 10 is four zero bytes followed by 00 00 00 0a.
QByteArray i64(qint64 v)
{
    return i32(qint32(quint64(v) >> 32)) + i32(qint32(quint64(v) & 0xffffffffu));
}

// A short Latin text as the stream writes it: byte length, UTF-16 big-endian.
QByteArray str(const char *text)
{
    // The length counts bytes, not characters: "U" is 00 00 00 02 00 55. An empty text gives
    // length zero, which is how an empty string is streamed; a null string has a different marker
    // and cannot be built here.
    QByteArray b = i32(qint32(2 * qstrlen(text)));
    for (const char *c = text; *c; ++c)
        b += QByteArray(1, '\0') + QByteArray(1, *c);
    return b;
}

// The date is the one part taken from QDataStream itself and not spelled out byte by byte. Its
// stream version has to be the one used in bytesOf() and readBack(), or the expected bytes would
// no longer fit.
QByteArray date()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << kWhen;
    return bytes;
}

// Fills all four common fields, unlike item(). The texts differ, so two fields stored in the wrong
// order change the bytes.
template <typename T>
T based()
{
    T r;
    r.deviceLogicalId = QStringLiteral("D");
    r.elementId = QStringLiteral("E");
    r.operationId = QStringLiteral("O");
    r.operationDate = kWhen;
    return r;
}

const QByteArray kBaseBytes = str("D") + str("E") + str("O") + date();
const Card kCardValue{QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("P")};
const QByteArray kCardBytes = str("N") + str("T") + str("B") + str("P");

// The numbers run from 1 to 6 and the texts differ, so each field can be recognised by its value
// in the bytes.
Cheque oneLine()
{
    Cheque c;
    c.chequeNumber = QStringLiteral("C");
    c.chequeDate = kWhen;
    c.lines.append(ChequeLine{1, CashCurrency(2), QStringLiteral("n"), QStringLiteral("g"), CashCurrency(3),
                              CashQuantity(4), CashCurrency(5), QStringLiteral("i"), CashCurrency(6)});
    return c;
}

// After the number and the date comes the count of lines, 1, and then the line, whose position is
// also 1. Sums and quantities are stored as their raw 32-bit values, without a decimal point.
const QByteArray kChequeBytes = str("C") + date() + i32(1) + i32(1) + i32(2) + str("n") + str("g") + i32(3) + i32(4)
    + i32(5) + str("i") + i32(6);

template <typename T>
QByteArray bytesOf(const T &v)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(12);
    out << v;
    return bytes;
}

// Reads one value and requires that the stream ends exactly there: bytes left over would mean that
// a field was written but not read. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
template <typename T>
T readBack(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(12);
    // A default operation already has an id of its own. If the read left out that field, the
    // made-up id would show in the bytes written back.
    T v;
    in >> v;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    return v;
}

} // namespace streamform

TEST(RequestStreamTest, EveryKindKeepsItsFieldsInTheStoredOrder)
{
    using namespace streamform;
    // Holds finished bytes instead of requests, which lets kinds of different types share one
    // array.
    struct Case
    {
        const char *name;
        QByteArray written;
        QByteArray expected;
        QByteArray writtenBack; // after a read: the same bytes again
    };
    // Writes a value, reads it and writes the copy. Comparing this with the expected bytes catches
    // a reader that disagrees with the writer; a mistake made the same way in both shows only in
    // the first write, which is why both results are kept.
    auto round = [](auto v) { return bytesOf(readBack<decltype(v)>(bytesOf(v))); };

    auto balance = based<BalanceRequest>();
    balance.cashier = QStringLiteral("K");
    balance.card = kCardValue;
    auto direct = based<DirectDiscountRequest>();
    direct.purchaseId = QStringLiteral("U");
    direct.cashier = QStringLiteral("K");
    direct.card = kCardValue;
    direct.cheque = oneLine();
    auto available = based<AvailableAmountRequest>();
    available.purchaseId = QStringLiteral("U");
    available.cashier = QStringLiteral("K");
    available.card = kCardValue;
    available.cheque = oneLine();
    auto discount = based<DiscountRequest>();
    discount.purchaseId = QStringLiteral("U");
    discount.cashier = QStringLiteral("K");
    discount.card = kCardValue;
    discount.cheque = oneLine();
    discount.pays.append(Pay{QStringLiteral("Y"), CashCurrency(7), QStringLiteral("F")});
    auto payment = based<PaymentRequest>();
    payment.purchaseId = QStringLiteral("U");
    payment.cashier = QStringLiteral("K");
    payment.amount = CashCurrency(8);
    payment.card = kCardValue;
    payment.cheque = oneLine();
    auto deposit = based<DepositRequest>();
    deposit.purchaseId = QStringLiteral("U");
    deposit.cashier = QStringLiteral("K");
    deposit.amount = CashCurrency(9);
    // Stored as one byte, 01, between the amount and the card.
    deposit.isRest = true;
    deposit.card = kCardValue;
    auto refund = based<RefundRequest>();
    refund.purchaseId = QStringLiteral("U");
    refund.cashier = QStringLiteral("K");
    refund.card = kCardValue;
    refund.cheque = oneLine();
    // The copy differs only in the transaction id. In the stream a missing id still takes its
    // eight bytes, as zero, while the XML leaves it out.
    auto refundWithId = refund;
    refundWithId.refundTransactionId = 10;
    auto replace = based<CardReplaceRequest>();
    replace.cashier = QStringLiteral("K");
    replace.oldCard = QStringLiteral("L");
    replace.card = kCardValue;
    auto calculate = based<DiscountCalculateRequest>();
    calculate.totalAmount = CashCurrency(11);
    calculate.card = kCardValue;
    calculate.cheque = oneLine();

    // The purchase id and the cashier stand next to each other in the kinds that have both. The
    // refund puts its transaction id before them; the payment and the deposit put their amount
    // after them.
    const QByteArray purchase = str("U") + str("K");
    const Case cases[] = {
        {"balance", bytesOf(balance), kBaseBytes + str("K") + kCardBytes, round(balance)},
        {"direct discount", bytesOf(direct), kBaseBytes + purchase + kCardBytes + kChequeBytes, round(direct)},
        {"available amount", bytesOf(available), kBaseBytes + purchase + kCardBytes + kChequeBytes,
         round(available)},
        {"discount", bytesOf(discount),
         kBaseBytes + purchase + kCardBytes + kChequeBytes + i32(1) + str("Y") + i32(7) + str("F"), round(discount)},
        {"payment", bytesOf(payment), kBaseBytes + purchase + i32(8) + kCardBytes + kChequeBytes, round(payment)},
        {"deposit", bytesOf(deposit), kBaseBytes + purchase + i32(9) + QByteArray(1, '\1') + kCardBytes,
         round(deposit)},
        {"refund without its id", bytesOf(refund), kBaseBytes + i64(0) + purchase + kCardBytes + kChequeBytes,
         round(refund)},
        {"refund", bytesOf(refundWithId), kBaseBytes + i64(10) + purchase + kCardBytes + kChequeBytes,
         round(refundWithId)},
        {"confirm", bytesOf(based<ConfirmRequest>()), kBaseBytes, round(based<ConfirmRequest>())},
        {"cancel", bytesOf(based<CancelRequest>()), kBaseBytes, round(based<CancelRequest>())},
        {"card replace", bytesOf(replace), kBaseBytes + str("K") + str("L") + kCardBytes, round(replace)},
        {"discount calculate", bytesOf(calculate), kBaseBytes + i32(11) + kCardBytes + kChequeBytes,
         round(calculate)},
    };
    for (const Case &c : cases) {
        // Hex with spaces makes a difference readable in the failure output, field by field.
        EXPECT_EQ(c.written.toHex(' '), c.expected.toHex(' ')) << c.name;
        EXPECT_EQ(c.writtenBack.toHex(' '), c.expected.toHex(' ')) << c.name;
    }

    // A document: its eleven lists as counts and records, nothing else.
    RootRequest r;
    // The version is set although the stream does not contain it: the expected bytes begin
    // directly with the list counts. A document read back therefore cannot get its version from
    // them.
    r.version = QStringLiteral("2.2");
    r.deposits.append(deposit);
    r.cancels.append(based<CancelRequest>());
    const QByteArray zero = i32(0);
    // The deposit stands in the sixth list and the cancel in the ninth; the other nine are just a
    // zero count. The position alone tells the kind, so adding or moving a list changes the
    // meaning of bytes already stored.
    EXPECT_EQ(bytesOf(r).toHex(' '), (zero + zero + zero + zero + zero + i32(1) + bytesOf(deposit) + zero + zero
                                      + i32(1) + kBaseBytes + zero + zero)
                                         .toHex(' '));
}

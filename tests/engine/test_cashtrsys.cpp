// Card operations of the engine on a TrSys terminal: the real facade and
// engine on the terminal library's stand-in, the receipt on the Shtrih-M
// simulator.

#include "carddeskfixture.h"

#include "receipt/paymenttypes.h"
#include "reportsystem/receiptdocument.h"
#include "support/trposxstandin.h"

namespace {

const QByteArray kApproved = "[PUR]\nResponse=Approve=Y|ResponseCode=00|VisualHostResponse=ОДОБРЕНО\n"
                             "Slip=ОПЛАТА КАРТОЙ\\nСУММА 39.90====CUT====КОПИЯ КАССИРА\n"
                             "[REF]\nResponse=Approve=Y|ResponseCode=00|VisualHostResponse=ВОЗВРАТ ОДОБРЕН\n"
                             "[SRV1]\nResponse=Approve=Y|VisualHostResponse=СВЕРКА ИТОГОВ\nSlip=ИТОГИ ДНЯ\n"
                             "[SRV]\nScreen=5\nTitle=Функции терминала\nLines=Сверка|Журнал\nKey*=DONE\n"
                             "[DONE]\nResponse=Approve=Y|VisualHostResponse=ГОТОВО\n";

class TrSysDeskTest : public CardDeskFixture
{
protected:
    QByteArray extraConfig() const override { return "[CARDPAYMENT]\nType=TRSYS\n"; }
    virtual QByteArray script() const { return kApproved; }
    void beforeInit() override
    {
        CardDeskFixture::beforeInit();
        ASSERT_TRUE(testsupport::installTrposx(script()));
    }
    QStringList requests() const { return testsupport::trposxJournal(QStringLiteral("REQUEST")); }
};

TEST_F(TrSysDeskTest, PartCashPartCardIsChargedPrintedAndBooked)
{
    ASSERT_FALSE(cash->cardPayment().isEmpty());
    ASSERT_FALSE(cash->cardPayment().isMissingEngine(1));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet payments;
    // Cash 50.00 and card 39.90 make up the 89.90 of the milk. Only the 3990 under code 1 may show
    // up in the terminal request.
    payments.setAmount(0, CashCurrency(5000));
    payments.setAmount(1, CashCurrency(3990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    // A fatal assertion inside a helper returns from the helper alone; this macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(cardPaymentBooked());
    ASSERT_EQ(requests().size(), 1);
    EXPECT_TRUE(requests().first().contains(QStringLiteral("MessageID=PUR|TransactionAmount=3990|")));
    const auto *document = lastDocument<ReceiptDocument>();
    ASSERT_NE(document, nullptr);
    const DocPaymentList paid = document->payments();
    ASSERT_EQ(paid.count(), 2);
    EXPECT_EQ(paid.amountAt(0).value(), 5000);
    EXPECT_EQ(paid.amountAt(1).value(), 3990);
    EXPECT_TRUE(logText().contains(QStringLiteral("Approved : 39.90")));
}

TEST_F(TrSysDeskTest, TwoCardTypesOnTheOneTerminalAreChargedTogether)
{
    // The return value is the type's place in the payment set, while 5 is the code that finds its
    // engine. The fixture's own card type uses 1 for both.
    const int second = addPaymentType(QStringLiteral("Вторая карта"), 0, 5, false);
    ASSERT_EQ(cash->cardPayment().engineForCode(5), cash->cardPayment().engineForCode(1));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(4000));
    payments.setAmount(second, CashCurrency(4990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    ASSERT_TRUE(cardOperationOver());
    // 4000 and 4990 must arrive as one request for 8990, not as two charges.
    ASSERT_EQ(requests().size(), 1);
    EXPECT_TRUE(requests().first().contains(QStringLiteral("MessageID=PUR|TransactionAmount=8990|")))
        << requests().first().toStdString();
}

class TrSysDeclineTest : public TrSysDeskTest
{
protected:
    QByteArray script() const override
    {
        return "[PUR]\nResponse=Approve=N|ResponseCode=05|VisualHostResponse=ОТКАЗ 05\n";
    }
};

TEST_F(TrSysDeclineTest, ADeclineLeavesTheReceiptOpenWithTheMessage)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(messageShown(QStringLiteral("Получен отказ операции по карте : ОТКАЗ 05")));
    ASSERT_TRUE(cardOperationOver());
    // A decline stores no document and leaves no card amount on the receipt, so the sale is still
    // open to be paid.
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_TRUE(logText().contains(QStringLiteral("pay operation REJECTED")));
}

TEST_F(TrSysDeskTest, TheDayCloseFollowsTheZReport)
{
    ASSERT_NO_FATAL_FAILURE(zReportAfterACashSale([&] { return requests().size() == 1; }));
    EXPECT_TRUE(requests().first().contains(QStringLiteral("MessageID=SRV|SRVsubfunction=1|")));
    ASSERT_TRUE(cardOperationOver()) << logText().right(6000).toStdString();
    // This text stands only in the slip of section SRV1, so it proves that subfunction 1 picked
    // that answer and that the slip was printed.
    EXPECT_TRUE(printed().contains(QStringLiteral("ИТОГИ ДНЯ")));
    EXPECT_FALSE(cash->shift().isOpen());
}

TEST_F(TrSysDeskTest, TheServiceMenuAsksTheCashierAndTheAnswerReachesTheTerminal)
{
    ASSERT_TRUE(cash->openTerminalFunctions(0));
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_SERVICE));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return window->calls.contains(QStringLiteral("externalScreen:Функции терминала"));
    }, 20000));
    emit window->signalAnswerReady(1, QString(), PayScreen::SAS_ITEM);
    ASSERT_TRUE(cardOperationOver());
    // Answer 1 reaches the terminal as 49, the character code of the digit 1. The script's Key
    // line then leads to DONE, whose text is the message expected at the end.
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")), QStringList{QStringLiteral("KEY 49")});
    EXPECT_TRUE(requests().first().contains(QStringLiteral("MessageID=SRV|SRVsubfunction=|")));
    EXPECT_TRUE(messageShown(QStringLiteral("ГОТОВО")));
}

TEST_F(TrSysDeskTest, ASaleReturnIsRefundedToTheCard)
{
    ASSERT_NO_FATAL_FAILURE(refundASaleReturn());
    EXPECT_TRUE(requests().first().contains(QStringLiteral("MessageID=REF|TransactionAmount=8990|")));
}

} // namespace

// A card operation whose slips put nothing on paper (the slip goes into the
// receipt, or holds no line): the real engines on their stand-ins, the
// receipt on the Shtrih-M simulator. Each sale is booked once and the next
// one goes through.

#include "carddeskfixture.h"

#include "support/cardstandins.h"
#include "support/emvgatestandin.h"
#include "support/trposxstandin.h"

namespace {

// Serves both as install and as rewrite in the table: calling it again puts the new scenario in
// place.
bool installArcus(const QByteArray &scenario)
{
    return testsupport::installCardStandIn(QStringLiteral("arcus_tool"), QStringLiteral("arcus"),
                                           QStringLiteral("CommandLineTool.exe"), scenario);
}

bool installTrSys(const QByteArray &script) { return testsupport::installTrposx(script); }

// A row describes two sales in a row on one desk: the first has the unusual slip, the second shows
// that the desk still works.
struct SlipCase
{
    const char *name;
    // Configuration sections added to the desk's own: the terminal type and, in two rows, the
    // setting that puts the slip inside the receipt.
    const char *config;
    bool (*install)(const QByteArray &script);
    // Swaps the script between the two sales, after the first has been booked.
    bool (*rewrite)(const QByteArray &script);
    const char *first;    // the first sale's terminal
    bool firstApproved;   // else it is paid in cash after the decline
    const char *embedded; // a slip line printed inside the receipt, or null
    const char *second;   // the next sale's terminal: approved
};

// The first two rows put the slip into the receipt, the third approves with an empty slip, and the
// last gives an empty answer, which the desk takes as a decline. Each second script approves with
// a slip text of its own, so the two sales can be told apart on paper.
const SlipCase kCases[] = {
    {"ArcusSlipInsideTheReceipt", "[CARDPAYMENT]\nType=ARCUS\n[CHEQUE]\nEmbeddedPaymentSlip=1\n", installArcus,
     installArcus, "output=0\\n\\n\\n\\n\\nОДОБРЕНО\ncheq=ОПЛАТА КАРТОЙ\n", true, "ОПЛАТА КАРТОЙ",
     "output=0\\n\\n\\n\\n\\nОДОБРЕНО\ncheq=ВТОРАЯ ОПЛАТА\n"},
    {"TrSysOneSlipInsideTheReceipt", "[CARDPAYMENT]\nType=TRSYS\n[CHEQUE]\nEmbeddedPaymentSlip=1\n", installTrSys,
     testsupport::rewriteTrposxScript, "[PUR]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ОПЛАТА КАРТОЙ\n",
     true, "ОПЛАТА КАРТОЙ", "[PUR]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ВТОРАЯ ОПЛАТА\n"},
    {"ArcusEmptySlipFile", "[CARDPAYMENT]\nType=ARCUS\n", installArcus, installArcus,
     "output=0\\n\\n\\n\\n\\nОДОБРЕНО\ncheq=\n", true, nullptr, "output=0\\n\\n\\n\\n\\nОДОБРЕНО\ncheq=ВТОРАЯ ОПЛАТА\n"},
    {"EgateEmptyAnswer", "[CARDPAYMENT]\nType=EGATE\n", testsupport::installEmvgate, testsupport::rewriteEmvgateScript,
     "Response=\n", false, nullptr, "Response=\"0\"\"ОДОБРЕНО\"\nSlip=ВТОРАЯ ОПЛАТА\n"},
};

class CardSlipDeskTest : public CardDeskFixture, public ::testing::WithParamInterface<SlipCase>
{
protected:
    QByteArray extraConfig() const override { return GetParam().config; }
    void beforeInit() override
    {
        CardDeskFixture::beforeInit();
        ASSERT_TRUE(GetParam().install(GetParam().first));
    }
    // Waits for exactly n documents, handling events meanwhile; false when the time runs out.
    bool documents(int n)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == n;
        }, 20000);
    }
    // The sum in kopecks if the last document has a single payment of type 1, otherwise -1. No
    // document, a split payment or cash thus all fail the comparison with 8990.
    int paidByCard() const
    {
        const auto *document = lastDocument<ReceiptDocument>();
        return document && document->payments().count() == 1 && document->payments().indexAt(0) == 1
                   ? int(document->payments().amountAt(0).value())
                   : -1;
    }
};

TEST_P(CardSlipDeskTest, TheSaleIsBookedOnceAndTheNextOneGoesThrough)
{
    const SlipCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(payByCard());
    // An approval books the receipt without further action. After a decline nothing may be booked,
    // and the same receipt is then paid in cash.
    if (c.firstApproved) {
        ASSERT_TRUE(documents(1)) << logText().right(5000).toStdString();
        EXPECT_EQ(paidByCard(), 8990);
        EXPECT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА")));
    } else {
        ASSERT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА")));
        // The cash payment has to wait for the end of the card operation; the decline message
        // appears while it may still be running.
        ASSERT_TRUE(cardOperationOver()) << logText().right(5000).toStdString();
        EXPECT_EQ(cash->docStorage().documentCount(), 0);
        ASSERT_NO_FATAL_FAILURE(payInCashAndBook(8990));
    }
    ASSERT_TRUE(cardOperationOver()) << logText().right(5000).toStdString();
    // documents(1) is content as soon as the first document appears. Letting the remaining work
    // run before counting again would reveal a second booking.
    settle();
    EXPECT_EQ(cash->docStorage().documentCount(), 1) << "booked once";
    EXPECT_EQ(receipt().itemCount(), 0);
    // Exactly once: the slip is in the receipt and not on a paper of its own as well.
    if (c.embedded)
        EXPECT_EQ(printed().count(QString::fromUtf8(c.embedded)), 1) << printed().join(QLatin1Char('|')).toStdString();

    // The cashier closes the messages; the receipt screen takes the next sale.
    while (window->state == FSM_MESSAGE)
        window->answerMessage(false);
    settle();
    ASSERT_TRUE(c.rewrite(c.second));
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(documents(2)) << logText().right(5000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    EXPECT_EQ(paidByCard(), 8990);
    // At least one, as the number of printed copies differs with the terminal and its settings.
    EXPECT_GE(printed().count(QStringLiteral("ВТОРАЯ ОПЛАТА")), 1) << "its slip is printed";
}

// A fixture of its own lets the test below run on the first row alone; on CardSlipDeskTest it
// would run for every row.
class ArcusSlipDeskTest : public CardSlipDeskTest
{
};

TEST_P(ArcusSlipDeskTest, ATerminalFunctionsSlipStaysOutOfTheReceipt)
{
    // Replaces the scenario installed at startup. The o98 lines answer the terminal function and
    // the o1 lines the payment, which is declined.
    ASSERT_TRUE(installArcus("o98.output=0\\n\\n\\n\\n\\nГОТОВО\no98.cheq=ОТЧЕТ ТЕРМИНАЛА\n"
                             "o1.output=05\\n\\n\\n\\n\\nОТКАЗ\no1.cheq=ОТКАЗ ПО КАРТЕ\n"));
    // A receipt with a line in it is open, so a slip taken for a payment's would have somewhere to
    // go.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->openTerminalFunctions(0));
    ASSERT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА")));
    ASSERT_TRUE(cardOperationOver()) << logText().right(5000).toStdString();
    EXPECT_EQ(printed().count(QStringLiteral("ОТЧЕТ ТЕРМИНАЛА")), 1) << "on paper of its own, at once";
    // With EmbeddedPaymentSlip=1 an approved payment's slip goes into the receipt. The report must
    // not wait there, or it would be printed with the next sale.
    EXPECT_TRUE(receipt().chequeMessages().isEmpty());
    // A declined payment's slip as well.
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    // 8990 pays for the whole milk by card. The decline prints its slip at once and leaves nothing
    // behind in the receipt.
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА")));
    ASSERT_TRUE(cardOperationOver()) << logText().right(5000).toStdString();
    EXPECT_EQ(printed().count(QStringLiteral("ОТКАЗ ПО КАРТЕ")), 1);
    EXPECT_TRUE(receipt().chequeMessages().isEmpty());
}

// The first row is the Arcus one with the embedded slip; the scenario written in the test fits no
// other terminal type.
INSTANTIATE_TEST_SUITE_P(Slips, ArcusSlipDeskTest, ::testing::Values(kCases[0]),
                         [](const ::testing::TestParamInfo<SlipCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Slips, CardSlipDeskTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SlipCase> &info) { return std::string(info.param.name); });

} // namespace

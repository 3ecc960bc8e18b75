// The cash-control feed end to end: the engine on the Shtrih-M simulator
// with the feed engine the configuration chose, and a surveillance server on
// loopback that receives one datagram per cashier operation, in order.

#include "shtrihenginefixture.h"

#include "approvingterminal.h"
#include "support/cashcontrolpeer.h"

#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "receipt/shift.h"

namespace {

using Peer = testsupport::CashControlPeer;

constexpr int kCancelCommand = 0x88;

class FeedTest : public ShtrihEngineFixture
{
protected:
    virtual QByteArray type() const = 0;
    virtual QByteArray address() const { return "127.0.0.1"; }
    QByteArray extraConfig() const override
    {
        return "[CASHCONTROL]\nType=" + type() + "\nServerAddress=" + address()
               + "\nServerPort=" + QByteArray::number(peer.port()) + "\n[PAYMENT]\nSinglePayType=0\n";
    }
    bool recordsFeed() const override { return false; }
    void SetUp() override
    {
        // The register's numbers run apart from the desk's own.
        sim.setDocumentNumber(40);
        ShtrihEngineFixture::SetUp();
    }
    void beforeInit() override
    {
        ShtrihEngineFixture::beforeInit();
        terminal = new ApprovingTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }

    // A 5 % receipt discount on every receipt and 5 % more with the card.
    void installDiscounts()
    {
        auto *engine = dynamic_cast<discount::Discount *>(receipt().discountEngine());
        ASSERT_NE(engine, nullptr);
        discountrecords::RecordBuilder builder;
        discountrecords::Common card = discountrecords::common(11, 1);
        card.goodsCodes = {{QStringLiteral("##CARD-0042"), 150}};
        builder.productFixed(card, {{QString(), 0, 0, 1, 500}});
        builder.recTotal(discountrecords::common(12, 2), {{0, 3, 1, 500}});
        builder.install(*engine);
    }
    PaymentSet pay(int cashPart, int cardPart)
    {
        PaymentSet set;
        set.setAmount(0, CashCurrency(cashPart));
        set.setAmount(1, CashCurrency(cardPart));
        return set;
    }
    // The datagrams received since the last call, as the server reads them.
    QStringList received(int count)
    {
        const int from = taken;
        EXPECT_TRUE(peer.waitForCount(taken + count)) << peer.datagrams.size() - taken << " instead of " << count;
        taken = peer.datagrams.size();
        QStringList lines;
        for (int i = from; i < taken; ++i)
            lines << (type() == "PRISM" ? Peer::prismLine(peer.datagrams.at(i))
                                        : Peer::intellectLine(peer.datagrams.at(i)));
        return lines;
    }
    QString key() const { return QString::number(quint32(cash->operatorKey())); }
    QString own() const { return QString::number(cash->docNumber().value()); }
    QString fiscal() { return QString::number(cash->fiscalPrinter().getDocumentCounter() + 1); }
    bool booked(int documents)
    {
        return testsupport::waitFor(
            [&] {
                QCoreApplication::processEvents();
                return cash->docStorage().documentCount() == documents;
            },
            20000);
    }
    void printerRests()
    {
        // The printer counts as busy after a document until the next status query.
        cash->queryPrinterStatus();
        ASSERT_TRUE(printerIdle());
        settle();
    }

    // Compares what the server received during each step of a day with
    // its expected lines.
    void expectStep(const char *step, const QStringList &expected)
    {
        EXPECT_EQ(received(expected.size()).join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString())
            << step;
    }
    // The day of the desk, one step after another, each with the lines the
    // server is expected to receive for it.
    void runDay(const QList<QStringList> &expected)
    {
        ASSERT_EQ(expected.size(), 12);
        installDiscounts();
        expectStep("the fixture's administrator login", expected.at(0));

        ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
        ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("123456")));
        expectStep("a cashier and an administrator log in", expected.at(1));

        ASSERT_TRUE(cash->dispatchCode(QStringLiteral("1001"))) << logText().right(3000).toStdString();
        ASSERT_TRUE(printerIdle());
        expectStep("the first item, by its goods code", expected.at(2));

        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        expectStep("an item by a typed barcode", expected.at(3));

        cash->refreshCloseChequeTotals();
        expectStep("the subtotal", expected.at(4));

        ASSERT_TRUE(cash->dispatchCode(QStringLiteral("CARD-0042")));
        expectStep("a discount card", expected.at(5));

        // Paid in cash with 10.00 change and the rest by card.
        const int total = receipt().receiptTotal(0).value();
        cash->prepareReceiptProcessing(pay(10000, total - 9000));
        ASSERT_TRUE(booked(1)) << logText().right(3000).toStdString();
        EXPECT_EQ(terminal->charged, QList<int>{total - 9000});
        expectStep("the close once the device confirmed, and the receipt end", expected.at(6));
        printerRests();

        ASSERT_TRUE(cash->openDrawer());
        ASSERT_TRUE(printerIdle());
        ASSERT_TRUE(cash->processCashIn(CashCurrency(50000)));
        ASSERT_TRUE(booked(2));
        expectStep("a drawer opening and a cash-in", expected.at(7));
        printerRests();

        ASSERT_TRUE(cash->processCashOut(CashCurrency(20000)));
        ASSERT_TRUE(booked(3));
        expectStep("a cash-out", expected.at(8));
        printerRests();

        ASSERT_TRUE(cash->dispatchCode(QStringLiteral("1001")));
        ASSERT_TRUE(printerIdle());
        ASSERT_TRUE(cash->processReceiptVoid());
        ASSERT_TRUE(booked(4));
        settle();
        expectStep("a receipt voided", expected.at(9));

        ASSERT_TRUE(cash->dispatchCode(QStringLiteral("1001")));
        ASSERT_TRUE(printerIdle());
        expectStep("the next receipt", expected.at(10));
        sim.failCommand(kCancelCommand, 0x50);
        ASSERT_TRUE(cash->processReceiptVoid());
        ASSERT_TRUE(printerIdle());
        settle();
        EXPECT_EQ(receipt().itemCount(), 1);
        expectStep("a void the device refused", expected.at(11));
    }

    Peer peer;
    int taken = 0;
    ApprovingTerminal *terminal = nullptr;
};

class PrismFeedTest : public FeedTest
{
protected:
    QByteArray type() const override { return "PRISM"; }
};

class IntellectFeedTest : public FeedTest
{
protected:
    QByteArray type() const override { return "INTELLECT"; }
};

// The operator keys of the two users, as the feed has always known them.
const QString kIvanova = QStringLiteral("159434161");
const QString kPetrov = QStringLiteral("16045888");

TEST_F(PrismFeedTest, EveryOperationOfADayReachesTheServerInOrder)
{
    EXPECT_TRUE(cash->cashControl().useFRNumber()) << "the printer's number when UseFRNumber is absent";
    // Fields 3 to 18 after "KKM|1|": code, cashier, name, document, items,
    // barcode, goods code, goods name, price, quantity, amount, total, two
    // blanks, card, discount. The register's next document is 41.
    const QString head = QStringLiteral("KKM|1|%1|") + kIvanova + QStringLiteral("|Иванова|");
    auto ivanova = [&](const char *code, const char *rest) {
        return head.arg(QLatin1String(code)) + QString::fromUtf8(rest);
    };
    const char *milk41 = "41|1|1001|1001|Молоко|89.90|1.000|89.90|85.40||||";
    runDay({
        // Logged in before the desk read the register's counter.
        {ivanova("203", "1||||||||||||")},
        {QStringLiteral("KKM|1|3|") + kPetrov + QStringLiteral("|Петров|41|0|||||||0.00||||"),
         ivanova("203", "41||||||||||||")},
        {ivanova("52", "41|1|||||||85.40||||4.50"), ivanova("4", "41|1|||||||85.40||||"), ivanova("6", milk41)},
        {ivanova("52", "41|2|||||||170.81||||8.99"),
         ivanova("66", "41|2|4601234567893|1001|Молоко|89.90|1.000|89.90|170.81||||")},
        {ivanova("26", "41|2|||||||170.81||||")},
        // The card's text is the receipt's discount total.
        {ivanova("35", "41|2|||||||161.81|||17.99|")},
        {ivanova("50", "41|2||||||10.00|161.81||||"), ivanova("37", "41|2||||||100.00|161.81||||"),
         ivanova("38", "41|2|||||||161.81||||"), ivanova("40", "41|2|||||||161.81||||"),
         ivanova("5", "41|2|||||||161.81||||"), ivanova("39", "41|2|||||||||||")},
        {ivanova("40", "0||||||||0.00||||"), ivanova("40", "0||||||||0.00||||")},
        {ivanova("40", "0||||||||0.00||||"), ivanova("41", "43|0||||||200.00|0.00||||")},
        {ivanova("52", "44|1|||||||85.40||||4.50"), ivanova("4", "44|1|||||||85.40||||"),
         ivanova("6", "44|1|1001|1001|Молоко|89.90|1.000|89.90|85.40||||"), ivanova("25", "44|1|||||||85.40||||")},
        {ivanova("52", "45|1|||||||85.40||||4.50"), ivanova("4", "45|1|||||||85.40||||"),
         ivanova("6", "45|1|1001|1001|Молоко|89.90|1.000|89.90|85.40||||")},
        {},
    });
}

TEST_F(IntellectFeedTest, EveryOperationOfADayReachesTheServerInOrder)
{
    EXPECT_FALSE(cash->cashControl().useFRNumber()) << "only the Prism feed carries the printer's number";
    // The block's lines without its date and time; the desk's own numbers.
    const QString user = QStringLiteral(";UserNumber=") + kIvanova + QStringLiteral(";UserName=Иванова");
    auto ivanova = [&](const char *function, const char *rest) {
        const QString f = QString::fromUtf8(function);
        return QStringLiteral("FunctionNumber=") + f.section(QLatin1Char(' '), 0, 0) + QStringLiteral(";FunctionName=")
               + f.section(QLatin1Char(' '), 1) + user + QString::fromUtf8(rest);
    };
    const char *milk = ";Barcode=1001;Item_Code=1001;Item_Name=Молоко;Item_Price=89.90;Item_Count=1.000;"
                       "Item_Total=89.90;Sum=85.40";
    auto sale = [&](const char *number) {
        const QString check = QStringLiteral(";CheckNumber=") + QLatin1String(number);
        return QStringList{ivanova("52 Discount", "") + check + QStringLiteral(";DiscSum=4.50"),
                           ivanova("4 OpenCheque", "") + check,
                           ivanova("6 AddGoods", "") + check + QString::fromUtf8(milk)};
    };
    runDay({
        {ivanova("203 EnterAdmin", "")},
        {QStringLiteral("FunctionNumber=3;FunctionName=EnterCashier;UserNumber=") + kPetrov
             + QStringLiteral(";UserName=Петров"),
         ivanova("203 EnterAdmin", "")},
        sale("1"),
        // The typed barcode has no block of its own.
        {ivanova("52 Discount", ";CheckNumber=1;DiscSum=8.99")},
        {ivanova("26 SubtotalCash", ";CheckNumber=1;Sum=170.81")},
        {ivanova("35 DiscountCard", ";CheckNumber=1;CardNumber=17.99")},
        // No block for the receipt end.
        {ivanova("50 Change", ";CheckNumber=1;Item_Total=10.00"),
         ivanova("37 PaymentCash", ";CheckNumber=1;Item_Total=100.00;Sum=161.81"),
         ivanova("38 PaymentCashless", ";CheckNumber=1;Sum=161.81"), ivanova("40 OpenBox", ";CheckNumber=1;Sum=161.81"),
         ivanova("5 CloseCheque", ";CheckNumber=1;Sum=161.81")},
        {ivanova("40 OpenBox", ";CheckNumber=2;Sum=0.00"), ivanova("40 OpenBox", ";CheckNumber=2;Sum=0.00")},
        {ivanova("40 OpenBox", ";CheckNumber=3;Sum=0.00"), ivanova("41 CashOut", ";CheckNumber=3;Item_Total=200.00")},
        sale("4") << ivanova("25 Annulation", ";CheckNumber=4"),
        sale("5"),
        {},
    });
}

// A server address that is no address: nothing goes out and the sale is
// booked as ever.
class UnreachableFeedTest : public PrismFeedTest
{
protected:
    QByteArray address() const override { return "surveillance.invalid"; }
};

TEST_F(UnreachableFeedTest, TheSaleGoesOnAndNothingIsSent)
{
    ASSERT_TRUE(cash->cashControl().hasEngine());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode())) << logText().right(3000).toStdString();
    ASSERT_TRUE(printerIdle());
    ASSERT_NO_FATAL_FAILURE(payInCashAndBook(10000));
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_TRUE(peer.staysQuiet());
    EXPECT_TRUE(peer.datagrams.isEmpty());
    EXPECT_TRUE(window->messages.isEmpty());
}

} // namespace

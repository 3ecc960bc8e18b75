// The main road of a sale through the engine on an ATOL register: the desk
// configured with Type "ATOL" runs on the fptr10 stand-in, and a close
// handed to the register just before a stop is settled at the next start.

#include "approvingterminal.h"
#include "enginefixture.h"
#include "printerwaits.h"

#include "fiscal/atol/fp_atol.h"
#include "platform/fptr10/fptr10control.h"
#include "receipt/closedreceiptrecord.h"
#include "reportsystem/receiptdocument.h"

#include <QFile>

#include <algorithm>

namespace {

// Counts one method's calls since the journal was last cleared, so a test clears it just before
// the step it measures.
int calls(const std::string &method)
{
    const std::vector<std::string> m = fptr10sim::journalMethods();
    return int(std::count(m.begin(), m.end(), method));
}

// Payment code 0 is cash and code 1 a card charged through an ApprovingTerminal. The register's
// state is process-wide and is reset both before the base SetUp and after the base TearDown, so no
// test meets another's totals.
class AtolEndToEndTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[FISCAL_PRINTER]\nType=ATOL\nDevice=atol-tasks.jsonl\n"
               "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n";
    }
    void SetUp() override
    {
        fptr10sim::reset();
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        fptr10sim::reset();
    }
    void beforeInit() override
    {
        // The terminal goes under code 1, the code of Payment1 in config(). The pointer is kept to
        // read the charged amounts; this class never deletes it.
        terminal = new ApprovingTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }
    // The leading :: is needed: a plain printerIdle would find this member, which takes no
    // argument, and the call would not compile.
    bool printerIdle() { return ::printerIdle(*cash); }
    bool booked(int documents) { return documentsStored(*cash, documents); }
    // Amounts are in hundredths: pay(10000, 13798) is 100.00 in cash and 137.98 by card.
    static PaymentSet pay(int cash, int card)
    {
        PaymentSet set;
        set.setAmount(0, CashCurrency(cash));
        set.setAmount(1, CashCurrency(card));
        return set;
    }

    ApprovingTerminal *terminal = nullptr;
};

TEST_F(AtolEndToEndTest, SaleOfTwoGoodsPaidPartCashPartCardIsRegisteredAndBooked)
{
    // Checks that Type=ATOL really chose this driver; with another one, the register's state read
    // below would say nothing about the sale.
    ASSERT_NE(dynamic_cast<FP_Atol *>(cash->fiscalPrinter().driver()), nullptr);
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(cash->dispatchCode(weightBarcode(1234)));
    // 89.90 and 148.08 make 23798, of which 10000 is paid in cash and 13798 by card.
    const int total = 8990 + 14808;
    ASSERT_EQ(receipt().receiptTotal(0).value(), total);
    ASSERT_TRUE(printerIdle());
    // Cleared once the printer is idle, so that the registration and close_receipt counts below
    // belong to the closing alone.
    fptr10sim::clearJournal();

    cash->prepareReceiptProcessing(pay(10000, total - 10000));
    ASSERT_TRUE(booked(1)) << logText().toStdString();
    settle();

    // The terminal is charged once, and for the card part only.
    EXPECT_EQ(terminal->charged, QList<int>{total - 10000});
    const fptr10sim::DeviceState s = fptr10sim::deviceState();
    // Document type 0 means that no receipt is left open on the register.
    EXPECT_EQ(s.documentType, 0);
    EXPECT_EQ(s.fnSums.at(1), total);
    EXPECT_EQ(s.fnCounts.at(1), 1);
    // The key pairs the receipt kind, 1 as in fnSums above, with the payment code: 0 for cash, 1
    // for card.
    EXPECT_EQ((s.paymentSums.at({1, 0})), 10000);
    EXPECT_EQ((s.paymentSums.at({1, 1})), total - 10000);
    // The drawer is kept in whole units, so 10000 reads as 100.0, and the card part adds nothing
    // to it.
    EXPECT_DOUBLE_EQ(s.drawerCash, 100.0);
    EXPECT_EQ(calls("registration"), 2);
    EXPECT_EQ(calls("close_receipt"), 1);

    // Booked: the receipt is empty for the next sale, the document moved on.
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(cash->docNumber().value(), 2u);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->subTotal().value(), total);
    EXPECT_EQ(document->payments().count(), 2);
    // The register's number of this receipt, as its status query read it.
    EXPECT_EQ(document->fiscalDocumentNumber.value(), fptr10sim::deviceState().documentNumber);
    EXPECT_GT(document->fiscalDocumentNumber.value(), 0);
    EXPECT_FALSE(logText().contains(QStringLiteral("Не получен валидный номер фискального документа")));
    EXPECT_TRUE(feedKinds().contains(QStringLiteral("CloseCheque")));

    // The desk's register calls are in the task log the Device names.
    EXPECT_TRUE(QFile::exists(QStringLiteral("atol-tasks.jsonl")));
    EXPECT_TRUE(testsupport::readAll(QStringLiteral("atol-tasks.jsonl")).contains("close_receipt"));
}

// A close handed to the register just before the program stopped.
class AtolRestartTest : public AtolEndToEndTest
{
protected:
    // The state the register is in when the engine starts again: the close not counted, the
    // counter moved past it, or a receipt still open.
    enum DeviceOutcome { NotRegistered, Registered, LeftOpen };

    void handOverAndStop(DeviceOutcome outcome)
    {
        ClosedReceiptRecord::Entry entry;
        ASSERT_TRUE(handOverReceipt(*cash, milkBarcode(), &entry));
        // Kept before the restart, because the tests must recognise the same receipt in the new
        // engine, whether booked or open.
        uuid = entry.receiptUuid;
        FiscalPrinter &printer = cash->fiscalPrinter();
        if (outcome == Registered) {
            // A document moves the register's counter past the recorded one.
            ASSERT_TRUE(printer.printRecCashIn(CashCurrency(100)));
            ASSERT_TRUE(printer.getPrinterReady());
            ASSERT_TRUE(printer.startTasks());
            ASSERT_TRUE(printerIdle());
        } else if (outcome == LeftOpen) {
            ASSERT_TRUE(leaveSaleOpenOnDevice(*cash, 0));
            ASSERT_EQ(fptr10sim::deviceState().documentType, 1);
        }
        // Taken before the restart, so a receipt registered again during start-up shows as a
        // difference from receiptsNow().
        fiscalReceipts = fptr10sim::deviceState().fnCounts[1];
        startEngine();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    int receiptsNow() { return fptr10sim::deviceState().fnCounts[1]; }

    QString uuid;
    int fiscalReceipts = 0;
};

TEST_F(AtolRestartTest, ACloseTheRegisterCountedPastIsBookedWithoutPrinting)
{
    handOverAndStop(Registered);
    expectBookedAtStart(*cash, uuid);
    EXPECT_EQ(receiptsNow(), fiscalReceipts) << "nothing was registered again";
}

TEST_F(AtolRestartTest, ACloseTheRegisterDidNotCountLeavesTheReceiptOpen)
{
    handOverAndStop(NotRegistered);
    expectOpenAtStart(*cash, uuid);
}

TEST_F(AtolRestartTest, AReceiptLeftOpenOnTheRegisterIsCancelledAndClosedWholeLater)
{
    handOverAndStop(LeftOpen);
    // Start-up has cancelled the register's open document (type 1 before, 0 now), while the desk
    // keeps the item and the receipt's uuid for a later close.
    EXPECT_EQ(fptr10sim::deviceState().documentType, 0);
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    // The cancelled receipt is not counted among the registered ones.
    EXPECT_EQ(receiptsNow(), 0);

    // A second good at 50.00 joins the kept one at 89.90. Two registration calls and a sum of
    // 13990 then prove that the receipt went out whole, including the item entered before the
    // stop.
    ASSERT_TRUE(cash->productCode(QStringLiteral("3003")));
    ASSERT_TRUE(printerIdle());
    fptr10sim::clearJournal();
    cash->prepareReceiptProcessing(pay(8990 + 5000, 0));
    ASSERT_TRUE(booked(1)) << logText().toStdString();
    EXPECT_EQ(receiptsNow(), 1);
    EXPECT_EQ(fptr10sim::deviceState().fnSums[1], 8990 + 5000);
    EXPECT_EQ(calls("registration"), 2);
    // The document carries the uuid from before the stop, so the cancelled attempt and the later
    // close remain one receipt.
    EXPECT_EQ(cash->docStorage().documentAt(0)->guid.value(), uuid);
    EXPECT_EQ(receipt().itemCount(), 0);
}

} // namespace

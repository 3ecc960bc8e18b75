// The void of a receipt on the Shtrih-M simulator: the fiscal void booked
// when the device has cancelled the receipt, the software void, and the
// failures that keep the receipt.

#include "shtrihenginefixture.h"

#include "receipt/shift.h"
#include "reportsystem/receiptdocument.h"

namespace {

// Voids receipts in both ways the desk has, the device's cancel command and the software void, and
// checks the stored document, the day's void count, the feed events and the messages. The tests
// register an item, void it and compare the desk with values taken beforehand, because a
// successful void starts a new receipt. In the stored document isCancelled() is true for both
// ways, while cashCancelled is true only for the software void. When the device fails, the receipt
// keeps its item and nothing is stored.
constexpr int kCancelCommand = 0x88;

class VoidTest : public ShtrihEngineFixture
{
protected:
    const ReceiptDocument *lastDocument() const { return ShtrihEngineFixture::lastDocument<ReceiptDocument>(); }
    int voids() { return cash->shift().dayTotals().voidCount; }
};

TEST_F(VoidTest, AFiscalVoidIsBookedOnceTheDeviceCancelledTheReceipt)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // Identifier and number are read first, because the void gives the receipt a new identifier
    // and moves the number on by one.
    const QString uuid = receipt().receiptUuid();
    const unsigned number = cash->docNumber().value();
    feed.clear();

    ASSERT_TRUE(cash->canChequeVoid());
    ASSERT_TRUE(cash->processReceiptVoid());
    EXPECT_FALSE(cash->processReceiptVoid()) << "a second void waits for the first";
    // The void has only been started at this point; the document is looked for once the printer
    // has finished.
    ASSERT_TRUE(printerIdle());
    settle();

    EXPECT_EQ(sim.countReceived(kCancelCommand), 1);
    ASSERT_NE(lastDocument(), nullptr);
    EXPECT_EQ(lastDocument()->guid.value(), uuid);
    EXPECT_TRUE(lastDocument()->isCancelled());
    EXPECT_FALSE(lastDocument()->cashCancelled.value());
    EXPECT_EQ(lastDocument()->fiscalDocumentNumber.value(), 0);
    EXPECT_EQ(lastDocument()->payments().count(), 0);
    ASSERT_GE(lastDocument()->users().count(), 1);
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_NE(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docNumber().value(), number + 1);
    EXPECT_EQ(voids(), 1);
    EXPECT_EQ(feedKinds().count(QStringLiteral("annulation")), 1);
    EXPECT_TRUE(window->calls.contains(QStringLiteral("closeChequeFinished")));
    EXPECT_TRUE(cash->modeGuard().isPassive());
}

TEST_F(VoidTest, ADeviceFailureKeepsTheReceiptAndSendsNoVoidEvent)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    feed.clear();
    // With the cancel command refused, the desk has to leave the document store, the void count
    // and the feed as they were.
    sim.failCommand(kCancelCommand, 0x50);

    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    settle();

    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(voids(), 0);
    EXPECT_EQ(feedKinds().count(QStringLiteral("annulation")), 0);
    EXPECT_TRUE(cash->modeGuard().isPassive());
}

// With right 17 a printer that is not ready hands the void to the software
// void: the receipt is voided in the desk, the feed hears of it once, and the
// standard not-ready message is back for the next command.
TEST_F(VoidTest, APrinterNotReadyFallsBackToTheSoftwareVoidWithTheRight)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const QString uuid = receipt().receiptUuid();
    feed.clear();
    window->messages.clear();
    // Clears one bit and keeps the others, so the missing tape is the only reason for not being
    // ready.
    sim.setStatusFlags(sim.statusFlags() & ~0x0080); // no receipt tape

    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    settle();

    // The printer's state stops the fiscal void before its command is sent, so the count stays 0
    // and the software void does the booking.
    EXPECT_EQ(sim.countReceived(kCancelCommand), 0);
    ASSERT_NE(lastDocument(), nullptr);
    EXPECT_EQ(lastDocument()->guid.value(), uuid);
    EXPECT_TRUE(lastDocument()->isCancelled());
    EXPECT_TRUE(lastDocument()->cashCancelled.value());
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(voids(), 1);
    EXPECT_EQ(feedKinds().count(QStringLiteral("annulation")), 1);
    EXPECT_TRUE(window->messages.isEmpty()) << "the fall-back takes the not-ready message";
    EXPECT_TRUE(cash->modeGuard().isPassive());

    // The next not-ready printer shows its message again.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(8990));
    // This time there is no void to fall back to, so the message must reach the window and the
    // item must stay in the receipt.
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return !window->messages.isEmpty();
    }, 20000));
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Принтер не готов\n\nОтсутствует чековая лента"));
    EXPECT_EQ(receipt().itemCount(), 1);
}

TEST_F(VoidTest, AReceiptPaidByCardAsksFirstAndThenVoids)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    PaymentSet card;
    // The approved card part is 50.00 of the 89.90, and that part is what the question names.
    card.setAmount(1, CashCurrency(5000));
    ASSERT_TRUE(receipt().setApproved(card));
    ASSERT_TRUE(printerIdle());
    // False here means not yet: the question is on the screen, and the void starts from its
    // answer, without a further call from the test.
    ASSERT_FALSE(cash->canChequeVoid());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("По данному чеку прошла безналичная оплата на сумму 50.00. Рекомендуется закрыть чек "
                             "обычным способом."));
    EXPECT_EQ(window->messages.last().mask, 3);
    window->answerMessage(true);
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(voids(), 1);
}

TEST_F(VoidTest, AnEmptyReceiptOrACashierWithoutTheRightCannotVoid)
{
    // An empty receipt is refused without a message, while a missing right, tested below, is
    // explained to the cashier.
    EXPECT_FALSE(cash->canChequeVoid());
    EXPECT_TRUE(window->messages.isEmpty());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    cash->logOut();
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    window->messages.clear();
    EXPECT_FALSE(cash->canChequeVoid());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Аннулирование чека")));
}

class SoftVoidTest : public VoidTest
{
protected:
    QByteArray extraConfig() const override { return "[CHEQUE]\nAlwaysSoftVoid=1\n"; }
};

TEST_F(SoftVoidTest, ASoftVoidSendsNothingToThePrinterAndNoEvent)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    feed.clear();
    const int commands = sim.receivedCommands().size();

    ASSERT_TRUE(cash->processReceiptVoid());
    settle();

    EXPECT_EQ(sim.receivedCommands().size(), commands);
    ASSERT_NE(lastDocument(), nullptr);
    EXPECT_TRUE(lastDocument()->isCancelled());
    EXPECT_TRUE(lastDocument()->cashCancelled.value());
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(voids(), 1);
    // Unlike the fall-back from a printer that is not ready, which sends one annulation, the
    // configured software void leaves the feed empty.
    EXPECT_TRUE(feed.isEmpty());
}

} // namespace

// Supra points paying part of a receipt on the Shtrih-M simulator: the
// settings, the payment reaching the receipt and its slip, the void's refund,
// a failed close that keeps the payment, and restarts.

#include "shtrihenginefixture.h"

#include "receipt/closedreceiptrecord.h"
#include "receipt/receipt.h"
#include "supra/modulestorage.h"
#include "supra/supramodule.h"

#include "support/suprapeer.h"

#include <QDir>
#include <QFile>

namespace {

using testsupport::SupraPeer;

const char *const kCard = "1234567890123456";

// The points host is played by peer inside this process. Replies are taken from a queue, so each
// test queues one before the step that sends the request. Requests are kept in order of arrival
// from the start of the test: after payByPoints index 0 is the balance and index 1 the payment,
// which puts a refund at index 2.
class SupraTest : public ShtrihEngineFixture
{
protected:
    // The peer's port is known only at run time, so the section is put together here. The peer is
    // a member and therefore exists before SetUp runs.
    QByteArray extraConfig() const override
    {
        return "[SUPRA]\nEnabled=1\nAddress=127.0.0.1\nPort=" + QByteArray::number(peer.port())
               + "\nTimeout=3000\nPosCode=7\n";
    }
    // Both helpers go through cash at every call instead of keeping a reference, so tests can go
    // on using them after startEngine.
    supra::Module &supra() { return cash->supraModule(); }
    Receipt &receipt() { return *cash->receipt(); }

    // The dialogue of a receipt with milk (89.90): the card, the digits, a
    // balance of 500.00 and the whole sum paid by points.
    void payByPoints(int authorized = 8990)
    {
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        ASSERT_TRUE(printerIdle());
        emit window->signalSupra();
        settle();
        // Sums are in hundredths: 89.90 is 8990 here, in the requests and in the replies.
        ASSERT_EQ(supra().dataSource().sum(), CashCurrency(8990));
        peer.pushReply(SupraPeer::reply(0, 0, 50000));
        supra().slotCard(QLatin1String(kCard));
        // The digits are the last four of kCard and come back as LastFour in the payment and
        // refund requests.
        supra().slotAuth(QStringLiteral("3456"));
        // The amount can be entered only once the balance reply has come in, so the helper waits
        // for that state before it sets one.
        ASSERT_TRUE(testsupport::waitFor(
            [&] { return supra().controller().currentStateId() == supra::STATE_INPUT_AMOUNT; }, 5000));
        supra().dataSource().setCurrentAmount(CashCurrency(8990));
        peer.pushReply(SupraPeer::reply(1, 0, authorized, QStringLiteral("AUTH12345678")));
        supra().slotPayment();
        // This flag is the tests' sign that a payment stands. It has to be up before the dialogue
        // is left below, which closes the screen but keeps the payment.
        ASSERT_TRUE(testsupport::waitFor([&] { return supra().dataSourceFlag(); }, 5000));
        settle();
        supra().slotWidgetCancel();
        settle();
    }
    // Waits for two things, because the peer sees the refund request before the desk has handled
    // its reply: the count is reached and the payment is gone. The count is the total since the
    // start of the test, so 3 means balance, payment and refund.
    bool refunded(int requests)
    {
        return testsupport::waitFor(
            [&] {
                settle();
                return peer.requests.size() >= requests && !supra().dataSourceFlag();
            },
            5000);
    }
    // The same folder as the module's own relative path, made absolute for the tests that write or
    // damage records directly.
    QString dataFolder() const { return QDir::current().absoluteFilePath(QStringLiteral("storage/supra")); }

    SupraPeer peer;
};

TEST_F(SupraTest, TheSectionConfiguresTheModuleAndTheWindowHostsItsScreen)
{
    EXPECT_TRUE(supra().isEnabled());
    EXPECT_EQ(supra().client().timeout(), 3000);
    EXPECT_EQ(supra().posCode(), QStringLiteral("7"));
    EXPECT_TRUE(receipt().isSupraConfigured());
    // extraConfig names no StoragePath, so this is the default.
    EXPECT_EQ(supra().storage()->path(), QStringLiteral("./storage/supra"));
    EXPECT_TRUE(window->hostedScreens.contains(QStringLiteral("supra")));
}

TEST_F(SupraTest, APaymentIsTheReceiptsSupraAmountAndSlipAndEndsWithTheReceipt)
{
    payByPoints();
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(8990));
    // Fields end with a carriage return. value(1) yields an empty entry if no payment went out, so
    // the comparison fails instead of reading past the end.
    EXPECT_EQ(peer.requests.value(1),
              QByteArray("TransType=1\rCardNo=1234567890123456\rAmount=8990\rLastFour=3456\rPosCode=7\r"));
    // No second payment and no further goods while it stands.
    emit window->signalSupra();
    settle();
    // Still the balance and the payment: the second start sent nothing.
    EXPECT_EQ(peer.requests.size(), 2);
    // The return value alone decides nothing. This fails only if the code is accepted and a second
    // line is there at once; the item count after the printer is idle covers a line added later.
    EXPECT_FALSE(cash->dispatchCode(milkBarcode()) && receipt().itemCount() == 2);
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("Attempt to add product after committing supra operations")));

    payInCashAndBook(8990);
    const QStringList paper = printed();
    EXPECT_TRUE(paper.contains(QStringLiteral("SUPRA"))) << paper.join('\n').toStdString();
    EXPECT_TRUE(paper.contains(QString::fromUtf8("Код авторизации: AUTH12345678"))) << paper.join('\n').toStdString();
    // The slip shows four digits at each end of the sixteen and eight stars between them.
    EXPECT_TRUE(paper.contains(QString::fromUtf8("Карта: 1234********3456")));
    EXPECT_FALSE(supra().dataSourceFlag()) << "the closed receipt ends the payment";
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(0));
}

TEST_F(SupraTest, AStartOnAnEmptyReceiptDoesNothing)
{
    emit window->signalSupra();
    settle();
    EXPECT_EQ(supra().dataSource().sum(), CashCurrency(0));
    EXPECT_EQ(window->state, FSM_CHEQUE);
}

TEST_F(SupraTest, AFailedCloseKeepsThePaymentAndAVoidRefundsIt)
{
    payByPoints();
    // Set before the payment starts, so the close fails on the device and the item is still in the
    // receipt afterwards.
    sim.failCommand(0xFF45, 0x45);
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_TRUE(supra().dataSourceFlag()) << "the open receipt keeps its payment";
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(8990));

    // The void itself sends the refund, so its reply must be waiting already.
    peer.pushReply(SupraPeer::reply(2, 0, 8990));
    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(refunded(3));
    // The refund repeats the payment's card, amount and digits and adds the authorization code
    // that came with the payment reply.
    EXPECT_EQ(peer.requests.value(2),
              QByteArray("TransType=2\rAuthCode=AUTH12345678\rCardNo=1234567890123456\rAmount=8990\rLastFour=3456\rPosCode=7\r"));
    EXPECT_EQ(peer.requests.size(), 3) << "no second payment started";
}

TEST_F(SupraTest, AFailedRefundIsShownOnce)
{
    payByPoints();
    // Shortened only after the payment, which ran with the configured 3000 ms. The unanswered
    // refund now fails well inside the 5000 ms wait below.
    supra().setTimeout(300);
    peer.pushSilence();
    // Leaves only messages that come from the void.
    window->messages.clear();
    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    const QString text = QString::fromUtf8("Возврат баллов СУПРА не выполнен. Карта: 1234********3456, сумма: 89.90, "
                                           "код авторизации: AUTH12345678. Обратитесь к администратору.");
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return !window->messages.isEmpty();
        },
        5000));
    // Longer than the 300 ms timeout, so a second message from a repeated attempt would be there
    // before the count.
    testsupport::idleFor(500);
    settle();
    int shown = 0;
    for (const auto &m : window->messages)
        shown += m.text == text ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The payment is dropped even though its refund failed; the message is what remains for the
    // cashier.
    EXPECT_FALSE(supra().dataSourceFlag());
}

TEST_F(SupraTest, ARestartGivesTheOpenReceiptItsPaymentAgain)
{
    payByPoints();
    // No reply is queued for the restart: the payment has to come back from the stored record, not
    // from the host.
    startEngine();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_TRUE(supra().dataSourceFlag());
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(8990));
    payInCashAndBook(8990);
    EXPECT_TRUE(printed().contains(QString::fromUtf8("Код авторизации: AUTH12345678")));
}

TEST_F(SupraTest, ARestartWithAnEmptyReceiptDropsARestoredPayment)
{
    {
        // A payment left in the record by a receipt that is gone.
        supra::Module other;
        // A second module writes into the folder the desk reads at its next start. The path must
        // be set before save.
        other.setStoragePath(dataFolder(), QString(), ClosedReceiptRecord());
        other.dataSource().setCardNumber(QLatin1String(kCard));
        other.dataSource().setMaxPayable(CashCurrency(5000));
        other.dataSource().setCurrentAmount(CashCurrency(5000));
        other.dataSource().setAuthCode(QStringLiteral("AUTH00000009"));
        other.dataSource().setPaid(true);
        ASSERT_TRUE(other.storage()->save());
    }
    // The record says paid but no receipt goes with it, so start-up drops the payment. The log
    // gets the masked card and 5000 as 50.00, while the full code goes only into the cashier's
    // message.
    startEngine(true);
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_FALSE(supra().dataSourceFlag());
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(0));
    EXPECT_TRUE(logText().contains(QStringLiteral("1234********3456, amount 50.00")));
    EXPECT_FALSE(logText().contains(QStringLiteral("AUTH00000009"))) << "an authorization code in the log";
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.first().text.contains(QStringLiteral("AUTH00000009")));
    window->answerMessage(true);
    // A payment still standing would refuse these goods, as it does in the payment test.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode())) << "the next customer's receipt takes goods";
}

// A stop while a void's refund is out: after the restart the payment is named
// to the cashier with the failed-refund message and in the log (without its
// authorization code), and the refund is not sent again.
TEST_F(SupraTest, AStopDuringAVoidsRefundShowsTheFailedRefundAfterTheRestart)
{
    payByPoints();
    // The refund stays unanswered, so the stop below finds it still under way.
    peer.pushSilence();
    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    // The third request is the refund. Stopping earlier would test a refund that never left the
    // desk.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return peer.requests.size() == 3;
        },
        5000));
    ASSERT_EQ(receipt().itemCount(), 0);
    startEngine(true);
    const QString text = QString::fromUtf8("Возврат баллов СУПРА не выполнен. Карта: 1234********3456, сумма: 89.90, "
                                           "код авторизации: AUTH12345678. Обратитесь к администратору.");
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text, text);
    EXPECT_FALSE(supra().dataSourceFlag());
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(0));
    EXPECT_FALSE(logText().contains(QStringLiteral("AUTH12345678"))) << "an authorization code in the log";
    EXPECT_TRUE(logText().contains(QStringLiteral("1234********3456, amount 89.90")));
    // Gives a refund sent late after the start time to reach the peer before the count.
    testsupport::idleFor(300);
    EXPECT_EQ(peer.requests.size(), 3) << "the refund went out again";

    // Stopped again before the cashier answered it: the message comes again.
    startEngine(true);
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text, text);
    EXPECT_TRUE(window->messages.first().hasHandler);
    // The answer, not the display, ends the repetition: the unanswered message came back at the
    // last start, and after this the next start shows none.
    window->answerMessage(true);
    EXPECT_EQ(peer.requests.size(), 3);

    // Seen: the next start has nothing to say.
    startEngine(true);
    EXPECT_TRUE(window->messages.isEmpty());
    EXPECT_FALSE(supra().dataSourceFlag());
    EXPECT_EQ(peer.requests.size(), 3);
}

TEST_F(SupraTest, ACutShortRecordFallsBackToTheGenerationBefore)
{
    payByPoints();
    // The payment is the newest generation; the one before it is the empty
    // record the receipt began with.
    QString newest;
    // QDir::Time lists the newest first, so the first name without _F is the newest generation.
    for (const QFileInfo &f : QDir(dataFolder()).entryInfoList(QDir::Files, QDir::Time)) {
        if (!f.fileName().contains(QLatin1String("_F"))) {
            newest = f.filePath();
            break;
        }
    }
    ASSERT_FALSE(newest.isEmpty());
    {
        // The inner scope closes the file, so the shortened record is on disk before the engine
        // starts and reads it.
        QFile f(newest);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 3));
    }
    startEngine();
    EXPECT_EQ(receipt().itemCount(), 1);
    // The older record holds no payment, so the receipt keeps its item but loses the points paid.
    EXPECT_FALSE(supra().dataSourceFlag());
    EXPECT_EQ(receipt().supraPayment(), CashCurrency(0));
    EXPECT_TRUE(logText().contains(QStringLiteral("loaded the older generation")));
}

} // namespace

// The main road of a sale through the engine: typed login, two goods (one
// weighed) through the receipt line, part cash part card, the close on the
// Shtrih-M driver against the simulated register, and the booking.

#include "enginefixture.h"
#include "support/fastshtrih.h"

#include "approvingterminal.h"
#include "core/journal.h"
#include "fiscal/fp_shtrih.h"
#include "manzana/datasource.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymenttypes.h"
#include "receipt/salerestriction.h"
#include "receipt/timerule.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QFileInfo>
#include <QTimer>

namespace {

class EndToEndTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        // The trailing 1 of Payment1 is the terminal number under which beforeInit() adds its
        // terminal. SaveCardHash belongs to the test that expects the card hash in the stored
        // document.
        return QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8()
               + "\n[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n"
                 "[REPORT_SYSTEM]\nSaveCardHash=1\n";
    }
    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        // The register must be running before the base set-up, because config() puts its port name
        // into the settings the engine starts with.
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
    }
    void beforeInit() override
    {
        useFastShtrihDriver(cash->fiscalPrinter());
        // The engine's card payment gets the terminal; the fixture keeps only a pointer, to read
        // what was charged and how many answers arrived.
        terminal = new ApprovingTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }
    bool printerIdle()
    {
        // Events are processed inside the condition, so the engine's queued signals are delivered
        // while the test waits. Both flags have to be down, as a readiness check can run while no
        // job does. A timeout gives false, which callers must assert.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    // Waits until the store holds the one document of the test's sale.
    bool oneDocumentStored()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            // The count must be exactly 1, so this suits only tests whose store was empty before
            // the sale.
            return cash->docStorage().documentCount() == 1;
        }, 20000);
    }
    PaymentSet pay(int cash, int card)
    {
        // Amounts are in hundredths: 8990 is 89.90. Both payments are always set, so pay(8990, 0)
        // holds a card amount of zero, which must not start a card operation. The parameter cash
        // hides the engine pointer of the same name.
        PaymentSet set;
        set.setAmount(0, CashCurrency(cash));
        set.setAmount(1, CashCurrency(card));
        return set;
    }

    // Belongs to the fixture, not to the engine, so it outlives startEngine(): an open receipt and
    // the document counter stay on the register while the program restarts.
    ShtrihSimulator sim;
    ApprovingTerminal *terminal = nullptr;
};

TEST_F(EndToEndTest, TheSoldReceiptIsInTheStoresStateFileAndARestartRestoresIt)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    cash->prepareReceiptProcessing(pay(8990, 0));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    settle();
    // The guid and the shift are copied out now, because startEngine() replaces the engine whose
    // store they come from.
    const QString guid = cash->docStorage().documentAt(0)->guid.value();
    const QString shift = cash->docStorage().shiftId();
    ASSERT_FALSE(shift.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("reports/%1_01.xml").arg(shift)));

    // A new engine on the same folders, as after a crash of the program.
    ASSERT_TRUE(printerIdle());
    startEngine();
    ASSERT_EQ(cash->docStorage().documentCount(), 1);
    const BaseDocument *restored = cash->docStorage().documentAt(0);
    EXPECT_EQ(restored->guid.value(), guid);
    EXPECT_EQ(restored->documentNumber(), 1);
    EXPECT_EQ(restored->type.value(), int(ReportSystem::DK_SALE));
    // The restored document has number 1, so the store must continue with 2; starting again at 1
    // would give two documents the same number.
    EXPECT_EQ(cash->docStorage().nextDocumentNumber(), 2);
    EXPECT_GE(cash->docNumber().value(), 2u) << "the engine numbers on behind the stored document";
}

TEST_F(EndToEndTest, SaleOfTwoGoodsPaidPartCashPartCardIsPrintedAndBooked)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(cash->dispatchCode(weightBarcode(1234)));
    ASSERT_EQ(itemCodes(), (QStringList{QStringLiteral("1001"), QStringLiteral("2002")}));
    // Quantities are in thousandths: 1234 is 1.234 units, and at 120.00 a unit 12000 * 1234 / 1000
    // = 14808. With the milk the total is 23798, so after 10000 in cash the card pays 13798.
    const int total = 8990 + 14808;
    ASSERT_EQ(receipt().receiptTotal(0).value(), total);
    // The first item set the printer's clock; the cashier pays after that.
    ASSERT_TRUE(printerIdle());
    // Drops the events of login and registration, so the feed checks below see those of the close
    // alone and can use fixed positions.
    feed.clear();

    cash->prepareReceiptProcessing(pay(10000, total - 10000));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    settle();

    // The terminal was charged the card part only.
    EXPECT_EQ(terminal->charged, QList<int>{total - 10000});

    // The register holds the receipt.
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    const ShtrihSimulator::Receipt &r = sim.fiscalReceipts().first();
    EXPECT_EQ(r.total, total);
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_EQ(r.items[1].quantityMilli, 1234);
    EXPECT_EQ(r.paid[0], 10000);
    EXPECT_EQ(r.paid[1], total - 10000);
    EXPECT_EQ(sim.moneyRegister(241), 10000);
    EXPECT_FALSE(sim.receiptOpen());

    // Booked: the receipt is empty for the next sale, the shift counts it,
    // the document number moved on.
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(cash->docNumber().value(), 2u);
    EXPECT_EQ(cash->shift().currentRecord().cashier.name, QStringLiteral("Иванова"));
    EXPECT_TRUE(cash->shift().isOpen());

    // The document handed to the store.
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.value(), int(ReportSystem::DK_SALE));
    EXPECT_EQ(document->documentNumber(), 1);
    // This value comes with the card operation: a receipt paid only in cash has "0" here.
    EXPECT_EQ(document->gazpromTransactionId(), QStringLiteral("777001"));
    EXPECT_EQ(document->cardHash.value(), QStringLiteral("hash-of-card"));
    EXPECT_EQ(document->firstUserName(), QStringLiteral("Иванова"));
    const QVector<DocReceiptItem> lines = document->items();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).keyCode(), QStringLiteral("1001"));
    EXPECT_EQ(lines.at(0).sum().value(), 8990);
    EXPECT_EQ(lines.at(0).qty().value(), 1000);
    EXPECT_EQ(lines.at(1).keyCode(), QStringLiteral("2002"));
    EXPECT_EQ(lines.at(1).sum().value(), 14808);
    EXPECT_EQ(lines.at(1).qty().value(), 1234);
    EXPECT_EQ(document->subTotal().value(), total);
    EXPECT_EQ(document->discountTotal().value(), 0);
    const DocPaymentList paid = document->payments();
    ASSERT_EQ(paid.count(), 2);
    // Names and order follow the Payment0 and Payment1 settings, and indexAt() gives back the
    // number under which pay() set the amount.
    EXPECT_EQ(paid.nameAt(0), QStringLiteral("Наличными"));
    EXPECT_EQ(paid.amountAt(0).value(), 10000);
    EXPECT_EQ(paid.indexAt(0), 0);
    EXPECT_EQ(paid.nameAt(1), QStringLiteral("Банковская карта"));
    EXPECT_EQ(paid.amountAt(1).value(), total - 10000);
    EXPECT_EQ(paid.indexAt(1), 1);

    // The close reached the feed after the device, in order.
    EXPECT_EQ(feedKinds(), (QStringList{QStringLiteral("paymentCash"), QStringLiteral("paymentCashless"),
                                        QStringLiteral("openBox"), QStringLiteral("closeCheque"),
                                        QStringLiteral("chequeEnd")}));
    // Position 1 is the paymentCashless event. It carries 237.98, the whole receipt, although the
    // card paid 137.98.
    EXPECT_EQ(feed.at(1).values, QStringList{CashCurrency(total).toString()}) << "the receipt total, not the card part";

    // The journal has the login, both items and the receipt end.
    const QString journal = QString::fromLocal8Bit(testsupport::readAll(journalFilePath()));
    for (const char *kind : {"LOGIN", "SALE", "RECEND"})
        EXPECT_TRUE(journal.contains(QLatin1String(kind))) << kind << journal.toStdString();
    // The typed password is nowhere (the milk's barcode holds the same digits).
    EXPECT_FALSE(QString(journal).remove(milkBarcode()).contains(QStringLiteral("123456"))) << journal.toStdString();
}

TEST_F(EndToEndTest, TheTerminalAnswerGoesToTheTerminalOfThePayment)
{
    ASSERT_TRUE(printerIdle());
    emit window->signalAnswerReady(-1, QStringLiteral("1234"), PayScreen::SAS_TEXT);
    // An answer that arrives early must be dropped, not kept: if it were delivered later, the
    // count at the end of the test would be 2.
    EXPECT_EQ(terminal->answers, 0) << "no card operation started yet";
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    cash->prepareReceiptProcessing(pay(0, 8990));
    // Checked without waiting: the terminal is chosen within prepareReceiptProcessing() itself,
    // from the payment type that carries the amount.
    EXPECT_EQ(cash->cardTerminal(), 1);
    emit window->signalAnswerReady(-1, QStringLiteral("1234"), PayScreen::SAS_TEXT);
    EXPECT_EQ(terminal->answers, 1);
    EXPECT_EQ(terminal->charged, QList<int>{8990});
}

TEST_F(EndToEndTest, PaymentsNeedingTwoTerminalsAreRefusedAndTheCloseScreenStays)
{
    ASSERT_TRUE(printerIdle());
    auto *second = new ApprovingTerminal;
    cash->cardPayment().addEngine(5, second);
    // The new type is tied to terminal 5, added just above; the returned index is the one to use
    // in a PaymentSet.
    const int type = addPaymentType(QStringLiteral("Вторая карта"), 0, 5, false);
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    PaymentSet payments;
    // 4000 + 4990 = 8990 covers the milk exactly, so the amount gives no reason for a refusal and
    // only the two terminals do.
    payments.setAmount(1, CashCurrency(4000));
    payments.setAmount(type, CashCurrency(4990));
    cash->prepareReceiptProcessing(payments);
    // The refusal has to come before the first charge. Otherwise one card would have been debited
    // for a receipt that is not closed.
    EXPECT_TRUE(terminal->charged.isEmpty());
    EXPECT_TRUE(second->charged.isEmpty());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text,
              QStringLiteral("Безналичная оплата одного чека возможна только через один терминал."));
    EXPECT_EQ(receipt().itemCount(), 1);
    // The engine must be back in its passive mode, with the item still there, so the cashier can
    // choose other payments.
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
}

TEST_F(EndToEndTest, ACashReceiptCarriesNoCardOperation)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    cash->prepareReceiptProcessing(pay(8990, 0));
    ASSERT_TRUE(oneDocumentStored());
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    // Without a card operation the id is the text "0", not an empty string.
    EXPECT_EQ(document->gazpromTransactionId(), QStringLiteral("0"));
    EXPECT_TRUE(document->cardHash.isEmpty());
    EXPECT_TRUE(terminal->charged.isEmpty());
}

// What the feed hears of a close depends on how it was paid: no change
// event without change, no drawer without cash.
TEST_F(EndToEndTest, AnExactCashPaymentHasNoChangeAndACardPaymentOpensNoDrawer)
{
    struct Case
    {
        const char *what;
        int cash;
        int card;
        QStringList kinds;
    };
    const QList<Case> cases{
        {"exactly in cash", 8990, 0,
         {QStringLiteral("paymentCash"), QStringLiteral("openBox"), QStringLiteral("closeCheque"),
          QStringLiteral("chequeEnd")}},
        {"fully by card", 0, 8990,
         {QStringLiteral("paymentCashless"), QStringLiteral("closeCheque"), QStringLiteral("chequeEnd")}},
    };
    // Both cases run on one engine, so the store grows to 1 and then 2 documents. That is why the
    // loop waits for its own count and does not call oneDocumentStored().
    int documents = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(printerIdle());
        ASSERT_TRUE(cash->dispatchCode(milkBarcode())) << c.what;
        ASSERT_TRUE(printerIdle());
        // Cleared after the item is registered and before the close, so the kinds compared are
        // those of this close alone.
        feed.clear();
        cash->prepareReceiptProcessing(pay(c.cash, c.card));
        ++documents;
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == documents;
        }, 20000)) << c.what;
        settle();
        EXPECT_EQ(feedKinds(), c.kinds) << c.what;
        // The printer counts as busy after a receipt until the next status query.
        cash->queryPrinterStatus();
    }
}

} // namespace

namespace {

// A close handed to the printer just before the program stopped.
class RestartTest : public EndToEndTest
{
protected:
    // What the device did with the close before the stop.
    enum DeviceOutcome { NotRegistered, Registered, LeftOpen };

    // One item sold; the record of its close as the given stage left it.
    ClosedReceiptRecord::Entry sellMilk(ClosedReceiptRecord::Stage stage)
    {
        // Uses EXPECT here because gtest's ASSERT macros need a function returning void, and this
        // one returns the entry.
        EXPECT_TRUE(printerIdle());
        EXPECT_TRUE(cash->dispatchCode(milkBarcode()));
        EXPECT_TRUE(printerIdle());
        ClosedReceiptRecord::Entry entry;
        entry.receiptUuid = receipt().receiptUuid();
        entry.documentNumber = int(cash->docNumber().value());
        // The counter is read before any closing document exists. After a restart a higher counter
        // on the device tells that something was registered since, and an equal one that nothing
        // was. The entry is only filled in here; the caller has to write it.
        entry.deviceDocumentCounter = cash->fiscalPrinter().getDocumentCounter();
        entry.stage = stage;
        return entry;
    }
    // Writes the close record by hand, without a real close, so the device can be put into each of
    // the three states. NotRegistered needs no step: the device's counter simply stays at the
    // recorded value. Starting a new engine then plays the restart, and the recovery has run once
    // the printer is idle and the events are settled.
    void handOverAndStop(DeviceOutcome outcome)
    {
        const ClosedReceiptRecord::Entry entry = sellMilk(ClosedReceiptRecord::HandedToPrinter);
        ASSERT_TRUE(receipt().closeRecord().write(entry));
        uuid = entry.receiptUuid;
        if (outcome == Registered) {
            // Some document moves the device's counter past the recorded one.
            ASSERT_TRUE(cash->fiscalPrinter().printRecCashIn(CashCurrency(100)));
            // The print calls queue their tasks; startTasks() sends them to the device.
            ASSERT_TRUE(cash->fiscalPrinter().startTasks());
            ASSERT_TRUE(printerIdle());
        } else if (outcome == LeftOpen) {
            // The item reached the device, the payment never did.
            ASSERT_TRUE(cash->fiscalPrinter().printRecItem(QStringLiteral("Молоко"), CashCurrency(8990), CashQuantity(1000),
                                                           1, 1, 1, QString(), 0, 0, QString()));
            ASSERT_TRUE(cash->fiscalPrinter().startTasks());
            ASSERT_TRUE(printerIdle());
            // Makes sure the starting state is real: without an open receipt the tests of the
            // cancellation would prove nothing.
            ASSERT_TRUE(sim.receiptOpen());
        }
        startEngine();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // Identifies the receipt at the stop, so the tests can tell whether the restarted engine holds
    // or booked the same one.
    QString uuid;
};

TEST_F(RestartTest, ACloseTheDeviceRegisteredIsBookedWithoutPrinting)
{
    handOverAndStop(Registered);
    EXPECT_EQ(receipt().itemCount(), 0);
    ASSERT_EQ(cash->docStorage().documentCount(), 1);
    EXPECT_EQ(cash->docStorage().documentAt(0)->guid.value(), uuid);
    // The document gets its device number from the register after the restart, because the record
    // held only the counter from before the close.
    EXPECT_EQ(cash->docStorage().documentAt(0)->totalDocNum.value(), sim.documentNumber())
        << "the device's last document, not the one after it";
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty()) << "nothing was printed again";
    EXPECT_TRUE(receipt().closeRecord().isBooked(uuid));
}

TEST_F(RestartTest, ACloseTheDeviceDidNotRegisterLeavesTheReceiptOpen)
{
    handOverAndStop(NotRegistered);
    // Asserted first, since the receipt id below says something only while the milk is still on
    // the receipt.
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    // A new item is accepted only once the pending close is settled; a recovery that got stuck
    // would show here.
    EXPECT_TRUE(cash->productCode(QStringLiteral("1001"))) << "registration goes on once the device answered";
    EXPECT_EQ(receipt().itemCount(), 2);
}

TEST_F(RestartTest, ADocumentStillOpenOnTheDeviceIsCancelledThereAndTheReceiptStaysOpen)
{
    handOverAndStop(LeftOpen);
    EXPECT_FALSE(sim.receiptOpen());
    // The count is exactly one: the recovery cancels the leftover document and does not try again.
    EXPECT_EQ(sim.cancelledReceipts(), 1);
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty());

    // Closed again, the receipt is printed whole once and booked.
    EXPECT_TRUE(cash->productCode(QStringLiteral("3003")));
    ASSERT_TRUE(printerIdle());
    // 8990 for the milk and 5000 for the second item, 139.90 in all, paid exactly.
    cash->prepareReceiptProcessing(pay(8990 + 5000, 0));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    // The milk had already been sent to the register before the stop. Two items prove it is
    // neither missing from the new document nor on it twice.
    EXPECT_EQ(sim.fiscalReceipts().first().items.size(), 2);
    EXPECT_EQ(sim.fiscalReceipts().first().total, 8990 + 5000);
    EXPECT_EQ(cash->docStorage().documentAt(0)->guid.value(), uuid);
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(RestartTest, AReceiptCancelledOnTheDeviceIsNotBookedAtTheNextStart)
{
    handOverAndStop(LeftOpen);
    ASSERT_EQ(sim.cancelledReceipts(), 1);
    // The program stops again before the cashier closed the receipt.
    startEngine();
    ASSERT_TRUE(printerIdle());
    settle();
    // The first restart must also have settled the close record. If the record still said the
    // receipt was handed to the printer, a counter moved in the meantime would look like a
    // registered sale.
    EXPECT_EQ(cash->docStorage().documentCount(), 0) << "a cancelled receipt is no sale";
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_FALSE(receipt().closeRecord().isBooked(uuid));
    // Still 1: the second start found nothing open to cancel.
    EXPECT_EQ(sim.cancelledReceipts(), 1);
}


// The printer ended the receipt and the shift booked it; the program stopped
// before the receipt was reset, with or without its items already in the
// sales table.
class BookedRestartTest : public RestartTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BookedRestartTest, TheSalesTableCountsTheReceiptOnceAndTheReceiptIsNotOpenAgain)
{
    // False: the program stopped before the items reached the sales table, so the restart has to
    // add them. True: they are in already, so it must not.
    const bool salesSavedBeforeStop = GetParam();
    ClosedReceiptRecord::Entry entry = sellMilk(ClosedReceiptRecord::Booked);
    // The receipt must still hold its item, because the stop comes after the booking but before
    // the reset.
    ASSERT_EQ(receipt().itemCount(), 1);
    entry.salesNoted = true;
    // The sequence has to be read before addItems(). It records the state of the table before this
    // receipt, against which the restart can tell whether the items have arrived.
    entry.salesSequence = cash->salesStorage().sequence();
    if (salesSavedBeforeStop)
        ASSERT_TRUE(cash->salesStorage().addItems(receipt().items()));
    // Written before the engine is replaced, since the record is what tells the new engine how far
    // the close had come.
    ASSERT_TRUE(receipt().closeRecord().write(entry));

    startEngine();
    ASSERT_TRUE(printerIdle());
    settle();

    EXPECT_EQ(receipt().itemCount(), 0);
    ASSERT_TRUE(cash->salesStorage().table().contains(QStringLiteral("1001")));
    // One piece, 1000 thousandths, in both variants: 0 would mean the items were lost, 2000 that
    // they were added twice.
    EXPECT_EQ(cash->salesStorage().table().value(QStringLiteral("1001")).quantity.value(), 1000);
    EXPECT_EQ(cash->salesStorage().total().value(), 8990);
    EXPECT_EQ(cash->docNumber().value(), 2u) << "the next receipt gets the next number";
    EXPECT_EQ(receipt().closeRecord().entry().stage, int(ClosedReceiptRecord::Done));
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty()) << "nothing printed again";
    // The item is registered first and the id is read after it, so the comparison concerns the
    // receipt the new item went to.
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")) && receipt().receiptUuid() == entry.receiptUuid)
        << "a new sale starts on a new receipt";
}

// Bool() runs the test twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(SalesSavedBeforeTheStop, BookedRestartTest, ::testing::Bool());

// The same stops with the Manzana dialogue committed for the receipt: the
// close the restart completes ends the module's session as a close does.
class ModuleHandOverRestartTest : public RestartTest
{
protected:
    QByteArray config() const override { return RestartTest::config() + "[MANZANA]\nEnabled=1\n"; }
    // Marks the dialogue as finished, with a card number, and saves that state. The save matters:
    // the restarted engine has a new module, which can know of the session only from what was
    // stored.
    void commitManzana()
    {
        manzana::DataSource *source = cash->manzanaModule().dataSource();
        source->setCardNumber(QStringLiteral("2775123"));
        source->setFinal(true);
        cash->manzanaModule().slotSaveState();
    }
    void restart()
    {
        startEngine();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // Counts over the whole log of the test, restarts included, so the figure is a running total
    // and not the count since the last start.
    int handOvers() const { return logText().count(QStringLiteral("the modules are told it ended")); }
    // Shows that nothing of the old receipt or its session holds up the next sale. It registers an
    // item itself and leaves it on the receipt, so it belongs at the end of a test.
    void expectNextSaleAccepted()
    {
        EXPECT_EQ(receipt().itemCount(), 0);
        EXPECT_FALSE(cash->manzanaDialogueDone()) << "the session ended with the receipt";
        EXPECT_TRUE(cash->productCode(QStringLiteral("1001")));
        EXPECT_EQ(receipt().itemCount(), 1);
    }
};

TEST_F(ModuleHandOverRestartTest, ABookedCloseIsHandedToTheModulesOnce)
{
    // The order matters: the item is sold, the dialogue is saved, the record is written and only
    // then the engine restarts. Both saved states must exist when the new engine starts.
    const ClosedReceiptRecord::Entry entry = sellMilk(ClosedReceiptRecord::Booked);
    commitManzana();
    ASSERT_TRUE(receipt().closeRecord().write(entry));
    restart();
    EXPECT_EQ(handOvers(), 1);
    // The step is noted in the record so that a later start can skip the hand-over.
    EXPECT_TRUE(receipt().closeRecord().hasBookingStep(ClosedReceiptRecord::ModulesHandedOver));
    expectNextSaleAccepted();
}

TEST_F(ModuleHandOverRestartTest, ACloseTheDeviceRegisteredIsHandedToTheModules)
{
    const ClosedReceiptRecord::Entry entry = sellMilk(ClosedReceiptRecord::HandedToPrinter);
    commitManzana();
    ASSERT_TRUE(receipt().closeRecord().write(entry));
    // Moves the device's counter past the one in the record, which the restart takes as proof that
    // the close was registered.
    ASSERT_TRUE(cash->fiscalPrinter().printRecCashIn(CashCurrency(100)));
    ASSERT_TRUE(cash->fiscalPrinter().startTasks());
    ASSERT_TRUE(printerIdle());
    restart();
    EXPECT_TRUE(receipt().closeRecord().isBooked(entry.receiptUuid));
    EXPECT_EQ(handOvers(), 1);
    expectNextSaleAccepted();
}

TEST_F(ModuleHandOverRestartTest, AHandOverNotedBeforeTheStopIsNotRepeated)
{
    ClosedReceiptRecord::Entry entry = sellMilk(ClosedReceiptRecord::Booked);
    // The steps are bits in one value, so the hand-over is added without touching others. With it
    // set beforehand the restart has to finish the booking, up to Done, without telling the
    // modules again.
    entry.bookingSteps |= ClosedReceiptRecord::ModulesHandedOver;
    ASSERT_TRUE(receipt().closeRecord().write(entry));
    restart();
    EXPECT_EQ(handOvers(), 0);
    EXPECT_EQ(receipt().closeRecord().entry().stage, int(ClosedReceiptRecord::Done));
    expectNextSaleAccepted();
}

TEST_F(ModuleHandOverRestartTest, ACloseThePrinterEndsIsHandedOverOnceAndNoted)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // Read before the close, because the receipt is reset afterwards and no longer gives the id of
    // the sale.
    const QString sold = receipt().receiptUuid();
    cash->prepareReceiptProcessing(pay(8990, 0));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    EXPECT_EQ(handOvers(), 1);
    EXPECT_TRUE(receipt().closeRecord().isBooked(sold));
    EXPECT_TRUE(receipt().closeRecord().hasBookingStep(ClosedReceiptRecord::ModulesHandedOver));
    restart();
    // The count was already 1 before the restart and the log goes on, so 1 means that the restart
    // added nothing.
    EXPECT_EQ(handOvers(), 1) << "a finished close is not handed over again";
}

TEST_F(EndToEndTest, ACloseTheDeviceRefusesLeavesTheReceiptOpenAndItClosesOnceLater)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const QString uuid = receipt().receiptUuid();
    // The register refuses the closing command once.
    sim.failCommand(0xFF45, 0x45);
    cash->prepareReceiptProcessing(pay(8990, 0));
    // Waits for the printer and not for a document, since a refused close stores none.
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    // The number is used up only by a booked receipt, so the later close still takes 1 and leaves
    // 2 behind.
    EXPECT_EQ(cash->docNumber().value(), 1u);
    // If the engine stayed in the closing mode, the cashier could not try again.
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_FALSE(receipt().closeRecord().isBooked(uuid));
    EXPECT_FALSE(feedKinds().contains(QStringLiteral("closeCheque"))) << "no close event before the device confirmed";

    // Closed again: the earlier hand-over is settled with the device first,
    // then the receipt is printed and booked once.
    cash->prepareReceiptProcessing(pay(8990, 0));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    settle();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(sim.fiscalReceipts().first().total, 8990);
    EXPECT_EQ(receipt().itemCount(), 0);
    // Two closing attempts, one sale: the quantity is one piece, not two.
    EXPECT_EQ(cash->salesStorage().table().value(QStringLiteral("1001")).quantity.value(), 1000);
    EXPECT_EQ(cash->docNumber().value(), 2u);
}

TEST_F(EndToEndTest, ASecondCloseWhileTheFirstPrintsIsRefused)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // 10000 for a receipt of 8990 leaves 10.10 in change, which is why chequeChange is expected
    // below.
    cash->prepareReceiptProcessing(pay(10000, 0));
    // Printing counts as started as soon as the call returns, so the second close below is sure to
    // fall into the first one.
    ASSERT_TRUE(receipt().isPrintingStarted());
    // Enters the closing path directly with the same payment, as a repeated request would; the
    // refusal shows in the log and in the single receipt on the register.
    cash->preProcessCloseCheque(pay(10000, 0));
    EXPECT_TRUE(logText().contains(QStringLiteral("; ERRR; Cash:Cash::preProcessCloseCheque; printing in progress")));
    ASSERT_TRUE(oneDocumentStored()) << logText().toStdString();
    settle();
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(feedKinds().count(QStringLiteral("closeCheque")), 1);
    EXPECT_TRUE(feedKinds().contains(QStringLiteral("chequeChange")));
    // The next close carries the next own number.
    EXPECT_TRUE(logText().contains(QStringLiteral("; DEBG; CashUniqdoc:Cash::endReceiptDone; DOC = 00001")));
    EXPECT_EQ(cash->docNumber().value(), 2u);
}

TEST_F(EndToEndTest, OnlyAReceiptWithSomethingDueOrAFullReturnReachesTheCloseScreen)
{
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    EXPECT_FALSE(cash->canChequeClose()) << "nothing in the receipt";
    const GoodsRecord gift = cash->catalogue()->productByCode(QStringLiteral("4004")).goods;
    // Put straight into the receipt and not through the engine's code input, to get a line whose
    // sum is zero.
    receipt().appendItem(ReceiptItem(gift, QStringLiteral("4004"), QString(), CashQuantity(1000), 0, 1,
                                     QDateTime::currentDateTime(), QString()));
    ASSERT_EQ(receipt().receiptTotal(0).value(), 0);
    EXPECT_FALSE(cash->canChequeClose()) << "nothing due";
    // Type 2 is the full return by receipt and type 0, set again below, the sale. The same zero
    // total is refused for one and let through for the other.
    receipt().setReceiptType(2);
    EXPECT_TRUE(cash->canChequeClose()) << "a full return by receipt may come to nothing";
    receipt().setReceiptType(0);
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    EXPECT_TRUE(cash->canChequeClose());
    // The refusals for an empty receipt and a zero total are silent, unlike those with a reason to
    // tell the cashier.
    EXPECT_TRUE(window->messages.isEmpty());
}

TEST_F(EndToEndTest, TheCloseScreenIsRefusedWithTheReasonShown)
{
    ASSERT_TRUE(printerIdle());
    // A prohibition in force now for a line's goods group.
    SaleRestriction prohibition;
    // The prohibition is for group 3. The beer below carries that group as bit 3 of its mask, 1 <<
    // 3 = 8, and so falls under it.
    prohibition.setup(3, QStringLiteral("Продажа  запрещена"), 0);
    prohibition.addTimeRule(TimeRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, TimeRule::EveryDay));
    cash->saleRestrictions().add(prohibition);
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const GoodsRecord beer = product(QStringLiteral("8008"), QStringLiteral("Пиво"), 10000, 0, 1 << 3).goods;
    receipt().appendItem(ReceiptItem(beer, QStringLiteral("8008"), QString(), CashQuantity(1000), 0, 1,
                                     QDateTime::currentDateTime(), QString()));
    window->restrictions.clear();
    EXPECT_FALSE(cash->canChequeClose());
    // The window gets the text as it was set up, with the line break and the double space; the log
    // entry checked next has each run of white space reduced to one space.
    EXPECT_EQ(window->restrictions, QStringList{QStringLiteral("1|Пиво\nПродажа  запрещена|0")});
    EXPECT_TRUE(logText().contains(QStringLiteral("; INFO; Cash:Cash::canChequeClose; Пиво Продажа запрещена\n")));

    // A full return by receipt still missing a line of the sale.
    window->state = FSM_CHEQUE;
    // Removes the beer, so the prohibition no longer applies and the incomplete return is the only
    // reason left to refuse.
    receipt().reset();
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    receipt().setReceiptType(2);
    // The original sale had a line with code 3003, but the receipt holds only the milk, so the
    // return is not complete.
    receipt().addRefundSourceLine(RefundSourceLine(1, QStringLiteral("3003"), 5000, 1000, QString()));
    window->messages.clear();
    EXPECT_FALSE(cash->canChequeClose());
    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QStringLiteral("Закрытие чека невозможно:\nВ чек возврата добавлены не все товары,\nкоторые были в чеке "
                                     "продажи."));
    EXPECT_EQ(m.mask, 2);
    // The message only informs: no handler is attached, so an answer to it triggers nothing in the
    // engine.
    EXPECT_FALSE(m.hasHandler);
    EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
}

// One customer INN as written in the settings, and whether the receipt may be closed with it.
struct InnCase
{
    const char *inn;
    bool allowed;
};

// The customer of every receipt given in the settings.
class CustomerInnTest : public EndToEndTest, public ::testing::WithParamInterface<InnCase>
{
protected:
    // The parameter is known before the fixture is built, so each case can start its own engine
    // with its own INN. The inherited settings stay in front, with the register and the payments.
    QByteArray config() const override
    {
        return EndToEndTest::config() + "[CUSTOMER_INN]\nUseCustomerINN=1\nCustomerName=ООО Ромашка\nCustomerINN="
               + GetParam().inn + "\n";
    }
};

TEST_P(CustomerInnTest, TheCustomersInnMustHaveTenOrTwelveDigits)
{
    const InnCase &c = GetParam();
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    EXPECT_EQ(cash->canChequeClose(), c.allowed);
    if (c.allowed) {
        EXPECT_TRUE(window->messages.isEmpty());
    } else {
        ASSERT_EQ(window->messages.size(), 1);
        // The message repeats the INN exactly as it was configured, wrong characters included, so
        // the cashier sees what has to be corrected.
        EXPECT_EQ(window->messages.first().text,
                  QStringLiteral("Указанный ИНН покупателя не соответствует формату:\n") + QLatin1String(c.inn));
    }
}

// 9 and 11 digits lie just beside the allowed lengths of 10 and 12. The last value has 12
// characters but ends in a letter, so a check of the length alone would let it through.
INSTANTIATE_TEST_SUITE_P(Inn, CustomerInnTest,
                         ::testing::Values(InnCase{"123456789", false}, InnCase{"1234567890", true},
                                           InnCase{"12345678901", false}, InnCase{"123456789012", true},
                                           InnCase{"12345678901a", false}));

} // namespace

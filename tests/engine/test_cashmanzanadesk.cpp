// The Manzana dialogue at a desk: the engine on the simulated Shtrih-M
// register, the main window offscreen and the loyalty service scripted on
// 127.0.0.1. The sale road from the subtotal to the slip, the service lost
// at the fiscal cheque, a void after the commit, the identification with
// its datagrams and a refund with its return.

#include "support/fastshtrih.h"
#include "ui/windowfixture.h"

#include "discount/abstractdiscount.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "fiscal/fiscalprinter.h"
#include "manzana/amountwidget.h"
#include "manzana/datasource.h"
#include "manzana/mainwidget.h"
#include "manzana/manzanamodule.h"
#include "manzana/manzanaidentwidget.h"
#include "manzana/manzanatestsupport.h"
#include "rawtcppeer.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentcases.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QUdpSocket>

using namespace manzanatest;

namespace {

// The service's replies in the order of a sale: balance, soft cheque, fiscal cheque. The peer
// hands out one script per connection, so a test lists them in the order in which the desk will
// call, and the last one also answers later connections.
const QByteArray kBalance = "<mz:BalanceResponse><mz:ReturnCode>0</mz:ReturnCode><mz:CardBalance>120.50"
                            "</mz:CardBalance><mz:CardStatus>1</mz:CardStatus><mz:FirstName>Иван</mz:FirstName>"
                            "<mz:Age>33</mz:Age></mz:BalanceResponse>";
// The kettle may be paid with up to 30.00 of bonuses.
const QByteArray kSoft = "<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode><mz:Summ>1000.00</mz:Summ>"
                         "<mz:SummDiscounted>1000.00</mz:SummDiscounted><mz:AvailablePayment>30.00</mz:AvailablePayment>"
                         "<mz:Item><mz:PositionNumber>1</mz:PositionNumber><mz:Article>7007</mz:Article>"
                         "<mz:Quantity>1.000</mz:Quantity><mz:Summ>1000.00</mz:Summ><mz:SummDiscounted>1000.00"
                         "</mz:SummDiscounted><mz:AvailablePayment>30.00</mz:AvailablePayment></mz:Item>"
                         "</mz:ChequeResponse>";
// The reply fits the 30.00 typed in the tests: 1000.00 less 970.00 is 30.00, all of it written-off
// bonus, so no further service discount remains. The transaction 4711 is the one a later rollback
// has to name.
const QByteArray kFiscal = "<mz:ChequeResponse><mz:TransactionID>4711</mz:TransactionID><mz:ReturnCode>0"
                           "</mz:ReturnCode><mz:ChequeMessage>Спасибо за покупку</mz:ChequeMessage><mz:Item>"
                           "<mz:PositionNumber>1</mz:PositionNumber><mz:Article>7007</mz:Article><mz:Quantity>1.000"
                           "</mz:Quantity><mz:Summ>1000.00</mz:Summ><mz:SummDiscounted>970.00</mz:SummDiscounted>"
                           "<mz:ChargedBonus>9.70</mz:ChargedBonus><mz:WriteoffBonus>30.00</mz:WriteoffBonus>"
                           "</mz:Item></mz:ChequeResponse>";
// Success and nothing else. It serves where the desk needs only the return code: rollbacks, late
// deliveries and the return.
const QByteArray kDone = "<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode></mz:ChequeResponse>";

const QString kCard = QStringLiteral("2775123");
const QString kIdentCard = QStringLiteral("2776123");

class ManzanaDeskTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        // The simulator, the service and the datagram socket have to be up before the
        // configuration is put together, because it contains the port each of them was given.
        // Binding to port 0 lets the system choose a free one.
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(control.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // The register's section overrides the plain-paper printer's.
        config = QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8()
                  + "\n[REPORT_SYSTEM]\nUseMongoServer=0\n[MANZANA]\nEnabled=1\nURL=http://127.0.0.1:"
                  + QByteArray::number(peer.port())
                  + "/posprocessing.asmx\nOrgName=Shop\nRequestPrefix=P\nOrganization=Org\nUnit=Unit\nPOS=Pos1\n"
                    "Username=User\nPassword=Password\nRealm=Domain\nConnTimeout=2000\nSendTimeout=2000\n"
                    "RecvTimeout=2000\nOfflineHeader=Нет связи\\nс Manzana\nOfflineMessage=Бонусы позже\n"
                    "ControlServerAddress=127.0.0.1\nControlServerPort="
                  + QByteArray::number(control.localPort()) + "\n";
        // The configuration is kept in a member, so restartDesk can open the desk again with the
        // same ports.
        openDesk();
    }
    void openDesk()
    {
        startDesk(config);
        // As the program entry does.
        cash->setManzanaWidget(window->manzanaWidget());
        // The discount records live in the engine's memory, so they are installed after each
        // start, also after restartDesk, and before the first card is entered.
        installCardDiscounts();
        // Login waits until the printer has finished its start-up work, so that the first command
        // does not meet a busy device.
        ASSERT_TRUE(printerIdle());
        login();
    }
    // A new engine and window on the same folders, as after a stop.
    void restartDesk()
    {
        // The window goes first because it works on the engine. The pool is then drained before
        // the engine is destroyed, so no job still running there is left with an engine that is
        // gone. The simulator, the peer and the socket live on through the restart.
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        openDesk();
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    void addGoods(GoodsCatalogue &goods) override
    {
        goods.addProduct(product(QStringLiteral("7007"), QStringLiteral("Чайник"), 100000));
    }
    // Cards 2775... are Manzana cards; 2776... also ask for identification.
    void installCardDiscounts()
    {
        auto *engine = dynamic_cast<discount::Discount *>(cash->receipt()->discountEngine());
        ASSERT_NE(engine, nullptr);
        discountrecords::RecordBuilder builder;
        discountrecords::Common card = discountrecords::common(15, 1);
        card.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}, {QStringLiteral("2776!N!N!N"), 0}};
        builder.loyalty(discount::ManzanaType, card);
        // Payment with bonuses is open to both card groups, so its codes are those of the plain
        // card record. Only the identification record below is limited to 2776, which sends those
        // cards to the verification page while 2775 goes straight to the amount page.
        discountrecords::Common pay = discountrecords::common(21, 2);
        pay.goodsCodes = card.goodsCodes;
        builder.loyalty(discount::ManzanaPayType, pay);
        discountrecords::Common ident = discountrecords::common(27, 3);
        ident.goodsCodes = {{QStringLiteral("2776!N!N!N"), 0}};
        builder.loyalty(discount::ManzanaIdentType, ident);
        builder.install(*engine);
    }
    bool printerIdle()
    {
        // The busy state and the readiness check end through the event loop, so events are handled
        // on each turn. Both have to be over; false means that the time ran out.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    manzana::Module &module() { return cash->manzanaModule(); }
    Receipt &receipt() { return *cash->receipt(); }
    // The module's dialogue has come to rest on one of its states.
    bool dialogueAt(manzana::StateId id)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            // The state alone is not enough: a call may still be running in it, and its answer
            // could move the dialogue on just after the check.
            return module().controller().currentStateId() == id && !module().isCallRunning();
        }, 8000);
    }

    void press(int key, const QString &text = QString())
    {
        // The page shown holds the keyboard; without a grab the key goes to the amount page.
        QWidget *target = QWidget::keyboardGrabber();
        if (!target)
            target = window->manzanaWidget()->amountPage();
        // sendEvent delivers at once and returns when the key has been handled, which is why the
        // event may live on the stack.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
        settle();
    }
    void type(const QString &digits)
    {
        for (const QChar c : digits)
            press(c.unicode(), QString(c));
    }

    // A kettle and the card, then the subtotal opens the Manzana dialogue.
    void saleToSubtotal(const QString &card)
    {
        // The test must have set the peer's scripts before this, because the subtotal at the end
        // starts the dialogue and with it the calls. The helper's ASSERTs leave only the helper.
        window->manualCode(QStringLiteral("7007"));
        settle();
        ASSERT_EQ(receipt().itemCount(), 1);
        window->manualCode(card);
        settle();
        ASSERT_EQ(cash->manzanaCardNumber(), card);
        window->subtotalActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_MANZANA);
    }
    // The bonuses typed on the amount page; the service commits them.
    void payBonuses(const QString &amount)
    {
        // The amount page takes input only once the earlier calls have been answered, so the
        // helper waits for rest first. It returns after the key press, not after the commit; the
        // test has to wait for its own outcome.
        ASSERT_TRUE(dialogueAt(manzana::STATE_PASSIVE));
        ASSERT_EQ(window->manzanaWidget()->currentPage(), int(manzana::MainWidget::AmountPage));
        type(amount);
        press(Qt::Key_Enter);
    }
    // The second subtotal leaves the dialogue for the close; paid in cash.
    void closeInCash(int kopecks)
    {
        window->subtotalActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CLOSECHEQUE);
        ASSERT_TRUE(printerIdle());
        PaymentSet payments;
        // The amount has to be what the receipt costs after the dialogue: 97000 when 30.00 of
        // bonuses were written off, 100000 when none were.
        payments.setAmount(0, CashCurrency(kopecks));
        cash->prepareReceiptProcessing(payments);
        // A stored document marks the end of the close. The condition asks for exactly one, so
        // this helper works once per test and only with a storage that was empty.
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == 1;
        }, 20000)) << logText().toStdString();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // The cheque bodies the service received, their times as "NOW".
    QList<QByteArray> bodies() const
    {
        QList<QByteArray> out;
        // A connection that broke off before a body arrived leaves no entry. The size of this list
        // therefore counts requests received, which may be fewer than the calls the desk tried.
        for (const auto &r : peer.requests())
            if (r.bytes.contains("<SOAP-ENV:Body>"))
                out << golden(r.bytes);
        return out;
    }
    QString printed() const
    {
        QString text;
        // The register gets its text as Windows-1251 bytes. They are decoded here, since a search
        // for a Russian literal would find nothing in the raw lines.
        for (const QByteArray &line : sim.printedLines())
            text += QTextCodec::codecForName("Windows-1251")->toUnicode(line) + QLatin1Char('\n');
        return text;
    }
    QByteArray datagram()
    {
        // Takes one datagram off the socket per call, the oldest first, so the order of the calls
        // in a test is the order of the events. An empty array means that none came in time.
        if (!testsupport::waitFor([&] { return control.hasPendingDatagrams(); }, 3000))
            return QByteArray();
        QByteArray bytes(int(control.pendingDatagramSize()), '\0');
        control.readDatagram(bytes.data(), bytes.size());
        return bytes;
    }

    ShtrihSimulator sim;
    backoffice::RawTcpPeer peer;
    QUdpSocket control;
    QByteArray config;
};

TEST_F(ManzanaDeskTest, TheSaleRoadFromTheSubtotalToTheSlip)
{
    peer.setScripts({call(kBalance), call(kSoft), call(kFiscal)});
    saleToSubtotal(kCard);
    payBonuses(QStringLiteral("30"));
    // payBonuses only pressed Enter; the commit arrives with the fiscal answer, so the test has to
    // keep events running until the dialogue is done.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->manzanaDialogueDone();
    }, 8000));

    // The granted values are on the line: 30.00 written off, 9.70 charged.
    EXPECT_EQ(receipt().manzanaWriteoffByItem().value(0), CashCurrency(3000));
    // 1000.00 less 30.00 is 970.00. The 9.70 charged goes to the customer's card and leaves the
    // total as it is.
    EXPECT_EQ(receipt().receiptTotal(1), CashCurrency(97000));
    const QList<QByteArray> sent = bodies();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[0].contains("<mz:BalanceRequest>"));
    EXPECT_TRUE(sent[0].contains("<mz:CardNumber>2775123</mz:CardNumber>"));
    EXPECT_TRUE(sent[1].contains("ChequeType=\"Soft\"")) << sent[1].constData();
    EXPECT_TRUE(sent[1].contains("<mz:Summ>1000.00</mz:Summ>"));
    EXPECT_TRUE(sent[1].contains("<mz:Article>7007</mz:Article>"));
    EXPECT_TRUE(sent[2].contains("ChequeType=\"Fiscal\""));
    EXPECT_TRUE(sent[2].contains("<mz:PaidByBonus>30.00</mz:PaidByBonus>")) << sent[2].constData();

    closeInCash(97000);
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    // The register has to print the reduced total, which shows that the write-off reached the
    // fiscal receipt and not only the screen.
    EXPECT_EQ(sim.fiscalReceipts().first().total, 97000);
    EXPECT_TRUE(printed().contains(QStringLiteral("Спасибо за покупку"))) << printed().toStdString();
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->manzanaCard(), kCard);
    // The committed cheque needs no delivery later; the session is over.
    EXPECT_TRUE(module().unsent().entries().isEmpty());
    EXPECT_FALSE(cash->manzanaDialogueDone());
    // Still the three requests from before the close: closing a committed cheque sends nothing
    // more.
    EXPECT_EQ(bodies().size(), 3);
}

TEST_F(ManzanaDeskTest, AServiceLostAtTheFiscalChequePrintsTheOfflineSlipAndDeliversTheChequeLater)
{
    // The third connection closes without a word; later ones are answered.
    peer.setScripts({call(kBalance), call(kSoft), {QByteArray()}, call(kDone)});
    saleToSubtotal(kCard);
    payBonuses(QStringLiteral("30"));
    // Without an answer the dialogue rests on the message and not in the passive state, so this is
    // the state to wait for.
    ASSERT_TRUE(dialogueAt(manzana::STATE_MESSAGE));
    EXPECT_EQ(window->manzanaWidget()->currentPage(), int(manzana::MainWidget::MessagePage));
    EXPECT_TRUE(cash->manzanaCardConfirmed()) << "the cheque waits for a later delivery";
    EXPECT_EQ(receipt().receiptTotal(1), CashCurrency(100000)) << "no bonuses were written off";

    closeInCash(100000);
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(sim.fiscalReceipts().first().total, 100000);
    EXPECT_TRUE(printed().contains(QStringLiteral("Нет связи"))) << printed().toStdString();
    EXPECT_TRUE(printed().contains(QStringLiteral("Бонусы позже")));

    // The queue's timer slot is called by hand so that the test need not wait for its delay. An
    // empty queue alone would also be true before anything was queued, so the count of four bodies
    // is required too: balance, soft cheque, rollback and fiscal cheque.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        if (!module().unsent().entries().isEmpty())
            module().unsent().slotTimer();
        return module().unsent().entries().isEmpty() && bodies().size() == 4;
    }, 10000)) << bodies().size();
    // The lost call never reached the service: the two deliveries follow the soft cheque.
    const QByteArray rollback = bodies().at(2);
    const QByteArray fiscal = bodies().at(3);
    EXPECT_TRUE(rollback.contains("<mz:OperationType>Rollback</mz:OperationType>")) << rollback.constData();
    EXPECT_TRUE(fiscal.contains("ChequeType=\"Fiscal\"")) << fiscal.constData();
    EXPECT_TRUE(fiscal.contains("<mz:OperationType>Sale</mz:OperationType>"));
    // The customer paid the full 1000.00, so the late cheque must not claim the 30.00 typed
    // earlier; otherwise the service would take bonuses that the receipt never used.
    EXPECT_TRUE(fiscal.contains("<mz:PaidByBonus>0.00</mz:PaidByBonus>"));
}

// The cheque request and its flags outlive a stop: the restart's close
// delivers what the lost fiscal cheque owed the customer.
TEST_F(ManzanaDeskTest, AFiscalChequeLostBeforeAStopIsDeliveredAfterTheRestartsClose)
{
    peer.setScripts({call(kBalance), call(kSoft), {QByteArray()}, call(kDone)});
    saleToSubtotal(kCard);
    payBonuses(QStringLiteral("30"));
    ASSERT_TRUE(dialogueAt(manzana::STATE_MESSAGE));
    ASSERT_TRUE(cash->manzanaCardConfirmed());
    // The stop comes before the close, when the owed cheque exists only in the saved state.
    // Nothing has been delivered yet.
    restartDesk();
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_TRUE(cash->manzanaCardConfirmed()) << "the delayed request was lost";
    closeInCash(100000);
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        if (!module().unsent().entries().isEmpty())
            module().unsent().slotTimer();
        return module().unsent().entries().isEmpty() && bodies().size() == 4;
    }, 10000)) << bodies().size();
    // The peer was not restarted, so its list goes on: the balance and the soft cheque from before
    // the stop keep indexes 0 and 1, and the deliveries follow at 2 and 3.
    const QByteArray rollback = bodies().at(2);
    const QByteArray fiscal = bodies().at(3);
    EXPECT_TRUE(rollback.contains("<mz:OperationType>Rollback</mz:OperationType>")) << rollback.constData();
    // The lost call brought back no transaction id, so the rollback has to name the cheque by its
    // number. The void test below, where an answer did come, expects the id instead.
    EXPECT_TRUE(rollback.contains("<mz:Number>")) << rollback.constData();
    EXPECT_TRUE(fiscal.contains("ChequeType=\"Fiscal\"")) << fiscal.constData();
    EXPECT_TRUE(fiscal.contains("<mz:OperationType>Sale</mz:OperationType>"));
    EXPECT_TRUE(fiscal.contains("<mz:PaidByBonus>0.00</mz:PaidByBonus>")) << fiscal.constData();
    // The article shows that the cheque's lines were saved along with its flags: a request rebuilt
    // without them would still pass the checks above.
    EXPECT_TRUE(fiscal.contains("<mz:Article>7007</mz:Article>")) << fiscal.constData();
}

TEST_F(ManzanaDeskTest, AVoidAfterTheCommittedChequeRollsItBack)
{
    peer.setScripts({call(kBalance), call(kSoft), call(kFiscal), call(kDone)});
    saleToSubtotal(kCard);
    payBonuses(QStringLiteral("30"));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->manzanaDialogueDone();
    }, 8000));
    // The void needs a printer that is not busy, so the test waits before asking whether it is
    // allowed.
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->canChequeVoid());
    ASSERT_TRUE(cash->processReceiptVoid());
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(receipt().itemCount(), 0);
    // Unlike the lost cheque above, the timer slot is not called here: the rollback has to leave
    // on its own after the void. The fourth script answers it, and an answered entry leaves the
    // queue.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return module().unsent().entries().isEmpty() && bodies().size() == 4;
    }, 10000)) << bodies().size();
    const QByteArray rollback = bodies().last();
    EXPECT_TRUE(rollback.contains("<mz:OperationType>Rollback</mz:OperationType>")) << rollback.constData();
    EXPECT_TRUE(rollback.contains("<mz:TransactionReference><mz:TransactionID>4711</mz:TransactionID>"));
    EXPECT_FALSE(cash->manzanaDialogueDone());
    EXPECT_TRUE(cash->canRegisterProduct(true, true)) << "the next receipt takes goods again";
}

TEST_F(ManzanaDeskTest, AnIdentificationConfirmedOnTheScreenGoesOnWithTheVerifiedCustomer)
{
    peer.setScripts({call(kBalance), call(kSoft), call(kFiscal)});
    saleToSubtotal(kIdentCard);
    ASSERT_TRUE(dialogueAt(manzana::STATE_USER_VERIFICATION));
    EXPECT_EQ(window->manzanaWidget()->currentPage(), int(manzana::MainWidget::IdentificationPage));
    // Reads the request off the socket, so the next datagram() returns the decision. Without this
    // call the check for Accept would look at the request.
    const QByteArray asked = datagram();
    EXPECT_TRUE(asked.contains("\"Event\" : \"ManzanaIndentificationRequest\"")) << asked.constData();
    EXPECT_TRUE(asked.contains("\"Card\" : \"2776123\""));

    press(Qt::Key_Enter);
    const QByteArray decided = datagram();
    EXPECT_TRUE(decided.contains("\"Decision\" : \"Accept\"")) << decided.constData();
    // The soft cheque follows only after the customer is accepted, so payBonuses has to wait for a
    // second rest of the dialogue, now on the amount page.
    payBonuses(QStringLiteral("30"));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->manzanaDialogueDone();
    }, 8000));
    closeInCash(97000);
    const BaseDocument *document = cash->docStorage().documentAt(0);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->manzanaUserStatus.value(), QStringLiteral("manzanaUserVerified"));
}

TEST_F(ManzanaDeskTest, AnIdentificationRefusedOnTheScreenEndsTheDialogue)
{
    // A soft answer is on offer though none should be fetched: the single body counted at the end
    // then shows that no cheque was sent, not that one failed.
    peer.setScripts({call(kBalance), call(kSoft)});
    saleToSubtotal(kIdentCard);
    ASSERT_TRUE(dialogueAt(manzana::STATE_USER_VERIFICATION));
    // Checks that the request went out and also removes it, which leaves the decision as the next
    // datagram.
    ASSERT_FALSE(datagram().isEmpty());
    // The cashier's cancel key.
    window->cancelActionSlot();
    settle();
    const QByteArray decided = datagram();
    EXPECT_TRUE(decided.contains("\"Decision\" : \"Reject\"")) << decided.constData();
    EXPECT_TRUE(dialogueAt(manzana::STATE_PASSIVE));
    settle();
    // The module is passive both here and while bonuses are being typed, so the window's state is
    // what shows that the dialogue was really left.
    EXPECT_EQ(state(), FSM_CHEQUE) << "the cashier is back on the receipt";
    EXPECT_FALSE(cash->manzanaDialogueDone());
    EXPECT_EQ(bodies().size(), 1) << "no cheque goes out for a refused customer";
}

TEST_F(ManzanaDeskTest, ARefundOfACardSaleSendsTheReturnWithTheSaleReference)
{
    peer.setScripts({call(kDone)});
    // The sale time is given in UTC, so the reference below can be compared with a fixed 10:07:00Z
    // in any time zone.
    auto *sale = new ReceiptDocument(QStringLiteral("260101"), cash->cashNumber(), 7, 7, 0, QStringLiteral("guid-7"),
                                     ReportSystem::DK_SALE, QString(), QDateTime(QDate(2026, 1, 1), QTime(10, 7), Qt::UTC),
                                     QString());
    sale->addItem(documentcases::line(QStringLiteral("7007"), QString(), 100000, 1000, 100000, 0));
    sale->setSubTotal(CashCurrency(100000));
    sale->addPayment(QStringLiteral("Наличными"), CashCurrency(100000), 0, QString(), QString(), QString(), QString());
    sale->setManzanaCard(kCard);
    // Stands in for the search by receipt id: the sale is handed over as already loaded, and the
    // signal starts the refund. The document has to be set first, because the signal carries only
    // the operation.
    cash->docQuery().setLoadedDocument(sale);
    emit cash->docQuery().signalLoadDocumentReady(DocFacility::DO_FULL_REFUND);
    settle();
    ASSERT_EQ(receipt().itemCount(), 1) << logText().toStdString();
    ASSERT_EQ(receipt().receiptType(), 2);

    window->subtotalActionSlot();
    settle();
    // One request is the whole dialogue of a return: no balance and no soft cheque come before it.
    // Waiting for the call to end as well makes sure that the answer has been handled before the
    // final check.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return bodies().size() == 1 && !module().isCallRunning();
    }, 8000));
    const QByteArray sent = bodies().first();
    EXPECT_TRUE(sent.contains("<mz:OperationType>Return</mz:OperationType>")) << sent.constData();
    EXPECT_TRUE(sent.contains("<mz:CardNumber>2775123</mz:CardNumber>"));
    EXPECT_TRUE(sent.contains("<mz:Number>01_260101_000007</mz:Number><mz:DateTime>2026-01-01T10:07:00Z"))
        << sent.constData();
    EXPECT_TRUE(sent.contains("<mz:Item><mz:PositionNumber>001</mz:PositionNumber><mz:Article>7007</mz:Article>"
                              "<mz:Quantity>1.000</mz:Quantity>"))
        << sent.constData();
    EXPECT_TRUE(cash->manzanaDialogueDone());
}

TEST_F(ManzanaDeskTest, ASwipedCardIsTheManzanaCardOfTheSubtotal)
{
    peer.setScripts({call(kBalance), call(kSoft)});
    window->manualCode(QStringLiteral("7007"));
    settle();
    // The reader types the track; the window hands each key to the engine.
    for (const QChar c : QStringLiteral(";2775123=2512101?")) {
        // For digits and ASCII signs the character code is also the Qt key code, and toUpper
        // covers letters, whose key codes are those of the capitals. The card number is the part
        // of the track between the semicolon and the equals sign, here 2775123.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        window->slotKeyboardEvent(&press);
        window->slotKeyboardEvent(&release);
    }
    settle();
    ASSERT_EQ(cash->manzanaCardNumber(), kCard);
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_MANZANA);
    // Coming to rest means that the calls of the subtotal are over, so the first body can be read.
    // No bonuses are typed, so two scripts are enough.
    ASSERT_TRUE(dialogueAt(manzana::STATE_PASSIVE));
    ASSERT_FALSE(bodies().isEmpty());
    EXPECT_TRUE(bodies().first().contains("<mz:CardNumber>2775123</mz:CardNumber>"));
    EXPECT_FALSE(logText().contains(kCard)) << "a card number is never logged";
}

} // namespace

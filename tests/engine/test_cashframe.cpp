// The engine frame: its slot table as Qt sees it, the start-up and window
// wiring, and the slots of later operations in their whole or least form.

#include "enginefixture.h"
#include "support/fastshtrih.h"

#include "quietterminal.h"
#include "core/cashcontroller.h"
#include "fiscal/fp_shtrih.h"
#include "receipt/paymenttypes.h"
#include "shtrihsim/shtrihsimulator.h"
#include "arifmetika/arifmetikamodule.h"
#include "exchange/egaismodule.h"
#include "loyalty/loyaltymodule.h"
#include "loymax/loymaxmodule.h"
#include "manzana/manzanamodule.h"
#include "supra/supramodule.h"
#include "velmora/velmoraclient.h"

#include <QMetaMethod>

namespace {

// A Qt message handler is a plain function with no object behind it, so the texts have to go into
// a global. FrameTest empties the list in SetUp, before the engine exists, so that
// connectWarnings() sees only what the current test's engine caused.
QStringList g_qtMessages;

// Keeps the text alone and passes nothing on to the handler it replaces, so while it is installed
// Qt's messages appear only in g_qtMessages.
void recordQtMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_qtMessages << text;
}

// A terminal that is configured but never used here.
// Takes a payment and never answers.
class IdleTerminal : public QuietTerminal
{
public:
    // Returning true lets the payment count as started, and with no answer following the card
    // operation stays open. The approval test relies on this: it emits the terminal's approvals
    // itself, one by one, while the payment is still running.
    bool processPayment(const CashCurrency &, int) override { return true; }
};

// The engine with an opened printer (the Shtrih-M simulator) and a card
// terminal, so that every start-up connection is made, and Qt's own
// messages recorded from before the engine exists.
class FrameTest : public EngineFixture
{
protected:
    // The device line is built from the simulator's port name, so the simulator must already be
    // started when the engine fixture asks for this text; SetUp keeps that order.
    QByteArray config() const override
    {
        // The explicit QByteArray makes the + operators join byte strings instead of working on a
        // bare literal. The extra text goes in last, after [PAYMENT], so a subclass that needs
        // other settings must begin with its own section header.
        return QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8()
               + "\n[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n"
               + extraConfig();
    }
    // A subclass adds its settings here instead of replacing config(), which would lose the
    // simulator's port and the payment types.
    virtual QByteArray extraConfig() const { return QByteArray(); }
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base goods stay, since most tests here scan the milk barcode. The added product 6006
        // has type 3, and dispatching it brings up the FSM_TOBACCOMARK state instead of
        // registering it at once, which the mark test needs.
        EngineFixture::fillGoods(goods);
        ProductMatch tobacco = product(QStringLiteral("6006"), QStringLiteral("Сигареты"), 17000);
        tobacco.goods.productType = 3;
        goods.addProduct(tobacco);
    }
    // The order matters: the recorder is in place before the engine makes its connections, and the
    // simulator runs before the engine reads the configuration and opens the printer. If the
    // simulator does not start, the fatal assertion leaves before the engine is built and the test
    // body is skipped.
    void SetUp() override
    {
        g_qtMessages.clear();
        // qInstallMessageHandler returns the handler it replaces; TearDown needs it to put the
        // process back as it was for tests of other fixtures.
        m_previousHandler = qInstallMessageHandler(recordQtMessage);
        // The model is set before start(), so the engine's first exchange with the printer already
        // meets the model named in the configuration.
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        // The engine is taken down while the recorder is still installed, so messages from that
        // step go to the list too; only then does the former handler return.
        EngineFixture::TearDown();
        qInstallMessageHandler(m_previousHandler);
    }
    // The engine object exists here but is not initialised yet, so the faster driver and the
    // terminal are in place before start-up makes its connections to them.
    void beforeInit() override
    {
        useFastShtrihDriver(cash->fiscalPrinter());
        // The number 1 is the same one under which the approval test later sets its card amount,
        // which leads the payment to this terminal.
        cash->cardPayment().addEngine(1, new IdleTerminal);
    }
    // Waits until the printer has neither a running task nor a readiness check, for up to 20
    // seconds, and gives false if that time runs out. Events are processed at each poll because
    // the engine lives on this thread: without them its queued signals and timers would never run
    // and the state could not change.
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    // Picks Qt's complaints about connections out of the recorded texts. An empty result means
    // that no string-based connection failed up to now.
    QStringList connectWarnings() const
    {
        QStringList found;
        for (const QString &m : g_qtMessages) {
            // "No such s" is cut short on purpose to match both "No such signal" and "No such
            // slot".
            if (m.contains(QLatin1String("QObject::connect")) || m.contains(QLatin1String("No such s")))
                found << m;
        }
        return found;
    }
    int warnLines(const QString &text) const { return logText().count(QStringLiteral("; WARN; Cash:") + text); }
    // Changes the cashier and then clears the messages, so that a test can count just those its
    // next action brings. The assertion leaves only this helper: after a failed login the test is
    // marked as failed but its body goes on.
    void logInAs(const QString &code)
    {
        cash->logOut();
        ASSERT_TRUE(cash->tryManualLogin(code));
        settle();
        window->messages.clear();
    }

    ShtrihSimulator sim;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(FrameTest, EverySlotOfTheTableIsThereUnderItsQtSignature)
{
    // The signatures are written as the meta-object stores them, without const references. A slot
    // with default arguments is listed by moc once more for each shorter form, so the forms of
    // productCode with one, two and three arguments are separate entries and are looked up
    // separately.
    static const char *const kSlotNames[] = {
        "slotSetCanAddProducts(bool)", "slotServiceRefund()", "slotZreportSent(QString,int)", "slotScanner()",
        "dispatchCode(QString)", "slotAddChequeItem(QString,Quantity,bool)", "manualQuantity(Quantity)",
        "slotFavoriteProduct(QString)", "setFavoritesGroup(quint8)", "slotSetSalePrice(int)", "referenceSearch(QString)",
        "getWeightFromWeightMachine()", "slotChequeIndexChanged(QModelIndex)", "productCode(QString,Currency,bool)",
        "productCode(QString,Currency)", "productCode(QString)", "registerChequeItem(bool,QString)",
        "registerChequeItem(bool)", "tryRegisterChequeItem()", "slotRestrictionAnswer(bool,QString)", "slotAgeApproved()",
        "slotMAXAgeVerifyRequest(QString)", "slotMAXAgeVerifyResponce(bool)",
        "slotPayWidgetFinished(int,QString,PayScreen::ScreenAnswerSign)", "slotCardPaymentFinished()",
        "startPrintCardSlip()", "finishCloseCheque(int)", "endReceiptDone()", "cancelReceiptDone()",
        "slotReceiptAutoVoid()", "slotAnnulationFiscalError(QString)", "slotAnnulationFiscalError(QString,int)",
        "finishChequeVoid(int)", "slotClearCheque(int)", "printZreportDone()", "finishPrepareReports(int)",
        "finishGetFiscalRange(int)", "startPrintFiscalReport(QDate,QDate)", "finishFiscalReport(int)",
        "finishXreport(int)", "finishZreport(int)", "finishPrepareCashOut(int)", "finishCashIn(int)",
        "finishCashOut(int)", "slotSyncFiscalPrinterTime()", "slotPrinterStatusReceived(int)",
        "showPrinterNotReadyMessage(QString)", "slotFiscalPrinterError(QString,int)",
        "slotFiscalPrinterCriticalError(QString)", "slotShowMessageAfterPaperRupture(QString)", "slotShowMessage(QString)",
        "slotWriteErrorMessage(QString)", "slotNoConnectionToMongo()", "slotProbablyNoConnectionToMongo()",
        "slotApprovedOperation(int)", "slotLoadDocument(DocFacility::DocOperation)", "toggleCorrection()",
        "toggleSaleRet()", "finishPrepareServiceRetClose(int)", "finishPrepareSaleRetClose(int)",
        "finishCorrectionCheque(int)", "finishPrintNonFiscalDoc(int)", "setSaleReturnPrice(Currency)",
        "tryManualLogin(QString)", "tryScannerLogin(QString)", "slotSetAlcoholMarkLocked(bool,QString)",
        "finishKKTMarkCheck(int)", "finishMarkAccept(int)", "slotTobaccoMarkEntered(QString)",
        "slotProductMarkEntered(QString)", "slotProductMarkChecked(bool,QString)", "slotProductMarkChecked(bool)",
        "slotDataLoaded(QString,int)", "slotActivateData(int)", "dataActivationStart(int)",
        "slotDataActivationFinished()", "dataParsingStart(QString,int)", "slotDataParsingFinished()",
        "slotNotifyReceived()", "slotSetNewBarcodeForDiscount(bool,QString,QDateTime,quint64)",
        "slotSetDiscountByBarcode(bool,int,int)", "slotSetRouletteSalePercent(bool,int,QString)",
        "slotSetLoyaltyPayment(Currency)", "slotSetLoyaltyChequeText(QString)",
        "slotSetLoyaltyMaxQty(bool,QVector<loyalty::SaleGoodsInfo>)", "slotCanAddGiftCard(bool)",
        "slotAddGiftCards(bool,QHash<QString,loyalty::GiftCardItem>)", "slotSetGiftCard(QString)",
        "slotCommitBonusAmount(QVector<manzana::ChequeItem<> >,QString)", "slotSetLoymaxDiscount(Currency)",
        "slotSetLoymaxPayment(Currency)", "slotSetLoymaxRefund(Currency)", "slotSetLoymaxChequeText(QString)",
        "slotLoymaxCloseCheque()", "slotStartSupra()", "slotSetSupraPayment(Currency)", "slotSetSupraChequeText(QString)",
        "slotSetExtScreen(ScrnParams)", "slotHideExtScreen()", "startPrintArifmetikaSlip(QString)",
        "slotCloseArifmetikaCheque()", "registerServicePayment(QString,Currency,bool)", "removeServicePayment(QString)",
        "slotUpdatedTerminalInfo()", "slotSetCustomerAddress(QString)"};
    const QMetaObject *meta = cash->metaObject();
    for (const char *slot : kSlotNames) {
        // The lookup compares text, not types: a parameter spelled differently in the slot's
        // declaration, for example with another namespace prefix, gives -1 even if it is the same
        // C++ type.
        const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(slot));
        // Fatal, because the next line would otherwise ask for the method at index -1.
        ASSERT_GE(index, 0) << slot;
        // indexOfMethod also finds signals and invokable methods, so the kind is checked
        // separately.
        EXPECT_EQ(meta->method(index).methodType(), QMetaMethod::Slot) << slot;
    }
}

// The modules, the window and the engine meet by signature: every signal a
// connection names must exist, or the connection is silently missing.
TEST(FrameSignatures, EverySignalTheConnectionsNameIsDeclared)
{
    // Static meta-objects are enough for these lookups, so no engine, window or module is created,
    // and the test needs no fixture.
    struct Case
    {
        const QMetaObject *meta;
        const char *signal;
    };
    const Case cases[] = {
        {&arifmetika::Module::staticMetaObject, "terminalInfoUpdated()"},
        {&arifmetika::Module::staticMetaObject, "registerPayment(QString,Currency,bool)"},
        {&arifmetika::Module::staticMetaObject, "signalPaymentRemoved(QString)"},
        {&arifmetika::Module::staticMetaObject, "startSlipPrint(QString)"},
        {&arifmetika::Module::staticMetaObject, "signalCloseCheque()"},
        {&arifmetika::Module::staticMetaObject, "signalRefund()"},
        {&arifmetika::Module::staticMetaObject, "signalFinishProcess(bool)"},
        {&arifmetika::Storage::staticMetaObject, "signalWriteError(QString)"},
        {&manzana::Module::staticMetaObject, "signalCommitBonusAmount(QVector<manzana::ChequeItem<> >,QString)"},
        {&manzana::Module::staticMetaObject, "signalWriteError(QString)"},
        {&manzana::Module::staticMetaObject, "signalFinishProcess()"},
        {&loyalty::Module::staticMetaObject, "signalFinishNewBarcodeForDiscount(bool,QString,QDateTime,quint64)"},
        {&loyalty::Module::staticMetaObject, "signalFinishDiscountByBarcode(bool,int,int)"},
        {&loyalty::Module::staticMetaObject, "signalFinishRouletteSalePercent(bool,int,QString)"},
        {&loyalty::Module::staticMetaObject, "signalFinishPayment(Currency)"},
        {&loyalty::Module::staticMetaObject, "signalSetChequeText(QString)"},
        {&loyalty::Module::staticMetaObject, "signalFinishMaxQtyFixingSale(bool,QVector<loyalty::SaleGoodsInfo>)"},
        {&loyalty::Module::staticMetaObject, "signalFinishCanAddGiftCard(bool)"},
        {&loyalty::Module::staticMetaObject, "signalFinishAddGiftCards(bool,QHash<QString,loyalty::GiftCardItem>)"},
        {&loyalty::Module::staticMetaObject, "signalWriteError(QString)"},
        {&loyalty::Module::staticMetaObject, "signalFinishProcess(bool)"},
        {&loymax::Module::staticMetaObject, "signalFinishDirectDiscount(Currency)"},
        {&loymax::Module::staticMetaObject, "signalFinishPayment(Currency)"},
        {&loymax::Module::staticMetaObject, "signalFinishRefund(Currency)"},
        {&loymax::Module::staticMetaObject, "signalSetChequeText(QString)"},
        {&loymax::Module::staticMetaObject, "signalCloseCheque()"},
        {&loymax::Module::staticMetaObject, "signalWriteError(QString)"},
        {&loymax::Module::staticMetaObject, "signalFinishProcess()"},
        {&supra::Module::staticMetaObject, "signalFinishPayment(Currency)"},
        {&supra::Module::staticMetaObject, "signalSetChequeText(QString)"},
        {&supra::Module::staticMetaObject, "signalWriteError(QString)"},
        {&supra::Module::staticMetaObject, "signalFinishProcess()"},
        {&CashWindow::staticMetaObject, "signalSupra()"},
    };
    // Not fatal, so one run reports all the missing signals; className() tells apart the modules
    // that share a signal name such as signalWriteError(QString).
    for (const Case &c : cases)
        EXPECT_GE(c.meta->indexOfSignal(QMetaObject::normalizedSignature(c.signal)), 0)
            << c.meta->className() << "::" << c.signal;
    // These signatures are already in normalized form and go straight to the lookup.
    for (const char *slot : {"slotFinishArifmetikaProcess(bool)", "slotFinishManzanaProcess()", "slotFinishLoyaltyProcess(bool)",
                             "slotLoymaxCancel()", "slotSupraCancel()"})
        EXPECT_GE(CashWindow::staticMetaObject.indexOfSlot(slot), 0) << slot;
}

// The test emits the modules' signals itself, so no server takes part. The calls are read without
// processing events, which means the window has to be reached directly and not through a queued
// connection.
TEST_F(FrameTest, TheEgaisAndVelmoraAnswersReachTheWindow)
{
    // Both pointers are dereferenced below, so a missing module must end the test here.
    ASSERT_NE(window->egaisModule, nullptr);
    ASSERT_NE(window->velmoraClient, nullptr);
    // Drops the calls noted during start-up, because the comparison below is with the whole list:
    // one call for each signal, in the order of emission, with the flag shown as 1 or 0.
    window->calls.clear();
    emit window->egaisModule->signalDocumentReplyParsed(true, QStringLiteral("принят"));
    emit window->egaisModule->signalCancelReplyParsed(false, QStringLiteral("отказ"));
    emit window->velmoraClient->requestCardsFinished();
    emit window->velmoraClient->sendDocumentFinished();
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("egaisDocument:1:принят"), QStringLiteral("egaisCancel:0:отказ"),
                                          QStringLiteral("velmoraCards"), QStringLiteral("velmoraDocument")}));
}

TEST_F(FrameTest, AServiceRefundReadsTheDrawerCashFromThePrinter)
{
    // Start-up tasks must be over first; otherwise the busy state checked below could come from
    // them and not from the refund.
    ASSERT_TRUE(printerIdle());
    EXPECT_TRUE(cash->prepareServiceRetClose());
    // Read before events are processed again, so the task that was just queued cannot have
    // finished yet.
    EXPECT_TRUE(cash->fiscalPrinter().isBusy());
    EXPECT_TRUE(printerIdle());
}

TEST_F(FrameTest, StartUpAndTheWindowAttachmentConnectEverythingWithoutAWarning)
{
    EXPECT_TRUE(connectWarnings().isEmpty()) << connectWarnings().join(QLatin1Char('\n')).toStdString();
    // The start-up data versions reported to the back office.
    const exchange::NotifyServer &notify = cash->exchangeModule().notifyServer();
    // The pairs are built from quint16 on both sides so that their types match, and a failure
    // concerns major and minor version together.
    EXPECT_EQ(qMakePair(notify.baseDataSerializerMajor(), notify.baseDataSerializerMinor()), qMakePair(quint16(1), quint16(7)));
    EXPECT_EQ(qMakePair(notify.authDataSerializerMajor(), notify.authDataSerializerMinor()), qMakePair(quint16(1), quint16(1)));
    EXPECT_EQ(qMakePair(notify.imgDataSerializerMajor(), notify.imgDataSerializerMinor()), qMakePair(quint16(1), quint16(0)));
    // The document chooser works with the engine's search.
    EXPECT_EQ(window->documentQuery, &cash->docQuery());
    // The configuration of this fixture names no timeout and no database, so these are the values
    // the engine uses by itself.
    EXPECT_DOUBLE_EQ(cash->docQuery().operationTimeout(), 3.0);
    EXPECT_EQ(cash->docQuery().databaseName(), QStringLiteral("vendra"));
}

TEST_F(FrameTest, ThePrintersAutomaticVoidAsksForANewCloseAndKeepsTheReceipt)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // Waits for whatever the scan gave the printer, so that the automatic void below arrives at an
    // idle printer, as the only event of the receipt end.
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    // The void has to come in the middle of closing a receipt. Entering this mode by hand gives
    // that state without a real close, and the check for the passive mode below then shows that
    // the handler has left it.
    ASSERT_TRUE(cash->modeGuard().enterReceiptEnd());

    emit cash->fiscalPrinter().signalAutoVoid();

    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text, QStringLiteral("Вследствие внутренней ошибки произошла автоматическая "
                                                           "аннуляция чека.\nПожалуйста, закройте чек снова."));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    // The item is still there and no document has been stored, so the cashier can close the same
    // receipt again without scanning anew.
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
}

TEST_F(FrameTest, ReportServerMessagesComeFromTheDocumentSearch)
{
    struct Case
    {
        // Signals are ordinary member functions, so a table can hold pointers to them, and the
        // loop emits each through the same expression.
        void (DocQueryController::*signal)();
        const char *title;
        const char *text;
        int mask;
    };
    const Case cases[] = {
        {&DocQueryController::signalNoConnectionToMongo, "Ошибка!",
         "Произошла ошибка связи с сервером Mongo.\n Часть функционала будет недоступна.", 0},
        {&DocQueryController::signalProbablyNoConnectionToMongo, "Внимание!",
         "Выполняется проверка связи с сервером Mongo.", 1},
    };
    for (const Case &c : cases) {
        window->messages.clear();
        emit (cash->docQuery().*c.signal)();
        // Fatal, because last() on an empty list is not allowed.
        ASSERT_EQ(window->messages.size(), 1) << c.title;
        EXPECT_EQ(window->messages.last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(window->messages.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(window->messages.last().mask, c.mask);
        EXPECT_FALSE(window->messages.last().hasHandler);
    }
}

TEST_F(FrameTest, ASaleReturnItemTakesThePriceTheCashierEnters)
{
    cash->toggleSaleRet();
    ASSERT_TRUE(cash->saleReturnMode());
    EXPECT_EQ(cash->infoText(), QStringLiteral("Возврат продажи"));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // In this mode the scan does not register the item yet: it stays pending while the window asks
    // for the price.
    ASSERT_EQ(window->state, int(FSM_SALERETPRICE));
    ASSERT_TRUE(cash->isRegistrationPending());

    // The signal completes the pending registration. Amounts are in hundredths, so 5000 is 50.00,
    // and it is this price that ends up in the item.
    emit window->setProductPrice(CashCurrency(5000));

    EXPECT_EQ(window->events.last(), int(CashController::CE_EXIT));
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
    EXPECT_EQ(receipt().items().last().goods.price.value(), 5000);
    // The receipt takes type 1 along with an item registered in sale return mode.
    EXPECT_EQ(receipt().receiptType(), 1);
    EXPECT_FALSE(cash->isRegistrationPending());
}

TEST_F(FrameTest, SaleReturnModeFlipsOnlyOnAnEmptyReceiptAndWithTheRight)
{
    cash->toggleSaleRet();
    EXPECT_TRUE(cash->saleReturnMode());
    cash->toggleSaleRet();
    EXPECT_FALSE(cash->saleReturnMode());
    EXPECT_EQ(cash->infoText(), QString());

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    cash->toggleSaleRet();
    // The mode was off before the scan, so a toggle that worked would have turned it on.
    EXPECT_FALSE(cash->saleReturnMode()) << "a receipt with items keeps its mode";

    // The receipt is emptied first, so that the refusal that follows can come only from the
    // missing right and not from the items.
    receipt().reset();
    logInAs(QStringLiteral("654321")); // no sale-return right
    cash->toggleSaleRet();
    EXPECT_FALSE(cash->saleReturnMode());
    EXPECT_EQ(window->messages.size(), 1) << "the rights check tells why";
}

// The precondition is the reverse of the sale return's: correction needs items in the receipt,
// while sale return needs it empty.
TEST_F(FrameTest, CorrectionModeNeedsItemsAndTheCorrectionRight)
{
    cash->toggleCorrection();
    EXPECT_FALSE(cash->correctionMode()) << "an empty receipt has nothing to correct";

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    cash->toggleCorrection();
    EXPECT_TRUE(cash->correctionMode());
    EXPECT_EQ(cash->infoText(), QStringLiteral("Коррекция"));
    cash->toggleCorrection();
    EXPECT_FALSE(cash->correctionMode());

    logInAs(QStringLiteral("654321")); // no correction right
    cash->toggleCorrection();
    EXPECT_FALSE(cash->correctionMode());
    EXPECT_EQ(window->messages.size(), 1);
}

// An amount is taken only if the receipt has items, a card payment is running, the amount is not
// zero and nothing is stored yet. The steps add these conditions one after another, so each
// refusal has a single cause.
TEST_F(FrameTest, AnApprovedTerminalAmountIsStoredOnlyWhenNothingWasApprovedYet)
{
    emit cash->cardPayment().signalApprovedOperation(12345);
    EXPECT_EQ(receipt().approvedPayments().nonCashTotal().value(), 0) << "an empty receipt takes nothing";

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    emit cash->cardPayment().signalApprovedOperation(8990);
    EXPECT_EQ(receipt().approvedPayments().nonCashTotal().value(), 0) << "no card payment runs";

    // 8990 under type 1 starts a card operation. The idle terminal never ends it, so the mode
    // stays MD_PAYMENT for the approvals below.
    PaymentSet card;
    card.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(card);
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    emit cash->cardPayment().signalApprovedOperation(0);
    EXPECT_EQ(receipt().approvedPayments().nonCashTotal().value(), 0);

    emit cash->cardPayment().signalApprovedOperation(8990);
    EXPECT_EQ(receipt().approvedPayments().amount(1).value(), 8990) << "under the card type";
    // The log shows the amount in whole units: 8990 becomes 89.90.
    EXPECT_TRUE(logText().contains(QStringLiteral("Approved : 89.90")));

    // With 8990 stored, a further 100 neither replaces it nor is added to it; the amount would
    // otherwise read 100 or 9090.
    emit cash->cardPayment().signalApprovedOperation(100);
    EXPECT_EQ(receipt().approvedPayments().amount(1).value(), 8990) << "an approval is never replaced";
}

TEST_F(FrameTest, TheTerminalsScreenIsShownAndHiddenThroughTheWindow)
{
    ScrnParams params;
    params.title = QStringLiteral("Вставьте карту");
    emit cash->cardPayment().signalShowScreen(params);
    emit cash->cardPayment().signalHideScreen();
    // Only the last two calls are compared, as earlier ones from start-up do not matter. Hiding
    // reaches the window as the same call with an empty title.
    EXPECT_EQ(window->calls.mid(window->calls.size() - 2),
              (QStringList{QStringLiteral("externalScreen:Вставьте карту"), QStringLiteral("externalScreen:")}));
}

// No item has been scanned here, so the address can be given before the first one.
TEST_F(FrameTest, TheCustomerAddressLeavesItsScreenAndStaysWithTheReceipt)
{
    emit window->signalCustomerAddress(QStringLiteral("buyer@example.org"));
    EXPECT_EQ(window->events.last(), int(CashController::CE_EXIT));
    EXPECT_EQ(receipt().customerAddress(), QStringLiteral("buyer@example.org"));
}

TEST_F(FrameTest, TheDrawerCashIsShownOnlyToACashierWithTheXReportRight)
{
    struct Case
    {
        const char *code;
        const char *expected;
    };
    // The drawer holds 0.00 for both cashiers, so the last field alone tells them apart: 0 for the
    // one who may see the amount, 1 for the one from whom it is kept.
    const Case cases[] = {{"123456", "prepareCashOut:0.00:0"}, {"654321", "prepareCashOut:0.00:1"}};
    for (const Case &c : cases) {
        logInAs(QString::fromLatin1(c.code));
        for (const char *slot : {"finishPrepareReports", "finishPrepareCashOut"}) {
            // Both slots end an operation that is already under way, so its mode is entered first.
            // Each must return to the passive mode, or the next round could not enter it again.
            ASSERT_TRUE(cash->modeGuard().enterPrepareCashDiscount()) << slot;
            window->calls.clear();
            // The call goes by name, so one loop serves both slots. On the object's own thread it
            // runs at once, and the window's calls can be read on the next line.
            ASSERT_TRUE(QMetaObject::invokeMethod(cash.get(), slot, Q_ARG(int, 0)));
            EXPECT_EQ(window->calls, QStringList{QString::fromLatin1(c.expected)}) << slot << c.code;
            EXPECT_TRUE(cash->modeGuard().isPassive()) << slot;
        }
    }
}

TEST_F(FrameTest, ClearingTheReceiptAfterASuccessfulRunStartsTheNextDocument)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // Taken before the first call, so both outcomes are measured against it: with document 7, for
    // example, a failed run leaves 7 and a successful one gives 8.
    const unsigned number = cash->docNumber().value();

    cash->slotClearCheque(1);
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")}) << "a failed run clears nothing";
    EXPECT_EQ(cash->docNumber().value(), number);

    cash->slotClearCheque(0);
    EXPECT_EQ(itemCodes(), QStringList());
    EXPECT_EQ(cash->docNumber().value(), number + 1);
    EXPECT_EQ(cash->infoText(), QString());
}

TEST_F(FrameTest, AnExciseMarkRefusalIsShownAndLeavesNothingWaiting)
{
    // The refusal arrives while no item is waiting for a mark; the cashier is told all the same,
    // and no registration is left pending by it.
    emit cash->exchangeModule().signalAlcoholMarkLockReceived(false, QStringLiteral("марка уже продана"));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Ошибка в процессе запроса на блокировку акцизной марки:\nмарка уже продана"));
    EXPECT_EQ(window->messages.last().button2, QStringLiteral("Отмена/"));
    EXPECT_TRUE(logText().contains(QStringLiteral("; ERRR; Cash:Cash::slotSetAlcoholMarkLocked; ")));
    EXPECT_FALSE(cash->isRegistrationPending());
}

TEST_F(FrameTest, AMarkEndsItsRegistrationAndFreesTheQueue)
{
    // Both slots get the same mark for the same product and differ in outcome: the tobacco slot
    // registers 6006, the product mark slot registers nothing. The rest of the loop must hold
    // either way.
    struct Case
    {
        void (Cash::*slot)(const QString &);
        const char *source;
        QStringList registered; // a foreign GTIN refuses the product mark
    };
    const Case cases[] = {{&Cash::slotTobaccoMarkEntered, "Cash::slotTobaccoMarkEntered", {QStringLiteral("6006")}},
                          {&Cash::slotProductMarkEntered, "Cash::slotProductMarkEntered", {}}};
    for (const Case &c : cases) {
        ASSERT_TRUE(cash->dispatchCode(QStringLiteral("6006")));
        ASSERT_TRUE(cash->isRegistrationPending()) << c.source;
        ASSERT_EQ(window->state, int(FSM_TOBACCOMARK));
        window->state = FSM_CHEQUE; // the mark screen closes before the mark is handed over

        ((*cash).*c.slot)(QStringLiteral("00000046123456ABC1234"));
        settle();

        // A refused mark must end the registration just like an accepted one; if it stayed
        // pending, the next scan could not go on.
        EXPECT_FALSE(cash->isRegistrationPending()) << c.source;
        EXPECT_EQ(itemCodes(), c.registered) << c.source;
        window->state = FSM_CHEQUE; // a refusal's message is closed
        // The next code goes on as usual.
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        // The milk follows whatever the mark has left: 6006 and 1001 in the first case, 1001 alone
        // in the second.
        EXPECT_EQ(itemCodes(), c.registered + QStringList{QStringLiteral("1001")});
        receipt().reset();
    }
}

TEST_F(FrameTest, AReceivedGoodsFileIsParsedAndActivatedInTurn)
{
    // The parser is handed a finished catalogue in memory, so the file named in the signal does
    // not have to exist. The catalogue is moved, and the test must not use it afterwards.
    auto goods = std::make_unique<GoodsCatalogue>();
    goods->addProduct(product(QStringLiteral("7007"), QStringLiteral("Хлеб"), 4500));
    cash->fileParser().holdBaseData(std::move(goods));

    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/goods.dat"), 0);
    // Parsing and activation finish later than the signal, so the catalogue is asked again and
    // again, with settle() letting the engine go on between the attempts.
    EXPECT_TRUE(testsupport::waitFor([&] {
        settle();
        return cash->catalogue()->productByCode(QStringLiteral("7007")).goods.code == QStringLiteral("7007");
    }, 5000));
    // The name is recorded as the goods in use only along with a successful run; the next test
    // shows that a file which does not parse leaves it alone.
    EXPECT_EQ(cash->exchangeModule().baseDataFilename(), QStringLiteral("received/goods.dat"));
    EXPECT_TRUE(cash->dataFilesQueue().isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("Информация о товарах успешно проверена.")));
}

TEST_F(FrameTest, AReceivedFileWaitsWhileTheReceiptHoldsItemsAndABadFileIsNotRecorded)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/goods.dat"), 0);
    settle();
    // The file is kept in the queue and not dropped, because replacing the catalogue has to wait
    // until the receipt is empty.
    EXPECT_EQ(cash->dataFilesQueue().size(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("Применение полученных данных будет произведено позднее")));

    // Emptying the receipt directly goes around the normal close, so the test starts the waiting
    // activation itself.
    receipt().reset();
    // Nothing was handed to the parser, so the file does not parse.
    cash->activateUpdatedData();
    EXPECT_TRUE(testsupport::waitFor([&] {
        settle();
        return logText().contains(QStringLiteral("; ERRR; Cash:Cash::dataParsingStart; Проверка полученной информации "
                                                 "завершилась ошибкой."));
    }, 5000));
    // A file that fails leaves the queue too, so it cannot hold up the ones after it.
    EXPECT_TRUE(cash->dataFilesQueue().isEmpty());
    EXPECT_NE(cash->exchangeModule().baseDataFilename(), QStringLiteral("received/goods.dat"));
}

// Without the report server the search is left unconfigured and silent.
class FrameWithoutMongoTest : public FrameTest
{
protected:
    // The timeout is given on purpose although the server is off: the test checks that this 500
    // does not reach the search, which keeps its 3.0.
    QByteArray extraConfig() const override { return "[REPORT_SYSTEM]\nUseMongoServer=0\nMongoOperationTimeout=500\n"; }
};

TEST_F(FrameWithoutMongoTest, TheDocumentSearchGetsNoSettingsAndNoConnections)
{
    // With no connection made the signal has no receiver, so no message appears; in the
    // configuration with the server the same signal shows one.
    emit cash->docQuery().signalNoConnectionToMongo();
    EXPECT_TRUE(window->messages.isEmpty());
    EXPECT_EQ(cash->docQuery().databaseName(), QString());
    EXPECT_DOUBLE_EQ(cash->docQuery().operationTimeout(), 3.0);
    EXPECT_FALSE(currentIni().contains("MongoOperationTimeout"));
    // The settings file gets the default database name, while the search itself was given none, as
    // its empty name above shows.
    EXPECT_TRUE(currentIni().contains("\nDataBaseName = vendra\n"));
    EXPECT_TRUE(connectWarnings().isEmpty()) << connectWarnings().join(QLatin1Char('\n')).toStdString();
}

// Without a printer nothing is left queued.
class FrameWithoutPrinterTest : public EngineFixture
{
};

TEST_F(FrameWithoutPrinterTest, AServiceRefundReadingThatCannotBeQueuedLeavesNoTask)
{
    // The refusal is given back at once as false, and the task count shows that no half-made task
    // stays behind to run later.
    EXPECT_FALSE(cash->prepareServiceRetClose());
    EXPECT_EQ(cash->fiscalPrinter().taskCount(), 0);
}

} // namespace

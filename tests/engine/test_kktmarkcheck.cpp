// The fiscal storage's check and accept of a product mark on the Shtrih-M
// simulator: which results let the item in, the planned status the check
// carries, when no check is made, and device failures during the check.

#include "shtrihenginefixture.h"

#include "engine/cashitemqueue.h"

namespace {

// Sells marked goods through scan, mark entry, printer check and accept, and follows the steps on
// the simulator, the window and the receipt. sellMarked() walks that path and returns once the
// mark-check screen is left and the printer is idle; the request readers then take the last check
// apart. A good result leads straight to the accept, a bad one stops for the cashier's answer, and
// a device error drops the item. Codes that come in meanwhile wait in the queue. The simulator's
// counters run on, so tests compare them with values taken before the step.
constexpr int kMarkCheck = 0xFF61;
constexpr int kMarkAccept = 0xFF69;

class KktMarkCheckTest : public ShtrihEngineFixture
{
protected:
    QByteArray extraConfig() const override { return printerSection; }
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base goods stay in, since the tests also register the codes 1001 and 3003 from them.
        EngineFixture::fillGoods(goods);
        addMarked(goods, QStringLiteral("7007"), QStringLiteral("Кеды"), 250000, 2, 0, shoesBarcode());
        addMarked(goods, QStringLiteral("1111"), QStringLiteral("Вода"), 6000, 11, 0, waterBarcode());
        addMarked(goods, QStringLiteral("1515"), QStringLiteral("Пиво разливное"), 15000, 15, GoodsRecord::WeightGoods,
                  draughtBeerBarcode());
        addMarked(goods, QStringLiteral("1516"), QStringLiteral("Пиво в бутылке"), 9000, 15, 0, bottledBeerBarcode());
        addMarked(goods, QStringLiteral("2121"), QStringLiteral("Креветки весовые"), 90000, 21, GoodsRecord::WeightGoods,
                  shrimpBarcode());
    }
    static void addMarked(GoodsCatalogue &goods, const QString &code, const QString &name, int kopecks, int group,
                          int flags, const QString &barcode)
    {
        ProductMatch match = product(code, name, kopecks, flags);
        match.goods.productType = group;
        goods.addProduct(match);
        goods.addBarcode(code, barcode, 1, false);
    }
    static QString shoesBarcode() { return ean13(QStringLiteral("460555666777")); }
    static QString waterBarcode() { return ean13(QStringLiteral("460888999000")); }
    static QString draughtBeerBarcode() { return ean13(QStringLiteral("460151515151")); }
    static QString bottledBeerBarcode() { return ean13(QStringLiteral("460151515162")); }
    static QString shrimpBarcode() { return ean13(QStringLiteral("460212121212")); }
    // A pack mark: the product's GTIN, then its serial.
    static QString markOf(const QString &barcode) { return QLatin1Char('0') + barcode + QStringLiteral("ABCDEFGHIJKLMNO"); }

    // The engine again on another printer section.
    void restartWith(const QByteArray &section)
    {
        // The section reaches the file through extraConfig, so it has to be set before the file is
        // written, and the file has to be written before the engine starts.
        printerSection = section;
        writeConfig(config());
        startEngine();
        ASSERT_TRUE(printerIdle());
    }

    // Scans the goods and hands the mark over as the mark screen does, then
    // waits until the printer has finished with it.
    void sellMarked(const QString &code, const QString &mark)
    {
        // Marked goods make the desk ask for a mark instead of registering at once; the state
        // proves that before a mark is handed over.
        ASSERT_TRUE(cash->productCode(code));
        ASSERT_EQ(window->state, FSM_PRODUCTMARK);
        window->state = FSM_CHEQUE; // the mark screen closes before the mark is handed over
        cash->slotProductMarkEntered(mark);
        // This wait also ends when the cashier's question is open, as the screen is left and the
        // printer idle then too. The caller has to look at the messages or the receipt to tell the
        // two apart.
        ASSERT_TRUE(markCheckOver());
    }
    // The mark-check screen is left and the printer idle.
    bool markCheckOver()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            // The readiness check is a stage of its own before the command, so both have to be
            // over; without the second condition the wait could end too early.
            return window->state != FSM_MARKCHECK && !cash->fiscalPrinter().isBusy()
                   && !cash->fiscalPrinter().isReadinessRunning();
        }, 10000);
    }
    // The last mark check request: its planned status and mark.
    QByteArray lastCheckRequest() const
    {
        const QList<QByteArray> &bodies = sim.receivedBodies();
        // Searched from the end, because earlier checks of the same test are still in the list.
        for (int i = bodies.size() - 1; i >= 0; --i) {
            if (bodies.at(i).startsWith(QByteArray("\xFF\x61", 2)))
                return bodies.at(i);
        }
        // Without a check the result is empty, and the readers below index into it, so they may be
        // used only after a check was sent.
        return QByteArray();
    }
    static int plannedStatusOf(const QByteArray &request) { return quint8(request.at(6)); }
    // Byte 8 holds the mark's length and the mark starts at byte 10. For the shoes the mark is a
    // 0, the barcode 4605556667774 and 15 letters, so 29 bytes are taken from byte 10. The
    // unsigned cast keeps a length above 127 from turning negative.
    static QByteArray markOfRequest(const QByteArray &request) { return request.mid(10, quint8(request.at(8))); }

    // FFD 1.2 is the default because the check is not made with FFD 1.05, as the test of the cases
    // without a check shows.
    QByteArray printerSection = "[FISCAL_PRINTER]\nFFDVersion=FFD_1_2\n";
};

// The first item opens the shift, and the printer's clock is set while the
// check is queued: the check runs after it in the same run.
TEST_F(KktMarkCheckTest, TheFirstMarkedItemOfTheShiftIsCheckedAfterTheClockIsSet)
{
    ASSERT_FALSE(sim.shiftOpen());
    // Taken before the sale, so a clock setting sent while the engine started does not count.
    const int clockSettings = sim.countReceived(0x22);
    sellMarked(shoesBarcode(), markOf(shoesBarcode()));

    EXPECT_EQ(sim.countReceived(0x22), clockSettings + 1);
    EXPECT_EQ(sim.countReceived(kMarkCheck), 1);
    EXPECT_EQ(sim.countReceived(kMarkAccept), 1);
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("7007")});
    EXPECT_EQ(window->calls.count(QStringLiteral("exitMarkCheck")), 2);
    EXPECT_FALSE(cash->isRegistrationPending());
}

TEST_F(KktMarkCheckTest, AnAcceptableResultIsAcceptedAndTheItemRegisteredWithIt)
{
    // 16 first: the simulator's default answer, which carries no online result.
    for (const int result : {16, 0, 1, 3, 15}) {
        SCOPED_TRACE(result);
        // Each round starts from an empty receipt, so the item list compared below holds this
        // round's item only.
        receipt().reset();
        window->calls.clear();
        const int checks = sim.countReceived(kMarkCheck);
        const int accepts = sim.countReceived(kMarkAccept);
        if (result != 16)
            sim.setRemoteMarkCheckResult(quint8(result));
        const QString mark = markOf(shoesBarcode());
        sellMarked(shoesBarcode(), mark);

        EXPECT_EQ(sim.countReceived(kMarkCheck), checks + 1);
        EXPECT_EQ(sim.countReceived(kMarkAccept), accepts + 1);
        // The accept must come after the check; the counts alone would not show a swapped order.
        EXPECT_GT(sim.receivedCommands().lastIndexOf(kMarkAccept), sim.receivedCommands().lastIndexOf(kMarkCheck));
        EXPECT_EQ(markOfRequest(lastCheckRequest()), mark.toLatin1());
        ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("7007")});
        const ReceiptItem item = receipt().items().first();
        EXPECT_EQ(item.productMark, mark);
        EXPECT_EQ(item.itemAttribute(), result) << "the check's result goes with the item";
        // The planned status of piece goods sold, the same value the check request carries at byte
        // 6.
        EXPECT_EQ(item.printAttribute(), 1);
        EXPECT_TRUE(window->messages.isEmpty());
        EXPECT_EQ(window->calls.count(QStringLiteral("enterMarkCheck")), 2);
        EXPECT_EQ(window->calls.count(QStringLiteral("exitMarkCheck")), 2);
        EXPECT_FALSE(cash->isRegistrationPending());
    }
}

TEST_F(KktMarkCheckTest, ARejectedResultAsksTheCashierWhetherToSellAllTheSame)
{
    struct Case
    {
        int result;
        QString text;
        bool accepted;
    };
    const QString head = QStringLiteral("Результат проверки сведений о товаре:\n");
    // The text gives the result as two hex digits, 5 as 0x05 and 32 as 0x20. The unrecognised
    // result is run twice, once for each answer of the cashier.
    const Case cases[] = {
        {5, head + QStringLiteral("0x05 - Проверка КП КМ выполнена с отрицательным результатом, статус товара ОИСМ некорректен"),
         true},
        {7, head + QStringLiteral("0x07 - Проверка КП КМ выполнена с положительным результатом, статус товара ОИСМ некорректен"),
         false},
        {0x20, head + QStringLiteral("0x20 - Нераспознанный результат проверки сведений о товаре"), true},
        {0x20, head + QStringLiteral("0x20 - Нераспознанный результат проверки сведений о товаре"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        SCOPED_TRACE(c.accepted ? "accepted" : "declined");
        receipt().reset();
        cash->refreshChequeView();
        settle();
        window->state = FSM_CHEQUE;
        window->messages.clear();
        const int accepts = sim.countReceived(kMarkAccept);
        sim.setRemoteMarkCheckResult(quint8(c.result));
        const QString mark = markOf(shoesBarcode());
        sellMarked(shoesBarcode(), mark);

        ASSERT_EQ(window->messages.size(), 1);
        const FakeWindow::Message &message = window->messages.first();
        EXPECT_EQ(message.title, QStringLiteral("Результат проверки марки"));
        EXPECT_EQ(message.text, c.text);
        EXPECT_EQ(message.mask, 2);
        EXPECT_EQ(message.button2, QStringLiteral("Отмена/"));
        EXPECT_TRUE(message.hasHandler);
        EXPECT_EQ(receipt().itemCount(), 0);
        // The item is held aside, neither in the receipt nor dropped, and the accept is not sent
        // until the cashier decides.
        EXPECT_TRUE(cash->isRegistrationPending());
        EXPECT_EQ(sim.countReceived(kMarkAccept), accepts);

        // A code scanned meanwhile waits for the cashier's answer.
        emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(1000), false);
        settle();
        // Registering 1001 now would put it before the marked item it was scanned after.
        EXPECT_EQ(receipt().itemCount(), 0);

        // A yes sends the accept to the printer, so the wait for an idle printer is repeated
        // before the receipt is looked at.
        window->answerMessage(c.accepted);
        ASSERT_TRUE(markCheckOver());
        ASSERT_TRUE(printerIdle());
        settle();
        EXPECT_FALSE(cash->isRegistrationPending());
        if (c.accepted) {
            EXPECT_EQ(sim.countReceived(kMarkAccept), accepts + 1);
            // The order matters: the marked item comes first, then the code that waited for it.
            ASSERT_EQ(itemCodes(), (QStringList{QStringLiteral("7007"), QStringLiteral("1001")}));
            EXPECT_EQ(receipt().items().first().productMark, mark);
            EXPECT_EQ(receipt().items().first().itemAttribute(), c.result);
        } else {
            EXPECT_EQ(sim.countReceived(kMarkAccept), accepts);
            EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")}) << "a declined mark drops its item";
        }
        EXPECT_FALSE(cash->itemQueue()->isBusy());
        EXPECT_EQ(window->state, FSM_CHEQUE);
    }
}

TEST_F(KktMarkCheckTest, TheCheckCarriesThePlannedStatusOfTheItem)
{
    struct Case
    {
        const char *name;
        QString code;
        int quantity; // typed before the code; 0 for none
        bool saleReturn;
        int status;
    };
    // Sold goods get 1 by piece and 2 by weight, and a return gets 3 whichever they are. Both
    // beers are of group 15 and still differ, so the group alone does not decide.
    const Case cases[] = {
        {"piece goods sold", shoesBarcode(), 0, false, 1},
        {"beer in a bottle sold", bottledBeerBarcode(), 0, false, 1},
        {"draught beer sold", draughtBeerBarcode(), 1500, false, 2},
        {"shrimps by weight sold", shrimpBarcode(), 750, false, 2},
        {"piece goods returned", shoesBarcode(), 0, true, 3},
        {"draught beer returned", draughtBeerBarcode(), 1500, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        cash->refreshChequeView();
        settle();
        // The call switches the mode over, so it is made only when the mode differs from the
        // wanted one.
        if (cash->saleReturnMode() != c.saleReturn)
            cash->toggleSaleRet();
        window->state = FSM_CHEQUE;
        window->calls.clear();
        const int checks = sim.countReceived(kMarkCheck);
        if (c.quantity)
            cash->manualQuantity(CashQuantity(c.quantity));
        sellMarked(c.code, markOf(c.code));

        ASSERT_EQ(sim.countReceived(kMarkCheck), checks + 1);
        EXPECT_EQ(plannedStatusOf(lastCheckRequest()), c.status);
        // A sale is in the receipt by now, but a return still waits for its price, and its status
        // has to be read from the delayed item.
        EXPECT_EQ(cash->delayedRegItem().isEmpty() ? receipt().items().value(0).printAttribute()
                                                   : cash->delayedRegItem().plannedStatus(),
                  c.status);
        if (c.saleReturn)
            EXPECT_TRUE(window->calls.contains(QStringLiteral("returnPrice"))) << "the return goes on to its price";
        else
            EXPECT_EQ(receipt().itemCount(), 1);
        cash->refreshChequeView();
    }
}

TEST_F(KktMarkCheckTest, ACorrectionChecksTheMarkAsPieceGoods)
{
    const QString mark = markOf(shoesBarcode());
    sellMarked(shoesBarcode(), mark);
    ASSERT_EQ(receipt().itemCount(), 1);
    // Read after the first sale, which has its own check and accept.
    const int checks = sim.countReceived(kMarkCheck);
    const int accepts = sim.countReceived(kMarkAccept);

    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    // An empty code in correction mode takes the item already in the receipt and asks for its mark
    // again.
    ASSERT_TRUE(cash->dispatchCode(QString()));
    ASSERT_EQ(window->state, FSM_PRODUCTMARK);
    window->state = FSM_CHEQUE;
    cash->slotProductMarkEntered(mark);
    ASSERT_TRUE(markCheckOver());
    settle();

    ASSERT_EQ(sim.countReceived(kMarkCheck), checks + 1);
    EXPECT_EQ(plannedStatusOf(lastCheckRequest()), 1);
    EXPECT_EQ(sim.countReceived(kMarkAccept), accepts + 1);
    // The correction is a line of its own behind the sale, which stays in the receipt.
    ASSERT_EQ(receipt().itemCount(), 2);
    EXPECT_TRUE(receipt().items().last().isCorrection());
    EXPECT_EQ(receipt().items().last().productMark, mark);
}

TEST_F(KktMarkCheckTest, NoCheckWithoutAnFfd12PrinterWithTheCheckOffOrWithoutAMark)
{
    struct Case
    {
        const char *name;
        QByteArray section;
        QString code;
        QString mark;
    };
    // Each case takes away one condition: the format version, the setting, or the mark itself.
    const Case cases[] = {
        {"FFD 1.05", "[FISCAL_PRINTER]\nFFDVersion=FFD_1_05\n", shoesBarcode(), markOf(shoesBarcode())},
        {"check off", "[FISCAL_PRINTER]\nFFDVersion=FFD_1_2\n[CASH]\nKKTMarkCheck=0\n", shoesBarcode(),
         markOf(shoesBarcode())},
        {"empty mark", "[FISCAL_PRINTER]\nFFDVersion=FFD_1_2\n", waterBarcode(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restartWith(c.section);
        receipt().reset();
        window->state = FSM_CHEQUE;
        window->calls.clear();
        // Read after the restart, so commands sent while the engine starts are left out.
        const int checks = sim.countReceived(kMarkCheck);
        const int accepts = sim.countReceived(kMarkAccept);
        sellMarked(c.code, c.mark);
        settle();

        EXPECT_EQ(sim.countReceived(kMarkCheck), checks);
        EXPECT_EQ(sim.countReceived(kMarkAccept), accepts);
        EXPECT_FALSE(window->calls.contains(QStringLiteral("enterMarkCheck")));
        ASSERT_EQ(receipt().itemCount(), 1);
        EXPECT_EQ(receipt().items().first().productMark, c.mark);
        EXPECT_EQ(receipt().items().first().itemAttribute(), 255) << "no check was made";
        EXPECT_FALSE(cash->isRegistrationPending());
    }
}

TEST_F(KktMarkCheckTest, ADeviceFailureDropsTheItemLeavesTheScreenAndLetsTheQueueGoOn)
{
    struct Case
    {
        const char *name;
        int command;
        int accepts; // accepts sent
        QString error;
    };
    // A failed check ends the matter before the accept, so none is sent; in the other case the one
    // accept is sent and fails.
    const Case cases[] = {
        {"the check fails", kMarkCheck, 0, QStringLiteral("При выполнении команды 0xff61\nВозникла ошибка:\n")},
        {"the accept fails", kMarkAccept, 1, QStringLiteral("При выполнении команды 0xff69\nВозникла ошибка:\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        cash->refreshChequeView();
        settle();
        window->state = FSM_CHEQUE;
        window->calls.clear();
        const int accepts = sim.countReceived(kMarkAccept);
        // The failure holds for one command only: the sale at the end of the round uses the same
        // command and has to succeed.
        sim.failCommand(c.command, 0x33);

        // The steps of sellMarked() are written out, because the second code has to arrive before
        // the printer has finished.
        ASSERT_TRUE(cash->productCode(shoesBarcode()));
        window->state = FSM_CHEQUE;
        cash->slotProductMarkEntered(markOf(shoesBarcode()));
        ASSERT_EQ(window->state, FSM_MARKCHECK);
        // A code typed while the printer works waits for the mark.
        emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(1000), false);
        EXPECT_EQ(receipt().itemCount(), 0);
        ASSERT_TRUE(markCheckOver()) << "the mark-check screen is left";
        settle();

        EXPECT_EQ(sim.countReceived(kMarkAccept), accepts + c.accepts);
        EXPECT_TRUE(window->calls.contains(QStringLiteral("exitMarkCheck")));
        EXPECT_FALSE(cash->isRegistrationPending());
        EXPECT_EQ(receipt().itemCount(), 0);
        // The cashier is told, and closing the message sells nothing.
        ASSERT_EQ(window->state, FSM_MESSAGE);
        EXPECT_EQ(window->messages.last().title, QStringLiteral("Внимание"));
        EXPECT_TRUE(window->messages.last().text.startsWith(c.error)) << window->messages.last().text.toStdString();
        // Closing the message lets the queue go on: only 1001 is registered, as the marked item
        // was dropped with the error.
        window->answerMessage(true);
        settle();
        EXPECT_EQ(window->state, FSM_CHEQUE);
        EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")}) << "the marked item is not sold, the next code is";
        EXPECT_FALSE(cash->itemQueue()->isBusy());
        EXPECT_TRUE(cash->modeGuard().isPassive());

        // The next marked item is checked and sold.
        sellMarked(shoesBarcode(), markOf(shoesBarcode()));
        settle();
        EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("1001"), QStringLiteral("7007")}));
    }
}

// The readiness check before the mark check finds no receipt tape: the
// cashier is told over the receipt screen, and closing the message does not
// sell the unchecked item.
TEST_F(KktMarkCheckTest, APrinterNotReadyForTheCheckDropsTheItemAndLeavesTheScreen)
{
    // The milk opens the shift, so the clock is already set when the shoes are scanned, and it
    // stays in the receipt as 1001.
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const quint16 flags = sim.statusFlags();
    sim.setStatusFlags(flags & ~0x0080);

    ASSERT_TRUE(cash->productCode(shoesBarcode()));
    window->state = FSM_CHEQUE;
    cash->slotProductMarkEntered(markOf(shoesBarcode()));
    emit window->signalAddChequeItem(QStringLiteral("3003"), CashQuantity(1000), false);
    ASSERT_TRUE(markCheckOver()) << "the mark-check screen is left";
    settle();

    EXPECT_EQ(sim.countReceived(kMarkCheck), 0);
    EXPECT_TRUE(window->calls.contains(QStringLiteral("exitMarkCheck")));
    EXPECT_FALSE(cash->isRegistrationPending());
    ASSERT_EQ(window->state, FSM_MESSAGE);
    EXPECT_EQ(window->messages.last().text, QStringLiteral("Принтер не готов\n\nОтсутствует чековая лента"));

    // The tape is back before the message is closed, since closing it sets the waiting 3003 free,
    // and that item must not meet the same failure.
    sim.setStatusFlags(flags);
    window->answerMessage(true);
    settle();
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(window->state, FSM_CHEQUE);
    // Neither check nor accept went out, so the shoes were stopped by the readiness check alone.
    EXPECT_EQ(sim.countReceived(kMarkAccept), 0);
    EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("1001"), QStringLiteral("3003")}))
        << "the unchecked item is not sold, the next code is";
}

} // namespace

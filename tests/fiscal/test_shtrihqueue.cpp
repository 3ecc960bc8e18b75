// The queue over the link: decisions after each answer, the ends of a list
// and the device's own recovery from states that block commands.

#include "support/logcapture.h"
#include "shtrihlinkfixture.h"

using testsupport::hex;

namespace {
// Decodes the Cyrillic expectations, written as UTF-8 literals, so that they compare with the
// driver's QString texts.
QString u(const char *s) { return QString::fromUtf8(s); }
}

// The check returns false after each answer, so CFA_REPEAT sends 0x13 again until the repeats run
// out: 33 sends in all, with one "REPEATE CMD" log line for each. The list then ends with
// QEC_REPEATS_EXHAUSTED, and the 0xFC behind it stays unsent. Changing the repeat limit in the
// queue means changing both counts here.
TEST_F(ShtrihLinkTest, RepeatedCheckFailureSendsTheCommand33TimesThenEndsTheList)
{
    LogCapture log;
    ASSERT_TRUE(run(list({checked(shtrihCommand13(P), CFA_REPEAT, [] { return false; }), cmd(shtrihCommandFC())}),
                    15000));
    EXPECT_EQ(sim.countReceived(0x13), 33);
    EXPECT_EQ(sim.countReceived(0xFC), 0);
    ASSERT_EQ(finished->size(), 1);
    EXPECT_EQ(lastCode(), int(QEC_REPEATS_EXHAUSTED));
    EXPECT_TRUE(lastText().contains(QStringLiteral("0x13")));
    EXPECT_EQ(log.matching({QStringLiteral("REPEATE CMD : 0x13")}).size(), 33);
}

// The check fails on calls 1 and 2 and passes on call 3. That makes three sends of 0x13 with two
// delays of 100 ms between them, hence the lower bound of 200 ms on the clock. After the pass the
// queue moves on to 0xFC and ends with code 0.
TEST_F(ShtrihLinkTest, RepeatWaitsItsDelayAndGoesOnOncePassed)
{
    int calls = 0;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(list({checked(shtrihCommand13(P), CFA_REPEAT, [&] { return ++calls >= 3; }, 100),
                          cmd(shtrihCommandFC())})));
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(sim.countReceived(0x13), 3);
    EXPECT_EQ(sim.countReceived(0xFC), 1);
    EXPECT_EQ(lastCode(), 0);
}

// One failed check on 0x13, with one command before it and one after, under each action. Stop and
// skip next send the same commands here, because the skipped 0xFC is the last in the list;
// SkipNextPassesOverOneCommand is the test that tells the two apart.
TEST_F(ShtrihLinkTest, FailActions)
{
    struct {
        const char *name;
        int action;
        QList<int> sent;
    } cases[] = {
        {"continue", CFA_CONTINUE, {0x11, 0x13, 0xFC}},
        {"stop", CFA_STOP, {0x11, 0x13}},
        {"skip next", CFA_SKIP_NEXT, {0x11, 0x13}},
    };
    for (const auto &c : cases) {
        ShtrihSimulator s;
        ASSERT_TRUE(s.start());
        // The same exchange is pointed at a new simulator for each case, so receivedCommands holds
        // that case's commands alone.
        ASSERT_TRUE(ex->init(s.portName(), 115200));
        // The finished spy lives through all the cases, so each one counts from where the last
        // left off.
        const int before = finished->size();
        ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), checked(shtrihCommand13(P), c.action, [] { return false; }),
                              cmd(shtrihCommandFC())})))
            << c.name;
        EXPECT_EQ(s.receivedCommands(), c.sent) << c.name;
        EXPECT_EQ(finished->size(), before + 1) << c.name;
        EXPECT_EQ(lastCode(), 0) << c.name; // a failed check of an error-free answer
    }
}

// The skipped command has another one behind it: 0x11 fails its check, 0x13 is passed over and
// 0xFC still goes. With CFA_STOP, 0xFC would be absent as well.
TEST_F(ShtrihLinkTest, SkipNextPassesOverOneCommand)
{
    ASSERT_TRUE(run(list({checked(shtrihCommand11(P), CFA_SKIP_NEXT, [] { return false; }), cmd(shtrihCommand13(P)),
                          cmd(shtrihCommandFC())})));
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x11, 0xFC}));
    EXPECT_EQ(lastCode(), 0);
}

// An empty command in the list is an error that ends it at that place: 0x11 before it has been
// sent, 0xFC after it has not.
TEST_F(ShtrihLinkTest, EmptyCommandEndsTheList)
{
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(QByteArray()), cmd(shtrihCommandFC())})));
    EXPECT_EQ(lastCode(), int(QEC_EMPTY_COMMAND));
    EXPECT_EQ(sim.receivedCommands(), QList<int>{0x11});

    // Also as the first command.
    const int before = finished->size();
    FiscalCommandList l = list({cmd(QByteArray()), cmd(shtrihCommand13(P))});
    // startQueue accepts this list although its first command is empty. The finish is counted
    // straight after the call with no wait between, so it has to be signalled before startQueue
    // returns.
    EXPECT_TRUE(ex->startQueue(l));
    EXPECT_EQ(finished->size(), before + 1);
    EXPECT_EQ(lastCode(), int(QEC_EMPTY_COMMAND));
    EXPECT_EQ(sim.countReceived(0x13), 0);

    FiscalCommandList empty;
    // A list with no commands at all is refused by the return value, unlike a list that holds an
    // empty command.
    EXPECT_FALSE(ex->startQueue(empty));
}

// The check reports that it had no value to judge by and returns false. That report outranks
// CFA_REPEAT: 0x1A is sent once, not 33 times, and the list ends with QEC_CHECK_NO_VALUE before
// 0x13.
TEST_F(ShtrihLinkTest, CheckWithoutValueEndsTheList)
{
    TestShtrihExchange *e = ex.get();
    ASSERT_TRUE(run(list({checked(shtrihCommand1A(P, 241), CFA_REPEAT,
                                  [e] {
                                      e->reportCheckWithoutValue(QStringLiteral("money register"));
                                      return false;
                                  }),
                          cmd(shtrihCommand13(P))})));
    EXPECT_EQ(lastCode(), int(QEC_CHECK_NO_VALUE));
    EXPECT_EQ(sim.countReceived(0x1A), 1);
    EXPECT_EQ(sim.countReceived(0x13), 0);
}

// The simulator answers 0x17 with error 0x50. The queue asks for the state with 0x11, finds
// nothing to recover from in mode 4, and stops without sending 0x13. As no finish is signalled on
// this path, the test waits for QS_STOPPED with runUntil instead.
TEST_F(ShtrihLinkTest, DeviceErrorStopsTheListAfterRecovery)
{
    LogCapture log;
    sim.failCommand(0x17, 0x50);
    ASSERT_TRUE(runUntil(list({cmd(shtrihCommand17(P, 3, "A")), cmd(shtrihCommand13(P))}), FP_ShtrihExchange::QS_STOPPED));
    EXPECT_EQ(finished->size(), 0); // the front drops its tasks on the error message
    ASSERT_EQ(errors->size(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), u("Идет печать предыдущей команды"));
    EXPECT_EQ(errors->at(0).at(1).toInt(), 6000);
    ASSERT_EQ(critical->size(), 1);
    EXPECT_EQ(critical->at(0).at(0).toString(),
              u("При выполнении команды 0x17\nВозникла ошибка:\nИдет печать предыдущей команды\nСообщите обслуживающему персоналу."));
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x17, 0x11}));
    EXPECT_EQ(log.matching({QStringLiteral("ERROR CMD : 0x17 : ")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("STOP after procErr")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("ERROR : MODE:4 SUBMODE:0")}).size(), 1);
}

// The simulator refuses 0x23 with error 0x73, and for this pair the queue logs the error and goes
// on as if the command had succeeded: 0x13 follows, the end code is 0 and no error signal is
// raised. Compare DeviceErrorStopsTheListAfterRecovery, where an error ends the list.
TEST_F(ShtrihLinkTest, DateConfirmationRefusedInThisModeCountsAsDone)
{
    LogCapture log;
    ASSERT_TRUE(run(list({cmd(shtrihCommand23(P, QDate(2026, 12, 27))), cmd(shtrihCommand13(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x23, 0x13}));
    EXPECT_EQ(errors->size(), 0);
    EXPECT_EQ(log.matching({QStringLiteral("Ignore error : CMD : 0x23 ERR : 0x73")}).size(), 1);
}

// After the failed 0x17 the queue reads the state with 0x11, picks the recovery command by mode
// and submode, and reads the state again. Mode 1 gives 17, 11, 03, 11, for example. The test run
// of mode 10 takes longer: 0x2B, two state reads, 0x25 and a last read.
TEST_F(ShtrihLinkTest, RecoveryCommandsByDeviceState)
{
    struct {
        const char *name;
        int mode;
        int submode;
        QList<int> sent;
    } cases[] = {
        {"waiting to continue printing", 2, 3, {0x17, 0x11, 0xB0, 0x11}},
        {"data output", 1, 0, {0x17, 0x11, 0x03, 0x11}},
        {"date to confirm", 6, 0, {0x17, 0x11, 0x23, 0x11}},
        {"test run", 10, 0, {0x17, 0x11, 0x2B, 0x11, 0x11, 0x25, 0x11}},
    };
    for (const auto &c : cases) {
        ShtrihSimulator s;
        ASSERT_TRUE(s.start());
        ASSERT_TRUE(ex->init(s.portName(), 115200));
        s.setMode(c.mode);
        s.setSubmode(c.submode);
        s.failCommand(0x17, 0x58);
        ASSERT_TRUE(runUntil(list({cmd(shtrihCommand17(P, 3, "A"))}), FP_ShtrihExchange::QS_STOPPED, 8000)) << c.name;
        EXPECT_EQ(s.receivedCommands(), c.sent) << c.name;
        if (c.mode == 6) {
            // The index below needs the third command to exist, so a shorter list has to end the
            // test here.
            ASSERT_EQ(s.receivedBodies().size(), 4);
            const QDate today = QDate::currentDate();
            // The third body is the 0x23 command. Its first five bytes are the command code and
            // the four-byte password; after them come day, month and two-digit year as single
            // bytes. On 27 December 2026 that would be 1B 0C 1A.
            EXPECT_EQ(s.receivedBodies().at(2).mid(5), QByteArray().append(char(today.day())).append(char(today.month())).append(char(today.year() % 100)));
        }
    }
}

// Adds an open shift and spies on the receipt signals, for the tests that follow one receipt from
// sale to close or cancel.
class ShtrihPaperTest : public ShtrihLinkTest
{
protected:
    void SetUp() override
    {
        // Runs first, since the spies below attach to ex and need it to exist.
        ShtrihLinkTest::SetUp();
        sim.setShiftOpen(true);
        closed = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::signalCloseReceiptDone);
        shown = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::signalShowMessage);
        cancelled = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::signalCancelReceiptDone);
    }

    // One sale on the device, so a receipt is open.
    void sell()
    {
        ASSERT_TRUE(run(list({cmd(shtrihCommand80(P, CashQuantity(1000), CashCurrency(1000), 1, 0, "ITEM"))})));
        // A fatal failure in here returns from sell() only; the calling test runs on.
        ASSERT_EQ(lastCode(), 0);
        ASSERT_TRUE(sim.receiptOpen());
    }

    // Looks through the whole history of the signal. The paper tests need both views: false was
    // signalled at some moment while the paper was out, and the last value, read with
    // canAdd->last(), is true again.
    bool canAddWas(bool value) const
    {
        for (const auto &args : *canAdd) {
            if (args.at(0).toBool() == value)
                return true;
        }
        return false;
    }

    std::unique_ptr<QSignalSpy> closed, shown, cancelled;
};

// The flag true makes the simulator carry out the close and run out of paper on it. The receipt is
// therefore registered once, and the driver has to find that out and report the close, or the
// cashier would ring up the goods a second time.
TEST_F(ShtrihPaperTest, PaperOutDuringTheCloseThatWentThroughReportsTheClose)
{
    sell();
    sim.paperOutAt(0x85, true);
    ASSERT_TRUE(runUntil(list({cmd(shtrihCommand85(P, CashCurrency(1000), CashCurrency(0), CashCurrency(0),
                                                   CashCurrency(0), 0, "T"))}),
                         FP_ShtrihExchange::QS_STOPPED));
    EXPECT_TRUE(canAddWas(false));
    EXPECT_EQ(canAdd->last().at(0).toBool(), true);
    ASSERT_EQ(closed->size(), 1);
    EXPECT_EQ(closed->at(0).at(0).toBool(), false);
    ASSERT_EQ(shown->size(), 1);
    EXPECT_EQ(shown->at(0).at(0).toString(),
              u("Чек был успешно закрыт на фискальном регистраторе.\nПробивать товары заново не нужно."));
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(sim.cancelledReceipts(), 0);
    EXPECT_GE(sim.countReceived(0x11), 3); // polled until the paper was back
    // The cancel command 0x88 is sent once, yet cancelledReceipts stays 0: the receipt was already
    // closed, so there was nothing left to cancel.
    EXPECT_EQ(sim.countReceived(0x88), 1);
    EXPECT_TRUE(ex->pendingDropped() == false);
}

// The same event on level 1014, where the close is 0xFF45 with 0xFF01 behind it in the list.
// Whatever becomes of the second command, the close is reported once and one receipt is
// registered.
TEST_F(ShtrihPaperTest, PaperOutDuringTheExtendedCloseIsResolvedTheSameWay)
{
    ex->setModelIdentity(1, 1014, 0x36D);
    sell();
    sim.paperOutAt(0xFF45, true);
    ASSERT_TRUE(runUntil(list({cmd(shtrihCommandFF45(P, CashCurrency(1000), CashCurrency(0), CashCurrency(0),
                                                     CashCurrency(0), 0, "T")),
                               cmd(shtrihCommandFF01(P))}),
                         FP_ShtrihExchange::QS_STOPPED));
    ASSERT_EQ(closed->size(), 1);
    EXPECT_EQ(shown->size(), 1);
    EXPECT_EQ(canAdd->last().at(0).toBool(), true);
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_FALSE(sim.receiptOpen());
}

// With the flag false the device does not carry out the item. The sale from sell() is still open,
// so recovery cancels the whole receipt: one cancelled, none registered, no close signalled, and
// pendingDropped is true, where after a close that went through it is false.
TEST_F(ShtrihPaperTest, PaperOutBeforeAnItemCancelsTheReceipt)
{
    sell();
    sim.paperOutAt(0x80, false);
    ASSERT_TRUE(runUntil(list({cmd(shtrihCommand80(P, CashQuantity(1000), CashCurrency(500), 1, 0, "TWO"))}),
                         FP_ShtrihExchange::QS_STOPPED));
    EXPECT_TRUE(canAddWas(false));
    EXPECT_EQ(canAdd->last().at(0).toBool(), true);
    EXPECT_EQ(sim.cancelledReceipts(), 1);
    EXPECT_FALSE(sim.receiptOpen());
    EXPECT_EQ(sim.fiscalReceipts().size(), 0);
    EXPECT_EQ(closed->size(), 0);
    EXPECT_EQ(errors->at(0).at(0).toString(), u("Нет чековой ленты"));
    EXPECT_TRUE(ex->pendingDropped());
}

// On level 1014 the answer to 0xFF45 leaves the count of closes at 0, and the answer to 0xFF01
// raises it to 1. The spy runs on through the second half, so the close on level 1012 brings it to
// 2.
TEST_F(ShtrihPaperTest, CloseOnLevel1014CountsOnlyAfterTheStorageStatus)
{
    ex->setModelIdentity(1, 1014, 0x36D);
    sell();
    ASSERT_TRUE(run(list({cmd(shtrihCommandFF45(P, CashCurrency(1000), CashCurrency(0), CashCurrency(0),
                                                CashCurrency(0), 0, "T"))})));
    EXPECT_EQ(closed->size(), 0);
    ASSERT_TRUE(run(list({cmd(shtrihCommandFF01(P))})));
    EXPECT_EQ(closed->size(), 1);
    // Level 1012: the close answer itself completes it.
    ex->setModelIdentity(2, 1012, 0x36D);
    sell();
    ASSERT_TRUE(run(list({cmd(shtrihCommand85(P, CashCurrency(1000), CashCurrency(0), CashCurrency(0),
                                              CashCurrency(0), 0, "T"))})));
    EXPECT_EQ(closed->size(), 2);
}

// The device closes the receipt but its answer never arrives. The driver must neither report the
// close nor send 0x85 again, as a repeat could register a second receipt; the count of 0x85 stays
// 1 after the next list too.
TEST_F(ShtrihPaperTest, LostCloseAnswerLeavesExactlyOneReceipt)
{
    sell();
    sim.loseAnswerOf(0x85);
    ASSERT_TRUE(run(list({cmd(shtrihCommand85(P, CashCurrency(1000), CashCurrency(0), CashCurrency(0),
                                              CashCurrency(0), 0, "T"))}),
                    5000));
    EXPECT_EQ(ex->queueState(), FP_ShtrihExchange::QS_LINK_LOST);
    EXPECT_EQ(critical->size(), 1);
    EXPECT_EQ(closed->size(), 0);

    // The next list: ENQ finds the old close answer, which is taken and dropped.
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.countReceived(0x85), 1);
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_FALSE(sim.receiptOpen());
    EXPECT_EQ(ex->deviceState().ecrMode, 2);
}

TEST_F(ShtrihPaperTest, ModeMessageAfterStatusOutsideWorkingMode)
{
    // setModeMessage is overloaded, so the signature has to be picked by hand. The spy is set
    // before the sale, and the single message expected below shows that the sale itself gives
    // none.
    QSignalSpy mode(ex.get(), qOverload<const QString &, int>(&AbstractFiscal::setModeMessage));
    sell();
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    ASSERT_EQ(mode.size(), 1);
    // Mode text, separator and paper text in one string: the open sale is mode 8 and the paper is
    // present, submode 0.
    EXPECT_EQ(mode.at(0).at(0).toString(), u("Открытый документ:Продажа : Бумага установлена"));
    EXPECT_EQ(mode.at(0).at(1).toInt(), -1);
}

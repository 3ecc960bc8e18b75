/*
 * Runs FP_Mercury command lists against the simulator and checks how each list ends, with normal
 * answers and with faults on the line. Code 0 and the queue's own codes, such as a short answer or
 * an empty command, arrive through queueFinished; silence, bad checks and error codes of the
 * device arrive through setErrMessage. Many tests wait on after the end, because a late answer
 * must not end the same list again. The spies add up over a test, so later lists are read by index
 * or against counts taken before the run.
 */
#include "mercuryfixture.h"

#include "fiscal/mercury/mercurytexts.h"
#include "fiscal/registercache.h"
#include "support/logcapture.h"

#include <functional>

namespace {

const QString kTimeout = QString::fromUtf8("Таймаут при выполнении операции");

} // namespace

TEST_F(MercuryLink, StatusRequestReadsTheParametersAndEndsOnce)
{
    // The first header flag is the one set to false and the shift is both open and over 24 hours,
    // so values that were never read would not pass as the expected ones.
    sim.setHeaderFlag(0, false);
    sim.setShiftOver24h(true);
    sim.setFactoryNumber(7654321);
    sim.setShiftOpen(true);
    QSignalSpy mode(driver.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setModeMessage));
    ASSERT_TRUE(driver->getPrinterReady(list));
    ASSERT_TRUE(run());
    // A second end would come after run() has returned, so the count is checked after a pause.
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(endCode(), 0);
    EXPECT_EQ(endText(), mercuryErrorText(0));
    EXPECT_EQ(sim.receivedCommands(), (QList<char>{'D', '\\', '\\', '\\', '\\', '\\', '\\'}));
    const MercuryStatus &s = driver->mercuryStatus();
    EXPECT_EQ(driver->getFactoryNumber(), 7654321);
    EXPECT_TRUE(s.shiftOver24h);
    EXPECT_TRUE(s.shiftOpen);
    EXPECT_EQ(s.headerFlags, (std::array<bool, 4>{{false, true, true, true}}));
    ASSERT_FALSE(mode.isEmpty());
    EXPECT_EQ(mode.last().at(0).toString(), QString::fromUtf8("Смена открыта. Документ закрыт."));
}

// Each fault must reach the front as an error and not as a finished queue as well, or one list
// would be ended twice.
TEST_F(MercuryLink, FaultsEndTheListThroughTheErrorAlone)
{
    struct Case {
        const char *name;
        std::function<void(MercurySimulator &)> fault;
        QString firstError;
    };
    const Case cases[] = {
        {"silence", [](MercurySimulator &s) { s.setSilent(true); }, kTimeout},
        {"bad check on every answer", [](MercurySimulator &s) { s.corruptNextAnswers(100); }, kTimeout},
        {"lost answer", [](MercurySimulator &s) { s.loseAnswerOf('J'); }, kTimeout},
        {"error code", [](MercurySimulator &s) { s.failCommand('J', 42); }, mercuryErrorText(42)},
        {"paper out", [](MercurySimulator &s) { s.paperOutAt('J'); },
         QString::fromUtf8("Ошибка принтера, документ будет зарегистрирован.\nОтдайте товар покупателю, при "
                           "необходимости распечатайте копию чека.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // These two faults outlast their case: of the 100 answers to be corrupted, a short list
        // uses up few, and the rest would spoil the next case.
        sim.setSilent(false);
        sim.corruptNextAnswers(0);
        c.fault(sim);
        const int ends = finished->count();
        const int errs = errors->count();
        add(mercuryStatusFrame(kPassword));
        // The faults tied to 'J' strike in the middle, with a status request still waiting that
        // has to be dropped.
        add(mercuryLastDocumentFrame(kPassword));
        add(mercuryStatusFrame(kPassword));
        ASSERT_TRUE(run());
        // Longer than the silence limit of 300 ms, so an end caused by a timer still running would
        // be seen.
        settle(400);
        // More than one error may follow a fault; the first one has to name the cause, so it is
        // read at the count taken before the run.
        ASSERT_GT(errors->count(), errs);
        EXPECT_EQ(errors->at(errs).at(0).toString(), c.firstError);
        EXPECT_EQ(finished->count(), ends); // the front dropped its tasks on the error
        EXPECT_EQ(driver->procState(), FP_MercuryExchange::PS_STOPPED);
        EXPECT_FALSE(critical->isEmpty());
    }
    // Counted over all five faults together, as the simulator is never replaced in the loop.
    EXPECT_EQ(sim.enqReplies(), 1);
    // The link still works.
    sim.setSilent(false);
    sim.corruptNextAnswers(0);
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(finished->count() - 1), 0);
}

TEST_F(MercuryLink, AnotherPasswordIsRefusedByTheDevice)
{
    sim.setPassword("4321");
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), QString::fromUtf8(" Неверный пароль на связь"));
    // 0x44 is the letter 'D' of the refused status request.
    EXPECT_TRUE(critical->at(0).at(0).toString().contains(QLatin1String("0x44")));
}

TEST_F(MercuryLink, WorkingAcksAheadOfTheAnswerAreSkippedAndTheAnswerKept)
{
    // Every answer comes behind three working acks. Five commands show that the exchange stays in
    // step: an ack taken for an answer would leave the real answer to the next command.
    sim.setWorkingAcks(3);
    for (int i = 0; i < 5; ++i)
        add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run(2000));
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(errors->count(), 0);
    // Exactly five, so no command was sent a second time while the acks came in.
    EXPECT_EQ(sim.countReceived('D'), 5);
}

TEST_F(MercuryLink, ALateAnswerIsDroppedAndNeverEndsAListAgain)
{
    LogCapture log;
    // An answer to 'U' (0x55) arrives while 'J' is waiting. It is dropped by its letter, and the
    // list goes on to its normal end.
    sim.strayAnswerBefore('J', 'U');
    add(mercuryLastDocumentFrame(kPassword));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(), 0);
    EXPECT_EQ(log.matching({QStringLiteral("answer 0x55"), QStringLiteral("dropped")}).size(), 1);

    // An answer after the silence limit: the list has ended by then.
    sim.delayAnswerOf('D', 500);
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    EXPECT_EQ(errors->at(0).at(0).toString(), kTimeout);
    settle(600);
    EXPECT_EQ(finished->count(), 1);
    EXPECT_EQ(errors->count(), 1);

    // Bytes after a list's end are dropped without another end.
    sim.line().send(sim.answerFrame('D', 0));
    settle();
    EXPECT_EQ(finished->count(), 1);
}

TEST_F(MercuryLink, AnswersTooShortForTheirFieldsEndTheList)
{
    struct Case {
        char command;
        QByteArray frame;
        int bytes;
        int needed;
    };
    // The answer is cut to bytes, while needed is the length named in the end text. 'D' stands
    // here twice because its answer is checked in steps: 9 bytes fail the check for 12, while 15
    // bytes pass that one and fail the check for 19.
    const Case cases[] = {
        {'D', mercuryStatusFrame(kPassword), 15, 19},
        {'J', mercuryLastDocumentFrame(kPassword), 22, 24},
        {'U', mercuryRegisterFrame(kPassword, 4), 30, 42},
        {'\\', mercuryParameterFrame(kPassword, 307), 21, 24},
        {'D', mercuryStatusFrame(kPassword), 9, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        sim.truncateAnswerOf(c.command, c.bytes);
        add(c.frame);
        add(mercuryStatusFrame(kPassword));
        const int ends = finished->count();
        const int sent = sim.receivedCommands().size();
        ASSERT_TRUE(run());
        ASSERT_EQ(finished->count(), ends + 1);
        EXPECT_EQ(endCode(ends), int(QEC_SHORT_ANSWER));
        EXPECT_EQ(endText(ends), queueEndText(QEC_SHORT_ANSWER, quint8(c.command), c.needed));
        // Just the cut command was received, although a status request stood behind it in the
        // list.
        EXPECT_EQ(sim.receivedCommands().size(), sent + 1); // the next command never went out
    }
}

TEST_F(MercuryLink, AnEmptyCommandEndsItsListEvenAsTheFirst)
{
    // An empty frame has nothing to send and so no answer to wait for; the list has to be ended by
    // the queue itself.
    list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(QByteArray()));
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(endCode(), int(QEC_EMPTY_COMMAND));
    EXPECT_EQ(endText(), queueEndText(QEC_EMPTY_COMMAND));
    EXPECT_TRUE(sim.receivedCommands().isEmpty());

    // The same command in second place, after a normal exchange, ends the list with the same code.
    add(mercuryStatusFrame(kPassword));
    list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(QByteArray()));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(1), int(QEC_EMPTY_COMMAND));
}

TEST_F(MercuryLink, AnswerChecksStopOrReportAMissingValue)
{
    // No document open: the cancel is never sent, and that is no failure.
    ASSERT_TRUE(driver->resetPrinter(list));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(), 0);
    EXPECT_EQ(sim.receivedCommands(), QList<char>{'D'});

    // A register check behind an answer without an amount has nothing to store.
    RegisterCache cache;
    // The check for register 4 is put behind a status request on purpose: that answer carries no
    // amount, and the end text names 'D' as the command.
    list.appendCommand(new FP_MercuryCmd<FP_MercuryExchange::GetTotalRegister>(
        mercuryStatusFrame(kPassword), FP_MercuryExchange::GetTotalRegister(driver.get(), &cache, 4)));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(1), int(QEC_CHECK_NO_VALUE));
    EXPECT_EQ(endText(1), queueEndText(QEC_CHECK_NO_VALUE, 'D'));
}

TEST_F(MercuryLink, DrawerRegisterAmountGoesToTheCacheInKopecks)
{
    sim.setDrawerCash(123450);
    RegisterCache cache;
    // One call reads two registers, 4 and 11. The simulator gives the drawer cash of 123450
    // kopecks, or 1234.50, for both, so each cache field must get it unscaled.
    ASSERT_TRUE(driver->getCashDiscountTotals(list, cache, 0));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(), 0);
    EXPECT_EQ(driver->mercuryStatus().cashInDrawer, 123450);
    EXPECT_EQ(driver->getCurrencyRegister().value(), 123450);
    EXPECT_EQ(cache.changeRoundTotal.value(), 123450); // register 4
    EXPECT_EQ(cache.cashInDrawer.value(), 123450);     // register 11
    // After the amounts are stored the field holds -1, so a later check cannot take an old amount
    // for a new one.
    EXPECT_EQ(driver->mercuryStatus().registerTotal, -1);
}

TEST_F(MercuryLink, TextModeFeedsTheSlipByteByByteAndAnAbortedSlipLeavesNothingBehind)
{
    MercuryDocument none;
    // The length of 11 is 3 + 3 for the two lines, 3 for the line with the zero byte and 2 for the
    // closing ESC pair. Without it the text would end at the zero byte.
    list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(mercuryTextModeFrame(kPassword), EmptyFunctor(),
                                                       QByteArray("A\r\nB\r\n\0\r\n\x1b\x1b", 11)));
    ASSERT_TRUE(run());
    EXPECT_EQ(endCode(), 0);
    EXPECT_EQ(sim.printedLines(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(sim.textBytes(), 11);
    EXPECT_FALSE(driver->mercuryStatus().textMode);

    // The command that enters text mode fails, so its text must be discarded. Were it kept, "LOST"
    // would come out ahead of "C" in the next list.
    sim.failCommand('6', 42);
    list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(mercuryTextModeFrame(kPassword), EmptyFunctor(),
                                                       QByteArray("LOST\r\n\0\r\n\x1b\x1b", 11)));
    ASSERT_TRUE(run());
    EXPECT_EQ(errors->count(), 1);
    EXPECT_TRUE(driver->pendingText().isEmpty());
    list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(mercuryTextModeFrame(kPassword), EmptyFunctor(),
                                                       QByteArray("C\r\n\0\r\n\x1b\x1b", 8)));
    ASSERT_TRUE(run());
    EXPECT_EQ(sim.printedLines(), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(MercuryLink, AHungUpLineEndsTheListAsSilenceAndTheNextListReportsTheClosedDevice)
{
    // Twenty answers at 200 ms each take about four seconds, so the hang-up after 300 ms falls in
    // the middle of the list.
    sim.setAnswerDelayMs(200);
    for (int i = 0; i < 20; ++i)
        add(mercuryStatusFrame(kPassword));
    // Started directly and not through run(), which would wait for the end before the line could
    // be cut. The list then has to be emptied by hand before it is used again.
    ASSERT_TRUE(driver->startQueue(list));
    settle(300);
    sim.hangUp();
    ASSERT_TRUE(testsupport::waitFor([this] { return errors->count() > 0; }, 3000));
    EXPECT_EQ(errors->at(0).at(0).toString(), kTimeout);
    EXPECT_FALSE(driver->isPortOpen());
    settle(200);
    // The hang-up was reported as an error, so the first finished queue is that of the next list,
    // which finds the device closed.
    EXPECT_EQ(finished->count(), 0);

    list = FiscalCommandList();
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(endCode(), int(QEC_DEVICE_NOT_OPEN));
    EXPECT_TRUE(endText().startsWith(QString::fromUtf8("Невозможно открыть устройство для записи: ")));
}

TEST(MercuryPassword, WithoutAValidPasswordThePortStaysClosedAndEveryListEndsAtOnce)
{
    for (const char *password : {"", "12a4", "00000"}) {
        SCOPED_TRACE(password);
        LogCapture log;
        testsupport::ScratchDir dir;
        MercurySimulator sim;
        ASSERT_TRUE(sim.start());
        FP_Mercury driver(false, dir.path());
        driver.setPassword(QString::fromLatin1(password));
        EXPECT_FALSE(driver.init(sim.portName(), 115200));
        EXPECT_FALSE(driver.isPortOpen());
        FiscalCommandList list;
        ASSERT_TRUE(driver.getPrinterReady(list));
        // Attached before the start, since the list ends without any exchange and the signal may
        // come at once.
        QSignalSpy finished(&driver, &AbstractFiscal::queueFinished);
        ASSERT_TRUE(driver.startQueue(list));
        ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 2000));
        testsupport::waitFor([] { return false; }, 100);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(QEC_DEVICE_NOT_OPEN));
        EXPECT_TRUE(finished.at(0).at(1).toString().contains(QLatin1String("DevicePassword")));
        EXPECT_TRUE(sim.receivedCommands().isEmpty());
        // Stricter than the check on commands: not even a single byte may reach the line.
        EXPECT_EQ(sim.line().bytesIn(), 0);
        EXPECT_FALSE(log.matching({QStringLiteral("DevicePassword")}).isEmpty());
        // The log may name the setting but not its value. An empty text is contained in every log,
        // so the search makes sense for the other passwords only.
        if (*password)
            EXPECT_FALSE(log.text().contains(QLatin1String(password)));
    }
}

TEST(MercuryExchangeOptions, CommandTimeoutHasAFloor)
{
    testsupport::ScratchDir dir;
    FP_Mercury driver(false, dir.path());
    driver.setNumericOption(1, 5000);
    // Values below the floor are raised to it, 5000 to 10000, while 16000 is above it and stays as
    // given.
    EXPECT_EQ(driver.commandTimeoutMs(), 10000);
    driver.setNumericOption(1, 16000);
    EXPECT_EQ(driver.commandTimeoutMs(), 16000);
    EXPECT_EQ(driver.getMaxLineWidth(), 40);
    EXPECT_EQ(driver.getMaxBoldLineWidth(), 20);
}

// The same link with the driver's debug output switched on, which the dumps below depend on.
class MercuryTrace : public MercuryLink
{
protected:
    bool debug() const override { return true; }
};

TEST_F(MercuryTrace, DumpsHideThePasswordAndTheCheck)
{
    LogCapture log;
    add(mercuryStatusFrame(kPassword));
    ASSERT_TRUE(run());
    const QStringList written = log.matching({QStringLiteral("WRITTEN to device_:")});
    ASSERT_EQ(written.size(), 1);
    // The start byte, the letter 0x44 and the zero byte after the password stay readable. The four
    // password bytes and the last three bytes of the frame are masked.
    EXPECT_TRUE(written.at(0).endsWith(QStringLiteral("WRITTEN to device_: 02 44 ** ** ** ** 00 ** ** **")))
        << written.at(0).toStdString();
    EXPECT_EQ(log.matching({QStringLiteral("READ from device_:")}).size(), 1);
}

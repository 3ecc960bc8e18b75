/*
 * Tests the FiscalPrinter front against a fake driver. The front queues tasks, hands them to the
 * driver one list at a time and moves on when the driver reports the end of a list, which most
 * tests do by calling finish() with a code. A run may go through up to three stages: a condition
 * list, a readiness check and then the tasks. The fixture records what the front emits in events,
 * and the fake records in started the lists it was given, so comparing the two shows order as well
 * as content.
 */
#include "frontfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct FrontTest : ::testing::Test, FrontFixture
{
    // An ASSERT that fails in here returns from this helper only; the calling test would carry on
    // with fewer tasks.
    void queueThree()
    {
        ASSERT_TRUE(front.beep());
        ASSERT_TRUE(front.openDrawer(0));
        ASSERT_TRUE(front.printRecVoid());
    }
};

} // namespace

TEST(FrontInit, DriverTypesAndModelSteps)
{
    struct Case {
        QString type;
        QString model;
        bool acceptModel;
        bool result;
        QStringList calls; // of the driver, when one was built
    };
    // A model step comes before the driver's init(), and a refused model ends the start there. For
    // SHTRIHM a numeric model is set as an option, while a named one goes through initModel(). ANY
    // skips the step, so ATOL and POSPRINT succeed although the fake would refuse. Type names are
    // case-sensitive: "shtrihm" builds no driver.
    const Case cases[] = {
        {"SHTRIHM", "5", true, true, {"setNumericOption(0,5)", "init(/dev/ttyS0,9600)"}},
        {"SHTRIHM", "SHTRIH_FR_K", true, true, {"initModel(SHTRIH_FR_K)", "init(/dev/ttyS0,9600)"}},
        {"SHTRIHM", "SHTRIH_FR_K", false, false, {"initModel(SHTRIH_FR_K)"}},
        {"ATOL", "ANY", false, true, {"init(/dev/ttyS0,9600)"}},
        {"POSPRINT", "ANY", false, true, {"init(/dev/ttyS0,9600)"}},
        {"PIRIT", "PIRIT2F", false, false, {"initModel(PIRIT2F)"}},
        {"MERCURY", "180", true, true, {"initModel(180)", "init(/dev/ttyS0,9600)"}},
        {"ESCPOS", "TM88", true, true, {"initModel(TM88)", "init(/dev/ttyS0,9600)"}},
        {"shtrihm", "5", true, false, {}},
        {"NONE", "", true, false, {}},
    };
    for (const Case &k : cases) {
        testsupport::ScratchDir dir;
        FiscalPrinter front;
        FakeFiscal *fake = nullptr;
        QStringList calls;
        QString folders;
        for (const char *name : {"SHTRIHM", "ATOL", "POSPRINT", "PIRIT", "MERCURY", "ESCPOS"}) {
            // Runs inside front.init(). It receives the common fiscal folder and the driver's own
            // folder, which is filled in for ATOL and ESCPOS and empty for the other types.
            front.setDriverCreator(name, [&](bool, const QString &fiscal, const QString &own) {
                fake = new FakeFiscal(fiscal);
                fake->acceptModel = k.acceptModel;
                fake->callSink = &calls;
                folders = fiscal + "|" + own;
                return fake;
            });
        }
        EXPECT_EQ(front.init(k.type, k.model, "/dev/ttyS0", 9600, false, dir.path()), k.result) << k.type << k.model;
        EXPECT_EQ(front.driver() != nullptr, k.result) << k.type << k.model;
        EXPECT_EQ(calls, k.calls) << k.type << k.model;
        const QString own = k.type == "ATOL" ? dir.path() + "/storage/fp_atol"
                            : k.type == "ESCPOS" ? dir.path() + "/storage/fp_escpos"
                                                 : QString();
        // With no recorded calls no driver was built, so the creator never ran and there are no
        // folders to compare.
        if (!k.calls.isEmpty()) {
            EXPECT_EQ(folders, dir.path() + "/storage/fiscal|" + own) << k.type;
        }
    }
}

TEST(FrontInit, DriverNotBuiltIsReportedNotReplaced)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    FiscalPrinter front;
    // PIRIT is a known type but has no creator set in this test. The start must fail with one
    // error line and must not fall back to another driver.
    EXPECT_FALSE(front.init("PIRIT", "5", "/dev/ttyS0", 9600, false, dir.path()));
    EXPECT_EQ(front.driver(), nullptr);
    EXPECT_EQ(front.printerType(), -1);
    EXPECT_EQ(log.matching({"ERRR", "FiscalPrinter:FiscalPrinter::init", "PIRIT", "not available"}).size(), 1);
}

TEST_F(FrontTest, StartWithNoTasksLogsAndStaysIdle)
{
    LogCapture log;
    EXPECT_FALSE(front.startTasks());
    EXPECT_FALSE(front.isBusy());
    EXPECT_EQ(log.matching({"DEBG", "FiscalPrinter::startTasks", "list is empty"}).size(), 1);
    EXPECT_TRUE(fake->started.isEmpty());
}

TEST_F(FrontTest, SecondStartDuringARunIsRefused)
{
    LogCapture log;
    queueThree();
    ASSERT_TRUE(front.startTasks());
    EXPECT_FALSE(front.startTasks());
    EXPECT_FALSE(front.startIfReadyPrint());
    // One line for each of the two refused starts. The odd spelling is part of the logged text and
    // has to match it.
    EXPECT_EQ(log.matching({"Fiscal is buzy"}).size(), 2);
    EXPECT_EQ(fake->started.size(), 1);
}

TEST_F(FrontTest, ThreeTasksRunInOrderWithProgress)
{
    queueThree();
    front.progressEnabled = true;
    ASSERT_TRUE(front.startTasks());
    // The range ends at the index of the last task, so three tasks give 2.
    EXPECT_EQ(events, QStringList({"range 2 0", "value 0"}));
    // Each finish(0) ends one list, and the front hands over the next before the call returns. The
    // value then appears twice, after the task that ended and for the one that starts; the last
    // end gives it once, followed by 99999 to close the progress.
    fake->finish(0);
    fake->finish(0);
    fake->finish(0);
    EXPECT_EQ(events, QStringList({"range 2 0", "value 0", "value 1", "value 1", "value 2", "value 2", "value 3",
                                   "value 99999", "done 0"}));
    EXPECT_EQ(fake->started, QList<QStringList>({{"beep()"}, {"openDrawer(0)"}, {"printRecVoid()"}}));
    EXPECT_FALSE(front.isBusy());
    // The switch lasts for one run and has to be set again before the next.
    EXPECT_FALSE(front.progressEnabled);
}

TEST(FrontProgress, PosprintCountsOneMoreStep)
{
    // Builds its own fixture, as the default one has another printer type. Three tasks give a
    // range of 3 here, where the test above gets 2.
    FrontFixture f(FPT_POSPRINT, "POSPRINT");
    ASSERT_TRUE(f.front.openDrawer(0));
    ASSERT_TRUE(f.front.printRecVoid());
    ASSERT_TRUE(f.front.resetPrinter());
    f.front.progressEnabled = true;
    ASSERT_TRUE(f.front.startTasks());
    EXPECT_EQ(f.events, QStringList({"range 3 0", "value 0"}));
}

TEST_F(FrontTest, FailedTaskDropsTheRestAndReportsTheError)
{
    LogCapture log;
    queueThree();
    front.progressEnabled = true;
    ASSERT_TRUE(front.startTasks());
    fake->finish(0);
    // Forgets the progress so far, so the comparison below holds only what the failure itself
    // emits.
    events.clear();
    fake->finish(0x6B, "Нет чековой ленты");
    EXPECT_EQ(events, QStringList({"value 99999", "error 5000 Ошибка : Нет чековой ленты"}));
    // Two lists were started, the second failed and the third was never handed over. It is
    // dropped, so a later run cannot print it by surprise.
    EXPECT_EQ(fake->started.size(), 2);
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(front.isBusy());
    // The code is logged in decimal: 0x6B is 107.
    EXPECT_EQ(log.matching({"ERRR", "ERROR number = 107 : buzy = 0"}).size(), 1);
}

TEST_F(FrontTest, NextTaskTheDriverDoesNotStartFailsTheRun)
{
    queueThree();
    ASSERT_TRUE(front.startTasks());
    // Changed only after the first task is running, so the refusal hits the second. That start
    // happens inside finish(), and the front takes the text of its error from the driver's last
    // error.
    fake->startResult = false;
    fake->setLastError("Порт закрыт");
    fake->finish(0);
    EXPECT_EQ(events, QStringList({"error 5000 Ошибка : Порт закрыт"}));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(front.isBusy());
}

TEST_F(FrontTest, DriverErrorMessageEndsTheRun)
{
    queueThree();
    front.progressEnabled = true;
    ASSERT_TRUE(front.startTasks());
    events.clear();
    // A message from the driver ends the run without any list end. Its own duration of 3000 is
    // passed on, in place of the 5000 the front uses for failed lists.
    emit fake->setErrMessage("Бумага закончилась", 3000);
    EXPECT_EQ(events, QStringList({"value 99999", "error 3000 Ошибка : Бумага закончилась"}));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(front.isBusy());
    // The end of the stopped list is not taken for anything.
    fake->finish(0);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(FrontTest, QueueEndWithoutARunIsIgnored)
{
    // Neither a good end nor a failed one may emit anything when the front has started no run.
    fake->finish(0);
    fake->finish(5, "x");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FrontTest, ReadinessCheckDecidesWhetherTheTasksStart)
{
    struct Case {
        int code;
        int sensors;
        QStringList events;
        int started; // lists handed to the driver, readiness included
    };
    // Sensor value 1 still allows printing, while 2 gives the not-ready signal with the driver's
    // last error as its text. A non-zero code fails the check itself and is reported as an error,
    // whatever the sensors say.
    const Case cases[] = {
        {0, 0, {}, 2},
        {0, 1, {}, 2},
        {0, 2, {"notready Крышка открыта"}, 1},
        {3, 0, {"error 5000 Ошибка : Команда не поддерживается"}, 1},
    };
    for (const Case &k : cases) {
        // A new fixture for each case, so the counts of started lists and the events begin empty.
        FrontFixture f;
        ASSERT_TRUE(f.front.beep());
        f.fake->sensors = k.sensors;
        f.fake->setLastError("Крышка открыта");
        ASSERT_TRUE(f.front.startIfReadyPrint());
        EXPECT_TRUE(f.front.isReadinessRunning());
        EXPECT_EQ(f.fake->started.last(), QStringList({"getPrinterReady()"}));
        f.fake->finish(k.code, k.code ? "Команда не поддерживается" : "");
        EXPECT_FALSE(f.front.isReadinessRunning());
        EXPECT_EQ(f.events, k.events) << k.code << k.sensors;
        EXPECT_EQ(f.fake->started.size(), k.started) << k.code << k.sensors;
        // Holds in all four cases for different reasons: a task already handed to the driver no
        // longer counts as waiting, and one that was not allowed to start is dropped.
        EXPECT_EQ(f.front.taskCount(), 0);
        if (k.started == 2) {
            EXPECT_EQ(f.fake->started.last(), QStringList({"beep()"}));
            f.fake->finish(0);
            EXPECT_EQ(f.events, QStringList({"done 0"}));
        }
    }
}

TEST_F(FrontTest, ReadinessRefusedByTheDriver)
{
    ASSERT_TRUE(front.beep());
    // The two halves refuse at different points: first the driver will not queue the readiness
    // command, then it queues it but will not start the list. Either way the caller gets false.
    fake->refused << "getPrinterReady";
    EXPECT_FALSE(front.startIfReadyPrint());
    fake->refused.clear();
    fake->startResult = false;
    EXPECT_FALSE(front.startIfReadyPrint());
    EXPECT_FALSE(front.isReadinessRunning());
}

TEST_F(FrontTest, FirstTaskNotStartedAfterReadinessFailsVisibly)
{
    ASSERT_TRUE(front.beep());
    ASSERT_TRUE(front.startIfReadyPrint());
    // The readiness list is already running, so only the start of the first task is refused.
    // startIfReadyPrint() returned true long before, which leaves the error signal as the only way
    // to report it.
    fake->startResult = false;
    fake->setLastError("Нет связи");
    fake->finish(0);
    EXPECT_EQ(events, QStringList({"error 5000 Ошибка : Нет связи"}));
    EXPECT_FALSE(front.isBusy());
}

TEST_F(FrontTest, ClearTasksEndsAReadinessRunSoItsEndIsNotTakenLater)
{
    ASSERT_TRUE(front.beep());
    ASSERT_TRUE(front.startIfReadyPrint());
    front.clearTasks();
    EXPECT_FALSE(front.isReadinessRunning());
    // Queued after the clear. If the late end were still taken for the readiness check, this task
    // would start without anybody asking for it.
    ASSERT_TRUE(front.openDrawer(0));
    fake->finish(0); // the old readiness list ends late
    EXPECT_EQ(fake->started.size(), 1);
    EXPECT_EQ(front.taskCount(), 1);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FrontTest, DriverErrorEndsAReadinessRun)
{
    ASSERT_TRUE(front.beep());
    ASSERT_TRUE(front.startIfReadyPrint());
    emit fake->setErrMessage("Нет связи", 5000);
    EXPECT_FALSE(front.isReadinessRunning());
    fake->finish(0);
    // The end that follows the error must not start the waiting task, so the readiness list
    // remains the only one started.
    EXPECT_EQ(fake->started.size(), 1);
    EXPECT_EQ(events, QStringList({"error 5000 Ошибка : Нет связи"}));
}

namespace {

// The engine side of a conditional run: a message slot on a living object.
struct ConditionTarget : QObject
{
    QStringList messages;
};

// Builds a complete record. The failure callback keeps the raw pointer, so the target has to
// outlive the run.
FiscalPrinter::ConditionalRun zReportCondition(ConditionTarget *target)
{
    FiscalPrinter::ConditionalRun run;
    run.conditionTarget = target;
    run.conditionMessage = QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности");
    // Called on the driver to fill the condition list; the test on the next line is asked of the
    // front when that list has ended.
    run.fillConditionCommands = &AbstractFiscal::requestCashRegister;
    run.condition = &FiscalPrinter::isCashRegisterAtExpected;
    // A met condition leads to the readiness check and not straight to the print, so the run needs
    // three list ends.
    run.onConditionMet = &FiscalPrinter::startIfReadyPrint;
    run.onConditionFailed = [target](const QString &m) { target->messages << m; };
    return run;
}

} // namespace

TEST_F(FrontTest, ConditionalRunStartsThePrintWhenTheDrawerIsEmpty)
{
    ConditionTarget target;
    ASSERT_TRUE(front.printZReport("Иванов", ""));
    front.setExpectedAmount(CashCurrency(0));
    front.setConditionalRun(zReportCondition(&target));
    ASSERT_TRUE(front.startIfCondition());
    EXPECT_EQ(fake->started.last(), QStringList({"requestCashRegister()"}));
    // Set before finish(), because the condition is evaluated while the end of the list is being
    // handled.
    fake->cashRegister = CashCurrency(0);
    fake->finish(0);
    EXPECT_FALSE(front.isConditionalRunning());
    EXPECT_EQ(fake->started.last(), QStringList({"getPrinterReady()"}));
    // Ends the readiness check; only then is the Z report, waiting since the top of the test,
    // handed over.
    fake->finish(0);
    EXPECT_EQ(fake->started.last(), QStringList({"printZReport(Иванов)"}));
    fake->finish(0);
    EXPECT_EQ(events, QStringList({"done 0"}));
    EXPECT_TRUE(target.messages.isEmpty());
}

TEST_F(FrontTest, ConditionalRunRefusesWithCashInTheDrawer)
{
    ConditionTarget target;
    ASSERT_TRUE(front.printZReport("Иванов", ""));
    front.setConditionalRun(zReportCondition(&target));
    ASSERT_TRUE(front.startIfCondition());
    // Differs from the expected amount, so the condition fails. The message goes to the record's
    // callback, the Z report is dropped and the condition list stays the only one started.
    fake->cashRegister = CashCurrency(150000);
    fake->finish(0);
    EXPECT_EQ(target.messages,
              QStringList({"Перед снятием Z отчета необходимо сделать выплату имеющейся наличности"}));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_EQ(fake->started.size(), 1);
}

TEST_F(FrontTest, ConditionalRunEndingWithAnErrorDropsTheTasks)
{
    ConditionTarget target;
    ASSERT_TRUE(front.printZReport("Иванов", ""));
    front.setConditionalRun(zReportCondition(&target));
    ASSERT_TRUE(front.startIfCondition());
    // A failed condition list says nothing about the drawer, so neither outcome of the condition
    // is taken: the front reports an error, and the callback gets no message.
    fake->finish(0x50, "Идет печать предыдущей команды");
    EXPECT_FALSE(front.isConditionalRunning());
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_EQ(events, QStringList({"error 5000 Ошибка : Идет печать предыдущей команды"}));
    // A later run's first end belongs to that run.
    ASSERT_TRUE(front.beep());
    ASSERT_TRUE(front.startTasks());
    fake->finish(0);
    EXPECT_EQ(events.last(), "done 0");
    EXPECT_TRUE(target.messages.isEmpty());
}

TEST_F(FrontTest, IncompleteConditionalRunDoesNotStart)
{
    ConditionTarget target;
    FiscalPrinter::ConditionalRun run = zReportCondition(&target);
    // A record without its condition is refused before the driver is given anything.
    run.condition = nullptr;
    front.setConditionalRun(run);
    EXPECT_FALSE(front.startIfCondition());
    EXPECT_TRUE(fake->started.isEmpty());

    front.setConditionalRun(zReportCondition(&target));
    // Here the record is complete but the driver will not queue the condition command, which must
    // also use up the record.
    fake->refused << "requestCashRegister";
    EXPECT_FALSE(front.startIfCondition());
    // The record was cleared: a later start has nothing to run.
    fake->refused.clear();
    EXPECT_FALSE(front.startIfCondition());
}

TEST_F(FrontTest, ReceiptCloseEndsOrClosesAgain)
{
    QSignalSpy ended(&front, &FiscalPrinter::endReceiptDone);
    // The flag tells whether the document has to be closed once more. False ends the receipt; true
    // makes the front start closeDocument(false) and hold back endReceiptDone.
    emit fake->signalCloseReceiptDone(false);
    EXPECT_EQ(ended.count(), 1);
    emit fake->signalCloseReceiptDone(true);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(fake->started, QList<QStringList>({{"closeDocument(false)"}}));
}

TEST_F(FrontTest, DriverReportsArePassedOn)
{
    // One list for all the signals, so the comparison covers order and arguments together and
    // would show a report passed on twice.
    QStringList got;
    QObject::connect(&front, &FiscalPrinter::cancelReceiptDone, [&] { got << "cancel"; });
    QObject::connect(&front, &FiscalPrinter::printZreportDone, [&] { got << "z"; });
    QObject::connect(&front, &FiscalPrinter::signalAutoVoid, [&] { got << "autovoid"; });
    QObject::connect(&front, &FiscalPrinter::signalCriticalError, [&](const QString &t) { got << "critical " + t; });
    QObject::connect(&front, &FiscalPrinter::signalCanAddProductsToCheque, [&](bool b) { got << QString("add %1").arg(b); });
    QObject::connect(&front, &FiscalPrinter::signalShowMessage, [&](const QString &t) { got << "show " + t; });
    QObject::connect(&front, &FiscalPrinter::setModeMessage, [&](const QString &t, int ms) { got << QString("mode %1 %2").arg(t).arg(ms); });
    emit fake->signalCancelReceiptDone();
    emit fake->signalZReportDone();
    emit fake->signalAutoVoid();
    emit fake->signalCriticalError("замена ФР");
    emit fake->signalCanAddProductsToCheque(true);
    emit fake->signalShowMessage("Заправьте бумагу");
    emit fake->setModeMessage("Смена открыта", 2000);
    EXPECT_EQ(got, QStringList({"cancel", "z", "autovoid", "critical замена ФР", "add 1", "show Заправьте бумагу",
                                "mode Смена открыта 2000"}));
}

// The driver's own queue, stepped by the shared runner: how lists end.
TEST_F(FrontTest, ListEndsAsTheDriversQueueReportsThem)
{
    // From here the fake answers its own lists later, which is why the test has to wait for events
    // and does not call finish().
    fake->autoRun = true;
    fake->failActions.insert("beep()", CFA_STOP);
    fake->checkResults["beep()"] << false; // a designed stop on an error-free answer
    // Two failed checks and then a pass: the drawer command is sent three times and the run goes
    // on to the next task.
    fake->failActions.insert("openDrawer(0)", CFA_REPEAT);
    fake->checkResults["openDrawer(0)"] << false << false;
    ASSERT_TRUE(front.beep());
    ASSERT_TRUE(front.openDrawer(0));
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(front.startTasks());
    ASSERT_TRUE(testsupport::waitFor([&] { return !events.isEmpty(); }, 5000));
    // A stop asked for by the fail action counts as a normal end, so beep's failed check produces
    // no error and the other tasks still run.
    EXPECT_EQ(events, QStringList({"done 0"}));
    EXPECT_EQ(fake->sent, QStringList({"beep()", "openDrawer(0)", "openDrawer(0)", "openDrawer(0)", "printRecVoid()"}));
}

TEST(FrontListEnds, DriverOwnEndsCarryCodesNoDeviceSends)
{
    for (const QString &setup : {QStringLiteral("repeats"), QStringLiteral("novalue")}) {
        FrontFixture f;
        f.fake->autoRun = true;
        QList<int> codes;
        QObject::connect(f.fake, &AbstractFiscal::queueFinished, [&](int c, const QString &) { codes << c; });
        if (setup == "repeats") {
            f.fake->failActions.insert("openDrawer(0)", CFA_REPEAT);
            // 40 failures are more than the 33 sends the runner allows, so the repeats run out
            // before the prepared answers do.
            for (int i = 0; i < 40; ++i)
                f.fake->checkResults["openDrawer(0)"] << false;
        } else {
            f.fake->noValue << "openDrawer(0)";
        }
        ASSERT_TRUE(f.front.openDrawer(0));
        ASSERT_TRUE(f.front.beep());
        ASSERT_TRUE(f.front.startTasks());
        ASSERT_TRUE(testsupport::waitFor([&] { return !f.events.isEmpty(); }, 5000));
        ASSERT_EQ(codes.size(), 1);
        // Both ends come from the driver's queue and not from a device answer, and their codes
        // must be recognisable as such.
        EXPECT_TRUE(isQueueEndCode(codes.first())) << codes.first();
        ASSERT_EQ(f.events.size(), 1);
        EXPECT_TRUE(f.events.first().startsWith("error 5000 Ошибка : ")) << f.events.first();
        EXPECT_TRUE(f.events.first().contains("openDrawer(0)")) << f.events.first();
        // A missing value is not worth repeating, so that command goes out once. The following
        // task is not sent in either case.
        EXPECT_EQ(f.fake->sent.count("openDrawer(0)"), setup == "repeats" ? 33 : 1);
        EXPECT_FALSE(f.fake->sent.contains("beep()"));
    }
}

// A caller's refused start: false, no message, the front idle and empty, so
// the next start is not refused as busy.
TEST(FrontRefusedStart, CallerStartGoesIdleWithoutASignal)
{
    struct Case {
        const char *name;
        bool progress;
        QStringList events; // a range that was opened is closed again
    };
    // With progress on, two tasks open a range of 1, and the refused start closes it with 99999.
    // No error event appears in either case, since the caller learns of the refusal from the
    // return value.
    const Case cases[] = {
        {"without progress", false, {}},
        {"with progress", true, {"range 1 0", "value 0", "value 99999"}},
    };
    for (const Case &k : cases) {
        FrontFixture f;
        ASSERT_TRUE(f.front.beep());
        ASSERT_TRUE(f.front.openDrawer(0));
        f.fake->startResult = false;
        f.front.progressEnabled = k.progress;
        EXPECT_FALSE(f.front.startTasks()) << k.name;
        EXPECT_EQ(f.events, k.events) << k.name;
        EXPECT_FALSE(f.front.isBusy()) << k.name;
        EXPECT_EQ(f.front.taskCount(), 0) << k.name;
        EXPECT_FALSE(f.front.progressEnabled) << k.name;
        // The same front is used again: a new task must start and finish normally, and must not
        // bring back the two that were dropped.
        f.fake->startResult = true;
        f.events.clear();
        ASSERT_TRUE(f.front.beep());
        EXPECT_TRUE(f.front.startTasks()) << k.name;
        f.fake->finish(0);
        EXPECT_EQ(f.events, QStringList({"done 0"})) << k.name;
    }
}

// The front's own starts have no caller to end a refused start: it ends
// with the error message and leaves the front idle.
TEST(FrontRefusedStart, OwnStartsEndVisibly)
{
    const QString expected = QStringLiteral("error 5000 Ошибка : Порт закрыт");
    {
        // The repeated close.
        FrontFixture f;
        f.fake->startResult = false;
        f.fake->setLastError(QStringLiteral("Порт закрыт"));
        // The signal makes the front queue and start the second close by itself, so a refusal has
        // nobody to return false to.
        emit f.fake->signalCloseReceiptDone(true);
        EXPECT_EQ(f.events, QStringList({expected}));
        EXPECT_FALSE(f.front.isBusy());
        EXPECT_EQ(f.front.taskCount(), 0);
    }
    {
        // The conditional run's print, refused by the readiness check.
        FrontFixture f;
        ConditionTarget target;
        ASSERT_TRUE(f.front.printZReport("Иванов", ""));
        f.front.setConditionalRun(zReportCondition(&target));
        ASSERT_TRUE(f.front.startIfCondition());
        // No expected amount was set, and a drawer of 0 still meets the condition. The run
        // therefore gets as far as the readiness check, which the driver refuses.
        f.fake->cashRegister = CashCurrency(0);
        f.fake->refused << "getPrinterReady";
        f.fake->setLastError(QStringLiteral("Порт закрыт"));
        f.fake->finish(0);
        EXPECT_EQ(f.events, QStringList({expected}));
        EXPECT_EQ(f.front.taskCount(), 0);
        EXPECT_FALSE(f.front.isBusy());
    }
    {
        // The conditional run handing over to the tasks directly.
        FrontFixture f;
        ConditionTarget target;
        ASSERT_TRUE(f.front.printZReport("Иванов", ""));
        FiscalPrinter::ConditionalRun run = zReportCondition(&target);
        // Replaces the readiness check with a direct start, so the refusal comes from the task
        // list itself.
        run.onConditionMet = &FiscalPrinter::startTasks;
        f.front.setConditionalRun(run);
        ASSERT_TRUE(f.front.startIfCondition());
        f.fake->cashRegister = CashCurrency(0);
        // Set after startIfCondition(), or the condition list would be the one refused and the
        // caller would simply get false.
        f.fake->startResult = false;
        f.fake->setLastError(QStringLiteral("Порт закрыт"));
        f.fake->finish(0);
        EXPECT_EQ(f.events, QStringList({expected}));
        EXPECT_FALSE(f.front.isBusy());
    }
}

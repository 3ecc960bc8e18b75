/*
 * Runs command lists through the driver against a simulated printer and checks how they end and
 * what reached the printer. A test prepares a fault or an answer in the simulator, adds frames to
 * the fixture's list and runs it, then looks at the driver's signals, the simulator's counters and
 * the driver's status. A list ends either as finished, with a code and a text, or through the
 * error signal. Simulator and spies live through a whole test, so their counts add up over its
 * cases.
 */
#include "posprintlinkfixture.h"

#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "support/logcapture.h"

namespace {

const QString kNoError = QString::fromUtf8(" Ошибок нет");
const QString kTimeout = QString::fromUtf8("Таймаут при выполнении операции");

// A check that turns down whatever was answered, which leaves the command's fail action to decide
// what follows.
struct Refuse {
    bool operator()() const { return false; }
};

using PosprintLink = PosprintLinkFixture;

} // namespace

TEST_F(PosprintLink, AListRunsEachFrameAfterEnqAndEndsOnce)
{
    add(posprintStatusRequest(0));
    add(posprintSimpleCommand(PP_BEEP, 0));
    ASSERT_TRUE(run());
    // Waits on after the end, so that a second end of the same list would be seen.
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(lastText(), kNoError);
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{PP_STATUS, PP_BEEP}));
    EXPECT_EQ(sim.enqCount(), 2);
    EXPECT_EQ(driver->procState(), FP_PosprintExchange::PS_STOPPED);
}

TEST_F(PosprintLink, AHeldAnswerFromBeforeIsDroppedAndTheCommandOffered)
{
    sim.holdAnswer(PP_CANCEL_DOCUMENT);
    add(posprintStatusRequest(0));
    ASSERT_TRUE(run());
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.acksReceived(), 1);
    // Two ENQs for one command: the first brings up the answer still held from the cancel, the
    // second comes before the status request goes out.
    EXPECT_EQ(sim.enqCount(), 2);
    EXPECT_EQ(sim.countReceived(PP_STATUS), 1);
}

// A garbled answer to a command the printer ran: the held answer is asked
// for and taken, the command never goes out twice.
TEST_F(PosprintLink, AGarbledAnswerIsAskedForAgainNeverTheCommandResent)
{
    for (bool syn : {false, true}) {
        sim.corruptNextAnswers(1);
        if (syn)
            sim.synNextHeld();
        add(posprintOpenDocument(0, PDT_SALE));
        // Goes out if the list got past the garbled answer, and closes the document for the next
        // round.
        add(posprintSimpleCommand(PP_CANCEL_DOCUMENT, 0));
        ASSERT_TRUE(run()) << syn;
        EXPECT_EQ(lastCode(), 0) << syn;
        // The counters run on over both rounds, so 2 in the second round means one more open, not
        // a repeated one.
        EXPECT_EQ(sim.executedCount(PP_OPEN_DOCUMENT), syn ? 2 : 1);
        EXPECT_EQ(sim.countReceived(PP_OPEN_DOCUMENT), syn ? 2 : 1);
        EXPECT_FALSE(sim.documentOpen());
    }
    EXPECT_EQ(sim.naksReceived(), 2);
    EXPECT_EQ(errors->count(), 0);
}

TEST_F(PosprintLink, AFrameThePrinterRefusedIsSentAgain)
{
    sim.nakNextFrames(2);
    add(posprintOpenDocument(0, PDT_SALE));
    ASSERT_TRUE(run());
    EXPECT_EQ(lastCode(), 0);
    // The frame went out three times, but a refused frame is not run, so the document was opened
    // once.
    EXPECT_EQ(sim.executedCount(PP_OPEN_DOCUMENT), 1);
    EXPECT_EQ(sim.naksSent(), 2);
}

TEST_F(PosprintLink, TenBadAnswersOrRefusalsEndTheListAsSilenceDoes)
{
    struct Case {
        const char *name;
        std::function<void(PosprintSimulator &)> fault;
        int executed;
    };
    // Both faults end in the same timeout, yet they leave the printer in different states: after
    // bad answers the command has been run, after refused frames it has not.
    const Case cases[] = {
        {"bad answers", [](PosprintSimulator &s) { s.corruptNextAnswers(10); }, 1},
        {"refused frames", [](PosprintSimulator &s) { s.nakNextFrames(10); }, 0},
    };
    int errorsBefore = 0;
    for (const Case &c : cases) {
        c.fault(sim);
        const int executedBefore = sim.executedCount(PP_OPEN_DOCUMENT);
        const int finishedBefore = finished->count();
        add(posprintOpenDocument(0, PDT_NON_FISCAL));
        add(posprintCloseDocument(0, true));
        ASSERT_TRUE(run()) << c.name;
        settle();
        // This end comes through the error signal alone; code that waits just for the finished
        // signal would not notice it.
        EXPECT_EQ(finished->count(), finishedBefore) << c.name;
        ASSERT_EQ(errors->count(), errorsBefore + 1) << c.name;
        EXPECT_EQ(errors->last().at(0).toString(), kTimeout) << c.name;
        EXPECT_EQ(sim.executedCount(PP_OPEN_DOCUMENT) - executedBefore, c.executed) << c.name;
        EXPECT_EQ(sim.countReceived(PP_CLOSE_DOCUMENT), 0) << c.name;
        errorsBefore = errors->count();
        // After the bad answers the document is open in the simulator although the list failed, so
        // it is cancelled before the next case. The error count is taken again after that extra
        // run.
        if (sim.documentOpen()) {
            add(posprintSimpleCommand(PP_CANCEL_DOCUMENT, 0));
            ASSERT_TRUE(run());
            errorsBefore = errors->count();
        }
    }
}

TEST_F(PosprintLink, SilenceOrALostAnswerEndsTheListOnceAndNothingIsResent)
{
    sim.loseAnswerOf(PP_OPEN_DOCUMENT);
    add(posprintOpenDocument(0, PDT_SALE));
    add(posprintSimpleCommand(PP_CANCEL_DOCUMENT, 0));
    ASSERT_TRUE(run());
    // Taken once the failure is reported; the same number after the wait shows that no retry
    // starts late.
    const int enqs = sim.enqCount();
    settle(600);
    EXPECT_EQ(finished->count(), 0);
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), kTimeout);
    // 2000 goes with a timeout, while an error answer from the printer is reported with 6000.
    EXPECT_EQ(errors->at(0).at(1).toInt(), 2000);
    EXPECT_EQ(sim.enqCount(), enqs) << "a list reported failed sends nothing more";
    // The printer may have run the command although its answer was lost, so it is not repeated,
    // and the cancel behind it is not sent either.
    EXPECT_EQ(sim.countReceived(PP_OPEN_DOCUMENT), 1);
    EXPECT_EQ(sim.countReceived(PP_CANCEL_DOCUMENT), 0);

    sim.setSilent(true);
    add(posprintStatusRequest(0));
    ASSERT_TRUE(run());
    settle(600);
    // Includes the error of the lost answer above.
    EXPECT_EQ(errors->count(), 2);
    EXPECT_EQ(finished->count(), 0);
    EXPECT_EQ(driver->procState(), FP_PosprintExchange::PS_STOPPED);
}

TEST_F(PosprintLink, AnAnswerInPiecesIsTakenWhenItsCheckHasCome)
{
    sim.setShiftOpen(true);
    sim.splitAnswerOf(PP_STATUS, 100);
    QSignalSpy modes(driver.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setModeMessage));
    add(posprintStatusRequest(0));
    ASSERT_TRUE(run());
    EXPECT_EQ(lastCode(), 0);
    // One message for the whole answer: the pieces are not evaluated one by one.
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toString(), QString::fromUtf8("Смена открыта"));
}

TEST_F(PosprintLink, AFrameOfSevenBytesIsNoAnswer)
{
    // Command 071 with two of the three digits of an error code. The check byte is right, so the
    // length is what rules the frame out: up to the ETX the shortest answer has eight bytes.
    QByteArray seven("\x02" "07100\x03", 7);
    seven.append(char(calcPosprintCrc(seven.constData() + 1, 6)));
    sim.replaceAnswerOf(PP_BEEP, seven);
    add(posprintSimpleCommand(PP_BEEP, 0));
    ASSERT_TRUE(run());
    EXPECT_EQ(finished->count(), 0);
    EXPECT_EQ(errors->count(), 1);
}

TEST_F(PosprintLink, AnErrorAnswerStopsTheListWithItsText)
{
    struct Case {
        std::function<void(PosprintSimulator &)> fault;
        const char *text;
    };
    const Case cases[] = {
        {[](PosprintSimulator &s) { s.failCommand(PP_OPEN_DOCUMENT, 46); }, " Документ открыт"},
        {[](PosprintSimulator &s) { s.paperOutAt(PP_OPEN_DOCUMENT); }, " Ошибка принтера"},
    };
    // Counts the cases so far, because the spies keep the signals of the earlier ones.
    int n = 0;
    for (const Case &c : cases) {
        c.fault(sim);
        add(posprintOpenDocument(0, PDT_SALE));
        add(posprintSimpleCommand(PP_BEEP, 0));
        ASSERT_TRUE(run());
        settle();
        ++n;
        ASSERT_EQ(errors->count(), n);
        EXPECT_EQ(errors->last().at(0).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(errors->last().at(1).toInt(), 6000);
        ASSERT_EQ(critical->count(), n);
        // The message names the command by its number and takes the error text with its leading
        // space.
        EXPECT_EQ(critical->last().at(0).toString(),
                  QString::fromUtf8("При выполнении команды 205\nВозникла ошибка:\n%1\nСообщите обслуживающему персоналу.")
                      .arg(QString::fromUtf8(c.text)));
        EXPECT_EQ(finished->count(), 0);
        EXPECT_EQ(sim.countReceived(PP_BEEP), 0);
        EXPECT_EQ(driver->procState(), FP_PosprintExchange::PS_STOPPED);
    }
}

TEST_F(PosprintLink, EveryOtherListEndHasItsCode)
{
    struct Case {
        const char *name;
        std::function<void(PosprintLink &)> fill;
        int code;
        QString text;
        int sentStatus;
    };
    // An empty frame is found when its turn comes, not when the list starts: in the second case
    // the status before it is still sent. A command whose check keeps failing with the repeat
    // action goes out once and then kMaxCommandRepeats times more.
    const Case cases[] = {
        {"an empty frame first", [](PosprintLink &t) { t.add(QByteArray()); t.add(posprintStatusRequest(0)); },
         QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND), 0},
        {"an empty frame later", [](PosprintLink &t) { t.add(posprintStatusRequest(0)); t.add(QByteArray()); },
         QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND), 1},
        {"a refused check that repeats",
         [](PosprintLink &t) { t.list.appendCommand(new FP_PosprintCmd<Refuse>(posprintStatusRequest(0), CFA_REPEAT)); },
         QEC_REPEATS_EXHAUSTED, queueEndText(QEC_REPEATS_EXHAUSTED, PP_STATUS), 1 + kMaxCommandRepeats},
        {"a refused check that stops",
         [](PosprintLink &t) {
             // A refused check with the stop action is a regular end, with code 0 and the same
             // text as a list that ran through. One status sent instead of two shows that the
             // second command was left out.
             t.list.appendCommand(new FP_PosprintCmd<Refuse>(posprintStatusRequest(0), CFA_STOP));
             t.add(posprintStatusRequest(0));
         },
         0, kNoError, 1},
    };
    for (const Case &c : cases) {
        const int before = sim.countReceived(PP_STATUS);
        const int ends = finished->count();
        c.fill(*this);
        ASSERT_TRUE(run()) << c.name;
        settle();
        ASSERT_EQ(finished->count(), ends + 1) << c.name;
        EXPECT_EQ(lastCode(), c.code) << c.name;
        EXPECT_EQ(lastText(), c.text) << c.name;
        EXPECT_EQ(sim.countReceived(PP_STATUS) - before, c.sentStatus) << c.name;
    }
    // These ends come as finished signals and have to be told apart by their code.
    EXPECT_EQ(errors->count(), 0);
}

TEST_F(PosprintLink, AShortAnswerEndsTheListBeforeAnyCheckRuns)
{
    LogCapture log;
    // Two digits where the other register answers carry sixteen: 7 + 2 + 1 = 10 bytes up to the
    // ETX, the number given in the end text and the log.
    sim.replaceAnswerOf(PP_READ_REGISTER, PosprintSimulator::answerFrame(PP_READ_REGISTER, 0, "12"));
    // An old total that differs from the expected 700. Had the check run after the short answer,
    // it would have compared this 500, found it wrong and raised signalAutoVoid.
    driver->posprintStatus().receiptTotal = 500;
    list.appendCommand(new FP_PosprintCmd<FP_PosprintExchange::IsTotalRegisterWrong>(
        posprintReadRegister(0, PR_RECEIPT_TOTAL), CFA_STOP, FP_PosprintExchange::IsTotalRegisterWrong{driver.get(), 700}));
    add(posprintSimpleCommand(PP_CANCEL_DOCUMENT, 0));
    QSignalSpy autoVoid(driver.get(), &AbstractFiscal::signalAutoVoid);
    ASSERT_TRUE(run());
    EXPECT_EQ(lastCode(), int(QEC_SHORT_ANSWER));
    EXPECT_EQ(lastText(), queueEndText(QEC_SHORT_ANSWER, PP_READ_REGISTER, 10));
    EXPECT_EQ(autoVoid.count(), 0);
    EXPECT_EQ(sim.countReceived(PP_CANCEL_DOCUMENT), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("SHORT ANSW : 111 : 10 bytes")));
}

// What each answer leaves in the status.
TEST_F(PosprintLink, AnswersFillTheStatus)
{
    auto frame = [](int command, const QByteArray &data) { return PosprintSimulator::answerFrame(command, 0, data); };
    struct Case {
        const char *name;
        QByteArray request;
        QByteArray answer;
        std::function<void(const PosprintStatus &)> expect;
    };
    // The order matters: the status is not cleared between cases, and later ones expect the 12345
    // stored by the first. Of the 18 digits answering 110 the first eight are passed over and the
    // last ten give 4550.
    const Case cases[] = {
        {"register 23 is the cash copy and the total", posprintReadRegister(0, PR_CASH),
         frame(111, "0000000000012345"),
         [](const PosprintStatus &s) {
             // An answer for register 23 fills two fields, so reading the cash also replaces the
             // receipt total.
             EXPECT_EQ(s.cashRegister23, 12345);
             EXPECT_EQ(s.receiptTotal, 12345);
         }},
        {"register 107 is the total only", posprintReadRegister(0, PR_RECEIPT_TOTAL), frame(111, "0000000000000777"),
         [](const PosprintStatus &s) {
             EXPECT_EQ(s.cashRegister23, 12345);
             EXPECT_EQ(s.receiptTotal, 777);
         }},
        {"receipt total", posprintSimpleCommand(PP_READ_RECEIPT_TOTAL, 0), frame(110, "999999990000004550"),
         [](const PosprintStatus &s) { EXPECT_EQ(s.receiptTotal, 4550); }},
        {"operation register", posprintReadOperationRegister(0, 1), frame(112, "00000042"),
         [](const PosprintStatus &s) { EXPECT_EQ(s.operationRegister, 42); }},
        {"factory number", posprintSimpleCommand(PP_READ_FACTORY_NUMBER, 0), frame(103, "000000321"),
         [](const PosprintStatus &s) { EXPECT_EQ(s.factoryNumber, 321); }},
        {"clock", posprintSimpleCommand(PP_READ_DATETIME, 0), frame(104, "07032026235901"),
         [](const PosprintStatus &s) {
             // Fourteen digits, read as day, month, four-digit year, hours, minutes and seconds.
             EXPECT_EQ(s.deviceDate, QDate(2026, 3, 7));
             EXPECT_EQ(s.deviceTime, QTime(23, 59, 1));
         }},
        {"an error answer reads nothing", posprintReadRegister(0, PR_CASH),
         PosprintSimulator::answerFrame(111, 3, "0000000000000001"),
         [](const PosprintStatus &s) { EXPECT_EQ(s.cashRegister23, 12345); }},
    };
    for (const Case &c : cases) {
        // The answer is stored under the command number found in its own frame, so request and
        // answer of a case must belong to the same command.
        sim.replaceAnswerOf(posprintAnswerCommand(c.answer), c.answer);
        add(c.request);
        ASSERT_TRUE(run()) << c.name;
        // run() is true for a list that failed too, so the last case gets here: its error answer
        // carried a 1, and the 12345 was kept.
        c.expect(driver->posprintStatus());
    }
}

TEST_F(PosprintLink, TheStatusAnswerGivesTheModeLineAndTheOpenDocument)
{
    QSignalSpy modes(driver.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setModeMessage));
    struct Case {
        QByteArray bytes; // bytes 7..10
        const char *text;
        bool documentOpen;
    };
    // The second case reports several conditions at once, joined with blanks into one line, and
    // shows that documentOpen is also cleared again.
    const Case cases[] = {
        {QByteArray("\x30\x40\x40\x40"), "Смена открыта", true},
        {QByteArray("\x40\x42\x40\x84"), "Смена закрыта 24 часа закончились Нет чековой денты Открыта крышка принтера", false},
    };
    for (const Case &c : cases) {
        sim.replaceAnswerOf(PP_STATUS, PosprintSimulator::answerFrame(PP_STATUS, 0, c.bytes));
        add(posprintStatusRequest(0));
        ASSERT_TRUE(run());
        ASSERT_FALSE(modes.isEmpty());
        EXPECT_EQ(modes.last().at(0).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(modes.last().at(1).toInt(), -1);
        EXPECT_EQ(driver->posprintStatus().documentOpen, c.documentOpen);
    }
}

TEST(PosprintTrace, BytesAreTracedOnlyWithTheDebugFlag)
{
    testsupport::ScratchDir dir;
    PosprintSimulator sim;
    ASSERT_TRUE(sim.start());
    for (bool debug : {false, true}) {
        // A new capture and a new driver per round keep the trace of one round out of the other;
        // the simulator is shared.
        LogCapture log;
        FP_Posprint driver(debug, dir.path());
        ASSERT_TRUE(driver.init(sim.portName(), 115200));
        FiscalCommandList list;
        list.appendCommand(new FP_PosprintCmd<EmptyFunctor>(posprintSimpleCommand(PP_BEEP, 0)));
        // Connected before the start, so that an early end is not missed.
        QSignalSpy finished(&driver, &AbstractFiscal::queueFinished);
        ASSERT_TRUE(driver.startQueue(list));
        ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 3000));
        // Comparing with the flag tests both directions: without it the frame must be absent from
        // the log, with it the nine bytes must be there.
        EXPECT_EQ(log.text().contains(QStringLiteral("WRITTEN to port: 02 37 31 30 30 30 30 03 A0")), debug)
            << log.text().toStdString();
        EXPECT_EQ(log.text().contains(QStringLiteral("READ from port")), debug);
    }
}

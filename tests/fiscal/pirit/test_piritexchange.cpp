/*
 * Runs the register exchange code against a simulated device and checks what arrives on each side.
 * Tests on the first fixture queue command frames, let the event loop carry them over the
 * simulator's port, then compare the signals that ended the list with the simulator's counters.
 * Tests on the second fixture open no port: they build answer frames by hand and pass them to
 * parseAnswer, so they pin down field parsing alone. A list ends in one of two ways, through
 * queueFinished with a result code or through setErrMessage, and many tests wait a little longer
 * to prove that no second end follows.
 */
#include "testpiritexchange.h"

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/pirit/fp_piritcmd.h"
#include "fiscal/pirit/piritprotocol.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "piritsim/piritsimulator.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>

#include <csignal>
#include <ctime>
#include <sys/resource.h>

namespace {

// The simulator accepts this password unless setPassword changes it. Its length matters too: the
// dump test's mask and byte offsets assume four characters straight after STX.
const QByteArray kPassword = "QXEZ";

// An answer frame as the register sends it.
QByteArray answer(int command, int error, const QList<QByteArray> &fields)
{
    QByteArray body;
    body.append(char(0x22));
    body.append(QByteArray::number(command, 16).rightJustified(2, '0'));
    body.append(QByteArray::number(error, 16).rightJustified(2, '0'));
    for (const QByteArray &f : fields)
        body.append(f).append(pirit::FS);
    body.append(pirit::ETX);
    return QByteArray(1, pirit::STX) + body + QByteArray::number(calcPiritXor(body), 16).rightJustified(2, '0');
}

// A command check that refuses each answer, leaving the command's fail action to decide what comes
// next. The count sits behind a pointer so that the const call operator can raise it and the test
// can read it afterwards; with no pointer the refusal goes uncounted.
struct Refuse {
    int *calls = nullptr;
    bool operator()() const
    {
        if (calls)
            ++*calls;
        return false;
    }
};

class PiritLink : public ::testing::Test
{
protected:
    // The simulator has to start first because its port name is needed by init. The short tick and
    // the 300 ms silence limit keep the lost-link tests quick. A failed ASSERT here makes the
    // framework skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        exchange.reset(new TestPiritExchange(false, dir.path()));
        FP_PiritExchange::Timings t;
        t.queueTickMs = 20;
        t.silenceMs = 300;
        exchange->setTimings(t);
        ASSERT_TRUE(exchange->init(sim.portName(), 115200));
    }

    void add(const QByteArray &frame, int failAction = CFA_CONTINUE)
    {
        list.appendCommand(new FP_PiritCmd<EmptyFunctor>(frame, failAction));
    }

    // Runs the list; true when it ended (queueFinished or setErrMessage) in time.
    bool run(int ms = 5000)
    {
        finished.reset(new QSignalSpy(exchange.get(), &AbstractFiscal::queueFinished));
        errors.reset(new QSignalSpy(exchange.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setErrMessage)));
        if (!exchange->startQueue(list))
            return false;
        return testsupport::waitFor([this] { return finished->count() + errors->count() > 0; }, ms);
    }

    // Lets the event loop run on to catch a second end.
    void settle(int ms = 150)
    {
        testsupport::waitFor([] { return false; }, ms);
    }

    // Members are destroyed in reverse order: the spies go before the exchange they watch, and the
    // exchange goes before the simulator and the directory it was given.
    testsupport::ScratchDir dir;
    PiritSimulator sim;
    std::unique_ptr<TestPiritExchange> exchange;
    FiscalCommandList list;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> errors;
};

} // namespace

// The document counter and the model text come from the two device info requests, sub-numbers 8
// and 21, while the shift flag comes from the status request.
TEST_F(PiritLink, FirstFrameGoesOutWithoutEnqAndTheListEndsOnce)
{
    sim.setNeedBeginWork(false);
    sim.setShiftOpen(true);
    add(piritStatusRequest(kPassword));
    add(piritDeviceInfoRequest(kPassword, 8));
    add(piritDeviceInfoRequest(kPassword, 21));
    ASSERT_TRUE(run());
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(finished->at(0).at(0).toInt(), 0);
    EXPECT_EQ(finished->at(0).at(1).toString(), piritErrorText(0));
    EXPECT_EQ(sim.enqCount(), 0);
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x00, 0x02, 0x02}));
    EXPECT_TRUE(exchange->piritStatus().shiftOpen);
    EXPECT_EQ(exchange->getDocumentCounter(), sim.documentCounter());
    EXPECT_EQ(exchange->piritStatus().modelText, QString::fromUtf8("Пирит 2Ф"));
}

// Quantity is in thousandths and money in hundredths: 2000 at 5990 is 2 x 59.90 = 119.80. The
// payment of 200.00 leaves 80.20 as change, so the drawer holds 11980 and not 20000.
TEST_F(PiritLink, ASaleRunsOnTheSimulatorAndTheCloseAnswerGivesTheFiscalDocument)
{
    sim.setNeedBeginWork(false);
    add(piritOpenDocument(kPassword, PDT_SALE, QStringLiteral("Kassir")));
    add(piritAddItem(kPassword, QString::fromUtf8("Молоко"), CashQuantity(2000), CashCurrency(5990), 1, 1, 1));
    add(piritPayment(kPassword, 0, CashCurrency(20000)));
    add(piritCloseDocument(kPassword, true, QString()));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(sim.fiscalDocuments(), 1);
    EXPECT_EQ(sim.drawerCash(), 11980);
    EXPECT_TRUE(exchange->piritStatus().fiscalDocFound);
    EXPECT_EQ(exchange->piritStatus().fiscalDocNumber, quint32(sim.documentCounter()));
}

// A device error is reported through setErrMessage and a critical signal, and queueFinished stays
// silent, although add gives each command CFA_CONTINUE. The cases share one simulator, so their
// order counts: the open shift set by the second case is still there for the third.
TEST_F(PiritLink, RefusalsCarryTheDeviceErrorAndEndNoList)
{
    struct Case { const char *what; std::function<void()> setup; QByteArray frame; int error; };
    const Case cases[] = {
        {"item without document", [] {}, piritAddItem(kPassword, QStringLiteral("x"), CashQuantity(1000), CashCurrency(1), 1, 1, 1), PE_WRONG_STATE},
        {"second shift", [this] { sim.setShiftOpen(true); sim.setNeedBeginWork(false); }, piritOpenShift(kPassword, QStringLiteral("K")), PE_WRONG_STATE},
        {"paper out", [this] { sim.paperOutAt(PIRIT_X_REPORT); }, piritXReport(kPassword, QStringLiteral("K")), PE_PAPER_OUT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        list.clear();
        add(c.frame);
        // Created anew for each case, so the count of one below belongs to this refusal alone.
        QSignalSpy critical(exchange.get(), &AbstractFiscal::signalCriticalError);
        ASSERT_TRUE(run());
        settle(60);
        EXPECT_EQ(finished->count(), 0);
        ASSERT_EQ(errors->count(), 1);
        EXPECT_EQ(errors->at(0).at(0).toString(), piritErrorText(c.error));
        EXPECT_EQ(errors->at(0).at(1).toInt(), 6000);
        ASSERT_EQ(critical.count(), 1);
        EXPECT_TRUE(critical.at(0).at(0).toString().contains(piritErrorText(c.error)));
        EXPECT_EQ(exchange->procState(), FP_PiritExchange::PS_STOPPED);
    }
}

TEST_F(PiritLink, PaperOutDropsThePendingReceiptTotals)
{
    sim.paperOutAt(PIRIT_X_REPORT);
    add(piritXReport(kPassword, QStringLiteral("K")));
    ASSERT_TRUE(run());
    EXPECT_TRUE(exchange->pendingDropped());
}

// One item at 10.00 against a payment of 5.00: the close is refused as a wrong state and the
// simulator registers no fiscal document.
TEST_F(PiritLink, ClosePaidShortIsRefused)
{
    sim.setNeedBeginWork(false);
    add(piritOpenDocument(kPassword, PDT_SALE, QStringLiteral("K")));
    add(piritAddItem(kPassword, QStringLiteral("x"), CashQuantity(1000), CashCurrency(1000), 1, 1, 1));
    add(piritPayment(kPassword, 0, CashCurrency(500)));
    add(piritCloseDocument(kPassword, true, QString()));
    ASSERT_TRUE(run());
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), piritErrorText(PE_WRONG_STATE));
    EXPECT_EQ(sim.fiscalDocuments(), 0);
}

// The device does answer here, so this ends as a device error and not as a lost link.
TEST_F(PiritLink, WrongPasswordIsAnsweredSix)
{
    sim.setPassword("ABCD");
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), piritErrorText(PE_WRONG_PASSWORD));
}

// A spoiled status answer costs one NAK and one ENQ, after which the request is repeated, hence
// the two entries of command 0. Asking for status twice changes nothing in the register, so the
// repeat is allowed.
TEST_F(PiritLink, BadChecksumIsNakedThenEnqAndTheSameFrameAgain)
{
    sim.corruptNextAnswers(1);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(sim.naksReceived(), 1);
    EXPECT_EQ(sim.enqCount(), 1);
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x00, 0x00}));
}

// After the spoiled answer, recovery meets a NAK from the device and then an answer to a cancel
// that was not asked for. The exchange must acknowledge that answer to get past it, yet not take
// it as the reply to the status request, which goes out a second time.
TEST_F(PiritLink, NakToEnqThenAStaleAnswerIsDroppedAndAcked)
{
    sim.corruptNextAnswers(1);
    sim.setStaleAnswer(PIRIT_CANCEL_DOCUMENT);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(sim.acksReceived(), 1);
    EXPECT_EQ(sim.naksSent(), 1);
    EXPECT_EQ(sim.countReceived(PIRIT_STATUS), 2);
    // The stale answer was dropped unread: no cancel was completed by it.
}

// The check matches, so only the length can make this frame bad. The body literal is written in
// two pieces because a hex escape takes in all the hex digits that follow, and the "0" would
// become part of it.
TEST_F(PiritLink, AFrameShorterThanAHeaderCountsAsBad)
{
    // STX, id, "0", ETX and a matching check: no room for command and error.
    QByteArray body("\x22" "0\x03");
    const QByteArray tiny = QByteArray(1, pirit::STX) + body + QByteArray::number(calcPiritXor(body), 16).rightJustified(2, '0');
    sim.replaceAnswerOf(PIRIT_STATUS, tiny);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    // Ending with 0 after two requests shows that the replacement hit the first answer only and
    // the repeat got a proper one.
    EXPECT_EQ(finished->at(0).at(0).toInt(), 0);
    EXPECT_EQ(sim.naksReceived(), 1);
    EXPECT_EQ(sim.countReceived(PIRIT_STATUS), 2);
}

TEST_F(PiritLink, ARefusedFrameIsSentAgain)
{
    sim.nakNextFrames(2);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(sim.naksSent(), 2);
}

// Spoiled answers and NAKs both run into kMaxBadAnswers and are reported as a timeout, even though
// the device kept sending bytes. The value 1000 only has to exceed that limit, so that the
// simulator doesn't recover first. The second pass also shows that a new list can be started after
// the link was lost.
TEST_F(PiritLink, TenBadAnswersOrNaksLoseTheLink)
{
    for (bool naks : {false, true}) {
        SCOPED_TRACE(naks ? "NAKs" : "bad answers");
        list.clear();
        if (naks)
            sim.nakNextFrames(1000);
        else
            sim.corruptNextAnswers(1000);
        // A refused frame was not run, so even a state-changing one is sent again.
        add(naks ? piritBeep(kPassword) : piritStatusRequest(kPassword));
        ASSERT_TRUE(run());
        settle();
        EXPECT_EQ(finished->count(), 0);
        ASSERT_EQ(errors->count(), 1);
        EXPECT_EQ(errors->at(0).at(0).toString(), QString::fromUtf8("Таймаут при выполнении операции"));
        EXPECT_EQ(exchange->procState(), FP_PiritExchange::PS_LINK_LOST);
        if (naks)
            EXPECT_EQ(sim.naksSent(), FP_PiritExchange::kMaxBadAnswers);
        else
            EXPECT_EQ(sim.countReceived(PIRIT_STATUS), FP_PiritExchange::kMaxBadAnswers);
        // Whatever is left of the 1000 must be cleared, or the next pass would meet both kinds of
        // failure at once.
        sim.nakNextFrames(0);
        sim.corruptNextAnswers(0);
    }
}

// A spoiled answer leaves it unknown to the exchange whether the payment was booked, and sending
// it again could book it twice. The list therefore ends with an error, and the close after it is
// not sent.
TEST_F(PiritLink, ABadAnswerToAStateChangingCommandIsNotResent)
{
    sim.setNeedBeginWork(false);
    add(piritOpenDocument(kPassword, PDT_SALE, QStringLiteral("K")));
    add(piritAddItem(kPassword, QStringLiteral("x"), CashQuantity(1000), CashCurrency(1000), 1, 1, 1));
    add(piritPayment(kPassword, 0, CashCurrency(1000)));
    list.appendCommand(new FP_PiritCmd<EmptyFunctor>(piritCloseDocument(kPassword, true, QString())));
    sim.corruptNextAnswers(0);
    // Arming the fault when the payment frame arrives leaves the answers to the open and item
    // commands intact, so the payment's own answer is the one spoiled.
    QObject::connect(&sim, &PiritSimulator::frameReceived, &sim, [this](int command) {
        if (command == PIRIT_PAYMENT)
            sim.corruptNextAnswers(1);
    });
    ASSERT_TRUE(run());
    settle();
    EXPECT_EQ(sim.executedCount(PIRIT_PAYMENT), 1);
    EXPECT_EQ(sim.countReceived(PIRIT_PAYMENT), 1);
    EXPECT_EQ(sim.countReceived(PIRIT_CLOSE_DOCUMENT), 0);
    EXPECT_EQ(finished->count(), 0);
    EXPECT_EQ(errors->count(), 1);
}

TEST_F(PiritLink, SilenceLosesTheLinkAndClearsTheDocumentCounter)
{
    // Set to a nonzero value so that the 0 expected below proves a reset and not just an untouched
    // default.
    exchange->piritStatus().documentCounter = 5;
    sim.setSilent(true);
    QSignalSpy critical(exchange.get(), &AbstractFiscal::signalCriticalError);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    settle();
    ASSERT_EQ(errors->count(), 1);
    EXPECT_EQ(errors->at(0).at(1).toInt(), 2000);
    EXPECT_EQ(finished->count(), 0);
    EXPECT_EQ(exchange->getDocumentCounter(), 0);
    ASSERT_EQ(critical.count(), 1);
    EXPECT_TRUE(critical.at(0).at(0).toString().startsWith(QString::fromUtf8("Нет связи с фискальным принтером.")));
}

// Unlike the silent device, this one receives the request and only its answer goes missing; the
// outcome is still setErrMessage.
TEST_F(PiritLink, ALostAnswerEndsInSilence)
{
    sim.loseAnswerOf(PIRIT_STATUS);
    add(piritStatusRequest(kPassword));
    ASSERT_TRUE(run());
    EXPECT_EQ(errors->count(), 1);
    EXPECT_EQ(finished->count(), 0);
}

// The frame is sound but has too few fields, so the list ends through queueFinished with its own
// code. The check would refuse and CFA_REPEAT would ask again if it were reached; a count of 0
// shows that parsing stops the command before that.
TEST_F(PiritLink, AShortAnswerEndsTheListWithoutRunningTheCheck)
{
    int checks = 0;
    sim.truncateAnswerOf(PIRIT_STATUS, 2);
    list.appendCommand(new FP_PiritCmd<Refuse>(piritStatusRequest(kPassword), CFA_REPEAT, Refuse{&checks}));
    ASSERT_TRUE(run());
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(finished->at(0).at(0).toInt(), int(QEC_SHORT_ANSWER));
    EXPECT_EQ(checks, 0);
}

// The first run is not a repeat, so the check is called once more than kMaxCommandRepeats: 32
// repeats make 33 calls. The beep behind it shows that the list is given up and not continued.
TEST_F(PiritLink, ThirtyThirdRefusalEndsWithRepeatsExhausted)
{
    int checks = 0;
    list.appendCommand(new FP_PiritCmd<Refuse>(piritStatusRequest(kPassword), CFA_REPEAT, Refuse{&checks}));
    add(piritBeep(kPassword));
    ASSERT_TRUE(run(10000));
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(finished->at(0).at(0).toInt(), int(QEC_REPEATS_EXHAUSTED));
    EXPECT_EQ(finished->at(0).at(1).toString(), queueEndText(QEC_REPEATS_EXHAUSTED, PIRIT_STATUS));
    EXPECT_EQ(checks, kMaxCommandRepeats + 1);
    EXPECT_EQ(sim.countReceived(PIRIT_BEEP), 0);
}

// Stopping on a refused check is a normal end, so the result is 0, the same as for a completed
// list. Only the unsent beep tells the two apart.
TEST_F(PiritLink, AStopByCheckEndsWithZero)
{
    list.appendCommand(new FP_PiritCmd<Refuse>(piritStatusRequest(kPassword), CFA_STOP));
    add(piritBeep(kPassword));
    ASSERT_TRUE(run());
    settle();
    ASSERT_EQ(finished->count(), 1);
    EXPECT_EQ(finished->at(0).at(0).toInt(), 0);
    EXPECT_EQ(sim.countReceived(PIRIT_BEEP), 0);
}

// At position 0 nothing has been sent when the empty frame is met; at position 1 a status request
// completes first. Either way the list ends with QEC_EMPTY_COMMAND and the beep behind it is not
// sent.
TEST_F(PiritLink, AnEmptyFrameEndsItsListFirstOrLater)
{
    for (int position : {0, 1}) {
        SCOPED_TRACE(position);
        list.clear();
        if (position == 1)
            add(piritStatusRequest(kPassword));
        add(QByteArray());
        add(piritBeep(kPassword));
        // The simulator lives through both passes, so its count is compared with the value before
        // the run.
        const int beeps = sim.countReceived(PIRIT_BEEP);
        ASSERT_TRUE(run());
        settle();
        ASSERT_EQ(finished->count(), 1);
        EXPECT_EQ(finished->at(0).at(0).toInt(), int(QEC_EMPTY_COMMAND));
        EXPECT_EQ(errors->count(), 0);
        EXPECT_EQ(sim.countReceived(PIRIT_BEEP), beeps);
        EXPECT_EQ(sim.enqCount(), 0);
    }
}

TEST_F(PiritLink, AnEmptyListIsRefused)
{
    EXPECT_FALSE(exchange->startQueue(list));
}

// Tracing is switched on by the first constructor argument, which the fixture's exchange has off,
// so a second exchange with its own simulator is used. The log capture has to exist before
// anything is written.
TEST_F(PiritLink, EveryDumpMasksPasswordAndCheck)
{
    LogCapture log;
    PiritSimulator own; // the fixture's exchange holds the other terminal
    ASSERT_TRUE(own.start());
    TestPiritExchange traced(true, dir.path());
    ASSERT_TRUE(traced.init(own.portName(), 115200));
    FiscalCommandList l;
    l.appendCommand(new FP_PiritCmd<EmptyFunctor>(piritStatusRequest(kPassword)));
    QSignalSpy done(&traced, &AbstractFiscal::queueFinished);
    ASSERT_TRUE(traced.startQueue(l));
    ASSERT_TRUE(testsupport::waitFor([&] { return done.count() == 1; }, 5000));
    const QStringList written = log.matching({QStringLiteral("WRITTEN to port")});
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(written.isEmpty());
    for (const QString &line : written) {
        EXPECT_FALSE(line.contains(QStringLiteral("51 58 45 5A"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("02 ** ** ** ** 22 30 30 03 ** **"))) << line.toStdString();
    }
    // A partial write keeps the positions of its frame.
    const FrameMask mask{1, 4, 2};
    const QByteArray frame = piritStatusRequest(kPassword);
    EXPECT_EQ(fiscalMaskedDebugText(QString(), frame.constData() + 3, 5, 3, frame.size(), mask),
              QStringLiteral(" ** ** 22 30 30"));
    EXPECT_EQ(fiscalMaskedDebugText(QString(), frame.constData() + 8, 3, 8, frame.size(), mask),
              QStringLiteral(" 03 ** **"));
}

// --- answers

class PiritAnswers : public ::testing::Test
{
protected:
    testsupport::ScratchDir dir;
    TestPiritExchange exchange{false, dir.path()};
};

// The number of fields needed depends on the command and often on the sub-number in the first
// field: 0x79 with "1" needs five values after it, with "2" none. A first field that is no number
// also counts as incomplete. An answer with error 1 is complete without fields, since a refusal
// carries no data.
TEST_F(PiritAnswers, TooFewFieldsAreShort)
{
    struct Case { QByteArray frame; bool complete; };
    const Case cases[] = {
        {answer(0x00, 0, {"0", "4"}), false},
        {answer(0x00, 0, {"0", "4", "0"}), true},
        {answer(0x01, 0, {"7", "3"}), false},
        {answer(0x01, 0, {"7"}), false},
        {answer(0x01, 0, {"x", "1"}), false},
        {answer(0x02, 0, {"8"}), false},
        {answer(0x03, 0, {"1", "1.00"}), false},
        {answer(0x03, 0, {"2", "a", "b"}), false},
        {answer(0x13, 0, {"010124"}), false},
        {answer(0x78, 0, {"1"}), false},
        {answer(0x79, 0, {"1", "1", "2", "3", "4"}), false},
        {answer(0x79, 0, {"2"}), true},
        {answer(0x00, 0x01, {}), true},
        {answer(0x42, 0, {}), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(exchange.parseAnswer(c.frame), c.complete) << c.frame.toStdString();
}

// The reference shows the live status, so each answer's effect is read right after parsing.
// Sub-number 8 gives the next document number, so 125 is stored as 124. Amounts become hundredths:
// "1234.56" is 123456. Different commands write to the same registers, so register 0 goes from
// 123456 to 1000 along the way.
TEST_F(PiritAnswers, SubNumbersFillTheStatus)
{
    const PiritStatus &s = exchange.piritStatus();
    ASSERT_TRUE(exchange.parseAnswer(answer(0x02, 0, {"8", "125"})));
    EXPECT_EQ(s.documentCounter, 124);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x02, 0, {"7", "1234.56"})));
    EXPECT_EQ(s.cashInDrawer.value(), 123456);
    EXPECT_EQ(s.registers[0].value(), 123456);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x01, 0, {"7", "11", "12"})));
    EXPECT_EQ(s.operationCounters[0], 11);
    EXPECT_EQ(s.operationCounters[1], 12);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x01, 0, {"3", "1.00", "2.00", "3.00", "4.00"})));
    EXPECT_EQ(s.registers[3].value(), 400);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x03, 0, {"1", "10.00", "1.50"})));
    EXPECT_EQ(s.registers[0].value(), 1000);
    EXPECT_EQ(s.registers[1].value(), 150);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x78, 0, {"1", "9999078900012345"})));
    EXPECT_EQ(s.fnNumber, QStringLiteral("9999078900012345"));
    ASSERT_TRUE(exchange.parseAnswer(answer(0x79, 0, {"1", "1", "2", "3", "4", "5"})));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(s.markCheck), 5), QByteArray("\x01\x02\x03\x04\x05", 5));
    ASSERT_TRUE(exchange.parseAnswer(answer(0x13, 0, {"050324", "070809"})));
    EXPECT_EQ(s.deviceDate, QDate(2024, 3, 5));
    // Shift over 24 hours counts as no error here.
    ASSERT_TRUE(exchange.parseAnswer(answer(0x02, 0x0A, {"8", "7"})));
    EXPECT_EQ(s.documentCounter, 6);
}

// The same answer is parsed twice by one exchange, and only the first may reach the log.
TEST_F(PiritAnswers, ModelCodeIsLoggedOnce)
{
    LogCapture log;
    exchange.parseAnswer(answer(0x02, 0, {"21", "8"}));
    exchange.parseAnswer(answer(0x02, 0, {"21", "8"}));
    EXPECT_EQ(log.matching({QString::fromUtf8("Модель ККТ: Пирит 2Ф")}).size(), 1);
}

// The second field is a bit set: 12 = 8 + 4 gives the two shift flags and leaves needBeginWork
// off. The third packs two values: 130 is 0x82, so the low four bits are document type 2 and the
// high four are state 8. The same answer also reports the receipt as closed.
TEST_F(PiritAnswers, StatusFlagsAndDocument)
{
    QSignalSpy mode(&exchange, QOverload<const QString &, int>::of(&AbstractFiscal::setModeMessage));
    QSignalSpy repeatClose(&exchange, &AbstractFiscal::signalCloseReceiptDone);
    ASSERT_TRUE(exchange.parseAnswer(answer(0x00, 0, {"0", "12", "130"})));
    const PiritStatus &s = exchange.piritStatus();
    EXPECT_TRUE(s.shiftOpen);
    EXPECT_TRUE(s.shiftOver24h);
    EXPECT_FALSE(s.needBeginWork);
    EXPECT_EQ(s.documentType, 2);
    EXPECT_TRUE(s.documentOpen);
    EXPECT_EQ(s.documentState, 8);
    ASSERT_EQ(mode.count(), 1);
    EXPECT_TRUE(mode.at(0).at(0).toString().endsWith(QString::fromUtf8("Чек продажи.")));
    ASSERT_EQ(repeatClose.count(), 1);
    EXPECT_TRUE(repeatClose.at(0).at(0).toBool());
}

// The first field is a bit set whose texts depend on the model year, so the year must be set
// before parsing. 3 = 1 + 2 joins two texts; 68 = 64 + 4 gives one text for 2016 but two for 2012.
// With a fatal flag present, the shift and the document are left as not open, whatever the other
// fields hold.
TEST_F(PiritAnswers, FatalFlagsByModelYear)
{
    struct Case { int year; const char *flags; const char *text; };
    const Case cases[] = {
        {2016, "3", "Фатальная ошибка: Неверная контрольная сумма NVR. Неверная контрольная сумма в конфигурации. "},
        {2016, "68", "Фатальная ошибка: Фатальная ошибка ФН. "},
        {2012, "68", "Фатальная ошибка: Ошибка работы с ФП. Фатальная ошибка ЭКЛЗ. "},
        {2012, "128", "Фатальная ошибка: Расхождение данных ККМ и ЭКЛЗ. "},
    };
    for (const Case &c : cases) {
        exchange.setModelYear(c.year);
        QSignalSpy mode(&exchange, QOverload<const QString &, int>::of(&AbstractFiscal::setModeMessage));
        ASSERT_TRUE(exchange.parseAnswer(answer(0x00, 0, {c.flags, "4", "2"})));
        ASSERT_EQ(mode.count(), 1);
        EXPECT_EQ(mode.at(0).at(0).toString(), QString::fromUtf8(c.text));
        EXPECT_FALSE(exchange.piritStatus().shiftOpen);
        EXPECT_FALSE(exchange.piritStatus().documentOpen);
    }
}

// Error 0x0A, a shift over 24 hours, counts as success here, while error 1 does not. The spy spans
// both answers, so the count moves from 0 to 1.
TEST_F(PiritAnswers, CancelCompletesOnlyOnSuccess)
{
    QSignalSpy cancelled(&exchange, &AbstractFiscal::signalCancelReceiptDone);
    exchange.parseAnswer(answer(0x32, 0x01, {}));
    EXPECT_EQ(cancelled.count(), 0);
    exchange.parseAnswer(answer(0x32, 0x0A, {}));
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(PiritAnswers, CloseAnswerGivesTheFiscalDocumentNumber)
{
    // Set by hand because no document was opened through this exchange.
    exchange.piritStatus().documentType = PDT_SALE;
    const QByteArray text = QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("ФД № 42 ФПД 123456"));
    // The number is taken from the text in the third field, after decoding it from code page 866;
    // the 123456 further on must not be picked up instead.
    ASSERT_TRUE(exchange.parseAnswer(answer(0x31, 0x0A, {"1", "", text})));
    EXPECT_TRUE(exchange.piritStatus().fiscalDocFound);
    EXPECT_EQ(exchange.piritStatus().fiscalDocNumber, 42u);
}

// Five bytes give five letters, one byte each. A null pointer gives an empty string even when the
// length is not zero.
TEST(PiritDecode, Ibm866)
{
    const QByteArray bytes("\x8f\xa8\xe0\xa8\xe2", 5);
    EXPECT_EQ(decodeIbm866(bytes.constData(), bytes.size()), QString::fromUtf8("Пирит"));
    EXPECT_EQ(decodeIbm866(nullptr, 3), QString());
}

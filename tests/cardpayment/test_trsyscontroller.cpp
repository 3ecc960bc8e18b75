/*
 * Drives the payment engine's state machine one event at a time and checks where each event leads,
 * when the end of an operation is signalled and what the timer does. The controller is reached
 * through a real TrSysPayment, since its steps show up as that engine's signals, results and log
 * lines. States are set up by sending the events that lead to them, so a broken transition also
 * fails the cases that start behind it.
 */
#include "cardpayment/trsyscontroller.h"
#include "cardpayment/trsyspayment.h"
#include "support/logcapture.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using C = TrSysController;

// The controller of an engine without a library, in a scratch folder.
class TrSysControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The working directory belongs to the whole process, so it is remembered here and put
        // back in TearDown. The engine is built after the change, so relative paths resolve inside
        // the scratch folder.
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        engine = std::make_unique<TrSysPayment>();
    }
    void TearDown() override
    {
        // The engine goes first, while the scratch folder is still current. The folder is then
        // left before m_dir is destroyed with the fixture.
        engine.reset();
        QDir::setCurrent(m_saved);
    }
    // Reaches a state from idle by the events of an operation.
    void reach(int state)
    {
        C &c = engine->controller();
        if (state == C::TSS_PROCESS || state == C::TSS_SLIPS_PRINT) {
            ASSERT_TRUE(c.processEvent(C::TSS_START_OPERATION));
        }
        if (state == C::TSS_SLIPS_PRINT) {
            ASSERT_TRUE(c.processEvent(C::TSS_APPROVED));
        }
        if (state == C::TSS_AUTOVOID) {
            ASSERT_TRUE(c.processEvent(C::TSS_START_AUTOVOID));
        }
        // TSS_PASSIVE needs no event, so for that state a freshly built engine comes straight to
        // this check.
        ASSERT_EQ(c.currentState(), state);
    }

    LogCapture log;
    testsupport::ScratchDir m_dir;
    QString m_saved;
    std::unique_ptr<TrSysPayment> engine;
};

TEST_F(TrSysControllerTest, EveryStateAcceptsOnlyItsEvents)
{
    constexpr int R = -1; // refused
    // Rows: states; columns: events in their order.
    const int table[4][8] = {
        /* PASSIVE */ {C::TSS_PROCESS, C::TSS_AUTOVOID, R, R, R, R, R, R},
        /* PROCESS */ {R, C::TSS_AUTOVOID, C::TSS_PASSIVE, C::TSS_PASSIVE, R, C::TSS_SLIPS_PRINT, C::TSS_SLIPS_PRINT, C::TSS_PASSIVE},
        /* AUTOVOID */ {R, R, R, C::TSS_PASSIVE, R, C::TSS_PASSIVE, C::TSS_PROCESS, C::TSS_PROCESS},
        /* SLIPS_PRINT */ {R, R, C::TSS_PASSIVE, R, R, R, R, R},
    };
    for (int state = 0; state < 4; ++state) {
        for (int event = 0; event < 8; ++event) {
            // Each of the 32 pairs gets a new engine, so no state, count or running timer carries
            // over from the pair before.
            engine = std::make_unique<TrSysPayment>();
            reach(state);
            // Attached after reach(), so signals sent on the way to the starting state are not
            // counted.
            QSignalSpy slips(engine.get(), &CardPaymentEngine::startSlipPrint);
            const bool done = engine->controller().processEvent(event);
            const int expected = table[state][event];
            EXPECT_EQ(done, expected != R) << trsysStateName(state).toStdString() << " " << trsysEventName(event).toStdString();
            EXPECT_EQ(engine->controller().currentState(), expected == R ? state : expected)
                << trsysStateName(state).toStdString() << " " << trsysEventName(event).toStdString();
            // An operation ends towards the host on these steps only.
            const bool ends = done && (expected == C::TSS_SLIPS_PRINT
                                       || (expected == C::TSS_PASSIVE && event != C::TSS_PRINT_FINISHED));
            EXPECT_EQ(slips.count(), ends ? 1 : 0)
                << trsysStateName(state).toStdString() << " " << trsysEventName(event).toStdString();
        }
    }
    // The log spans all 32 pairs, and exactly one of them sends TSS_PRINT_FINISHED in TSS_PASSIVE.
    EXPECT_EQ(log.matching({QStringLiteral("DEBG"), QStringLiteral("TrSysController::processEvent"),
                            QStringLiteral("TRANS from [TSS_PASSIVE] on [TSS_PRINT_FINISHED] : FAILED")})
                  .size(),
              1);
}

TEST_F(TrSysControllerTest, TimerRunsWhileARequestRunsAndResetKeepsTheCount)
{
    C &c = engine->controller();
    EXPECT_FALSE(c.timerRunning());
    ASSERT_TRUE(c.processEvent(C::TSS_START_OPERATION));
    EXPECT_TRUE(c.timerRunning());
    ASSERT_TRUE(c.processEvent(C::TSS_START_AUTOVOID));
    EXPECT_EQ(c.autoVoidCount(), 1);
    EXPECT_FALSE(c.processEvent(C::TSS_START_AUTOVOID)) << "a second auto-void is refused";
    engine->reset();
    EXPECT_EQ(c.currentState(), int(C::TSS_PASSIVE));
    EXPECT_FALSE(c.timerRunning());
    EXPECT_EQ(c.autoVoidCount(), 1) << "no entry action on reset";
    ASSERT_TRUE(c.processEvent(C::TSS_START_OPERATION));
    // This operation ends through an event, and the count is back at 0 afterwards, whereas reset()
    // above left it at 1.
    ASSERT_TRUE(c.processEvent(C::TSS_TIMEOUT));
    EXPECT_EQ(c.autoVoidCount(), 0);
    EXPECT_EQ(log.matching({QStringLiteral("TRANS from [TSS_AUTOVOID] on [TSS_START_AUTOVOID] : FAILED")}).size(), 1);
}

TEST_F(TrSysControllerTest, TheTimerEndsAnAutoVoidAsFailed)
{
    C &c = engine->controller();
    c.setTimeout(50);
    // The spy has to exist before the event, and its wait() runs the event loop that lets the 50
    // ms timer fire.
    QSignalSpy slips(engine.get(), &CardPaymentEngine::startSlipPrint);
    ASSERT_TRUE(c.processEvent(C::TSS_START_AUTOVOID));
    ASSERT_TRUE(slips.wait(2000));
    EXPECT_EQ(c.currentState(), int(C::TSS_PASSIVE));
    QString text;
    int code = 0;
    EXPECT_TRUE(engine->getResult(text, &code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(log.matching({QStringLiteral("TimeOut, aborting process")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("autoVoidFailed operationFinished SIGNAL")}).size(), 1);
}

TEST(TrSysNames, UnknownIdsHaveTheirTexts)
{
    // 3 is the last state and 7 the last event; 4 and -1 lie just outside the known ids.
    EXPECT_EQ(trsysStateName(3), QStringLiteral("TSS_SLIPS_PRINT"));
    EXPECT_EQ(trsysStateName(4), QStringLiteral("UNKNOWN TSS STATE"));
    EXPECT_EQ(trsysEventName(7), QStringLiteral("TSS_SUCCESS_NO_SLIP"));
    EXPECT_EQ(trsysEventName(-1), QStringLiteral("UNKNOWN TSS EVENT"));
}

} // namespace

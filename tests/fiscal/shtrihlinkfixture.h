#pragma once

#include "fiscal/fp_shtrihcmd.h"
#include "fiscal/shtrihcommands.h"
#include "shtrihsim/shtrihsimulator.h"
#include "support/testsupport.h"
#include "testshtrihexchange.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

// An answer check given as a function, for tests that steer the queue.
struct FunctionCheck {
    std::function<bool()> f;
    bool operator()() const { return f ? f() : true; }
};

// The exchange on one end of a pseudo-terminal, the simulator on the other,
// with protocol times cut short.
class ShtrihLinkTest : public ::testing::Test
{
protected:
    static constexpr quint32 P = 30;

    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        ex = std::make_unique<TestShtrihExchange>(debug(), dir.path());
        FP_ShtrihExchange::Timings t;
        t.queueTickMs = 20;
        t.waitWindowMs = 1000; // short, yet safe on a loaded machine
        t.minCommandTimeoutMs = 2500;
        t.pauseMs = 60;
        ex->setTimings(t);
        ASSERT_TRUE(ex->init(sim.portName(), 115200));
        finished = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::queueFinished);
        errors = std::make_unique<QSignalSpy>(ex.get(), qOverload<const QString &, int>(&AbstractFiscal::setErrMessage));
        critical = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::signalCriticalError);
        canAdd = std::make_unique<QSignalSpy>(ex.get(), &AbstractFiscal::signalCanAddProductsToCheque);
    }

    virtual bool debug() const { return false; }

    static FiscalCommand *cmd(const QByteArray &frame, int failAction = CFA_CONTINUE)
    {
        return new FP_ShtrihCmd<EmptyFunctor>(frame, failAction);
    }
    static FiscalCommand *checked(const QByteArray &frame, int failAction, std::function<bool()> check,
                                  int delayMs = 0)
    {
        return new FP_ShtrihCmd<FunctionCheck>(frame, failAction, FunctionCheck{std::move(check)}, delayMs);
    }

    static FiscalCommandList list(std::initializer_list<FiscalCommand *> commands)
    {
        FiscalCommandList l;
        for (FiscalCommand *c : commands)
            l.appendCommand(c);
        return l;
    }

    // Runs a list until it ends, stops after an error or loses the link.
    bool run(FiscalCommandList l, int ms = 5000)
    {
        const int before = finished->size();
        if (!ex->startQueue(l))
            return false;
        return testsupport::waitFor(
            [&] {
                return finished->size() > before || ex->queueState() == FP_ShtrihExchange::QS_LINK_LOST
                    || ex->queueState() == FP_ShtrihExchange::QS_STOPPED;
            },
            ms);
    }

    // Runs until the queue ends in the given state.
    bool runUntil(FiscalCommandList l, int state, int ms = 5000)
    {
        if (!ex->startQueue(l))
            return false;
        return testsupport::waitFor([&] { return ex->queueState() == state; }, ms);
    }

    int lastCode() const { return finished->isEmpty() ? -99999 : finished->last().at(0).toInt(); }
    QString lastText() const { return finished->isEmpty() ? QString() : finished->last().at(1).toString(); }

    testsupport::ScratchDir dir;
    ShtrihSimulator sim;
    std::unique_ptr<TestShtrihExchange> ex;
    std::unique_ptr<QSignalSpy> finished, errors, critical, canAdd;
};

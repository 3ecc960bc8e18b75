#pragma once

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/posprint/fp_posprint.h"
#include "fiscal/posprint/fp_posprintcmd.h"
#include "posprintsim/posprintsimulator.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

// The driver on the simulator's line with short protocol times, and the
// ends of the list it runs.
class PosprintLinkFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        driver.reset(new FP_Posprint(false, dir.path()));
        FP_PosprintExchange::Timings t;
        t.queueTickMs = 20;
        t.silenceMs = 300;
        driver->setTimings(t);
        ASSERT_TRUE(driver->init(sim.portName(), 115200));
        finished.reset(new QSignalSpy(driver.get(), &AbstractFiscal::queueFinished));
        errors.reset(new QSignalSpy(driver.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setErrMessage)));
        critical.reset(new QSignalSpy(driver.get(), &AbstractFiscal::signalCriticalError));
    }

    void add(const QByteArray &frame, int failAction = CFA_CONTINUE)
    {
        list.appendCommand(new FP_PosprintCmd<EmptyFunctor>(frame, failAction));
    }

    // Runs the list; true when it ended (queueFinished or setErrMessage) in time.
    bool run(int ms = 5000)
    {
        const int before = finished->count() + errors->count();
        if (!driver->startQueue(list))
            return false;
        list = FiscalCommandList();
        return testsupport::waitFor([&] { return finished->count() + errors->count() > before; }, ms);
    }

    // Lets the event loop run on to catch a second end.
    static void settle(int ms = 150)
    {
        testsupport::waitFor([] { return false; }, ms);
    }

    int lastCode() const { return finished->isEmpty() ? -1 : finished->last().at(0).toInt(); }
    QString lastText() const { return finished->isEmpty() ? QString() : finished->last().at(1).toString(); }

    testsupport::ScratchDir dir;
    PosprintSimulator sim;
    std::unique_ptr<FP_Posprint> driver;
    FiscalCommandList list;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> errors;
    std::unique_ptr<QSignalSpy> critical;
};

/*
 * Connects an FP_Mercury driver to a MercurySimulator through a port, so that frames really travel
 * both ways. A test fills list through add() or a driver method, calls run() and reads the outcome
 * from the signal spies. Both queueFinished and setErrMessage count as an end. The spies are
 * attached after init(), so they hold nothing from the setup.
 */
#pragma once

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/mercury/fp_mercury.h"
#include "fiscal/mercury/fp_mercurycmd.h"
#include "fiscal/mercury/mercurycommands.h"
#include "mercurysim/mercurysimulator.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

// A Mercury driver on the simulator, with the protocol's times shortened.
class MercuryLink : public ::testing::Test
{
protected:
    static constexpr const char *kPassword = "1234";

    void SetUp() override
    {
        sim.setPassword(kPassword);
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        driver.reset(new FP_Mercury(debug(), dir.path()));
        driver->setPassword(QString::fromLatin1(kPassword));
        // With a silence limit of 300 ms, an answer held back for 200 ms is in time and one held
        // back for 500 ms is late.
        FP_MercuryExchange::Timings t;
        t.queueTickMs = 20;
        t.silenceMs = 300;
        driver->setTimings(t);
        ASSERT_TRUE(driver->init(sim.portName(), 115200));
        finished.reset(new QSignalSpy(driver.get(), &AbstractFiscal::queueFinished));
        errors.reset(new QSignalSpy(driver.get(), QOverload<const QString &, int>::of(&AbstractFiscal::setErrMessage)));
        critical.reset(new QSignalSpy(driver.get(), &AbstractFiscal::signalCriticalError));
    }

    // SetUp() calls this, not a constructor, so the override of a derived fixture takes effect.
    virtual bool debug() const { return false; }

    void add(const QByteArray &frame) { list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(frame)); }

    // Runs the list; true when it ended (queueFinished or setErrMessage) in time.
    bool run(int ms = 5000)
    {
        // Taken before the start, so an end that comes during startQueue() counts too. The spies
        // keep earlier ends: after one end, run() waits for a total of two.
        const int before = finished->count() + errors->count();
        if (!driver->startQueue(list))
            return false;
        list = FiscalCommandList();
        return testsupport::waitFor([this, before] { return finished->count() + errors->count() > before; }, ms);
    }

    // Lets the event loop run on to catch a second end.
    static void settle(int ms = 150)
    {
        testsupport::waitFor([] { return false; }, ms);
    }

    int endCode(int i = 0) const { return finished->at(i).at(0).toInt(); }
    QString endText(int i = 0) const { return finished->at(i).at(1).toString(); }

    testsupport::ScratchDir dir;
    MercurySimulator sim;
    // Declared after dir and sim and before the spies: the spies go first, then the driver, then
    // what it works on.
    std::unique_ptr<FP_Mercury> driver;
    FiscalCommandList list;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> errors;
    std::unique_ptr<QSignalSpy> critical;
};

#pragma once

// A printer front on a simulated serial register, for the serial drivers'
// document benchmarks: a document's queued lists are run to their end, and
// the run's time is set against what the line and the register cannot go
// below, the wire time of exactly those bytes plus the register's answer time.

#include "fiscal/fiscalprinter.h"
#include "receipt/paymentset.h"
#include "receipt/printeroperations.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

template <class Simulator>
struct SerialSaleDesk
{
    // Makes the driver; the front is passed for what it was configured with.
    using MakeDriver = std::function<AbstractFiscal *(const FiscalPrinter &front, bool debug, const QString &folder)>;

    QTemporaryDir dir;
    Simulator sim;
    std::unique_ptr<FiscalPrinter> front;
    int done = 0;
    int failures = 0;

    // Opens the front of the type on the simulator and runs its readiness
    // check, as at start-up. make: none for a type the front builds itself;
    // password: the front's DevicePassword text, empty for none.
    bool start(int baud, int answerDelayMs, const QString &type, const QString &model, const MakeDriver &make,
               const QString &password = QString())
    {
        sim.setBaudRate(baud);
        sim.setAnswerDelayMs(answerDelayMs);
        if (!sim.start())
            return false;
        front = std::make_unique<FiscalPrinter>();
        if (make) {
            const FiscalPrinter *f = front.get();
            front->setDriverCreator(type, [f, make](bool debug, const QString &folder, const QString &) {
                return make(*f, debug, folder);
            });
        }
        if (!password.isEmpty())
            front->setDevicePasswordText(password);
        if (!front->init(type, model, sim.portName(), baud, false, dir.path()))
            return false;
        QObject::connect(front.get(), &FiscalPrinter::commandDone, [this](int) { ++done; });
        QObject::connect(front.get(), &FiscalPrinter::setErrMessage, [this](const QString &, int) { ++failures; });
        return front->getPrinterReady() && runQueued();
    }

    // Runs what is queued; true when it ended without an error.
    bool runQueued()
    {
        const int before = done;
        // The desk's own event loop, as the program runs it: it sleeps
        // until the port or a timer has something.
        QEventLoop loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        const QMetaObject::Connection ended = QObject::connect(front.get(), &FiscalPrinter::commandDone, &loop, &QEventLoop::quit);
        const QMetaObject::Connection failed = QObject::connect(front.get(), &FiscalPrinter::setErrMessage, &loop, &QEventLoop::quit);
        if (front->startIfReadyPrint() && done == before && failures == 0)
            loop.exec();
        QObject::disconnect(ended);
        QObject::disconnect(failed);
        return done > before && failures == 0;
    }

    // runQueued with the benchmark's clock running; the run's time in ms.
    double timedRun(benchmark::State &state, bool *ok)
    {
        QElapsedTimer clock;
        state.ResumeTiming();
        clock.start();
        *ok = runQueued();
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        return elapsedMs;
    }
};

// Each iteration on a fresh desk: started and the document queued untimed,
// its run timed. documents counts the register's finished documents, which
// the run must move on by one. worst takes the highest ratio of the run's
// time to the device time; the JSON's ratio is this benchmark's highest, as
// the summary line's is.
template <class Desk>
void measureDocumentRun(benchmark::State &state, const std::function<bool(Desk &)> &start,
                        const std::function<bool(Desk &)> &queue, const std::function<int(const Desk &)> &documents,
                        double &worst)
{
    double ownWorst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Desk desk;
        if (!start(desk)) {
            state.SkipWithError("the desk did not start");
            return;
        }
        const int before = documents(desk);
        if (!queue(desk)) {
            state.SkipWithError("the document was not queued");
            return;
        }
        const double wire = desk.sim.line().wireTimeMs();
        const double answer = desk.sim.line().answerTimeTotalMs();
        bool ok = false;
        const double elapsedMs = desk.timedRun(state, &ok);
        if (!ok || documents(desk) != before + 1) {
            state.SkipWithError("the document did not go through");
            return;
        }
        const double wireMs = desk.sim.line().wireTimeMs() - wire;
        const double answerMs = desk.sim.line().answerTimeTotalMs() - answer;
        const double ratio = elapsedMs / (wireMs + answerMs);
        state.counters["wire_ms"] = wireMs;
        state.counters["answer_ms"] = answerMs;
        ownWorst = std::max(ownWorst, ratio);
        state.counters["ratio"] = ownWorst;
        worst = std::max(worst, ratio);
        state.ResumeTiming();
    }
}

// A sale of lines goods at one price, card paid by card and the rest in
// cash, and its close.
inline bool queueCardAndCashSale(FiscalPrinter &front, int lines, qint32 price, qint32 card)
{
    bool ok = front.openDocument(FDK_SALE, QStringLiteral("Ivanova I.I."), QString());
    for (int i = 0; i < lines; ++i)
        ok = front.printRecItem(QStringLiteral("Goods item number %1 with a long name").arg(i), CashCurrency(price),
                                CashQuantity(1000), 1, 1, 1, QString(), 0, 0, QString())
             && ok;
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(price * lines - card));
    paid.setAmount(1, CashCurrency(card));
    ok = front.endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
    return front.closeDocument(true) && ok;
}

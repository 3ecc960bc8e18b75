/*
 * A waiting run is no more than a held connection: join() makes it, drop() clears it, and start()
 * joins before it calls the printer, so that an end of list arriving during that call still finds
 * its receiver.
 */
#include "engine/printerrun.h"

#include "fiscal/fiscalprinter.h"

PrinterRun::PrinterRun(FiscalPrinter &printer, Finish finish) : printer_(printer), finish_(std::move(finish)) {}

PrinterRun::~PrinterRun()
{
    drop();
}

bool PrinterRun::start(Start how)
{
    const bool connectedNow = !isWaiting();
    join();
    const bool started = how == WhenReadyToPrint ? printer_.startIfReadyPrint() : printer_.startTasks();
    if (!started && connectedNow)
        drop();
    return started;
}

void PrinterRun::join()
{
    // A connection dropped by anyone (abandonAll too) reads as not waiting.
    if (isWaiting())
        return;
    connection_ = QObject::connect(&printer_, &FiscalPrinter::commandDone, &printer_, [this](int errors) {
        // Dropped before the finish is called, so the finish may start or join this same run again
        // for another list.
        drop();
        finish_(errors);
    });
}

void PrinterRun::drop()
{
    QObject::disconnect(connection_);
    connection_ = QMetaObject::Connection();
}

void PrinterRun::abandonAll(FiscalPrinter &printer)
{
    QObject::disconnect(&printer, &FiscalPrinter::commandDone, nullptr, nullptr);
}

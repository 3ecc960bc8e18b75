// The engine's printer operations: the finish slot connected once and the
// operation abandoned.

#include "engine/cash.h"

#include "core/logwriter.h"

bool Cash::startPrinterTasks(PrinterFinishSlot finish, bool whenReadyToPrint)
{
    // Connected once however often the operation is started; a start still
    // waiting for its answer keeps its connection when this one fails, or
    // that answer would find nobody to take it.
    const bool connected =
        bool(connect(&fiscalPrinter_, &FiscalPrinter::commandDone, this, finish, Qt::UniqueConnection));
    const bool started = whenReadyToPrint ? fiscalPrinter_.startIfReadyPrint() : fiscalPrinter_.startTasks();
    if (!started && connected)
        dropPrinterFinishSlot(finish);
    return started;
}

void Cash::dropPrinterFinishSlot(PrinterFinishSlot finish)
{
    disconnect(&fiscalPrinter_, &FiscalPrinter::commandDone, this, finish);
}

void Cash::abandonPrinterOperation()
{
    disconnect(&fiscalPrinter_, &FiscalPrinter::commandDone, nullptr, nullptr);
}

// The one place the integration modules' adapters join the shared hooks,
// in the engine's module order, and the one place the listeners of the
// printer's status join it, in theirs.

#include "engine/cash.h"

void Cash::composeModuleHooks()
{
    moduleHooks_.add(servicePaymentSteps_.hookAdapter());
    moduleHooks_.add(manzanaSteps_.hookAdapter());
    moduleHooks_.add(loyaltySteps_.hookAdapter());
    moduleHooks_.add(loymaxSteps_.hookAdapter());
    moduleHooks_.add(supraSteps_.hookAdapter());
    moduleHooks_.add(egaisSteps_.hookAdapter());
    moduleHooks_.add(velmoraSteps_.hookAdapter());
}

// At a status answer: first the modules (before the desk takes the answer's
// numbers), then the close a stop interrupted, the shift's documents noted
// before a stop, and the void noted before a stop. At a not-ready message, the
// close takes it alone while its void falls back to software; otherwise the
// registration's mark check is abandoned before the message shows. At a
// query, a code held back may go on.
void Cash::composePrinterStatusListeners()
{
    PrinterStatus::Listener modules;
    modules.answerReceived = [this] { moduleHooks_.printerStatusReceived(); };
    printerStatus_.addListener(modules);
    printerStatus_.addListener(close_.printerStatusListener());
    printerStatus_.addListener(registration_.printerStatusListener());
    printerStatus_.addListener(shiftReports_.printerStatusListener());
    printerStatus_.addListener(close_.countedVoidListener());
}

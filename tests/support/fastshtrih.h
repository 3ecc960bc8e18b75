#pragma once

#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrih.h"

// Silence after which the driver gives the link up, and the least time a
// command's answer may take: the simulator answers at once, but on a loaded
// machine it may get no time slice for a second or more. No test waits
// these out: a stopped simulator hangs its line up, which ends the list.
constexpr int kFastShtrihSilenceMs = 5000;
constexpr int kFastShtrihCommandMs = 5000;

// Has the printer front make Shtrih-M drivers with a short queue tick and
// pauses, for runs against the simulator. made, when given, receives each
// driver the front creates.
inline void useFastShtrihDriver(FiscalPrinter &printer, FP_Shtrih **made = nullptr)
{
    printer.setDriverCreator(QStringLiteral("SHTRIHM"), [made](bool debug, const QString &folder, const QString &) {
        auto *driver = new FP_Shtrih(debug, folder);
        FP_ShtrihExchange::Timings t;
        t.queueTickMs = 20;
        t.waitWindowMs = kFastShtrihSilenceMs;
        t.minCommandTimeoutMs = kFastShtrihCommandMs;
        t.pauseMs = 5;
        driver->setTimings(t);
        if (made)
            *made = driver;
        return static_cast<AbstractFiscal *>(driver);
    });
}

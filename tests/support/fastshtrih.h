#pragma once

#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrih.h"

// Has the printer front make Shtrih-M drivers with short link times, for
// runs against the simulator. made, when given, receives each driver the
// front creates.
inline void useFastShtrihDriver(FiscalPrinter &printer, FP_Shtrih **made = nullptr)
{
    printer.setDriverCreator(QStringLiteral("SHTRIHM"), [made](bool debug, const QString &folder, const QString &) {
        auto *driver = new FP_Shtrih(debug, folder);
        FP_ShtrihExchange::Timings t;
        t.queueTickMs = 20;
        t.waitWindowMs = 500;
        t.minCommandTimeoutMs = 1000;
        t.pauseMs = 5;
        driver->setTimings(t);
        if (made)
            *made = driver;
        return static_cast<AbstractFiscal *>(driver);
    });
}

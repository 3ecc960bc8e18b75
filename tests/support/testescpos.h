#pragma once

#include "fiscal/escpos/fiscal.h"
#include "fiscal/fiscalprinter.h"

#include <QString>

// Has the printer front make ESC/POS drivers and opens the driver's test
// model, which prints into the file given and keeps its state in folder.
inline bool openTestEscposPrinter(FiscalPrinter &printer, const QString &file, const QString &folder)
{
    printer.setDriverCreator(QStringLiteral("ESCPOS"), [](bool debug, const QString &fiscal, const QString &own) {
        return static_cast<AbstractFiscal *>(new escpos::Fiscal(debug, fiscal, own));
    });
    return printer.init(QStringLiteral("ESCPOS"), QStringLiteral("TEST"), file, 115200, false, folder);
}

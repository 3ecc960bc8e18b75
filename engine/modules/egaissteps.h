#pragma once

#include "engine/modulehooks.h"

class ConfigFile;
class FiscalPrinter;
class Receipt;
namespace egais {
class Module;
}
namespace exchange {
class Module;
}

// The engine's side of EGAIS: the alcohol marks of a receipt that ended or
// was voided, the receipt it has registered, and the desk's number in it.
class EgaisSteps
{
public:
    EgaisSteps(Receipt &receipt, egais::Module &egais, exchange::Module &exchange,
               const FiscalPrinter &fiscalPrinter);

    // The module's section, read at its start-up step.
    void readSettings(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

    // After a close or a void: with the local check, the marks of a sale go
    // to the back office as a fix; the stored receipt state is cleared.
    void fixAlcoholMarks(bool receiptClosed);

private:
    Receipt &receipt_;
    egais::Module &egais_;
    exchange::Module &exchange_;
    const FiscalPrinter &fiscalPrinter_;
};

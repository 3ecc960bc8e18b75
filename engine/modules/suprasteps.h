#pragma once

#include "core/cashcurrency.h"
#include "engine/modulehooks.h"

#include <QString>

class ConfigFile;
class DeskFrame;
class Receipt;
class Registration;
namespace supra {
class Module;
}

// The engine's side of the Supra module: its dialogue started from the
// receipt, its payment and text written into the receipt.
class SupraSteps
{
public:
    SupraSteps(DeskFrame &frame, Receipt &receipt, supra::Module &supra, Registration &registration,
               ModuleHooks &hooks);

    // The module's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

    void start();
    void setPayment(const CashCurrency &value);
    void setChequeText(const QString &text);

private:
    DeskFrame &frame_;
    Receipt &receipt_;
    supra::Module &supra_;
    Registration &registration_;
    ModuleHooks &hooks_;
};

#pragma once

#include "core/cashcurrency.h"
#include "engine/modulehooks.h"

#include <QString>

class ConfigFile;
class DeskFrame;
class Receipt;
class ReceiptClose;
class Registration;
class ShiftDocNumber;
namespace loymax {
class Module;
}

// The engine's side of the Loymax module: its dialogue started from the
// receipt, its amounts and texts written into the receipt, the payments it
// confirms at the close, and the operations a stop left open.
class LoymaxSteps
{
public:
    LoymaxSteps(DeskFrame &frame, Receipt &receipt, loymax::Module &loymax, Registration &registration,
                ReceiptClose &close,
                const ShiftDocNumber &docNumber, ModuleHooks &hooks);

    // The module's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

    // --- answers of the module ---
    void setDiscount(const CashCurrency &value);
    void setPayment(const CashCurrency &value);
    void setRefund(const CashCurrency &value);
    void setChequeText(const QString &text);
    void closeCheque();

    void start();
    QString discountText() const;
    // The module confirms the close's payments; true when its request started.
    bool handPayments(const PaymentSet &payments);
    qint64 bonusAmount() const;

private:
    DeskFrame &frame_;
    Receipt &receipt_;
    loymax::Module &loymax_;
    Registration &registration_;
    ReceiptClose &close_;
    const ShiftDocNumber &docNumber_;
    ModuleHooks &hooks_;

    void recalculate();
    // Operations stored for a receipt that is no longer open.
    void resolveRestart();
};

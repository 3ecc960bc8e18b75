#pragma once

#include "core/cashiersession.h"
#include "core/rightsentry.h"

#include <QString>

class Receipt;

// The sale's shared modes and who works it: the modes that decide the
// operation of the next line, the printer-busy flag, the text beside the
// code in the receipt header, the logged-in cashier with the rights entry,
// the desk number and the rules the areas share. One object for the
// engine's life: the receipt models keep pointers to its texts.
class SaleState
{
public:
    explicit SaleState(const Receipt &receipt);
    SaleState(const SaleState &) = delete;
    SaleState &operator=(const SaleState &) = delete;

    // --- the operation and kind of the sale ---
    // 0 sale, 1 correction in a sale, 2 sale return, 3 correction in a sale return.
    int operation() const;
    // The receipt type with the three return types folded into 1.
    int kind() const;
    bool correctionMode() const { return correctionMode_; }
    void setCorrectionMode(bool on) { correctionMode_ = on; }
    bool saleReturnMode() const { return saleReturnMode_; }
    void setSaleReturnMode(bool on) { saleReturnMode_ = on; }

    // --- the printer ---
    // A cashier document is being printed.
    bool isPrinterBusy() const { return printerBusy_; }
    void setPrinterBusy(bool busy) { printerBusy_ = busy; }

    // --- the close ---
    // The close handed to the printer before a restart is not decided yet.
    bool closeResolutionPending() const { return closeResolutionPending_; }
    void setCloseResolutionPending(bool pending) { closeResolutionPending_ = pending; }

    // --- the receipt header ---
    // Shown next to the code ("Возврат продажи", "Коррекция", "Не найден", "Карта", the goods code).
    const QString &infoText() const { return infoText_; }
    void setInfoText(const QString &text) { infoText_ = text; }
    void clearInfoText() { infoText_.clear(); }

    // --- who works the sale ---
    const CashierSession &cashier() const { return cashier_; }
    const RightsEntry &cashierEntry() const { return cashierEntry_; }
    int rights() const { return rights_; }
    // Whether the rights mask has the operation's bit.
    bool hasRight(int operation) const;
    // The key the cash-control feed knows the cashier by.
    int operatorKey() const { return operatorKey_; }
    // The cashier who works the sale from now, with the rights entry and mask.
    void takeCashier(const CashierRecord &cashier, const RightsEntry &entry, int rights);
    // Nobody is logged in: no rights, no key. The cashier's record stays for
    // the views.
    void endSession();
    void setSessionIsShiftCashier(bool shiftCashier) { sessionIsShiftCashier_ = shiftCashier; }

    // --- the desk and the rules the areas share ---
    int cashNumber() const { return cashNumber_; }
    void setCashNumber(int number) { cashNumber_ = number; }
    const QString &versionText() const { return versionText_; }
    void setVersionText(const QString &version) { versionText_ = version; }
    // CASH/ShiftCashierLogic: only the cashier who opened the shift sells.
    bool shiftCashierLogic() const { return shiftCashierLogic_; }
    void setShiftCashierLogic(bool on) { shiftCashierLogic_ = on; }
    // CASH/OnlineMarkCheck: product marks are locked in the back office.
    bool onlineMarkCheck() const { return onlineMarkCheck_; }
    void setOnlineMarkCheck(bool on) { onlineMarkCheck_ = on; }

private:
    const Receipt &receipt_;
    int cashNumber_ = 1;
    QString versionText_;
    bool correctionMode_ = false;
    bool saleReturnMode_ = false;
    bool printerBusy_ = false;
    bool closeResolutionPending_ = false;
    QString infoText_;
    CashierSession cashier_;
    RightsEntry cashierEntry_;
    int rights_ = 0;
    int operatorKey_ = 0;
    bool sessionIsShiftCashier_ = false;
    bool shiftCashierLogic_ = true;
    bool onlineMarkCheck_ = false;
};

#pragma once

#include "core/cashcurrency.h"
#include "engine/modulehooks.h"
#include "loyalty/giftcarditem.h"
#include "loyalty/salegoodsinfo.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

class ConfigFile;
class DeskFrame;
class Receipt;
class Registration;
class ShiftDocNumber;
namespace loyalty {
class Module;
}

// The engine's side of the loyalty-proxy service: the requests it starts
// from the receipt, the subtotal and the close, and the answers it writes
// into the receipt.
class LoyaltySteps
{
public:
    LoyaltySteps(DeskFrame &frame, Receipt &receipt, loyalty::Module &loyalty, Registration &registration,
                 const ShiftDocNumber &docNumber, ModuleHooks &hooks);

    // The module's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);

    // --- answers of the module ---
    void setNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key);
    void setDiscountByBarcode(bool success, int value, int valueType);
    void setRouletteSalePercent(bool success, int value, const QString &chequeText);
    void setLoyaltyPayment(const CashCurrency &value);
    void setLoyaltyChequeText(const QString &text);
    void setLoyaltyMaxQty(bool success, const QVector<loyalty::SaleGoodsInfo> &infos);
    void canAddGiftCard(bool success);
    void addGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards);
    void setGiftCard(const QString &number);

    // --- requests from the receipt and the subtotal ---
    bool requestDiscountByBarcode();
    bool requestMaxQtyFixing();
    void startLoyaltyCardRequests();
    void requestRouletteSalePercent();
    void requestAvailablePoints();
    void requestBarcodeDiscounts();
    QString loyaltyPointsCardText() const;
    bool newDiscountBarcodeRequested() const;
    bool rouletteRequested() const;

    // The module's part in the shared hooks: its results reach these steps,
    // its screen the window; a receipt's start resets it and its end commits.
    ModuleHooks::Adapter hookAdapter();

    // --- the end of a receipt: the commits go out after it ---
    void finishReceipt(bool ok);
    // After a restart, with the window attached: a restored payment whose
    // receipt is gone is committed when that receipt was closed, else dropped.
    void settleRestoredPayment();

    // The surprise discount in hundredths of a percent: a value outside
    // 0..10000 is no discount.
    static int roulettePercent(int value);

private:
    DeskFrame &frame_;
    Receipt &receipt_;
    loyalty::Module &loyalty_;
    Registration &registration_;
    const ShiftDocNumber &docNumber_;
    ModuleHooks &hooks_;

    void recalculate();
    void giveChequeInfo();
    bool receiptIsSale() const;
};

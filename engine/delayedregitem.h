#pragma once

#include "core/cashierrecord.h"
#include "core/cashquantity.h"
#include "core/rightsentry.h"
#include "engine/permitmodedata.h"
#include "receipt/goodscatalogue.h"

#include <QString>

class Receipt;

// A registration that waits for its checks: a mark, a price, a restriction
// or age answer, a back-office lock. Empty when it names no receipt.
class DelayedRegItem
{
public:
    DelayedRegItem() = default;
    DelayedRegItem(Receipt *receipt, const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                   int chequeOperation, bool manualQty, const CashierRecord &cashier, const RightsEntry &entry);

    bool isEmpty() const { return m_receipt == nullptr; }
    void reset() { *this = DelayedRegItem(); }

    // Hands the item to the receipt with its checks on; false when empty or
    // when the receipt refuses it.
    bool registerNow();

    // The code entered is the product's own goods code.
    bool enteredByGoodsCode() const { return !m_code.isEmpty() && m_code == m_product.goods.code; }
    // An excise mark makes the quantity one piece.
    void setQuantityForMark(const QString &exciseMark);
    void setQuantity(const CashQuantity &quantity) { m_quantity = quantity; }
    // The scanned code the line is registered with (a gift card's number).
    void setCode(const QString &code) { m_code = code; }
    void selectPriceVariant(qint32 key) { m_product.goods.selectVariant(key); }
    // A price the cashier entered for the item.
    void setPrice(const CashCurrency &price) { m_product.goods.price = price; }
    void setProductMark(const QString &mark) { m_productMark = mark; }
    void setExciseMarkLocked(bool locked) { m_exciseMarkLocked = locked; }
    void setGoods(const GoodsRecord &goods) { m_product.goods = goods; }
    void setMarkCheckResult(int result) { m_markCheckResult = result; }
    void setPlannedStatus(int status) { m_plannedStatus = status; }
    // The checker's code the cashier confirmed; the retry passes it on.
    void setConfirmedCheck(int code) { m_confirmedCheck = code; }

    Receipt *receipt() const { return m_receipt; }
    QString code() const { return m_code; }
    const ProductMatch &product() const { return m_product; }
    CashQuantity quantity() const { return m_quantity; }
    int chequeOperation() const { return m_chequeOperation; }
    bool manualQty() const { return m_manualQty; }
    CashierRecord cashier() const { return m_cashier; }
    RightsEntry cashierEntry() const { return m_entry; }
    QString exciseMark() const { return m_exciseMark; }
    bool exciseMarkLocked() const { return m_exciseMarkLocked; }
    QString productMark() const { return m_productMark; }
    int markCheckResult() const { return m_markCheckResult; }
    int plannedStatus() const { return m_plannedStatus; }
    const PermitModeData &permitData() const { return m_permitData; }
    void setPermitData(const PermitModeData &data) { m_permitData = data; }
    int confirmedCheck() const { return m_confirmedCheck; }

private:
    Receipt *m_receipt = nullptr;
    QString m_code;
    ProductMatch m_product;
    CashQuantity m_quantity = CashQuantity(1000);
    int m_chequeOperation = 0;
    bool m_manualQty = true;
    CashierRecord m_cashier;
    RightsEntry m_entry;
    QString m_exciseMark;
    bool m_exciseMarkLocked = false;
    QString m_productMark;
    int m_markCheckResult = 255;
    int m_plannedStatus = 1;
    PermitModeData m_permitData;
    int m_confirmedCheck = 0;
};

/*
 * Keeps the details of one item so that its registration on the receipt can be carried out later:
 * the constructor takes what is known at first, setQuantityForMark may add a mark, and registerNow
 * passes the whole to the receipt.
 */
#include "engine/delayedregitem.h"

#include "receipt/receipt.h"

DelayedRegItem::DelayedRegItem(Receipt *receipt, const QString &code, const ProductMatch &product,
                               const CashQuantity &quantity, int chequeOperation, bool manualQty,
                               const CashierRecord &cashier, const RightsEntry &entry)
    : m_receipt(receipt), m_code(code), m_product(product), m_quantity(quantity), m_chequeOperation(chequeOperation),
      m_manualQty(manualQty), m_cashier(cashier), m_entry(entry)
{
}

bool DelayedRegItem::registerNow()
{
    if (!m_receipt)
        return false;
    // The confirmation has to reach the receipt before registerItem runs; 0 means there is none to
    // pass on.
    if (m_confirmedCheck != 0)
        m_receipt->confirmCheck(m_confirmedCheck);
    return m_receipt->registerItem(m_code, m_product.goods, m_quantity, m_cashier, m_entry, m_chequeOperation,
                                   m_manualQty, false, m_exciseMark, m_productMark, m_markCheckResult,
                                   m_plannedStatus, permitModeAttribute(m_permitData));
}

void DelayedRegItem::setQuantityForMark(const QString &exciseMark)
{
    // An empty mark clears the stored one and leaves the quantity as it is; a non-empty mark
    // replaces whatever quantity was entered.
    m_exciseMark = exciseMark;
    if (!exciseMark.isEmpty())
        m_quantity = CashQuantity(1000);
}

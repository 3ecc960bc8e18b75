#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "receipt/receiptitem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class BaseCheque;
class DiscountInfoReceiver;

// One piece of a discount that the engine puts on one receipt line. A share
// whose discount id is -1 is the change rounding.
struct DiscountShare
{
    CashCurrency amount;
    CashQuantity quantity;
    qint32 discountId = 0;
};

using DiscountShares = QHash<int, QList<DiscountShare>>;

// The discount engine a receipt owns. The receipt lives below the engine's
// library, so it only knows this interface; the engine reads the receipt's
// lines through BaseCheque and hands every run's shares back through
// BaseCheque::applyDiscountShares.
class DiscountEngine
{
public:
    explicit DiscountEngine(BaseCheque *receipt) : m_receipt(receipt) {}
    virtual ~DiscountEngine() = default;

    DiscountEngine(const DiscountEngine &) = delete;
    DiscountEngine &operator=(const DiscountEngine &) = delete;

    BaseCheque *receipt() const { return m_receipt; }

    // Applies the installed discounts up to position (-1: the whole receipt).
    virtual void process(const QDateTime &time, int position, bool applyChangeRound) = 0;
    virtual void processAfterPayment(const QDateTime &time, bool applyChangeRound) = 0;
    // True when an installed discount accepts the code.
    virtual bool offerCode(const QString &code, const QDateTime &time) = 0;

    // The per-receipt reset of the discounts' state; the promo exclusions
    // are cleared separately, when the receipt starts a new sale.
    virtual void resetDiscounts() = 0;
    virtual void clearExclusions() = 0;
    virtual void excludeDiscount(int id) = 0;

    virtual CashCurrency collectedDiscountTotal() const = 0;
    virtual QSet<QString> codeMaskPatterns() const = 0;
    // The ids of the discounts that gave something, as the keys coupons are filed under.
    virtual QSet<qint64> appliedDiscountKeys() const = 0;
    // The accepted codes of the discounts (only of those that applied).
    virtual QStringList discountTexts(bool appliedOnly) const = 0;
    // The last accepted text of the first installed discount of the kind
    // (17 Loymax, 20 loyalty points); empty when there is none.
    virtual QString lastTextOfDiscountKind(int kind) const = 0;
    // False when a social-goods discount (kind 22) in force now refuses the
    // item; true when there is none.
    virtual bool checkSocialGoods(const ReceiptItem &item) const = 0;

    virtual void setSmartRound(bool on) = 0;
    // 1..100 hundredths; anything else is refused and nothing changes.
    virtual bool setRoundValue(int value) = 0;
    virtual int roundValue() const = 0;
    virtual CashCurrency changeRound() const = 0;
    virtual void clearChangeRound() = 0;
    // Reports the discounts applied to the receipt, then its change rounding,
    // into the receipt's document; false without a document.
    virtual bool reportDiscounts(DiscountInfoReceiver *document) const
    {
        (void)document;
        return false;
    }

private:
    BaseCheque *m_receipt;
};

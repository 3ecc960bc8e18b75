#pragma once

#include "discount/discountcollector.h"
#include "discount/linetable.h"
#include "discount/roundmultiple.h"
#include "receipt/discountengine.h"

#include <QSet>
#include <QVector>

namespace discount {

class AbstractDiscount;

// The discount engine of one receipt: the back office's discount list, the
// table of the receipt's lines, the collector that spreads every discount
// over them, the maximum-discount cap and the change rounding.
class Discount : public DiscountEngine
{
public:
    explicit Discount(BaseCheque *receipt);
    // Deletes the discounts it holds; a source engine has handed its own over.
    ~Discount() override;

    void addDiscount(AbstractDiscount *discount);
    void setMaxPercent(const PerCent &percent) { m_maxPercent = percent; }
    PerCent maxPercent() const { return m_maxPercent; }
    // Moves the source's discounts here (the source is left empty) and orders them.
    void setDiscounts(Discount &source);
    const QVector<AbstractDiscount *> &discounts() const { return m_discounts; }

    void process(const QDateTime &time, int position, bool applyChangeRound) override;
    void processAfterPayment(const QDateTime &time, bool applyChangeRound) override;
    bool offerCode(const QString &code, const QDateTime &time) override;

    void resetDiscounts() override;
    void clearExclusions() override { m_excludedIds.clear(); }
    void excludeDiscount(int id) override { m_excludedIds.insert(id); }

    CashCurrency collectedDiscountTotal() const override;
    QSet<QString> codeMaskPatterns() const override;
    QSet<qint64> appliedDiscountKeys() const override;
    QStringList discountTexts(bool appliedOnly) const override;
    QString lastTextOfDiscountKind(int kind) const override;
    bool checkSocialGoods(const ReceiptItem &item) const override;

    void setSmartRound(bool on) override { m_smartRound = on; }
    bool setRoundValue(int value) override;
    int roundValue() const override { return m_roundValue; }
    int roundMultiple() const { return m_roundMultiple.value(); }
    CashCurrency changeRound() const override { return m_changeRound; }
    void clearChangeRound() override { m_changeRound = CashCurrency(0); }
    bool reportDiscounts(DiscountInfoReceiver *document) const override;
    CashCurrency remainingRoom() const;

    const LineTable &lines() const { return m_lines; }

private:
    void assertThread() const;
    void addLine(int position);
    // The change rounding put on one position's price; false when it does not fit.
    bool roundPosition(int position, CashCurrency &given);

    QVector<AbstractDiscount *> m_discounts;
    LineTable m_lines;
    mutable DiscountCollector m_collector;
    PerCent m_maxPercent;
    bool m_noDiscounts = true;
    RoundMultiple m_roundMultiple{1};
    CashCurrency m_changeRound;
    int m_roundValue = 1;
    bool m_smartRound = false;
    QSet<int> m_excludedIds;
};

bool orderKeyLess(const AbstractDiscount *a, const AbstractDiscount *b);
bool tailKindLess(const AbstractDiscount *a, const AbstractDiscount *b);

} // namespace discount

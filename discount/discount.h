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
    void setMaxPercent(const PerCent &percent) { maxPercent_ = percent; }
    PerCent maxPercent() const { return maxPercent_; }
    // Moves the source's discounts here (the source is left empty) and orders them.
    void setDiscounts(Discount &source);
    const QVector<AbstractDiscount *> &discounts() const { return discounts_; }

    void process(const QDateTime &time, int position, bool applyChangeRound) override;
    void processAfterPayment(const QDateTime &time, bool applyChangeRound) override;
    bool offerCode(const QString &code, const QDateTime &time) override;

    void resetDiscounts() override;
    void clearExclusions() override { excludedIds_.clear(); }
    void excludeDiscount(int id) override { excludedIds_.insert(id); }

    CashCurrency collectedDiscountTotal() const override;
    QSet<QString> codeMaskPatterns() const override;
    QSet<qint64> appliedDiscountKeys() const override;
    QStringList discountTexts(bool appliedOnly) const override;
    QString lastTextOfDiscountKind(int kind) const override;
    bool checkSocialGoods(const ReceiptItem &item) const override;
    // The same verdict for a product before it becomes a line.
    bool socialCardAllows(const GoodsRecord &goods) const;

    void setSmartRound(bool on) override { smartRound_ = on; }
    bool setRoundValue(int value) override;
    int roundValue() const override { return roundValue_; }
    int roundMultiple() const { return roundMultiple_.value(); }
    CashCurrency changeRound() const override { return changeRound_; }
    void clearChangeRound() override { changeRound_ = CashCurrency(0); }
    bool reportDiscounts(DiscountInfoReceiver *document) const override;
    CashCurrency remainingRoom() const;

    const LineTable &lines() const { return lines_; }

private:
    void assertThread() const;
    void addLine(int position);
    // The change rounding put on one position's price; false when it does not fit.
    bool roundPosition(int position, CashCurrency &given);

    QVector<AbstractDiscount *> discounts_;
    LineTable lines_;
    mutable DiscountCollector collector_;
    PerCent maxPercent_;
    bool noDiscounts_ = true;
    RoundMultiple roundMultiple_{1};
    CashCurrency changeRound_;
    int roundValue_ = 1;
    bool smartRound_ = false;
    QSet<int> excludedIds_;
};

bool orderKeyLess(const AbstractDiscount *a, const AbstractDiscount *b);
bool tailKindLess(const AbstractDiscount *a, const AbstractDiscount *b);

} // namespace discount

#pragma once

#include "receipt/discountengine.h"

// The engine a receipt runs while no discounts are installed: it takes no
// code and puts no discount on any line, but like the full engine it hands
// (empty) shares back after every run, so the receipt's lines and printed
// view are rebuilt the same way.
class NoDiscountEngine : public DiscountEngine
{
public:
    explicit NoDiscountEngine(BaseCheque *receipt);

    void process(const QDateTime &time, int position, bool applyChangeRound) override;
    void processAfterPayment(const QDateTime &time, bool applyChangeRound) override;
    bool offerCode(const QString &code, const QDateTime &time) override;

    void resetDiscounts() override;
    void resetShares() override;
    void clearExclusions() override;
    void excludeDiscount(int id) override;

    CashCurrency collectedDiscountTotal() const override;
    QSet<QString> codePatterns() const override;
    QSet<qint64> appliedDiscountKeys() const override;
    QStringList cards(bool used) const override;
    QString lastTextOfDiscountKind(int kind) const override;
    bool socialCardAllows(const GoodsRecord &goods) const override;

    void setUseSmartRound(bool on) override;
    bool setRoundValue(const CashCurrency &value) override;
    CashCurrency changeRoundAmount() const override;
    void clearChangeRound() override;
    // No discounts to report: only the change rounding.
    void addDocumentInfo(DiscountInfoReceiver *document) const override;

    // The configured value and the rounding step derived from it.
    CashCurrency roundValue() const { return m_roundValue; }
    int roundStep() const { return m_roundStep; }
    bool useSmartRound() const { return m_smartRound; }
    // Number of runs so far (each one handed shares back).
    int runCount() const { return m_runs; }

private:
    CashCurrency m_roundValue{1};
    int m_roundStep = 1;
    bool m_smartRound = false;
    int m_runs = 0;
};

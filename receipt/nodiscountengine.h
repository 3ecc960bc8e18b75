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
    void clearExclusions() override;
    void excludeDiscount(int id) override;

    CashCurrency collectedDiscountTotal() const override;
    QSet<QString> codeMaskPatterns() const override;
    QSet<qint64> appliedDiscountKeys() const override;
    QStringList discountTexts(bool appliedOnly) const override;
    QString lastTextOfDiscountKind(int kind) const override;
    bool checkSocialGoods(const ReceiptItem &item) const override;

    void setSmartRound(bool on) override;
    bool setRoundValue(int value) override;
    int roundValue() const override { return m_roundValue; }
    CashCurrency changeRound() const override;
    void clearChangeRound() override;
    // No discounts to report: only the change rounding.
    bool reportDiscounts(DiscountInfoReceiver *document) const override;

    // The rounding step derived from the configured value.
    int roundStep() const { return m_roundStep; }
    bool useSmartRound() const { return m_smartRound; }
    // Number of runs so far (each one handed shares back).
    int runCount() const { return m_runs; }

private:
    int m_roundValue = 1;
    int m_roundStep = 1;
    bool m_smartRound = false;
    int m_runs = 0;
};

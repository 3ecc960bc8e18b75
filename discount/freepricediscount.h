#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"

#include <QHash>
#include <QStringList>

namespace discount {

struct FreePriceLimit
{
    CashCurrency minimumUnitPrice;
    PerCent maximumPercent;
};

// Free-price labels of weighed goods: the label carries goods code, weight
// and the price asked; within the limits the goods are registered with that
// weight and the new line gets the difference to the nominal value.
class FreePriceDiscount : public AbstractDiscount
{
public:
    FreePriceDiscount() : AbstractDiscount(FreePriceType) {}

    bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now) override;
    void reset() override;
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    void addLabelTemplate(const QString &labelTemplate);
    // A record's label code: kept as a template, and as a goods code mask with
    // every label letter a digit. Empty codes are skipped.
    void addFreePriceCode(const QString &code, int value);
    void addFreePriceLimit(const QString &code, const CashCurrency &minimumUnitPrice, const PerCent &maximumPercent);
    const QStringList &templates() const { return labelTemplates; }
    const QHash<QString, FreePriceLimit> &limits() const { return freePriceLimits; }

    struct Label
    {
        QString code;
        CashQuantity weight;
        CashCurrency price;
    };
    // One template against a code; false when it does not parse.
    static bool parseLabel(const QString &labelTemplate, const QString &code, Label &label);

private:
    void clearPending();

    QStringList labelTemplates;
    QHash<QString, FreePriceLimit> freePriceLimits;
    LineAmounts lineAmounts;
    int pendingPosition = -1;
    QString pendingCode;
    CashQuantity pendingQuantity;
    CashCurrency pendingAmount;
};

} // namespace discount

#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "reportsystem/fields/docadditionalinfo.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// What a discount engine reports into a receipt's document: one
// addDiscountInfo per discount and cooperation number, then one
// addDiscountDescription per discount, then the change rounding.
class DiscountInfoReceiver
{
public:
    virtual ~DiscountInfoReceiver() = default;
    virtual void addDiscountInfo(int cooperation, const QString &keyCode, const CashCurrency &amount,
                                 const CashQuantity &quantity, int index, bool entire, const QDateTime &time) = 0;
    virtual void addDiscountDescription(int type, int index, const QString &name, const QStringList &cards,
                                        const QList<DocAdditionalInfo> &additionalInfos) = 0;
    virtual void setChangeRound(const CashCurrency &amount) = 0;
};

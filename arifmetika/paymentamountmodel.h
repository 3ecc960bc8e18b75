#pragma once

#include "core/onerowmodel.h"

namespace arifmetika {

class PaymentAmount;

// One row of the amount entry's texts and sums for the pages' mappers.
class PaymentAmountModel : public OneRowModel
{
    Q_OBJECT

public:
    enum Column {
        ProviderName = 0,
        CategoryName = 1,
        AccountLabel = 2,
        AccountNumber = 3,
        Change = 4,
        Credited = 5,
        FeeDescription = 6,
        Fee = 7,
        Caption = 8,
        Current = 9,
        Remaining = 10,
        Spare = 11,
        Extended = 12,
        ColumnCount = 13,
    };

    explicit PaymentAmountModel(PaymentAmount *entry, QObject *parent = nullptr);

protected:
    QVariant columnValue(int column) const override;

private:
    PaymentAmount *entry;
};

} // namespace arifmetika

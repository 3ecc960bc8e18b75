#pragma once

#include "core/onerowmodel.h"

namespace loymax {

class DataSource;

// The Loymax dialogue's values as one row of 12 columns for the amount
// page's mapper.
class DataModel : public OneRowModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 1,
        CardHolder = 2,
        ChequeSum = 3,
        DiscountSum = 4,
        SumWithDiscount = 5,
        Balance = 6,
        AvailableAmount = 7,
        BonusAmount = 8,
        FirstText = 9,
        SecondText = 10,
        EntryEnabled = 11,
        ColumnCount = 12
    };

    explicit DataModel(DataSource *source);

protected:
    QVariant columnValue(int column) const override;

private:
    DataSource *m_source;
};

} // namespace loymax

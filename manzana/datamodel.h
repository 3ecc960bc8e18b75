#pragma once

#include "core/onerowmodel.h"

namespace manzana {

class DataSource;

// The dialogue's values as one row of 26 columns for the screens' mappers.
class DataModel : public OneRowModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 0, FirstName, MiddleName, LastName, FullName, Age, HolderLine, PersonalMessage,
        ChequeMessage, CashierMessage, ChequeSumm, ChequeDiscount, SummDiscounted, ChequeCardBalance,
        ActiveBalance, WriteoffBonus, ChargedBonus, AvailablePayment, BonusAmount, Final, Busy, EntryEnabled,
        BalanceCardBalance, StatusActiveBalance, WriteoffStatusBonus, ChargedStatusBonus, ColumnCount
    };

    DataModel(DataSource *source, QObject *parent);

protected:
    QVariant columnValue(int column) const override;

private:
    DataSource *m_source;
};

} // namespace manzana

#pragma once

#include <QAbstractItemModel>

namespace manzana {

class DataSource;

// The dialogue's values as one row of 26 columns for the screens' mappers.
class DataModel : public QAbstractItemModel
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

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Announces a changed column; the value itself lives in the data source.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void resetAll();

private:
    DataSource *m_source;
};

} // namespace manzana

#pragma once

#include <QAbstractItemModel>

namespace loymax {

class DataSource;

// The Loymax dialogue's values as one row of 12 columns for the amount
// page's mapper.
class DataModel : public QAbstractItemModel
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

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Announces a changed cell; the value itself lives in the data source.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void resetAll();

private:
    DataSource *m_source;
};

} // namespace loymax

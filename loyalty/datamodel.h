#pragma once

#include <QAbstractItemModel>
#include <QPointer>

namespace loyalty {

class DataSource;

// The one-row model between the loyalty DataSource and the amount page.
class DataModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 0,
        Amount = 3,
        DiscountAmount = 4,
        ChequeAmount = 5,
        Balance = 6,
        AvailableAmount = 7,
        PayAmount = 8,
        ChequeText = 9,
        EntryEnabled = 11,
        ColumnCount = 12
    };

    DataModel(DataSource *source, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stores nothing: announces the column's change.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A reset of the whole row.
    void invalidate();

private:
    QPointer<DataSource> m_source;
};

} // namespace loyalty

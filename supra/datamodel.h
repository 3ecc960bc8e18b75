#pragma once

#include <QAbstractItemModel>

namespace supra {

class DataSource;

// The Supra dialogue's values as one row for the amount page's mapper.
class DataModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 0,
        MaskedCardNumber,
        LastFour,
        Sum,
        Balance,
        MaxPayable,
        AuthCode,
        PointsAmount,
        AmountEnabled,
        ColumnCount
    };

    explicit DataModel(DataSource *source, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Only announces the cell's change; the value lives in the data source.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A reset of the whole model (the mapper loses its row).
    void invalidate();

private:
    DataSource *m_source;
};

} // namespace supra

#include "manzana/datamodel.h"

#include "manzana/datasource.h"

namespace manzana {

DataModel::DataModel(DataSource *source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
{
}

int DataModel::rowCount(const QModelIndex &) const { return 1; }
int DataModel::columnCount(const QModelIndex &) const { return ColumnCount; }

QModelIndex DataModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex DataModel::parent(const QModelIndex &) const { return QModelIndex(); }

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_source->columnValue(index.column());
    return QVariant();
}

bool DataModel::setData(const QModelIndex &index, const QVariant &, int)
{
    emit dataChanged(index, index);
    return true;
}

void DataModel::resetAll()
{
    beginResetModel();
    endResetModel();
}

} // namespace manzana

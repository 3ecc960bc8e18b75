#include "supra/datamodel.h"

#include "supra/datasource.h"

namespace supra {

DataModel::DataModel(DataSource *source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
{
}

QModelIndex DataModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex DataModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int DataModel::rowCount(const QModelIndex &) const
{
    return 1;
}

int DataModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const DataSource &d = *m_source;
    switch (index.column()) {
    case CardNumber: return d.cardNumber();
    case MaskedCardNumber: return d.maskedCardNumber();
    case LastFour: return d.lastFour();
    case Sum: return d.sum().toString();
    case Balance: return d.balance().toString();
    case MaxPayable: return d.maxPayable().toString();
    case AuthCode: return d.authCode();
    case PointsAmount: return d.currentAmount().toString();
    case AmountEnabled: return !d.isPaid();
    default: return QVariant();
    }
}

bool DataModel::setData(const QModelIndex &index, const QVariant &, int)
{
    emit dataChanged(index, index);
    return true;
}

void DataModel::invalidate()
{
    beginResetModel();
    endResetModel();
}

} // namespace supra

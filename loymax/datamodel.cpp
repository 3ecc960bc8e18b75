#include "loymax/datamodel.h"

#include "loymax/datasource.h"

namespace loymax {

DataModel::DataModel(DataSource *source)
    : QAbstractItemModel(source)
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
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case CardHolder: return m_source->cardHolder();
    case ChequeSum: return m_source->chequeSum().toString();
    case DiscountSum: return m_source->discountSum().toString();
    case SumWithDiscount: return m_source->sumWithDiscount().toString();
    case Balance: return m_source->balance().toString();
    case AvailableAmount: return m_source->availableAmount().toString();
    case BonusAmount: return m_source->bonusAmount().toString();
    case FirstText: return m_source->firstText();
    case SecondText: return m_source->secondText();
    case EntryEnabled: return !m_source->isPaymentDone();
    default: return QVariant();
    }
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

} // namespace loymax

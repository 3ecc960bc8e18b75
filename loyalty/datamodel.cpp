#include "loyalty/datamodel.h"

#include "loyalty/datasource.h"

namespace loyalty {

namespace {
constexpr int kRightVCenter = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

DataModel::DataModel(DataSource *source, QObject *parent)
    : QAbstractItemModel(parent)
    , m_source(source)
{
}

QModelIndex DataModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row != 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex DataModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int DataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int DataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return kRightVCenter;
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !m_source)
        return QVariant();
    const DataSource &s = *m_source;
    switch (index.column()) {
    case Amount: return s.amount().toString();
    case DiscountAmount: return s.discountAmount().toString();
    case ChequeAmount: return s.chequeAmount().toString();
    case Balance: return s.balance().toString();
    case AvailableAmount: return s.availableAmount().toString();
    case PayAmount: return s.currentAmount().toString();
    case ChequeText: return s.chequeText();
    case EntryEnabled: return !s.isPaymentApplied();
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

} // namespace loyalty

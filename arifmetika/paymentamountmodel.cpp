#include "arifmetika/paymentamountmodel.h"

#include "arifmetika/paymentamount.h"

namespace arifmetika {

PaymentAmountModel::PaymentAmountModel(PaymentAmount *e, QObject *parent) : QAbstractItemModel(parent), entry(e) {}

QModelIndex PaymentAmountModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex PaymentAmountModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int PaymentAmountModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int PaymentAmountModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PaymentAmountModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || !entry)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (index.column()) {
    case ProviderName:
        return entry->providerName();
    case CategoryName:
        return entry->categoryName();
    case AccountLabel:
        return entry->accountLabel();
    case AccountNumber:
        return entry->accountNumber();
    case Change:
        return entry->changeAmount().toString();
    case Credited:
        return entry->creditedAmount().toString();
    case FeeDescription:
        return tr("Комиссия: %1").arg(entry->feeDescription());
    case Fee:
        return entry->feeAmount().toString();
    case Caption:
        return entry->caption();
    case Current:
        return entry->currentAmount().toString();
    case Remaining:
        return entry->remainingAmount().toString();
    case Spare:
        return QString();
    case Extended:
        return entry->isExtended();
    default:
        return QVariant();
    }
}

bool PaymentAmountModel::setData(const QModelIndex &index, const QVariant &, int)
{
    emit dataChanged(index, index);
    return true;
}

void PaymentAmountModel::reset()
{
    beginResetModel();
    endResetModel();
}

} // namespace arifmetika

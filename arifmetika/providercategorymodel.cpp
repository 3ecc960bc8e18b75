/*
 * Presents the storage's categories as a one-column table and sorts them by id in a proxy. The
 * model holds no rows of its own: each call asks the storage, which must outlive it; without a
 * storage the table is empty.
 */
#include "arifmetika/providercategorymodel.h"

#include "arifmetika/storage.h"

namespace arifmetika {

ProviderCategoryModel::ProviderCategoryModel(const Storage *s, QObject *parent) : QAbstractTableModel(parent), storage(s)
{
}

int ProviderCategoryModel::rowCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !storage) ? 0 : storage->categoryCount();
}

int ProviderCategoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ProviderCategoryModel::data(const QModelIndex &index, int role) const
{
    // The row is checked again because the list may already be shorter while views still hold
    // indexes from before reset().
    if (!storage || !index.isValid() || index.row() >= storage->categoryCount())
        return QVariant();
    if (role == ROLE_CATEGORY_ID)
        return storage->categoryAt(index.row()).id;
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == 0)
        return storage->categoryAt(index.row()).description;
    return QVariant();
}

QVariant ProviderCategoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return tr("Категория");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ProviderCategoryModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags;
}

void ProviderCategoryModel::reset()
{
    // The storage has changed its list by now, so nothing stands between the two calls; they make
    // views drop their indexes and count again.
    beginResetModel();
    endResetModel();
}

bool ProviderCategoryProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Compared as numbers, "2" sorts before "10"; as text it would come after.
    const int role = ProviderCategoryModel::ROLE_CATEGORY_ID;
    // An id that is not a number counts as 0.
    return sourceModel()->data(left, role).toString().toInt() < sourceModel()->data(right, role).toString().toInt();
}

} // namespace arifmetika

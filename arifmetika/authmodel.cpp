/*
 * Shows the prompts of an AuthMethodList as a flat, single-column model. It stores no rows of its
 * own and asks the list on each call, so the list must outlive it and announce its changes.
 */
#include "arifmetika/authmodel.h"

#include "arifmetika/authmethodlist.h"

namespace arifmetika {

AuthModel::AuthModel(const AuthMethodList *list, QObject *parent)
    : QAbstractItemModel(parent)
    , m_list(list)
{
}

int AuthModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_list)
        return 0;
    return m_list->count();
}

int AuthModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QModelIndex AuthModel::index(int row, int column, const QModelIndex &) const
{
    // The row is not checked here; data() answers an index outside the list with an empty value.
    return createIndex(row, column);
}

QModelIndex AuthModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

QVariant AuthModel::data(const QModelIndex &index, int role) const
{
    if (!m_list || index.model() != this || index.row() < 0 || index.row() >= m_list->count() || index.column() < 0)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_list->promptAt(index.row());
}

} // namespace arifmetika

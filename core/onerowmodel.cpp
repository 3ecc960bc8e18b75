/*
 * Presents a flat model of one row whose cells come from the subclass's columnValue. Reads pass
 * through data, while setData and resetRow only send signals that make attached views and mappers
 * read again.
 */
#include "core/onerowmodel.h"

OneRowModel::OneRowModel(int columns, QObject *parent)
    : QAbstractItemModel(parent)
    , m_columns(columns)
{
}

QModelIndex OneRowModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex OneRowModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int OneRowModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has a row; a cell reports no children, which keeps the model flat.
    return parent.isValid() ? 0 : 1;
}

int OneRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant OneRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return columnValue(index.column());
    return QVariant();
}

bool OneRowModel::setData(const QModelIndex &index, const QVariant &, int)
{
    emit dataChanged(index, index);
    return true;
}

void OneRowModel::resetRow()
{
    beginResetModel();
    endResetModel();
}

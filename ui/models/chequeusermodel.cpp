/*
 * Offers the cashier's rights title and name as one table row, read through the pointers given to
 * setSources. No copy is kept, so both objects must stay alive while set, and reset has to follow
 * a change for views to read again.
 */
#include "ui/models/chequeusermodel.h"

#include "core/cashierrecord.h"

ChequeUserModel::ChequeUserModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ChequeUserModel::setSources(const CashierRecord *cashier, const QString *rightsTitle)
{
    m_cashier = cashier;
    m_rightsTitle = rightsTitle;
}

void ChequeUserModel::reset()
{
    beginResetModel();
    endResetModel();
}

int ChequeUserModel::rowCount(const QModelIndex &) const
{
    return 1;
}

int ChequeUserModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ChequeUserModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Each pointer is tested on its own: without a title the name still shows, and the other way
    // round.
    if (index.column() == RightsTitle && m_rightsTitle)
        return *m_rightsTitle;
    if (index.column() == Name && m_cashier)
        return m_cashier->name;
    return QVariant();
}

QVariant ChequeUserModel::headerData(int, Qt::Orientation, int) const
{
    // Replaces the base class's default headings, which are section numbers.
    return QVariant();
}

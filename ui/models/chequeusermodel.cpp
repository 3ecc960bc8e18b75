#include "ui/models/chequeusermodel.h"

#include "core/cashiersession.h"

ChequeUserModel::ChequeUserModel(QObject *parent)
    : KeywordTableModel({QStringLiteral("name"), QStringLiteral("login")}, parent)
{
}

void ChequeUserModel::setSources(const CashierSession *cashier, const QString *loginText)
{
    beginResetModel();
    m_cashier = cashier;
    m_login = loginText;
    endResetModel();
}

int ChequeUserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ChequeUserModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() != 0)
        return QVariant();
    const QString keyword = keywordOf(index.column());
    if (keyword == QLatin1String("name"))
        return m_cashier ? m_cashier->cashier().name : QString();
    if (keyword == QLatin1String("login"))
        return m_login ? *m_login : QString();
    return QVariant();
}

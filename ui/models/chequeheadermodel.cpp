#include "ui/models/chequeheadermodel.h"

#include "receipt/receipt.h"
#include "receipt/scannedcode.h"

ChequeHeaderModel::ChequeHeaderModel(QObject *parent)
    : KeywordTableModel({QStringLiteral("code"), QStringLiteral("qty"), QStringLiteral("info"),
                         QStringLiteral("total"), QStringLiteral("count")},
                        parent)
{
}

void ChequeHeaderModel::setSources(const Receipt *receipt, const CashQuantity *pendingQuantity,
                                   const ScannedCode *currentCode, const QString *infoText)
{
    beginResetModel();
    m_receipt = receipt;
    m_quantity = pendingQuantity;
    m_code = currentCode;
    m_info = infoText;
    endResetModel();
}

int ChequeHeaderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ChequeHeaderModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() != 0)
        return QVariant();
    const QString keyword = keywordOf(index.column());
    if (keyword == QLatin1String("code"))
        return m_code ? m_code->text() : QString();
    if (keyword == QLatin1String("qty"))
        return m_quantity ? m_quantity->toString() : QString();
    if (keyword == QLatin1String("info"))
        return m_info ? *m_info : QString();
    if (keyword == QLatin1String("total"))
        return m_receipt ? m_receipt->receiptTotal(0).toString() : QString();
    if (keyword == QLatin1String("count"))
        return m_receipt ? m_receipt->itemCount() : 0;
    return QVariant();
}

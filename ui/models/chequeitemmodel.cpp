#include "ui/models/chequeitemmodel.h"

#include "receipt/receipt.h"

ChequeItemModel::ChequeItemModel(QObject *parent)
    : KeywordTableModel({QStringLiteral("num"), QStringLiteral("code"), QStringLiteral("bar"), QStringLiteral("name"),
                         QStringLiteral("qty"), QStringLiteral("price"), QStringLiteral("sum"),
                         QStringLiteral("discount")},
                        parent)
{
}

void ChequeItemModel::setReceipt(const Receipt *receipt)
{
    beginResetModel();
    m_receipt = receipt;
    endResetModel();
}

int ChequeItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_receipt ? 0 : m_receipt->items().size();
}

QVariant ChequeItemModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !m_receipt || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const ReceiptItem &item = m_receipt->items().at(index.row());
    const QString keyword = keywordOf(index.column());
    if (keyword == QLatin1String("num"))
        return index.row() + 1;
    if (keyword == QLatin1String("code"))
        return item.goods.code;
    if (keyword == QLatin1String("bar"))
        return item.barcode;
    if (keyword == QLatin1String("name"))
        return item.goods.name;
    if (keyword == QLatin1String("qty"))
        return item.quantity.toString();
    if (keyword == QLatin1String("price"))
        return item.goods.price.toString();
    if (keyword == QLatin1String("sum"))
        return item.amount.toString();
    if (keyword == QLatin1String("discount"))
        return item.sum(itemsums::discount()).toString();
    return QVariant();
}

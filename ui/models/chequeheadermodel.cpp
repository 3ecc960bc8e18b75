/*
 * Offers the running values of a receipt as a single table row, read through pointers that
 * setSources stores. Nothing is cached, so data returns what the sources hold at the moment of the
 * call. The sources must outlive their use here, and reset has to follow a change for attached
 * views to read again.
 */
#include "ui/models/chequeheadermodel.h"

#include "receipt/receipt.h"
#include "receipt/scannedcode.h"

ChequeHeaderModel::ChequeHeaderModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ChequeHeaderModel::setSources(const Receipt *receipt, const CashQuantity *pendingQuantity,
                                   const ScannedCode *currentCode, const QString *infoText)
{
    // No signal is sent here; call reset afterwards.
    m_receipt = receipt;
    m_quantity = pendingQuantity;
    m_code = currentCode;
    m_info = infoText;
}

void ChequeHeaderModel::reset()
{
    beginResetModel();
    endResetModel();
}

int ChequeHeaderModel::rowCount(const QModelIndex &) const
{
    return 1;
}

int ChequeHeaderModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ChequeHeaderModel::data(const QModelIndex &index, int role) const
{
    // Without a receipt the whole row is blank, even the columns that do not read it. The other
    // three sources may be null one by one, and then just their own column is blank.
    if (!m_receipt || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    switch (index.column()) {
    case Code: return m_code ? QVariant(m_code->text()) : QVariant();
    case Info: return m_info ? QVariant(*m_info) : QVariant();
    case PendingQuantity: return m_quantity ? QVariant(m_quantity->toString()) : QVariant();
    case Subtotal: return m_receipt->sectionTotal(0).toString();
    case Discount: return m_receipt->receiptDiscount().toString();
    case Total: return m_receipt->receiptTotal(0).toString();
    case DocumentType: return m_receipt->documentTypeName();
    default: return QVariant();
    }
}

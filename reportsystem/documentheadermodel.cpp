#include "reportsystem/documentheadermodel.h"

DocumentHeaderModel::DocumentHeaderModel(const QVector<DocumentHeader> *headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void DocumentHeaderModel::reset()
{
    beginResetModel();
    endResetModel();
}

int DocumentHeaderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_headers->size();
}

int DocumentHeaderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant DocumentHeaderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_headers->size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const DocumentHeader &h = m_headers->at(index.row());
    switch (index.column()) {
    case DATE:
        return h.timeStamp.toString(QStringLiteral("dd.MM.yy"));
    case TIME:
        return h.timeStamp.toString(QStringLiteral("hh:mm:ss"));
    case DATETIME:
        return h.timeStamp.toString(QStringLiteral("dd.MM.yy hh:mm:ss"));
    case TYPE:
        return h.typeText();
    case SHIFT:
        return h.shiftId;
    case CASH:
        return h.cashNumber;
    case NUMBER:
        return h.documentNumber;
    case ECR:
        return h.cashRegister;
    case DOCSTATUS:
        return h.cancelled ? tr("АННУЛИРОВАН") : tr("ЗАКРЫТ");
    case SHORTSTATUS:
        return h.cancelled ? tr("АНН") : tr("ЗАКР");
    case REFERENCE:
        return h.reference;
    case VERSION:
        return h.version;
    case SUBTOTAL:
        return h.subTotal.toString();
    case DISCOUNT:
        return h.discount.toString();
    case TOTAL:
        return h.total().toString();
    default:
        return QVariant();
    }
}

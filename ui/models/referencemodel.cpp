#include "ui/models/referencemodel.h"

ReferenceModel::ReferenceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ReferenceModel::setResultList(const QList<ProductMatch> *results)
{
    beginResetModel();
    m_results = results;
    endResetModel();
}

void ReferenceModel::reset()
{
    beginResetModel();
    endResetModel();
}

int ReferenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_results ? 0 : m_results->size();
}

int ReferenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReferenceModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const GoodsRecord &goods = m_results->at(index.row()).goods;
    switch (index.column()) {
    case KeyCode: return goods.code;
    case Description: return goods.name;
    case UnitPrice: return goods.price.toString();
    default: return QVariant();
    }
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case KeyCode: return tr("Код");
        case Description: return tr("Наименование");
        case UnitPrice: return tr("Цена");
        default: break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

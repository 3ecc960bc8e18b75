#include "ui/models/referencemodel.h"

ReferenceModel::ReferenceModel(QObject *parent)
    : KeywordTableModel({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("price")}, parent)
{
}

void ReferenceModel::setResultList(const QList<ProductMatch> *results)
{
    beginResetModel();
    m_results = results;
    endResetModel();
}

int ReferenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_results ? 0 : m_results->size();
}

QVariant ReferenceModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const GoodsRecord &goods = m_results->at(index.row()).goods;
    const QString keyword = keywordOf(index.column());
    if (keyword == QLatin1String("code"))
        return goods.code;
    if (keyword == QLatin1String("name"))
        return goods.name;
    if (keyword == QLatin1String("price"))
        return goods.price.toString();
    return QVariant();
}

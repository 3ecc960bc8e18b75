#include "core/columnproxymodel.h"

#include "core/configfile.h"

ColumnProxyModel::ColumnProxyModel(const QVector<Keyword> &keywords, const QStringList &defaultKeywords,
                                   QObject *parent)
    : QAbstractProxyModel(parent), m_keywords(keywords), m_defaultKeywords(defaultKeywords)
{
}

int ColumnProxyModel::addColumn(const QString &keyword, const QString &text)
{
    for (const Keyword &k : m_keywords) {
        if (k.keyword != keyword)
            continue;
        beginResetModel();
        const int shown = m_columns.size();
        m_shownToSource.insert(shown, k.sourceColumn);
        // A source column shown twice maps back to its later place.
        m_sourceToShown.insert(k.sourceColumn, shown);
        m_columns.append(ViewColumn{text, k.stretch, k.widthTemplate});
        endResetModel();
        break;
    }
    return m_columns.size();
}

void ColumnProxyModel::reset()
{
    beginResetModel();
    endResetModel();
}

void ColumnProxyModel::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    for (const QMetaObject::Connection &c : qAsConst(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    // A source reset must reach the views of the proxy too, or they keep
    // rows that are gone.
    if (source) {
        m_sourceConnections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                       &ColumnProxyModel::beginResetModel);
        m_sourceConnections << connect(source, &QAbstractItemModel::modelReset, this, &ColumnProxyModel::endResetModel);
        // Lines added, removed or changed reach them as such, so a view
        // repaints those lines only.
        m_sourceConnections << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                       [this](const QModelIndex &, int first, int last) {
                                           beginInsertRows(QModelIndex(), first, last);
                                       });
        m_sourceConnections << connect(source, &QAbstractItemModel::rowsInserted, this,
                                       &ColumnProxyModel::endInsertRows);
        m_sourceConnections << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                       [this](const QModelIndex &, int first, int last) {
                                           beginRemoveRows(QModelIndex(), first, last);
                                       });
        m_sourceConnections << connect(source, &QAbstractItemModel::rowsRemoved, this,
                                       &ColumnProxyModel::endRemoveRows);
        m_sourceConnections << connect(source, &QAbstractItemModel::dataChanged, this,
                                       [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                              const QVector<int> &roles) {
                                           if (!m_columns.isEmpty())
                                               emit dataChanged(index(topLeft.row(), 0),
                                                                index(bottomRight.row(), m_columns.size() - 1), roles);
                                       });
    }
    endResetModel();
}

QModelIndex ColumnProxyModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex ColumnProxyModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ColumnProxyModel::rowCount(const QModelIndex &parent) const
{
    if (!sourceModel())
        return 0;
    return sourceModel()->rowCount(mapToSource(parent));
}

int ColumnProxyModel::columnCount(const QModelIndex &) const
{
    return m_columns.size();
}

QVariant ColumnProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size()) {
        const QString &text = m_columns.at(section).text;
        if (!text.isEmpty())
            return text;
        if (sourceModel())
            return sourceModel()->headerData(m_shownToSource.value(section), Qt::Horizontal, Qt::DisplayRole);
    }
    return QAbstractProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags ColumnProxyModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QModelIndex ColumnProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!sourceModel() || !proxyIndex.isValid())
        return QModelIndex();
    const auto it = m_shownToSource.constFind(proxyIndex.column());
    if (it == m_shownToSource.constEnd())
        return QModelIndex();
    return sourceModel()->index(proxyIndex.row(), it.value());
}

QModelIndex ColumnProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    const auto it = m_sourceToShown.constFind(sourceIndex.column());
    if (it == m_sourceToShown.constEnd())
        return QModelIndex();
    return createIndex(sourceIndex.row(), it.value());
}

void addColumnsFromSettings(ConfigFile &config, const QString &section, ColumnProxyModel &proxy)
{
    if (!config.hasSection(section)) {
        for (const QString &keyword : proxy.defaultKeywords())
            proxy.addColumn(keyword, QString());
        return;
    }
    for (int n = 0; n <= 9; ++n) {
        const QStringList parts = config.getStringList(section, QStringLiteral("Field%1").arg(n), QString());
        if (parts.isEmpty())
            continue;
        proxy.addColumn(parts.at(0), parts.value(1));
    }
}

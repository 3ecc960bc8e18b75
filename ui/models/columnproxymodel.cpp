/*
 * Filters and retitles the columns of a KeywordTableModel. A source column is turned into its
 * keyword, which is then looked up in the list filled by addColumn.
 */
#include "ui/models/columnproxymodel.h"

#include "ui/models/keywordtablemodel.h"

ColumnProxyModel::ColumnProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void ColumnProxyModel::addColumn(const QString &keyword, const QString &title)
{
    beginResetModel();
    // Both lists grow together: the position of a keyword is also the position of its title, and
    // headerData relies on it.
    m_keywords.append(keyword);
    m_titles.append(title);
    endResetModel();
}

QString ColumnProxyModel::sourceKeyword(int sourceColumn) const
{
    auto *source = qobject_cast<const KeywordTableModel *>(sourceModel());
    // Another kind of source, or none, gives an empty keyword.
    return source ? source->keywordOf(sourceColumn) : QString();
}

bool ColumnProxyModel::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    return m_keywords.isEmpty() || m_keywords.contains(sourceKeyword(sourceColumn));
}

QVariant ColumnProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && !m_keywords.isEmpty()) {
        // Hidden columns shift the sections: if only source column 2 passes, it is section 0 here.
        // A keyword added twice takes its first title.
        const QModelIndex source = mapToSource(index(0, section));
        const int at = m_keywords.indexOf(sourceKeyword(source.isValid() ? source.column() : -1));
        if (at >= 0)
            return m_titles.at(at);
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

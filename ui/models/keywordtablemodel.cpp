/*
 * Supplies the column side of a keyword-named table; row count and cell data are left to
 * subclasses.
 */
#include "ui/models/keywordtablemodel.h"

KeywordTableModel::KeywordTableModel(const QStringList &keywords, QObject *parent)
    : QAbstractTableModel(parent), m_keywords(keywords)
{
}

int KeywordTableModel::columnCount(const QModelIndex &parent) const
{
    // Cells have no children, so below a valid parent there are no columns.
    return parent.isValid() ? 0 : m_keywords.size();
}

QVariant KeywordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section outside the list yields an empty string.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return keywordOf(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void KeywordTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

// Shows the columns of a keyword table model that were added by keyword,
// in the source's order, with the titles given; all of them when none was
// added.
class ColumnProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ColumnProxyModel(QObject *parent = nullptr);

    void addColumn(const QString &keyword, const QString &title);
    QStringList columnKeywords() const { return m_keywords; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;

private:
    QString sourceKeyword(int sourceColumn) const;

    QStringList m_keywords;
    QStringList m_titles;
};

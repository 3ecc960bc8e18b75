#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A table whose columns are named by keywords, so views pick columns by
// keyword from the settings.
class KeywordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    KeywordTableModel(const QStringList &keywords, QObject *parent);

    QString keywordOf(int column) const { return m_keywords.value(column); }
    int columnOf(const QString &keyword) const { return m_keywords.indexOf(keyword); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Tells the views that everything may have changed.
    void reset();

private:
    QStringList m_keywords;
};

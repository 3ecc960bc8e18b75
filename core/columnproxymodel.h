#pragma once

#include <QAbstractProxyModel>
#include <QMap>
#include <QStringList>
#include <QVector>

class ConfigFile;

// One shown column of a column-picking proxy: its configured header text
// (may be empty), its share of the spare width and a sample text whose width
// in the view's font is the column's base width.
struct ViewColumn
{
    QString text;
    int stretch = 1;
    QString widthTemplate;
};

// Shows the source columns that the settings name by keyword, in the order
// they were added; a column may be shown more than once. Each derived proxy
// brings its own keyword table and its default columns.
class ColumnProxyModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    struct Keyword
    {
        QString keyword;
        int sourceColumn;
        QString widthTemplate;
        int stretch;
    };

    // Keywords compare exactly (upper case).
    ColumnProxyModel(const QVector<Keyword> &keywords, const QStringList &defaultKeywords, QObject *parent);

    // An unknown keyword adds nothing. Returns the number of shown columns.
    int addColumn(const QString &keyword, const QString &text);
    QString columnText(int i) const { return m_columns.value(i).text; }
    int columnStretch(int i) const { return m_columns.value(i).stretch; }
    QString columnWidthTemplate(int i) const { return m_columns.value(i).widthTemplate; }
    // The source column shown at i; -1 when i is not a shown column.
    int sourceColumn(int i) const { return m_shownToSource.value(i, -1); }
    // The columns shown when the settings have no section for the view.
    QStringList defaultKeywords() const { return m_defaultKeywords; }

    // Tells the views that every row may have changed.
    void reset();

    void setSourceModel(QAbstractItemModel *source) override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

private:
    const QVector<Keyword> m_keywords;
    const QStringList m_defaultKeywords;
    QMap<int, int> m_shownToSource;
    QMap<int, int> m_sourceToShown;
    QVector<ViewColumn> m_columns;
    QVector<QMetaObject::Connection> m_sourceConnections;
};

// The columns of one view from its settings section: Field0 ... Field9, each
// "keyword[, header text[, ignored ...]]"; an empty field adds nothing. Only
// when the section is absent does the proxy get its default columns.
void addColumnsFromSettings(ConfigFile &config, const QString &section, ColumnProxyModel &proxy);

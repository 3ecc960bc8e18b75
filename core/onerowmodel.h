#pragma once

#include <QAbstractItemModel>

// A dialogue's values as the one row its pages' mappers read. The values
// live elsewhere (the dialogue's data source): setData only announces that
// a column changed, and resetRow makes every mapper read the row anew.
class OneRowModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    OneRowModel(int columns, QObject *parent);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display and edit roles give the column's value; every column is
    // right-aligned and vertically centred.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stores nothing: emits dataChanged for the index.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A reset of the whole row: a mapper loses its current row until moved.
    void resetRow();

protected:
    virtual QVariant columnValue(int column) const = 0;

private:
    int m_columns;
};

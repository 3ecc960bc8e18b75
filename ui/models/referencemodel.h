#pragma once

#include "receipt/goodscatalogue.h"

#include <QAbstractTableModel>
#include <QList>

// The engine's last goods reference result as a table of eight fixed
// columns. The list belongs to the engine; the model only reads it and
// emits nothing until the engine resets it after a search.
class ReferenceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { KeyCode, Description, UnitPrice, Flags, VatRate, SoldQty, SoldTotal, DscntTotal, ColumnCount };

    explicit ReferenceModel(QObject *parent = nullptr);

    // The engine's own list; read on every query. Emits nothing.
    void setResultList(const QList<ProductMatch> *results);
    // Tells the views that every row may have changed.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const QList<ProductMatch> *m_results = nullptr;
};

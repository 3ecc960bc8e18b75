#pragma once

#include "receipt/goodscatalogue.h"

#include <QAbstractTableModel>
#include <QList>

// The engine's last goods reference result: 0 code, 1 name, 2 price.
class ReferenceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { KeyCode, Description, UnitPrice, ColumnCount };

    explicit ReferenceModel(QObject *parent = nullptr);

    // The engine's own list; read on every query.
    void setResultList(const QList<ProductMatch> *results);
    // Tells the views that every row may have changed.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QList<ProductMatch> *m_results = nullptr;
};

#pragma once

#include "reportsystem/documentheader.h"

#include <QAbstractTableModel>
#include <QVector>

// The found documents' headers as fifteen columns of display texts, read in
// place from the search's vector; the search resets the model after each fill.
class DocumentHeaderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        DATE,
        TIME,
        DATETIME,
        TYPE,
        SHIFT,
        CASH,
        NUMBER,
        ECR,
        DOCSTATUS,
        SHORTSTATUS,
        REFERENCE,
        VERSION,
        SUBTOTAL,
        DISCOUNT,
        TOTAL,
        COLUMN_COUNT
    };

    // The headers are not owned and may be null.
    DocumentHeaderModel(const QVector<DocumentHeader> *headers, QObject *parent);

    // Called whenever the headers change.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QVector<DocumentHeader> *m_headers;
};

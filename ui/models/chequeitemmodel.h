#pragma once

#include "ui/models/keywordtablemodel.h"

class Receipt;

// The lines of the open receipt, one row per item in position order.
// Columns: "num", "code", "bar", "name", "qty", "price", "sum", "discount".
class ChequeItemModel : public KeywordTableModel
{
    Q_OBJECT

public:
    explicit ChequeItemModel(QObject *parent = nullptr);

    void setReceipt(const Receipt *receipt);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const Receipt *m_receipt = nullptr;
};

#pragma once

#include "ui/models/keywordtablemodel.h"

#include "core/cashquantity.h"
class Receipt;
class ScannedCode;

// One row of the values the receipt header shows: "code", "qty", "info",
// "total" and "count".
class ChequeHeaderModel : public KeywordTableModel
{
    Q_OBJECT

public:
    explicit ChequeHeaderModel(QObject *parent = nullptr);

    // The engine's own members; read on every query.
    void setSources(const Receipt *receipt, const CashQuantity *pendingQuantity, const ScannedCode *currentCode,
                    const QString *infoText);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const Receipt *m_receipt = nullptr;
    const CashQuantity *m_quantity = nullptr;
    const ScannedCode *m_code = nullptr;
    const QString *m_info = nullptr;
};

#pragma once

#include "core/cashquantity.h"

#include <QAbstractTableModel>

class Receipt;
class ScannedCode;

// One row of the running values of the receipt screen: 0 the code being
// entered, 1 the engine's info text (mode, "Не найден", the last code...),
// 2 the pending quantity, 3 the total, 4 the receipt discount, 5 the amount
// due, 6 the document type name. Nothing shows before the receipt is set.
class ChequeHeaderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Code, Info, PendingQuantity, Subtotal, Discount, Total, DocumentType, ColumnCount };

    explicit ChequeHeaderModel(QObject *parent = nullptr);

    // The engine's own members; read on every query, never owned.
    void setSources(const Receipt *receipt, const CashQuantity *pendingQuantity, const ScannedCode *currentCode,
                    const QString *infoText);
    // Tells the mappers to read the values again.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const Receipt *m_receipt = nullptr;
    const CashQuantity *m_quantity = nullptr;
    const ScannedCode *m_code = nullptr;
    const QString *m_info = nullptr;
};

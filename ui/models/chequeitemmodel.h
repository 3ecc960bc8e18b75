#pragma once

#include <QAbstractTableModel>

class Receipt;

// The lines of the open receipt in fourteen fixed columns: 0 code, 1 name,
// 2 price, 3 discounted price, 4 kind (weighed or piece), 5 quantity,
// 6 amount, 7 discounted amount, 8 VAT rate, 9 VAT amount, 10 discount,
// 11 barcode, 12 mark, 13 operation. Correction lines and the lines they
// correct get the alternate-base background.
class ChequeItemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        KeyCode,
        Description,
        UnitPrice,
        UnitPriceDiscounted,
        Flags,
        Quantity,
        Total,
        TotalDiscounted,
        VatRate,
        VatAmount,
        Discount,
        Barcode,
        Mark,
        Operation,
        ColumnCount
    };

    explicit ChequeItemModel(QObject *parent = nullptr);

    // The engine's receipt; read on every query, never owned.
    void setReceipt(const Receipt *receipt);
    // Tells the views that every line may have changed.
    void reset();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Receipt *m_receipt = nullptr;
};

#pragma once

#include <QAbstractTableModel>
#include <QVector>

class Receipt;
class ReceiptItem;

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

    // The engine's receipt; read on every query, never owned. The model has
    // as many lines as its views were last told of.
    void setReceipt(const Receipt *receipt);
    // Tells the views that every line may have changed.
    void reset();
    // Tells the views what changed since they were last told: the lines
    // whose shown values changed and the lines added at the end. With fewer
    // lines than before, a reset. A view told of one new line lays out and
    // paints that line, not every line a reset makes it look at again.
    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // What a line's cells are shown from.
    struct ShownLine
    {
        QString code, name, barcode, exciseMark, productMark;
        qint64 price = 0, fixedPrice = 0, amount = 0, discount = 0, changeRound = 0, quantity = 0, vatRate = 0;
        int flags = 0;
        int goodsFlags = 0;

        static ShownLine of(const ReceiptItem &item);
        // Read in place: a refresh compares every line.
        bool shows(const ReceiptItem &item) const;
    };

    // The lines as the receipt holds them now.
    QVector<ShownLine> currentLines() const;

    const Receipt *m_receipt = nullptr;
    QVector<ShownLine> m_shown;
};

#pragma once

#include <QAbstractItemModel>

namespace arifmetika {

class PaymentAmount;

// One row of the amount entry's texts and sums for the pages' mappers.
class PaymentAmountModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column {
        ProviderName = 0,
        CategoryName = 1,
        AccountLabel = 2,
        AccountNumber = 3,
        Change = 4,
        Credited = 5,
        FeeDescription = 6,
        Fee = 7,
        Caption = 8,
        Current = 9,
        Remaining = 10,
        Spare = 11,
        Extended = 12,
        ColumnCount = 13,
    };

    explicit PaymentAmountModel(PaymentAmount *entry, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Stores nothing: announces a changed value of the entry.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Every mapper reloads after this (its current row is lost).
    void reset();

private:
    PaymentAmount *entry;
};

} // namespace arifmetika

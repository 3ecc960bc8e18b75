#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/safestorage.h"

#include <QHash>
#include <QVector>

class ReceiptItem;

// What a Z-report document takes from the sales table.
class SalesInfoReceiver
{
public:
    virtual ~SalesInfoReceiver() = default;
    virtual void addSalesInfo(const QString &goodsCode, const CashCurrency &sum, const CashQuantity &quantity) = 0;
};

// The day's sales per goods code, kept as a checked record and saved after
// every receipt. Emptied only when a new day's shift starts.
class SalesStorage : public SafeStorage
{
    Q_OBJECT
public:
    static constexpr quint16 kVersion = 1;

    struct Entry
    {
        CashQuantity quantity;
        CashCurrency sum;
    };

    explicit SalesStorage(QObject *parent = nullptr);

    // Adds a finished receipt (a correction line subtracts) and saves once.
    bool addItems(const QVector<ReceiptItem> &items);
    // One sales element per entry, in code order.
    void fillSalesInfo(SalesInfoReceiver &document) const;
    // Running total, then per entry (code order) code, quantity, sum and 0.
    void writeReport(QDataStream &out) const;

    bool clear() override;
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override;
    void writePayload(QDataStream &file, QDataStream &digest) override;

    const QHash<QString, Entry> &table() const { return m_table; }
    CashCurrency total() const { return m_total; }

private:
    QStringList sortedCodes() const;

    QHash<QString, Entry> m_table;
    CashCurrency m_total;
};

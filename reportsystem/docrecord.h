#pragma once

#include "core/cashcurrency.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

// An ordered set of document fields: each key is both the XML attribute and
// the report server's key. Setting a key again replaces its value in place.
class DocRecord
{
public:
    void set(const QString &key, const QVariant &value);
    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // A money field (stored as CashCurrency); 0 when absent or not money.
    CashCurrency money(const QString &key) const;
    const QVector<QPair<QString, QVariant>> &fields() const { return m_fields; }

private:
    QVector<QPair<QString, QVariant>> m_fields;
};

// A goods line of a receipt document.
class DocReceiptItem : public DocRecord
{
};

// A service-payment line of a receipt document.
class ReceiptService : public DocRecord
{
};

// A payment entry of a receipt or report document.
class DocPayment : public DocRecord
{
public:
    // "name", "amt", "count", "idx", "sectionid", and empty "payref",
    // "receipt", "authcode" and "card".
    static DocPayment entry(const QString &name, const CashCurrency &amount, int count, int index, int sectionId);
};

// A user entry: "name", "cat", "time", "sc", "void".
class DocumentUser : public DocRecord
{
};

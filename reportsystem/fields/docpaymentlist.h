#pragma once

#include "reportsystem/fields/docpaymententry.h"

#include <QVector>

// The payments of a document under one name ("payments", "salespayments",
// "refundpayments"): the XML element of the list and the BSON key of its
// array. Entries stay in the order they were added.
class DocPaymentList
{
public:
    explicit DocPaymentList(const QString &name);

    QString listName() const { return m_name; }
    void addPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId,
                    const QString &paymentReference, const QString &customerReceipt, const QString &authCode,
                    const QString &cardNumber);
    int count() const { return m_entries.size(); }
    // Outside 0 to count - 1: the empty text, 0 and 0.
    QString nameAt(int i) const;
    CashCurrency amountAt(int i) const;
    int indexAt(int i) const;
    const QVector<DocPaymentEntry> &entries() const { return m_entries; }

    // Written only when the list holds an entry.
    void writeXml(QXmlStreamWriter &writer) const;
    // The reader stands on the list's start element.
    void readXml(QXmlStreamReader &reader);
    void appendToBson(bson_t *builder) const;
    // An absent key leaves the list as it is.
    bool readFromBson(const bson_t *object);

private:
    bool valid(int i) const { return i >= 0 && i < m_entries.size(); }

    QString m_name;
    QVector<DocPaymentEntry> m_entries;
};

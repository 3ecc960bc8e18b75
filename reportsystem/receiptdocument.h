#pragma once

#include "reportsystem/basedocument.h"

#include <QUuid>

// The document of one booked receipt: "sale" or "refund" with its goods and
// service lines, discount cards and payments.
class ReceiptDocument : public BaseDocument
{
public:
    // A uuid text that is not a UUID gets a fresh one.
    ReceiptDocument(const QString &type, const QString &uuid, int cashNumber, const QString &shiftId,
                    unsigned docNumber, int nextFiscalDocNumber, int fiscalDocNumber, const QString &factoryNumber,
                    const QDateTime &time, const QString &version);

    QString type() const { return field(QStringLiteral("type")).toString(); }
    void addItem(const DocReceiptItem &item) { addEntry(QStringLiteral("goods"), item); }
    void addService(const ReceiptService &service) { addEntry(QStringLiteral("service"), service); }
    void addCard(const QString &number);
    void addPayment(const DocPayment &payment) { addEntry(QStringLiteral("payment"), payment); }

protected:
    QString elementName() const override { return QStringLiteral("receipt"); }
};

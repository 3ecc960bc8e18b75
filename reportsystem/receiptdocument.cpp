#include "reportsystem/receiptdocument.h"

ReceiptDocument::ReceiptDocument(const QString &type, const QString &uuid, int cashNumber, const QString &shiftId,
                                 unsigned docNumber, int nextFiscalDocNumber, int fiscalDocNumber,
                                 const QString &factoryNumber, const QDateTime &time, const QString &version)
    : BaseDocument(type == QLatin1String("refund") ? 1 : 0, shiftId, cashNumber, docNumber, nextFiscalDocNumber,
                   factoryNumber, time, version)
{
    const QUuid parsed(uuid);
    setField(QStringLiteral("type"), type);
    setField(QStringLiteral("guid"), parsed.isNull() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                     : parsed.toString(QUuid::WithoutBraces));
    setField(QStringLiteral("fd"), fiscalDocNumber);
    setField(QStringLiteral("void"), false);
    setField(QStringLiteral("cashVoid"), false);
}

void ReceiptDocument::addCard(const QString &number)
{
    DocRecord card;
    card.set(QStringLiteral("card"), number);
    addEntry(QStringLiteral("card"), card);
}

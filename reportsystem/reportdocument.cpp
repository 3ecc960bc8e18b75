#include "reportsystem/reportdocument.h"

ReportDocument::ReportDocument(const QString &shiftId, int cashNumber, unsigned docNumber, int totalDocNumber,
                               int type, const QString &factoryNumber, const QDateTime &time, const QString &version)
    : BaseDocument(type, shiftId, cashNumber, docNumber, totalDocNumber, factoryNumber, time, version)
{
}

void ReportDocument::addSalesPayment(const QString &name, const CashCurrency &amount, int count, int index,
                                     int sectionId)
{
    addEntry(QStringLiteral("salespayments"), DocPayment::entry(name, amount, count, index, sectionId));
}

void ReportDocument::addRefundPayment(const QString &name, const CashCurrency &amount, int count, int index,
                                      int sectionId)
{
    addEntry(QStringLiteral("refundpayments"), DocPayment::entry(name, amount, count, index, sectionId));
}

#pragma once

#include "reportsystem/basedocument.h"

// The document of an X report (type 4) or a Z report (type 5).
class ReportDocument : public BaseDocument
{
public:
    ReportDocument(const QString &shiftId, int cashNumber, unsigned docNumber, int totalDocNumber, int type,
                   const QString &factoryNumber, const QDateTime &time, const QString &version);

    // Entries of "salespayments" and "refundpayments".
    void addSalesPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId);
    void addRefundPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId);
    QList<DocRecord> salesPayments() const { return entries(QStringLiteral("salespayments")); }
    QList<DocRecord> refundPayments() const { return entries(QStringLiteral("refundpayments")); }

protected:
    QString elementName() const override { return QStringLiteral("report"); }
};

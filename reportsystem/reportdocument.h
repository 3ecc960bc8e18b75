/*
 * Declares the shift report document and the sale line it holds per goods code. ReportDocument is
 * a BaseDocument, which can be stored and read back, and also a SalesInfoReceiver, so that sales
 * can be fed to it one at a time without the feeder knowing the document class. Single values sit
 * in field objects that do their own reading and writing, and the setters and getters pass
 * straight through to them.
 */
#pragma once

#include "receipt/salesstorage.h"
#include "reportsystem/basedocument.h"
#include "reportsystem/fields/docpaymentlist.h"

#include <QVector>

// What was sold of one goods code in the shift (XML element "sale").
class DocSalesInfoItem
{
public:
    // The read methods of ReportDocument start from such an empty sale and then fill it from XML
    // or BSON.
    DocSalesInfoItem() = default;
    DocSalesInfoItem(const QString &keyCode, const CashCurrency &sum, const CashQuantity &quantity);
    virtual void appendToBson(bson_t *builder) const;
    virtual ~DocSalesInfoItem() = default;

    QString keyCode() const { return m_keyCode.value(); }
    CashQuantity qty() const { return m_qty.value(); }
    CashCurrency sum() const { return m_sum.value(); }

    void readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::KeyCode m_keyCode;
    ReportSystem::Qty m_qty;
    ReportSystem::Sum m_sum;
};

// The document of an X report (type 4) or a Z report (type 5): the shift's
// totals, the payments per type for sales and refunds and, for a Z report,
// the sales per goods code.
class ReportDocument : public BaseDocument, public SalesInfoReceiver
{
public:
    ReportDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber, int type,
                   const QString &cashRegister, const QDateTime &timeStamp, const QString &version);
    // Makes an empty document for readXml or fromBSON to fill.
    ReportDocument();

    void writeXml(QXmlStreamWriter &writer) const override;
    bool readXml(QXmlStreamReader &reader) override;
    void toBSON(bson_t *builder) const override;
    bool fromBSON(const bson_t *object) override;

    void setReportNumber(int number) { m_reportNumber.setValue(number); }
    void setDiscountTotal(const CashCurrency &amount) { m_discountTotal.setValue(amount); }
    void setChangeRound(const CashCurrency &amount) { m_changeRound.setValue(amount); }
    void setSalesTotal(const CashCurrency &amount) { m_salesTotal.setValue(amount); }
    void setRefundTotal(const CashCurrency &amount) { m_refundTotal.setValue(amount); }
    void setSalesNumber(int number) { m_salesNumber.setValue(number); }
    void setRefundsNumber(int number) { m_refundsNumber.setValue(number); }
    void addSalesPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId);
    void addRefundPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId);
    void addSalesInfo(const QString &goodsCode, const CashCurrency &sum, const CashQuantity &quantity) override;

    int reportNumber() const { return m_reportNumber.value(); }
    CashCurrency discountTotal() const { return m_discountTotal.value(); }
    CashCurrency changeRound() const { return m_changeRound.value(); }
    CashCurrency salesTotal() const { return m_salesTotal.value(); }
    CashCurrency refundTotal() const { return m_refundTotal.value(); }
    int salesNumber() const { return m_salesNumber.value(); }
    int refundsNumber() const { return m_refundsNumber.value(); }
    // This and the two getters below return references into the document, so a caller that
    // outlives it must take a copy.
    const DocPaymentList &salesPayments() const { return m_salesPayments; }
    const DocPaymentList &refundPayments() const { return m_refundPayments; }
    const QVector<DocSalesInfoItem> &salesInfo() const { return m_salesInfo; }

private:
    // Expects the reader on the report start tag; readXml calls it there.
    void readReportXml(QXmlStreamReader &reader);

    ReportSystem::ReportNumber m_reportNumber;
    ReportSystem::DiscountTotal m_discountTotal;
    ReportSystem::ChangeRound m_changeRound;
    ReportSystem::SalesTotal m_salesTotal;
    ReportSystem::RefundTotal m_refundTotal;
    ReportSystem::SalesNumber m_salesNumber;
    ReportSystem::RefundsNumber m_refundsNumber;
    // The name is also the XML element that readReportXml looks for. If it is changed, the lists
    // in documents already stored are skipped as unknown elements.
    DocPaymentList m_salesPayments{QStringLiteral("salespayments")};
    DocPaymentList m_refundPayments{QStringLiteral("refundpayments")};
    // Kept in the order of adding, which is also the order in XML and BSON.
    QVector<DocSalesInfoItem> m_salesInfo;
};

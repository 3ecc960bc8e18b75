/*
 * Declares a value-like record whose fields are element objects that know their own key and their
 * BSON and XML forms. There are no setters: after construction the content changes only by
 * assignment or through readFromBson and readXml.
 */
#pragma once

#include "reportsystem/fields/reportsystemelements.h"

// One service-payment line of a receipt document (XML element "service").
class ReceiptService
{
public:
    ReceiptService();
    ReceiptService(const QDateTime &time, const CashCurrency &sum, const QString &providerName, int terminalId,
                   int sectionId, const QString &operationId, const QString &serviceId, const QString &serviceName,
                   const QString &categoryId, const QString &categoryName, const QString &account, const QString &name);
    ReceiptService(const ReceiptService &) = default;
    // The declared destructor suppresses the implicit move operations, so moving a record copies
    // it.
    ReceiptService &operator=(const ReceiptService &) = default;
    virtual ~ReceiptService() = default;

    // The only virtual conversion: called through a base reference, a subclass can add keys to the
    // BSON form, while the XML form and both readers stay those of this class.
    virtual void appendToBson(bson_t *builder) const;

    CashCurrency sum() const { return m_sum.value(); }
    QString providerName() const { return m_providerName.value(); }
    QString operationId() const { return m_operationId.value(); }
    QString name() const { return m_name.value(); }
    int terminalId() const { return m_terminalId.value(); }
    int sectionId() const { return m_sectionId.value(); }
    QString serviceId() const { return m_serviceId.value(); }
    QString serviceName() const { return m_serviceName.value(); }
    QString categoryId() const { return m_categoryId.value(); }
    QString categoryName() const { return m_categoryName.value(); }
    QString account() const { return m_account.value(); }

    bool readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    // Keep this order in step with the constructor's initializer list. No two members may share a
    // key, as both would be written under it.
    ReportSystem::TimeStamp m_timeStamp;
    ReportSystem::Sum m_sum;
    ReportSystem::ProviderName m_providerName;
    ReportSystem::TerminalId m_terminalId;
    ReportSystem::SectionId m_sectionId;
    ReportSystem::OperationId m_operationId;
    ReportSystem::ServiceId m_serviceId;
    ReportSystem::ServiceName m_serviceName;
    ReportSystem::CategoryId m_categoryId;
    ReportSystem::CategoryName m_categoryName;
    ReportSystem::Account m_account;
    ReportSystem::Name m_name;
};

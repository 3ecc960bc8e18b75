/*
 * Holds the nine values of one payment, set together by a constructor, a read or an assignment and
 * then seen through getters that return copies. Without setters, changing one value means building
 * a new entry.
 */
#pragma once

#include "reportsystem/fields/reportsystemelements.h"

// One payment of a document (XML element "payment").
class DocPaymentEntry
{
public:
    DocPaymentEntry();
    DocPaymentEntry(const QString &name, const CashCurrency &amount, int count, int index, int sectionId,
                    const QString &paymentReference, const QString &customerReceipt, const QString &authCode,
                    const QString &cardNumber);
    // DocPaymentList keeps entries by value in a QVector, which needs them copyable.
    DocPaymentEntry(const DocPaymentEntry &) = default;
    DocPaymentEntry &operator=(const DocPaymentEntry &) = default;

    QString name() const { return m_name.value(); }
    CashCurrency amount() const { return m_amount.value(); }
    int count() const { return m_count.value(); }
    // Starts at 1 in a default entry, while DocPaymentList::indexAt gives 0 for a position outside
    // the list.
    int index() const { return m_index.value(); }
    int sectionId() const { return m_sectionId.value(); }
    QString paymentReference() const { return m_paymentReference.value(); }
    QString customerReceipt() const { return m_customerReceipt.value(); }
    QString authCode() const { return m_authCode.value(); }
    QString cardNumber() const { return m_cardNumber.value(); }

    void appendToBson(bson_t *builder) const;
    // Returns true in every case, so the result does not tell which keys were present.
    bool readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    // Each type brings its own key name, so the constructors pass values only.
    ReportSystem::Name m_name;
    ReportSystem::Amount m_amount;
    ReportSystem::Count m_count;
    ReportSystem::Index m_index;
    ReportSystem::SectionId m_sectionId;
    ReportSystem::PaymentReference m_paymentReference;
    ReportSystem::CustomerReceipt m_customerReceipt;
    ReportSystem::AuthCode m_authCode;
    ReportSystem::CardNumber m_cardNumber;
};

/*
 * Declares a record of five fields that is filled as a whole, by constructor, readFromBson or
 * readXml, and then read through getters, as there are no setters.
 */
#pragma once

#include "reportsystem/fields/reportsystemelements.h"

// A text or coupon that a message discount adds to a receipt (XML element
// "additionalInfo").
class DocAdditionalInfo
{
public:
    DocAdditionalInfo();
    DocAdditionalInfo(const CashCurrency &receiptTotal, const QString &condition, const QString &screenText,
                      const QString &chequeText, int couponCount);

    CashCurrency receiptTotal() const { return m_receiptTotal.value(); }
    QString condition() const { return m_condition.value(); }
    QString screenText() const { return m_screenText.value(); }
    QString chequeText() const { return m_chequeText.value(); }
    int couponCount() const { return m_couponCount.value(); }

    void appendToBson(bson_t *builder) const;
    // Returns true whatever the object holds; absent keys give empty values.
    bool readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    // These element types take their key name at construction, so a new field needs its name in
    // the full constructor.
    ReportSystem::CurrencyElement m_receiptTotal;
    ReportSystem::TextElement m_condition;
    ReportSystem::TextElement m_screenText;
    ReportSystem::TextElement m_chequeText;
    ReportSystem::NumericElement m_couponCount;
};

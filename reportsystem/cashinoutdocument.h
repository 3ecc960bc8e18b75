/*
 * Declares the document kind that extends the shared document part with a single amount.
 */
#pragma once

#include "reportsystem/basedocument.h"

// The document of a cash-in (type 2) or a cash-out (type 3): the amount moved.
class CashInOutDocument : public BaseDocument
{
public:
    // The type is stored as given, without a check that it is 2 or 3.
    CashInOutDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber, int type,
                      const QString &cashRegister, const QDateTime &timeStamp, const QString &version);
    CashInOutDocument();

    void writeXml(QXmlStreamWriter &writer) const override;
    bool readXml(QXmlStreamReader &reader) override;
    void toBSON(bson_t *builder) const override;
    bool fromBSON(const bson_t *object) override;

    void setAmount(const CashCurrency &amount) { m_amount.setValue(amount); }
    CashCurrency amount() const { return m_amount.value(); }

private:
    // Stored inside the "operation" child, not among the attributes of "doc".
    ReportSystem::Amount m_amount;
};

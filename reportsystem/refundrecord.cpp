/*
 * Decides whether a document is a valid refund of a given sale and, if so, copies its guid and
 * lines to the caller.
 */
#include "reportsystem/refundrecord.h"

#include "reportsystem/basedocument.h"
#include "reportsystem/receiptdocument.h"

bool RefundRecord::take(const BaseDocument &document, const QString &saleId, RefundRecord *out)
{
    // An empty saleId is refused first; it would otherwise equal an empty reference.
    if (saleId.isEmpty() || document.type.value() != ReportSystem::DK_REFUND || document.isCancelled()
        || document.isCorrection() || document.reference() != saleId)
        return false;
    const auto *receipt = dynamic_cast<const ReceiptDocument *>(&document);
    if (!receipt)
        return false;
    out->m_guid = document.guid.value();
    out->m_items = receipt->items();
    return true;
}

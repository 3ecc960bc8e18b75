/*
 * Reduces a document to the one row that the search list shows, either from a server object or
 * from a document in memory. Both factories fill the same fields, so the list need not know where
 * a row came from. Amounts exist for receipts alone; for other kinds they keep their defaults, and
 * total() is worked out from them on demand.
 */
#include "reportsystem/documentheader.h"

#include "reportsystem/basedocument.h"
#include "reportsystem/receiptdocument.h"

#include <QCoreApplication>

// Each element looks up its own key in the object. The object is only read, and the values are
// taken over into the header before the function returns.
DocumentHeader DocumentHeader::fromBson(const bson_t *object)
{
    ReportSystem::DocumentType type;
    ReportSystem::CashNumber cash;
    ReportSystem::ShiftId shift;
    ReportSystem::DocumentNumber docNumber;
    ReportSystem::CashRegister ecr;
    ReportSystem::Cancelled cancelled;
    ReportSystem::Reference ref;
    ReportSystem::TimeStamp ts;
    ReportSystem::Version ver;
    type.readBsonOrEmpty(object);
    cash.readBsonOrEmpty(object);
    shift.readBsonOrEmpty(object);
    docNumber.readBsonOrEmpty(object);
    ecr.readBsonOrEmpty(object);
    cancelled.readBsonOrEmpty(object);
    ref.readBsonOrEmpty(object);
    ts.readBsonOrEmpty(object);
    ver.readBsonOrEmpty(object);

    DocumentHeader header;
    header.timeStamp = ts.value();
    header.type = type.value();
    header.shiftId = shift.value();
    // The key is tested because a missing one has to give 0 here and not the element's own empty
    // value. Such a 0 passes isValid(), which refuses -1 for the cash number and negative document
    // numbers.
    header.cashNumber = ReportSystem::bsonHasKey(object, cash.name()) ? cash.value() : 0;
    header.documentNumber = ReportSystem::bsonHasKey(object, docNumber.name()) ? docNumber.value() : 0;
    header.cashRegister = ecr.value();
    header.cancelled = cancelled.value();
    header.reference = ref.value();
    header.version = ver.value();

    bson_iter_t it;
    // The amounts sit one level down, in "totals". If that key is missing or holds something other
    // than a document, both amounts stay at their defaults.
    if (bson_iter_init_find(&it, object, "totals") && BSON_ITER_HOLDS_DOCUMENT(&it)) {
        uint32_t length = 0;
        const uint8_t *data = nullptr;
        bson_iter_document(&it, &length, &data);
        bson_t totals;
        // The nested view borrows the bytes of the outer object, so nothing is copied and nothing
        // needs destroying.
        if (bson_init_static(&totals, data, length)) {
            ReportSystem::ReceiptSubTotal subTotal;
            ReportSystem::DiscountTotal discount;
            subTotal.readBsonOrEmpty(&totals);
            discount.readBsonOrEmpty(&totals);
            header.subTotal = subTotal.value();
            header.discount = discount.value();
        }
    }
    return header;
}

DocumentHeader DocumentHeader::fromDocument(const BaseDocument &document)
{
    DocumentHeader header;
    header.timeStamp = document.timeStamp();
    header.type = document.type.value();
    header.shiftId = document.shift.value();
    header.cashNumber = document.cashNumber();
    header.documentNumber = document.documentNumber();
    header.cashRegister = document.cashRegister();
    header.cancelled = document.isCancelled();
    header.reference = document.reference();
    header.version = document.version();
    // The base class has no amounts, so the cast picks out receipts; a cash-in, cash-out or report
    // document leaves both amounts untouched.
    if (const auto *receipt = dynamic_cast<const ReceiptDocument *>(&document)) {
        header.subTotal = receipt->subTotal();
        header.discount = receipt->discountTotal();
    }
    return header;
}

// A default header fails: its time stamp is null, its shift is empty and its numbers are -1.
// Document number 0 is accepted.
bool DocumentHeader::isValid() const
{
    return !timeStamp.isNull() && type != -1 && !shiftId.isEmpty() && cashNumber != -1 && documentNumber >= 0;
}

// Any type without a case, including the initial -1, reads as N/A.
QString DocumentHeader::typeText() const
{
    switch (type) {
    case ReportSystem::DK_SALE:
        return QCoreApplication::translate("DocumentHeader", "ПРОДАЖА");
    case ReportSystem::DK_REFUND:
        return QCoreApplication::translate("DocumentHeader", "ВОЗВРАТ");
    case ReportSystem::DK_CASHIN:
        return QCoreApplication::translate("DocumentHeader", "ВНЕСЕНИЕ");
    case ReportSystem::DK_CASHOUT:
        return QCoreApplication::translate("DocumentHeader", "ВЫПЛАТА");
    case ReportSystem::DK_XREPORT:
        return QCoreApplication::translate("DocumentHeader", "X-ОТЧЕТ");
    case ReportSystem::DK_ZREPORT:
        return QCoreApplication::translate("DocumentHeader", "Z-ОТЧЕТ");
    default:
        return QCoreApplication::translate("DocumentHeader", "N/A");
    }
}

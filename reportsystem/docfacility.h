#pragma once

#include <QMetaType>

// Kinds carried by the document-search signals.
namespace DocFacility {

// What the cashier chose to do with a stored document.
enum DocOperation {
    DO_COPY = 0,              // copy of a receipt
    DO_FULL_REFUND = 1,       // full return by receipt
    DO_PARTIAL_REFUND = 2,    // partial return by receipt
    DO_GOODS_CHEQUE = 3,      // goods receipt
    DO_CORRECTION_INCOME = 4, // correction receipt, income
    DO_CORRECTION_REFUND = 5  // correction receipt, refund of income
};

// Where a search looks: the shift's XML report file, or (any other value)
// the report server.
enum DataSource {
    DS_SERVER = 0,
    DS_REPORT_FILE = 1
};

} // namespace DocFacility

Q_DECLARE_METATYPE(DocFacility::DocOperation)
Q_DECLARE_METATYPE(DocFacility::DataSource)

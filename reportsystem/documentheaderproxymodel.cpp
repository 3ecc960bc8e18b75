/*
 * Supplies the column table for the found-documents list: it ties each text key to a column of
 * DocumentHeaderModel and to a sample text, and passes the table to ColumnProxyModel.
 */
#include "reportsystem/documentheaderproxymodel.h"

#include "reportsystem/documentheadermodel.h"

namespace {

// The keys are looked up as text, so a renamed one no longer matches callers that use the old
// name.
QVector<ColumnProxyModel::Keyword> documentKeywords()
{
    using M = DocumentHeaderModel;
    // The samples follow what the model displays: "00.00.00" has the shape of dd.MM.yy, and the
    // eleven X of DOCSTATUS match the eleven letters of its longer status. A changed display
    // format needs its sample changed too.
    return {
        {QStringLiteral("DATE"), M::DATE, QStringLiteral("00.00.00"), 1},
        {QStringLiteral("TIME"), M::TIME, QStringLiteral("00:00:00"), 1},
        {QStringLiteral("DATETIME"), M::DATETIME, QStringLiteral("00.00.00 00:00:00"), 1},
        {QStringLiteral("TYPE"), M::TYPE, QStringLiteral("XXXXXXX"), 1},
        {QStringLiteral("SHIFT"), M::SHIFT, QStringLiteral("000000"), 1},
        {QStringLiteral("CASH"), M::CASH, QStringLiteral("00"), 1},
        {QStringLiteral("NUMBER"), M::NUMBER, QStringLiteral("0000"), 1},
        {QStringLiteral("ECR"), M::ECR, QStringLiteral("0000000000"), 1},
        {QStringLiteral("DOCSTATUS"), M::DOCSTATUS, QStringLiteral("XXXXXXXXXXX"), 1},
        {QStringLiteral("SHORTSTATUS"), M::SHORTSTATUS, QStringLiteral("XXXX"), 1},
        {QStringLiteral("REFERENCE"), M::REFERENCE, QStringLiteral("000000000000"), 1},
        {QStringLiteral("VERSION"), M::VERSION, QStringLiteral("XXX 00.00.00.0000"), 1},
        {QStringLiteral("SUBTOTAL"), M::SUBTOTAL, QStringLiteral("00000.00"), 1},
        {QStringLiteral("DISCOUNT"), M::DISCOUNT, QStringLiteral("0000.00"), 1},
        {QStringLiteral("TOTAL"), M::TOTAL, QStringLiteral("00000.00"), 1},
    };
}

} // namespace

// The list has no settings section; the search adds its columns itself.
DocumentHeaderProxyModel::DocumentHeaderProxyModel(QObject *parent)
    : ColumnProxyModel(documentKeywords(), {}, parent)
{
}

/*
 * Ties column keywords to the columns of ChequeItemModel and hands them to ColumnProxyModel. The
 * constructor passes the full keyword table and a shorter list naming five of its entries; the
 * class adds no behaviour of its own.
 */
#include "ui/models/chequeproxymodel.h"

#include "ui/models/chequeitemmodel.h"

namespace {

QVector<ColumnProxyModel::Keyword> chequeKeywords()
{
    using M = ChequeItemModel;
    // Columns are named through the enum, so reordering the enum does not break the pairs. Several
    // keywords differ from the enum names: CHKQTY stands for Quantity, CHKTOTAL for Total and
    // CHKOPER for Operation.
    return {
        {QStringLiteral("KEYCODE"), M::KeyCode, QStringLiteral("000000"), 1},
        {QStringLiteral("DESCRIPTION"), M::Description, QStringLiteral("XXXXXXX"), 8},
        {QStringLiteral("UNITPRICE"), M::UnitPrice, QStringLiteral("0000.00"), 1},
        {QStringLiteral("UNITPRICEDISCOUNTED"), M::UnitPriceDiscounted, QStringLiteral("0000.00"), 1},
        {QStringLiteral("FLAGS"), M::Flags, QStringLiteral("XXXX"), 1},
        {QStringLiteral("CHKQTY"), M::Quantity, QStringLiteral("00.000"), 1},
        {QStringLiteral("CHKTOTAL"), M::Total, QStringLiteral("0000.00"), 1},
        {QStringLiteral("CHKTOTALDISCOUNTED"), M::TotalDiscounted, QStringLiteral("0000.00"), 1},
        {QStringLiteral("VATRATE"), M::VatRate, QStringLiteral("00.00"), 1},
        {QStringLiteral("VATAMOUNT"), M::VatAmount, QStringLiteral("000.00"), 1},
        {QStringLiteral("DISCOUNT"), M::Discount, QStringLiteral("0000.00"), 1},
        {QStringLiteral("BARCODE"), M::Barcode, QString(14, QLatin1Char('0')), 1},
        {QStringLiteral("CHKOPER"), M::Operation, QStringLiteral("XXXXXXX"), 1},
    };
}

} // namespace

// The names in the short list must be spelled exactly as in chequeKeywords.
ChequeProxyModel::ChequeProxyModel(QObject *parent)
    : ColumnProxyModel(chequeKeywords(),
                       {QStringLiteral("KEYCODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("UNITPRICE"),
                        QStringLiteral("CHKQTY"), QStringLiteral("CHKTOTAL")},
                       parent)
{
}

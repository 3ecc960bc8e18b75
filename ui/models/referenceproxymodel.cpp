/*
 * Ties column keywords to the columns of ReferenceModel, hands them to ColumnProxyModel and
 * chooses the headings. For a horizontal section, headerData looks for a text from columnText
 * first and then turns to the source model's own heading.
 */
#include "ui/models/referenceproxymodel.h"

#include "ui/models/referencemodel.h"

namespace {

QVector<ColumnProxyModel::Keyword> referenceKeywords()
{
    using M = ReferenceModel;
    // All eight source columns have a keyword. DSCNTTOTAL, for one, leads to the total of the
    // discounts.
    return {
        {QStringLiteral("KEYCODE"), M::KeyCode, QStringLiteral("000000"), 1},
        {QStringLiteral("DESCRIPTION"), M::Description, QString(17, QLatin1Char('X')), 8},
        {QStringLiteral("UNITPRICE"), M::UnitPrice, QStringLiteral("0000.00"), 1},
        {QStringLiteral("FLAGS"), M::Flags, QStringLiteral("XXXXXXX"), 1},
        {QStringLiteral("VATRATE"), M::VatRate, QStringLiteral("00.00"), 1},
        {QStringLiteral("SOLDQTY"), M::SoldQty, QStringLiteral("0000.000"), 1},
        {QStringLiteral("SOLDTOTAL"), M::SoldTotal, QStringLiteral("00000.00"), 1},
        {QStringLiteral("DSCNTTOTAL"), M::DscntTotal, QStringLiteral("0000.00"), 1},
    };
}

} // namespace

// The four names must match keywords of the table above.
ReferenceProxyModel::ReferenceProxyModel(QObject *parent)
    : ColumnProxyModel(referenceKeywords(),
                       {QStringLiteral("KEYCODE"), QStringLiteral("DESCRIPTION"), QStringLiteral("UNITPRICE"),
                        QStringLiteral("FLAGS")},
                       parent)
{
}

QVariant ReferenceProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return ColumnProxyModel::headerData(section, orientation, role);
    if (section >= 0 && section < columnCount()) {
        const QString text = columnText(section);
        if (!text.isEmpty())
            return text;
    }
    // Reached when the section has no text of its own. The source must be asked with its own
    // column number, because a section here need not have the same number there. With no such
    // column or no source model, the heading is empty.
    const int source = sourceColumn(section);
    if (source >= 0 && sourceModel())
        return sourceModel()->headerData(source, Qt::Horizontal, role);
    return QVariant();
}

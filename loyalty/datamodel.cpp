/*
 * Maps the columns of the one-row model to the current values of the DataSource, read afresh at
 * each call; amounts go out as text.
 */
#include "loyalty/datamodel.h"

#include "loyalty/datasource.h"

namespace loyalty {

DataModel::DataModel(DataSource *source, QObject *parent)
    : OneRowModel(ColumnCount, parent)
    , m_source(source)
{
}

QVariant DataModel::columnValue(int column) const
{
    // The QPointer turns null once the source is destroyed.
    if (!m_source)
        return QVariant();
    const DataSource &s = *m_source;
    switch (column) {
    case Amount: return s.amount().toString();
    case DiscountAmount: return s.discountAmount().toString();
    case ChequeAmount: return s.chequeAmount().toString();
    case Balance: return s.balance().toString();
    case AvailableAmount: return s.availableAmount().toString();
    case PayAmount: return s.currentAmount().toString();
    case ChequeText: return s.chequeText();
    // Inverted: an applied payment locks the entry.
    case EntryEnabled: return !s.isPaymentApplied();
    default: return QVariant();
    }
}

} // namespace loyalty

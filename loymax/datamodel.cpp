/*
 * Reads the dialogue's values from the DataSource on demand and hands them out by column, keeping
 * no copies.
 */
#include "loymax/datamodel.h"

#include "loymax/datasource.h"

namespace loymax {

DataModel::DataModel(DataSource *source)
    : OneRowModel(ColumnCount, source)
    , m_source(source)
{
}

QVariant DataModel::columnValue(int column) const
{
    // Without a source every column is empty.
    if (!m_source)
        return QVariant();
    switch (column) {
    case CardHolder: return m_source->cardHolder();
    // Sums go out as text, ready for the page's labels.
    case ChequeSum: return m_source->chequeSum().toString();
    case DiscountSum: return m_source->discountSum().toString();
    case SumWithDiscount: return m_source->sumWithDiscount().toString();
    case Balance: return m_source->balance().toString();
    case AvailableAmount: return m_source->availableAmount().toString();
    case BonusAmount: return m_source->bonusAmount().toString();
    case FirstText: return m_source->firstText();
    case SecondText: return m_source->secondText();
    // Inverted: entry stays enabled until the payment is done.
    case EntryEnabled: return !m_source->isPaymentDone();
    default: return QVariant();
    }
}

} // namespace loymax

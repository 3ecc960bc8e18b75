#include "arifmetika/paymentamountmodel.h"

#include "arifmetika/paymentamount.h"

namespace arifmetika {

PaymentAmountModel::PaymentAmountModel(PaymentAmount *e, QObject *parent)
    : OneRowModel(ColumnCount, parent)
    , entry(e)
{
}

QVariant PaymentAmountModel::columnValue(int column) const
{
    if (!entry)
        return QVariant();
    switch (column) {
    case ProviderName:
        return entry->providerName();
    case CategoryName:
        return entry->categoryName();
    case AccountLabel:
        return entry->accountLabel();
    case AccountNumber:
        return entry->accountNumber();
    case Change:
        return entry->changeAmount().toString();
    case Credited:
        return entry->creditedAmount().toString();
    case FeeDescription:
        return tr("Комиссия: %1").arg(entry->feeDescription());
    case Fee:
        return entry->feeAmount().toString();
    case Caption:
        return entry->caption();
    case Current:
        return entry->currentAmount().toString();
    case Remaining:
        return entry->remainingAmount().toString();
    case Spare:
        return QString();
    case Extended:
        return entry->isExtended();
    default:
        return QVariant();
    }
}

} // namespace arifmetika

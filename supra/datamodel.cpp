#include "supra/datamodel.h"

#include "supra/datasource.h"

namespace supra {

DataModel::DataModel(DataSource *source, QObject *parent)
    : OneRowModel(ColumnCount, parent)
    , m_source(source)
{
}

QVariant DataModel::columnValue(int column) const
{
    if (!m_source)
        return QVariant();
    const DataSource &d = *m_source;
    switch (column) {
    case CardNumber: return d.cardNumber();
    case MaskedCardNumber: return d.maskedCardNumber();
    case LastFour: return d.lastFour();
    case Sum: return d.sum().toString();
    case Balance: return d.balance().toString();
    case MaxPayable: return d.maxPayable().toString();
    case AuthCode: return d.authCode();
    case PointsAmount: return d.currentAmount().toString();
    case AmountEnabled: return !d.isPaid();
    default: return QVariant();
    }
}

} // namespace supra

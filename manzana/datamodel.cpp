#include "manzana/datamodel.h"

#include "manzana/datasource.h"

namespace manzana {

DataModel::DataModel(DataSource *source, QObject *parent)
    : OneRowModel(ColumnCount, parent)
    , m_source(source)
{
}

QVariant DataModel::columnValue(int column) const
{
    return m_source ? m_source->columnValue(column) : QVariant();
}

} // namespace manzana

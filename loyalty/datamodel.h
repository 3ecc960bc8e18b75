#pragma once

#include "core/onerowmodel.h"

#include <QPointer>

namespace loyalty {

class DataSource;

// The one-row model between the loyalty DataSource and the amount page.
class DataModel : public OneRowModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 0,
        Amount = 3,
        DiscountAmount = 4,
        ChequeAmount = 5,
        Balance = 6,
        AvailableAmount = 7,
        PayAmount = 8,
        ChequeText = 9,
        EntryEnabled = 11,
        ColumnCount = 12
    };

    DataModel(DataSource *source, QObject *parent = nullptr);

protected:
    QVariant columnValue(int column) const override;

private:
    QPointer<DataSource> m_source;
};

} // namespace loyalty

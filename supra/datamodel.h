#pragma once

#include "core/onerowmodel.h"

namespace supra {

class DataSource;

// The Supra dialogue's values as one row for the amount page's mapper.
class DataModel : public OneRowModel
{
    Q_OBJECT

public:
    enum Column {
        CardNumber = 0,
        MaskedCardNumber,
        LastFour,
        Sum,
        Balance,
        MaxPayable,
        AuthCode,
        PointsAmount,
        AmountEnabled,
        ColumnCount
    };

    explicit DataModel(DataSource *source, QObject *parent = nullptr);

protected:
    QVariant columnValue(int column) const override;

private:
    DataSource *m_source;
};

} // namespace supra

#pragma once

#include "loyalty/baseobject.h"
#include "loyalty/salegoodsinfo.h"

#include <QString>
#include <QVector>

class lx__MaxQtyFixingSaleResponseDto;

namespace loyalty {

// The allowed quantities, appended to what the record holds.
class MaxQtyFixingSaleResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__MaxQtyFixingSaleResponseDto &dto, QString *error);

    QVector<SaleGoodsInfo> goods;
};

} // namespace loyalty

#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__RouletteSalePercentResponseDto;

namespace loyalty {

// The surprise discount in hundredths of a per cent and its receipt text.
class RouletteSalePercentResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__RouletteSalePercentResponseDto &dto, QString *error);

    qint32 value = 0;
    QString chequeText;
};

} // namespace loyalty

#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__PingResponseDto;

namespace loyalty {

// The answer of Ping: its additional infos only.
class PingResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__PingResponseDto &dto, QString *error);
};

} // namespace loyalty

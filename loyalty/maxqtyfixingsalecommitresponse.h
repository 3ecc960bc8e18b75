#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__MaxQtyFixingSaleCommitResponseDto;

namespace loyalty {

// The answer of the quantity commit: its additional infos only.
class MaxQtyFixingSaleCommitResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__MaxQtyFixingSaleCommitResponseDto &dto, QString *error);
};

} // namespace loyalty

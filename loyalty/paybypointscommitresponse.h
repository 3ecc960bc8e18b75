#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__PayByPointsCommitResponseDto;

namespace loyalty {

// The answer of the points commit: its additional infos only.
class PayByPointsCommitResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__PayByPointsCommitResponseDto &dto, QString *error);
};

} // namespace loyalty

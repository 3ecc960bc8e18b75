#pragma once

#include "loyalty/baseobject.h"

#include <QString>

namespace loyalty {

// The Ping call with its version check; nothing of its own.
class PingRequest : public BaseObject
{
public:
    void dump() const override;
};

} // namespace loyalty

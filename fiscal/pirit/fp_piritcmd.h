#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

// A Pirit command: its frame (from a piritprotocol.h builder), the fail
// action and the answer check. Every Pirit command repeats without delay.
template <typename Check, typename Bytes = QByteArray>
class FP_PiritCmd : public BytesCommand<Check, Bytes>
{
public:
    FP_PiritCmd(const Bytes &frame, int failAction = CFA_CONTINUE, const Check &check = Check())
        : BytesCommand<Check, Bytes>(frame, failAction, check, 0)
    {
    }
};

#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

// A Posprint command: its frame (from a posprintcommands.h builder), the
// fail action and the answer check. No Posprint command waits before a repeat.
template <typename Check, typename Bytes = QByteArray>
class FP_PosprintCmd : public BytesCommand<Check, Bytes>
{
public:
    FP_PosprintCmd(const Bytes &frame, int failAction = CFA_CONTINUE, const Check &check = Check())
        : BytesCommand<Check, Bytes>(frame, failAction, check, 0)
    {
    }
};

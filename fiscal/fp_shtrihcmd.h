#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

// A Shtrih-M command: its frame, the fail action, the answer check (a
// functor bound to the exchange or the model driver) and the repeat delay.
template <typename Check, typename Bytes = QByteArray>
class FP_ShtrihCmd : public BytesCommand<Check, Bytes>
{
public:
    FP_ShtrihCmd(const Bytes &frame, int failAction, const Check &check = Check(), int repeatDelayMs = 0)
        : BytesCommand<Check, Bytes>(frame, failAction, check, repeatDelayMs)
    {
    }
};

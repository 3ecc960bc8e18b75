#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

namespace escpos {

// The printer answers nothing, so every command's answer is accepted.
using EmptyFunctor = ::EmptyFunctor;

// One ESC/POS command: its bytes only; the queue goes on after it whatever happens.
template <typename Check = EmptyFunctor, typename Bytes = QByteArray>
class Command : public BytesCommand<Check, Bytes>
{
public:
    explicit Command(const Bytes &bytes, const Check &check = Check())
        : BytesCommand<Check, Bytes>(bytes, CFA_CONTINUE, check, 0)
    {
    }
};

} // namespace escpos

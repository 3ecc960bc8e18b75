#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

namespace escpos {

// The printer answers nothing, so every command's answer is accepted.
using EmptyFunctor = ::EmptyFunctor;

// What the queue does at a command beside writing it.
enum CommandMark : quint8 {
    MarkNone = 0,
    // The receipt's closing lines start here: the register counts the
    // receipt before they go out.
    MarkCountReceipt = 1
};

// One ESC/POS command: its bytes only; the queue goes on after it whatever happens.
template <typename Check = EmptyFunctor, typename Bytes = QByteArray>
class Command : public BytesCommand<Check, Bytes>
{
public:
    explicit Command(const Bytes &bytes, const Check &check = Check(), CommandMark mark = MarkNone)
        : BytesCommand<Check, Bytes>(bytes, CFA_CONTINUE, check, 0), m_mark(mark)
    {
    }
    quint8 hasFlag() const override { return m_mark; }

private:
    CommandMark m_mark;
};

} // namespace escpos

#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>
#include <QString>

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

// One ESC/POS command: its bytes, and what the paper preview shows of it
// once it has been written to the printer; the queue goes on after it
// whatever happens.
template <typename Check = EmptyFunctor, typename Bytes = QByteArray>
class Command : public BytesCommand<Check, Bytes>
{
public:
    explicit Command(const Bytes &bytes, const Check &check = Check(), CommandMark mark = MarkNone,
                     const QString &preview = QString())
        : BytesCommand<Check, Bytes>(bytes, CFA_CONTINUE, check, 0), m_mark(mark), m_preview(preview)
    {
    }
    quint8 hasFlag() const override { return m_mark; }

    // Preview HTML; empty for a command that prints nothing to show.
    const QString &previewText() const { return m_preview; }

private:
    CommandMark m_mark;
    QString m_preview;
};

} // namespace escpos

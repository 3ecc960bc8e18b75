#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>
#include <QString>

namespace escpos {

// The printer answers nothing, so every command's answer is accepted.
using EmptyFunctor = ::EmptyFunctor;

// One ESC/POS command: its bytes, and what the paper preview shows of it
// once it has been written to the printer; the queue goes on after it
// whatever happens.
template <typename Check = EmptyFunctor, typename Bytes = QByteArray>
class Command : public BytesCommand<Check, Bytes>
{
public:
    explicit Command(const Bytes &bytes, const Check &check = Check(), const QString &preview = QString())
        : BytesCommand<Check, Bytes>(bytes, CFA_CONTINUE, check, 0), m_preview(preview)
    {
    }

    // Preview HTML; empty for a command that prints nothing to show.
    const QString &previewText() const { return m_preview; }

private:
    QString m_preview;
};

} // namespace escpos

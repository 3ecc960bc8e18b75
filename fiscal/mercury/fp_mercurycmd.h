#pragma once

#include "fiscal/fiscalcommand.h"

#include <QByteArray>

// What a Mercury command carries beside its frame: the bytes a '6' command
// feeds the device in text mode once the device took it.
class MercuryCommandText
{
public:
    virtual ~MercuryCommandText() = default;
    virtual QByteArray textModeBytes() const = 0;
};

// A Mercury command: its frame and the answer check. A refused answer ends
// the list, so every command stops on it; none is repeated.
template <typename Check, typename Bytes = QByteArray>
class FP_MercuryCmd : public BytesCommand<Check, Bytes>, public MercuryCommandText
{
public:
    explicit FP_MercuryCmd(const Bytes &frame, const Check &check = Check(), const QByteArray &text = QByteArray())
        : BytesCommand<Check, Bytes>(frame, CFA_STOP, check, 0), m_text(text)
    {
    }

    QByteArray textModeBytes() const override { return m_text; }

private:
    QByteArray m_text;
};

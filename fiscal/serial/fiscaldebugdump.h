#pragma once

#include <QString>

class AbstractFiscal;

// Traces bytes of a driver's exchange as one DEBG line "caption: 02 31 03"
// (source "FISCAL_DEBUG") while the driver's debug flag is set; an empty
// caption leaves the line without it. Returns count.
int fiscalDebugDump(const AbstractFiscal &driver, const QString &caption, const char *bytes, int count);
// The trace text itself.
QString fiscalDebugText(const QString &caption, const char *bytes, int count);

// Positions of a request frame a trace never shows: the secret bytes
// [secretFrom, secretFrom + secretCount) and the last checkCount bytes
// (a check over the frame gives a short secret away).
struct FrameMask
{
    int secretFrom = 0;
    int secretCount = 0;
    int checkCount = 0;

    bool hides(int position, int frameLength) const
    {
        return (position >= secretFrom && position < secretFrom + secretCount)
            || (position >= frameLength - checkCount && position < frameLength);
    }
};

// The trace of count bytes that start at frameOffset of a request frame of
// frameLength bytes, hidden bytes shown as "**".
QString fiscalMaskedDebugText(const QString &caption, const char *bytes, int count, int frameOffset, int frameLength,
                              const FrameMask &mask);
int fiscalMaskedDebugDump(const AbstractFiscal &driver, const QString &caption, const char *bytes, int count,
                          int frameOffset, int frameLength, const FrameMask &mask);

#include "fiscal/serial/fiscaldebugdump.h"

#include "core/logwriter.h"
#include "fiscal/abstractfiscal.h"

QString fiscalDebugText(const QString &caption, const char *bytes, int count)
{
    QString text = caption.isEmpty() ? QString() : QStringLiteral("%1:").arg(caption);
    text.reserve(text.size() + 3 * qMax(count, 0));
    for (int i = 0; bytes && i < count; ++i)
        text += QStringLiteral(" %1").arg(uint(quint8(bytes[i])), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

int fiscalDebugDump(const AbstractFiscal &driver, const QString &caption, const char *bytes, int count)
{
    if (driver.debug())
        LogWriter::writeLine(LOG_DEBG, QStringLiteral("FISCAL_DEBUG"), fiscalDebugText(caption, bytes, count));
    return count;
}

QString fiscalMaskedDebugText(const QString &caption, const char *bytes, int count, int frameOffset, int frameLength,
                              const FrameMask &mask)
{
    QString text = caption.isEmpty() ? QString() : QStringLiteral("%1:").arg(caption);
    text.reserve(text.size() + 3 * qMax(count, 0));
    for (int i = 0; bytes && i < count; ++i) {
        if (mask.hides(frameOffset + i, frameLength))
            text += QStringLiteral(" **");
        else
            text += QStringLiteral(" %1").arg(uint(quint8(bytes[i])), 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

int fiscalMaskedDebugDump(const AbstractFiscal &driver, const QString &caption, const char *bytes, int count,
                          int frameOffset, int frameLength, const FrameMask &mask)
{
    if (driver.debug())
        LogWriter::writeLine(LOG_DEBG, QStringLiteral("FISCAL_DEBUG"),
                             fiscalMaskedDebugText(caption, bytes, count, frameOffset, frameLength, mask));
    return count;
}

/*
 * Builds the attribute text from the four strings alone; kind is not consulted, and inst without
 * ver is left out.
 */
#include "engine/permitmodedata.h"

QString permitModeAttribute(const PermitModeData &data)
{
    if (data.uuid.isEmpty() || data.time.isEmpty())
        return QString();
    if (data.inst.isEmpty() || data.ver.isEmpty())
        return QStringLiteral("UUID=%1&Time=%2").arg(data.uuid, data.time);
    return QStringLiteral("UUID=%1&Time=%2&Inst=%3&Ver=%4").arg(data.uuid, data.time, data.inst, data.ver);
}

/*
 * Turns ConfigFile values into what the start-up steps can use: numbers are checked while still 64
 * bits wide, folders get their root, and a module's switch is passed on.
 */
#include "engine/settingsread.h"

#include "core/configfile.h"
#include "core/integrationmodule.h"
#include "core/logwriter.h"

#include <climits>

namespace settingsread {

int toInt(qint64 value)
{
    // 3000000000 becomes 2147483647; a plain cast would give a negative number.
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

bool isNegativeText(const QString &text)
{
    return text.trimmed().startsWith(QLatin1Char('-'));
}

QString storagePath(ConfigFile &config, const char *key, const char *fallback)
{
    // The fallback must hold %1: "%1/exchange" becomes "./exchange".
    return config.getString(QStringLiteral("STORAGE"), QLatin1String(key),
                            QString::fromLatin1(fallback).arg(QStringLiteral(".")));
}

quint16 readPort(ConfigFile &config, const QString &section, const QString &key, quint16 defaultPort)
{
    // A port outside 0-65535 would wrap to another port: the default stays.
    const qint64 value = config.getInt(section, key, defaultPort);
    if (value >= 0 && value <= 65535)
        return quint16(value);
    logMessage(QStringLiteral("Cash"), LOG_WARN,
               QStringLiteral("%1/%2 = %3 is no port; %4 is used").arg(section, key).arg(value).arg(defaultPort),
               QStringLiteral("Cash::init"));
    return defaultPort;
}

bool readSwitch(ConfigFile &config, const QString &section, IntegrationModule &module)
{
    module.setModuleEnabled(config.getBool(section, QStringLiteral("Enabled"), false));
    // The module's own answer is returned, not the setting just read.
    return module.isEnabled();
}

} // namespace settingsread

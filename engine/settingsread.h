#pragma once

#include <QString>

class ConfigFile;
class IntegrationModule;

// Readings the start-up steps of every area share; warnings go to the
// engine's log with the start-up's source.
namespace settingsread {

// A 64-bit setting narrowed to int without wrapping.
int toInt(qint64 value);
// The money settings refuse a negative value, while the typed-money reading
// drops a sign like any other character; so the sign is looked at first.
bool isNegativeText(const QString &text);
// A STORAGE folder; the defaults are formed from the storage root ".".
QString storagePath(ConfigFile &config, const char *key, const char *fallback);
// A port setting; a value outside 0-65535 keeps the default, with a warning.
quint16 readPort(ConfigFile &config, const QString &section, const QString &key, quint16 defaultPort);
// A module's switch, the "Enabled" key of its section (off by default),
// handed to the module; true: the module is on (a least form stays off).
bool readSwitch(ConfigFile &config, const QString &section, IntegrationModule &module);

} // namespace settingsread

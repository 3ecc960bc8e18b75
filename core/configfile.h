#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Reader of the INI-style settings files ("config.ini", then "local.ini"; a
// later file overrides an earlier one key by key). Every value a getter
// returns is logged and recorded, so the log and "current.ini" show what the
// program runs with, defaults included. Used on one thread during start-up.
class ConfigFile
{
public:
    explicit ConfigFile(const QString &codecName);
    ~ConfigFile();

    ConfigFile(const ConfigFile &) = delete;
    ConfigFile &operator=(const ConfigFile &) = delete;

    // Loads one file on top of what is loaded. A missing file is not an
    // error; a file that exists but cannot be opened is.
    bool init(const QString &filePath, bool caseSensitive = false);

    bool hasSection(const QString &section) const;

    qint64 getInt(const QString &section, const QString &key, qint64 defaultValue);
    quint64 getUInt(const QString &section, const QString &key, quint64 defaultValue);
    bool getBool(const QString &section, const QString &key, bool defaultValue);
    QString getString(const QString &section, const QString &key, const QString &defaultValue);
    QStringList getStringList(const QString &section, const QString &key, const QString &defaultValue,
                              QChar separator = QLatin1Char(','),
                              Qt::SplitBehavior behavior = Qt::SkipEmptyParts);

    // Writes the effective values, sorted, to a file only its owner can read.
    bool dumpToFile(const QString &filePath);

    // Whether a key's value is kept out of the log.
    static bool isSecretKey(const QString &key);

private:
    QString normalised(const QString &name) const;
    // False when the section or the key is missing.
    bool lookup(const QString &section, const QString &key, QString *value) const;
    void record(const QString &section, const QString &key, const QString &text);

    QString m_codecName;
    bool m_caseSensitive = false;
    QString m_currentSection = QStringLiteral("DEFAULT");
    QHash<QString, QHash<QString, QString>> m_loaded;
    QMap<QString, QMap<QString, QString>> m_effective;
};

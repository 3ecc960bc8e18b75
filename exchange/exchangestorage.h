#pragma once

#include "core/safestorage.h"

#include <QString>

namespace exchange {

// The names of the data files received last, kept across restarts. Every
// setter saves the whole record at once and tells whether it was saved; a
// name that could not be saved is not taken, so the record in memory stays
// the one on the disk (the name a restart will use).
class Storage : public SafeStorage
{
    Q_OBJECT

public:
    static constexpr quint16 kVersion = 1;

    explicit Storage(QObject *parent = nullptr);

    // Creates the folder for the owner only when it is missing, then loads
    // the record kept in it.
    bool open(const QString &folder);

    bool setBaseDataFilename(const QString &name);
    bool setAuthDataFilename(const QString &name);
    bool setImgDataFilename(const QString &name);
    bool setConfigurationFilename(const QString &name);
    QString baseDataFilename() const { return m_baseData; }
    QString authDataFilename() const { return m_authData; }
    QString imgDataFilename() const { return m_imgData; }
    QString configurationFilename() const { return m_configuration; }

    bool clear() override;
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override;
    void writePayload(QDataStream &file, QDataStream &digest) override;

private:
    bool store(QString &slot, const QString &name, const char *setter);

    QString m_baseData;
    QString m_authData;
    QString m_imgData;
    QString m_configuration;
    QString m_reserved; // nothing sets it
};

} // namespace exchange

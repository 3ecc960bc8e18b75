#pragma once

#include "core/safestorage.h"
#include "core/dataactivationqueue.h"

#include <QMutex>
#include <QString>

namespace exchange {

// The names of the data files received last, kept across restarts. Every
// setter saves the whole record at once and tells whether it was saved; a
// name that could not be saved is not taken, so the record in memory stays
// the one on the disk (the name a restart will use). The notify thread and
// the engine's may use one record: each call is whole under its lock.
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
    QString baseDataFilename() const { return filename(ExchangeGoods); }
    QString authDataFilename() const { return filename(ExchangeUsers); }
    QString imgDataFilename() const { return filename(ExchangePictures); }
    QString configurationFilename() const { return filename(ExchangeConfiguration); }

    // The same by the data kind (goods, users, pictures, configuration);
    // other kinds have no name.
    QString filename(int kind) const;
    bool setFilename(int kind, const QString &name);
    // Empties the kind's name when it is this one; true when nothing is
    // left to save or the record was saved.
    bool forgetFilename(int kind, const QString &name);

    bool clear() override;
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override;
    void writePayload(QDataStream &file, QDataStream &digest) override;

private:
    bool store(QString &slot, const QString &name, const char *setter);
    QString *slotOf(int kind);

    mutable QMutex m_lock;
    QString m_baseData;
    QString m_authData;
    QString m_imgData;
    QString m_configuration;
    QString m_reserved; // nothing sets it
};

} // namespace exchange

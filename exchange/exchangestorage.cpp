#include "exchange/exchangestorage.h"

#include "core/logwriter.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace exchange {

namespace {
const QString kCategory = QStringLiteral("exchange::Storage");
} // namespace

Storage::Storage(QObject *parent)
    : SafeStorage(parent, kVersion)
{
    setObjectName(kCategory);
}

bool Storage::open(const QString &folder)
{
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return init(folder);
}

bool Storage::store(QString &slot, const QString &name, const char *setter)
{
    const QString source = QStringLiteral("exchange::Storage::%1").arg(QLatin1String(setter));
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    const QString previous = slot;
    slot = name;
    const bool saved = save();
    if (!saved) {
        slot = previous;
        logMessage(kCategory, LOG_CRIT,
                   QStringLiteral("the data file '%1' could not be recorded; '%2' stays in use").arg(name, previous),
                   source);
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Exit"), source);
    return saved;
}

bool Storage::setBaseDataFilename(const QString &name)
{
    return store(m_baseData, name, "setBaseDataFilename");
}

bool Storage::setAuthDataFilename(const QString &name)
{
    return store(m_authData, name, "setAuthDataFilename");
}

bool Storage::setImgDataFilename(const QString &name)
{
    return store(m_imgData, name, "setImgDataFilename");
}

bool Storage::setConfigurationFilename(const QString &name)
{
    return store(m_configuration, name, "setConfigurationFilename");
}

bool Storage::clear()
{
    m_baseData.clear();
    m_authData.clear();
    m_imgData.clear();
    m_configuration.clear();
    m_reserved.clear();
    return SafeStorage::clear();
}

bool Storage::readPayload(QDataStream &file, QDataStream &digest, quint16 version)
{
    if (version > kVersion)
        return false;
    QString names[5];
    for (QString &name : names) {
        file >> name;
        digest << name;
    }
    if (file.status() != QDataStream::Ok)
        return false;
    m_baseData = names[0];
    m_authData = names[1];
    m_imgData = names[2];
    m_configuration = names[3];
    m_reserved = names[4];
    return true;
}

void Storage::writePayload(QDataStream &file, QDataStream &digest)
{
    for (const QString *name : {&m_baseData, &m_authData, &m_imgData, &m_configuration, &m_reserved}) {
        file << *name;
        digest << *name;
    }
}

} // namespace exchange

/*
 * Keeps one file name per data kind in memory and on disk together. A change goes from
 * setFilename() or forgetFilename() through slotOf(), which picks the field, to store(), which
 * saves the whole record and takes the change back if that fails. The public calls by kind hold
 * the lock across all of this, so the helpers must not lock again.
 */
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
        // Only a folder created here is restricted; one that already exists keeps its permissions.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QMutexLocker lock(&m_lock);
    return init(folder);
}

QString *Storage::slotOf(int kind)
{
    switch (kind) {
    case ExchangeGoods: return &m_baseData;
    case ExchangeUsers: return &m_authData;
    case ExchangePictures: return &m_imgData;
    case ExchangeConfiguration: return &m_configuration;
    default: return nullptr;
    }
}

QString Storage::filename(int kind) const
{
    QMutexLocker lock(&m_lock);
    // The const_cast lets one switch serve readers and writers; the field is only read here.
    const QString *slot = const_cast<Storage *>(this)->slotOf(kind);
    return slot ? *slot : QString();
}

bool Storage::setFilename(int kind, const QString &name)
{
    // Indexed by kind, so the names must follow the enum's values. slotOf() rejects other kinds
    // first, and the && then keeps the index from being used.
    static const char *const setters[] = {"setBaseDataFilename", "setAuthDataFilename", "setImgDataFilename",
                                          "setConfigurationFilename"};
    QMutexLocker lock(&m_lock);
    QString *slot = slotOf(kind);
    return slot && store(*slot, name, setters[kind]);
}

bool Storage::forgetFilename(int kind, const QString &name)
{
    QMutexLocker lock(&m_lock);
    QString *slot = slotOf(kind);
    // A kind without a field, an empty name or a different name means nothing to forget, which
    // counts as success and saves nothing.
    if (!slot || slot->isEmpty() || *slot != name)
        return true;
    return store(*slot, QString(), "forgetFilename");
}

// The caller must hold m_lock, as the slot is changed before the save and may be changed back
// after it.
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
    return setFilename(ExchangeGoods, name);
}

bool Storage::setAuthDataFilename(const QString &name)
{
    return setFilename(ExchangeUsers, name);
}

bool Storage::setImgDataFilename(const QString &name)
{
    return setFilename(ExchangePictures, name);
}

bool Storage::setConfigurationFilename(const QString &name)
{
    return setFilename(ExchangeConfiguration, name);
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
    // Read into locals first, so a truncated file leaves the fields as they were.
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
    // The order is the file format: readPayload() assigns by position, so the unused fifth name
    // must still be written.
    for (const QString *name : {&m_baseData, &m_authData, &m_imgData, &m_configuration, &m_reserved}) {
        file << *name;
        digest << *name;
    }
}

} // namespace exchange

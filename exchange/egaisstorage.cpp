/*
 * Holds a status and a slip text as one record whose loading and saving go through SafeStorage.
 * Each setter changes its member first, then saves.
 */
#include "exchange/egaisstorage.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace egais {

Storage::Storage(QObject *parent)
    : SafeStorage(parent, kVersion)
{
    setObjectName(QStringLiteral("egais::Storage"));
}

bool Storage::open(const QString &folder)
{
    // An empty path skips the creation and goes straight to init(); an existing folder keeps its
    // permissions.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return init(folder);
}

bool Storage::reset()
{
    return clear();
}

void Storage::setStatus(int status)
{
    m_status = status;
    save();
}

void Storage::setSlipText(const QString &text)
{
    m_slipText = text;
    save();
}

bool Storage::clear()
{
    m_status = NotRegistered;
    m_slipText.clear();
    return SafeStorage::clear();
}

bool Storage::readPayload(QDataStream &file, QDataStream &digest, quint16 version)
{
    if (version > kVersion)
        return false;
    qint8 status = 0;
    QString slip;
    // Read into locals, so a failed read leaves the members as they were.
    file >> status >> slip;
    digest << status << slip;
    if (file.status() != QDataStream::Ok)
        return false;
    // One signed byte on disk, read back as 0 to 255.
    m_status = quint8(status);
    m_slipText = slip;
    return true;
}

void Storage::writePayload(QDataStream &file, QDataStream &digest)
{
    // The digest gets the same values, types and order as in readPayload(); both must change
    // together.
    const qint8 status = qint8(m_status);
    file << status << m_slipText;
    digest << status << m_slipText;
}

} // namespace egais

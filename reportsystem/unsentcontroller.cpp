#include "reportsystem/unsentcontroller.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

namespace {

QString folderPath(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

void makeFolder(const QString &path)
{
    if (!path.isEmpty() && !QDir(path).exists())
        QDir().mkpath(path);
}

} // namespace

UnsentController::UnsentController() = default;

void UnsentController::setUnsentPath(const QString &path)
{
    m_unsentPath = path;
    makeFolder(path);
}

void UnsentController::setBadPath(const QString &path)
{
    m_badPath = path;
    makeFolder(path);
}

void UnsentController::start()
{
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("engine started"), QString());
}

QString UnsentController::freeFileName(const QString &shiftId) const
{
    const QDir unsent(m_unsentPath);
    const QDir bad(m_badPath);
    for (int n = 0;; ++n) {
        const QString base = n == 0 ? shiftId : QStringLiteral("%1_%2").arg(shiftId).arg(n);
        const QString name = QStringLiteral("%1.%2").arg(base, m_suffix);
        if (!QFileInfo::exists(unsent.absoluteFilePath(name)) && (m_badPath.isEmpty() || !QFileInfo::exists(bad.absoluteFilePath(name))))
            return name;
    }
}

bool UnsentController::appendUnsent(const DocEntryList &entries, const QString &shiftId)
{
    const QString function = QStringLiteral("UnsentController::appendUnsent");
    const QString path = QDir::cleanPath(QDir(m_unsentPath).absoluteFilePath(freeFileName(shiftId)));
    QString error;
    const bool written = DurableFile::replaceFile(
        path,
        [&entries](QIODevice &device) {
            QDataStream out(&device);
            out.setVersion(QDataStream::Qt_4_5);
            for (const DocEntryPtr &entry : entries) {
                // A document that gives no object is in no file; the others still go.
                if (!entry->bson.isEmpty())
                    out << entry->bson;
            }
            return out.status() == QDataStream::Ok;
        },
        &error);
    if (!written) {
        logMessage(m_logCategory, LOG_ERRR, error, function);
        emit signalWriteError(folderPath(m_unsentPath));
        return false;
    }
    logMessage(m_logCategory, LOG_NOTE, QStringLiteral("append unsent [%1] shit data").arg(shiftId), function);
    return true;
}

#include "core/spacechecker.h"

#include "core/logwriter.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

SpaceChecker::SpaceChecker(QObject *parent) : QObject(parent)
{
}

std::optional<quint64> SpaceChecker::availableSpace(const QString &folder) const
{
    QString path = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(path)) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return std::nullopt;
        path = parent;
    }
    std::error_code error;
    const std::filesystem::space_info info = std::filesystem::space(QFile::encodeName(path).toStdString(), error);
    if (error)
        return std::nullopt;
    return static_cast<quint64>(info.available);
}

bool SpaceChecker::check() const
{
    for (const QString &folder : m_folders) {
        const std::optional<quint64> available = availableSpace(folder);
        if (!available) {
            logError(QStringLiteral("SpaceChecker"), QStringLiteral("Cannot read the free space of %1").arg(folder),
                     QStringLiteral("SpaceChecker::check"));
            return false;
        }
        if (*available < m_minimum)
            return false;
    }
    return true;
}

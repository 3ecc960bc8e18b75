#pragma once

// The files of a record store (core/basestoring.h) as the tests of its
// owners look at them: its data files, and what a damaged store set aside.

#include "core/durablefile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace testsupport {

// The data files of the store's folder (not its index files), by path.
inline QMap<QString, QByteArray> recordDataFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        if (!f.fileName().contains(QLatin1String("_F")))
            files.insert(f.filePath(), readAll(f.filePath()));
    }
    return files;
}

// Cuts every data file of the store's folder to its first bytes.
inline bool damageEveryGeneration(const QString &folder, int keep = 10)
{
    const auto files = recordDataFiles(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!writeAll(it.key(), it.value().left(keep)))
            return false;
    return files.size() >= 2;
}

// Every file the store set aside (in its "damaged_..." subfolders), by path.
inline QMap<QString, QByteArray> setAsideFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QStringList aside =
        QDir(folder).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &sub : aside)
        for (const QFileInfo &f : QDir(folder + QLatin1Char('/') + sub).entryInfoList(QDir::Files))
            files.insert(f.filePath(), readAll(f.filePath()));
    return files;
}

} // namespace testsupport

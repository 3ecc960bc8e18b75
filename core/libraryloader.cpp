/*
 * Holds one loaded library through m_handle, which is null while nothing is loaded. A caller names
 * the file first, then opens it, looks up symbols and closes it; a look-up without a handle fails.
 * When a platform call fails, takeError copies its text into m_lastError for the caller to read.
 */
#include "core/libraryloader.h"

#include "core/logwriter.h"
#include "core/filehelpers.h"
#include "platform/dynamiclibrary.h"

#include <QDir>
#include <QFileInfo>

LibraryLoader::LibraryLoader() = default;

LibraryLoader::~LibraryLoader()
{
    if (m_handle && !platform::freeLibrary(m_handle))
        takeError();
}

bool LibraryLoader::setLibraryName(const QString &path)
{
    if (!misc::fileExists(path))
        return false;
    // The path stays fixed while a handle is held, so m_path names the library that is loaded.
    if (m_handle) {
        m_lastError = QStringLiteral("library %1 already opened").arg(m_path);
        return false;
    }
    m_path = path;
    return true;
}

bool LibraryLoader::openLibrary()
{
    if (m_path.isEmpty() || !misc::fileExists(m_path))
        return false;
    if (m_handle)
        return true;
    const QString cleaned = QDir::cleanPath(QFileInfo(m_path).absoluteFilePath());
    m_handle = platform::loadLibrary(cleaned);
    if (m_handle)
        return true;
    takeError();
    logMessage(QStringLiteral("LibraryLoader"), LOG_ERRR,
               QStringLiteral("Open %1 library : %2").arg(cleaned, m_lastError),
               QStringLiteral("LibraryLoader::openLibrary"));
    return false;
}

bool LibraryLoader::resolveSymbol(const QString &name, void **symbol)
{
    const QByteArray ascii = name.toLatin1();
    void *found = m_handle ? platform::librarySymbol(m_handle, ascii.constData()) : nullptr;
    if (!found) {
        if (m_handle)
            takeError();
        else
            m_lastError = QStringLiteral("library %1 not opened").arg(m_path);
        return false;
    }
    *symbol = found;
    return true;
}

bool LibraryLoader::closeLibrary()
{
    if (!m_handle)
        return true;
    // A failed release keeps the handle, so isOpen() stays true and the close can be tried again.
    if (!platform::freeLibrary(m_handle)) {
        takeError();
        return false;
    }
    m_handle = nullptr;
    return true;
}

void LibraryLoader::takeError()
{
    // When the platform has no text to give, the earlier m_lastError stays.
    QString text;
    if (platform::lastLibraryError(&text))
        m_lastError = text;
}

#pragma once

#include <QString>

// Owns one run-time loaded library (the bank-card engines' terminal
// libraries). Never throws: failures are false results with lastError() set;
// only openLibrary logs. Used from one thread at a time.
class LibraryLoader
{
public:
    LibraryLoader();
    ~LibraryLoader();

    LibraryLoader(const LibraryLoader &) = delete;
    LibraryLoader &operator=(const LibraryLoader &) = delete;

    bool setLibraryName(const QString &path);
    // Loads from the absolute, cleaned form of the path (a relative path is
    // taken from the working folder), never through a search path.
    bool openLibrary();
    bool closeLibrary();
    bool isOpen() const { return m_handle != nullptr; }

    template <typename F>
    bool resolve(const QString &name, F *function)
    {
        void *symbol = nullptr;
        if (!resolveSymbol(name, &symbol))
            return false;
        *function = reinterpret_cast<F>(symbol);
        return true;
    }
    bool resolveSymbol(const QString &name, void **symbol);

    QString lastError() const { return m_lastError; }

private:
    void takeError();

    QString m_path;
    void *m_handle = nullptr;
    QString m_lastError;
};

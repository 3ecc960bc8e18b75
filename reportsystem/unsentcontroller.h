#pragma once

#include "reportsystem/docentry.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The queue of whole shifts that still have to reach the report server: a
// shift's list is written as one file of BSON records into the unsent
// folder. Delivering the files (the timer, the rescan and the file-sending
// thread) is not built yet; the files wait in the folder.
class UnsentController : public QObject
{
    Q_OBJECT

public:
    enum State { UCS_EMPTY = 0, UCS_NONEMPTY = 1, UCS_SENDING = 2 };

    UnsentController();

    void setHost(const QString &host) { m_host = host; }
    void setDataBase(const QString &database) { m_database = database; }
    void setCollection(const QString &collection) { m_collection = collection; }
    void setCashNumber(int cash) { m_cash = cash; }
    // Create the folder with its parents when it is missing.
    void setUnsentPath(const QString &path);
    void setBadPath(const QString &path);

    QString host() const { return m_host; }
    QString unsentPath() const { return m_unsentPath; }
    QString badPath() const { return m_badPath; }
    int cashNumber() const { return m_cash; }

    void start();

    // Writes every entry, sent or not, as one new file named after the
    // shift ("<shift>.bson", or "<shift>_1.bson" ... when a file of that
    // name waits in the unsent or the bad folder). The file appears whole or
    // not at all; false (with signalWriteError) when it could not be written.
    bool appendUnsent(const DocEntryList &entries, const QString &shiftId);

    // The unsent file name that appendUnsent would take now.
    QString freeFileName(const QString &shiftId) const;

signals:
    void signalZreportSent(const QString &shiftId, int cash);
    void signalWriteError(const QString &path);

private:
    int m_timerId = 0;
    int m_interval = 60000;
    int m_state = UCS_EMPTY;
    QString m_host;
    QString m_database;
    QString m_collection;
    QString m_unsentPath;
    QString m_badPath;
    QString m_suffix = QStringLiteral("bson");
    QStringList m_files;
    int m_cash = 0;
    QString m_logCategory = QStringLiteral("UnsentController");
};

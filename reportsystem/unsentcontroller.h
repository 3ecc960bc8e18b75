#pragma once

#include "reportsystem/docentry.h"
#include "reportsystem/mongoclient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class BaseDocument;

class FileSendingThread;

// The queue of whole shifts that still have to reach the report server: a
// shift's list is written as one file of BSON records into the unsent
// folder; a timer finds the files and hands them one at a time to a
// FileSendingThread. A delivered file is deleted, one the server refused or
// that could not be read goes to the bad folder, and one that met no server
// stays for the next tick.
class UnsentController : public QObject
{
    Q_OBJECT

public:
    enum State { UCS_EMPTY = 0, UCS_NONEMPTY = 1, UCS_SENDING = 2 };

    UnsentController();
    // Asks a running sending thread to stop between records and waits.
    ~UnsentController() override;

    void setHost(const QString &host) { m_host = host; }
    void setDataBase(const QString &database) { m_database = database; }
    void setCollection(const QString &collection) { m_collection = collection; }
    void setCashNumber(int cash) { m_cash = cash; }
    void setCredentials(const MongoCredentials &credentials) { m_credentials = credentials; }
    // The timer's interval (tests shorten it); takes effect at start.
    void setInterval(int ms) { m_interval = ms; }
    // Create the folder with its parents when it is missing.
    void setUnsentPath(const QString &path);
    void setBadPath(const QString &path);

    QString host() const { return m_host; }
    QString unsentPath() const { return m_unsentPath; }
    QString badPath() const { return m_badPath; }
    int cashNumber() const { return m_cash; }
    int state() const { return m_state; }
    QStringList files() const { return m_files; }

    void start();

    // Writes every entry, sent or not, as one new file named after the
    // shift ("<shift>.bson", or "<shift>_1.bson" ... when a file of that
    // name waits in the unsent or the bad folder). The file appears whole or
    // not at all; false (with signalWriteError) when it could not be written.
    bool appendUnsent(const DocEntryList &entries, const QString &shiftId);

    // The unsent file name that appendUnsent would take now.
    QString freeFileName(const QString &shiftId) const;

    // Every document the files waiting in the unsent and the bad folder
    // hold, in file order; a record that does not read is passed over.
    void visitWaitingDocuments(const std::function<void(const BaseDocument &)> &visit) const;

    int rescanDirectory();
    bool sendNextFile();
    bool sendFile(const QString &path);
    int removeFile(const QString &path);
    // Copies the file into the bad folder, under a free name ("<base>_1.bson"
    // ...) when its own is taken, then deletes it from the unsent folder.
    bool moveToBadFile(const QString &path);

public slots:
    void slotThreadResult(quint32 errmask, const QString &file, const QString &reason);

signals:
    void signalZreportSent(const QString &shiftId, int cash);
    void signalWriteError(const QString &path);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString inUnsent(const QString &name) const;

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
    MongoCredentials m_credentials;
    QPointer<FileSendingThread> m_thread;
};

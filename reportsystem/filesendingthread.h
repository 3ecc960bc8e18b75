#pragma once

#include "reportsystem/mongoclient.h"

#include <QString>
#include <QThread>

// Upserts every record of one unsent file into the report server's
// collection and reports a result mask.
class FileSendingThread : public QThread
{
    Q_OBJECT

public:
    // Result mask: the two counts are 15 bits wide and saturate, so a file
    // with many bad records is never taken for a delivered one.
    static constexpr quint32 CONNECT_ERROR = 0x80000000u;
    static constexpr quint32 OPENFILE_ERROR = 0x40000000u;
    static constexpr quint32 READ_BSON_ERROR = 0x3FFF8000u;
    static constexpr quint32 UPSERT_ERROR = 0x00007FFFu;
    static constexpr int kCountShift = 15;
    static constexpr quint32 kCountMax = 0x7FFF;

    static quint32 readBsonErrors(quint32 mask) { return (mask & READ_BSON_ERROR) >> kCountShift; }
    static quint32 upsertErrors(quint32 mask) { return mask & UPSERT_ERROR; }

    FileSendingThread(const QString &host, const QString &database, const QString &collection, const QString &file,
                      QObject *parent = nullptr);

    void setCredentials(const MongoCredentials &credentials) { m_credentials = credentials; }

signals:
    void signalThreadResult(quint32 mask, const QString &file, const QString &reason);

protected:
    void run() override;

private:
    quint32 m_result = 0;
    QString m_host;
    QString m_database;
    QString m_collection;
    QString m_file;
    MongoCredentials m_credentials;
};

#include "reportsystem/filesendingthread.h"

#include "reportsystem/documentstorage.h"
#include "reportsystem/fields/reportsystemelements.h"

#include <QDataStream>
#include <QFile>

using namespace ReportSystem;

FileSendingThread::FileSendingThread(const QString &host, const QString &database, const QString &collection,
                                     const QString &file, QObject *parent)
    : QThread(parent)
    , m_host(host)
    , m_database(database)
    , m_collection(collection)
    , m_file(file)
{
}

void FileSendingThread::run()
{
    m_result = 0;
    MongoClient client(true, m_host, m_database, m_collection);
    client.setCredentials(m_credentials);
    const QString c = QStringLiteral("connecting to Mongo HOST:%1 DB:%2 COLL:%3").arg(m_host, m_database, m_collection);
    QString error;
    if (!client.connect(&error)) {
        m_result |= CONNECT_ERROR;
        emit signalThreadResult(m_result, m_file, QStringLiteral("%1 FAILED : %2").arg(c, error));
        return;
    }
    QFile file(m_file);
    if (!file.open(QIODevice::ReadOnly)) {
        m_result |= OPENFILE_ERROR;
        emit signalThreadResult(m_result, m_file,
                                QStringLiteral("%1 file open error : %2").arg(m_file).arg(int(file.error())));
        return;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_4_5);
    quint32 bad = 0;
    quint32 failed = 0;
    while (!in.atEnd()) {
        if (isInterruptionRequested()) {
            // Not delivered: the file stays for the next start.
            emit signalThreadResult(m_result | CONNECT_ERROR, m_file, QStringLiteral("stopped"));
            return;
        }
        QByteArray bytes;
        in >> bytes;
        if (in.status() != QDataStream::Ok) {
            // A record cut short ends the file.
            ++bad;
            break;
        }
        if (!DocumentStorage::isValidBson(bytes)) {
            ++bad;
            continue;
        }
        bson_t object;
        bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        ShiftId shift;
        shift.readBsonOrEmpty(&object);
        CashNumber cash;
        cash.readBsonOrEmpty(&object);
        DocumentNumber docnum;
        docnum.readBsonOrEmpty(&object);
        TimeStamp ts;
        ts.readBsonOrEmpty(&object);
        if (client.upsert(&object, shift.value(), cash.value(), docnum.value(), ts.value(), &error))
            continue;
        if (client.connectionFailed()) {
            // The server went away: the whole file is tried again later;
            // the records already upserted are harmless repeats.
            m_result |= CONNECT_ERROR;
            emit signalThreadResult(m_result, m_file, QStringLiteral("%1 FAILED : %2").arg(c, error));
            return;
        }
        ++failed;
    }
    file.close();
    m_result |= (qMin(bad, kCountMax) << kCountShift) | qMin(failed, kCountMax);
    emit signalThreadResult(m_result, m_file, QStringLiteral("finished"));
}

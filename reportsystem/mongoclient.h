#pragma once

#include <mongoc/mongoc.h>

#include <QDateTime>
#include <QString>

#include <memory>

// How the report server is reached beyond its host: off by default, so a
// plain unauthenticated server works as before.
struct MongoCredentials
{
    // SCRAM authentication against "admin" when not empty.
    QString user;
    QString password;
    // TLS with the server's certificate and host name verified.
    bool tls = false;
    // Empty: the system's certificate authorities.
    QString tlsCaFile;
};

// The documents of one find, read one at a time. It uses its client's
// connection, so it must go before the client does.
class MongoCursor
{
public:
    explicit MongoCursor(mongoc_cursor_t *cursor);
    ~MongoCursor();
    MongoCursor(const MongoCursor &) = delete;
    MongoCursor &operator=(const MongoCursor &) = delete;

    bool more();
    // Valid until the next call of more or next; null when nothing is left.
    const bson_t *next();
    // Whether more may follow, asked without waiting: a document is held, or
    // the cursor is neither ended nor closed by the server.
    bool mayHaveMore() const;
    // Whether reading stopped on an error rather than at the end.
    bool failed(QString *message = nullptr) const;

private:
    mongoc_cursor_t *m_cursor;
    const bson_t *m_pending = nullptr;
    bool m_finished = false;
};

// One single-threaded connection to the report server's collection. Every
// wait (connect, server selection, socket) is bounded by the socket
// timeout. After a failed command the client is critical: queries and
// upserts refuse until a command succeeds.
class MongoClient
{
public:
    static constexpr int kDefaultPort = 27017;

    MongoClient(bool autoReconnect, const QString &host, const QString &database, const QString &collection);
    ~MongoClient();
    MongoClient(const MongoClient &) = delete;
    MongoClient &operator=(const MongoClient &) = delete;

    // Initialises the driver; the first call must come before any thread
    // uses a client.
    static void initLibrary();

    // Takes effect at the next connect.
    void setSocketTimeout(int milliseconds);
    void setCredentials(const MongoCredentials &credentials);
    double socketTimeout() const { return m_socketTimeout; }

    bool connect(QString *errorText = nullptr);
    bool isConnected();
    void handleError(const QString &message, const QString &function);
    // Reply is initialised in every case; the caller destroys it.
    bool runCommand(const bson_t *command, bson_t *reply, bool onAdmin, int options = 0);
    // nToReturn 0: no limit. Null when not connected or the find failed.
    std::unique_ptr<MongoCursor> exquery(const bson_t *query, const bson_t *fields, int nToReturn, int nToSkip,
                                         const bson_t *sort = nullptr);
    std::unique_ptr<MongoCursor> query(const QString &shift, int cash, int docnum);
    bool upsert(const bson_t *document, const QString &shift, int cash, int docnum, const QDateTime &ts,
                QString *errorText = nullptr);

    bool isCritical() const { return m_critical; }
    // Whether the last failure was reaching the server (transport, server
    // selection, handshake or authentication) rather than a refusal.
    bool connectionFailed() const { return m_failed || !m_client; }

    // Splits "host", "host:port", "[v6]" or "[v6]:port"; false for anything
    // else (a host that would carry URI text, an empty or bad port).
    static bool parseHost(const QString &text, QString *host, quint16 *port);

private:
    bool ensureClient(QString *errorText);
    std::unique_ptr<MongoCursor> findWith(const bson_t *query, const bson_t *fields, int nToReturn, int nToSkip,
                                          const bson_t *sort, const QString &function, const QString &failure);
    void dropClient();
    // Records a transport-side failure for connectionFailed.
    void noteError(const bson_error_t &error);

    QString m_host;
    QString m_database;
    QString m_collection;
    double m_socketTimeout = 3.0;
    // The driver always reconnects; kept as the callers state it.
    bool m_autoReconnect;
    mongoc_client_t *m_client = nullptr;
    mongoc_collection_t *m_coll = nullptr;
    bool m_failed = false;
    bool m_critical = false;
    MongoCredentials m_credentials;
    QString m_logCategory = QStringLiteral("MongoClient");
};

#include "reportsystem/mongoclient.h"

#include "core/logwriter.h"
#include "reportsystem/fields/reportsystemelements.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <mutex>

namespace {

QString replyJson(const bson_t *reply)
{
    char *json = bson_as_canonical_extended_json(reply, nullptr);
    const QString text = json ? QString::fromUtf8(json) : QString();
    bson_free(json);
    return text;
}

QString notConnectedText()
{
    return QCoreApplication::translate("MongoClient",
                                       "Функция не будет выполнена, так как отсутствует связь с сервером MongoDB.");
}

// The driver's own warnings go to the program log; its trace is dropped.
void driverLog(mongoc_log_level_t level, const char *domain, const char *message, void *)
{
    if (level > MONGOC_LOG_LEVEL_WARNING)
        return;
    logMessage(QStringLiteral("MongoClient"), LOG_WARN, QString::fromUtf8(message),
               QStringLiteral("mongoc:%1").arg(QString::fromUtf8(domain)));
}

bool isTransportError(const bson_error_t &error)
{
    return error.domain == MONGOC_ERROR_STREAM || error.domain == MONGOC_ERROR_SERVER_SELECTION
        || (error.domain == MONGOC_ERROR_CLIENT && error.code == MONGOC_ERROR_CLIENT_AUTHENTICATE)
        || (error.domain == MONGOC_ERROR_PROTOCOL && error.code == MONGOC_ERROR_PROTOCOL_BAD_WIRE_VERSION);
}

} // namespace

// ---------------------------------------------------------------- cursor

MongoCursor::MongoCursor(mongoc_cursor_t *cursor) : m_cursor(cursor) {}

MongoCursor::~MongoCursor()
{
    mongoc_cursor_destroy(m_cursor);
}

bool MongoCursor::more()
{
    if (m_pending)
        return true;
    // Asking a finished cursor again would set an error on it.
    if (m_finished)
        return false;
    const bson_t *doc = nullptr;
    if (mongoc_cursor_next(m_cursor, &doc))
        m_pending = doc;
    else
        m_finished = true;
    return m_pending != nullptr;
}

const bson_t *MongoCursor::next()
{
    if (!more())
        return nullptr;
    const bson_t *doc = m_pending;
    m_pending = nullptr;
    return doc;
}

bool MongoCursor::mayHaveMore() const
{
    return m_pending || (!m_finished && mongoc_cursor_more(m_cursor));
}

bool MongoCursor::failed(QString *message) const
{
    bson_error_t error;
    if (!mongoc_cursor_error(m_cursor, &error))
        return false;
    if (message)
        *message = QString::fromUtf8(error.message);
    return true;
}

// ---------------------------------------------------------------- client

void MongoClient::initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mongoc_init();
        mongoc_log_set_handler(driverLog, nullptr);
    });
}

MongoClient::MongoClient(bool autoReconnect, const QString &host, const QString &database, const QString &collection)
    : m_host(host)
    , m_database(database)
    , m_collection(collection)
    , m_autoReconnect(autoReconnect)
{
    initLibrary();
}

MongoClient::~MongoClient()
{
    dropClient();
}

void MongoClient::setSocketTimeout(int milliseconds)
{
    m_socketTimeout = milliseconds / 1000.0;
    dropClient();
}

void MongoClient::setCredentials(const MongoCredentials &credentials)
{
    m_credentials = credentials;
    dropClient();
}

void MongoClient::dropClient()
{
    if (m_coll)
        mongoc_collection_destroy(m_coll);
    if (m_client)
        mongoc_client_destroy(m_client);
    m_coll = nullptr;
    m_client = nullptr;
}

bool MongoClient::parseHost(const QString &text, QString *host, quint16 *port)
{
    static const QRegularExpression named(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*)"
                       "(?::([0-9]{1,5}))?$"));
    static const QRegularExpression bracketed(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    QRegularExpressionMatch m = bracketed.match(text);
    if (!m.hasMatch())
        m = named.match(text);
    if (!m.hasMatch())
        return false;
    int number = kDefaultPort;
    if (m.lastCapturedIndex() >= 2 && !m.captured(2).isEmpty())
        number = m.captured(2).toInt();
    if (number < 1 || number > 65535)
        return false;
    *host = m.captured(1);
    *port = quint16(number);
    return true;
}

bool MongoClient::ensureClient(QString *errorText)
{
    if (m_client)
        return true;
    const QString function = QStringLiteral("MongoClient::connect");
    QString host;
    quint16 port = 0;
    if (!parseHost(m_host, &host, &port)) {
        // The host text is pasted into a URI: only a plain host may pass.
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Invalid MongoDB host name [%1]").arg(m_host), function);
        if (errorText)
            *errorText = QStringLiteral("invalid host name");
        return false;
    }
    if (m_database.isEmpty() || m_collection.isEmpty()) {
        // The driver aborts the program on an empty namespace part.
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("No database or collection name"), function);
        if (errorText)
            *errorText = QStringLiteral("no database or collection name");
        return false;
    }
    const QByteArray hostBytes = host.toLocal8Bit();
    mongoc_uri_t *uri = mongoc_uri_new_for_host_port(hostBytes.constData(), port);
    if (!uri) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Invalid MongoDB host name [%1]").arg(m_host), function);
        if (errorText)
            *errorText = QStringLiteral("invalid host name");
        return false;
    }
    const int32_t timeout = qMax(1, int(m_socketTimeout * 1000.0));
    // The driver checks a server it knew twice in a row when the check
    // fails: the two checks together keep to the time-out.
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_CONNECTTIMEOUTMS, qMax(1, timeout / 2));
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SOCKETTIMEOUTMS, timeout);
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SERVERSELECTIONTIMEOUTMS, timeout);
    // A read retried after a lost connection waits a second time out; the
    // callers decide on a retry themselves.
    mongoc_uri_set_option_as_bool(uri, MONGOC_URI_RETRYREADS, false);
    if (!m_credentials.user.isEmpty()) {
        mongoc_uri_set_username(uri, m_credentials.user.toUtf8().constData());
        mongoc_uri_set_password(uri, m_credentials.password.toUtf8().constData());
        mongoc_uri_set_auth_source(uri, "admin");
    }
    if (m_credentials.tls) {
        mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLS, true);
        if (!m_credentials.tlsCaFile.isEmpty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCAFILE, m_credentials.tlsCaFile.toLocal8Bit().constData());
        // Certificate and host checks stay on. (Any TLS option turns TLS on
        // in the driver, so they are set only here; it refuses tlsInsecure
        // beside these two, and unset it is off.)
        mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLSALLOWINVALIDCERTIFICATES, false);
        mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLSALLOWINVALIDHOSTNAMES, false);
    }
    bson_error_t error;
    m_client = mongoc_client_new_from_uri_with_error(uri, &error);
    mongoc_uri_destroy(uri);
    if (!m_client) {
        if (errorText)
            *errorText = QString::fromUtf8(error.message);
        return false;
    }
    mongoc_client_set_error_api(m_client, MONGOC_ERROR_API_VERSION_2);
    m_coll = mongoc_client_get_collection(m_client, m_database.toUtf8().constData(), m_collection.toUtf8().constData());
    return true;
}

void MongoClient::noteError(const bson_error_t &error)
{
    if (isTransportError(error))
        m_failed = true;
}

bool MongoClient::connect(QString *errorText)
{
    if (m_host.isEmpty())
        return false;
    if (!ensureClient(errorText)) {
        m_failed = true;
        return false;
    }
    bson_t *ping = BCON_NEW("ping", BCON_INT32(1));
    bson_t reply;
    bson_error_t error;
    const bool ok = mongoc_client_command_simple(m_client, "admin", ping, nullptr, &reply, &error);
    bson_destroy(ping);
    bson_destroy(&reply);
    if (errorText)
        *errorText = ok ? QString() : QString::fromUtf8(error.message);
    // A refused ping is no working connection either.
    m_failed = !ok;
    return ok;
}

bool MongoClient::isConnected()
{
    if (connectionFailed() || m_critical)
        connect(nullptr);
    return !connectionFailed() && !m_critical;
}

void MongoClient::handleError(const QString &message, const QString &function)
{
    logMessage(m_logCategory, LOG_ERRR, message, function);
    if (message.contains(QLatin1String("runCommand"))) {
        m_critical = true;
        logMessage(m_logCategory, LOG_CRIT, QStringLiteral("Critical error. Probably another service work on mongodb port."),
                   QStringLiteral("MongoClient::handleError"));
    }
}

bool MongoClient::runCommand(const bson_t *command, bson_t *reply, bool onAdmin, int options)
{
    Q_UNUSED(options)
    bool ok = false;
    bson_error_t error;
    if (ensureClient(nullptr)) {
        const QByteArray database = onAdmin ? QByteArray("admin") : m_database.toUtf8();
        ok = mongoc_client_command_simple(m_client, database.constData(), command, nullptr, reply, &error);
        if (!ok)
            noteError(error);
    } else {
        bson_init(reply);
    }
    if (ok) {
        m_critical = false;
        m_failed = false;
        return true;
    }
    handleError(QStringLiteral("caught an exception during runCommand() Command"), QStringLiteral("MongoClient::runCommand"));
    return false;
}

std::unique_ptr<MongoCursor> MongoClient::exquery(const bson_t *query, const bson_t *fields, int nToReturn,
                                                  int nToSkip, const bson_t *sort)
{
    return findWith(query, fields, nToReturn, nToSkip, sort, QStringLiteral("MongoClient::exquery"),
                    QStringLiteral("caught an exception during exquery() Command"));
}

std::unique_ptr<MongoCursor> MongoClient::query(const QString &shift, int cash, int docnum)
{
    bson_t filter = BSON_INITIALIZER;
    ReportSystem::ShiftId(shift).appendToBson(&filter);
    bson_append_int32(&filter, ReportSystem::CashNumber().name(), -1, cash);
    bson_append_int32(&filter, ReportSystem::DocumentNumber().name(), -1, docnum);
    auto cursor = findWith(&filter, nullptr, 0, 0, nullptr, QStringLiteral("MongoClient::query"),
                           QStringLiteral("caught an exception during query() Command"));
    bson_destroy(&filter);
    return cursor;
}

std::unique_ptr<MongoCursor> MongoClient::findWith(const bson_t *query, const bson_t *fields, int nToReturn,
                                                   int nToSkip, const bson_t *sort, const QString &function,
                                                   const QString &failure)
{
    if (!isConnected()) {
        logMessage(m_logCategory, LOG_ERRR, notConnectedText(), function);
        return nullptr;
    }
    bson_t opts = BSON_INITIALIZER;
    if (fields && !bson_empty(fields))
        BSON_APPEND_DOCUMENT(&opts, "projection", fields);
    if (sort && !bson_empty(sort))
        BSON_APPEND_DOCUMENT(&opts, "sort", sort);
    if (nToReturn > 0)
        BSON_APPEND_INT64(&opts, "limit", nToReturn);
    if (nToSkip > 0)
        BSON_APPEND_INT64(&opts, "skip", nToSkip);
    mongoc_cursor_t *raw = mongoc_collection_find_with_opts(m_coll, query, &opts, nullptr);
    bson_destroy(&opts);
    auto cursor = std::make_unique<MongoCursor>(raw);
    // The find goes out with the first read; its refusal is the query's.
    cursor->more();
    bson_error_t error;
    if (mongoc_cursor_error(raw, &error)) {
        noteError(error);
        handleError(failure, function);
        return nullptr;
    }
    m_failed = false;
    return cursor;
}

bool MongoClient::upsert(const bson_t *document, const QString &shift, int cash, int docnum, const QDateTime &ts,
                         QString *errorText)
{
    const QString function = QStringLiteral("MongoClient::upsert");
    if (!isConnected()) {
        logMessage(m_logCategory, LOG_ERRR, notConnectedText(), function);
        return false;
    }
    // The four keys of a document; a null time stamp is matched as null, so
    // it never stands for any time stamp.
    bson_t selector = BSON_INITIALIZER;
    ReportSystem::ShiftId(shift).appendToBson(&selector);
    bson_append_int32(&selector, ReportSystem::CashNumber().name(), -1, cash);
    bson_append_int32(&selector, ReportSystem::DocumentNumber().name(), -1, docnum);
    const ReportSystem::TimeStamp stamp(ts);
    if (ts.isNull())
        bson_append_null(&selector, stamp.name(), -1);
    else
        stamp.appendToBson(&selector);

    bson_t opts = BSON_INITIALIZER;
    BSON_APPEND_BOOL(&opts, "upsert", true);
    mongoc_write_concern_t *concern = mongoc_write_concern_new();
    mongoc_write_concern_set_w(concern, 1);
    mongoc_write_concern_append(concern, &opts);
    mongoc_write_concern_destroy(concern);

    bson_t reply;
    bson_error_t error;
    const bool ok = mongoc_collection_replace_one(m_coll, &selector, document, &opts, &reply, &error);
    bson_destroy(&selector);
    bson_destroy(&opts);
    if (!ok && isTransportError(error)) {
        m_failed = true;
        bson_destroy(&reply);
        const QString message = QStringLiteral("caught an exception during Upsert Command : shift=%1, cash=%2, doc=%3, ts=%4")
                                    .arg(shift)
                                    .arg(cash)
                                    .arg(docnum)
                                    .arg(ReportSystem::timeStampText(ts));
        handleError(message, function);
        if (errorText)
            *errorText = message;
        return false;
    }
    m_failed = false;
    const QString json = replyJson(&reply);
    logMessage(m_logCategory, LOG_DEBG, json, function);
    if (errorText)
        *errorText = json;
    // Success is no error of any kind and a document matched or inserted.
    bool result = ok;
    if (ok) {
        bson_iter_t it;
        int64_t n = 0;
        if (bson_iter_init_find(&it, &reply, "matchedCount") && BSON_ITER_HOLDS_INT(&it))
            n += bson_iter_as_int64(&it);
        if (bson_iter_init_find(&it, &reply, "upsertedCount") && BSON_ITER_HOLDS_INT(&it))
            n += bson_iter_as_int64(&it);
        result = n != 0;
    }
    bson_destroy(&reply);
    return result;
}

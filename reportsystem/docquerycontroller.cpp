/*
 * Searches stored documents for the cashier, on a MongoDB server or in the shift's XML report
 * file, and keeps the chosen one as the loaded document for the operation that follows.
 * slotSetDocumentOperationMask fixes the mask and operation, slotGetDocument searches, and then a
 * single hit is loaded at once or a list is shown until slotDocumentHeaderChosen names a row.
 * m_headers feeds the table; m_reportDocuments holds the documents themselves after a file search
 * and is empty after a server search. Failures are collected in m_errorText, and server reads are
 * limited in time because they run on the GUI thread.
 */
#include "reportsystem/docquerycontroller.h"

#include "reportsystem/basedocument.h"
#include "reportsystem/docsearchview.h"
#include "reportsystem/documentheadermodel.h"
#include "reportsystem/documentheaderproxymodel.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"

#include <QDataWidgetMapper>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// A cursor's object outside these sizes is not a BSON document.
constexpr uint32_t kEmptyBsonSize = 5;
constexpr uint32_t kMaxBsonSize = 16793600;

// Type bits and void bits share one mask. MB_ALL_TYPES covers just the types, so "mask &
// MB_ALL_TYPES" strips the void bits. Example: 33 is MB_SALE with MB_NOT_VOID, sales that are not
// cancelled.
enum MaskBit {
    MB_SALE = 1,
    MB_REFUND = 2,
    MB_VOID_ONLY = 8,
    MB_NOT_VOID = 32,
    MB_CASHIN = 64,
    MB_CASHOUT = 128,
    MB_XREPORT = 256,
    MB_ZREPORT = 512,
    MB_ALL_TYPES = MB_SALE | MB_REFUND | MB_CASHIN | MB_CASHOUT | MB_XREPORT | MB_ZREPORT
};

const char *const kNotAllFound = QT_TRANSLATE_NOOP("DocQueryController", "Найдены не все документы. Уточните условия поиска.");
const char *const kNotAllRefundsRead = QT_TRANSLATE_NOOP("DocQueryController", "Прочитаны не все возвраты чека.");
// Each type bit of a search mask, the document kind it selects and the
// kind's name in the report server's documents.
struct TypeBit
{
    int bit;
    int kind;
    const char *name;
};
// Used by both selectedByMask and buildQuery, which keeps file and server searches alike. A new
// kind needs a bit, a row here and its place in MB_ALL_TYPES.
const TypeBit kTypeBits[] = {
    {MB_SALE, ReportSystem::DK_SALE, "sale"},          {MB_REFUND, ReportSystem::DK_REFUND, "refund"},
    {MB_CASHIN, ReportSystem::DK_CASHIN, "cashin"},    {MB_CASHOUT, ReportSystem::DK_CASHOUT, "cashout"},
    {MB_XREPORT, ReportSystem::DK_XREPORT, "xreport"}, {MB_ZREPORT, ReportSystem::DK_ZREPORT, "zreport"},
};

// Whether the mask lets a document of this kind through, as the server's
// query built from it does. A report file keeps its cancelled receipts out
// unless the mask asks for them alone.
bool selectedByMask(int mask, int kind, bool cancelled)
{
    // With MB_VOID_ONLY just the cancelled documents pass, without it just the others. MB_NOT_VOID
    // is not consulted here.
    if (cancelled != bool(mask & MB_VOID_ONLY))
        return false;
    const int types = mask & MB_ALL_TYPES;
    // No type bit and all type bits mean the same: no restriction by type.
    if (types == 0 || types == MB_ALL_TYPES)
        return true;
    // Mask 1 against a refund gives 1 & 2 = 0, so it is refused. A kind without a row in the table
    // is refused as well.
    for (const TypeBit &t : kTypeBits)
        if (t.kind == kind)
            return types & t.bit;
    return false;
}

bool isReturnOperation(DocFacility::DocOperation operation)
{
    return operation == DocFacility::DO_FULL_REFUND || operation == DocFacility::DO_PARTIAL_REFUND;
}

// A few documents share an id at most (a receipt and its void, a restart's
// copy): the ones after these tell nothing more.
constexpr int kMaxExplained = 16;

// Returned by value: a constData() pointer taken from the result is valid only to the end of the
// full expression, so use it inside the call and do not store it.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// The header model is handed the address of m_headers, not a copy. Code that changes the list
// therefore has to call m_headerModel->reset() for the table to follow.
DocQueryController::DocQueryController(QObject *parent)
    : QObject(parent),
      m_headerModel(new DocumentHeaderModel(&m_headers, this)),
      m_mapper(new QDataWidgetMapper(this)),
      m_proxyModel(new DocumentHeaderProxyModel(this))
{
    // Registered by name so that the two enums can travel in queued signals.
    qRegisterMetaType<DocFacility::DocOperation>("DocFacility::DocOperation");
    qRegisterMetaType<DocFacility::DataSource>("DocFacility::DataSource");
    m_mapper->setModel(m_headerModel);
    m_proxyModel->setSourceModel(m_headerModel);
    const std::pair<const char *, const char *> columns[] = {
        {"DATETIME", QT_TR_NOOP("Дата и время")}, {"SHIFT", QT_TR_NOOP("Смена")}, {"CASH", QT_TR_NOOP("Касса")},
        {"NUMBER", QT_TR_NOOP("Чек")},            {"TYPE", QT_TR_NOOP("Тип")},    {"DISCOUNT", QT_TR_NOOP("Скидка")},
        {"TOTAL", QT_TR_NOOP("Итог")},
    };
    // QT_TR_NOOP only marks the titles for translation; tr() looks them up here.
    for (const auto &c : columns)
        m_proxyModel->addColumn(QString::fromLatin1(c.first), tr(c.second));
    // The selection belongs to the proxy model while the mapper reads the header model.
    // slotTableIndexChanged passes the row number across unchanged, so it relies on both models
    // counting rows alike.
    m_selectionModel = new QItemSelectionModel(m_proxyModel, this);
    connect(m_selectionModel, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { slotTableIndexChanged(current); });
    // Gives m_client a value from the start; the other methods use it without a null check.
    rebuildClient();
}

DocQueryController::~DocQueryController() = default;

void DocQueryController::rebuildClient()
{
    // The old client is destroyed by the assignment. Time-out and credentials belong to the client
    // object, so they are set again on the new one.
    m_client = std::make_unique<MongoClient>(true, m_mongoHost, m_databaseName, m_collectionName);
    m_client->setSocketTimeout(m_operationTimeoutMs);
    m_client->setCredentials(m_credentials);
}

void DocQueryController::setDataBaseName(const QString &name)
{
    m_databaseName = name;
    // Each of these setters replaces the client at once, so they can be called in any order and
    // the last call leaves a client with all current values.
    rebuildClient();
}

void DocQueryController::setCollectionName(const QString &name)
{
    m_collectionName = name;
    rebuildClient();
}

void DocQueryController::setMongoHostName(const QString &host)
{
    m_mongoHost = host;
    rebuildClient();
}

void DocQueryController::setMongoCredentials(const MongoCredentials &credentials)
{
    m_credentials = credentials;
    rebuildClient();
}

void DocQueryController::setOperationTimeout(int ms)
{
    m_operationTimeoutMs = ms;
    // The same time in seconds: 2500 ms becomes 2.5. The client is kept here, since the time-out
    // can be changed on it directly. The value also stretches the search deadline, which is a
    // multiple of it.
    m_operationTimeout = ms / 1000.0;
    m_client->setSocketTimeout(ms);
}

void DocQueryController::attachView(QObject *window)
{
    // The cast gives null for a window of another class, which also drops an earlier view. The
    // other methods test m_view before use, so the controller works without one.
    m_view = qobject_cast<DocSearchView *>(window);
    if (!m_view)
        return;
    m_view->setDocumentHeaders(m_proxyModel, m_selectionModel, m_mapper);
    m_view->connectDocumentSearch(this);
}

void DocQueryController::slotTableIndexChanged(const QModelIndex &index)
{
    m_mapper->setCurrentIndex(index.row());
}

// The mask and operation apply to the searches that come afterwards. The cash list is passed on
// only if the server is in use and answered, so a failed query leaves the view's list alone.
// Today's date is offered as shift in the yyMMdd form that document ids and report file names
// begin with.
void DocQueryController::slotSetDocumentOperationMask(int mask, DocFacility::DocOperation operation)
{
    m_typeMask = mask;
    m_operation = operation;
    if (m_useServer && queryCashNumbers() && m_view)
        m_view->setDocCashList(m_cashNumbers);
    if (m_view)
        m_view->setDocShift(QDate::currentDate().toString(QStringLiteral("yyMMdd")));
}

bool DocQueryController::queryCashNumbers()
{
    m_errorText.clear();
    // A server that cannot be reached is not asked again for the distinct:
    // each wait costs the whole time-out on the GUI thread.
    if (!m_client->connect()) {
        emit signalNoConnectionToMongo();
        m_cashNumbers.clear();
        return false;
    }
    bson_t command;
    bson_init(&command);
    const QByteArray collection = m_collectionName.toLocal8Bit();
    // MongoDB takes the first key of a command as its name, so "distinct" has to be appended
    // before "key".
    BSON_APPEND_UTF8(&command, "distinct", collection.constData());
    BSON_APPEND_UTF8(&command, "key", ReportSystem::CashNumber().name());
    bson_t reply;
    // The reply is read and destroyed below even if the command failed, so runCommand has to leave
    // an initialised object in both cases.
    const bool ok = m_client->runCommand(&command, &reply, false);
    bson_destroy(&command);
    if (!ok)
        emit signalNoConnectionToMongo();
    m_cashNumbers.clear();
    bson_iter_t it;
    bson_iter_t values;
    // Any reply without a "values" array leaves the list empty; the checks must stay in this
    // order, as the iterator is valid only once the key is found.
    if (bson_iter_init_find(&it, &reply, "values") && BSON_ITER_HOLDS_ARRAY(&it) && bson_iter_recurse(&it, &values)) {
        QStringList inOrder;
        // Only 32-bit integers are cash numbers; anything else is left out.
        while (bson_iter_next(&values)) {
            if (BSON_ITER_HOLDS_INT32(&values))
                inOrder.append(QString::number(bson_iter_int32(&values)));
        }
        // Turns the server's order round: 1, 2, 3 is listed as 3, 2, 1.
        for (int i = inOrder.size() - 1; i >= 0; --i)
            m_cashNumbers.append(inOrder.at(i));
    }
    bson_destroy(&reply);
    return ok;
}

// Takes apart what BaseDocument::documentId puts together: "240305070123" gives shift "240305",
// cash 7 and number 123. A thirteenth digit is accepted and ignored. The results are reset first,
// so a failed parse leaves no values of an earlier one.
bool DocQueryController::parseDocumentId(const QString &text)
{
    m_parsedShiftId.clear();
    m_parsedCashNumber = -1;
    m_parsedDocumentNumber = -1;
    static const QRegularExpression pattern(QStringLiteral("^\\d{12,13}$"));
    if (!pattern.match(text).hasMatch())
        return false;
    const int yy = text.midRef(0, 2).toInt();
    const int mm = text.midRef(2, 2).toInt();
    const int dd = text.midRef(4, 2).toInt();
    // Rejects digit strings whose first six are no date, such as month 13. slotGetDocument then
    // takes the text as a card number. Years are read as 2000 to 2099.
    if (!QDate(2000 + yy, mm, dd).isValid())
        return false;
    bool cashOk = false;
    bool numberOk = false;
    const int cash = text.midRef(6, 2).toInt(&cashOk, 10);
    const int number = text.midRef(8, 4).toInt(&numberOk, 10);
    if (!cashOk || !numberOk)
        return false;
    m_parsedShiftId = text.left(6);
    m_parsedCashNumber = cash;
    m_parsedDocumentNumber = number;
    return true;
}

// A receipt id that parses replaces the typed shift, cash and number. Other text becomes the card
// filter next to the typed values; an empty one sets no filter. The fourth argument is not used.
void DocQueryController::slotGetDocument(const QString &shift, int cash, int docNumber, int,
                                         const QString &receiptId, DocFacility::DataSource source)
{
    m_cardFilter.clear();
    QString shiftId = shift;
    int cashNumber = cash;
    int number = docNumber;
    if (parseDocumentId(receiptId)) {
        shiftId = m_parsedShiftId;
        cashNumber = m_parsedCashNumber;
        number = m_parsedDocumentNumber;
    } else {
        m_cardFilter = receiptId;
    }
    const int found = fetchDocuments(shiftId, cashNumber, number, m_cardFilter, source);
    // Asked only when a server search found nothing and gave no error of its own, so it cannot
    // hide a connection error.
    if (found == 0 && m_errorText.isEmpty() && m_searchedServer)
        m_errorText = serverReturnRefusal(shiftId, cashNumber, number);
    if (found == 0) {
        if (!m_errorText.isEmpty()) {
            if (m_view)
                m_view->setMsgMessage(tr("Ошибка"), m_errorText);
            // Cleared once shown, so that the text does not turn up again as the result of a later
            // search.
            m_errorText.clear();
        }
    } else if (found == 1 && !m_searchBounded) {
        // One hit is taken without asking only if the search ran to its end; after a bounded
        // search there may be further matches, so even a single hit goes to the list.
        if (loadChosenDocument(0))
            emit signalLoadDocumentReady(m_operation);
    } else {
        // Both models must be reset before the index is taken, since indexes from before a reset
        // are no longer valid. Selecting the first row lets the mapper show a document at once.
        m_headerModel->reset();
        m_proxyModel->reset();
        m_selectionModel->setCurrentIndex(m_proxyModel->index(0, 0), QItemSelectionModel::Select |
                                                                         QItemSelectionModel::Current |
                                                                         QItemSelectionModel::Rows);
        m_mapper->toFirst();
        if (m_view) {
            m_view->showDocumentChosen();
            m_view->refreshDocumentHeaders();
            // What the bound let through is listed; the cashier is told
            // there is more.
            if (m_searchBounded)
                m_view->setMsgMessage(tr("Внимание"), tr(kNotAllFound));
        }
    }
}

void DocQueryController::slotDocumentHeaderChosen(int row)
{
    if (loadChosenDocument(row))
        emit signalLoadDocumentReady(m_operation);
}

void DocQueryController::buildQuery(bson_t *builder, int mask)
{
    // Mask 0 adds no condition at all, so cancelled documents are found too.
    if (mask == 0)
        return;
    // MB_VOID_ONLY wins if both void bits are set. In MongoDB a null condition matches a null
    // field as well as a missing one, so documents stored without "void" count as not cancelled.
    if (mask & MB_VOID_ONLY)
        BSON_APPEND_BOOL(builder, "void", true);
    else if (mask & MB_NOT_VOID)
        BSON_APPEND_NULL(builder, "void");
    const int types = mask & MB_ALL_TYPES;
    if (types == 0 || types == MB_ALL_TYPES)
        return;
    bson_t type;
    bson_t in;
    BSON_APPEND_DOCUMENT_BEGIN(builder, "type", &type);
    BSON_APPEND_ARRAY_BEGIN(&type, "$in", &in);
    // BSON arrays use "0", "1" and so on as keys, so the counter moves only for bits that are set.
    // Mask 3 gives type: {"$in": ["sale", "refund"]}.
    int i = 0;
    for (const TypeBit &t : kTypeBits) {
        if (types & t.bit) {
            const QByteArray key = QByteArray::number(i++);
            BSON_APPEND_UTF8(&in, key.constData(), t.name);
        }
    }
    // The array is nested in "type" and must be closed first; the parent cannot be used until its
    // child is closed.
    bson_append_array_end(&type, &in);
    bson_append_document_end(builder, &type);
}

// Returns the number of headers found. On the server an empty shift, a negative cash or number and
// an empty card filter each mean no condition. The report file needs shift and cash to form its
// name, and the card filter is not passed to it.
int DocQueryController::fetchDocuments(const QString &shiftId, int cash, int number, const QString &cardFilter,
                                       DocFacility::DataSource source)
{
    // Both flags are set before the first return, because slotGetDocument and refundsOf read them
    // after this call.
    m_searchBounded = false;
    m_searchedServer = source != DocFacility::DS_REPORT_FILE && m_useServer;
    if (!m_searchedServer)
        return loadReportFileDocument(shiftId, cash, number);

    // Started before connecting, so time spent waiting for the connection counts against the
    // search deadline.
    QElapsedTimer searchClock;
    searchClock.start();
    m_errorText.clear();
    m_headers.clear();
    m_headerModel->reset();
    // loadChosenDocument looks in this list first; documents left from a file search would be
    // loaded in place of the server's.
    m_reportDocuments.clear();

    // A server not reached is not asked again for the find: each wait costs
    // the whole time-out on the GUI thread.
    QString message;
    if (!m_client->connect(&message)) {
        m_errorText = tr("Ошибка связи с сервером:\n%1").arg(message);
        return 0;
    }

    bson_t query;
    bson_init(&query);
    if (!shiftId.isEmpty())
        BSON_APPEND_UTF8(&query, "shift", utf8(shiftId).constData());
    if (cash >= 0)
        BSON_APPEND_INT32(&query, "cash", cash);
    if (number >= 0)
        BSON_APPEND_INT32(&query, "docnum", number);
    if (!cardFilter.isEmpty())
        BSON_APPEND_UTF8(&query, "discountinfo.description.cards.card", utf8(cardFilter).constData());
    buildQuery(&query, m_typeMask);

    bson_t sort;
    bson_init(&sort);
    // Newest first, so a search cut short by the deadline has the latest documents.
    BSON_APPEND_INT32(&sort, "ts", -1);

    bson_t fields;
    bson_init(&fields);
    // Fetches just the listed fields for the table; the complete document is queried again once a
    // row is chosen.
    BSON_APPEND_BOOL(&fields, "_id", false);
    for (const char *key : {"type", "cash", "shift", "docnum", "ts", "void", "ref", "ver", "totals"})
        BSON_APPEND_BOOL(&fields, key, true);

    std::unique_ptr<MongoCursor> cursor = m_client->exquery(&query, &fields, 0, 0, &sort);
    bson_destroy(&query);
    bson_destroy(&fields);
    bson_destroy(&sort);
    if (!cursor) {
        if (m_errorText.isEmpty())
            m_errorText = tr("Ошибка связи с сервером:\n%1").arg(message);
        return 0;
    }
    QString failure;
    const CursorEnd end = readCursor(*cursor, searchClock, [this](const bson_t *object) {
        // Objects that are empty, too large or without a shift are passed over and do not count as
        // taken.
        if (object->len <= kEmptyBsonSize || object->len > kMaxBsonSize)
            return false;
        if (!ReportSystem::bsonHasKey(object, ReportSystem::ShiftId().name()))
            return false;
        appendHeaderFromBson(object);
        return true;
    }, &failure);
    if (end == CursorEnd::Failed && m_errorText.isEmpty())
        m_errorText = tr("Ошибка получения данных с сервера:") + failure;
    m_searchBounded = end == CursorEnd::Bounded;
    // With some headers present slotGetDocument gives this notice itself; with none it needs an
    // error text to show.
    if (m_searchBounded && m_headers.isEmpty() && m_errorText.isEmpty())
        m_errorText = tr(kNotAllFound);
    return m_headers.size();
}

int DocQueryController::loadReportFileDocument(const QString &shiftId, int cash, int number)
{
    m_reportDocuments.clear();
    m_headers.clear();

    // Shift 240305 and cash 7 give "240305_07.xml".
    const QString name = QStringLiteral("%1_%2.xml").arg(shiftId).arg(cash, 2, 10, QLatin1Char('0'));
    const QString path = QDir(m_reportsPath).filePath(name);
    // The shift is typed by the cashier: only a six-digit id names a file.
    static const QRegularExpression shiftPattern(QStringLiteral("^\\d{6}$"));
    // Cash -1 means "not restricted" for the server but ends the search here, as the file name
    // needs a number.
    if (!shiftPattern.match(shiftId).hasMatch() || cash < 0) {
        m_errorText = tr("Ошибка открытия файла отчёта %1:\n%2").arg(path, tr("Неверный номер смены или кассы"));
        m_headerModel->reset();
        return 0;
    }
    // The operation's mask applies here as on the server: a return finds
    // sales only. What a typed number found but the mask left out says why.
    QString leftOut;
    const bool read = readReportFile(path, [this, number, &leftOut](const Ref_handle<BaseDocument> &document) {
        if (number != -1 && number != document->documentNumber())
            return;
        const int type = document->type.value();
        const bool receipt = type == ReportSystem::DK_SALE || type == ReportSystem::DK_REFUND;
        // Reports, cash movements and correction receipts are left out whatever the mask says. The
        // first document left out under the typed number supplies the reason.
        if (receipt && !document->isCorrection() && selectedByMask(m_typeMask, type, document->isCancelled()))
            m_reportDocuments.append(document);
        else if (number != -1 && leftOut.isEmpty())
            leftOut = returnRefusal(*document);
    });
    if (!read) {
        // An error can come after some documents were already visited, so those are dropped and no
        // partial list is shown.
        m_reportDocuments.clear();
        m_headerModel->reset();
        return 0;
    }
    // The reason is given only for a return that found nothing; other operations end without a
    // text.
    if (m_reportDocuments.isEmpty() && isReturnOperation(m_operation) && !leftOut.isEmpty())
        m_errorText = leftOut;
    // A chosen row is later used as an index into m_reportDocuments, so the headers are appended
    // in that list's order.
    for (const Ref_handle<BaseDocument> &document : qAsConst(m_reportDocuments)) {
        if (!dynamic_cast<const ReceiptDocument *>(document.get())) {
            std::printf("casting error\n");
            continue;
        }
        m_headers.append(DocumentHeader::fromDocument(*document));
    }
    m_headerModel->reset();
    return m_headers.size();
}

// The file is read as a stream and visit runs during the reading. A result of false can therefore
// follow visits that already happened, and the caller has to discard what it collected.
bool DocQueryController::readReportFile(const QString &path,
                                        const std::function<void(const Ref_handle<BaseDocument> &)> &visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorText = tr("Ошибка открытия файла отчёта %1:\n%2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("documents"))
            readReportDocuments(reader, visit);
        else
            BaseDocument::skipElement(reader);
    }
    // A file that ends too early or is malformed also ends the loop above, so the error has to be
    // checked separately.
    if (reader.hasError()) {
        m_errorText = tr("Ошибка чтения файла отчёта %1:\n%2").arg(path, reader.errorString());
        return false;
    }
    return true;
}

void DocQueryController::readReportDocuments(QXmlStreamReader &reader,
                                             const std::function<void(const Ref_handle<BaseDocument> &)> &visit)
{
    // A document's reader stops one token behind its end, which may be the
    // next "doc" or the end of "documents" when the file is not indented.
    reader.readNext();
    // An end element seen here closes "documents", since the readers of the single documents use
    // up their own.
    while (!reader.atEnd() && !reader.isEndElement()) {
        if (!reader.isStartElement()) {
            reader.readNext();
            continue;
        }
        ReportSystem::DocumentType type;
        // The type is needed before the object exists, because it decides which kind
        // documentFromXml builds.
        type.readXmlAttribute(reader);
        BaseDocument *read = nullptr;
        if (reader.name() != QLatin1String("doc") || !DocumentStorage::documentFromXml(reader, type.value(), &read)) {
            BaseDocument::skipElement(reader);
            // Skipping stops on the element's end, so one more token is read. After a successful
            // read the reader is already behind the document, and another readNext there could
            // swallow the next "doc".
            reader.readNext();
            continue;
        }
        visit(Ref_handle<BaseDocument>(read));
    }
}

bool DocQueryController::refundsOf(const QString &saleId, QVector<RefundRecord> *out)
{
    m_errorText.clear();
    // Looks where the last search looked, so a sale found in a report file is checked against
    // report files. It is meant to be called after a search, which sets the flag.
    return m_searchedServer ? serverRefundsOf(saleId, out) : fileRefundsOf(saleId, out);
}

int DocQueryController::searchDeadlineMs() const
{
    return kSearchDeadlineTimeouts * m_operationTimeoutMs;
}

// Passes objects to take until the cursor ends, limit objects were accepted or the time runs out.
// Bounded means there may be more, Failed that the cursor broke off, Finished that nothing is
// left. Objects for which take returns false do not count towards the limit, but their reading
// time does.
DocQueryController::CursorEnd DocQueryController::readCursor(MongoCursor &cursor, const QElapsedTimer &searchClock,
                                                             const std::function<bool(const bson_t *)> &take,
                                                             QString *failure, int limit) const
{
    // The reads run on the GUI thread: an endless cursor must not hold the
    // screen. A read that empties its batch waits up to one time-out.
    int taken = 0;
    while (true) {
        // Checked before the read, allowing for a full time-out: with a deadline of 15000 ms and a
        // time-out of 5000 ms no read starts after 10000 ms.
        if (taken >= limit || searchClock.elapsed() + m_operationTimeoutMs > searchDeadlineMs())
            return cursor.mayHaveMore() ? CursorEnd::Bounded : CursorEnd::Finished;
        const bson_t *object = cursor.next();
        if (!object)
            break;
        taken += take(object) ? 1 : 0;
    }
    // A null object stands for both the normal end and an error, and only the cursor can tell them
    // apart. The failure pointer may be null if the caller does not want the text.
    return cursor.failed(failure) ? CursorEnd::Failed : CursorEnd::Finished;
}

// Adds the refunds that refer to the sale to out. On false out may already hold some of them, so
// the caller must not work with it.
bool DocQueryController::serverRefundsOf(const QString &saleId, QVector<RefundRecord> *out)
{
    QElapsedTimer searchClock;
    searchClock.start();
    QString message;
    if (!m_client->connect(&message)) {
        m_errorText = tr("Ошибка связи с сервером:\n%1").arg(message);
        return false;
    }
    bson_t query;
    bson_init(&query);
    BSON_APPEND_UTF8(&query, "type", "refund");
    BSON_APPEND_UTF8(&query, ReportSystem::Reference().name(), utf8(saleId).constData());
    // No field selection: the refund record is built from the complete document.
    std::unique_ptr<MongoCursor> cursor = m_client->exquery(&query, nullptr, 0, 0, nullptr);
    bson_destroy(&query);
    if (!cursor) {
        m_errorText = tr("Ошибка связи с сервером:\n%1").arg(message);
        return false;
    }
    QString failure;
    const CursorEnd end = readCursor(*cursor, searchClock, [&saleId, out](const bson_t *object) {
        if (object->len <= kEmptyBsonSize || object->len > kMaxBsonSize)
            return false;
        BaseDocument *read = nullptr;
        if (!DocumentStorage::documentFromBson(object, ReportSystem::DK_REFUND, &read))
            return false;
        // The raw pointer goes into a handle before anything else can return, so the document is
        // released on each path.
        const Ref_handle<BaseDocument> document(read);
        RefundRecord record;
        if (!RefundRecord::take(*document, saleId, &record))
            return false;
        out->append(record);
        return true;
    }, &failure);
    if (end == CursorEnd::Failed) {
        m_errorText = tr("Ошибка получения данных с сервера:") + failure;
        return false;
    }
    // Refunds left unread would let their goods be returned again.
    if (end == CursorEnd::Bounded) {
        m_errorText = tr("Ошибка получения данных с сервера:") + QLatin1Char('\n') + tr(kNotAllRefundsRead);
        return false;
    }
    return true;
}

bool DocQueryController::fileRefundsOf(const QString &saleId, QVector<RefundRecord> *out)
{
    // A refund is made in the sale's shift or a later one; report files
    // are named "<shift>_<cash>.xml" with the shift as yyMMdd.
    static const QRegularExpression reportName(QStringLiteral("^(\\d{6})_\\d{2,}\\.xml$"));
    const QString saleShift = saleId.left(6);
    const QStringList names = QDir(m_reportsPath).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = reportName.match(name);
        // Six-digit yyMMdd strings sort like their dates, so a plain text comparison works:
        // "240304" is before "240305" and skipped. The sale's own shift is included.
        if (!match.hasMatch() || match.captured(1) < saleShift)
            continue;
        const bool read = readReportFile(QDir(m_reportsPath).filePath(name),
                                         [out, &saleId](const Ref_handle<BaseDocument> &document) {
                                             RefundRecord record;
                                             if (RefundRecord::take(*document, saleId, &record))
                                                 out->append(record);
                                         });
        // One unreadable file fails the whole check, as refunds might be missing from the result;
        // readReportFile has already set the error text.
        if (!read)
            return false;
    }
    return true;
}

// Gives the first reason that applies, or an empty text if the document can be returned. The type
// is tested first, so a cancelled refund is reported as a refund and not as cancelled.
QString DocQueryController::returnRefusal(const BaseDocument &document)
{
    const QString onlySales = QStringLiteral("\nВернуть можно только чек продажи.");
    const QString id = document.documentId();
    const int type = document.type.value();
    if (type == ReportSystem::DK_REFUND)
        return QStringLiteral("Чек %1 — чек возврата.").arg(id) + onlySales;
    if (type != ReportSystem::DK_SALE)
        return QStringLiteral("Документ %1 — не чек.").arg(id) + onlySales;
    if (document.isCorrection())
        return QStringLiteral("Чек %1 — чек коррекции.").arg(id) + onlySales;
    if (document.isCancelled())
        return QStringLiteral("Чек %1 аннулирован.").arg(id) + onlySales;
    return QString();
}

QString DocQueryController::loadedReturnRefusal() const
{
    return m_loaded.isBound() ? returnRefusal(*m_loaded) : QString();
}

// Explains an empty result: queries the same id again without the mask, so that a refund or
// cancelled receipt hidden by it can be named. It needs a return operation and a complete id;
// otherwise, and on a failed query, the text stays empty.
QString DocQueryController::serverReturnRefusal(const QString &shiftId, int cash, int number)
{
    if (!isReturnOperation(m_operation) || shiftId.isEmpty() || cash < 0 || number < 0)
        return QString();
    QElapsedTimer searchClock;
    searchClock.start();
    std::unique_ptr<MongoCursor> cursor = m_client->query(shiftId, cash, number);
    if (!cursor)
        return QString();
    QString refusal;
    QString failure;
    readCursor(*cursor, searchClock, [&refusal](const bson_t *object) {
        // Returns true for unusable objects as well, so each object counts towards kMaxExplained
        // and the loop stays short. Once a reason is found the remaining ones are read but
        // ignored.
        if (!refusal.isEmpty() || object->len <= kEmptyBsonSize || object->len > kMaxBsonSize)
            return true;
        ReportSystem::DocumentType type;
        type.readBsonOrEmpty(object);
        BaseDocument *read = nullptr;
        if (DocumentStorage::documentFromBson(object, type.value(), &read)) {
            const Ref_handle<BaseDocument> document(read);
            refusal = returnRefusal(*document);
        }
        return true;
    }, &failure, kMaxExplained);
    return refusal;
}

// The raw pointer is put into a handle here, so the caller must not delete it afterwards. Null
// just drops the present document.
void DocQueryController::setLoadedDocument(BaseDocument *document)
{
    m_loaded.release();
    if (document)
        m_loaded = Ref_handle<BaseDocument>(document);
}

// The earlier document is released first, so a failed load leaves nothing loaded. After a file
// search the row picks the document already in memory; otherwise the header's shift, cash and
// number are used to fetch it from the server.
bool DocQueryController::loadChosenDocument(int row)
{
    m_loaded.release();
    if (row >= 0 && row < m_reportDocuments.size()) {
        m_loaded = m_reportDocuments.at(row);
        return m_loaded.isBound();
    }
    if (row < 0 || row >= m_headers.size())
        return false;
    const DocumentHeader header = m_headers.at(row);
    if (!header.isValid())
        return false;
    QElapsedTimer searchClock;
    searchClock.start();
    std::unique_ptr<MongoCursor> cursor = m_client->query(header.shiftId, header.cashNumber, header.documentNumber);
    if (!cursor)
        return false;
    readCursor(*cursor, searchClock, [this, &header](const bson_t *object) {
        ReportSystem::TimeStamp ts;
        ts.readBsonOrEmpty(object);
        // Several documents can share an id, so the time stamp decides which one the cashier
        // chose.
        if (ts.value() != header.timeStamp)
            return false;
        ReportSystem::DocumentType type;
        type.readBsonOrEmpty(object);
        if (type.value() != ReportSystem::DK_SALE && type.value() != ReportSystem::DK_REFUND)
            return false;
        auto *receipt = new ReceiptDocument();
        // Put into the handle before it is filled, so the handle already holds it while fromBSON
        // runs. The limit of 1 ends the reading after this match.
        m_loaded = Ref_handle<BaseDocument>(receipt);
        receipt->fromBSON(object);
        return true;
    }, nullptr, 1);
    return m_loaded.isBound();
}

void DocQueryController::appendHeaderFromBson(const bson_t *object)
{
    m_headers.append(DocumentHeader::fromBson(object));
    // Reset after each header, since the model reads m_headers directly.
    m_headerModel->reset();
}

void DocQueryController::releaseLoadedDocument()
{
    m_loaded.release();
}

const ReceiptDocument *DocQueryController::loadedReceipt() const
{
    // Null if nothing is loaded and also if the loaded document is no receipt. The getters for
    // items, payments and sums build on this and return empty values in both cases.
    return m_loaded.isBound() ? dynamic_cast<const ReceiptDocument *>(m_loaded.get()) : nullptr;
}

QString DocQueryController::loadedDocumentId() const
{
    return m_loaded.isBound() ? m_loaded->documentId() : QString();
}

QDateTime DocQueryController::loadedDocumentTimeStamp() const
{
    return m_loaded.isBound() ? m_loaded->timeStamp() : QDateTime();
}

QString DocQueryController::loadedDocumentShiftId() const
{
    return m_loaded.isBound() ? m_loaded->shift.value() : QString();
}

int DocQueryController::loadedDocumentCashNumber() const
{
    return m_loaded.isBound() ? m_loaded->cashNumber() : 0;
}

int DocQueryController::loadedDocumentNumber() const
{
    return m_loaded.isBound() ? m_loaded->documentNumber() : 0;
}

int DocQueryController::loadedDocumentTotalDocNum() const
{
    // Gives -1 when nothing is loaded, whereas the cash and document number getters give 0;
    // callers have to test for the right value.
    return m_loaded.isBound() ? m_loaded->totalDocNum.value() : -1;
}

int DocQueryController::loadedDocumentFormat() const
{
    return m_loaded.isBound() ? m_loaded->format.value() : 0;
}

QString DocQueryController::loadedDocumentUserName() const
{
    return m_loaded.isBound() ? m_loaded->firstUserName() : QString();
}

QString DocQueryController::loadedDocumentUserCategory() const
{
    return m_loaded.isBound() ? m_loaded->firstUserCategory() : QString();
}

QString DocQueryController::loadedReceiptTypeText() const
{
    return m_loaded.isBound() ? m_loaded->receiptTypeText() : QString();
}

QVector<DocReceiptItem> DocQueryController::loadedReceiptItems() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->items() : QVector<DocReceiptItem>();
}

QVector<ReceiptService> DocQueryController::loadedReceiptServices() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->services() : QVector<ReceiptService>();
}

DocPaymentList DocQueryController::loadedReceiptPayments() const
{
    const ReceiptDocument *r = loadedReceipt();
    // Even the empty list gets the name "payments" passed to its constructor.
    return r ? r->payments() : DocPaymentList(QStringLiteral("payments"));
}

CashCurrency DocQueryController::loadedReceiptSubTotal() const
{
    const ReceiptDocument *r = loadedReceipt();
    // Without a receipt the result is a default amount, which a caller cannot tell from a real one
    // of that value; loadedReceipt tells whether there is a receipt.
    return r ? r->subTotal() : CashCurrency();
}

CashCurrency DocQueryController::loadedReceiptDiscountTotal() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->discountTotal() : CashCurrency();
}

CashCurrency DocQueryController::loadedReceiptChangeRound() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->changeRound() : CashCurrency();
}

ReceiptLoymax DocQueryController::loadedReceiptLoymax() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->loymax() : ReceiptLoymax();
}

QString DocQueryController::loadedReceiptGazpromTransactionId() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->gazpromTransactionId() : QString();
}

QString DocQueryController::loadedReceiptManzanaCard() const
{
    const ReceiptDocument *r = loadedReceipt();
    return r ? r->manzanaCard() : QString();
}

/*
 * Keeps the documents of the current shift, saves them to a state file and sees that they reach
 * the report server. A new document goes through addDocument(): it becomes an entry with
 * ready-made BSON and XML, the state is saved, and a DocSendingThread is started unless one is
 * running; a timer starts further runs while something is unsent. When the shift or cash number
 * changes, the old entries wait in m_handovers until m_unsent accepts them, and the state file
 * carries them meanwhile. The worker shares m_documents and its sent marks with this object, so
 * m_lock guards both.
 */
#include "reportsystem/documentstorage.h"

#include "core/durablefile.h"
#include "core/logwriter.h"
#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/docsendingthread.h"
#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QReadLocker>
#include <QtEndian>
#include <QWriteLocker>
#include <QXmlStreamWriter>

#include <array>
#include <exception>

namespace {

using namespace ReportSystem;

// One record of the state file as read back.
struct StoredRecord
{
    bool sent = false;
    BaseDocument *document = nullptr;
};

// The content of one generation of the state file. Copies share the same raw document pointers, so
// drop() may be called on just one of them, and not after the documents have gone into entries.
struct StoredState
{
    qint32 cash = 0;
    QString shift;
    QList<StoredRecord> records;
    // Stays false on each early return of the reader, so a file cut short is never taken for a
    // complete one.
    bool whole = false;

    void drop()
    {
        for (const StoredRecord &r : records)
            delete r.document;
        records.clear();
    }
};

// Reads the records until the first one that does not read whole; a record
// whose object fails the checks is skipped. Whole only when the count and
// every record are there and sound.
void readStoredState(QDataStream &in, StoredState *state)
{
    // The order of cash number, shift and count, then a flag and a byte array for each record,
    // must match what storeState() writes.
    qint32 count = 0;
    in >> state->cash >> state->shift >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return;
    bool sound = true;
    for (qint32 i = 0; i < count; ++i) {
        quint8 sent = 0;
        QByteArray bytes;
        in >> sent >> bytes;
        if (in.status() != QDataStream::Ok)
            return;
        // The byte array carries its own length in the stream, so the next record can still be
        // read after a bad one. The generation merely stops counting as whole.
        if (!DocumentStorage::isValidBson(bytes)) {
            sound = false;
            continue;
        }
        // The view points into bytes, which lives for this pass of the loop only, so the document
        // has to be filled before the pass ends.
        bson_t object;
        bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        DocumentType type;
        type.readBsonOrEmpty(&object);
        BaseDocument *document = nullptr;
        // A record of an unknown kind is dropped.
        if (DocumentStorage::documentFromBson(&object, type.value(), &document))
            state->records.append({sent != 0, document});
    }
    // A record of an unknown kind does not clear the flag: a file holding one still counts as
    // whole, with that record left out.
    state->whole = sound;
}

} // namespace

DocumentStorage::DocumentStorage(const QString &statePath, QObject *parent)
    : QObject(parent)
{
    MongoClient::initLibrary();
    connect(&m_unsent, &UnsentController::signalZreportSent, this, &DocumentStorage::signalZreportSent);
    connect(&m_unsent, &UnsentController::signalWriteError, this, &DocumentStorage::signalWriteError);
    if (!statePath.isEmpty())
        init(statePath);
    // The timer keeps trying documents that an earlier run could not send; see timerEvent().
    m_timerId = startTimer(kTimerInterval);
}

// The worker holds a plain pointer to this storage, so it must have ended before the members go.
// It looks at the interruption request between documents, so the wait lasts until the step in
// progress is over.
DocumentStorage::~DocumentStorage()
{
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
        delete m_thread.data();
    }
}

// As with the host, database, collection and credentials, the value goes to m_unsent as well,
// which sends the shifts handed over to it.
void DocumentStorage::setCashNumber(int number)
{
    m_cash.setValue(number);
    m_unsent.setCashNumber(number);
}

void DocumentStorage::init(const QString &statePath)
{
    if (m_stateFile.setName(statePath))
        loadState();
}

void DocumentStorage::setDataBaseName(const QString &name)
{
    m_database = name;
    m_unsent.setDataBase(name);
}

void DocumentStorage::setCollectionName(const QString &name)
{
    m_collection = name;
    m_unsent.setCollection(name);
}

void DocumentStorage::setMongoHostName(const QString &host)
{
    m_host = host;
    m_unsent.setHost(host);
}

void DocumentStorage::setMongoCredentials(const MongoCredentials &credentials)
{
    m_credentials = credentials;
    m_unsent.setCredentials(credentials);
}

void DocumentStorage::setReserveReportKeepDays(int days)
{
    // Values outside the range are pulled to its ends: 0 becomes 1 and 365 becomes 180.
    m_reserveReportKeepDays = qBound(1, days, 180);
}

void DocumentStorage::startMaintenance()
{
    removeExpiredReserveReport();
    // The state is saved again only if a shift left the queue; otherwise the file would go on
    // listing a shift that m_unsent has already taken.
    const int waiting = m_handovers.size();
    deliverHandovers();
    if (m_handovers.size() != waiting)
        storeState();
    m_unsent.start();
}

QString DocumentStorage::stateFolder() const
{
    return QDir::cleanPath(QDir(m_stateFile.directory()).absolutePath());
}

// m_clock, when set, replaces the system time.
QDateTime DocumentStorage::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

// The checks go from cheap to thorough. A BSON object starts with its own length as a
// little-endian 32-bit number, so 120 bytes that begin with the value 100 are refused before
// libbson walks the elements.
bool DocumentStorage::isValidBson(const QByteArray &bytes)
{
    if (bytes.size() < kMinBsonSize || bytes.size() > kMaxBsonSize)
        return false;
    if (qFromLittleEndian<qint32>(bytes.constData()) != bytes.size())
        return false;
    bson_t object;
    if (!bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())))
        return false;
    size_t offset = 0;
    return bson_validate(&object, BSON_VALIDATE_NONE, &offset);
}

// ---------------------------------------------------------------- adding

void DocumentStorage::addDocument(BaseDocument *document)
{
    const QString function = QStringLiteral("DocumentStorage::addDocument");
    if (!document)
        return;
    // The reserve copy is made first, so it exists even if the append or the state file then
    // fails.
    if (m_reserveReport)
        saveReserveDocument(document);
    const int type = document->type.value();
    if (!append(document, false)) {
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("Document append failed"), function);
        return;
    }
    // The XML report is written only after the state has been saved.
    if (storeState())
        writeXmlReport();
    {
        // A running thread is left alone: the document is already in the list and counts as
        // unsent, so that run or a later timer tick can take it. The block ends the read lock
        // before the write lock below, because asking for the write lock while holding the read
        // lock would deadlock.
        QReadLocker locker(&m_lock);
        if (m_sending)
            return;
    }
    // Set before the thread starts, so that slotThreadProcessResult() finds it when the run
    // reports back.
    if (m_useMongoServer)
        m_zreportPending = type == DK_ZREPORT;
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("start Thread"), QString());
    if (!m_useMongoServer)
        return;
    if (startSendingThread()) {
        QWriteLocker locker(&m_lock);
        m_sending = true;
    } else {
        m_zreportPending = false;
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("start sending thread FAILED"), function);
    }
}

QByteArray DocumentStorage::entryXml(const BaseDocument &document)
{
    // Written as the shift report's writer would write it inside
    // "documents": the bytes after the parent's start tag is closed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    // This parent exists only to give the document the right indentation. It is never closed, so
    // the bytes end where the document's own output ends.
    writer.writeStartElement(QStringLiteral("documents"));
    // The writer holds back the ">" until content follows. If 10 bytes are out at this point, the
    // cut starts at 11. Taking the position from the buffer also covers whatever the writer may
    // have put before the tag.
    const int start = int(buffer.pos()) + 1; // behind "<documents" and its ">"
    document.writeXml(writer);
    return bytes.mid(start);
}

// Returns a new object that the caller must destroy, or null if toBSON() threw; in that case the
// half-built object is freed here and the exception goes no further.
bson_t *DocumentStorage::buildBson(const DocEntry &entry, const QString &function) const
{
    bson_t *builder = bson_sized_new(kBuilderSize);
    try {
        entry.doc->toBSON(builder);
        return builder;
    } catch (const std::runtime_error &) {
        // An unbound handle.
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("Dereferencing NULL pointer"), function);
    } catch (...) {
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("EXCEPTION while dereferencing pointer"), function);
    }
    bson_destroy(builder);
    return nullptr;
}

// An empty result means that the entry has no usable object: storeState() leaves it out of the
// file, while getIndex() tries to build one again. The shift and cash keys are required because
// the server's documents are looked up by them.
QByteArray DocumentStorage::storeDocAsBSON(const DocEntry &entry) const
{
    const QString function = QStringLiteral("DocumentStorage::storeDocAsBSON");
    bson_t *builder = buildBson(entry, function);
    if (!builder)
        return QByteArray();
    QByteArray result;
    const int size = int(builder->len);
    if (size < kMinBsonSize || size > kMaxBsonSize) {
        // Skipped without a word, as an empty object is.
    } else if (!bsonHasKey(builder, "shift")) {
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("SHIFT ID get error DOC=%1").arg(entry.docnum), function);
    } else if (!bsonHasKey(builder, "cash")) {
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("CASHNUM  get error DOC=%1").arg(entry.docnum), function);
    } else {
        // This constructor copies the bytes, so the builder can be destroyed right after.
        result = QByteArray(reinterpret_cast<const char *>(bson_get_data(builder)), size);
    }
    bson_destroy(builder);
    return result;
}

DocEntryPtr DocumentStorage::makeEntry(BaseDocument *document, bool sent) const
{
    auto entry = std::make_shared<DocEntry>();
    entry->doc = Ref_handle<BaseDocument>(document);
    // Set before storeDocAsBSON(), which names the number in its log messages.
    entry->docnum = document->documentNumber();
    entry->sent = sent;
    entry->bson = storeDocAsBSON(*entry);
    entry->xml = entryXml(*document);
    return entry;
}

// Adds the document to the current shift or opens a new one. With shift 12 stored, a document of
// shift 13 moves the entries of 12 into m_handovers and becomes the only entry of the list, with
// no sent index yet. A different cash number does the same, even within one shift.
bool DocumentStorage::append(BaseDocument *document, bool sent)
{
    if (!document) {
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("Invalid document"), QStringLiteral("DocumentStorage::append"));
        return false;
    }
    // Built before the entry is shared, outside the lock.
    const DocEntryPtr entry = makeEntry(document, sent);
    const QString shift = document->shift.value();
    const int cash = document->cashNumber();
    {
        QWriteLocker locker(&m_lock);
        if (m_documents.isEmpty()) {
            m_shift.setValue(shift);
            m_cash.setValue(cash);
        } else if (cash != m_cash.value() || shift != m_shift.value()) {
            // The previous shift waits for its unsent file, written below
            // outside the lock; without the report server it is dropped
            // (its XML report keeps it).
            if (m_useMongoServer)
                m_handovers.append({m_shift.value(), m_cash.value(), m_documents});
            // The handover above has copied the list, and the entries are shared pointers, so
            // clearing drops only this list's hold on them.
            m_documents.clear();
            m_hasUnsent = false;
            m_lastSentIndex = -1;
            m_shift.setValue(shift);
            m_cash.setValue(cash);
        }
        m_documents.append(entry);
        if (!sent)
            m_hasUnsent = true;
    }
    deliverHandovers();
    return true;
}

// Delivers the oldest shift first and stops at the first refusal, which keeps the order and leaves
// the rest for a later call. A shift leaves the queue only after it was accepted, so a failure
// loses nothing. The reference into the list is not used after removeFirst().
void DocumentStorage::deliverHandovers()
{
    while (!m_handovers.isEmpty()) {
        const Handover &first = m_handovers.first();
        if (!m_unsent.appendUnsent(first.entries, first.shift))
            return;
        m_handovers.removeFirst();
    }
}

// ---------------------------------------------------------------- the state file

DocumentStorage::Snapshot DocumentStorage::snapshot() const
{
    QReadLocker locker(&m_lock);
    Snapshot s;
    s.entries = m_documents;
    s.sent.reserve(m_documents.size());
    // The entries are shared with the live list, and the worker can flip their marks through
    // markSent() at any time. Copying the marks under the lock gives the file one consistent
    // moment without holding the lock while writing.
    for (const DocEntryPtr &entry : m_documents)
        s.sent.append(entry->sent);
    return s;
}

bool DocumentStorage::storeState()
{
    return storeState(snapshot());
}

// Writes a new generation of the state file, or reports the folder through signalWriteError and
// returns false.
bool DocumentStorage::storeState(const Snapshot &current)
{
    if (!m_stateFile.beginWrite()) {
        emit signalWriteError(stateFolder());
        return false;
    }
    // The count is that of the records written: an entry without an object
    // is in none.
    qint32 count = 0;
    // The count comes before the records in the stream, so it has to be known first. Three
    // handed-over entries, one of them without an object, and four current ones give 6. The loops
    // below must skip exactly the same entries, or the reader would run out of step.
    for (const Handover &h : m_handovers) {
        for (const DocEntryPtr &entry : h.entries)
            count += entry->bson.isEmpty() ? 0 : 1;
    }
    for (const DocEntryPtr &entry : current.entries)
        count += entry->bson.isEmpty() ? 0 : 1;

    QDataStream &out = m_stateFile.writeStream();
    out << qint32(m_cash.value()) << m_shift.value() << count;
    // Handed-over shifts' flags no longer move: they are in no sending list.
    for (const Handover &h : m_handovers) {
        for (const DocEntryPtr &entry : h.entries) {
            if (!entry->bson.isEmpty())
                out << quint8(entry->sent ? 1 : 0) << entry->bson;
        }
    }
    for (int i = 0; i < current.entries.size(); ++i) {
        const DocEntry &entry = *current.entries.at(i);
        if (!entry.bson.isEmpty())
            out << quint8(current.sent.at(i) ? 1 : 0) << entry.bson;
    }
    if (out.status() != QDataStream::Ok) {
        m_stateFile.endWrite(); // abandons the unfinished generation
        emit signalWriteError(stateFolder());
        return false;
    }
    if (!m_stateFile.endWrite()) {
        emit signalWriteError(stateFolder());
        return false;
    }
    return true;
}

// Restores the newest generation that reads whole. If there is none, it falls back on the readable
// records of the newest one that could be opened. The result is true only for a whole generation,
// so false can still mean that documents were restored.
bool DocumentStorage::loadState()
{
    const QString function = QStringLiteral("DocumentStorage::loadState");
    // Data files beside an index that names no record are a first save cut
    // off before its commit: an empty store, nothing damaged.
    if (m_stateFile.neverCommitted())
        return false;
    const QList<int> generations = m_stateFile.generationsNewestFirst();
    if (generations.isEmpty())
        return false;
    StoredState chosen;
    StoredState newest;
    bool haveNewest = false;
    bool found = false;
    for (const int g : generations) {
        // A generation that cannot be opened is passed over; the log message below still tells
        // that a newer one was lost, because g is then not the first.
        if (!m_stateFile.beginReadGeneration(g))
            continue;
        StoredState state;
        readStoredState(m_stateFile.readStream(), &state);
        m_stateFile.endRead();
        if (state.whole) {
            if (haveNewest || g != generations.first())
                logMessage(m_logCategory, LOG_ALRT,
                           QStringLiteral("State file %1: a newer generation is damaged, generation %2 is restored")
                               .arg(m_stateFile.name())
                               .arg(g),
                           function);
            chosen = state;
            found = true;
            break;
        }
        // Only the newest damaged state is kept as the fallback; the documents of older damaged
        // ones are freed at once.
        if (!haveNewest) {
            newest = state;
            haveNewest = true;
        } else {
            state.drop();
        }
    }
    if (found) {
        // The fallback is no longer needed. If the first generation tried was whole, it is empty
        // and this does nothing.
        newest.drop();
    } else {
        if (!haveNewest)
            return false;
        // Nothing reads whole: keep what the newest holds before its damage
        // and the damaged files for inspection, before the next save
        // rotates them away.
        chosen = newest;
        DurableFile::setAside(m_stateFile.fileNames(),
                              QStringLiteral("Document state %1 is damaged; %2 documents before the damage are restored")
                                  .arg(m_stateFile.name())
                                  .arg(chosen.records.size()));
    }

    // The records before the last change of shift or cash are previous
    // shifts still waiting for their unsent files.
    int currentStart = 0;
    // For records of shifts 11, 11, 12, 12, 12 the last change is at index 2: the first two become
    // a handover and the last three the current list.
    for (int i = 1; i < chosen.records.size(); ++i) {
        const BaseDocument *a = chosen.records.at(i - 1).document;
        const BaseDocument *b = chosen.records.at(i).document;
        if (a->shift.value() != b->shift.value() || a->cashNumber() != b->cashNumber())
            currentStart = i;
    }
    QList<Handover> handovers;
    DocEntryList current;
    for (int i = 0; i < chosen.records.size(); ++i) {
        BaseDocument *document = chosen.records.at(i).document;
        // The BSON and XML are built anew from the restored document; the bytes read from the file
        // are not kept.
        const DocEntryPtr entry = makeEntry(document, chosen.records.at(i).sent);
        if (i >= currentStart) {
            current.append(entry);
            continue;
        }
        // A new handover starts whenever shift or cash number differs from the previous record's,
        // so neighbouring records of one shift stay together.
        if (handovers.isEmpty() || handovers.last().shift != document->shift.value()
            || handovers.last().cash != document->cashNumber())
            handovers.append({document->shift.value(), document->cashNumber(), {}});
        handovers.last().entries.append(entry);
    }

    bool hasUnsent = false;
    int lastSentIndex = -1;
    // Finds the unbroken run of sent entries at the start, as markSent() would have left it. Marks
    // of sent, sent, unsent, sent give index 1 and hasUnsent true; the mark behind the gap does
    // not count.
    for (int i = 0; i < current.size() && !hasUnsent; ++i) {
        if (current.at(i)->sent)
            lastSentIndex = i;
        else
            hasUnsent = true;
    }
    {
        QWriteLocker locker(&m_lock);
        m_documents = current;
        m_hasUnsent = hasUnsent;
        m_lastSentIndex = lastSentIndex;
        // The header values are used, not those of the last record, so shift and cash number come
        // back even from a file without records.
        m_cash.setValue(chosen.cash);
        m_shift.setValue(chosen.shift);
    }
    m_handovers = handovers;
    return found;
}

// ---------------------------------------------------------------- sending

int DocumentStorage::documentCount() const
{
    QReadLocker locker(&m_lock);
    return m_documents.size();
}

// On true, out holds a copy that the caller must destroy; on false it was not touched. The copy
// matters because the worker goes on using it after the lock is released and the entry may have
// left the list. Without force, entries already marked sent are refused.
bool DocumentStorage::getIndex(bson_t *out, int index, bool force)
{
    const QString function = QStringLiteral("DocumentStorage::getIndex");
    QReadLocker locker(&m_lock);
    if (!out || index < 0 || index >= m_documents.size())
        return false;
    const DocEntry &entry = *m_documents.at(index);
    if (!force && entry.sent)
        return false;
    if (!entry.bson.isEmpty()) {
        bson_t stored;
        bson_init_static(&stored, reinterpret_cast<const uint8_t *>(entry.bson.constData()), size_t(entry.bson.size()));
        bson_copy_to(&stored, out);
        return true;
    }
    // No object was built when it was added: try once more, as the sending
    // side always did.
    bson_t *builder = buildBson(entry, function);
    if (!builder)
        return false;
    bson_copy_to(builder, out);
    bson_destroy(builder);
    return true;
}

// Moves the sent mark forward one entry at a time. With the last sent index at 4, the number of
// entry 5 is accepted and the index becomes 5, while the number of entry 7 changes nothing. The
// unsent flag falls once the index reaches the end of the list.
void DocumentStorage::markSent(int docnum)
{
    QWriteLocker locker(&m_lock);
    const int i = m_lastSentIndex + 1;
    if (i < m_documents.size() && m_documents.at(i)->docnum == docnum) {
        m_documents.at(i)->sent = true;
        m_lastSentIndex = i;
        m_hasUnsent = i + 1 < m_documents.size();
    }
}

bool DocumentStorage::startSendingThread()
{
    auto *thread = new DocSendingThread(m_shift.value(), m_cash.value(), m_host, m_database, m_collection, this);
    // Has to come before start(), because run() reads the credentials on the worker thread.
    thread->setCredentials(m_credentials);
    m_thread = thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The signal is emitted on the worker thread, so the slot is queued and runs on this object's
    // thread, where it may write the state file.
    connect(thread, &DocSendingThread::signalFinishResult, this, &DocumentStorage::slotThreadProcessResult);
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("THREAD : 0x%1 START. shift : %2, cash : %3")
                   .arg(quintptr(thread), 8, 16, QLatin1Char('0'))
                   .arg(m_shift.value())
                   .arg(m_cash.value()),
               QString());
    thread->start(QThread::InheritPriority);
    return true;
}

// Runs once for each finished thread. A true result means that something was upserted, so the
// marks are saved. A false one leaves a pending Z-report waiting for a later run. m_sending falls
// last, which is what allows the next thread to start.
void DocumentStorage::slotThreadProcessResult(bool result)
{
    if (result) {
        storeState();
        if (m_zreportPending) {
            m_zreportPending = false;
            emit signalZreportSent(m_shift.value(), m_cash.value());
        }
    }
    QWriteLocker locker(&m_lock);
    m_sending = false;
}

// Starts a run only if none is active, something is unsent and the report server is in use. The
// read lock ends with its block, before the write lock is asked for.
void DocumentStorage::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event)
    {
        QReadLocker locker(&m_lock);
        if (m_sending || !m_hasUnsent || !m_useMongoServer)
            return;
    }
    if (startSendingThread()) {
        QWriteLocker locker(&m_lock);
        m_sending = true;
    }
}

// ---------------------------------------------------------------- the engine's questions

QVector<RefundRecord> DocumentStorage::refundsOf(const QString &saleId) const
{
    QVector<RefundRecord> found;
    const auto take = [&found, &saleId](const BaseDocument &document) {
        RefundRecord record;
        if (RefundRecord::take(document, saleId, &record))
            found.append(record);
    };
    {
        QReadLocker locker(&m_lock);
        QList<DocEntryList> lists;
        for (const Handover &h : m_handovers)
            lists.append(h.entries);
        lists.append(m_documents);
        for (const DocEntryList &entries : qAsConst(lists))
            for (const DocEntryPtr &entry : entries)
                if (entry->doc.isBound())
                    take(*entry->doc);
    }
    m_unsent.visitWaitingDocuments(take);
    return found;
}

// The pointer is borrowed and does not keep the entry alive; a change of shift can remove the
// entry from the list. An index out of range gives null.
const BaseDocument *DocumentStorage::documentAt(int index) const
{
    QReadLocker locker(&m_lock);
    if (index < 0 || index >= m_documents.size())
        return nullptr;
    return m_documents.at(index)->doc.get();
}

bool DocumentStorage::isSent(int index) const
{
    QReadLocker locker(&m_lock);
    return index >= 0 && index < m_documents.size() && m_documents.at(index)->sent;
}

bool DocumentStorage::hasUnsentDocuments() const
{
    QReadLocker locker(&m_lock);
    return m_hasUnsent;
}

int DocumentStorage::lastSent() const
{
    QReadLocker locker(&m_lock);
    return m_lastSentIndex;
}

// Looks at the very last document only: a report, a cash-in or cash-out, or a cancelled receipt in
// that place gives -1, even if a sale stands before it.
int DocumentStorage::lastCashDocnum() const
{
    if (m_documents.isEmpty())
        return -1;
    const BaseDocument &last = *m_documents.last()->doc;
    const int type = last.type.value();
    if ((type == DK_SALE || type == DK_REFUND) && !last.isCancelled())
        return last.totalDocNum.value();
    return -1;
}

int DocumentStorage::nextDocumentNumber() const
{
    // Not the count: a dropped record must not let a number come twice.
    int largest = 0;
    // Numbers 1, 2 and 5 give 6, where the count would lead to 4 and later to a second 5. An empty
    // list gives 1.
    for (const DocEntryPtr &entry : m_documents)
        largest = qMax(largest, entry->docnum);
    return largest + 1;
}

// Compares the given number with that of the last receipt. Each new number is remembered before
// the comparison, so a mismatch is reported once and repeating the same number returns true. If
// the last document is no completed sale or refund, there is nothing to compare and the answer is
// true.
bool DocumentStorage::verifyDocnum(int kktDocnum)
{
    const QString function = QStringLiteral("DocumentStorage::verifyDocnum");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("verifiedDocnum_: %1").arg(m_verifiedDocnum), function);
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("lastKktDocnum: %1").arg(kktDocnum), function);
    if (kktDocnum == m_verifiedDocnum)
        return true;
    m_verifiedDocnum = kktDocnum;
    const int lastCash = lastCashDocnum();
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("lastCashDocnum: %1").arg(lastCash), function);
    if (lastCash == -1)
        return true;
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("difference: %1").arg(kktDocnum - lastCash), function);
    return kktDocnum == lastCash;
}

// Visits from the newest document back to the last Z-report, or to the start of the list if there
// is none. For sale, Z-report, sale, refund it visits the refund and then the second sale.
// Cancelled receipts are passed over, and the flag tells a sale from a refund.
void DocumentStorage::forReceiptsSinceZreport(const std::function<void(const ReceiptDocument &, bool)> &visit) const
{
    const DocEntryList list = m_documents;
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const BaseDocument &document = *(*it)->doc;
        const int type = document.type.value();
        if (type == DK_ZREPORT)
            break;
        const auto *receipt = dynamic_cast<const ReceiptDocument *>(&document);
        if (receipt && (type == DK_SALE || type == DK_REFUND) && !receipt->isCancelled())
            visit(*receipt, type == DK_SALE);
    }
}

CashCurrency DocumentStorage::salesDiscountSinceZreport() const
{
    CashCurrency total;
    forReceiptsSinceZreport([&total](const ReceiptDocument &receipt, bool sale) {
        // Discounts on refunds are neither added nor subtracted.
        if (sale)
            total += receipt.discountTotal();
    });
    return total;
}

// Sorts the receipts' amounts by section and payment code, with sales and refunds kept apart.
// Sections are numbered from 1 in the table but from 0 in the local array, so sections[0] is
// section 1.
void DocumentStorage::collectReportPayments(ReportPayments &table) const
{
    table.clear();
    forReceiptsSinceZreport([&table](const ReceiptDocument &document, bool sale) {
        const ReceiptDocument *receipt = &document;
        std::array<CashCurrency, ReportPayments::kSections> sections{};
        CashCurrency goods;
        for (const DocReceiptItem &line : receipt->items()) {
            if (line.isAdjust())
                goods -= line.sum();
            else
                goods += line.sum();
        }
        const CashCurrency discount = receipt->discountTotal();
        // Goods of 500 less an adjustment of 20 and a discount of 30 give 450. A discount larger
        // than the goods gives zero and not a negative amount.
        sections[0] = goods >= discount ? goods - discount : CashCurrency();
        // Section 2 sums the services of this one provider, compared without regard to case. Other
        // services enter no section sum.
        for (const ReceiptService &service : receipt->services()) {
            if (service.providerName().toUpper() == QLatin1String("ARIFMETIKA"))
                sections[1] += service.sum();
        }
        const DocPaymentList payments = receipt->payments();
        auto add = [&](int section, int code, const CashCurrency &amount) {
            if (sale)
                table.addSale(section, code, amount);
            else
                table.addRefund(section, code, amount);
        };
        // With several payments there is no telling which one paid for which section, so the
        // section sums are not used. With exactly one, its code applies to each section that has
        // an amount. A receipt without payments adds nothing.
        if (payments.count() > 1) {
            // Paid in several ways: the whole receipt goes into section 1.
            for (int i = 0; i < payments.count(); ++i)
                add(1, payments.indexAt(i), payments.amountAt(i));
        } else if (payments.count() == 1) {
            const int code = payments.indexAt(0);
            for (int section = 1; section <= ReportPayments::kSections; ++section) {
                if (sections[size_t(section - 1)] > CashCurrency())
                    add(section, code, sections[size_t(section - 1)]);
            }
        }
    });
}

// ---------------------------------------------------------------- the document factory

BaseDocument *DocumentStorage::createDocument(int type)
{
    switch (type) {
    case DK_SALE:
    case DK_REFUND:
        return new ReceiptDocument();
    case DK_CASHIN:
    case DK_CASHOUT:
        return new CashInOutDocument();
    case DK_XREPORT:
    case DK_ZREPORT:
        return new ReportDocument();
    default:
        return nullptr;
    }
}

namespace {

// A new document of the kind, filled by read; the reader's result is not used.
template <typename Read>
bool readNewDocument(int type, BaseDocument **out, Read read)
{
    if (!out)
        return false;
    BaseDocument *document = DocumentStorage::createDocument(type);
    if (!document)
        return false;
    // The document is handed out only after reading, and on false *out keeps its old value. True
    // says that the kind is known, not that the content was complete.
    read(document);
    *out = document;
    return true;
}

} // namespace

// The object is only read and stays with the caller, who also takes over the new document.
bool DocumentStorage::documentFromBson(const bson_t *object, int type, BaseDocument **out)
{
    return readNewDocument(type, out, [object](BaseDocument *document) { document->fromBSON(object); });
}

// The reader is used by reference, so it is left wherever readXml() stopped.
bool DocumentStorage::documentFromXml(QXmlStreamReader &reader, int type, BaseDocument **out)
{
    return readNewDocument(type, out, [&reader](BaseDocument *document) { document->readXml(reader); });
}

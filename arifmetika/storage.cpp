/*
 * Keeps the provider catalogue, its categories, the payment list and the search filters in memory,
 * backed by files in one folder. setStoragePath() loads the files and starts a timer; a tick that
 * finds a stale digest stamp starts a refresh round. The round runs through the client's finished
 * slots: provider digest, category digest, then only the lists whose digest differs. A failed step
 * ends the round, and a new digest is taken over only after its list is on disk, so an unfinished
 * round is repeated. Match codes are computed on demand and cached by row, so whatever changes a
 * filter or the provider list must call forgetMatches().
 */
#include "arifmetika/storage.h"

#include "arifmetika/recordstream.h"
#include "core/durablefile.h"
#include "core/filehelpers.h"
#include "core/logwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QReadLocker>
#include <QTimerEvent>
#include <QWriteLocker>

namespace arifmetika {

namespace {

// Written big-endian, so each file begins with its four letters. readFile() refuses a file with
// another kind's letters before it reads any record.
constexpr qint32 kCategoryDigestMagic = 0x504F5341; // "POSA"
constexpr qint32 kCategoryMagic = 0x504F5342;       // "POSB"
constexpr qint32 kProviderDigestMagic = 0x504F5343; // "POSC"
constexpr qint32 kProviderMagic = 0x504F5344;       // "POSD"
constexpr qint32 kPaymentMagic = 0x504F5346;        // "POSF"
constexpr qint32 kFileVersion = 100;
// Reading and writing must use the same stream version, or strings and dates may be decoded
// differently from how they were stored.
constexpr int kStreamVersion = 11;

QString defaultProviderHeader()
{
    return QCoreApplication::translate("arifmetika::Storage", "Поставщик услуги");
}

bool ensureDirectory(const QString &folder)
{
    return misc::makePath(folder);
}

// Where one \N stands in a transform mask and which capture it names. The backslash counts: in
// "7\1" the start is 1, the length 2 and the group 1.
struct BackReference
{
    int start;
    int length;
    int group;
};

// capture N where \N stands; everything else of the mask as it is.
QString transformWith(const QRegularExpression &search, const QString &text, const QString &transformMask)
{
    const QRegularExpressionMatch found = search.match(text);
    // A text that the search mask does not match passes unchanged, so an account already in the
    // wanted form can still be tested. A search mask that is no valid expression never matches and
    // ends here too.
    if (!found.hasMatch())
        return text;
    // All digits after the backslash belong to the number: "\12" is group 12, not group 1 followed
    // by a 2.
    static const QRegularExpression reference(QStringLiteral("\\\\(\\d+)"));
    QList<BackReference> references;
    QRegularExpressionMatchIterator it = reference.globalMatch(transformMask);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        references.append({m.capturedStart(), m.capturedLength(), m.captured(1).toInt()});
    }
    // A mask without a reference, or with more than six, yields a null string instead of its
    // literal text.
    if (references.isEmpty() || references.size() > 6)
        return QString();
    QString out;
    int at = 0;
    // Copies the mask text before each reference, then the capture. Text "8123", search
    // "^8(\d+)$", transform "7\1": first "7", then "123", result "7123". A group the search mask
    // does not have adds nothing.
    for (const BackReference &r : references) {
        out += transformMask.midRef(at, r.start - at);
        out += found.captured(r.group);
        at = r.start + r.length;
    }
    out += transformMask.midRef(at);
    return out;
}

} // namespace

// Only connects the client's answers. Until setStoragePath() is called no file is read, the write
// functions return false and no refresh timer runs.
Storage::Storage(const QString &logFolder, QObject *parent)
    : QObject(parent)
    , m_client(logFolder)
    , m_providerHeader(defaultProviderHeader())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(&m_client, &Client::signalGetProvidersDigestFinished, this, &Storage::slotGetProvidersDigestFinished);
    connect(&m_client, &Client::signalGetProviderCategoriesDigestFinished, this,
            &Storage::slotGetProviderCategoriesDigestFinished);
    connect(&m_client, &Client::signalGetProvidersFinished, this, &Storage::slotGetProvidersFinished);
    connect(&m_client, &Client::signalGetProviderCategoriesFinished, this,
            &Storage::slotGetProviderCategoriesFinished);
}

Storage::~Storage() = default;

void Storage::setServer(const QString &host, int port)
{
    m_client.setServer(host, port);
}

void Storage::setTerminalId(qint32 id)
{
    m_client.setTerminalId(id);
}

void Storage::addCaCertificates(const QString &path)
{
    m_client.addCaCertificates(path);
}

bool Storage::setClientCertificate(const QString &path, const QString &password)
{
    return m_client.setClientCertificate(path, password);
}

void Storage::setTimeout(int milliseconds)
{
    m_client.setTimeout(milliseconds);
}

void Storage::setSyncPeriod(int minutes)
{
    if (minutes < 1) {
        // A zero period would make the timer spin.
        logMessage(m_logCategory, LOG_WARN,
                   QStringLiteral("SyncPeriodMin %1 is below one minute; 60 minutes are used").arg(minutes),
                   QStringLiteral("arifmetika::Storage::setSyncPeriod"));
        minutes = 60;
    }
    // Kept in seconds, the unit isRefreshDue() compares: 60 minutes become 3600. A running timer
    // keeps its old interval until it is next started.
    m_syncPeriod = minutes * 60;
}

void Storage::setClock(std::function<QDateTime()> clock)
{
    // An empty function would throw when now() calls it, so it selects the system clock instead.
    m_clock = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

QDateTime Storage::now() const
{
    return m_clock();
}

QString Storage::pathOf(const QString &folder, const QString &name)
{
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

// Loads everything from the folder, creating it if needed. The digests are read before the lists,
// because the outcome of reading a list may have to cancel the digest just loaded.
void Storage::setStoragePath(const QString &folder)
{
    auto prepare = [&folder](QString &fileFolder, QString &fileName, const QString &name) {
        fileFolder = folder;
        ensureDirectory(folder);
        fileName = name;
    };

    prepare(m_categoryDigestFile.folder, m_categoryDigestFile.name, categoryDigestFileName());
    readFile(pathOf(folder, categoryDigestFileName()), kCategoryDigestMagic, [this](QDataStream &in) { return readDigest(in, m_categoryDigestFile); });
    prepare(m_providerDigestFile.folder, m_providerDigestFile.name, providerDigestFileName());
    readFile(pathOf(folder, providerDigestFileName()), kProviderDigestMagic, [this](QDataStream &in) { return readDigest(in, m_providerDigestFile); });

    prepare(m_categoryFile.folder, m_categoryFile.name, categoryFileName());
    ReadResult categories;
    {
        // The list is replaced in place while it is read, so the lock is held for the whole read.
        QWriteLocker lock(&m_categoryLock);
        categories = readFile(pathOf(folder, categoryFileName()), kCategoryMagic,
                              [this](QDataStream &in) { return recordstream::readList(in, m_categoryFile.list); });
    }
    prepare(m_providerFile.folder, m_providerFile.name, providerFileName());
    ReadResult providers;
    {
        QWriteLocker lock(&m_providerLock);
        providers = readFile(pathOf(folder, providerFileName()), kProviderMagic,
                             [this](QDataStream &in) { return recordstream::readList(in, m_providerFile.list); });
        // The cached codes belong to the rows of the former list.
        forgetMatches();
    }
    // A list the files do not hold whole is downloaded again at once.
    if (categories != ReadResult::Whole) {
        // An invalid stamp makes isRefreshDue() true, and a null digest equals no received one, so
        // the next round downloads the list. Until then the records that could be read stay in
        // use.
        m_categoryDigestFile.digest = QString();
        m_categoryDigestFile.timeStamp = QDateTime();
    }
    if (providers != ReadResult::Whole) {
        m_providerDigestFile.digest = QString();
        m_providerDigestFile.timeStamp = QDateTime();
    }

    prepare(m_paymentFile.folder, m_paymentFile.name, paymentFileName());
    const QString payments = pathOf(folder, paymentFileName());
    // The time stamp follows the list, so it is read only when the list was whole; otherwise it
    // would come from the wrong bytes.
    const ReadResult paid = readFile(payments, kPaymentMagic, [this](QDataStream &in) {
        if (!recordstream::readList(in, m_paymentFile.list))
            return false;
        in >> m_paymentFile.timeStamp;
        return in.status() == QDataStream::Ok;
    });
    // The receipt's payments are money: a damaged list is kept for a look
    // before the next save replaces it.
    if (paid == ReadResult::Foreign || paid == ReadResult::Newer || paid == ReadResult::Damaged) {
        const QString reason = paid == ReadResult::Foreign ? QStringLiteral("not a payment list")
            : paid == ReadResult::Newer                    ? QStringLiteral("written by a newer version")
                                                           : QStringLiteral("damaged; %1 payments read")
                                                                 .arg(m_paymentFile.list.size());
        DurableFile::setAside({payments}, reason);
    }

    startRefreshTimer();
}

int Storage::refreshInterval() const
{
    // Checking four times a period finds stale data soon after it expires: 3600 seconds give 900,
    // that is 900000 ms. The shortest period, one minute, gives 15 seconds.
    return (m_syncPeriod / 4) * 1000;
}

void Storage::startRefreshTimer()
{
    // Stops the former timer first, so a second setStoragePath() does not leave two running.
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = startTimer(refreshInterval());
}

// A time stamp cut short would read as some other moment: all or nothing.
bool Storage::readDigest(QDataStream &in, DigestFile &file)
{
    QString digest;
    QDateTime stamp;
    in >> digest >> stamp;
    if (in.status() != QDataStream::Ok)
        return false;
    file.digest = digest;
    file.timeStamp = stamp;
    return true;
}

// Checks the header, then hands the stream to body, which reads the fields and returns false when
// they are incomplete. A file that cannot be opened for whatever reason counts as Missing. The
// result tells callers whether the data may be relied on; body may have filled its target in part
// even when the result is Damaged.
Storage::ReadResult Storage::readFile(const QString &path, qint32 magic,
                                      const std::function<bool(QDataStream &)> &body)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Missing;
    QDataStream in(&file);
    in.setByteOrder(QDataStream::BigEndian);
    qint32 fileMagic = 0;
    qint32 version = 0;
    in >> fileMagic;
    if (in.status() != QDataStream::Ok)
        return ReadResult::Damaged;
    if (fileMagic != magic)
        return ReadResult::Foreign;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return ReadResult::Damaged;
    // The layout of a later version is unknown here, so the file is not read further: 101 is
    // refused, 100 accepted.
    if (version > kFileVersion)
        return ReadResult::Newer;
    // Set only after the header, as in writeFile(). The header is two 32-bit integers, which every
    // stream version encodes alike, so it can be read before the version is settled.
    in.setVersion(kStreamVersion);
    // Bytes after the last field mean a field was read from the wrong place.
    return body(in) && in.atEnd() ? ReadResult::Whole : ReadResult::Damaged;
}

// Builds the whole content in memory before touching the disk, so an error while streaming leaves
// the existing file as it was. The header must match what readFile() expects.
bool Storage::writeFile(const QString &path, qint32 magic, const std::function<void(QDataStream &)> &body)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setByteOrder(QDataStream::BigEndian);
        out << magic << kFileVersion;
        out.setVersion(kStreamVersion);
        body(out);
        if (out.status() != QDataStream::Ok)
            return false;
    }
    QString error;
    if (DurableFile::replaceFile(path, bytes, &error))
        return true;
    logMessage(m_logCategory, LOG_ERRR, QStringLiteral("%1 not written: %2").arg(path, error),
               QStringLiteral("arifmetika::Storage::writeFile"));
    return false;
}

bool Storage::writeDigestFile(DigestFile &file, qint32 magic, const QDateTime &time)
{
    // Stamped in memory even if the write then fails: the check just made counts for this run, and
    // only a restart would repeat it early.
    file.timeStamp = time;
    if (file.folder.isEmpty())
        return false;
    return writeFile(pathOf(file.folder, file.name), magic,
                     [&file](QDataStream &out) { out << file.digest << file.timeStamp; });
}

bool Storage::writeCategoryFile()
{
    if (m_categoryFile.folder.isEmpty())
        return false;
    return writeFile(pathOf(m_categoryFile.folder, m_categoryFile.name), kCategoryMagic,
                     [this](QDataStream &out) { recordstream::writeList(out, m_categoryFile.list); });
}

bool Storage::writeProviderFile()
{
    if (m_providerFile.folder.isEmpty())
        return false;
    return writeFile(pathOf(m_providerFile.folder, m_providerFile.name), kProviderMagic,
                     [this](QDataStream &out) { recordstream::writeList(out, m_providerFile.list); });
}

bool Storage::writePaymentFile(const QDateTime &time)
{
    m_paymentFile.timeStamp = time;
    if (m_paymentFile.folder.isEmpty())
        return false;
    return writeFile(pathOf(m_paymentFile.folder, m_paymentFile.name), kPaymentMagic, [this](QDataStream &out) {
        recordstream::writeList(out, m_paymentFile.list);
        out << m_paymentFile.timeStamp;
    });
}

// Memory takes the list first, so a failed write loses nothing while the program runs. The caller
// learns of it by the return value, others by signalWriteError().
bool Storage::savePaymentList(const QVector<Payment> &list)
{
    m_paymentFile.list = list;
    if (writePaymentFile(now()))
        return true;
    const QString path = pathOf(m_paymentFile.folder, paymentFileName());
    logMessage(m_logCategory, LOG_CRIT,
               QStringLiteral("the payment list (%1 payments) could not be stored in %2; it is kept in memory only")
                   .arg(list.size())
                   .arg(path),
               QStringLiteral("arifmetika::Storage::savePaymentList"));
    emit signalWriteError(path);
    return false;
}

void Storage::setProviderHeader(const QString &header)
{
    m_providerHeader = header.isEmpty() ? defaultProviderHeader() : header;
}

// Refresh.

bool Storage::isRefreshDue() const
{
    const QDateTime current = now();
    // A list never fetched has an invalid stamp and is always due. Otherwise the age must exceed
    // the period: with 3600 seconds, 3600 is still fresh and 3601 is stale.
    auto stale = [this, &current](const QDateTime &stamp) {
        return !stamp.isValid() || stamp.secsTo(current) > m_syncPeriod;
    };
    return stale(m_providerDigestFile.timeStamp) || stale(m_categoryDigestFile.timeStamp);
}

void Storage::checkRefresh()
{
    if (isRefreshDue())
        requestProvidersDigest();
}

bool Storage::requestProvidersDigest()
{
    // The pending digests and flags belong to the running round; clearing them now would make its
    // later slots skip a download or store a null digest.
    if (m_client.isBusy()) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("a refresh round is still running; this one is skipped"),
                   QStringLiteral("arifmetika::Storage::requestProvidersDigest"));
        return false;
    }
    m_pendingCategoryDigest = QString();
    m_pendingProviderDigest = QString();
    m_categoryDigestChanged = false;
    m_providerDigestChanged = false;
    return m_client.getProvidersDigest();
}

void Storage::timerEvent(QTimerEvent *event)
{
    if (m_timerId == 0 || event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    // Stopped and started anew, so that the next interval counts from here and follows a changed
    // period.
    killTimer(m_timerId);
    m_timerId = 0;
    if (isRefreshDue())
        requestProvidersDigest();
    startRefreshTimer();
}

void Storage::processResult(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR)
        return;
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("result: %1").arg(m_client.errorMessage()),
               QStringLiteral("arifmetika::Storage::processResult"));
}

void Storage::slotGetProvidersDigestFinished(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR) {
        const QString received = m_client.providersDigest();
        // An empty QString and a null one compare equal, so without the null check an empty answer
        // would pass for "unchanged" while no list is held. An unchanged digest only renews the
        // stamp.
        if (received == m_providerDigestFile.digest && !m_providerDigestFile.digest.isNull()) {
            writeDigestFile(m_providerDigestFile, kProviderDigestMagic, now());
        } else {
            // Held back until the list itself is stored; taking it over now would hide the change
            // if the download failed.
            m_pendingProviderDigest = received;
            m_providerDigestChanged = true;
        }
        // Asked for in either case, since the categories can change without the providers.
        m_client.getProviderCategoriesDigest();
    }
    processResult(result);
}

void Storage::slotGetProviderCategoriesDigestFinished(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR) {
        const QString received = m_client.providerCategoriesDigest();
        if (received == m_categoryDigestFile.digest && !m_categoryDigestFile.digest.isNull()) {
            writeDigestFile(m_categoryDigestFile, kCategoryDigestMagic, now());
        } else {
            m_pendingCategoryDigest = received;
            m_categoryDigestChanged = true;
        }
        // When both changed, only the providers are requested here; slotGetProvidersFinished()
        // goes on with the categories, so the downloads run one after another.
        if (m_providerDigestChanged)
            m_client.getProviders();
        else if (m_categoryDigestChanged)
            m_client.getProviderCategories();
    }
    processResult(result);
}

void Storage::slotGetProvidersFinished(Client::ErrorType result)
{
    // The old list, digest and stamp stay in use, so the next check finds the data still stale and
    // tries again.
    if (result != Client::CET_NO_ERROR) {
        processResult(result);
        return;
    }
    {
        QWriteLocker lock(&m_providerLock);
        m_providerFile.list.clear();
        for (const Provider &p : m_client.providers())
            m_providerFile.list.append(p);
        forgetMatches();
        // The compiled masks came from the former list; dropping them keeps the cache from growing
        // with each refresh.
        m_expressions.clear();
        // If the list cannot be written, the digest on disk stays the old one, so it never
        // describes a list the file does not hold. The new list is used from memory all the same.
        if (writeProviderFile()) {
            m_providerDigestFile.digest = m_pendingProviderDigest;
            m_providerDigestChanged = false;
            writeDigestFile(m_providerDigestFile, kProviderDigestMagic, now());
        }
        if (m_categoryDigestChanged)
            m_client.getProviderCategories();
    }
    processResult(result);
    // Sent after the block has released the lock, because a model that resets itself on it calls
    // providerCount(), which takes the same lock for reading.
    emit signalProviderDataChanged();
}

void Storage::slotGetProviderCategoriesFinished(Client::ErrorType result)
{
    if (result != Client::CET_NO_ERROR) {
        processResult(result);
        return;
    }
    {
        QWriteLocker lock(&m_categoryLock);
        m_categoryFile.list.clear();
        for (const ProviderCategory &c : m_client.providerCategories())
            m_categoryFile.list.append(c);
        // Must stay the last entry: categoryAt() falls back to it. It is stored with the list, so
        // a list loaded from the file has it as well.
        m_categoryFile.list.append(ProviderCategory::allCategories());
        if (writeCategoryFile()) {
            m_categoryDigestFile.digest = m_pendingCategoryDigest;
            m_categoryDigestChanged = false;
            writeDigestFile(m_categoryDigestFile, kCategoryDigestMagic, now());
        }
    }
    processResult(result);
    emit signalCategoryDataChanged();
}

// Lookups.

int Storage::categoryCount() const
{
    QReadLocker lock(&m_categoryLock);
    return m_categoryFile.list.size();
}

ProviderCategory Storage::categoryAt(int row) const
{
    QReadLocker lock(&m_categoryLock);
    const QVector<ProviderCategory> &list = m_categoryFile.list;
    if (list.isEmpty())
        return ProviderCategory();
    // A row outside the list, such as -1 for "nothing chosen", gives the last entry, which stands
    // for all categories.
    if (row < 0 || row >= list.size())
        return list.last();
    return list.at(row);
}

// The first entry with the id wins; out is left untouched when there is none.
bool Storage::findCategory(const QString &id, ProviderCategory &out) const
{
    const QVector<ProviderCategory> list = m_categoryFile.list;
    for (const ProviderCategory &c : list) {
        if (c.id == id) {
            out = c;
            return true;
        }
    }
    return false;
}

int Storage::providerCount() const
{
    QReadLocker lock(&m_providerLock);
    return m_providerFile.list.size();
}

bool Storage::isProviderRowInvalid(int row) const
{
    if (row < 0)
        return true;
    QReadLocker lock(&m_providerLock);
    return row >= m_providerFile.list.size();
}

Provider Storage::providerAt(int row) const
{
    QReadLocker lock(&m_providerLock);
    // A row outside the list gives a default Provider with empty texts.
    return m_providerFile.list.value(row);
}

bool Storage::findProvider(const QString &id, Provider &out) const
{
    const QVector<Provider> list = m_providerFile.list;
    for (const Provider &p : list) {
        if (p.id == id) {
            out = p;
            return true;
        }
    }
    return false;
}

// Provider search.

void Storage::forgetMatches()
{
    // An empty cache no longer has the size of the list, so the next providerMatch() sets up a new
    // one.
    m_matches.clear();
}

void Storage::setOperatorFilter(const QString &providerId)
{
    m_operatorFilter = providerId;
    forgetMatches();
}

void Storage::setAccountFilter(const QString &account)
{
    m_accountFilter = account;
    forgetMatches();
}

void Storage::setCategoryFilter(const QString &categoryId)
{
    m_categoryFilter = categoryId;
    forgetMatches();
}

void Storage::setChangeLimit(double roubles)
{
    // Match codes do not depend on the limit, so the cache stays; isProviderUnavailable() reads
    // the limit on each call.
    m_changeLimit = roubles;
}

void Storage::clearFilters()
{
    m_operatorFilter.clear();
    m_accountFilter.clear();
    m_categoryFilter.clear();
    forgetMatches();
}

int Storage::filterMode() const
{
    // ProviderProxyModel tests for exactly 2 to sort by match code; with 0 it sorts by name alone.
    return (!m_operatorFilter.isEmpty() || !m_accountFilter.isEmpty() || !m_categoryFilter.isEmpty()) ? 2 : 0;
}

// Returns the cached code of a row and computes it on first use, since sorting asks for the same
// rows many times. In the cache 0 means "not computed yet".
qint32 Storage::providerMatch(int row) const
{
    if (isProviderRowInvalid(row))
        return MatchNone;
    const int count = providerCount();
    if (m_matches.size() != count)
        m_matches = QVector<qint32>(count, 0);
    qint32 &known = m_matches[row];
    if (known == 0)
        known = computeMatch(row);
    return known;
}

// Tests run from cheap to costly, and the first that decides ends the search: payment property,
// category, operator, then the account's masks and ranges.
qint32 Storage::computeMatch(int row) const
{
    const Provider p = providerAt(row);
    if (!p.hasOnePaymentProperty)
        return MatchNone;
    if (!m_categoryFilter.isEmpty() && m_categoryFilter != p.categoryId)
        return MatchNone;
    // A chosen operator decides only among the providers marked isMnpProvider, where one id fits.
    // The others go on to the account tests.
    if (!m_operatorFilter.isEmpty() && p.isMnpProvider)
        return p.id == m_operatorFilter ? MatchOperator : MatchNone;
    // Without a typed account, or without masks to test it by, the provider is neither confirmed
    // nor ruled out.
    if (m_accountFilter.isEmpty() || p.accountMask.isEmpty() || p.userInputMask.isEmpty())
        return MatchUntested;
    QString account;
    if (!applyInputMasks(account, p.accountMask, p.userInputMask))
        return MatchNone;
    if (!p.needAccountRangeCheck)
        return MatchMask;
    // The ranges are compared with the rewritten account, not with the text as typed.
    return isAccountInRanges(account, p.accountRanges) ? MatchInRange : MatchNone;
}

// Many providers may share a mask, and each filter change tests them all again, so a pattern is
// compiled once and then taken from the cache.
QRegularExpression Storage::compiled(const QString &pattern) const
{
    auto it = m_expressions.constFind(pattern);
    if (it != m_expressions.constEnd())
        return it.value();
    QRegularExpression e(pattern);
    e.optimize();
    m_expressions.insert(pattern, e);
    return e;
}

// Tries the pairs in their order; the first rewritten account that accountMask matches wins and is
// put in out. Without a match, out stays as it was.
bool Storage::applyInputMasks(QString &out, const QString &accountMask, const QList<TextPair> &masks) const
{
    const QRegularExpression account = compiled(accountMask);
    for (const TextPair &mask : masks) {
        const QString rewritten = transformWith(compiled(mask.first), m_accountFilter, mask.second);
        if (account.match(rewritten).hasMatch()) {
            out = rewritten;
            return true;
        }
    }
    return false;
}

QString Storage::transformAccount(const QString &text, const QString &searchMask, const QString &transformMask)
{
    return transformWith(QRegularExpression(searchMask), text, transformMask);
}

// Both bounds are included. The comparison is one of text, character by character, not of numbers:
// "9161" lies within "9160000" to "9169999", as its fourth character falls between 0 and 9.
// Without ranges nothing fits.
bool Storage::isAccountInRanges(const QString &account, const QList<TextPair> &ranges)
{
    for (const TextPair &range : ranges)
        if (!(account < range.first) && !(account > range.second))
            return true;
    return false;
}

bool Storage::isProviderUnavailable(int row) const
{
    if (isProviderRowInvalid(row))
        return true;
    // A limit of 0 or less means that none is set, and no provider is shaded for it.
    if (!(m_changeLimit > 0))
        return false;
    const Provider p = providerAt(row);
    // With a limit of 50 a provider whose minimum is 100 is out. So is one whose fee is neither
    // zero nor included, and one that takes amounts only in steps above one kopeck.
    return p.min > m_changeLimit || (!p.zeroFee && !p.isFeeIncluded) || p.step > 0.01;
}

} // namespace arifmetika

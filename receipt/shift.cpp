/*
 * Runs a cash desk's working day: it decides when a day begins, counts receipts, voids and cash
 * movements into both the day totals and the current record, and stores the result. openIfClosed
 * belongs before a receipt, because registerReceipt only counts and never opens a record. A Z
 * report closes the current record and appends a waiting one, which later opens or gives way to a
 * new day through startNewShift. save and load go through writeShift and readShift, whose field
 * orders must agree, and the report file shares writeShift.
 */
#include "receipt/shift.h"

#include "core/durablefile.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "receipt/salesstorage.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRegExp>

#include <limits>

namespace {

const QString kCategory = QStringLiteral("Shift");

// Smallest stored forms, to bound list counts by the bytes left.
constexpr qint64 kMinTotalsBytes = 18 * 4;
// The floor comes to 2 + 4 + 18 + 72 + 12 = 108 bytes. It must not exceed what the smallest real
// record takes, or readList would refuse intact files.
constexpr qint64 kMinRecordBytes = 2 + 4 + 2 * 9 + kMinTotalsBytes + 3 * 4;
constexpr qint64 kMinSessionBytes = 3 * 4 + 3 * 4;

qint64 bytesLeft(const QDataStream &in)
{
    // Without a seekable device the remaining size is unknown, so the largest value is returned
    // and the check in readList lets any count pass.
    const QIODevice *d = in.device();
    if (!d || d->isSequential())
        return std::numeric_limits<qint64>::max();
    return d->size() - d->pos();
}

template <typename T>
bool readList(QDataStream &in, QList<T> &list, qint64 minBytes)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    // Tested before the reserve, so that a damaged count cannot demand a huge allocation. With 216
    // bytes left and 108 per record, a count of 2 passes and 3 marks the stream corrupt.
    if (qint64(count) > bytesLeft(in) / minBytes) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    list.clear();
    list.reserve(int(count));
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        T value;
        in >> value;
        // An element whose read failed is appended as well, so a caller must discard the list when
        // the result is false.
        list.append(value);
    }
    return in.status() == QDataStream::Ok;
}

template <typename T>
void writeList(QDataStream &out, const QList<T> &list)
{
    out << quint32(list.size());
    for (const T &value : list)
        out << value;
}

} // namespace

Shift::Shift(NewShiftCallback onNewShift, QObject *parent)
    : QObject(parent)
    , m_onNewShift(std::move(onNewShift))
{
    // The id is still empty here, so the day gets a first name; a state read later by initStorage
    // replaces it.
    refreshShiftId();
}

bool Shift::initStorage(const QString &path)
{
    // The name comes first because load finds its files through it. The result is also true on a
    // first start with nothing stored, provided the folder exists.
    m_storage.setName(path);
    return load();
}

bool Shift::setReportsPath(const QString &path)
{
    // One path for the folder made here and for the file written later.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString absolute = QDir(trimmed).absolutePath();
    if (!QDir(absolute).exists())
        QDir().mkpath(absolute);
    m_reportsPath = trimmed;
    return true;
}

bool Shift::setReportsExt(const QString &ext)
{
    QString cleaned = ext;
    // Blanks go from inside the text too, so "r ep" becomes "rep". The text carries no leading
    // dot, since reportFileName adds one.
    cleaned.remove(QRegExp(QStringLiteral("\\s")));
    if (cleaned.isEmpty())
        return false;
    m_reportsExt = cleaned;
    return true;
}

bool Shift::setShiftIdFormat(const QString &format)
{
    if (format.isEmpty())
        return false;
    m_idFormat = format;
    return true;
}

bool Shift::setMidnightInterval(int minutes)
{
    if (minutes < 1)
        return false;
    // Taken in minutes but kept in seconds, which is also what midnightInterval() returns: 30
    // becomes 1800.
    m_midnightInterval = minutes * 60;
    return true;
}

CashierRecord Shift::cashier() const
{
    // The cashier comes from the current record, not from the current session; the two are set
    // separately.
    CashierRecord record;
    record.assignSimplified(currentRecord().cashier);
    return record;
}

QList<ShiftRecord> Shift::records() const
{
    return QList<ShiftRecord>() << m_firstRecord << m_records;
}

const ShiftRecord &Shift::currentRecord() const
{
    return m_records.isEmpty() ? m_firstRecord : m_records.last();
}

// The reference may point into m_records, so it must not be held across closeRecord or
// startNewShift, which change that list.
ShiftRecord &Shift::current()
{
    return m_records.isEmpty() ? m_firstRecord : m_records.last();
}

QString Shift::candidateShiftId() const
{
    // The interval is added before the date is taken, so a day begun shortly before midnight
    // carries the next date: with 1800 seconds, 23:45 on 31 May gives 0601 as month and day.
    return shiftNow().addSecs(m_midnightInterval).toString(m_idFormat);
}

bool Shift::refreshShiftId()
{
    // A day with an open record keeps its name, so its receipts are not split over two names. An
    // empty id is filled in regardless.
    if (current().isOpen() && !m_shiftId.isEmpty())
        return false;
    const QString candidate = candidateShiftId();
    if (candidate == m_shiftId)
        return false;
    m_shiftId = candidate;
    save();
    return true;
}

bool Shift::isNearMidnight() const
{
    // Both sides of midnight count, with the limits included: an interval of 1800 holds up to
    // 00:30:00 and again from 23:30:00.
    const int s = shiftNow().time().msecsSinceStartOfDay() / 1000;
    return m_midnightInterval >= s || m_midnightInterval >= 86400 - s;
}

bool Shift::isShiftIdOutdated() const
{
    if (m_shiftId.isEmpty())
        return false;
    // Compares with the plain date, without the interval: at 23:45 today's name is not yet
    // outdated here, although candidateShiftId already gives tomorrow's.
    return shiftNow().toString(m_idFormat) != m_shiftId;
}

// A new day only when the day's name would change; otherwise the waiting
// record opens and what the day already counted (a morning cash-in) stays.
bool Shift::needsNewShift() const
{
    return m_shiftId.isEmpty() || candidateShiftId() != m_shiftId;
}

void Shift::openWaitingRecord()
{
    // The opening amount becomes the day's net sum so far, replacing the closing amount that
    // closeRecord had put there.
    current().openNow(m_dayTotals.netSum);
    save();
}

bool Shift::openIfClosed(bool &limitReached, SalesStorage *sales)
{
    limitReached = false;
    // No Z report yet and no receipt in the first record. A record opened but still empty also
    // lands here, so its opening time moves forward until the first receipt.
    if (m_records.isEmpty() && !m_firstRecord.isOpen()) {
        if (needsNewShift())
            startNewShift(sales);
        else
            openWaitingRecord();
        return true;
    }
    if (current().isOpen()) {
        // The limit is reported through the flag while the result stays true, so the caller has to
        // look at both.
        if (isNearMidnight() || current().durationWarning()) {
            limitReached = true;
            return true;
        }
        // False means that receipts of an earlier day are still open; nothing is changed, and a Z
        // report has to close them first.
        return !isShiftIdOutdated();
    }
    // A record waiting after a Z report. Well away from midnight and with the name still current
    // it simply opens within the same day.
    if ((isShiftIdOutdated() || isNearMidnight()) && needsNewShift())
        startNewShift(sales);
    else
        openWaitingRecord();
    return true;
}

bool Shift::startDayAfterZ(SalesStorage *sales)
{
    // A Z report leaves a waiting record behind it; until a receipt opens
    // that record, the day may still change under it.
    if (m_records.isEmpty() || current().isOpen() || !needsNewShift())
        return false;
    startNewShift(sales);
    return true;
}

void Shift::startNewShift(SalesStorage *sales)
{
    // The name is settled first because the callback, the saved state and the journal prefix all
    // use it.
    refreshShiftId();
    if (m_onNewShift)
        m_onNewShift(m_shiftId);
    // The running session is copied before the list is cleared, so the cashier stays logged in
    // across the change of day. Without one, an empty session is carried over.
    CashierSession kept;
    if (m_currentSession >= 0 && m_currentSession < m_sessions.size())
        kept = m_sessions.at(m_currentSession);
    kept.restartTime();
    // The totals are reset before openNow below, so the new record opens with a net sum of zero.
    // The document and shift numbers are left alone and run on across days.
    m_dayTotals.reset();
    m_records.clear();
    m_firstRecord = ShiftRecord();
    m_sessions.clear();
    // Cleared together with the list, so that switchSession does not take the old index for a
    // session to stop.
    m_currentSession = -1;
    switchSession(kept);
    current().openNow(m_dayTotals.netSum);
    save();
    journalSetFilePrefix(m_shiftId);
    if (sales)
        sales->clear();
}

void Shift::switchSession(const CashierSession &session)
{
    // The running session stops before another starts, even when both belong to the same cashier.
    if (!m_sessions.isEmpty() && m_currentSession >= 0 && m_currentSession < m_sessions.size())
        m_sessions[m_currentSession].stopTime();
    int found = -1;
    // One session per cashier: a cashier who returns continues the existing entry instead of
    // adding a second.
    for (int i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions.at(i).cashier() == session.cashier()) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        CashierSession copy;
        copy.assign(session);
        found = m_sessions.size();
        m_sessions.append(copy);
    }
    m_currentSession = found;
    m_sessions[m_currentSession].startTime();
}

bool Shift::registerLogIn(const CashierSession &session)
{
    // Only memory changes here; the session reaches the disk with the next save.
    switchSession(session);
    return true;
}

bool Shift::switchCashier(const CashierRecord &cashier)
{
    CashierSession session;
    session.assignCashier(cashier);
    switchSession(session);
    return true;
}

bool Shift::registerLogOut()
{
    // The index stays on the stopped session, so startNewShift can still carry its cashier over.
    if (!m_sessions.isEmpty() && m_currentSession >= 0 && m_currentSession < m_sessions.size())
        m_sessions[m_currentSession].stopTime();
    return save();
}

bool Shift::setCashier(const CashierRecord &cashier)
{
    // The result tells whether the record accepted the cashier; a failed write is announced by
    // signalWriteError alone.
    if (!current().setCashier(cashier))
        return false;
    save();
    return true;
}

bool Shift::setShiftNumber(qint32 number)
{
    m_shiftNumber = number;
    return save();
}

bool Shift::setDocumentNumber(qint32 number)
{
    m_documentNumber = number;
    return save();
}

bool Shift::setPrinterFactoryNumber(qint32 number)
{
    m_printerFactoryNumber = number;
    return save();
}

bool Shift::registerCashIn(const CashCurrency &amount)
{
    // False means only that the save failed. The number and the amounts stay counted in memory, so
    // a repeated call would count the movement twice.
    ++m_documentNumber;
    m_dayTotals.addCashIn(amount);
    current().totals.addCashIn(amount);
    return save();
}

bool Shift::registerCashOut(const CashCurrency &amount)
{
    ++m_documentNumber;
    m_dayTotals.addCashOut(amount);
    current().totals.addCashOut(amount);
    return save();
}

bool Shift::registerReceipt(const PaymentSet &payments, const CashCurrency &net, const CashCurrency &discount,
                            int type, bool hasCorrections)
{
    ++m_documentNumber;
    // The first receipt is what makes an opened record count as open, since isOpen() asks for a
    // receipt count other than zero.
    current().totals.addReceipt(payments, net, discount, type, hasCorrections);
    m_dayTotals.addReceipt(payments, net, discount, type, hasCorrections);
    return save();
}

bool Shift::registerVoid()
{
    // A void uses up a document number but adds no receipt, so a record holding only voids still
    // counts as waiting.
    ++m_documentNumber;
    m_dayTotals.addVoid();
    current().totals.addVoid();
    return save();
}

void Shift::closeRecord(const CashCurrency &closingAmount)
{
    // Raised before the next record is built, so that record gets the new number: closing at 7
    // leaves a waiting record numbered 8.
    ++m_shiftNumber;
    current().close(closingAmount);
    ShiftRecord next;
    next.number = m_shiftNumber;
    next.totals.openingAmount = closingAmount;
    m_records.append(next);
    save();
}

bool Shift::registerZReport(const CashCurrency &closingAmount, SalesStorage *sales)
{
    ++m_documentNumber;
    m_printerFactoryNumber = -1;
    // Closing comes before the report, so the file shows the record closed, followed by the new
    // waiting one. closeRecord has also saved the state by then, so a failed report does not undo
    // the Z report.
    closeRecord(closingAmount);
    const bool written = writeReportFile(sales);
    save();
    return written;
}

void Shift::writeShift(QDataStream &out) const
{
    // readShift reads these fields in the same order, and the report file starts with them, so a
    // change here alters both formats.
    out << m_shiftId << m_documentNumber << m_shiftNumber << qint32(m_cashNumber) << m_dayTotals << m_firstRecord;
    writeList(out, m_records);
    writeList(out, m_sessions);
    out << m_printerFactoryNumber;
}

bool Shift::readShift(QDataStream &in)
{
    // Everything is read into locals and assigned only after the last field succeeds. load relies
    // on this when it tries one generation after another.
    QString shiftId;
    qint32 documentNumber = 0;
    qint32 shiftNumber = 0;
    qint32 storedCashNumber = 0;
    ShiftTotals dayTotals;
    ShiftRecord firstRecord;
    QList<ShiftRecord> records;
    QList<CashierSession> sessions;
    qint32 factoryNumber = -1;
    in >> shiftId >> documentNumber >> shiftNumber >> storedCashNumber >> dayTotals >> firstRecord;
    if (in.status() != QDataStream::Ok || !readList(in, records, kMinRecordBytes) ||
        !readList(in, sessions, kMinSessionBytes))
        return false;
    in >> factoryNumber;
    if (in.status() != QDataStream::Ok)
        return false;
    // The stored cash number is dropped: the configured one stays.
    m_shiftId = shiftId;
    m_documentNumber = documentNumber;
    m_shiftNumber = shiftNumber;
    m_dayTotals = dayTotals;
    m_firstRecord = firstRecord;
    m_records = records;
    m_sessions = sessions;
    m_printerFactoryNumber = factoryNumber;
    // The index is not part of the stored state, so one that no longer fits the loaded list is
    // dropped.
    if (m_currentSession >= m_sessions.size())
        m_currentSession = -1;
    return true;
}

bool Shift::save()
{
    // Brings the running session up to date, so the stored state holds its time as of this save.
    if (m_currentSession > -1 && m_currentSession < m_sessions.size())
        m_sessions[m_currentSession].updateTime();
    if (!m_storage.beginWrite()) {
        emit signalWriteError(m_storage.name());
        return false;
    }
    QDataStream &out = m_storage.writeStream();
    out.setVersion(BaseStoring::kStreamVersion);
    writeShift(out);
    if (out.status() != QDataStream::Ok) {
        m_storage.endWrite(); // not committed: the stream is bad
        emit signalWriteError(m_storage.name());
        return false;
    }
    if (!m_storage.endWrite()) {
        emit signalWriteError(m_storage.name());
        return false;
    }
    return true;
}

bool Shift::load()
{
    // Tried from the newest on, so a damaged latest state costs only the changes made since the
    // previous generation.
    const QList<int> generations = m_storage.generationsNewestFirst();
    const int current = m_storage.currentGeneration();
    for (const int g : generations) {
        if (!m_storage.beginReadGeneration(g))
            continue;
        QDataStream &in = m_storage.readStream();
        in.setVersion(BaseStoring::kStreamVersion);
        const bool ok = readShift(in);
        m_storage.endRead();
        if (!ok)
            continue;
        if (g != current) {
            logMessage(kCategory, LOG_CRIT,
                       QStringLiteral("Shift state '%1': generation %2 is damaged, loaded the older generation %3")
                           .arg(m_storage.name())
                           .arg(current)
                           .arg(g),
                       QStringLiteral("Shift::load"));
        }
        return true;
    }
    bool anyFile = false;
    for (int g = 0; g < BaseStoring::kGenerations; ++g)
        anyFile = anyFile || QFileInfo::exists(m_storage.dataFileName(g));
    // Beside an index that names no record, a data file is what a first
    // save cut off before its commit left: there never was a state to lose.
    if (anyFile && !m_storage.neverCommitted()) {
        DurableFile::setAside(m_storage.fileNames(),
                              QStringLiteral("Shift state '%1' is damaged and no older generation reads")
                                  .arg(m_storage.name()));
        return false;
    }
    // A first start: nothing stored yet is no failure while the folder is usable.
    return QFileInfo(QFileInfo(m_storage.dataFileName(0)).absolutePath()).isDir();
}

QString Shift::reportFileName() const
{
    QString folder = m_reportsPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Id 240531, cash number 3 and "rep" give 240531_03.rep. The name has no Z number, so a second
    // Z report under the same id replaces the file with one that holds all the day's records.
    return folder + QStringLiteral("%1_%2").arg(m_shiftId).arg(m_cashNumber, 2, 10, QLatin1Char('0')) +
           QLatin1Char('.') + m_reportsExt;
}

bool Shift::writeReportFile(SalesStorage *sales)
{
    // A disabled report counts as success, so registerZReport does not fail over it. This is
    // tested before the storage, which may then be null.
    if (m_reportDisabled)
        return true;
    if (!sales)
        return false;
    QString error;
    const bool written = DurableFile::replaceFile(
        reportFileName(),
        [this, sales](QIODevice &device) {
            QDataStream out(&device);
            // Version and byte order are fixed here, apart from the version used for the stored
            // state, so the report layout does not shift with the Qt in use.
            out.setVersion(12);
            out.setByteOrder(QDataStream::BigEndian);
            writeShift(out);
            sales->writeReport(out);
            return out.status() == QDataStream::Ok;
        },
        &error);
    if (!written) {
        logError(kCategory, QStringLiteral("Shift report file %1 not written: %2").arg(reportFileName(), error),
                 QStringLiteral("Shift::writeReportFile"));
    }
    return written;
}

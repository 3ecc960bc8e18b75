/*
 * Keeps one entry in memory and on disk in step. The noting methods and advance change a copy of
 * m_entry and pass it to write, which takes it over once the file has been replaced. setFolder has
 * to come first, because without a path load finds nothing and write refuses. After that the stage
 * decides which questions about the receipt get a yes.
 */
#include "receipt/closedreceiptrecord.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>

namespace {
const quint32 kMagic = 0x56435243; // "VCRC"
// Version 1 had no sales note.
const quint16 kVersion = 3;
const int kDigestSize = 16;
// Two short texts and four numbers; anything far bigger is not ours.
const qint64 kMaxFileSize = 4096;

const char *const kSource = "ClosedReceiptRecord";
}

bool operator==(const ClosedReceiptRecord::Entry &a, const ClosedReceiptRecord::Entry &b)
{
    // A field added to Entry belongs here as well as in encode and decode, or entries that differ
    // only in it compare equal.
    return a.receiptUuid == b.receiptUuid && a.documentId == b.documentId && a.documentNumber == b.documentNumber
           && a.receiptType == b.receiptType && a.deviceDocumentCounter == b.deviceDocumentCounter
           && a.stage == b.stage && a.salesNoted == b.salesNoted && a.salesSequence == b.salesSequence
           && a.shiftReceiptCount == b.shiftReceiptCount && a.bookingSteps == b.bookingSteps;
}

// Handed over 120, a reading of 121 has moved on and one of 5 has not. Handed over 9999, readings
// of 0 to 9998 count as moved on, while 9999 again or a negative reading does not.
bool ClosedReceiptRecord::counterMovedOn(int now, int handedOver)
{
    constexpr int kFourDigitTop = 9999;
    return now > handedOver || (handedOver == kFourDigitTop && now >= 0 && now < handedOver);
}

QString ClosedReceiptRecord::fileName()
{
    return QStringLiteral("closedreceipt.dat");
}

void ClosedReceiptRecord::setFolder(const QString &folder)
{
    m_path = QDir(folder).filePath(fileName());
    load();
}

QByteArray ClosedReceiptRecord::encode(const Entry &entry)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Version and byte order are pinned on both sides, so a file stays readable when the program
    // is built with another Qt.
    out.setVersion(QDataStream::Qt_4_6);
    out.setByteOrder(QDataStream::BigEndian);
    out << kMagic << kVersion << entry.receiptUuid << entry.documentId << entry.documentNumber << entry.receiptType
        << entry.deviceDocumentCounter << entry.stage << entry.salesNoted << entry.salesSequence
        << entry.shiftReceiptCount << entry.bookingSteps;
    // The digest covers the magic and version too; decode cuts the same 16 bytes off the end
    // before it reads anything.
    bytes.append(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    return bytes;
}

bool ClosedReceiptRecord::decode(const QByteArray &bytes, Entry &entry)
{
    if (bytes.size() <= kDigestSize || bytes.size() > kMaxFileSize)
        return false;
    const QByteArray body = bytes.left(bytes.size() - kDigestSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Md5) != bytes.right(kDigestSize))
        return false;
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_4_6);
    in.setByteOrder(QDataStream::BigEndian);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version < 1 || version > kVersion)
        return false;
    Entry e;
    in >> e.receiptUuid >> e.documentId >> e.documentNumber >> e.receiptType >> e.deviceDocumentCounter >> e.stage;
    // Fields an older version lacks keep Entry's defaults: a version 1 file gives salesNoted false
    // and shiftReceiptCount -1.
    if (version >= 2)
        in >> e.salesNoted >> e.salesSequence;
    if (version >= 3)
        in >> e.shiftReceiptCount >> e.bookingSteps;
    // Bytes left over after the last field are refused like missing ones, and so is a stored
    // NoStage.
    if (in.status() != QDataStream::Ok || !in.atEnd() || e.receiptUuid.isEmpty() || e.stage < HandedToPrinter
        || e.stage > Done)
        return false;
    entry = e;
    return true;
}

bool ClosedReceiptRecord::load()
{
    // Cleared first, so that a return of false leaves no entry from an earlier folder or file.
    m_entry = Entry();
    QFile file(m_path);
    if (m_path.isEmpty() || !file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        logError(kSource, QStringLiteral("cannot open %1: %2").arg(m_path, file.errorString()), "ClosedReceiptRecord::load");
        return false;
    }
    // One byte beyond the limit is asked for, so a file of 5000 bytes arrives as 4097 and fails
    // decode's size check.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    file.close();
    Entry e;
    if (!decode(bytes, e)) {
        DurableFile::setAside(QStringList(m_path), QStringLiteral("damaged record of the last closed receipt"));
        return false;
    }
    m_entry = e;
    return true;
}

bool ClosedReceiptRecord::write(const Entry &entry)
{
    if (m_path.isEmpty())
        return false;
    QString error;
    if (!DurableFile::replaceFile(m_path, encode(entry), &error)) {
        logMessage(kSource, LOG_CRIT, QStringLiteral("cannot write %1: %2").arg(m_path, error),
                   "ClosedReceiptRecord::write");
        return false;
    }
    m_entry = entry;
    return true;
}

// Steps add up as bits: 0x1 followed by 0x2 is stored as 0x3. The count is taken over with
// ShiftCountNoted alone; the other steps leave the stored one untouched.
bool ClosedReceiptRecord::noteBookingStep(const QString &receiptUuid, BookingStep step, qint32 shiftReceiptCount)
{
    if (!isClosed(receiptUuid))
        return false;
    Entry next = m_entry;
    next.bookingSteps |= quint32(step);
    if (step == ShiftCountNoted)
        next.shiftReceiptCount = shiftReceiptCount;
    return write(next);
}

// Stages may be skipped, but repeating the current one returns false without writing, so false
// does not by itself mean a failed write.
bool ClosedReceiptRecord::advance(Stage stage)
{
    if (!hasEntry() || stage <= m_entry.stage)
        return false;
    Entry next = m_entry;
    next.stage = stage;
    return write(next);
}

bool ClosedReceiptRecord::isClosed(const QString &receiptUuid) const
{
    // From the moment its close was queued a receipt may be on the device's
    // journal; offering it as open could register it twice.
    return hasEntry() && !receiptUuid.isEmpty() && m_entry.receiptUuid == receiptUuid;
}

bool ClosedReceiptRecord::isBooked(const QString &receiptUuid) const
{
    return isClosed(receiptUuid) && m_entry.stage >= Booked;
}

bool ClosedReceiptRecord::noteSalesSequence(const QString &receiptUuid, quint32 sequence)
{
    if (!isBooked(receiptUuid))
        return false;
    Entry next = m_entry;
    next.salesNoted = true;
    next.salesSequence = sequence;
    return write(next);
}

// With 7 noted, a current sequence of 7 means the table has not saved since, and 8 means it has.
// Once the stage is Done the answer is false.
bool ClosedReceiptRecord::salesCounted(const QString &receiptUuid, quint32 currentSequence) const
{
    return isBooked(receiptUuid) && m_entry.stage == Booked && m_entry.salesNoted
           && m_entry.salesSequence != currentSequence;
}

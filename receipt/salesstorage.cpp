/*
 * Adds up quantity and money per goods code, keeps a running total and saves the table through
 * SafeStorage after each batch of items. Reading and writing move the table between memory and
 * file and feed the same content to a digest stream. A hash has no dependable order, so output
 * goes through sortedCodes(), which keeps reports and digests repeatable.
 */
#include "receipt/salesstorage.h"

#include "receipt/receiptitem.h"

#include <QIODevice>
#include <algorithm>

namespace {

// The smallest stored entry: an empty code (4 bytes) and two counts.
constexpr qint64 kMinEntryBytes = 12;

void writeTable(QDataStream &out, const QHash<QString, SalesStorage::Entry> &table, const QStringList &codes)
{
    out << quint32(codes.size());
    for (const QString &code : codes) {
        const SalesStorage::Entry &e = table[code];
        out << code << e.quantity << e.sum;
    }
}

} // namespace

SalesStorage::SalesStorage(QObject *parent)
    : SafeStorage(parent, kVersion)
{
}

bool SalesStorage::addItems(const QVector<ReceiptItem> &items)
{
    for (const ReceiptItem &item : items) {
        // Creates a default entry for a code not sold before, so a correction can also be the
        // first line for a code.
        Entry &e = m_table[item.goods.code];
        if (item.isCorrection()) {
            e.quantity -= item.quantity;
            e.sum -= item.amount;
            m_total -= item.amount;
        } else {
            e.quantity += item.quantity;
            e.sum += item.amount;
            m_total += item.amount;
        }
    }
    return save();
}

void SalesStorage::fillSalesInfo(SalesInfoReceiver &document) const
{
    for (const QString &code : sortedCodes()) {
        const Entry &e = m_table[code];
        document.addSalesInfo(code, e.sum, e.quantity);
    }
}

void SalesStorage::writeReport(QDataStream &out) const
{
    out << m_total;
    for (const QString &code : sortedCodes()) {
        const Entry &e = m_table[code];
        out << code << e.quantity << e.sum << qint32(0);
    }
}

bool SalesStorage::clear()
{
    m_table.clear();
    m_total = CashCurrency();
    return SafeStorage::clear();
}

bool SalesStorage::readPayload(QDataStream &file, QDataStream &digest, quint16 version)
{
    if (version > kVersion)
        return false;
    QHash<QString, Entry> table;
    quint32 count = 0;
    file >> count;
    const QIODevice *device = file.device();
    // Dividing avoids a product: with 100 bytes left, at most 8 entries are accepted.
    if (file.status() != QDataStream::Ok || qint64(count) > (device->size() - device->pos()) / kMinEntryBytes) {
        file.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (quint32 i = 0; i < count && file.status() == QDataStream::Ok; ++i) {
        QString code;
        Entry e;
        file >> code >> e.quantity >> e.sum;
        // If a code occurs twice, the later entry replaces the earlier one.
        table.insert(code, e);
    }
    if (file.status() != QDataStream::Ok)
        return false;
    // The members change only after the whole table has been read, so a failed read leaves the
    // previous sales in place.
    m_table = table;
    // The total is not stored: it is the sum of what the entries hold.
    m_total = CashCurrency();
    for (const Entry &e : qAsConst(m_table))
        m_total += e.sum;
    // Must give the digest the same sequence as writePayload does, count first and codes sorted,
    // or an intact file would not match.
    writeTable(digest, m_table, sortedCodes());
    return true;
}

void SalesStorage::writePayload(QDataStream &file, QDataStream &digest)
{
    const QStringList codes = sortedCodes();
    writeTable(file, m_table, codes);
    writeTable(digest, m_table, codes);
}

QStringList SalesStorage::sortedCodes() const
{
    QStringList codes = m_table.keys();
    std::sort(codes.begin(), codes.end());
    return codes;
}

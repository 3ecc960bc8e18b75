/*
 * Holds one pending document in memory and moves it through SafeStorage's streams. note() puts the
 * entry in place before saving; readPayload() and writePayload() must keep the same eight fields
 * in the same order and types.
 */
#include "receipt/counteddocumentrecord.h"

#include <QDataStream>
#include <QDir>

bool operator==(const CountedDocumentRecord::Entry &a, const CountedDocumentRecord::Entry &b)
{
    return a.kind == b.kind && a.amount == b.amount && a.documentNumber == b.documentNumber
           && a.deviceDocumentCounter == b.deviceDocumentCounter && a.deviceNextNumber == b.deviceNextNumber
           && a.deviceVoidCount == b.deviceVoidCount && a.receiptUuid == b.receiptUuid && a.cashier == b.cashier;
}

CountedDocumentRecord::CountedDocumentRecord(QObject *parent) : SafeStorage(parent, kVersion)
{
    setObjectName(QStringLiteral("CountedDocumentRecord"));
}

bool CountedDocumentRecord::open(const QString &folder)
{
    // An empty folder creates nothing; the file path is then relative to the working directory.
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return init(QDir(folder).filePath(baseName()));
}

bool CountedDocumentRecord::note(const Entry &entry)
{
    // writePayload() takes its values from m_entry, so the new entry must be set before save();
    // this copy restores the old one on failure.
    const Entry previous = m_entry;
    m_entry = entry;
    if (save())
        return true;
    m_entry = previous;
    return false;
}

bool CountedDocumentRecord::clear()
{
    m_entry = Entry();
    return SafeStorage::clear();
}

bool CountedDocumentRecord::readPayload(QDataStream &file, QDataStream &digest, quint16 version)
{
    if (version != kVersion)
        return false;
    qint8 kind = 0;
    Entry e;
    file >> kind >> e.amount >> e.documentNumber >> e.deviceDocumentCounter >> e.deviceNextNumber
        >> e.deviceVoidCount >> e.receiptUuid >> e.cashier;
    digest << kind << e.amount << e.documentNumber << e.deviceDocumentCounter << e.deviceNextNumber
           << e.deviceVoidCount << e.receiptUuid << e.cashier;
    // Tested before the cast and before m_entry changes: a truncated stream, or a kind of -1 or 5,
    // leaves the current entry untouched.
    if (file.status() != QDataStream::Ok || kind < NoDocument || kind > ReceiptVoid)
        return false;
    e.kind = Kind(kind);
    m_entry = e;
    return true;
}

void CountedDocumentRecord::writePayload(QDataStream &file, QDataStream &digest)
{
    const Entry &e = m_entry;
    // Fixes the stored width at one byte, which readPayload() reads back as qint8.
    const qint8 kind = qint8(e.kind);
    file << kind << e.amount << e.documentNumber << e.deviceDocumentCounter << e.deviceNextNumber
         << e.deviceVoidCount << e.receiptUuid << e.cashier;
    digest << kind << e.amount << e.documentNumber << e.deviceDocumentCounter << e.deviceNextNumber
           << e.deviceVoidCount << e.receiptUuid << e.cashier;
}

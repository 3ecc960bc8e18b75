/*
 * Builds documents with fixed dates and payments, and state files written field by field, so that
 * tests can predict what a store holds. The builders return new objects through bare pointers,
 * which the tests pass to addDocument(). The readers at the end turn a store's list into plain
 * values that can be compared in one step.
 */
#pragma once

#include "core/compressedstoring.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

#include <QDataStream>
#include <QList>

// Small documents and hand-made state files for the document store's tests.
namespace storecases {

inline ReceiptDocument *sale(const QString &shift, int cash, int docnum, int totalDocnum = 0, int discount = 0,
                             int type = ReportSystem::DK_SALE)
{
    auto *document = new ReceiptDocument(shift, cash, docnum, totalDocnum, 0, QStringLiteral("g%1").arg(docnum), type, QString(),
                                         QDateTime(QDate(2026, 1, 1), QTime(10, 0)), QString());
    document->setDiscountTotal(CashCurrency(discount));
    document->addPayment(QStringLiteral("Наличными"), CashCurrency(1000), 0, QString(), QString(), QString(), QString());
    return document;
}

inline ReportDocument *report(const QString &shift, int cash, int docnum, int type = ReportSystem::DK_ZREPORT)
{
    return new ReportDocument(shift, cash, docnum, docnum, type, QStringLiteral("g%1").arg(docnum), QDateTime(QDate(2026, 1, 1), QTime(20, 0)),
                              QString());
}

// The BSON object a document stores.
inline QByteArray bsonOf(const BaseDocument &document)
{
    bson_t *builder = bson_new();
    document.toBSON(builder);
    // The bytes are copied here because bson_get_data() points into the builder, which is
    // destroyed next.
    const QByteArray bytes(reinterpret_cast<const char *>(bson_get_data(builder)), int(builder->len));
    bson_destroy(builder);
    return bytes;
}

struct Record
{
    bool sent;
    QByteArray bson;
};

// Writes one generation of a state file by hand: the header, the records
// and whatever raw bytes follow them.
inline bool writeState(const QString &path, qint32 cash, const QString &shift, qint32 count,
                       const QList<Record> &records, const QByteArray &tail = QByteArray())
{
    CompressedStoring store;
    if (!store.setName(path) || !store.beginWrite())
        return false;
    QDataStream &out = store.writeStream();
    out << cash << shift << count;
    // QDataStream puts a length before each BSON array; the tail below goes out raw, without one.
    for (const Record &r : records)
        out << quint8(r.sent ? 1 : 0) << r.bson;
    out.writeRawData(tail.constData(), tail.size());
    return store.endWrite();
}

// The docnums of the stored list, oldest first.
inline QList<int> docnums(const DocumentStorage &storage)
{
    QList<int> out;
    // Index 0 is the oldest entry, and sentFlags() uses the same indices, so the two lists can be
    // read side by side.
    for (int i = 0; i < storage.documentCount(); ++i)
        out << storage.documentAt(i)->documentNumber();
    return out;
}

inline QList<bool> sentFlags(const DocumentStorage &storage)
{
    QList<bool> out;
    for (int i = 0; i < storage.documentCount(); ++i)
        out << storage.isSent(i);
    return out;
}

} // namespace storecases

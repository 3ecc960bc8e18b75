#pragma once

#include "core/cashierrecord.h"
#include "core/safestorage.h"

#include <QString>

// The document other than a receipt's close that was handed to the fiscal
// printer and is not booked yet: a cash-in, a cash-out, a Z report or the
// void of a receipt. It is noted before the printer's list starts, so that
// a stop after the device counted the document and before the desk booked
// it is found at the next start; the device's answer then tells whether it
// is booked or dropped. Cleared once booked or dropped.
//
// Payload (version 1): kind (qint8), amount in kopecks (qint64), the desk's
// document number, the device's document counter when it was handed over,
// the number the device had next, the device's count of voided receipts
// (-1: not kept by the device), the receipt's uuid (a void), the cashier.
class CountedDocumentRecord : public SafeStorage
{
    Q_OBJECT

public:
    static constexpr quint16 kVersion = 1;

    enum Kind { NoDocument = 0, CashIn = 1, CashOut = 2, ZReport = 3, ReceiptVoid = 4 };

    struct Entry
    {
        Kind kind = NoDocument;
        qint64 amount = 0;
        qint32 documentNumber = 0;
        qint32 deviceDocumentCounter = 0;
        qint32 deviceNextNumber = 0;
        qint32 deviceVoidCount = -1;
        QString receiptUuid;
        CashierRecord cashier;

        friend bool operator==(const Entry &a, const Entry &b);
    };

    explicit CountedDocumentRecord(QObject *parent = nullptr);

    // The files' base name in the folder given; loads what is there.
    bool open(const QString &folder);
    static QString baseName() { return QStringLiteral("counteddocument"); }

    bool hasEntry() const { return m_entry.kind != NoDocument; }
    Entry entry() const { return m_entry; }
    // Saves the entry; false leaves the previous one in memory as on disk.
    bool note(const Entry &entry);

    bool clear() override;
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override;
    void writePayload(QDataStream &file, QDataStream &digest) override;

private:
    Entry m_entry;
};

#pragma once

#include "core/cashcurrency.h"
#include "core/cashierrecord.h"
#include "receipt/paymentset.h"
#include "receipt/receiptitem.h"
#include "receipt/receiptrecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The stored members of a receipt, as one state-file record holds them.
struct ReceiptStateRecord
{
    qint16 version = 8;
    qint16 itemCount = 0; // as stored; 0: an empty receipt
    QDateTime startTime;
    int receiptType = 0;
    qint32 reservedInt = 0;
    CashCurrency receiptDiscount;
    QHash<int, QStringList> codesByItemCount;
    QStringList discountCodes;
    QString documentId;
    bool documentIdTaken = true; // version 0 takes only a 12-character id
    CashierRecord cashier;
    QString cashierCode;
    qint32 cashNumber = 1;
    qint32 documentNumber = 1;
    QString shiftId;
    QVector<ReceiptItem> items;
    // The encoded records of the first itemRecordCount items, back to back,
    // when the writer keeps them; encode() writes them in place of those
    // items.
    QByteArray itemRecords;
    int itemRecordCount = 0;
    PaymentSet approvedPayments;
    qint32 refundSourceNumber = 0;
    QString customerAddress;
    QString receiptUuid; // empty: the record had none (versions up to 4)
    PaymentSet enteredPayments;
    QVector<RefundSourceLine> refundSourceLines;
    QMap<int, int> restrictionGroupStates;
};

// Bytes of the receipt state record (what follows the record file's sequence
// word): a version word, the item count, the fields of a non-empty receipt
// and an MD5 of all that. Reading checks the digest over the raw bytes before
// it parses anything, and bounds every count by the bytes left.
class ReceiptStateCodec
{
public:
    enum { CurrentVersion = 8, DigestTrailerSize = 20 };
    enum Result { Ok, Damaged, UnknownVersion };

    static QByteArray encode(const ReceiptStateRecord &record);
    // The same bytes up to the digest trailer, in place of out's content
    // (out keeps its room), and the trailer that follows such a body.
    static void encodeBody(const ReceiptStateRecord &record, QByteArray &out);
    static QByteArray digestTrailer(const QByteArray &body);
    // Appends one item record in its current stored form.
    static void appendItem(QByteArray &out, const ReceiptItem &item);
    // version receives the stored version word whenever at least that was read.
    static Result decode(const QByteArray &payload, ReceiptStateRecord &record, int *version = nullptr);
};

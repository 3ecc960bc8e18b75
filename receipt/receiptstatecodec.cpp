/*
 * Turns a receipt record into one self-checking byte string and back. On the way out, Writer
 * appends big-endian fields in a fixed order and a trailer with the MD5 closes the body. On the
 * way in, the version word picks the path: version 0 has its own layout without a digest, while
 * later versions are checked against the digest and then parsed by Reader, whose failure flag
 * sticks, so callers may test it after a run of reads. The field order in encodeBody and
 * Writer::item must match that in decode and Reader::item, and a new field needs a higher version
 * and a test for it in decode.
 */
#include "receipt/receiptstatecodec.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <openssl/evp.h>
#include <QDataStream>

#include <algorithm>

namespace {

// Used by the writing and the reading streams alike; Qt's layout of a date and time depends on it,
// so another value would make stored records unreadable.
const int StreamVersion = 11; // Qt 4.5 layout

// The whole receipt is hashed on every change; OpenSSL's MD5 is about twice
// as fast as Qt's here. Same digest either way.
QByteArray md5(const QByteArray &bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest returns 1 on success; a failure or an unexpected size falls back to Qt, so the
    // caller gets 16 bytes either way.
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &size, EVP_md5(), nullptr) != 1 || size != 16)
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    return QByteArray(reinterpret_cast<const char *>(digest), int(size));
}

// Smallest encoded sizes, used to refuse counts that cannot fit the bytes left.
const qint64 MinString = 4;
// A 4-byte key and the 4-byte count of an empty string list.
const qint64 MinHashEntry = 8;
// Three numbers take 12 bytes and the length words of two strings 8.
const qint64 MinRefundLine = 20;
const qint64 MinMapEntry = 8;
// A base-form item with empty strings takes 69 bytes, so this lower bound stops absurd counts
// without refusing a valid record.
const qint64 MinItemRecord = 60;

// Appends values in the stream form (big-endian, Qt 4.5 layout) straight to
// a byte array: the whole receipt is written per change, and a data stream
// over a buffer pays a device call per field.
class Writer
{
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    Writer &i8(qint32 v)
    {
        *grow(1) = char(quint8(v));
        return *this;
    }
    Writer &i16(qint32 v)
    {
        // Keeps the low 16 bits, high byte first: 8 becomes 00 08.
        char *p = grow(2);
        const quint16 u = quint16(v);
        p[0] = char(u >> 8);
        p[1] = char(u);
        return *this;
    }
    Writer &u32(quint32 u)
    {
        char *p = grow(4);
        p[0] = char(u >> 24);
        p[1] = char(u >> 16);
        p[2] = char(u >> 8);
        p[3] = char(u);
        return *this;
    }
    Writer &i32(qint32 v) { return u32(quint32(v)); }
    Writer &str(const QString &text)
    {
        // A null string is the marker word alone, while an empty one has length 0. The marker is
        // odd, so it cannot be mistaken for a real length, which is even.
        if (text.isNull())
            return u32(0xFFFFFFFFu);
        const int n = text.size();
        // The length counts bytes, not characters: "AB" gives the word 4 and then 00 41 00 42.
        u32(quint32(n) * 2);
        char *p = grow(n * 2);
        const QChar *c = text.constData();
        for (int i = 0; i < n; ++i) {
            const ushort u = c[i].unicode();
            *p++ = char(u >> 8);
            *p++ = char(u);
        }
        return *this;
    }
    Writer &raw(const QByteArray &bytes)
    {
        // No length word is added, so the reader must know from the content itself where these
        // bytes end.
        m_out.append(bytes);
        return *this;
    }
    Writer &dateTime(const QDateTime &t)
    {
        // Goes through a data stream so that Qt itself produces the layout that Reader::dateTime
        // reads back.
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(StreamVersion);
        s << t;
        return raw(bytes);
    }
    Writer &cashier(const CashierRecord &c) { return str(c.name).i32(c.id).str(c.text); }
    Writer &payments(const PaymentSet &p)
    {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(StreamVersion);
        s << p;
        return raw(bytes);
    }
    // Writes the form that Reader::item reads as form 3. The constant zero bytes hold places which
    // the reader skips, and the stored registration time must be in the layout that
    // Reader::dateTime expects.
    Writer &item(const ReceiptItem &it)
    {
        str(it.goods.code).str(it.goods.name).i32(it.goods.price.value()).i32(it.goods.flags);
        i32(it.goods.restrictionMask).i32(it.goods.productType).i32(it.quantity.value());
        i8(0).i8(0).i8(0).i8(0);
        str(it.barcode).i8(it.section).i8(0).i8(0).i8(it.flags).raw(it.storedRegistrationTime());
        cashier(it.correctionCashier).str(it.correctionRights.name).i32(it.correctionRights.rights);
        str(it.exciseMark).str(it.productMark).i32(it.goods.vatRate.value()).i32(it.itemAttribute());
        return i8(it.printAttribute()).str(it.printText());
    }

private:
    // Room for n more bytes at the end; capacity grows geometrically.
    char *grow(int n)
    {
        const int at = m_out.size();
        // With 250 bytes used, a capacity of 256 and 10 more needed, this reserves max(260, 512) =
        // 512, so a long run of small writes reallocates rarely.
        if (m_out.capacity() < at + n)
            m_out.reserve(qMax(at + n, 2 * m_out.capacity()));
        m_out.resize(at + n);
        // The pointer holds only until the array grows again, so callers fill their bytes before
        // the next write.
        return m_out.data() + at;
    }

    // The caller's array, which must outlive the writer; bytes already in it stay in front of the
    // new ones.
    QByteArray &m_out;
};

// Reads from the parsed part of a payload; any value that does not fit the
// bytes left fails the whole read.
class Reader
{
public:
    // The buffer reads the reader's own copy of the bytes, so a temporary such as payload.mid(2)
    // can be passed.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes), m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        m_stream.setDevice(&m_buffer);
        m_stream.setVersion(StreamVersion);
    }

    // Joins two sources of failure: the flag set by the bounds tests here and the status of the
    // stream for values that read themselves.
    bool ok() const { return m_ok && m_stream.status() == QDataStream::Ok; }
    qint64 left() const { return m_buffer.size() - m_buffer.pos(); }
    bool atEnd() const { return left() == 0; }

    template <typename T>
    T number()
    {
        // With too few bytes left this returns 0 and sets the flag, which nothing clears. Later
        // reads may still run, but the final ok() test refuses the result.
        T v = 0;
        if (left() < qint64(sizeof(T)))
            m_ok = false;
        else
            m_stream >> v;
        return v;
    }

    QString string()
    {
        const quint32 len = number<quint32>();
        if (!ok() || len == 0xFFFFFFFFu)
            return QString();
        // The length is compared as a 64-bit number before anything is allocated, so a damaged one
        // cannot ask for a huge buffer. An odd length cannot hold 2-byte characters.
        if ((len & 1) || qint64(len) > left()) {
            m_ok = false;
            return QString();
        }
        QByteArray raw(int(len), Qt::Uninitialized);
        m_stream.readRawData(raw.data(), int(len));
        QString out(int(len / 2), Qt::Uninitialized);
        const uchar *p = reinterpret_cast<const uchar *>(raw.constData());
        // Joins the high and low byte of each character: 04 10 becomes U+0410.
        for (int i = 0; i < out.size(); ++i)
            out[i] = QChar(ushort((p[2 * i] << 8) | p[2 * i + 1]));
        return out;
    }

    QDateTime dateTime()
    {
        QDateTime v;
        // This layout takes 4 bytes for the date, 4 for the time and 1 for the time specification.
        if (left() < 9)
            m_ok = false;
        else
            m_stream >> v;
        return v;
    }

    // A count whose elements need at least minSize bytes each.
    quint32 count(qint64 minSize)
    {
        const quint32 n = number<quint32>();
        // Widened before multiplying, since 0x40000000 entries of 8 bytes would wrap to 0 in 32
        // bits and pass the test.
        if (ok() && qint64(n) * minSize > left())
            m_ok = false;
        // A refused count becomes 0, so the caller's loop does not run.
        return ok() ? n : 0;
    }

    QStringList stringList()
    {
        QStringList out;
        const quint32 n = count(MinString);
        for (quint32 i = 0; i < n && ok(); ++i)
            out.append(string());
        return out;
    }

    CashierRecord cashier()
    {
        CashierRecord c;
        c.name = string();
        c.id = number<qint32>();
        c.text = string();
        return c;
    }

    PaymentSet payments()
    {
        PaymentSet p;
        // PaymentSet reads itself, so there is no size to test beforehand; a stream error shows in
        // the next ok().
        if (ok())
            m_stream >> p;
        return p;
    }

    // Item record of the given stored form: 1 base part, 2 base part and marks,
    // 3 all fields.
    ReceiptItem item(int form)
    {
        ReceiptItem it;
        it.goods.code = string();
        it.goods.name = string();
        it.goods.price = CashCurrency(number<qint32>());
        it.goods.flags = number<qint32>();
        it.goods.restrictionMask = number<qint32>();
        it.goods.productType = number<qint32>();
        it.quantity = CashQuantity(number<qint32>());
        // Skips the four bytes that Writer::item fills with zeros; leaving this out would shift
        // the fields that follow.
        for (int i = 0; i < 4; ++i)
            number<qint8>();
        it.barcode = string();
        const qint8 section = number<qint8>();
        // A stored section of 0 is taken as section 1.
        it.section = section == 0 ? 1 : section;
        number<qint8>();
        number<qint8>();
        // Through quint8, so that the byte 0x80 gives 128 and not -128.
        it.flags = quint8(number<qint8>());
        it.registrationTime = dateTime();
        it.correctionCashier = cashier();
        it.correctionRights.name = string();
        it.correctionRights.rights = number<qint32>();
        // The value for forms 1 and 2, which do not store the attribute; form 3 replaces it below.
        it.setItemAttribute(-1);
        if (form >= 2) {
            it.exciseMark = string();
            it.productMark = string();
        }
        if (form >= 3) {
            it.goods.vatRate = PerCent(number<qint32>());
            it.setItemAttribute(number<qint32>());
            it.setPrintAttribute(quint8(number<qint8>()));
            it.setPrintText(string());
        }
        // The amount is not part of the record, so it is worked out once price and quantity are
        // set.
        it.recomputeAmount();
        return it;
    }

    QVector<ReceiptItem> items(int form)
    {
        QVector<ReceiptItem> out;
        const quint32 n = count(MinItemRecord);
        // The count has been checked, so the room asked for is limited by the size of the payload.
        out.reserve(int(n));
        for (quint32 i = 0; i < n && ok(); ++i)
            out.append(item(form));
        return out;
    }

private:
    // Declared before the buffer that points to it, and so destroyed after it.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QDataStream m_stream;
    bool m_ok = true;
};

// Maps the record version to the item form: 1 and 2 give the base part, 3 adds the marks, later
// ones have all fields. Version 0 does not come through here, as decodeLegacy asks for form 3
// itself.
int itemFormOf(int version)
{
    if (version == 1 || version == 2)
        return 1;
    if (version == 3)
        return 2;
    return 3;
}

// Reads what follows the version word of a version 0 record. With no digest to compare, damage
// shows only when a value does not fit or the fields do not end exactly at the last byte.
bool decodeLegacy(Reader &r, ReceiptStateRecord &rec)
{
    const qint16 count = r.number<qint16>();
    if (!r.ok())
        return false;
    rec.itemCount = count;
    if (count == 0)
        return r.atEnd();
    rec.startTime = r.dateTime();
    // Four bytes here, whereas later versions store the type in one.
    rec.receiptType = r.number<qint32>();
    rec.reservedInt = r.number<qint32>();
    rec.receiptDiscount = CashCurrency(r.number<qint32>());
    const QStringList codeSet = r.stringList();
    // This version has one list without an item count as key, so it goes under key 0.
    if (!codeSet.isEmpty())
        rec.codesByItemCount.insert(0, codeSet);
    QStringList codes = r.stringList();
    // Keeps the first of equal codes, in their stored order.
    codes.removeDuplicates();
    rec.discountCodes = codes;
    const QString id = r.string();
    rec.documentIdTaken = id.size() == 12;
    rec.documentId = id;
    rec.cashier = r.cashier();
    rec.cashierCode = r.string();
    rec.cashNumber = r.number<qint32>();
    const qint32 number = r.number<qint32>();
    rec.documentNumber = number == 0 ? 1 : number;
    rec.shiftId = r.string();
    // The items have no count of their own in this version, so the one at the start of the record
    // drives the loop.
    for (int i = 0; i < count && r.ok(); ++i)
        rec.items.append(r.item(3));
    rec.approvedPayments = r.payments();
    return r.ok() && r.atEnd();
}

} // namespace

QByteArray ReceiptStateCodec::encode(const ReceiptStateRecord &rec)
{
    QByteArray out;
    encodeBody(rec, out);
    // The trailer is complete before it is appended, so the digest covers the version word and the
    // fields but not itself.
    out.append(digestTrailer(out));
    return out;
}

void ReceiptStateCodec::encodeBody(const ReceiptStateRecord &rec, QByteArray &body)
{
    // Of 3 items with itemRecordCount 2, the first two go out as the bytes in itemRecords and only
    // the third is encoded. A count below 0 or above the number of items gives 0, and then the
    // items are all encoded. The bytes are not compared with the items, so whoever keeps them must
    // renew them when an item changes.
    const int kept = rec.itemRecordCount >= 0 && rec.itemRecordCount <= rec.items.size() ? rec.itemRecordCount : 0;
    // Unlike clear(), this lets a reserved array keep its room for the next receipt.
    body.resize(0);
    body.reserve(256 + (kept ? rec.itemRecords.size() : 0) + (rec.items.size() - kept) * 256);
    Writer w(body);
    w.i16(CurrentVersion).i16(rec.items.size());
    // An empty receipt consists of the version and a zero count, 4 bytes before the trailer.
    if (!rec.items.isEmpty()) {
        w.dateTime(rec.startTime).i8(rec.receiptType).i32(rec.reservedInt).i32(rec.receiptDiscount.value());
        // Sorted by key, so equal receipts give equal bytes.
        QList<int> keys = rec.codesByItemCount.keys();
        std::sort(keys.begin(), keys.end());
        w.u32(quint32(keys.size()));
        for (int key : qAsConst(keys)) {
            const QStringList &codes = rec.codesByItemCount[key];
            w.i32(key).u32(quint32(codes.size()));
            for (const QString &c : codes)
                w.str(c);
        }
        w.u32(quint32(rec.discountCodes.size()));
        for (const QString &c : rec.discountCodes)
            w.str(c);
        w.str(rec.documentId).cashier(rec.cashier).str(rec.cashierCode);
        w.i32(rec.cashNumber).i32(rec.documentNumber).str(rec.shiftId);
        // The count is repeated here because Reader::items expects one directly before the
        // records.
        w.u32(quint32(rec.items.size()));
        if (kept)
            w.raw(rec.itemRecords);
        for (int i = kept; i < rec.items.size(); ++i)
            w.item(rec.items.at(i));
        w.payments(rec.approvedPayments).i32(rec.refundSourceNumber).str(rec.customerAddress).str(rec.receiptUuid);
        w.payments(rec.enteredPayments);
        w.u32(quint32(rec.refundSourceLines.size()));
        for (const RefundSourceLine &l : rec.refundSourceLines)
            w.i32(l.lineNumber()).str(l.goodsCode()).i32(l.price()).i32(l.quantity()).str(l.mark());
        w.u32(quint32(rec.restrictionGroupStates.size()));
        // QMap iterates in ascending key order, so equal maps give equal bytes without a sort.
        for (auto it = rec.restrictionGroupStates.constBegin(); it != rec.restrictionGroupStates.constEnd(); ++it)
            w.i32(it.key()).i32(it.value());
    }
}

QByteArray ReceiptStateCodec::digestTrailer(const QByteArray &body)
{
    QByteArray trailer;
    trailer.reserve(DigestTrailerSize);
    // Four length bytes and 16 digest bytes make up DigestTrailerSize.
    Writer(trailer).u32(16).raw(md5(body));
    return trailer;
}

void ReceiptStateCodec::appendItem(QByteArray &out, const ReceiptItem &item)
{
    // The same routine that encodeBody uses, so records collected this way can serve as
    // itemRecords.
    Writer(out).item(item);
}

ReceiptStateCodec::Result ReceiptStateCodec::decode(const QByteArray &payload, ReceiptStateRecord &out,
                                                    int *versionOut)
{
    if (payload.size() < 2)
        return Damaged;
    // The uchar casts prevent sign extension of the single bytes; 00 08 gives 8 and FF FF gives
    // -1, which is refused below.
    const qint16 version = qint16((uchar(payload[0]) << 8) | uchar(payload[1]));
    if (versionOut)
        *versionOut = version;
    if (version < 0 || version > CurrentVersion)
        return UnknownVersion;

    // Parsed into a local record, so the caller's one stays unchanged unless the result is Ok.
    ReceiptStateRecord rec;
    rec.version = version;
    if (version == 0) {
        Reader r(payload.mid(2));
        if (!decodeLegacy(r, rec))
            return Damaged;
        out = rec;
        return Ok;
    }

    // The digest first, over the bytes exactly as stored.
    if (payload.size() < 2 + 2 + DigestTrailerSize)
        return Damaged;
    // At least 24 bytes are present here, 4 of body and 20 of trailer, so the fixed indexes below
    // stay in range.
    const int bodySize = payload.size() - DigestTrailerSize;
    const QByteArray body = payload.left(bodySize);
    const QByteArray trailer = payload.mid(bodySize);
    const quint32 digestLength = (quint32(uchar(trailer[0])) << 24) | (quint32(uchar(trailer[1])) << 16)
                                 | (quint32(uchar(trailer[2])) << 8) | quint32(uchar(trailer[3]));
    if (digestLength != 16 || trailer.mid(4) != md5(body))
        return Damaged;

    Reader r(body.mid(2));
    const qint16 count = r.number<qint16>();
    rec.itemCount = count;
    if (count != 0) {
        rec.startTime = r.dateTime();
        rec.receiptType = r.number<qint8>();
        rec.reservedInt = r.number<qint32>();
        rec.receiptDiscount = CashCurrency(r.number<qint32>());
        const quint32 keys = r.count(MinHashEntry);
        for (quint32 i = 0; i < keys && r.ok(); ++i) {
            const qint32 key = r.number<qint32>();
            rec.codesByItemCount[key] = r.stringList();
        }
        rec.discountCodes = r.stringList();
        rec.documentId = r.string();
        rec.cashier = r.cashier();
        rec.cashierCode = r.string();
        rec.cashNumber = r.number<qint32>();
        const qint32 number = r.number<qint32>();
        rec.documentNumber = number == 0 ? 1 : number;
        rec.shiftId = r.string();
        rec.items = r.items(itemFormOf(version));
        rec.approvedPayments = r.payments();
        // From here on a field is read only if the record's version has it; otherwise the default
        // of ReceiptStateRecord stands. The tests follow the order in which encodeBody writes the
        // fields.
        if (version > 1)
            rec.refundSourceNumber = r.number<qint32>();
        if (version > 3)
            rec.customerAddress = r.string();
        if (version > 4)
            rec.receiptUuid = r.string();
        if (version > 5)
            rec.enteredPayments = r.payments();
        if (version > 6) {
            const quint32 n = r.count(MinRefundLine);
            for (quint32 i = 0; i < n && r.ok(); ++i) {
                // Read into locals first, because C++ does not fix the order in which constructor
                // arguments are evaluated.
                const qint32 line = r.number<qint32>();
                const QString code = r.string();
                const qint32 price = r.number<qint32>();
                const qint32 quantity = r.number<qint32>();
                const QString mark = r.string();
                rec.refundSourceLines.append(RefundSourceLine(line, code, price, quantity, mark));
            }
        }
        if (version > 7) {
            const quint32 n = r.count(MinMapEntry);
            for (quint32 i = 0; i < n && r.ok(); ++i) {
                const qint32 key = r.number<qint32>();
                rec.restrictionGroupStates.insert(key, r.number<qint32>());
            }
        }
    }
    // Bytes left over also count as damage, even though the digest matched.
    if (!r.ok() || !r.atEnd())
        return Damaged;
    out = rec;
    return Ok;
}

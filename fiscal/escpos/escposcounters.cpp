/*
 * Keeps the money sums and counters of an emulated register in memory and writes them all to disk
 * after each booking. Items and discounts gather in an open receipt; closing it moves them into
 * the shift sums, and a Z report clears the shift. Reports and cash movements are refused while a
 * receipt is open. A saved record carries a digest, and loading goes back through older
 * generations until one verifies.
 */
#include "fiscal/escpos/escposcounters.h"

#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/utcclock.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>

namespace {

const QString kCategory = QStringLiteral("EscposCounters");
constexpr qint64 kDaySeconds = 24 * 60 * 60;

// Used for both writing and reading the record, since a different stream version or byte order
// would change the layout and the fixed record length.
void configure(QDataStream &stream)
{
    stream.setVersion(BaseStoring::kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
}

void writeMoney(QDataStream &s, const CashCurrency &value)
{
    // Four bytes on disk, so one field holds at most 2147483647 kopecks.
    s << qint32(value.value());
}

void writeCount(QDataStream &s, int value)
{
    s << qint16(value);
}

// Writes no element count: the array size is part of the format, and changing it shifts each field
// that follows.
template <std::size_t N>
void writeMoneyTable(QDataStream &s, const std::array<CashCurrency, N> &table)
{
    for (const CashCurrency &v : table)
        writeMoney(s, v);
}

CashCurrency readMoney(QDataStream &s)
{
    qint32 v = 0;
    s >> v;
    return CashCurrency(v);
}

int readCount(QDataStream &s)
{
    // The counters are kept as 16-bit values; 0..9999 fit either way.
    quint16 v = 0;
    s >> v;
    return int(v);
}

template <std::size_t N>
void readMoneyTable(QDataStream &s, std::array<CashCurrency, N> &table)
{
    for (CashCurrency &v : table)
        v = readMoney(s);
}

QDateTime now()
{
    return QDateTime::fromSecsSinceEpoch(UtcClock::now(), Qt::UTC);
}

// The order here is the file format and must match readFields() step by step. The sizes add up to
// kRecordBytes: 2 for the version, 61 money values of 4 (244), 13 counters of 2 (26), 1 for the
// receipt state and 9 for the shift time make 282.
void writeFields(QDataStream &s, const EscposCounterValues &v)
{
    s << EscposCounters::kVersion;
    writeMoney(s, v.cashInDrawer);
    s << v.shiftOpenTime;
    writeCount(s, v.documentCounter);
    s << qint8(v.receiptState);
    writeMoneyTable(s, v.receiptDepartments);
    writeMoney(s, v.receiptDiscount);
    writeMoneyTable(s, v.shiftSalesByDepartment);
    writeMoneyTable(s, v.shiftRefundsByDepartment);
    writeMoneyTable(s, v.shiftSalesByPayment);
    writeMoneyTable(s, v.shiftRefundsByPayment);
    writeMoney(s, v.shiftDiscounts);
    writeCount(s, v.shiftSaleReceipts);
    writeCount(s, v.shiftRefundReceipts);
    writeCount(s, v.shiftVoidedReceipts);
    writeMoney(s, v.shiftCashInSum);
    writeMoney(s, v.shiftCashOutSum);
    writeCount(s, v.shiftCashIns);
    writeCount(s, v.shiftCashOuts);
    writeCount(s, v.totalSaleReceipts);
    writeCount(s, v.totalRefundReceipts);
    writeCount(s, v.totalVoidedReceipts);
    writeCount(s, v.totalCashIns);
    writeCount(s, v.totalCashOuts);
    writeCount(s, v.xReportCount);
    writeCount(s, v.zReportCount);
}

// Fields 2 to 26, after the version.
void readFields(QDataStream &s, EscposCounterValues &v)
{
    v.cashInDrawer = readMoney(s);
    s >> v.shiftOpenTime;
    v.documentCounter = readCount(s);
    qint8 state = 0;
    s >> state;
    v.receiptState = state;
    readMoneyTable(s, v.receiptDepartments);
    v.receiptDiscount = readMoney(s);
    readMoneyTable(s, v.shiftSalesByDepartment);
    readMoneyTable(s, v.shiftRefundsByDepartment);
    readMoneyTable(s, v.shiftSalesByPayment);
    readMoneyTable(s, v.shiftRefundsByPayment);
    v.shiftDiscounts = readMoney(s);
    v.shiftSaleReceipts = readCount(s);
    v.shiftRefundReceipts = readCount(s);
    v.shiftVoidedReceipts = readCount(s);
    v.shiftCashInSum = readMoney(s);
    v.shiftCashOutSum = readMoney(s);
    v.shiftCashIns = readCount(s);
    v.shiftCashOuts = readCount(s);
    v.totalSaleReceipts = readCount(s);
    v.totalRefundReceipts = readCount(s);
    v.totalVoidedReceipts = readCount(s);
    v.totalCashIns = readCount(s);
    v.totalCashOuts = readCount(s);
    v.xReportCount = readCount(s);
    v.zReportCount = readCount(s);
}

} // namespace

EscposCounters::EscposCounters(const QString &storageName, QObject *parent) : QObject(parent)
{
    // A default QDateTime is invalid, while a closed shift is marked by the valid time 0, so it is
    // set before anything can read or save it.
    shiftOpenTime = timeZero();
    setName(storageName);
    load();
}

QDateTime EscposCounters::timeZero()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

int EscposCounters::departmentIndex(int department)
{
    // Departments 1 to 16 map to 0 to 15, and a number outside that range is booked to the first
    // one: 3 gives 2, while 0 and 17 both give 0.
    return department >= 1 && department <= kDepartments ? department - 1 : 0;
}

bool EscposCounters::addSaleItem(const CashCurrency &sum, int department)
{
    // The first item opens the receipt and fixes its kind; a refund item cannot be mixed into a
    // sale, nor a sale item into a refund.
    if (receiptState != NoReceipt && receiptState != SaleReceipt)
        return false;
    receiptState = SaleReceipt;
    receiptDepartments[departmentIndex(department)] += sum;
    // The result of save() is not passed on: true means the item was accepted, and a failed write
    // is told by signalWriteError.
    save();
    return true;
}

bool EscposCounters::addRefundItem(const CashCurrency &sum, int department)
{
    if (receiptState != NoReceipt && receiptState != RefundReceipt)
        return false;
    receiptState = RefundReceipt;
    receiptDepartments[departmentIndex(department)] += sum;
    save();
    return true;
}

bool EscposCounters::voidItem(const CashCurrency &sum, int department)
{
    if (!isReceiptOpen())
        return false;
    receiptDepartments[departmentIndex(department)] -= sum;
    save();
    return true;
}

bool EscposCounters::addDiscount(const CashCurrency &sum)
{
    if (!isReceiptOpen())
        return false;
    receiptDiscount += sum;
    save();
    return true;
}

bool EscposCounters::voidReceipt()
{
    if (!isReceiptOpen())
        return false;
    // Only the open receipt is dropped; its items never reached the shift sums or the drawer, so
    // nothing has to be taken back there.
    resetReceipt();
    shiftVoidedReceipts = nextValue(shiftVoidedReceipts);
    totalVoidedReceipts = nextValue(totalVoidedReceipts);
    save();
    return true;
}

bool EscposCounters::closeReceipt(const CashCurrency &cash, const CashCurrency &second, const CashCurrency &third,
                                  const CashCurrency &fourth)
{
    if (!isReceiptOpen())
        return false;
    // Taken before resetReceipt() clears the departments and the discount it is computed from.
    const CashCurrency total = receiptTotal();
    const CashCurrency noncash = second + third + fourth;
    CashCurrency booked = cash;
    // The change goes back out of the drawer: only the part of the cash that
    // pays the total stays in it.
    if (cash + noncash > total)
        booked = total > noncash ? total - noncash : CashCurrency(0);
    const std::array<CashCurrency, kPaymentCodes> paid{booked, second, third, fourth};

    if (receiptState == SaleReceipt) {
        cashInDrawer += booked;
        // The receipt's discount is not split: all of it comes off the first department, so the
        // department sums of a sale still add up to the receipt total.
        shiftSalesByDepartment[0] += receiptDepartments[0] - receiptDiscount;
        for (int i = 1; i < kDepartments; ++i)
            shiftSalesByDepartment[i] += receiptDepartments[i];
        for (int i = 0; i < kPaymentCodes; ++i)
            shiftSalesByPayment[i] += paid[i];
        shiftSaleReceipts = nextValue(shiftSaleReceipts);
        totalSaleReceipts = nextValue(totalSaleReceipts);
    } else {
        cashInDrawer -= booked;
        for (int i = 0; i < kDepartments; ++i)
            shiftRefundsByDepartment[i] += receiptDepartments[i];
        for (int i = 0; i < kPaymentCodes; ++i)
            shiftRefundsByPayment[i] += paid[i];
        shiftRefundReceipts = nextValue(shiftRefundReceipts);
        totalRefundReceipts = nextValue(totalRefundReceipts);
    }
    shiftDiscounts += receiptDiscount;
    // The first receipt closed after a Z report starts the shift; later ones leave the opening
    // time as it is.
    markShiftOpen();
    resetReceipt();
    documentCounter = nextValue(documentCounter);
    save();
    return true;
}

bool EscposCounters::registerXReport()
{
    if (isReceiptOpen())
        return false;
    xReportCount = nextValue(xReportCount);
    documentCounter = nextValue(documentCounter);
    save();
    return true;
}

bool EscposCounters::registerZReport()
{
    if (isReceiptOpen())
        return false;
    // Clears the shift but not the drawer cash or the running totals, so the next shift starts
    // with the cash left by this one.
    resetShift();
    zReportCount = nextValue(zReportCount);
    documentCounter = nextValue(documentCounter);
    save();
    return true;
}

bool EscposCounters::registerCashIn(const CashCurrency &sum)
{
    if (isReceiptOpen())
        return false;
    cashInDrawer += sum;
    shiftCashInSum += sum;
    shiftCashIns = nextValue(shiftCashIns);
    totalCashIns = nextValue(totalCashIns);
    documentCounter = nextValue(documentCounter);
    save();
    return true;
}

bool EscposCounters::registerCashOut(const CashCurrency &sum)
{
    // Taking out exactly what the drawer holds is allowed and leaves 0; one kopeck more is refused
    // and changes nothing.
    if (isReceiptOpen() || sum > cashInDrawer)
        return false;
    cashInDrawer -= sum;
    shiftCashOutSum += sum;
    shiftCashOuts = nextValue(shiftCashOuts);
    totalCashOuts = nextValue(totalCashOuts);
    documentCounter = nextValue(documentCounter);
    save();
    return true;
}

CashCurrency EscposCounters::receiptDepartmentTotal() const
{
    CashCurrency total;
    for (const CashCurrency &v : receiptDepartments)
        total += v;
    return total;
}

CashCurrency EscposCounters::receiptTotal() const
{
    return receiptDepartmentTotal() - receiptDiscount;
}

bool EscposCounters::isShiftOpen() const
{
    return shiftOpenTime.toSecsSinceEpoch() != 0;
}

bool EscposCounters::isShiftOver24h() const
{
    // The limit itself counts: a shift opened at second 1000 is over from second 87400.
    return isShiftOpen() && shiftOpenTime.toSecsSinceEpoch() + kDaySeconds <= UtcClock::now();
}

void EscposCounters::resetReceipt()
{
    receiptDiscount = CashCurrency(0);
    receiptState = NoReceipt;
    receiptDepartments.fill(CashCurrency(0));
}

// Drops an open receipt as well. The drawer, the document counter, the total counters and the
// report counters keep their values; nothing is saved until the caller does it.
void EscposCounters::resetShift()
{
    resetReceipt();
    shiftSalesByDepartment.fill(CashCurrency(0));
    shiftRefundsByDepartment.fill(CashCurrency(0));
    shiftSalesByPayment.fill(CashCurrency(0));
    shiftRefundsByPayment.fill(CashCurrency(0));
    shiftDiscounts = CashCurrency(0);
    shiftSaleReceipts = 0;
    shiftRefundReceipts = 0;
    shiftVoidedReceipts = 0;
    shiftCashInSum = CashCurrency(0);
    shiftCashOutSum = CashCurrency(0);
    shiftCashIns = 0;
    shiftCashOuts = 0;
    shiftOpenTime = timeZero();
}

void EscposCounters::resetAll()
{
    // Assigns only the values part of the object, so the storage name and the signal connections
    // stay.
    static_cast<EscposCounterValues &>(*this) = EscposCounterValues();
    shiftOpenTime = timeZero();
}

void EscposCounters::markShiftOpen()
{
    if (!isShiftOpen())
        shiftOpenTime = now();
}

QByteArray EscposCounters::recordBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    configure(s);
    writeFields(s, *this);
    return bytes;
}

// Writes the record raw, without a length in front, and then its MD5 as a QByteArray, which the
// stream puts behind a 4-byte length: 282 + 4 + 16 makes 302 bytes.
bool EscposCounters::save()
{
    bool ok = beginWrite();
    if (ok) {
        const QByteArray record = recordBytes();
        writeStream().writeRawData(record.constData(), record.size());
        writeStream() << QCryptographicHash::hash(record, QCryptographicHash::Md5);
        ok = endWrite();
    }
    if (!ok) {
        // The values stay in memory; the next booking writes them again.
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Cannot write the counters record %1").arg(name()),
                   QStringLiteral("EscposCounters::save"));
        emit signalWriteError(name());
    }
    return ok;
}

bool EscposCounters::loadGeneration(int generation)
{
    if (!beginReadGeneration(generation))
        return false;
    // Everything is read before the generation is closed, because both the parsing and the digest
    // need the same bytes.
    const QByteArray bytes = readStream().device()->readAll();
    endRead();

    QDataStream s(bytes);
    configure(s);
    quint16 version = 0;
    s >> version;
    // The length is tested here so that the digest below covers a full 282 bytes.
    if (s.status() != QDataStream::Ok || version != kVersion || bytes.size() < kRecordBytes)
        return false;
    // Read into a separate object, so that a generation failing a later test leaves the counters
    // in use untouched.
    EscposCounterValues loaded;
    readFields(s, loaded);
    QByteArray stored;
    s >> stored;
    if (s.status() != QDataStream::Ok)
        return false;
    // The digest covers the bytes as they were read, not a re-encoding.
    if (stored != QCryptographicHash::hash(bytes.left(kRecordBytes), QCryptographicHash::Md5))
        return false;
    static_cast<EscposCounterValues &>(*this) = loaded;
    return true;
}

bool EscposCounters::anyDataFile() const
{
    for (int g = 0; g < kGenerations; ++g) {
        if (QFileInfo::exists(dataFileName(g)))
            return true;
    }
    return false;
}

bool EscposCounters::load()
{
    const QString function = QStringLiteral("EscposCounters::load");
    const int current = currentGeneration();
    // The first generation that verifies wins. An older one is only loaded, not written back; the
    // next booking saves it with the new values.
    for (const int g : generationsNewestFirst()) {
        if (!loadGeneration(g))
            continue;
        if (g == current)
            return true;
        logMessage(kCategory, LOG_CRIT,
                   QStringLiteral("Counters record %1: generation %2 is damaged, loaded the older generation %3")
                       .arg(name())
                       .arg(current)
                       .arg(g),
                   function);
        return true;
    }
    // On a first start there are no files and nothing to set aside. Files without a usable current
    // generation count as damage too, hence the second test.
    if (current >= 0 || anyDataFile()) {
        DurableFile::setAside(fileNames(),
                              QStringLiteral("Counters record %1 is damaged and no older generation verifies; "
                                             "starting from zeros")
                                  .arg(name()));
    }
    // Comes after the files are set aside, since save() writes a fresh record under the same name.
    resetAll();
    save();
    return false;
}

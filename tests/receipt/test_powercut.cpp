// The receipt's record files cut off at every step of their first save and
// two more: a restart finds the last saved record or the one being saved.

#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/counteddocumentrecord.h"
#include "receipt/receipt.h"
#include "receipt/receiptitem.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "support/powercut.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using powercut::Subject;

namespace {

// Everything is derived from n, so restore() can work out what record n must hold without keeping
// it: goods 1 has code 101 and a price of 1000 kopecks.
GoodsRecord goods(int n)
{
    GoodsRecord g;
    g.code = QString::number(100 + n);
    g.name = QStringLiteral("Goods %1").arg(n);
    g.price = CashCurrency(1000 * n);
    g.vatRate = PerCent(2000);
    return g;
}

// Record n: a receipt of n items.
class ReceiptStateSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("receipt state file"); }
    bool open(const QString &folder) override
    {
        // A new Receipt makes the file in the folder the sole source of items, so nothing stays in
        // memory from an earlier open().
        m_receipt = std::make_unique<Receipt>(nullptr, 1, nullptr);
        return m_receipt->restoreFromFile(folder + QStringLiteral("/cheque"));
    }
    bool save(int n) override
    {
        // Each call adds one item of 1000 thousandths, so the saves must run 1, 2, 3: item n is
        // record n only if the n - 1 before it are there.
        const GoodsRecord g = goods(n);
        return m_receipt->registerItem(g.code, g, CashQuantity(1000), CashierRecord(), RightsEntry(), 0, false, false,
                                       QString(), QString(), -1, 0, QString())
            && m_receipt->itemCount() == n;
    }
    int restore(const QString &folder) override
    {
        // A second Receipt reads the file, so the answer does not come from the memory of
        // m_receipt.
        Receipt receipt(nullptr, 1, nullptr);
        if (!receipt.restoreFromFile(folder + QStringLiteral("/cheque")))
            return kDamaged;
        const int n = receipt.itemCount();
        // The count alone could hide a wrong item. Position 0 must hold goods 1 with code 101,
        // position 1 goods 2 with code 102, and so on.
        for (int i = 0; i < n; ++i) {
            if (receipt.itemAt(i).goods.code != goods(i + 1).code)
                return kDamaged;
        }
        return n;
    }

private:
    std::unique_ptr<Receipt> m_receipt;
};

// Record n: the close of document n.
class CloseRecordSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("close record"); }
    bool open(const QString &folder) override
    {
        m_record.setFolder(folder);
        return true;
    }
    bool save(int n) override
    {
        ClosedReceiptRecord::Entry e;
        // The identifier and the document number both carry n, which lets restore() notice a
        // record mixed from two saves.
        e.receiptUuid = QStringLiteral("uuid-%1").arg(n);
        e.documentNumber = n;
        e.stage = ClosedReceiptRecord::HandedToPrinter;
        return m_record.write(e);
    }
    int restore(const QString &folder) override
    {
        ClosedReceiptRecord record;
        record.setFolder(folder);
        if (!record.hasEntry())
            return kEmpty;
        const int n = record.entry().documentNumber;
        // Number 2 beside uuid-1 is reported as damaged.
        return record.entry().receiptUuid == QStringLiteral("uuid-%1").arg(n) ? n : kDamaged;
    }

private:
    ClosedReceiptRecord m_record;
};

// Record n: a cash-in of n kopecks under document n, handed to the printer.
class CountedDocumentSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("counted document record"); }
    bool open(const QString &folder) override
    {
        m_record = std::make_unique<CountedDocumentRecord>();
        m_record->open(folder);
        return true;
    }
    bool save(int n) override
    {
        CountedDocumentRecord::Entry e;
        e.kind = CountedDocumentRecord::CashIn;
        e.amount = n;
        e.documentNumber = n;
        // One below the document number, so it differs from the other fields and is 0 for record
        // 1.
        e.deviceDocumentCounter = n - 1;
        e.cashier = CashierRecord(QStringLiteral("Кассир %1").arg(n), n, QString());
        return m_record->note(e);
    }
    int restore(const QString &folder) override
    {
        CountedDocumentRecord record;
        record.open(folder);
        if (!record.hasEntry())
            return kEmpty;
        const CountedDocumentRecord::Entry e = record.entry();
        const int n = e.documentNumber;
        // All five fields must agree on the same n; amount 2 with document number 3 counts as
        // damage, not as record 2 or 3.
        const bool whole = e.kind == CountedDocumentRecord::CashIn && e.amount == n && e.deviceDocumentCounter == n - 1
                           && e.cashier.name == QStringLiteral("Кассир %1").arg(n) && e.cashier.id == n;
        return whole ? n : kDamaged;
    }

private:
    std::unique_ptr<CountedDocumentRecord> m_record;
};

// Record n: shift number n.
class ShiftStateSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("shift state"); }
    bool open(const QString &folder) override
    {
        m_shift = std::make_unique<Shift>();
        return m_shift->initStorage(folder + QStringLiteral("/shift"));
    }
    // The setter's own result is taken as the result of the save; no other call follows.
    bool save(int n) override { return m_shift->setShiftNumber(n); }
    int restore(const QString &folder) override
    {
        Shift shift;
        if (!shift.initStorage(folder + QStringLiteral("/shift")))
            return kDamaged;
        return shift.shiftNumber();
    }

private:
    std::unique_ptr<Shift> m_shift;
};

// Record n: the report file of shift number n.
class ShiftReportSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("shift report file"); }
    bool open(const QString &folder) override
    {
        m_folder = folder;
        m_sales = std::make_unique<SalesStorage>();
        m_sales->init(folder + QStringLiteral("/sales"));
        auto shift = std::make_unique<Shift>();
        shift->setCashNumber(3);
        const bool ok = shift->initStorage(folder + QStringLiteral("/shift"))
            && shift->setReportsPath(folder + QStringLiteral("/reports"));
        // m_shift is set only after the storage and the report path have been set up. On a first
        // open it is null until then, and restore() takes that as a cut during opening, when no
        // report can exist.
        m_shift = std::move(shift);
        return ok;
    }
    bool save(int n) override
    {
        m_shift->setShiftNumber(n);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        // The report is compared byte for byte, so the version, the byte order and the sequence of
        // shift, then sales, must be those of writeReportFile.
        out.setVersion(12);
        out.setByteOrder(QDataStream::BigEndian);
        m_shift->writeShift(out);
        m_sales->writeReport(out);
        // The bytes are noted before the file is written, since a cut inside writeReportFile may
        // already leave report n on disk and restore() must then recognise it.
        m_expected.insert(n, bytes);
        return m_shift->writeReportFile(m_sales.get());
    }
    int restore(const QString &folder) override
    {
        if (!m_shift) // still opening: no report yet
            return QDir(folder + QStringLiteral("/reports")).isEmpty() ? kEmpty : kDamaged;
        // The report's name is known for m_folder, but the folder to inspect is passed in and may
        // be another one. The part below m_folder is therefore taken and joined to it.
        const QString report = QDir(m_folder).relativeFilePath(m_shift->reportFileName());
        const QByteArray bytes = testsupport::readAll(QDir(folder).filePath(report));
        if (bytes.isEmpty())
            return kEmpty;
        // A reverse lookup: the n whose noted bytes equal the file's, or kDamaged if the file
        // matches none, such as a half-written report.
        const int n = m_expected.key(bytes, kDamaged);
        return n;
    }

private:
    QString m_folder;
    std::unique_ptr<SalesStorage> m_sales;
    std::unique_ptr<Shift> m_shift;
    QMap<int, QByteArray> m_expected;
};

// Record n: the sales of goods 1 .. n.
class SalesTableSubject : public Subject
{
public:
    QString name() const override { return QStringLiteral("sales table"); }
    bool open(const QString &folder) override
    {
        m_sales = std::make_unique<SalesStorage>();
        m_sales->init(folder + QStringLiteral("/sales"));
        return true;
    }
    bool save(int n) override
    {
        // Every save brings a new goods code, so the table grows by one row and its size is the
        // record number.
        const ReceiptItem item(goods(n), QString(), QString(), CashQuantity(1000), 0, 1, QDateTime(), QString());
        return m_sales->addItems({item});
    }
    int restore(const QString &folder) override
    {
        SalesStorage sales;
        sales.init(folder + QStringLiteral("/sales"));
        const int n = sales.table().size();
        // A table of one row with code 102 instead of 101 has a plausible size but fails here.
        for (int i = 1; i <= n; ++i) {
            if (!sales.table().contains(goods(i).code))
                return kDamaged;
        }
        return n;
    }

private:
    std::unique_ptr<SalesStorage> m_sales;
};

class ReceiptPowerCutTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The rounding method and the log settings are global, so each test sets them before a
        // subject is used; the log goes to the test's own scratch folder.
        setRoundMethod(ROUND_45);
        LogWriter::setDirectory(logs.path());
        LogWriter::setProgramName(QStringLiteral("vendra"));
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    testsupport::ScratchDir logs;
};

// An unknown name gives null, which the test checks before it dereferences the subject.
std::unique_ptr<Subject> makeSubject(const QString &name)
{
    if (name == QLatin1String("receipt"))
        return std::make_unique<ReceiptStateSubject>();
    if (name == QLatin1String("close"))
        return std::make_unique<CloseRecordSubject>();
    if (name == QLatin1String("counted"))
        return std::make_unique<CountedDocumentSubject>();
    if (name == QLatin1String("shift"))
        return std::make_unique<ShiftStateSubject>();
    if (name == QLatin1String("report"))
        return std::make_unique<ShiftReportSubject>();
    if (name == QLatin1String("sales"))
        return std::make_unique<SalesTableSubject>();
    return nullptr;
}

TEST_P(ReceiptPowerCutTest, EveryCutLeavesTheLastRecordOrTheOneBeingSaved)
{
    const std::unique_ptr<Subject> subject = makeSubject(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(subject);
    const powercut::Report report = powercut::run(*subject);
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    // With almost no steps an empty fault list would prove little, so at least 12 are demanded.
    EXPECT_GE(report.steps, 3 * 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, ReceiptPowerCutTest,
                         ::testing::Values("receipt", "close", "counted", "shift", "report", "sales"));

} // namespace

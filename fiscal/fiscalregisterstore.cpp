/*
 * Keeps the shift's sale and refund sums in a table of sections by payment codes and saves it to a
 * record file. Item calls fill a pending receipt in memory; bookReceipt spreads it over the table
 * according to the payments, dropPending discards it, and both save afterwards. The nested Record
 * class carries the table to and from the file and writes straight into its owner's fields. The
 * getters answer from memory and give zero outside the table.
 */
#include "fiscal/fiscalregisterstore.h"

#include "core/logwriter.h"

#include "core/safestorage.h"

#include <QDataStream>

namespace {

const QString kCategory = QStringLiteral("FiscalRegisterStore");

} // namespace

class FiscalRegisterStore::Record : public SafeStorage
{
public:
    explicit Record(FiscalRegisterStore *owner) : SafeStorage(nullptr, kVersion), m_owner(owner) {}

    // The owner's table is zeroed before the base class clears, because a save during that step
    // takes its cells from the owner through writePayload.
    bool clear() override
    {
        m_owner->m_kind = PendingNone;
        m_owner->clearTables();
        return SafeStorage::clear();
    }

    bool readPayload(QDataStream &file, QDataStream &, quint16 version) override
    {
        if (version != kVersion)
            return false;
        // Cells are read into a local table that replaces the owner's only after the whole stream
        // has read well, so a short payload leaves the owner's table untouched.
        Table cells{};
        for (auto &row : cells) {
            for (Cell &cell : row) {
                qint32 sale = 0;
                qint32 refund = 0;
                // Order and widths must mirror writePayload: 4 + 2 + 4 + 2 = 12 bytes a cell, 768
                // for the 64 cells. Changing either side alone makes existing records unreadable
                // and calls for a new kVersion.
                file >> sale >> cell.saleCount >> refund >> cell.refundCount;
                cell.saleSum = CashCurrency(sale);
                cell.refundSum = CashCurrency(refund);
            }
        }
        if (file.status() != QDataStream::Ok)
            return false;
        m_owner->m_cells = cells;
        return true;
    }

    void writePayload(QDataStream &file, QDataStream &) override
    {
        for (const auto &row : m_owner->m_cells) {
            for (const Cell &cell : row)
                file << cell.saleSum.value() << cell.saleCount << cell.refundSum.value() << cell.refundCount;
        }
    }

private:
    FiscalRegisterStore *m_owner;
};

FiscalRegisterStore::FiscalRegisterStore(const QString &folder)
    : m_folder(folder), m_record(std::make_unique<Record>(this))
{
    // Loading waits for the constructor body because Record writes into m_kind and m_cells, which
    // must already be initialised.
    load();
}

FiscalRegisterStore::~FiscalRegisterStore() = default;

bool FiscalRegisterStore::validCell(int index, int code)
{
    return index >= 0 && index < kSections && code >= 0 && code < kPaymentCodes;
}

void FiscalRegisterStore::addPending(int kind, int index, const CashCurrency &amount)
{
    if (index < 0 || index >= kSections) {
        logWarning(kCategory, QStringLiteral("section index %1 outside the register table").arg(index),
                   kind == PendingSale ? QStringLiteral("FiscalRegisterStore::addSale")
                                       : QStringLiteral("FiscalRegisterStore::addRefund"));
        return;
    }
    // The first item decides the receipt's kind; items of the other kind are not booked.
    if (m_kind == PendingNone)
        m_kind = kind;
    if (m_kind == kind)
        m_pending[size_t(index)] += amount;
}

void FiscalRegisterStore::addSale(int index, const CashCurrency &amount)
{
    addPending(PendingSale, index, amount);
}

void FiscalRegisterStore::addRefund(int index, const CashCurrency &amount)
{
    addPending(PendingRefund, index, amount);
}

// Serves sale and refund receipts alike, since only one kind can be pending. The sum has no floor:
// a section may go negative, and bookReceipt then passes over it.
void FiscalRegisterStore::voidAmount(int index, const CashCurrency &amount)
{
    if (index < 0 || index >= kSections)
        return;
    if (m_kind != PendingNone)
        m_pending[size_t(index)] -= amount;
}

// Example: sections of 700 and 300 paid with cash 500 and code1 600. The total is 1000 and 1100
// was paid, so cash counts as 400. The walk books 400 to section 1 cash, 300 to section 1 code1
// and 300 to section 2 code1.
void FiscalRegisterStore::bookReceipt(const CashCurrency &cash, const CashCurrency &code1, const CashCurrency &code2,
                                      const CashCurrency &code3, const CashCurrency &receiptDiscount)
{
    if (m_kind != PendingNone) {
        std::array<qint64, kSections> sections{};
        for (int i = 0; i < kSections; ++i)
            sections[size_t(i)] = m_pending[size_t(i)].value();
        // The receipt-level reduction is booked against section 1.
        sections[0] -= receiptDiscount.value();

        qint64 total = 0;
        for (qint64 s : sections)
            total += s;
        const qint64 nonCash = qint64(code1.value()) + code2.value() + code3.value();
        const qint64 paid = nonCash + cash.value();
        // The change is never booked.
        qint64 cashPart = cash.value();
        if (total < paid)
            cashPart = qMax<qint64>(0, total - nonCash);
        std::array<qint64, kPaymentCodes> parts{cashPart, code1.value(), code2.value(), code3.value()};

        // Merge walk over sections and payment codes, both in order. A section
        // left at or below zero (a discount larger than its items) and a part
        // at or below zero are passed over.
        int s = 0;
        int c = 0;
        // Each booking brings the section or the part to zero, so the walk ends and meets a cell
        // at most once. A receipt therefore adds 1 to the count of every cell it touches, three
        // cells in the example above.
        while (s < kSections && c < kPaymentCodes) {
            if (sections[size_t(s)] <= 0) {
                ++s;
                continue;
            }
            if (parts[size_t(c)] <= 0) {
                ++c;
                continue;
            }
            const qint64 step = qMin(sections[size_t(s)], parts[size_t(c)]);
            Cell &cell = m_cells[size_t(s)][size_t(c)];
            if (m_kind == PendingSale) {
                cell.saleSum += CashCurrency(qint32(step));
                ++cell.saleCount;
            } else {
                cell.refundSum += CashCurrency(qint32(step));
                ++cell.refundCount;
            }
            sections[size_t(s)] -= step;
            parts[size_t(c)] -= step;
        }
    }
    m_kind = PendingNone;
    m_pending.fill(CashCurrency());
    save();
}

void FiscalRegisterStore::dropPending()
{
    m_kind = PendingNone;
    m_pending.fill(CashCurrency());
    save();
}

void FiscalRegisterStore::clearTables()
{
    for (auto &row : m_cells)
        row.fill(Cell());
}

void FiscalRegisterStore::resetAll()
{
    m_kind = PendingNone;
    clearTables();
    save();
}

CashCurrency FiscalRegisterStore::saleSum(int index, int code) const
{
    return validCell(index, code) ? m_cells[size_t(index)][size_t(code)].saleSum : CashCurrency();
}

CashCurrency FiscalRegisterStore::refundSum(int index, int code) const
{
    return validCell(index, code) ? m_cells[size_t(index)][size_t(code)].refundSum : CashCurrency();
}

quint16 FiscalRegisterStore::saleCount(int index, int code) const
{
    return validCell(index, code) ? m_cells[size_t(index)][size_t(code)].saleCount : 0;
}

quint16 FiscalRegisterStore::refundCount(int index, int code) const
{
    return validCell(index, code) ? m_cells[size_t(index)][size_t(code)].refundCount : 0;
}

// Adds one payment code over the 16 sections; a code outside 0 to 3 gives zero through validCell.
CashCurrency FiscalRegisterStore::saleTotal(int code) const
{
    CashCurrency sum;
    for (int i = 0; i < kSections; ++i)
        sum += saleSum(i, code);
    return sum;
}

CashCurrency FiscalRegisterStore::refundTotal(int code) const
{
    CashCurrency sum;
    for (int i = 0; i < kSections; ++i)
        sum += refundSum(i, code);
    return sum;
}

CashCurrency FiscalRegisterStore::pending(int index) const
{
    return (index >= 0 && index < kSections) ? m_pending[size_t(index)] : CashCurrency();
}

bool FiscalRegisterStore::load()
{
    // A record that does not verify falls back to the older generations;
    // when none does, the files are kept aside and the record starts empty
    // (tables cleared and saved by Record::clear).
    return m_record->init(m_folder);
}

bool FiscalRegisterStore::save()
{
    return m_record->save();
}

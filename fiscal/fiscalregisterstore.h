#pragma once

#include "core/cashcurrency.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>

// The cash desk's own copy of the shift's sales and refunds by section and
// fiscal payment code, with the number of receipts behind each amount.
// Items go into a pending receipt as they are queued; a closed receipt is
// spread over its payment codes and booked, a cancelled one dropped.
// The four tables are kept in a checked record file (version 1, then 64
// cells of sale sum, sale count, refund sum, refund count, section 1 to 16
// outer and payment code 0 to 3 inner, then the MD5 of those 770 bytes); the
// pending receipt lives in memory only.
class FiscalRegisterStore
{
public:
    static constexpr int kSections = 16;
    static constexpr int kPaymentCodes = 4;
    static constexpr quint16 kVersion = 1;

    enum PendingKind { PendingNone = -1, PendingSale = 0, PendingRefund = 1 };

    explicit FiscalRegisterStore(const QString &folder);
    ~FiscalRegisterStore();

    bool load();
    bool save();

    // Pending receipt; index is the section number - 1.
    void addSale(int index, const CashCurrency &amount);
    void addRefund(int index, const CashCurrency &amount);
    void voidAmount(int index, const CashCurrency &amount);
    void bookReceipt(const CashCurrency &cash, const CashCurrency &code1, const CashCurrency &code2,
                     const CashCurrency &code3, const CashCurrency &receiptDiscount);
    void dropPending();
    void resetAll();

    CashCurrency saleSum(int index, int code) const;
    CashCurrency refundSum(int index, int code) const;
    CashCurrency saleTotal(int code) const;
    CashCurrency refundTotal(int code) const;
    quint16 saleCount(int index, int code) const;
    quint16 refundCount(int index, int code) const;

    int pendingKind() const { return m_kind; }
    CashCurrency pending(int index) const;
    QString folder() const { return m_folder; }

private:
    class Record;
    friend class Record;

    struct Cell
    {
        CashCurrency saleSum;
        quint16 saleCount = 0;
        CashCurrency refundSum;
        quint16 refundCount = 0;
    };

    using Table = std::array<std::array<Cell, kPaymentCodes>, kSections>;

    static bool validCell(int index, int code);
    void addPending(int kind, int index, const CashCurrency &amount);
    void clearTables();

    QString m_folder;
    int m_kind = PendingNone;
    std::array<CashCurrency, kSections> m_pending{};
    Table m_cells{};
    std::unique_ptr<Record> m_record;
};

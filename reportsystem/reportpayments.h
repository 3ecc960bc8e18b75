#pragma once

#include "core/cashcurrency.h"

#include <array>

// Sales and refunds of the shift's receipt documents by section (1 to 16)
// and fiscal payment code (0 to 3), with the number of receipts behind each.
// Cells outside the table read as 0 and take nothing.
class ReportPayments
{
public:
    static constexpr int kSections = 16;
    static constexpr int kPaymentCodes = 4;

    CashCurrency saleSum(int section, int code) const;
    quint16 saleCount(int section, int code) const;
    CashCurrency refundSum(int section, int code) const;
    quint16 refundCount(int section, int code) const;

    void addSale(int section, int code, const CashCurrency &amount);
    void addRefund(int section, int code, const CashCurrency &amount);
    void clear();

private:
    struct Cell
    {
        CashCurrency saleSum;
        quint16 saleCount = 0;
        CashCurrency refundSum;
        quint16 refundCount = 0;
    };
    static bool valid(int section, int code);
    const Cell &cell(int section, int code) const { return m_cells[size_t(section - 1)][size_t(code)]; }
    Cell &cell(int section, int code) { return m_cells[size_t(section - 1)][size_t(code)]; }

    std::array<std::array<Cell, kPaymentCodes>, kSections> m_cells{};
};

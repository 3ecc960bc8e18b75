#pragma once

#include "core/cashcurrency.h"

#include <QMap>

// Sales and refunds of the shift's receipt documents by section (1 to 16)
// and fiscal payment code, with the number of receipts behind each. Any
// code a payment type is configured with has its cells; a cell never
// booked, and anything outside the sections, reads as 0 and takes nothing.
class ReportPayments
{
public:
    static constexpr int kSections = 16;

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
    static bool validSection(int section) { return section >= 1 && section <= kSections; }
    // A copy of the cell; an empty one when it was never booked.
    Cell cell(int section, int code) const;
    Cell *bookedCell(int section, int code);

    QMap<QPair<int, int>, Cell> m_cells;
};

/*
 * Books sale and refund amounts into a cell per section and payment code and reads the totals
 * back. Booking creates a missing cell, while reading works on a copy and never adds one.
 */
#include "reportsystem/reportpayments.h"

ReportPayments::Cell ReportPayments::cell(int section, int code) const
{
    return m_cells.value(qMakePair(section, code));
}

ReportPayments::Cell *ReportPayments::bookedCell(int section, int code)
{
    if (!validSection(section))
        return nullptr;
    // The map creates the cell on first use. The pointer may not outlive a change to the map, so
    // callers use it at once.
    return &m_cells[qMakePair(section, code)];
}

CashCurrency ReportPayments::saleSum(int section, int code) const
{
    return cell(section, code).saleSum;
}

quint16 ReportPayments::saleCount(int section, int code) const
{
    return cell(section, code).saleCount;
}

CashCurrency ReportPayments::refundSum(int section, int code) const
{
    return cell(section, code).refundSum;
}

quint16 ReportPayments::refundCount(int section, int code) const
{
    return cell(section, code).refundCount;
}

void ReportPayments::addSale(int section, int code, const CashCurrency &amount)
{
    if (Cell *c = bookedCell(section, code)) {
        // Sales of 5 and 7 in one cell give a sum of 12 and a count of 2.
        c->saleSum += amount;
        ++c->saleCount;
    }
}

void ReportPayments::addRefund(int section, int code, const CashCurrency &amount)
{
    if (Cell *c = bookedCell(section, code)) {
        c->refundSum += amount;
        ++c->refundCount;
    }
}

void ReportPayments::clear()
{
    m_cells.clear();
}

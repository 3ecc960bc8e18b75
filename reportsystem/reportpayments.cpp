#include "reportsystem/reportpayments.h"

bool ReportPayments::valid(int section, int code)
{
    return section >= 1 && section <= kSections && code >= 0 && code < kPaymentCodes;
}

CashCurrency ReportPayments::saleSum(int section, int code) const
{
    return valid(section, code) ? cell(section, code).saleSum : CashCurrency();
}

quint16 ReportPayments::saleCount(int section, int code) const
{
    return valid(section, code) ? cell(section, code).saleCount : 0;
}

CashCurrency ReportPayments::refundSum(int section, int code) const
{
    return valid(section, code) ? cell(section, code).refundSum : CashCurrency();
}

quint16 ReportPayments::refundCount(int section, int code) const
{
    return valid(section, code) ? cell(section, code).refundCount : 0;
}

void ReportPayments::addSale(int section, int code, const CashCurrency &amount)
{
    if (!valid(section, code))
        return;
    Cell &c = cell(section, code);
    c.saleSum += amount;
    ++c.saleCount;
}

void ReportPayments::addRefund(int section, int code, const CashCurrency &amount)
{
    if (!valid(section, code))
        return;
    Cell &c = cell(section, code);
    c.refundSum += amount;
    ++c.refundCount;
}

void ReportPayments::clear()
{
    m_cells = {};
}

#include "core/cashiersession.h"

#include <QDataStream>

CashierSession::~CashierSession()
{
    m_counter.stop();
}

void CashierSession::assign(const CashierSession &other)
{
    m_cashier.assignSimplified(other.m_cashier);
    m_counter = other.m_counter;
}

void CashierSession::assignCashier(const CashierRecord &record)
{
    m_cashier.assignSimplified(record);
    m_counter.reset();
}

void CashierSession::setCashier(const CashierRecord &record)
{
    m_cashier = record;
    m_counter.reset();
}

QDataStream &operator<<(QDataStream &out, const CashierSession &session)
{
    out << session.cashier() << session.counter();
    return out;
}

QDataStream &operator>>(QDataStream &in, CashierSession &session)
{
    in >> session.m_cashier >> session.m_counter;
    return in;
}

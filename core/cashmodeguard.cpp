#include "core/cashmodeguard.h"

#include "core/logwriter.h"

CashModeGuard::CashModeGuard() : m_mode(PASSIVE), m_category(QStringLiteral("ModeGuard")) {}

QString CashModeGuard::modeName() const
{
    return modeName(m_mode);
}

QString CashModeGuard::modeName(int mode)
{
    switch (mode) {
    case PASSIVE: return QStringLiteral("PASSIVE");
    case RECEIPTEND: return QStringLiteral("RECEIPTEND");
    case RECEIPTVOID: return QStringLiteral("RECEIPTVOID");
    case XREPORT: return QStringLiteral("XREPORT");
    case ZREPORT: return QStringLiteral("ZREPORT");
    case PREPARE_CASH_DISCOUNT: return QStringLiteral("PREPARE_CASH_DISCOUNT");
    case AUTOVOID: return QStringLiteral("AUTOVOID");
    default: return QStringLiteral("UNKNOWN");
    }
}

void CashModeGuard::setMode(int mode)
{
    const QString old = modeName();
    m_mode = mode;
    logInfo(m_category, tr("SUCCESS [%1]->[%2]").arg(old, modeName()), QStringLiteral("CashModeGuard::setMode"));
}

void CashModeGuard::setPassive()
{
    setMode(PASSIVE);
}

void CashModeGuard::logFailed()
{
    logInfo(m_category, tr("FAILED. [%1]").arg(modeName()), QStringLiteral("CashModeGuard::logFailed"));
}

bool CashModeGuard::enterFrom(int target, std::initializer_list<int> allowed)
{
    for (int from : allowed) {
        if (m_mode == from) {
            setMode(target);
            return true;
        }
    }
    logFailed();
    return false;
}

bool CashModeGuard::enterReceiptEnd()
{
    return enterFrom(RECEIPTEND, {PASSIVE, AUTOVOID});
}

bool CashModeGuard::enterReceiptVoid()
{
    return enterFrom(RECEIPTVOID, {PASSIVE});
}

bool CashModeGuard::enterXReport()
{
    return enterFrom(XREPORT, {PASSIVE});
}

bool CashModeGuard::enterZReport()
{
    return enterFrom(ZREPORT, {PASSIVE});
}

bool CashModeGuard::enterPrepareCashDiscount()
{
    return enterFrom(PREPARE_CASH_DISCOUNT, {PASSIVE});
}

void CashModeGuard::enterAutoVoid()
{
    enterFrom(AUTOVOID, {PASSIVE, RECEIPTEND});
}

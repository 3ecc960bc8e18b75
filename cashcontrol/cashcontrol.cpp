#include "cashcontrol/cashcontrol.h"

#include "core/logwriter.h"

CashControl::CashControl() = default;
CashControl::~CashControl() = default;

bool CashControl::createEngine(const QString &type)
{
    Q_UNUSED(type)
    m_engine.reset();
    m_prism = false;
    return false;
}

void CashControl::setEngine(std::unique_ptr<CashControlEngine> engine, bool prism)
{
    m_engine = std::move(engine);
    m_prism = prism && m_engine;
}

void CashControl::setServer(const QString &address, quint16 port)
{
    if (m_engine)
        m_engine->setServer(address, port);
}

void CashControl::setUseFrNumber(bool on)
{
    // Only the Prism feed can carry the printer's number.
    if (m_prism)
        m_useFrNumber = on;
}

void CashControl::send(const QString &kind, const Context &c, const QStringList &values)
{
    if (!m_engine)
        return;
    CashControlEvent event;
    event.kind = kind;
    event.operatorKey = c.operatorKey;
    event.cashier = c.cashier;
    event.documentNumber = m_useFrNumber ? c.fiscalNumber : c.ownNumber;
    event.itemCount = c.itemCount;
    event.values = values;
    m_engine->sendEvent(event);
}

void CashControl::notifyScanOutsideReceipt(const Context &c, const QString &code)
{
    send(QStringLiteral("ScanOutsideReceipt"), c, {code});
}

void CashControl::notifyUnknownCode(const Context &c, const QString &first, const QString &second)
{
    send(QStringLiteral("UnknownCode"), c, {first, second});
}

void CashControl::notifyFactorScan(const Context &c, const QString &code, const QString &price, const QString &quantity)
{
    send(QStringLiteral("FactorScan"), c, {code, QString(), QString(), price, quantity});
}

void CashControl::notifyDiscount(const Context &c, const QString &due, const QString &discount)
{
    send(QStringLiteral("Discount"), c, {due, discount});
}

void CashControl::notifyOpenCheque(const Context &c, const QString &due)
{
    send(QStringLiteral("OpenCheque"), c, {due});
}

void CashControl::notifyAddGoods(const Context &c, const QStringList &itemTexts)
{
    send(QStringLiteral("AddGoods"), c, itemTexts);
}

void CashControl::notifyAddGoodsTyped(const Context &c, const QStringList &itemTexts)
{
    send(QStringLiteral("AddGoodsTyped"), c, itemTexts);
}

void CashControl::notifyCorrection(const Context &c, const QStringList &itemTexts)
{
    send(QStringLiteral("Correction"), c, itemTexts);
}

void CashControl::notifySubtotal(const Context &c, const QString &due)
{
    send(QStringLiteral("Subtotal"), c, {due});
}

void CashControl::notifyPaymentCash(const Context &c, const QString &cash, const QString &due)
{
    send(QStringLiteral("PaymentCash"), c, {cash, due});
}

void CashControl::notifyPaymentCashless(const Context &c, const QString &nonCash)
{
    send(QStringLiteral("PaymentCashless"), c, {nonCash});
}

void CashControl::notifyChange(const Context &c, const QString &change, const QString &due)
{
    send(QStringLiteral("Change"), c, {change, due});
}

void CashControl::notifyDrawerOpen(const Context &c, const QString &amount, int flag)
{
    send(QStringLiteral("DrawerOpen"), c, {amount, QString::number(flag)});
}

void CashControl::notifyCloseCheque(const Context &c, const QString &due)
{
    send(QStringLiteral("CloseCheque"), c, {due});
}

void CashControl::notifyCloseReturnCheque(const Context &c, const QString &due)
{
    send(QStringLiteral("CloseReturnCheque"), c, {due});
}

void CashControl::notifyReceiptEnd(const Context &c)
{
    send(QStringLiteral("ReceiptEnd"), c, {});
}

void CashControl::notifyCashOut(const Context &c, const QString &due, const QString &amount)
{
    Q_UNUSED(c)
    Q_UNUSED(due)
    logMessage(QStringLiteral("CashControl"), LOG_WARN,
               QStringLiteral("cash-out event of %1 is not sent: not available yet").arg(amount),
               QStringLiteral("CashControl::notifyCashOut"));
}

void CashControl::notifyReceiptVoid(const Context &c, const QString &due)
{
    send(QStringLiteral("ReceiptVoid"), c, {due});
}

void CashControl::notifyCashierLogin(const Context &c, const QString &total)
{
    send(QStringLiteral("CashierLogin"), c, {total});
}

void CashControl::notifyAdminLogin(const Context &c)
{
    send(QStringLiteral("AdminLogin"), c, {});
}

#pragma once

#include "cashcontrol/cashcontrolengine.h"
#include "core/cashierrecord.h"

#include <QString>

#include <memory>

// The cash-control feed facade: every cashier operation becomes one event
// of the configured engine; nothing is sent without an engine.
//
// The "PRISM" and "INTELLECT" engines are not built yet: createEngine makes
// none, and an engine is only present when one is handed over with setEngine.
class CashControl
{
public:
    CashControl();
    ~CashControl();

    bool createEngine(const QString &type);
    void setEngine(std::unique_ptr<CashControlEngine> engine, bool prism = false);
    bool hasEngine() const { return m_engine != nullptr; }
    void setServer(const QString &address, quint16 port);
    void setCashNumber(int number) { m_cashNumber = number; }
    int cashNumber() const { return m_cashNumber; }
    void setUseFrNumber(bool on);
    bool useFrNumber() const { return m_useFrNumber; }

    // Every event names the operator, the own and the next fiscal document
    // number (the feed picks one) and the number of receipt items.
    struct Context
    {
        int operatorKey = 0;
        CashierRecord cashier;
        unsigned ownNumber = 0;
        unsigned fiscalNumber = 0;
        int itemCount = 0;
    };

    void notifyScanOutsideReceipt(const Context &c, const QString &code);
    void notifyUnknownCode(const Context &c, const QString &first, const QString &second);
    void notifyFactorScan(const Context &c, const QString &code, const QString &price, const QString &quantity);
    void notifyDiscount(const Context &c, const QString &due, const QString &discount);
    void notifyOpenCheque(const Context &c, const QString &due);
    void notifyAddGoods(const Context &c, const QStringList &itemTexts);
    void notifyAddGoodsTyped(const Context &c, const QStringList &itemTexts);
    void notifyCorrection(const Context &c, const QStringList &itemTexts);
    void notifySubtotal(const Context &c, const QString &due);
    void notifyPaymentCash(const Context &c, const QString &cash, const QString &due);
    void notifyPaymentCashless(const Context &c, const QString &nonCash);
    void notifyChange(const Context &c, const QString &change, const QString &due);
    void notifyDrawerOpen(const Context &c, const QString &amount, int flag);
    void notifyCloseCheque(const Context &c, const QString &due);
    void notifyCloseReturnCheque(const Context &c, const QString &due);
    void notifyReceiptEnd(const Context &c);
    void notifyReceiptVoid(const Context &c, const QString &due);
    // Not sent yet: only logged.
    void notifyCashOut(const Context &c, const QString &due, const QString &amount);
    void notifyCashierLogin(const Context &c, const QString &total);
    void notifyAdminLogin(const Context &c);

private:
    void send(const QString &kind, const Context &c, const QStringList &values);

    std::unique_ptr<CashControlEngine> m_engine;
    bool m_prism = false;
    bool m_useFrNumber = false;
    int m_cashNumber = 1;
};

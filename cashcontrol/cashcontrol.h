#pragma once

#include "cashcontrol/abstractcashcontrolengine.h"

#include <QString>

#include <memory>

// The cash-control feed facade: every cashier operation becomes one event
// of the engine that CASHCONTROL/Type chose. Without an engine every event
// returns false and nothing is sent; the caller never depends on a result.
class CashControl
{
public:
    // What every event carries besides its own texts: the cashier number
    // (the operator key, 0 after log-out), the cashier's name, both document
    // numbers (the facade picks one) and the open receipt's item count.
    struct Context
    {
        quint32 cashierNumber = 0;
        QString cashierName;
        quint32 ownNumber = 0;
        quint32 fiscalNumber = 0;
        qint32 itemCount = 0;
    };

    CashControl();
    ~CashControl();

    // "NONE" (true, no feed), "PRISM" or "INTELLECT", compared exactly; any
    // other text leaves the feed off and returns false.
    bool createEngine(const QString &type);
    // Hands over an engine made elsewhere (null switches the feed off).
    void setEngine(std::unique_ptr<AbstractCashControlEngine> engine);
    bool hasEngine() const { return m_engine != nullptr; }
    AbstractCashControlEngine *engine() const { return m_engine.get(); }

    bool setServer(const QString &address, quint16 port);
    void setCashNumber(int number) { m_cashNumber = number; }
    int cashNumber() const { return m_cashNumber; }
    // Kept only by a Prism feed, the one that can carry the printer's number.
    void setUseFRNumber(bool on);
    bool useFRNumber() const { return m_useFRNumber; }
    void setUseFrNumber(bool on) { setUseFRNumber(on); }

    bool notifyEnterCashier(const Context &c, const QString &total);
    bool notifyEnterAdmin(const Context &c);
    bool notifyOpenCheque(const Context &c, const QString &total);
    bool notifyAddGoods(const Context &c, const QString &barcode, const QString &goodsCode, const QString &goodsName,
                        const QString &price, const QString &quantity, const QString &amount, const QString &total);
    bool notifyAddGoodsByTypedBarcode(const Context &c, const QString &barcode, const QString &goodsCode,
                                      const QString &goodsName, const QString &price, const QString &quantity,
                                      const QString &amount, const QString &total);
    bool notifyCorrection(const Context &c, const QString &barcode, const QString &goodsCode, const QString &goodsName,
                          const QString &price, const QString &quantity, const QString &amount, const QString &total);
    bool notifyDiscount(const Context &c, const QString &total, const QString &discount);
    bool notifySubtotalCash(const Context &c, const QString &total);
    bool notifyChange(const Context &c, const QString &change, const QString &total);
    bool notifyPaymentCash(const Context &c, const QString &cash, const QString &total);
    bool notifyPaymentCashless(const Context &c, const QString &total);
    bool notifyDrawerOpen(const Context &c, const QString &total, bool withDocument);
    bool notifyCloseCheque(const Context &c, const QString &total);
    bool notifyCloseReturnCheque(const Context &c, const QString &total);
    bool notifyAnnulation(const Context &c, const QString &total);
    bool notifyCashOut(const Context &c, const QString &withdrawn, const QString &total);
    bool notifyDiscountCard(const Context &c, const QString &total, const QString &card);
    // One of the two texts holds the code, the other is empty.
    bool notifyUnknownCode(const Context &c, const QString &barcode, const QString &code);
    bool notifyScannedCode(const Context &c, const QString &code);
    bool notifyScannedGoods(const Context &c, const QString &code, const QString &second, const QString &third,
                            const QString &price, const QString &quantity);
    bool notifyChequeEnd(const Context &c);

    // The same events under the names the engine's steps give them.
    bool notifyCashierLogin(const Context &c, const QString &total) { return notifyEnterCashier(c, total); }
    bool notifyAdminLogin(const Context &c) { return notifyEnterAdmin(c); }
    bool notifyAddGoodsTyped(const Context &c, const QString &barcode, const QString &goodsCode, const QString &goodsName,
                             const QString &price, const QString &quantity, const QString &amount, const QString &total)
    {
        return notifyAddGoodsByTypedBarcode(c, barcode, goodsCode, goodsName, price, quantity, amount, total);
    }
    bool notifyScanOutsideReceipt(const Context &c, const QString &code) { return notifyScannedCode(c, code); }
    bool notifyFactorScan(const Context &c, const QString &code, const QString &second, const QString &third,
                          const QString &price, const QString &quantity)
    {
        return notifyScannedGoods(c, code, second, third, price, quantity);
    }
    bool notifyReceiptVoid(const Context &c, const QString &total) { return notifyAnnulation(c, total); }
    bool notifyReceiptEnd(const Context &c) { return notifyChequeEnd(c); }

private:
    quint32 documentNumber(const Context &c) const { return m_useFRNumber ? c.fiscalNumber : c.ownNumber; }

    std::unique_ptr<AbstractCashControlEngine> m_engine;
    int m_cashNumber = 1;
    bool m_useFRNumber = false;
};

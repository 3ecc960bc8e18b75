/*
 * Passes each cashier event to the one engine it owns, adding the cash number and a document
 * number to the caller's context and texts. An engine has to be in place before setServer and
 * setUseFRNumber, since both do nothing without one. The notify methods share one shape: the test
 * of m_engine comes first and stops the call when there is no engine, otherwise the engine's own
 * result is returned unchanged. No order of events is checked here, so a closing without an
 * opening is passed on as well.
 */
#include "cashcontrol/cashcontrol.h"

#include "cashcontrol/intellect.h"
#include "cashcontrol/prism.h"

CashControl::CashControl() = default;
CashControl::~CashControl() = default;

bool CashControl::createEngine(const QString &type)
{
    // The old engine goes before the text is looked at, so a call with an unknown type also ends a
    // feed that was running.
    m_engine.reset();
    if (type == QLatin1String("NONE"))
        return true;
    if (type == QLatin1String("PRISM"))
        m_engine = std::make_unique<Prism>();
    else if (type == QLatin1String("INTELLECT"))
        m_engine = std::make_unique<Intellect>();
    // Null here means an unknown type, for "NONE" has already returned true. The caller can so
    // tell a feed switched off on purpose from a misspelt setting such as "prism".
    return m_engine != nullptr;
}

void CashControl::setEngine(std::unique_ptr<AbstractCashControlEngine> engine)
{
    // The former engine is destroyed by this assignment, so a pointer taken earlier from engine()
    // must not be used afterwards.
    m_engine = std::move(engine);
}

bool CashControl::setServer(const QString &address, quint16 port)
{
    // The destination is handed on and not kept here, so it has to be given again after a change
    // of engine.
    return m_engine && m_engine->setServer(address, port);
}

void CashControl::setUseFRNumber(bool on)
{
    // With another engine or none the call leaves the flag as it was, whichever value is passed.
    if (m_engine && m_engine->engineType() == AbstractCashControlEngine::PrismEngine)
        m_useFRNumber = on;
}

bool CashControl::notifyEnterCashier(const Context &c, const QString &total)
{
    // documentNumber picks the number afresh for each event: with ownNumber 15 and fiscalNumber
    // 240 the engine gets 15, or 240 while m_useFRNumber is on. The notify methods below do the
    // same.
    return m_engine
           && m_engine->enterCashier(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                     total);
}

bool CashControl::notifyEnterAdmin(const Context &c)
{
    // The item count of the context is left out, because enterAdmin has no parameter for it.
    return m_engine && m_engine->enterAdmin(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c));
}

bool CashControl::notifyOpenCheque(const Context &c, const QString &total)
{
    return m_engine
           && m_engine->openCheque(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, total);
}

bool CashControl::notifyAddGoods(const Context &c, const QString &barcode, const QString &goodsCode,
                                 const QString &goodsName, const QString &price, const QString &quantity,
                                 const QString &amount, const QString &total)
{
    // The seven texts have the same type, so two swapped ones would still compile. The order has
    // to stay barcode, goods code, goods name, price, quantity, amount, total.
    return m_engine
           && m_engine->addGoods(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, barcode,
                                 goodsCode, goodsName, price, quantity, amount, total);
}

bool CashControl::notifyAddGoodsByTypedBarcode(const Context &c, const QString &barcode, const QString &goodsCode,
                                               const QString &goodsName, const QString &price, const QString &quantity,
                                               const QString &amount, const QString &total)
{
    // Kept apart from notifyAddGoods because an engine can treat the two differently: Intellect
    // sends a block for addGoods and returns false for this one.
    return m_engine
           && m_engine->addGoodsByTypedBarcode(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c),
                                               c.itemCount, barcode, goodsCode, goodsName, price, quantity, amount,
                                               total);
}

bool CashControl::notifyCorrection(const Context &c, const QString &barcode, const QString &goodsCode,
                                   const QString &goodsName, const QString &price, const QString &quantity,
                                   const QString &amount, const QString &total)
{
    // The texts go on as given: no sign is turned here to mark a correction.
    return m_engine
           && m_engine->correction(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                   barcode, goodsCode, goodsName, price, quantity, amount, total);
}

bool CashControl::notifyDiscount(const Context &c, const QString &total, const QString &discount)
{
    // Here the total stands before the event's own sum, while notifyChange, notifyPaymentCash and
    // notifyCashOut put the total last.
    return m_engine
           && m_engine->receiptDiscount(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                        total, discount);
}

bool CashControl::notifySubtotalCash(const Context &c, const QString &total)
{
    return m_engine
           && m_engine->subtotalCash(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                     total);
}

bool CashControl::notifyChange(const Context &c, const QString &change, const QString &total)
{
    return m_engine
           && m_engine->chequeChange(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                     change, total);
}

bool CashControl::notifyPaymentCash(const Context &c, const QString &cash, const QString &total)
{
    return m_engine
           && m_engine->paymentCash(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, cash,
                                    total);
}

bool CashControl::notifyPaymentCashless(const Context &c, const QString &total)
{
    return m_engine
           && m_engine->paymentCashless(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                        total);
}

bool CashControl::notifyDrawerOpen(const Context &c, const QString &total, bool withDocument)
{
    // withDocument is only passed through; Intellect ignores it.
    return m_engine
           && m_engine->openBox(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, total,
                                withDocument);
}

// The caller chooses between this and notifyCloseReturnCheque, as the context holds nothing that
// tells a sale from a return.
bool CashControl::notifyCloseCheque(const Context &c, const QString &total)
{
    return m_engine
           && m_engine->closeCheque(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                    total);
}

bool CashControl::notifyCloseReturnCheque(const Context &c, const QString &total)
{
    return m_engine
           && m_engine->closeReturnCheque(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                          total);
}

bool CashControl::notifyAnnulation(const Context &c, const QString &total)
{
    // There is no receipt state to clear in the facade, so the next event depends only on the
    // context that comes with it.
    return m_engine
           && m_engine->annulation(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, total);
}

bool CashControl::notifyCashOut(const Context &c, const QString &withdrawn, const QString &total)
{
    return m_engine
           && m_engine->cashOut(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, withdrawn,
                                total);
}

bool CashControl::notifyDiscountCard(const Context &c, const QString &total, const QString &card)
{
    return m_engine
           && m_engine->discountCard(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                     total, card);
}

bool CashControl::notifyUnknownCode(const Context &c, const QString &barcode, const QString &code)
{
    // Both texts are passed on, the empty one too, so that the engine can see from the filled one
    // which kind of code it got.
    return m_engine
           && m_engine->unknownCode(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount,
                                    barcode, code);
}

bool CashControl::notifyScannedCode(const Context &c, const QString &code)
{
    // Intellect returns false for this event, so a false result does not prove that the feed is
    // off.
    return m_engine
           && m_engine->scannedCode(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, code);
}

bool CashControl::notifyScannedGoods(const Context &c, const QString &code, const QString &second, const QString &third,
                                     const QString &price, const QString &quantity)
{
    return m_engine
           && m_engine->scannedGoods(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount, code,
                                     second, third, price, quantity);
}

bool CashControl::notifyChequeEnd(const Context &c)
{
    // The engine stays in place after the end of a receipt and serves the next one.
    return m_engine
           && m_engine->chequeEnd(m_cashNumber, c.cashierNumber, c.cashierName, documentNumber(c), c.itemCount);
}

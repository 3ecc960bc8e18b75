/*
 * Implements the discount engine interface with neutral answers: zero amounts, empty lists and no
 * accepted codes. Runs before and after payment both end in process, which counts the run and
 * hands empty shares to the receipt. The rounding settings are stored and can be read back, but
 * the change rounding reported stays zero whatever they are.
 */
#include "receipt/nodiscountengine.h"

#include "core/logwriter.h"
#include "receipt/basecheque.h"
#include "reportsystem/fields/discountinforeceiver.h"

NoDiscountEngine::NoDiscountEngine(BaseCheque *receipt) : DiscountEngine(receipt) {}

void NoDiscountEngine::process(const QDateTime &, int, bool)
{
    // Counted before the receipt is checked, so a run without a receipt counts too.
    ++m_runs;
    if (receipt())
        receipt()->applyDiscountShares(CashCurrency(0), DiscountShares());
}

void NoDiscountEngine::processAfterPayment(const QDateTime &time, bool applyChangeRound)
{
    LogWriter::writeLine(LOG_DEBG, QStringLiteral("discount::Discount::processAfterPayment"),
                         QStringLiteral("enter. applyChangeRound: %1").arg(applyChangeRound ? 1 : 0));
    // The position has no effect here, as process ignores its arguments.
    process(time, -1, applyChangeRound);
}

bool NoDiscountEngine::offerCode(const QString &, const QDateTime &)
{
    return false;
}

void NoDiscountEngine::resetDiscounts() {}
void NoDiscountEngine::clearExclusions() {}
void NoDiscountEngine::excludeDiscount(int) {}

CashCurrency NoDiscountEngine::collectedDiscountTotal() const
{
    return CashCurrency(0);
}

QSet<QString> NoDiscountEngine::codeMaskPatterns() const
{
    return {};
}

QSet<qint64> NoDiscountEngine::appliedDiscountKeys() const
{
    return {};
}

QStringList NoDiscountEngine::discountTexts(bool) const
{
    return {};
}

QString NoDiscountEngine::lastTextOfDiscountKind(int) const
{
    return QString();
}

bool NoDiscountEngine::checkSocialGoods(const ReceiptItem &) const
{
    // True for every item, so this engine objects to none.
    return true;
}

void NoDiscountEngine::setSmartRound(bool on)
{
    m_smartRound = on;
}

bool NoDiscountEngine::setRoundValue(int value)
{
    // 0 would make every payable amount its own change rounding.
    if (value <= 0 || value > 100)
        return false;
    // Reached only by 1 to 100; a refused value leaves both the old value and its step. The step
    // is the largest of 1, 5, 10, 50 and 100 not above the value: 7 gives 5, 25 gives 10, 99 gives
    // 50.
    m_roundValue = value;
    if (value < 5)
        m_roundStep = 1;
    else if (value < 10)
        m_roundStep = 5;
    else if (value < 50)
        m_roundStep = 10;
    else if (value < 100)
        m_roundStep = 50;
    else
        m_roundStep = 100;
    return true;
}

CashCurrency NoDiscountEngine::changeRound() const
{
    return CashCurrency(0);
}

void NoDiscountEngine::clearChangeRound() {}

bool NoDiscountEngine::reportDiscounts(DiscountInfoReceiver *document) const
{
    if (!document)
        return false;
    document->setChangeRound(changeRound());
    return true;
}

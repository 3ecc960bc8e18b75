#include "receipt/nodiscountengine.h"

#include "core/logwriter.h"
#include "receipt/basecheque.h"
#include "reportsystem/fields/discountinforeceiver.h"

NoDiscountEngine::NoDiscountEngine(BaseCheque *receipt) : DiscountEngine(receipt) {}

void NoDiscountEngine::process(const QDateTime &, int, bool)
{
    ++m_runs;
    if (receipt())
        receipt()->applyDiscountShares(CashCurrency(0), DiscountShares());
}

void NoDiscountEngine::processAfterPayment(const QDateTime &time, bool applyChangeRound)
{
    LogWriter::writeLine(LOG_DEBG, QStringLiteral("discount::Discount::processAfterPayment"),
                         QStringLiteral("enter. applyChangeRound: %1").arg(applyChangeRound ? 1 : 0));
    process(time, -1, applyChangeRound);
}

bool NoDiscountEngine::offerCode(const QString &, const QDateTime &)
{
    return false;
}

void NoDiscountEngine::resetDiscounts() {}
void NoDiscountEngine::resetShares() {}
void NoDiscountEngine::clearExclusions() {}
void NoDiscountEngine::excludeDiscount(int) {}

CashCurrency NoDiscountEngine::collectedDiscountTotal() const
{
    return CashCurrency(0);
}

QSet<QString> NoDiscountEngine::codePatterns() const
{
    return {};
}

QSet<qint64> NoDiscountEngine::appliedDiscountKeys() const
{
    return {};
}

QStringList NoDiscountEngine::cards(bool) const
{
    return {};
}

QString NoDiscountEngine::lastTextOfDiscountKind(int) const
{
    return QString();
}

bool NoDiscountEngine::socialCardAllows(const GoodsRecord &) const
{
    return true;
}

void NoDiscountEngine::setUseSmartRound(bool on)
{
    m_smartRound = on;
}

bool NoDiscountEngine::setRoundValue(const CashCurrency &value)
{
    const int v = value.value();
    if (v < 0 || v > 100)
        return false;
    m_roundValue = value;
    if (v == 0)
        m_roundStep = 0;
    else if (v < 5)
        m_roundStep = 1;
    else if (v < 10)
        m_roundStep = 5;
    else if (v < 50)
        m_roundStep = 10;
    else if (v < 100)
        m_roundStep = 50;
    else
        m_roundStep = 100;
    return true;
}

CashCurrency NoDiscountEngine::changeRoundAmount() const
{
    return CashCurrency(0);
}

void NoDiscountEngine::clearChangeRound() {}

void NoDiscountEngine::addDocumentInfo(DiscountInfoReceiver *document) const
{
    if (document)
        document->setChangeRound(changeRoundAmount());
}

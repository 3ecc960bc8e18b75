/*
 * Keeps the approved payments and the layout script of a receipt. A script that arrives during
 * printing is parked, and reloadFormatterScript(), which reset() also calls, loads it later. The
 * remaining methods return neutral defaults for subclasses to override.
 */
#include "receipt/basecheque.h"

#include "receipt/chequeformatter.h"

BaseCheque::BaseCheque(QObject *parent) : QObject(parent), formatter(new ChequeFormatter(this)) {}

BaseCheque::~BaseCheque() = default;

bool BaseCheque::setApproved(const PaymentSet &payments)
{
    // A set without a non-cash part is refused and leaves the earlier approved payments as they
    // were.
    if (payments.nonCashTotal().value() == 0)
        return false;
    m_approvedPayments = payments;
    return true;
}

bool BaseCheque::isSupraConfigured() const
{
    return false;
}

void BaseCheque::reset()
{
    m_approvedPayments.clear();
    reloadFormatterScript();
}

QDateTime BaseCheque::startTime() const
{
    return QDateTime();
}

QString BaseCheque::cashierCode() const
{
    return QString();
}

QString BaseCheque::shiftId() const
{
    return QString();
}

qint64 BaseCheque::newBarcodeKey() const
{
    return 0;
}

void BaseCheque::setFormatterScript(const QString &script)
{
    if (printingStarted) {
        m_pendingScriptText = script;
        return;
    }
    m_formatterScript = script;
    // A direct load drops a text still waiting, so an older script cannot replace this one later.
    m_pendingScriptText.clear();
    formatter->loadScript(script);
}

void BaseCheque::reloadFormatterScript()
{
    printingStarted = false;
    if (!m_pendingScriptText.isEmpty()) {
        m_formatterScript = m_pendingScriptText;
        m_pendingScriptText.clear();
        formatter->loadScript(m_formatterScript);
    }
}

bool BaseCheque::hasNonCashPayment() const
{
    return m_approvedPayments.nonCashTotal().value() != 0;
}

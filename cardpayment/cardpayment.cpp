#include "cardpayment/cardpayment.h"

#include "core/configfile.h"
#include "core/logwriter.h"
#include "receipt/paymenttypes.h"

namespace {
const QString kCategory = QStringLiteral("CardPayment");
} // namespace

CardPayment::CardPayment(QObject *parent)
    : QObject(parent)
{
}

CardPayment::~CardPayment()
{
    qDeleteAll(m_engines);
}

void CardPayment::init(ConfigFile &config, int cashNumber)
{
    Q_UNUSED(cashNumber)
    if (paymentTypeCount() <= 1)
        return;
    const QString single = QStringLiteral("CARDPAYMENT");
    if (config.hasSection(single)) {
        readTerminal(config, single, paymentTypeCode(1));
        return;
    }
    for (int i = 1; i < paymentTypeCount(); ++i) {
        const int code = paymentTypeCode(i);
        if (code != 0)
            readTerminal(config, QStringLiteral("CARDPAYMENT_%1").arg(code), code);
    }
}

void CardPayment::readTerminal(ConfigFile &config, const QString &section, int code)
{
    if (config.getBool(section, QStringLiteral("Disabled"), false))
        return;
    const QString type = config.getString(section, QStringLiteral("Type"), QStringLiteral("NONE"));
    static const char *const known[] = {"TRSYS", "SB_PILOT", "EGATE", "ARCUS"};
    for (const char *name : known) {
        if (type == QLatin1String(name)) {
            m_missing.insert(code);
            logMessage(kCategory, LOG_ERRR,
                       QStringLiteral("Terminal %1 (%2) is not available in this build").arg(code).arg(type),
                       QStringLiteral("CardPayment::init"));
            return;
        }
    }
}

void CardPayment::addEngine(int terminal, CardPaymentEngine *engine)
{
    if (!engine)
        return;
    delete m_engines.take(terminal);
    engine->setParent(nullptr);
    m_engines.insert(terminal, engine);
    m_missing.remove(terminal);
    connect(engine, &CardPaymentEngine::signalShowScreen, this, &CardPayment::signalShowScreen);
    connect(engine, &CardPaymentEngine::signalHideScreen, this, &CardPayment::signalHideScreen);
    connect(engine, &CardPaymentEngine::signalProcesFinished, this, &CardPayment::signalProcesFinished);
    connect(engine, &CardPaymentEngine::startSlipPrint, this, &CardPayment::startSlipPrint);
    connect(engine, &CardPaymentEngine::signalApprovedOperation, this, &CardPayment::signalApprovedOperation);
}

bool CardPayment::selectTerminal(int terminal, int code)
{
    Q_UNUSED(code)
    if (!m_engines.contains(terminal))
        return false;
    m_current = terminal;
    return true;
}

bool CardPayment::inProcess() const
{
    CardPaymentEngine *engine = current();
    return engine && engine->inProcess();
}

bool CardPayment::processPayment(const CashCurrency &amount, unsigned docNumber, int terminal)
{
    return selectTerminal(terminal, terminal) && current()->processPayment(amount, docNumber);
}

bool CardPayment::processRefund(const CashCurrency &amount, unsigned docNumber, int terminal)
{
    return selectTerminal(terminal, terminal) && current()->processRefund(amount, docNumber);
}

bool CardPayment::processVoid(const CashCurrency &amount, int operationNumber, int terminal)
{
    return selectTerminal(terminal, terminal) && current()->processVoid(amount, operationNumber);
}

bool CardPayment::finishDay(int code)
{
    Q_UNUSED(code)
    logMessage(QStringLiteral("CardPayment"), LOG_WARN, QStringLiteral("the terminal's day close is not available yet"),
               QStringLiteral("CardPayment::finishDay"));
    return false;
}

bool CardPayment::processService(int operation, int code)
{
    Q_UNUSED(operation)
    Q_UNUSED(code)
    logMessage(QStringLiteral("CardPayment"), LOG_WARN,
               QStringLiteral("the terminal's service functions are not available yet"),
               QStringLiteral("CardPayment::processService"));
    return false;
}

bool CardPayment::getResult(QString &text, int &code) const
{
    CardPaymentEngine *engine = current();
    return engine && engine->getResult(text, code);
}

bool CardPayment::getReceipts(QStringList &slips) const
{
    CardPaymentEngine *engine = current();
    return engine && engine->getReceipts(slips);
}

void CardPayment::reset()
{
    if (CardPaymentEngine *engine = current())
        engine->reset();
}

void CardPayment::userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign, int terminal)
{
    if (CardPaymentEngine *engine = m_engines.value(terminal))
        engine->userGuiFinished(item, text, sign);
}

void CardPayment::slipPrintFinished()
{
    if (CardPaymentEngine *engine = current())
        engine->slipPrintFinished();
}

qint64 CardPayment::transactionId() const
{
    CardPaymentEngine *engine = current();
    return engine ? engine->transactionId() : 0;
}

QString CardPayment::cardHash() const
{
    CardPaymentEngine *engine = current();
    return engine ? engine->cardHash() : QString();
}

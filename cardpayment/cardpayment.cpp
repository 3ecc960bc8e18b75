/*
 * Builds a table from terminal number to card engine out of the settings, then sends each
 * operation to the engine of the terminal it names. Every call that names a terminal, except
 * isBusy, first makes that terminal's engine current. The calls without a number (result, slips,
 * card hash, reset) go to the current engine, so they have an answer only after such a call.
 * Engine signals are passed on whichever engine is current, and carry no terminal number.
 */
#include "cardpayment/cardpayment.h"

#include "cardpayment/arcuspayment.h"
#include "cardpayment/egatepayment.h"
#include "cardpayment/sberbankpayment.h"
#include "cardpayment/trsyspayment.h"
#include "core/configfile.h"
#include "core/logwriter.h"
#include "receipt/paymenttypes.h"

#include <QFileInfo>

namespace {
const QString kCategory = QStringLiteral("CardPayment");
const QString kSingleSection = QStringLiteral("CARDPAYMENT");
} // namespace

CardPayment::CardPayment(QObject *parent)
    : QObject(parent)
{
}

// The engines go with the facade's children.
CardPayment::~CardPayment() { m_table.clear(); }

// Works in one of two modes. With a section named CARDPAYMENT, one engine is stored under the code
// of payment type 1, and engineForCode lets it serve every code while it is the only entry.
// Otherwise each code has its own section: code 4 reads CARDPAYMENT_4.
void CardPayment::init(ConfigFile &settings, int cashNumber)
{
    // Index 1 is read below, so at least two payment types must exist.
    if (paymentTypeCount() <= 1)
        return;
    m_cashNumber = cashNumber;
    if (settings.hasSection(kSingleSection)) {
        m_singleSection = true;
        const int terminal = paymentTypeCode(1);
        if (m_table.contains(terminal)) {
            m_singleWanted = true;
            return;
        }
        // A null engine is not stored here, so isEmpty() stays true after a failed start;
        // m_singleWanted still lets isMissingEngine report it.
        if (CardPaymentEngine *engine = createEngine(settings, kSingleSection, &m_singleWanted))
            m_table.insert(terminal, engine);
        return;
    }
    for (int i = 0; i < paymentTypeCount(); ++i) {
        const int terminal = paymentTypeCode(i);
        // Two payment types may share a code. The second one is skipped, since a new engine would
        // overwrite the first entry.
        if (terminal == 0 || m_table.contains(terminal))
            continue;
        const QString section = QStringLiteral("CARDPAYMENT_%1").arg(terminal);
        bool wanted = false;
        // Null is stored too, and it matters. If code 1 has an engine and code 2 has none, the
        // table still holds two entries, so engineForCode(2) gives null instead of falling back to
        // the engine of code 1.
        m_table.insert(terminal, createEngine(settings, section, &wanted));
        if (wanted)
            m_wanted.insert(terminal);
    }
}

// The type is written only for a section that exists and is not disabled. The comparison is
// case-sensitive, so "arcus" counts as no engine asked for.
bool CardPayment::wantsEngine(ConfigFile &settings, const QString &section, QString *type)
{
    if (!settings.hasSection(section))
        return false;
    if (settings.getBool(section, QStringLiteral("Disabled"), false))
        return false;
    const QString name = settings.getString(section, QStringLiteral("Type"), QStringLiteral("NONE"));
    if (type)
        *type = name;
    // Each name here needs its branch in createEngine; a name without one ends at the error
    // message there and yields null.
    static const char *const known[] = {"TRSYS", "SB_PILOT", "EGATE", "ARCUS"};
    for (const char *k : known) {
        if (name == QLatin1String(k))
            return true;
    }
    return false;
}

// Null has two meanings, told apart by wanted: false means the section asks for nothing, true
// means an engine was asked for but is not there.
CardPaymentEngine *CardPayment::createEngine(ConfigFile &settings, const QString &section, bool *wanted)
{
    QString type;
    *wanted = wantsEngine(settings, section, &type);
    if (!*wanted)
        return nullptr;
    const QString source = QStringLiteral("CardPayment::createEngine");
    if (type == QLatin1String("TRSYS")) {
        // The flag is set before the start is tried, so a failed start is not repeated: later
        // TRSYS sections then get null. After a good start they share one engine, which can
        // therefore stand under several terminal numbers.
        if (m_trsysTried) {
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("%1: one TRSYS terminal per desk, the first one serves it").arg(section), source);
            return m_trsys;
        }
        m_trsysTried = true;
        auto *engine = new TrSysPayment(this);
        if (!engine->init(QStringLiteral("trsys/setup.txt"), QStringLiteral("trsys/trposx.dll"))) {
            logMessage(kCategory, LOG_ERRR, QStringLiteral("%1: the TRSYS terminal did not start").arg(section), source);
            delete engine;
            return nullptr;
        }
        engine->setCashNumber(m_cashNumber);
        engine->setStringParameter(1, QStringLiteral("trsys/stan"));
        engine->setNumericParameter(1, int(settings.getInt(section, QStringLiteral("Timeout"), 180)));
        connectEngine(engine);
        m_trsys = engine;
        return m_trsys;
    }
    if (type == QLatin1String("SB_PILOT")) {
        auto *engine = new SberBankPayment(this);
        engine->init(QString(), QString());
        engine->setNumericParameter(1, int(settings.getInt(section, QStringLiteral("UseTerminalWindow"), 0)));
        // Without the key the operation limit bounds the program; 0 asks for
        // no watchdog.
        engine->setNumericParameter(
            2, int(settings.getInt(section, QStringLiteral("Timeout"), CardPaymentEngine::kOperationLimitMs / 1000)));
        setProcessParameters(engine, settings, section, {"./sb_pilot", "pilot", "e", "p"});
        connectEngine(engine);
        return engine;
    }
    if (type == QLatin1String("EGATE")) {
        const QString config =
            settings.getString(section, QStringLiteral("ConfigFilePath"), QStringLiteral("emvgate/emvgate.cfg"));
        auto *engine = new EgatePayment(this);
        // The library is looked for in the folder of the configuration file: with the default path
        // that is emvgatessl.dll inside the emvgate folder.
        if (!engine->init(config, QFileInfo(config).absolutePath() + QStringLiteral("/emvgatessl.dll"))) {
            logMessage(kCategory, LOG_ERRR, QStringLiteral("%1: the EGATE terminal did not start").arg(section), source);
            delete engine;
            return nullptr;
        }
        engine->setCashNumber(m_cashNumber);
        connectEngine(engine);
        return engine;
    }
    if (type == QLatin1String("ARCUS")) {
        auto *engine = new ArcusPayment(this);
        engine->init(QString(), QString());
        engine->setNumericParameter(1, int(settings.getInt(section, QStringLiteral("UseTerminalWindow"), 0)));
        setProcessParameters(engine, settings, section, {"CommandLineTool.exe", "arcus", "rc.out", "cheq.out"});
        connectEngine(engine);
        return engine;
    }
    logMessage(kCategory, LOG_ERRR, QStringLiteral("%1: terminal type %2 is not available").arg(section, type), source);
    return nullptr;
}

void CardPayment::setProcessParameters(CardPaymentEngine *engine, ConfigFile &settings, const QString &section,
                                       const std::array<const char *, 4> &defaults)
{
    static const char *const keys[] = {"ExtProcessFilename", "ExtProcessPathName", "ResponceFilename",
                                       "ReceiptFilename"};
    // Parameter ids start at 1, the array at 0. For ARCUS without a ResponceFilename key, i = 2
    // sets parameter 3 to "rc.out".
    for (int i = 0; i < 4; ++i)
        engine->setStringParameter(i + 1, settings.getString(section, QLatin1String(keys[i]), QLatin1String(defaults[i])));
    engine->setStringParameter(5, settings.getString(section, QStringLiteral("CodecName"), QStringLiteral("koi8-r")));
}

// Unique connections make a repeated call harmless. An engine added under two terminals passes
// through here twice and would otherwise deliver each signal twice.
void CardPayment::connectEngine(CardPaymentEngine *engine)
{
    connect(engine, &CardPaymentEngine::signalFinished, this, &CardPayment::signalProcesFinished,
            Qt::UniqueConnection);
    connect(engine, &CardPaymentEngine::signalShowScreen, this, &CardPayment::signalShowScreen, Qt::UniqueConnection);
    connect(engine, &CardPaymentEngine::signalHideScreen, this, &CardPayment::signalHideScreen, Qt::UniqueConnection);
    connect(engine, &CardPaymentEngine::startSlipPrint, this, &CardPayment::startSlipPrint, Qt::UniqueConnection);
    connect(engine, &CardPaymentEngine::signalApprovedOperation, this, &CardPayment::signalApprovedOperation,
            Qt::UniqueConnection);
    connect(engine, &CardPaymentEngine::signalLateApproval, this, &CardPayment::signalLateApproval, Qt::UniqueConnection);
}

void CardPayment::addEngine(int terminal, CardPaymentEngine *engine)
{
    if (!engine)
        return;
    engine->setParent(this);
    connectEngine(engine);
    CardPaymentEngine *replaced = m_table.value(terminal);
    m_table.insert(terminal, engine);
    // The new entry is already in the table, so the search sees only what is still in use. An
    // engine shared with another terminal survives, and so does one put back under its own number.
    if (replaced && replaced != engine && !m_table.values().contains(replaced)) {
        // Cleared before the delete, or the next call without a terminal number would use a freed
        // engine.
        if (m_current == replaced)
            m_current = nullptr;
        delete replaced;
    }
}

CardPaymentEngine *CardPayment::engineForCode(int code) const
{
    const auto it = m_table.constFind(code);
    if (it != m_table.constEnd())
        return it.value();
    // Only a single terminal serves every number: with several, "the first"
    // would be whichever the hash happens to give.
    return m_table.size() == 1 ? m_table.constBegin().value() : nullptr;
}

// Tells a terminal that is configured but has no engine from one that was never configured; for
// the latter it returns false.
bool CardPayment::isMissingEngine(int code) const
{
    const bool wanted = m_singleSection ? m_singleWanted : m_wanted.contains(code);
    return wanted && !engineForCode(code);
}

// A failed selection also clears the current engine, so getResult and getReceipts then return
// false instead of giving the data of another terminal.
bool CardPayment::selectTerminal(int terminal)
{
    m_current = engineForCode(terminal);
    return m_current != nullptr;
}

// False means either that no engine serves the terminal or that the engine refused to start; the
// calls below share this pattern.
bool CardPayment::processPayment(const CashCurrency &amount, int documentNumber, int terminal)
{
    return selectTerminal(terminal) && m_current->processPayment(amount, documentNumber);
}

bool CardPayment::processRefund(const CashCurrency &amount, int documentNumber, int terminal)
{
    return selectTerminal(terminal) && m_current->processRefund(amount, documentNumber);
}

bool CardPayment::processVoid(const CashCurrency &amount, int operationNumber, int terminal)
{
    return selectTerminal(terminal) && m_current->processVoid(amount, operationNumber);
}

bool CardPayment::finishDay(int terminal)
{
    return selectTerminal(terminal) && m_current->finishDay();
}

bool CardPayment::processService(int argument, int terminal)
{
    return selectTerminal(terminal) && m_current->processService(argument);
}

void CardPayment::userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign, int terminal)
{
    if (selectTerminal(terminal))
        m_current->userGuiFinished(item, text, sign);
}

bool CardPayment::inProcess() const { return m_current && m_current->inProcess(); }

// Looks the engine up without selecting it, so asking about one terminal leaves the result and
// slips of the current one within reach.
bool CardPayment::isBusy(int terminal) const
{
    CardPaymentEngine *engine = engineForCode(terminal);
    return engine && engine->isBusy();
}

// With no engine selected, text and code are left untouched.
bool CardPayment::getResult(QString &text, int *code) const { return m_current && m_current->getResult(text, code); }

bool CardPayment::getReceipts(QStringList &slips) const { return m_current && m_current->getReceipts(slips); }

int CardPayment::transactionId() const { return m_current ? m_current->transactionId() : 0; }

QString CardPayment::cardHash() const { return m_current ? m_current->cardHash() : QString(); }

void CardPayment::slipPrintFinished()
{
    if (m_current)
        m_current->slipPrintFinished();
}

void CardPayment::reset()
{
    if (m_current)
        m_current->reset();
}

#include "engine/cash.h"

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/configfile.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"

#include <QCoreApplication>
#include <QWidget>

namespace {
const QString kCategory = QStringLiteral("Cash");

QString screenMode(const QString &setting)
{
    static const char *const known[] = {"TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"};
    for (const char *mode : known) {
        if (setting == QLatin1String(mode))
            return setting;
    }
    return QStringLiteral("USUAL_SCREEN");
}
} // namespace

Cash::Cash(QObject *parent)
    : QObject(parent)
{
}

Cash::~Cash() = default;

void Cash::setVerNumber(const QString &version)
{
    m_verNumber = version;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current version number ") + version, QStringLiteral("Cash::setVerNumber"));
}

void Cash::setExecutableHash(const QString &hash)
{
    m_executableHash = hash;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current executableHash: %1").arg(hash),
               QStringLiteral("Cash::setExecutableHash"));
}

bool Cash::init(const QString &firstFile, const QString &secondFile, const QString &thirdFile)
{
    ConfigFile config(QStringLiteral("Windows-1251"));
    bool loaded = config.init(firstFile);
    if (!secondFile.isEmpty())
        loaded = config.init(secondFile) && loaded;
    if (!thirdFile.isEmpty())
        loaded = config.init(thirdFile) && loaded;

    const QString cash = QStringLiteral("CASH");
    // First, so the rest of the pass is logged at the configured level.
    // Clamped in 64 bits: a huge value must not wrap into a valid level.
    LogWriter::setLevel(int(qBound<qint64>(LOG_OFF, config.getInt(cash, QStringLiteral("LogLevel"), LOG_DEBG), LOG_DEBG)));
    m_cashNumber = int(config.getInt(cash, QStringLiteral("Number"), 1));

    CashCurrency::setFormat(config.getString(cash, QStringLiteral("CurrencyFormat"), QStringLiteral("%1.%2")));
    setRoundMethod(config.getString(cash, QStringLiteral("RoundMethod"), QStringLiteral("ROUND_45")));
    CashQuantity::setFormat(config.getString(cash, QStringLiteral("QuantityFormat"), QStringLiteral("%1.%2")));
    m_cashMode = screenMode(config.getString(cash, QStringLiteral("CashMode"), QStringLiteral("USUAL_SCREEN")));

    config.dumpToFile(QStringLiteral("current.ini"));
    return loaded;
}

void Cash::setArifmetikaWidget(QWidget *widget)
{
    m_arifmetikaWidget = widget;
}

void Cash::setManzanaWidget(QWidget *widget)
{
    m_manzanaWidget = widget;
}

void Cash::setLoyaltyWidget(QWidget *widget)
{
    m_loyaltyWidget = widget;
}

void Cash::setLoymaxWidget(QWidget *widget)
{
    m_loymaxWidget = widget;
}

void Cash::setSupraWidget(QWidget *widget)
{
    m_supraWidget = widget;
}

void Cash::externalAuth(const QString &argument)
{
    const QString token = argument.mid(5);
    // No cashier table is loaded yet, so no token matches.
    const bool loggedIn = false;
    Q_UNUSED(token)
    if (!loggedIn) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("External auth failed."), QStringLiteral("Cash::externalAuth"));
        showExternalAuthErrorMessage();
    }
}

void Cash::showExternalAuthErrorMessage()
{
    logMessage(kCategory, LOG_CRIT, QStringLiteral("Ошибка внешней авторизации."),
               QStringLiteral("Cash::showExternalAuthErrorMessage"));
}

void Cash::referenceSearch(const QString &text)
{
    Q_UNUSED(text)
}

void Cash::slotRestrictionAnswer(bool accepted, const QString &text)
{
    Q_UNUSED(accepted)
    Q_UNUSED(text)
}

void Cash::closeApplication()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Application exit"), QStringLiteral("Cash::closeApplication"));
    QCoreApplication::quit();
}

void Cash::attachMainWidget(CashControllerWindow *mainWidget)
{
    m_mainWidget = mainWidget;
}

bool Cash::hasOperatorRights()
{
    return m_rights != 0;
}

bool Cash::checkOperationRights(int operation)
{
    // No table of guarded operations is loaded yet: nothing guarded is allowed.
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("Вы не имеете полномочий для выполнения данной операции (%1)").arg(operation),
               QStringLiteral("Cash::checkOperationRights"));
    return false;
}

bool Cash::checkNoOpenDocument(int operation)
{
    Q_UNUSED(operation)
    return true; // no receipt is held yet, so none is open
}

bool Cash::canChequeClose()
{
    return false; // no receipt and no printer link yet
}

bool Cash::isCardPaymentInProcess()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("payment NOT inProcess"), QStringLiteral("Cash::isCardPaymentInProcess"));
    return false;
}

bool Cash::checkFiscalReportAllowed()
{
    return checkOperationRights(8);
}

void Cash::logOut()
{
    logMessage(kCategory, LOG_DEBG, m_cashierName, QStringLiteral("Cash::logOut"));
    m_rights = 0;
    m_cashierName.clear();
    resetEmptyReceiptView();
}

void Cash::enableScanner()
{
    m_scannerEnabled = true;
}

void Cash::disableScanner()
{
    m_scannerEnabled = false;
}

// The receipt, its views, the customer display, the printer totals, the goods
// reference and the modules are not held yet; their hooks have nothing to do.

void Cash::resetEmptyReceiptView() {}

void Cash::showCustomerDisplayText(const QString &text, bool centre)
{
    Q_UNUSED(text)
    Q_UNUSED(centre)
}

void Cash::clearCashTotalsCache() {}

void Cash::resetPaymentEntry(const QString &text)
{
    Q_UNUSED(text)
}

void Cash::startLoyaltyForReceipt() {}

int Cash::chequeItemCount()
{
    return 0;
}

void Cash::showTotalOnCustomerDisplay() {}

void Cash::initReference() {}

void Cash::prepareCashOut() {}

void Cash::prepareReports() {}

void Cash::enableArifmetikaLogin(bool enable)
{
    Q_UNUSED(enable)
}

void Cash::finishReference() {}

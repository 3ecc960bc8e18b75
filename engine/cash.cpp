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
    LogWriter::setLevel(int(config.getInt(cash, QStringLiteral("LogLevel"), LOG_DEBG)));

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

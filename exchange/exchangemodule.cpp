#include "exchange/exchangemodule.h"

#include "core/logwriter.h"

namespace exchange {

namespace {
const QString kCategory = QStringLiteral("exchange");
} // namespace

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setPlatformVersion(int major, int minor, int build, int revision)
{
    m_platformVersion = QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}

void Module::setMaxSyncInterval(int seconds)
{
    m_maxSyncInterval = seconds > 43200 ? 7200 : seconds;
}

bool Module::startListen()
{
    logMessage(kCategory, LOG_WARN, QStringLiteral("the back-office exchange is not available in this build"),
               QStringLiteral("exchange::Module::startListen"));
    return false;
}

void Module::stop() {}

void Module::setDataFilename(const QString &filename, int dataType)
{
    if (dataType >= 0 && dataType <= 3)
        m_dataFiles[dataType] = filename;
}

QString Module::notReadyText()
{
    return QStringLiteral("невозможно отправить запрос, т.к. модуль обмена не готов к работе.");
}

void Module::requestAlcoholMarkLock(const QString &mark)
{
    Q_UNUSED(mark)
    emit signalAlcoholMarkLockReceived(false, notReadyText());
}

void Module::requestMaxAgeVerification(const QString &id)
{
    Q_UNUSED(id)
    emit signalMAXAgeVeridicationReceived(false);
}

} // namespace exchange

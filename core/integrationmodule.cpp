#include "core/integrationmodule.h"

#include "core/logwriter.h"

IntegrationModule::IntegrationModule(const QString &logCategory, const QString &className, QObject *parent,
                                     const QString &kind)
    : QObject(parent),
      m_logCategory(logCategory),
      m_className(className),
      m_kind(kind)
{
}

void IntegrationModule::setModuleEnabled(bool enabled)
{
    if (m_available)
        m_enabled = enabled;
    else if (enabled)
        logNotAvailable("setModuleEnabled");
}

void IntegrationModule::logNotAvailable(const char *function) const
{
    logMessage(m_logCategory, LOG_WARN, QStringLiteral("%1 is not available in this build").arg(m_kind),
               m_className + QStringLiteral("::") + QLatin1String(function));
}

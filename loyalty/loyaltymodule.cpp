#include "loyalty/loyaltymodule.h"

#include "core/logwriter.h"

namespace loyalty {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("loyalty"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("loyalty::Module::setModuleEnabled"));
}

} // namespace loyalty

#include "loymax/loymaxmodule.h"

#include "core/logwriter.h"

namespace loymax {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("loymax"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("loymax::Module::setModuleEnabled"));
}

bool Module::requestDiscount()
{
    logMessage(QStringLiteral("loymax"), LOG_WARN, QStringLiteral("module is not available in this build"),
               QStringLiteral("loymax::Module::requestDiscount"));
    return false;
}

} // namespace loymax

#include "supra/supramodule.h"

#include "core/logwriter.h"

namespace supra {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("supra"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("supra::Module::setModuleEnabled"));
}

} // namespace supra

#include "manzana/manzanamodule.h"

#include "core/logwriter.h"

namespace manzana {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("manzana"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("manzana::Module::setModuleEnabled"));
}

} // namespace manzana

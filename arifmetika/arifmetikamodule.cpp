#include "arifmetika/arifmetikamodule.h"

#include "core/logwriter.h"

namespace arifmetika {

Module::Module(QObject *parent)
    : QObject(parent)
{
}

void Module::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("arifmetika"), LOG_WARN, QStringLiteral("module is not available in this build"),
                   QStringLiteral("arifmetika::Module::setModuleEnabled"));
}

} // namespace arifmetika

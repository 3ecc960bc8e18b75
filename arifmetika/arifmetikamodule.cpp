#include "arifmetika/arifmetikamodule.h"

#include "core/logwriter.h"
#include "receipt/receiptitem.h"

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

void Module::removePaymentOfItem(const ReceiptItem &item)
{
    logMessage(QStringLiteral("arifmetika"), LOG_WARN,
               QStringLiteral("no service payment held for the line %1").arg(item.barcode),
               QStringLiteral("arifmetika::Module::removePaymentOfItem"));
}

} // namespace arifmetika

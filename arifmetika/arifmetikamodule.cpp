#include "arifmetika/arifmetikamodule.h"

#include "core/logwriter.h"
#include "receipt/receiptitem.h"

namespace arifmetika {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("arifmetika"), QStringLiteral("arifmetika::Module"), parent)
{
}

void Module::removePaymentOfItem(const ReceiptItem &item)
{
    logMessage(QStringLiteral("arifmetika"), LOG_WARN,
               QStringLiteral("no service payment held for the line %1").arg(item.barcode),
               QStringLiteral("arifmetika::Module::removePaymentOfItem"));
}

} // namespace arifmetika

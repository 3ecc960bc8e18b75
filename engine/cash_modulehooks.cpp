// The one place the integration modules' adapters join the shared hooks,
// in the engine's module order.

#include "engine/cash.h"

void Cash::composeModuleHooks()
{
    moduleHooks_.add(servicePaymentSteps_.hookAdapter());
    moduleHooks_.add(manzanaSteps_.hookAdapter());
    moduleHooks_.add(loyaltySteps_.hookAdapter());
    moduleHooks_.add(loymaxSteps_.hookAdapter());
    moduleHooks_.add(supraSteps_.hookAdapter());
    moduleHooks_.add(egaisSteps_.hookAdapter());
    moduleHooks_.add(velmoraSteps_.hookAdapter());
}

#include "loyalty/loyaltymodule.h"

namespace loyalty {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("loyalty"), QStringLiteral("loyalty::Module"), parent)
{
}

} // namespace loyalty

#include "loymax/loymaxmodule.h"

namespace loymax {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("loymax"), QStringLiteral("loymax::Module"), parent)
{
}

bool Module::requestDiscount()
{
    logNotAvailable("requestDiscount");
    return false;
}

} // namespace loymax

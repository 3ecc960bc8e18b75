#include "manzana/manzanamodule.h"

namespace manzana {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("manzana"), QStringLiteral("manzana::Module"), parent)
{
}

} // namespace manzana

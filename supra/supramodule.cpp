#include "supra/supramodule.h"

namespace supra {

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("supra"), QStringLiteral("supra::Module"), parent)
{
}

} // namespace supra

#include "core/referenceoptions.h"

// Q_INIT_RESOURCE may not stand inside a namespace.
static void registerCoreResources()
{
    Q_INIT_RESOURCE(core);
}

QString referenceOptionsResource()
{
    static const bool registered = (registerCoreResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/resources/ReferenceOptions.xml");
}

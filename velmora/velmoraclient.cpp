#include "velmora/velmoraclient.h"

#include "core/logwriter.h"

VelmoraClient::VelmoraClient(QObject *parent)
    : QObject(parent)
{
}

void VelmoraClient::setModuleEnabled(bool enabled)
{
    if (enabled)
        logMessage(QStringLiteral("Velmora"), LOG_WARN, QStringLiteral("client is not available in this build"),
                   QStringLiteral("VelmoraClient::setModuleEnabled"));
}

bool VelmoraClient::sendDocument(const QString &xml)
{
    Q_UNUSED(xml)
    // The client is always off in this build: nothing is sent.
    return false;
}

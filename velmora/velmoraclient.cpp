#include "velmora/velmoraclient.h"

VelmoraClient::VelmoraClient(QObject *parent)
    : IntegrationModule(QStringLiteral("Velmora"), QStringLiteral("VelmoraClient"), parent, QStringLiteral("client"))
{
}

bool VelmoraClient::sendDocument(const QString &xml)
{
    Q_UNUSED(xml)
    // The client is always off in this build: nothing is sent.
    return false;
}

bool VelmoraClient::sendCardsRequest()
{
    logNotAvailable("sendCardsRequest");
    return false;
}

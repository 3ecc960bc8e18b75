#pragma once

#include "core/integrationmodule.h"

#include <QObject>
#include <QString>

// The Velmora card web-service client; in its least form it is always off.
class VelmoraClient : public IntegrationModule
{
    Q_OBJECT

public:
    explicit VelmoraClient(QObject *parent = nullptr);

    void resetExchangeStatus() { m_exchangeStatus = 0; }
    int exchangeStatus() const { return m_exchangeStatus; }
    // Sends a document's XML text to the service; false when it was not
    // handed over (always, while the client is off).
    bool sendDocument(const QString &xml);
    // Posts the card lookup for the receipt; false when not sent.
    bool sendCardsRequest();
    // The text of the last exchange's result, for the close screen.
    QString resultText() const { return m_resultText; }

signals:
    // Raised once the client works.
    void requestCardsFinished();
    void sendDocumentFinished();

private:
    int m_exchangeStatus = 0;
    QString m_resultText;
};

#pragma once

#include "engine/modulehooks.h"

#include <QString>

class ConfigFile;
class Receipt;
class VelmoraClient;

// The engine's side of the Velmora card service: the receipt documents it
// is sent and the exchange status a receipt's end resets.
class VelmoraSteps
{
public:
    VelmoraSteps(Receipt &receipt, VelmoraClient &velmora);

    // The service's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

private:
    Receipt &receipt_;
    VelmoraClient &velmora_;
    // The document being stored, as the service is sent it.
    QString documentXml_;
};

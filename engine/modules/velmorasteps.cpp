/*
 * Ties the Velmora client to the desk: start-up settings configure it, and a hook adapter links it
 * to the cash window and to the receipt's life. A receipt document is turned into XML before it is
 * stored and sent only after the store reports success, with documentXml_ carrying the text
 * between the two hooks.
 */
#include "engine/modules/velmorasteps.h"

#include "core/configfile.h"
#include "engine/cashwindow.h"
#include "engine/settingsread.h"
#include "receipt/receipt.h"
#include "reportsystem/receiptdocument.h"
#include "velmora/velmoraclient.h"

VelmoraSteps::VelmoraSteps(Receipt &receipt, VelmoraClient &velmora) : receipt_(receipt), velmora_(velmora) {}

bool VelmoraSteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("VELMORA"), velmora_);
}

void VelmoraSteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("VELMORA");
    VelmoraClient &velmora = velmora_;
    // Without a scheme ("https://host") the default reaches nothing.
    velmora.setUrl(config.getString(section, QStringLiteral("URL"), QStringLiteral("localhost")));
    velmora.setCardSource(&receipt_);
    velmora.setUserName(config.getString(section, QStringLiteral("Username"), QString()));
    velmora.setPassword(config.getString(section, QStringLiteral("Password"), QString()));
    // Sent last, because the request needs the address and credentials set above.
    velmora.sendTokenRequest();
}

ModuleHooks::Adapter VelmoraSteps::hookAdapter()
{
    // The hooks hold this pointer, and two of them hold this object too, so both must outlive the
    // adapter.
    VelmoraClient *velmora = &velmora_;
    ModuleHooks::Adapter v(ModuleHooks::Module::Velmora);
    v.connectWindow = [velmora](CashWindow &w) {
        w.setVelmoraClient(velmora);
        QObject::connect(velmora, &VelmoraClient::requestCardsFinished, &w, &CashWindow::velmoraRequestFinished);
        QObject::connect(velmora, &VelmoraClient::sendDocumentFinished, &w, &CashWindow::velmoraSendDocumentFinished);
    };
    v.receiptEndedThisRun = [velmora] { velmora->resetExchangeStatus(); };
    // Taken before the store owns the document, sent once it is stored.
    v.fillDocument = [this, velmora](ReceiptDocument &document) {
        documentXml_ = velmora->isEnabled() ? document.toXmlString() : QString();
    };
    v.documentStored = [this, velmora] {
        if (velmora->isEnabled())
            velmora->sendDocument(documentXml_);
        // Cleared even when nothing was sent, so this text cannot go out with a later document.
        documentXml_.clear();
    };
    return v;
}

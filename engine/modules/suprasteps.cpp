#include "engine/modules/suprasteps.h"

#include "core/cashcontroller.h"
#include "core/cashstateid.h"
#include "core/configfile.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/registration.h"
#include "engine/settingsread.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/receipt.h"
#include "supra/supramodule.h"

#include <QCoreApplication>
#include <QHostAddress>

SupraSteps::SupraSteps(DeskFrame &frame, Receipt &receipt, supra::Module &supra,
                       Registration &registration, ModuleHooks &hooks)
    : frame_(frame), receipt_(receipt), supra_(supra), registration_(registration), hooks_(hooks)
{
}

bool SupraSteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("SUPRA"), supra_);
}

void SupraSteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("SUPRA");
    supra::Module &supra = supra_;
    supra.setAddress(QHostAddress(config.getString(section, QStringLiteral("Address"), QString())));
    supra.setPort(settingsread::readPort(config, section, QStringLiteral("Port"), 0));
    supra.setTimeout(settingsread::toInt(config.getInt(section, QStringLiteral("Timeout"), 10000)));
    supra.setPosCode(config.getString(section, QStringLiteral("PosCode"), QString()));
    // Before the storage: a payment made before a restart comes back from it.
    hooks_.connectResults(ModuleHooks::Module::Supra);
    receipt_.setSupraSlipHeading(QCoreApplication::translate("Cash", "SUPRA"));
    supra.setStoragePath(
        config.getString(section, QStringLiteral("StoragePath"), QStringLiteral("%1/storage/supra").arg(QStringLiteral("."))),
        receipt_.itemCount() > 0 ? receipt_.receiptUuid() : QString(), receipt_.closeRecord());
}

ModuleHooks::Adapter SupraSteps::hookAdapter()
{
    supra::Module *supra = &supra_;
    DeskFrame *desk = &frame_;
    ModuleHooks::Adapter s(ModuleHooks::Module::Supra);
    s.connectResults = [this, supra, desk] {
        if (!supra->isEnabled())
            return;
        QObject::connect(supra, &supra::Module::signalFinishPayment, supra,
                         [this](const Currency &value) { setPayment(value); });
        QObject::connect(supra, &supra::Module::signalSetChequeText, supra,
                         [this](const QString &text) { setChequeText(text); });
        QObject::connect(supra, &supra::Module::signalWriteError, supra,
                         [desk](const QString &path) { desk->showWriteErrorMessage(path); });
        // Shown, not logged: the text carries the payment's authorization
        // code, and the module has logged the failure without it.
        QObject::connect(supra, &supra::Module::signalShowMessage, supra, [desk](const QString &text) {
            if (desk->hasWindow())
                desk->showStandardMessage(QStringLiteral("Внимание"), text);
        });
    };
    s.connectWindow = [this, supra, desk](CashWindow &w) {
        if (!supra->isEnabled())
            return;
        w.addSupraScreen();
        QObject::connect(&w, &CashWindow::signalSupra, supra, [this] { start(); });
        QObject::connect(supra, &supra::Module::signalFinishProcess, &w, &CashWindow::slotSupraCancel);
        const QString notice = supra->restartNotice();
        if (!notice.isEmpty())
            desk->showMessageBox(QStringLiteral("Внимание"), notice, 2,
                                 {{1, false}, {2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}},
                                 [supra](bool) { supra->restartNoticeSeen(); });
    };
    s.startReceipt = [supra] {
        if (supra->isEnabled())
            supra->reset();
    };
    // After a failed close the open receipt keeps its payment: a later void
    // refunds it and no second payment starts.
    s.endReceipt = [supra](bool ok) {
        if (ok && supra->isEnabled())
            supra->reset();
    };
    s.dropReceipt = [supra] {
        if (supra->dataSourceFlag())
            supra->rollbackOperation();
    };
    s.refuseLine = [this, supra](bool checkLoyalty) {
        ModuleHooks::LineRefusal refusal;
        if (receipt_.itemCount() > 0 && checkLoyalty && supra->isEnabled() && supra->hasCommittedOperations())
            refusal.text = "Attempt to add product after committing supra operations";
        return refusal;
    };
    s.cardRead = [supra](int screen, const QString &card) {
        if (supra->isEnabled() && screen == FSM_SUPRA)
            supra->slotCard(card);
    };
    // A refund starts without the payment of the last receipt.
    s.refundLinesLoaded = [supra](DocQueryController &) {
        if (supra->isEnabled())
            supra->reset();
    };
    return s;
}

void SupraSteps::start()
{
    if (receipt_.itemCount() == 0 || supra_.dataSourceFlag())
        return;
    supra_.setSumm(receipt_.receiptTotal(0));
    supra_.setReceiptId(receipt_.receiptUuid());
    frame_.window().processEvent(CashController::CE_SUPRA);
}

void SupraSteps::setPayment(const CashCurrency &value)
{
    receipt_.setSupraPayment(value);
    receipt_.processDiscount(false, false);
    registration_.refreshChequeView();
}

void SupraSteps::setChequeText(const QString &text)
{
    receipt_.setSupraChequeText(text);
}

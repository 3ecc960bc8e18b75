// The integration modules' adapters of the shared hooks, in the engine's
// module order.

#include "engine/cash.h"

#include "core/logwriter.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"

void Cash::composeModuleHooks()
{
    Cash *c = this;
    DeskFrame *desk = &frame_;
    arifmetika::Module *arifmetika = &arifmetika_;
    manzana::Module *manzana = &manzana_;
    loymax::Module *loymax = &loymax_;
    supra::Module *supra = &supra_;
    egais::Module *egais = &egais_;
    VelmoraClient *velmora = &velmora_;

    ModuleHooks::Adapter a{"arifmetika", {}, {}, {}, {}, {}};
    a.connectResults = [=] {
        if (!arifmetika->isEnabled())
            return;
        QObject::connect(arifmetika, &arifmetika::Module::terminalInfoUpdated, c, &Cash::slotUpdatedTerminalInfo);
        QObject::connect(arifmetika, &arifmetika::Module::registerPayment, c, &Cash::registerServicePayment);
        QObject::connect(arifmetika, &arifmetika::Module::signalPaymentRemoved, c, &Cash::removeServicePayment);
        QObject::connect(arifmetika, &arifmetika::Module::startSlipPrint, c, &Cash::startPrintArifmetikaSlip);
        QObject::connect(&arifmetika->storage(), &arifmetika::Storage::signalWriteError, c,
                         &Cash::slotWriteErrorMessage);
        c->resolveServicePaymentsAfterTerminalReply();
    };
    a.connectWindow = [=](CashWindow &w) {
        if (!arifmetika->isEnabled()) {
            // Lines a run with the module on left in the receipt have no
            // payments here: sold, they would never be committed.
            if (c->receipt_->removeServicePaymentItems()) {
                logMessage(QStringLiteral("Cash"), LOG_WARN,
                           QStringLiteral("service payment lines of the restored receipt removed: the module is off"),
                           QStringLiteral("ModuleHooks::connectWindow"));
                c->clearForcedServicePaymentType();
                desk->refreshChequeView();
            }
            return;
        }
        w.addArifmetikaScreen();
        QObject::connect(arifmetika, &arifmetika::Module::signalCloseCheque, c, &Cash::slotCloseArifmetikaCheque);
        QObject::connect(arifmetika, &arifmetika::Module::signalRefund, c, &Cash::slotServiceRefund);
        QObject::connect(arifmetika, &arifmetika::Module::signalFinishProcess, &w,
                         &CashWindow::slotFinishArifmetikaProcess);
        c->matchRestoredServiceLines();
    };
    a.endReceipt = [=](bool ok) {
        if (!arifmetika->isEnabled())
            return;
        if (!ok) {
            // The close failed: the lines stay, and so does the need to ask.
            arifmetika->clearStateReceived();
        } else {
            QStringList serviceLines;
            for (const ReceiptItem &item : c->receipt_->items())
                if (item.section == 2)
                    serviceLines.append(item.goods.name);
            const int operation = c->chequeOperation();
            if (!serviceLines.isEmpty()) {
                // Only a payment whose own return line was printed is settled.
                arifmetika->clearRefundedPayments(serviceLines);
                if (operation != OT_RETURN && operation != OT_RETURN_CORRECTION)
                    arifmetika->markPaymentsRegistered();
            }
        }
        arifmetika->onPaymentRegistered(ok);
    };
    a.dropReceipt = [=] {
        if (arifmetika->isEnabled())
            arifmetika->clearPayments();
    };
    // Sold: the payments the completed close carried are asked about now
    // (the service may have committed them while the desk was down), marked
    // sold first: a stop after the modules were noted as told, before their
    // mark reached the file, leaves them unmarked, and the device's count
    // says they were sold. Not sold: the receipt stays open, and its service
    // lines keep their payments for the next close when the two match.
    // Payments of earlier receipts waited for this answer either way.
    a.settleInterruptedClose = [=](bool sold) {
        if (!arifmetika->isEnabled())
            return;
        if (sold)
            arifmetika->markPaymentsRegistered();
        else
            c->matchRestoredServiceLines();
        c->resolveRegisteredServicePayments();
    };
    moduleHooks_.add(a);

    ModuleHooks::Adapter m{"manzana", {}, {}, {}, {}, {}};
    m.connectResults = [=] {
        if (!manzana->isEnabled())
            return;
        QObject::connect(manzana, &manzana::Module::signalCommitBonusAmount, c, &Cash::slotCommitBonusAmount);
        QObject::connect(manzana, &manzana::Module::signalWriteError, c, &Cash::slotWriteErrorMessage);
    };
    m.connectWindow = [=](CashWindow &w) {
        if (!manzana->isEnabled())
            return;
        w.addManzanaScreen();
        QObject::connect(manzana, &manzana::Module::signalFinishProcess, &w, &CashWindow::slotFinishManzanaProcess);
    };
    m.endReceipt = [=](bool ok) {
        if (!manzana->isEnabled())
            return;
        manzana->finishReceipt(ok);
        if (ok) {
            manzana->resetSession();
            manzana->clearCoupons();
        }
    };
    m.dropReceipt = [=] {
        if (manzana->dataSourceFlag())
            manzana->rollbackFiscalCheque();
        if (manzana->isEnabled()) {
            manzana->resetSession();
            manzana->clearCoupons();
        }
    };
    moduleHooks_.add(m);

    moduleHooks_.add(loyaltySteps_.hookAdapter());

    ModuleHooks::Adapter x{"loymax", {}, {}, {}, {}, {}};
    x.connectResults = [=] {
        if (!loymax->isEnabled())
            return;
        QObject::connect(loymax, &loymax::Module::signalFinishDirectDiscount, c, &Cash::slotSetLoymaxDiscount);
        QObject::connect(loymax, &loymax::Module::signalFinishPayment, c, &Cash::slotSetLoymaxPayment);
        QObject::connect(loymax, &loymax::Module::signalFinishRefund, c, &Cash::slotSetLoymaxRefund);
        QObject::connect(loymax, &loymax::Module::signalSetChequeText, c, &Cash::slotSetLoymaxChequeText);
        QObject::connect(loymax, &loymax::Module::signalCloseCheque, c, &Cash::slotLoymaxCloseCheque);
        QObject::connect(loymax, &loymax::Module::signalWriteError, c, &Cash::slotWriteErrorMessage);
    };
    x.connectWindow = [=](CashWindow &w) {
        if (!loymax->isEnabled())
            return;
        w.addLoymaxScreen();
        QObject::connect(loymax, &loymax::Module::signalFinishProcess, &w, &CashWindow::slotLoymaxCancel);
    };
    x.startReceipt = [=] {
        if (loymax->isEnabled())
            loymax->reset();
    };
    // Only a receipt the printer ended has its operations confirmed; the
    // documents then carry the service's transaction ids.
    x.endReceipt = [=](bool ok) {
        if (!loymax->isEnabled() || !ok)
            return;
        if (loymax->hasDataSourceItems()) {
            loymax->confirmOperations();
            c->receipt_->setLoymaxPurchaseIds(qint64(loymax->paymentTransactionId()),
                                              qint64(loymax->discountTransactionId()));
        }
        loymax->reset();
    };
    x.dropReceipt = [=] {
        if (loymax->hasDataSourceItems())
            loymax->cancelOperations();
        if (loymax->isEnabled())
            loymax->reset();
    };
    moduleHooks_.add(x);

    ModuleHooks::Adapter s{"supra", {}, {}, {}, {}, {}};
    s.connectResults = [=] {
        if (!supra->isEnabled())
            return;
        QObject::connect(supra, &supra::Module::signalFinishPayment, c, &Cash::slotSetSupraPayment);
        QObject::connect(supra, &supra::Module::signalSetChequeText, c, &Cash::slotSetSupraChequeText);
        QObject::connect(supra, &supra::Module::signalWriteError, c, &Cash::slotWriteErrorMessage);
        // Shown, not logged: the text carries the payment's authorization
        // code, and the module has logged the failure without it.
        QObject::connect(supra, &supra::Module::signalShowMessage, c, [desk](const QString &text) {
            if (desk->hasWindow())
                desk->showStandardMessage(QStringLiteral("Внимание"), text);
        });
    };
    s.connectWindow = [=](CashWindow &w) {
        if (!supra->isEnabled())
            return;
        w.addSupraScreen();
        QObject::connect(&w, &CashWindow::signalSupra, c, &Cash::slotStartSupra);
        QObject::connect(supra, &supra::Module::signalFinishProcess, &w, &CashWindow::slotSupraCancel);
        const QString notice = supra->takeRestartNotice();
        if (!notice.isEmpty())
            desk->showStandardMessage(QStringLiteral("Внимание"), notice);
    };
    s.startReceipt = [=] {
        if (supra->isEnabled())
            supra->reset();
    };
    // After a failed close the open receipt keeps its payment: a later void
    // refunds it and no second payment starts.
    s.endReceipt = [=](bool ok) {
        if (ok && supra->isEnabled())
            supra->reset();
    };
    s.dropReceipt = [=] {
        if (supra->dataSourceFlag())
            supra->rollbackOperation();
    };
    moduleHooks_.add(s);

    // The EGAIS answers reach the window whether or not the module is on.
    ModuleHooks::Adapter e{"egais", {}, {}, {}, {}, {}};
    e.connectWindow = [=](CashWindow &w) {
        w.setEgaisModule(egais);
        QObject::connect(egais, &egais::Module::signalDocumentReplyParsed, &w,
                         &CashWindow::slotEgaisDocumentRequestFinished);
        QObject::connect(egais, &egais::Module::signalCancelReplyParsed, &w,
                         &CashWindow::slotEgaisCancelRequestFinished);
    };
    // Only the alcohol marks of a receipt that ended are fixed.
    e.endReceipt = [=](bool ok) {
        if (ok)
            c->fixAlcoholMarks(true);
    };
    moduleHooks_.add(e);

    ModuleHooks::Adapter v{"velmora", {}, {}, {}, {}, {}};
    v.connectWindow = [=](CashWindow &w) {
        w.setVelmoraClient(velmora);
        QObject::connect(velmora, &VelmoraClient::requestCardsFinished, &w, &CashWindow::velmoraRequestFinished);
        QObject::connect(velmora, &VelmoraClient::sendDocumentFinished, &w, &CashWindow::velmoraSendDocumentFinished);
    };
    moduleHooks_.add(v);
}

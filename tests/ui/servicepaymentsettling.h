#pragma once

// Drives a whole desk, as a cashier would, until its service payments are
// settled: logs in, confirms the messages of the service-payment dialogue
// and of the engine, and closes every receipt of return lines the desk
// prepares for them. A test's own desk and a child desk a test starts use
// it alike. Header only: the includer links the engine and the screens.

#include "arifmetika/arifmetikamodule.h"
#include "arifmetika/mainwidget.h"
#include "core/cashstateid.h"
#include "engine/cash.h"
#include "fiscal/fiscalprinter.h"
#include "reportsystem/documentstorage.h"
#include "receipt/receipt.h"
#include "ui/cashmainwidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThreadPool>

#include <functional>

namespace servicesettling {

inline void spin()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline bool printerIdle(Cash &cash)
{
    FiscalPrinter &printer = cash.fiscalPrinter();
    return !printer.isBusy() && !printer.isReadinessRunning() && !printer.isConditionalRunning();
}

inline bool onlyServiceLines(const Receipt &receipt)
{
    if (receipt.items().isEmpty())
        return false;
    for (const ReceiptItem &item : receipt.items())
        if (item.section != 2)
            return false;
    return true;
}

// beforeClose runs as the cashier closes each receipt of return lines (the
// moment a kill test arms its counter). False, with why, when the payments
// are not settled within ms.
inline bool settle(Cash &cash, CashMainWidget &window, const std::function<void()> &beforeClose, QString *why,
                   int ms = 30000)
{
    arifmetika::Module &module = cash.arifmetikaModule();
    QElapsedTimer clock;
    clock.start();
    int closedAt = -1; // the document count when a close was started
    qint64 clickedAt = 0;
    while (clock.elapsed() < ms) {
        spin();
        const int screen = window.controller()->getStateId();
        const arifmetika::StateId dialogue = module.controller().currentStateId();
        if (!printerIdle(cash))
            continue;
        if (screen == FSM_LOGIN) {
            window.tryLogin(QStringLiteral("123456"));
        } else if (dialogue == arifmetika::STATE_MESSAGE) {
            emit window.arifmetikaWidget()->messagePage()->signalAffirm();
        } else if (screen == FSM_MESSAGE) {
            window.messageExitRequest();
        } else if (screen == FSM_SALERETCLOSE && (closedAt < 0 || clock.elapsed() - clickedAt > 2000)) {
            // Pressed again when the first press found the screen not ready.
            if (closedAt < 0) {
                closedAt = cash.docStorage().documentCount();
                if (beforeClose)
                    beforeClose();
            }
            if (cash.docStorage().documentCount() > closedAt) {
                window.cancelActionSlot();
                continue;
            }
            clickedAt = clock.elapsed();
            window.saleRetCloseRecScreen()->totalButton()->click();
        } else if (screen == FSM_SALERETCLOSE || screen == FSM_CLOSECHEQUE) {
            // The closed receipt's screen waits for the cashier to leave it.
            if (closedAt >= 0 && cash.docStorage().documentCount() > closedAt)
                window.cancelActionSlot();
        } else if (screen == FSM_CHEQUE && dialogue == arifmetika::STATE_PASSIVE) {
            closedAt = -1;
            if (cash.receipt() && onlyServiceLines(*cash.receipt()))
                window.subtotalActionSlot();
            else if (module.payments().isEmpty() && cash.receipt() && cash.receipt()->itemCount() == 0)
                return true;
        }
    }
    if (why)
        *why = QStringLiteral("not settled: screen %1, dialogue %2, %3 payments, %4 lines")
                   .arg(window.controller()->getStateId())
                   .arg(int(module.controller().currentStateId()))
                   .arg(module.payments().size())
                   .arg(cash.receipt() ? cash.receipt()->itemCount() : -1);
    return false;
}

} // namespace servicesettling

// The desk's bank-card session: the operation, its approval and its slips.

#include "engine/cardsession.h"

#include "cardpayment/cardpayment.h"
#include "cardpayment/scrnparams.h"
#include "core/configfile.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/salestate.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

#include <QObject>
#include <QTimer>

namespace {

const QString kCategory = QStringLiteral("Cash");

} // namespace

CardSession::CardSession(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt,
                         FiscalPrinter &fiscalPrinter, CardPayment &cardPayment)
    : engine_(engine), frame_(frame), sale_(sale), receipt_(receipt), fiscalPrinter_(fiscalPrinter),
      cardPayment_(cardPayment)
{
}

bool CardSession::cardOperationRuns() const { return cardPayment_.inProcess(); }

const char *CardSession::operationRunsText()
{
    return "Невозможно именить чек во время проведения платежа. Дождитесь завершения работы банковского терминала.";
}

bool CardSession::refuseWhileCardOperationRuns()
{
    if (!cardOperationRuns())
        return false;
    const QString text = QString::fromUtf8(operationRunsText());
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::refuseWhileCardOperationRuns"));
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 2, {{1, false}, {2, true, QStringLiteral("Отмена")}});
    return true;
}

bool CardSession::printCardSlips(const QStringList &slips, bool intoReceipt, Continuation then)
{
    const QString source = QStringLiteral("Cash::startPrintCardSlip");
    const int queuedBefore = fiscalPrinter_.taskCount();
    if (!receipt_.printSlips(&fiscalPrinter_, slips, !intoReceipt)) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    afterSlips_ = std::move(then);
    sale_.setPrinterBusy(true);
    if (fiscalPrinter_.taskCount() == queuedBefore) {
        // Nothing goes to paper (the slip went into the receipt, or held no
        // line), so no end of printing will come: the operation goes on as
        // if the slips had printed, once the engine has finished the step
        // that asked for them.
        logMessage(kCategory, LOG_INFO, QStringLiteral("no slip to print"), source);
        QTimer::singleShot(0, &engine_, [this] { slipsPrinted(); });
        return true;
    }
    const bool listRunning =
        fiscalPrinter_.isBusy() || fiscalPrinter_.isReadinessRunning() || fiscalPrinter_.isConditionalRunning();
    if (nonFiscalDocRun_.start(PrinterRun::WhenReadyToPrint))
        return true;
    if (listRunning) {
        // The slips are printed at the end of the list that runs (after a Z
        // report, say); the operation ends with it.
        nonFiscalDocRun_.join();
        return true;
    }
    // The printer is not ready: the operation ends unprinted rather than
    // wait for an end that never comes.
    logMessage(kCategory, LOG_ERRR, QStringLiteral("slips not printed: the printer is not ready"), source);
    fiscalPrinter_.clearTasks();
    finishPrintNonFiscalDoc(0);
    return false;
}

CardSession::SlipsLeft CardSession::slipsToPrint(QStringList &slips)
{
    // An approval of this run: the current operation's slips.
    if (cardApprovedInReceipt_ || !receipt_.hasNonCashPayment())
        return cardPayment_.getReceipts(slips) && !slips.isEmpty() ? SlipsLeft::ToPrint : SlipsLeft::None;
    // Restored after a stop: no terminal is current; the receipt's card
    // type names the one that charged it.
    const PaymentSet approved = receipt_.approvedPayments();
    int terminal = 0;
    for (int type = 1; type < paymentTypeCount() && terminal == 0; ++type) {
        if (approved.amount(type).value() > 0)
            terminal = paymentTypeCode(type);
    }
    if (terminal == 0 || !cardPayment_.engineForCode(terminal))
        return SlipsLeft::None;
    if (cardPayment_.selectTerminal(terminal) && cardPayment_.getReceipts(slips) && !slips.isEmpty()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("slips kept from before the stop: %1").arg(slips.size()),
                   QStringLiteral("Cash::slipsToPrint"));
        return SlipsLeft::ToPrint;
    }
    return SlipsLeft::LostAtStop;
}

void CardSession::tellSlipLost()
{
    const QString uuid = receipt_.receiptUuid();
    if (slipLossTold_ == uuid)
        return;
    slipLossTold_ = uuid;
    const QString text = QStringLiteral("Слип операции по карте не напечатан: работа кассы была прервана после "
                                        "одобрения. Копию слипа можно напечатать на платежном терминале.");
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::tellSlipLost"));
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 0, {});
}

PrinterRun &CardSession::slipRun()
{
    // A slip printed so goes on as the terminal's operation does.
    afterSlips_ = nullptr;
    return nonFiscalDocRun_;
}

void CardSession::finishPrintNonFiscalDoc(int errors)
{
    Q_UNUSED(errors)
    const QString source = QStringLiteral("Cash::finishPrintNonFiscalDoc");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    nonFiscalDocRun_.drop();
    fiscalPrinter_.clearTasks();
    slipsPrinted();
}

void CardSession::slipsPrinted()
{
    if (cardOperationMode_ == MD_CLOSEDAY && fiscalPrinter_.restartAfterZ() && payJournalUploadOnZreport_) {
        // The terminal's day close came with the Z report: the device is
        // restarted now, while the cashier is told to wait for it.
        fiscalPrinter_.restartKKT();
        frame_.showMessageBox(QStringLiteral("Внимание!"),
                             QStringLiteral("ККТ будет перезагружен!\nДождитесь звукового сигнала об окончании "
                                            "перезагрузки!\nНЕ ПЕРЕЗАГРУЖАЙТЕ КАССУ!!!"),
                             2, {{2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}});
        // The device takes its time to come back: the rest follows once the
        // wait is over, the printer counting as busy meanwhile.
        sale_.setPrinterBusy(true);
        QTimer::singleShot(restartWaitMs_, &engine_, [this] {
            fiscalPrinter_.startTasks();
            endNonFiscalDoc();
        });
        return;
    }
    endNonFiscalDoc();
}

void CardSession::endNonFiscalDoc()
{
    const QString source = QStringLiteral("Cash::finishPrintNonFiscalDoc");
    // The slips are out: a service operation or a day close has nothing
    // else that would free the desk's keys.
    sale_.setPrinterBusy(false);
    frame_.window().setProgressRange(1, 0);
    frame_.window().setProgressValue(1);
    cardPayment_.slipPrintFinished();
    // Taken first: what follows may print slips of its own.
    const Continuation then = afterSlips_ ? std::move(afterSlips_) : operationEnd_;
    afterSlips_ = nullptr;
    if (then)
        then();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

void CardSession::showLateApproval(const QString &text)
{
    logMessage(kCategory, LOG_CRIT, text, QStringLiteral("Cash::showLateApproval"));
    frame_.showMessageBox(QStringLiteral("ВНИМАНИЕ"), text, 0, {});
}

bool CardSession::readCardTerminals(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    cardPayment_.init(config, sale_.cashNumber());
    if (cardPayment_.isEmpty()) {
        payJournalUploadOnZreport_ = false;
        return false;
    }
    qRegisterMetaType<ScrnParams>("ScrnParams");
    QObject::connect(&cardPayment_, &CardPayment::signalLateApproval, &engine_,
                     [this](const QString &text) { showLateApproval(text); });
    payJournalUploadOnZreport_ = config.getBool(cash, QStringLiteral("PayJournalUploadOnZreport"), true);
    return true;
}

#pragma once

#include "engine/printerrun.h"

#include <QString>
#include <QStringList>

#include <functional>

class CardPayment;
class ConfigFile;
class DeskFrame;
class FiscalPrinter;
class QObject;
class Receipt;
class SaleState;

// The bank-card session of the desk, below the areas: what the terminal
// operation the desk started is and on which terminal, whether one runs,
// whether this receipt's non-cash part was approved, and the printing of
// the terminal's slips. Every area that must not act while an operation
// runs asks it here.
class CardSession
{
public:
    // What the running terminal operation is.
    enum CardOperationMode { MD_PASSIVE = 0, MD_PAYMENT = 1, MD_REFUND = 2, MD_VOID = 3, MD_SERVICE = 4, MD_CLOSEDAY = 5 };
    // What follows once the slips are out.
    using Continuation = std::function<void()>;

    // engine: the context of the timers.
    CardSession(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                CardPayment &cardPayment);

    // --- the operation ---
    int cardOperationMode() const { return cardOperationMode_; }
    void setCardOperationMode(int mode) { cardOperationMode_ = mode; }
    // The terminal of the operation the desk started, recorded before it
    // starts, so the dialogue answers reach it.
    int cardTerminal() const { return cardTerminal_; }
    void setCardTerminal(int terminal) { cardTerminal_ = terminal; }
    // Does a card operation run: the one question the payments, the close,
    // the void, the exit and the screens ask (each engine's time limit ends it).
    bool cardOperationRuns() const;
    // While a card operation runs every other payment, the close, the void
    // and the exit are refused with the cashier told why: true when refused.
    bool refuseWhileCardOperationRuns();
    // The refusal's text, for a check that shows it its own way.
    static const char *operationRunsText();

    // --- this receipt's approval ---
    bool cardApprovedInReceipt() const { return cardApprovedInReceipt_; }
    // The non-cash part of this receipt was approved by a terminal.
    void noteCardApproval() { cardApprovedInReceipt_ = true; }
    // The receipt is booked: the next one starts without a card approval.
    void clearCardApproval() { cardApprovedInReceipt_ = false; }

    // --- the slips ---
    // Queues the terminal's slips and starts them; false when they could
    // not be queued or printed (the operation has then been dealt with).
    // intoReceipt: the first may go into the receipt (CHEQUE/EmbeddedPaymentSlip).
    // then: what follows once they are out (not when they were not queued).
    bool printCardSlips(const QStringList &slips, bool intoReceipt, Continuation then);
    // The slips of the receipt's card operation that are still to print.
    // An approval restored after a stop asks the terminal of its card
    // type, which keeps them only if it stores them (the gateway does).
    enum class SlipsLeft { None, ToPrint, LostAtStop };
    SlipsLeft slipsToPrint(QStringList &slips);
    // Tells the cashier once a receipt that its approval's slip was lost.
    void tellSlipLost();
    // The end of the slips' printing: the day close's restart, then what
    // the caller named, or the end of the terminal's operation.
    void finishPrintNonFiscalDoc(int errors);
    // The printing of the service payments' slips, ended by
    // finishPrintNonFiscalDoc as the terminal's operation is.
    PrinterRun &slipRun();
    // Where the terminal's operation goes on once its slips are out, when
    // the printing was not asked for with a way of its own.
    void setOperationEnd(Continuation end) { operationEnd_ = std::move(end); }
    // How long the printer restart after the day close is waited for.
    void setPrinterRestartWait(int ms) { restartWaitMs_ = ms; }

    // --- settings, read at start-up ---
    // The card terminals (CARDPAYMENT sections, read by the facade) and,
    // with at least one, CASH/PayJournalUploadOnZreport; true when there is
    // one, so the engine's slots are connected to the facade.
    bool readCardTerminals(ConfigFile &config);
    bool payJournalUploadOnZreport() const { return payJournalUploadOnZreport_; }

private:
    // The terminal approved what the desk had ended as unanswered.
    void showLateApproval(const QString &text);
    // The slips are out (or none had to be): the day close's restart, then
    // the end of the operation.
    void slipsPrinted();
    // The end of a printed slip: progress off, the card engine told.
    void endNonFiscalDoc();

    QObject &engine_;
    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    FiscalPrinter &fiscalPrinter_;
    CardPayment &cardPayment_;

    int cardOperationMode_ = MD_PASSIVE;
    int cardTerminal_ = 0;
    bool cardApprovedInReceipt_ = false;
    bool payJournalUploadOnZreport_ = false;
    int restartWaitMs_ = 30000;
    // The receipt whose lost slip the cashier was told of.
    QString slipLossTold_;
    Continuation operationEnd_;
    // What the slips that print now are followed by; none: operationEnd_.
    Continuation afterSlips_;

    PrinterRun nonFiscalDocRun_{fiscalPrinter_, [this](int errors) { finishPrintNonFiscalDoc(errors); }};
};

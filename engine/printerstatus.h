#pragma once

#include "engine/printerrun.h"
#include "fiscal/registercache.h"

#include <QString>
#include <QVector>

#include <functional>

class CashModeGuard;
class DeskFrame;
class DocumentStorage;
class FiscalPrinter;
class Receipt;
class SaleState;
class SalesStorage;
class Shift;
class ShiftDocNumber;
namespace exchange {
class Module;
}

// The desk's picture of the fiscal printer, which every area reads: the
// status query and its answer, the printer's not-ready message, the shift check
// before a receipt's first line, the document number's check, the printer
// clock and the cash totals read from the device. What the areas do at an
// answer or a not-ready message they do as listeners, told in the order they were
// added.
class PrinterStatus
{
public:
    // The desk's stores and feeds the printer's status reaches.
    struct Desk
    {
        Shift &shift;
        ShiftDocNumber &docNumber;
        DocumentStorage &docStorage;
        SalesStorage &salesStorage;
        CashModeGuard &modeGuard;
        exchange::Module &exchange;
    };

    // One listener's part in each moment; a part left empty does nothing
    // (or takes nothing).
    struct Listener
    {
        // The status is asked for.
        std::function<void()> queried;
        // The answer came, before the desk takes the shift's and the
        // device's numbers from it.
        std::function<void()> answerReceived;
        // The desk holds the answer's numbers.
        std::function<void()> answerRead;
        // True: the listener takes the not-ready message alone, and the printer's
        // operations are left as they are.
        std::function<bool(const QString &text)> takesNotReady;
        // The printer's operations were abandoned for a not-ready message; before
        // the message shows.
        std::function<void()> notReady;
    };

    PrinterStatus(DeskFrame &frame, SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                  const Desk &desk);

    // Added where the desk is composed, in the order they are told.
    void addListener(Listener listener);

    // --- the status ---
    void queryPrinterStatus();
    void slotPrinterStatusReceived(int code);
    void showPrinterNotReadyMessage(const QString &text);
    void showFiscalNotReadyMessage();

    // --- the shift before a receipt, the document number, the clock ---
    bool checkShiftBeforeReceipt(bool *zRecommendedOut);
    void showZReportRequiredMessage();
    bool validateDocNumber(bool repair);
    bool slotSyncFiscalPrinterTime();

    // The cash totals last read from the device.
    RegisterCache &cashTotals() { return cashTotals_; }

private:
    template <typename Part, typename... Args>
    void tellAll(Part Listener::*part, Args &&...args) const;

    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    FiscalPrinter &fiscalPrinter_;
    Shift &shift_;
    ShiftDocNumber &docNumber_;
    DocumentStorage &docStorage_;
    SalesStorage &salesStorage_;
    CashModeGuard &modeGuard_;
    exchange::Module &exchange_;

    QVector<Listener> listeners_;
    RegisterCache cashTotals_;
    PrinterRun statusRun_{fiscalPrinter_, [this](int errors) { slotPrinterStatusReceived(errors); }};
};

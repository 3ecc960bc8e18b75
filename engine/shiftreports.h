#pragma once

#include "cashcontrol/cashcontrol.h"
#include "core/cashierrecord.h"
#include "engine/printerrun.h"
#include "engine/printerstatus.h"
#include "fiscal/registercache.h"
#include "receipt/counteddocumentrecord.h"

#include <QDate>
#include <QString>
#include <QStringList>

class AuthCodeTable;
class CardPayment;
class DeskFrame;
class Login;
class CardSession;
class QObject;
class Receipt;
class SaleState;
class DocumentStorage;
class FiscalPrinter;
class ModuleHooks;
class ReportDocument;
class SalesStorage;
class Shift;
class ShiftDocNumber;
class SpaceChecker;
class CashModeGuard;
class ConfigFile;
namespace exchange {
class Module;
}

// The shift and its documents: the new shift's numbering, the X, Z and
// fiscal reports, the cash movements and the documents handed to the
// printer before a stop, with the cash totals they read from the printer
// (held by the printer's status).
class ShiftReports
{
public:
    // SHIFT settings, kept for the shift's state once it is held.
    struct ShiftSettings
    {
        QString reportsPath;
        QString reportsExt = QStringLiteral("rep");
        QString idFormat = QStringLiteral("yyMMdd");
        int midnightInterval = 30;
        int durationHours = 24;
        int exceedWarnMinutes = 10;
        qint64 maxCashAmount = 0;
        bool disableReport = false;
    };

    // engine: the context of the Z report's cash condition. users: the user
    // table, made at start-up.
    ShiftReports(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                 FiscalPrinter &fiscalPrinter, Shift &shift, ShiftDocNumber &docNumber, DocumentStorage &docStorage,
                 SpaceChecker &spaceChecker, CashModeGuard &modeGuard, SalesStorage &salesStorage,
                 exchange::Module &exchange, ModuleHooks &moduleHooks, CashControl &cashControl, CardPayment &cardPayment,
                 CardSession &cardSession, PrinterStatus &printerStatus, AuthCodeTable *const &users);

    // --- the shift ---
    bool onStartNewShift(const QString &shiftId);

    // --- the device's document counter, the drawer and the beep ---
    bool verifyKktDocnum();
    bool openDrawer();
    void printerBeep();

    // --- the document handed to the printer before a stop or a failure ---
    // Opens the record beside the receipt's close record, at start-up.
    void openCountedDocument();
    // Notes the document about to be handed to the printer, with the
    // device's counters now; false (the cashier told) when it cannot be written.
    bool noteCountedDocument(CountedDocumentRecord::Kind kind, const CashCurrency &amount,
                             const QString &receiptUuid = QString());
    // The device answered: a noted document it counted is booked once, one
    // it did not is dropped. Nothing while the document's own list runs.
    // A receipt's void is left to the close.
    void resolveCountedDocument();
    // The noted document once the device has answered and no list that
    // books it is out (voidRunning: the void's own list): true, with the
    // entry, when the device counted it; one it did not count is dropped.
    bool countedByDevice(bool voidRunning, CountedDocumentRecord::Entry &noted);
    // The counted documents are resolved at each status answer.
    PrinterStatus::Listener printerStatusListener();
    CountedDocumentRecord &countedDocument() { return countedDocument_; }

    // --- X, Z and fiscal reports, cash in and cash out ---
    bool processXreport();
    bool processZreport();
    // The shift's closing bookkeeping; once per shift.
    void processZreportDone();
    bool prepareReports();
    bool prepareCashOut();
    bool fetchTaxPassword() const;
    bool checkFiscalReportAllowed();
    bool processCashIn(const CashCurrency &amount) { return processCashMovement(true, amount); }
    bool processCashOut(const CashCurrency &amount) { return processCashMovement(false, amount); }
    bool printShiftSummarySlip(int documentNumber);
    bool printCashSlipHeader(int documentNumber);
    void printZreportDone();
    void finishPrepareReports(int errors);
    void finishGetFiscalRange(int errors);
    bool startPrintFiscalReport(const QDate &from, const QDate &to);
    void finishFiscalReport(int errors);
    void finishXreport(int errors);
    void finishZreport(int errors);
    void finishPrepareCashOut(int errors);
    void finishCashIn(int errors);
    void finishCashOut(int errors);
    void fillReportPayments(ReportDocument *report);

    const ShiftSettings &shiftSettings() const { return shiftSettings_; }

    // --- settings, read at start-up, each at its step ---
    // STORAGE/ReportsPath and the SHIFT section, handed to the shift, whose
    // saved state is then loaded.
    void readShiftSettings(ConfigFile &config);
    // CASH/EnableZOnlyIfZeroCash.
    void readZReportRule(ConfigFile &config);
    // CASH/SyncTimeWithServer and FISCAL_PRINTER/TaxPassword (the fiscal
    // report by dates needs it).
    void readClockAndTaxPassword(ConfigFile &config);
    bool syncTimeWithServer() const { return syncTimeWithServer_; }
    // CASH/VerifyFiscalDocNumber.
    void readDocNumberCheck(ConfigFile &config);
    // REPORT_SYSTEM/DisableSalesInfo.
    void readSalesInfoSwitch(ConfigFile &config);

private:
    // The refusal of the report by dates while the printer's shift is open.
    void showFiscalReportShiftOpen();

    // A document other than a receipt begins the new day after a Z report.
    void startDayAfterZ();
    // Hands the window the cash in the drawer read for the report menu or
    // the cash-out screen.
    void finishCashRead();
    void showDrawerCash();
    // afterRunningList: with another list running, the reading is done at
    // its end instead of refused.
    bool startCashRead(PrinterRun &run, const QString &source, bool afterRunningList = false);
    // The register reads, the discounts since the last Z report, the
    // reset and the summary slip that open the X and Z reports.
    bool queueShiftReads(int documentNumber);
    // The report's document, with the device number taken when it was queued.
    ReportDocument *newReportDocument(int type) const;
    void fillReportTotals(ReportDocument *document);
    bool processCashMovement(bool cashIn, const CashCurrency &amount);
    void finishCashMovement(bool cashIn);
    // The journal line, shift totals and document of a movement the device
    // counted, once: a document stored under its number is not stored again.
    void bookCashMovement(const CountedDocumentRecord::Entry &noted, const CashControl::Context &context,
                          const CashCurrency &due);
    // A Z report the device counted before a stop: its figures are the
    // shift's stored documents.
    // The document under this number is in the store of the shift it
    // belongs to (a stop came after it was stored).
    bool storedAlready(int documentNumber) const;
    void bookCountedZReport(const CountedDocumentRecord::Entry &noted);
    // Texts around the fiscal documents.
    QString versionLine(int width) const;
    QStringList headerBlock(int documentNumber, int width) const;
    QStringList slipHead(int documentNumber, int width) const;
    QString operatorText() const;

    QObject &engine_;
    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    Login &login_;
    FiscalPrinter &fiscalPrinter_;
    Shift &shift_;
    ShiftDocNumber &docNumber_;
    DocumentStorage &docStorage_;
    SpaceChecker &spaceChecker_;
    CashModeGuard &modeGuard_;
    SalesStorage &salesStorage_;
    exchange::Module &exchange_;
    ModuleHooks &moduleHooks_;
    CashControl &cashControl_;
    CardPayment &cardPayment_;
    CardSession &cardSession_;
    PrinterStatus &printerStatus_;
    AuthCodeTable *const &users_;

    int taxPassword_ = 0;
    bool verifyFiscalDocNumber_ = false;
    bool disableSalesInfo_ = false;
    bool enableZOnlyIfZeroCash_ = true;
    bool syncTimeWithServer_ = false;
    // The cash movement being printed, and what its booking reports.
    CashCurrency lastCashAmount_;
    struct PendingMovement
    {
        int documentNumber = 0;
        CashierRecord cashier;
        CashControl::Context context;
        CashCurrency due;
    };
    PendingMovement pendingMovement_;
    // The device's number for the X or Z report being printed, taken when
    // it was queued (a device counts its document before the list ends).
    int reportFiscalNumber_ = 0;
    // A Z report was started and is not booked yet: every printed Z is
    // booked once, whether the engine's shift held receipts or not.
    bool zInProgress_ = false;
    RegisterCache &cashTotals_;
    ShiftSettings shiftSettings_;
    CountedDocumentRecord countedDocument_;

    // The printer operations, each with its finish.
    PrinterRun reportsCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareReports(errors); }};
    PrinterRun cashOutCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareCashOut(errors); }};
    PrinterRun fiscalReportRun_{fiscalPrinter_, [this](int errors) { finishFiscalReport(errors); }};
    PrinterRun xReportRun_{fiscalPrinter_, [this](int errors) { finishXreport(errors); }};
    PrinterRun zReportRun_{fiscalPrinter_, [this](int errors) { finishZreport(errors); }};
    PrinterRun cashInRun_{fiscalPrinter_, [this](int errors) { finishCashIn(errors); }};
    PrinterRun cashOutRun_{fiscalPrinter_, [this](int errors) { finishCashOut(errors); }};
};

/*
 * Serves the common fiscal interface in one of two ways: a method either adds frames to the
 * caller's FiscalCommandList, or returns a constant inline and leaves that list as it was.
 * Building a list sends nothing; the printer acts once the list is passed to startQueue of the
 * exchange class. Results come later still, through the answer checks and the status structure
 * that the exchange fills. A true from a method here therefore means that the list is ready to go
 * on, not that the printer has done the work.
 */
#pragma once

#include "fiscal/markcheckstatus.h"
#include "fiscal/posprint/fp_posprintexchange.h"

// The driver of the Posprint fiscal printer (FISCAL_PRINTER Type "POSPRINT"):
// every operation appends Posprint commands to the list; the exchange runs it.
// The printer reports no document or shift counter.
class FP_Posprint : public FP_PosprintExchange
{
    Q_OBJECT

public:
    FP_Posprint(bool debug, const QString &storageDirectory, QObject *parent = nullptr);

    int printerType() const override;
    // The argument is ignored and the list of commands has no per-model variants here, so this
    // succeeds for any text.
    bool initModel(const QString &) override { return true; }
    int maxReceiptItems() const override { return 80; }
    bool isFiscalized() const override { return true; }
    bool restartQueue(FiscalCommandList &) override { return false; }
    bool isCapable() const override { return true; }
    // Constant 0 without asking the printer. The paper and cover bits are read by the exchange
    // class from the answer to PP_STATUS, where they go into the mode message.
    int checkSensors() override { return 0; }
    int getCounterValue() const override { return 0; }
    // These three are constants and not the printer's state, so no decision about an open shift or
    // document can rest on them. The exchange keeps the document bit of the last status answer in
    // status.documentOpen instead.
    bool isShiftOpen() const override { return false; }
    bool isShiftOver24h() const override { return false; }
    bool isDocumentOpen() const override { return false; }
    QString fnNumberText() const override { return QString(); }
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;

    bool resetPrinter(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override;
    // True with nothing appended: the step counts as done and the caller can go on building. If no
    // other method adds a command, the list stays empty, and startQueue returns false for an empty
    // list.
    bool openShift(FiscalCommandList &, const QString &) override { return true; }
    bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) override;
    bool closeDocument(FiscalCommandList &list, bool cut) override;
    bool cutReceipt(FiscalCommandList &list) override;
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    bool restartKKT(FiscalCommandList &) override { return true; }
    bool setTime(FiscalCommandList &list, const QTime &time) override;
    bool setDate(FiscalCommandList &list, const QDate &date) override;
    bool requestStatus(FiscalCommandList &list) override;
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    // None of the arguments is looked at; like openShift, this adds no command and lets the caller
    // continue.
    bool syncFnDocumentState(FiscalCommandList &, const QString &, const CashCurrency &, const CashCurrency &) override
    {
        return true;
    }
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                      const CashQuantity &quantity, int vatType, int section, int subjectKind, const QString &itemValue,
                      int flag, int attribute, const QString &extraText) override;
    bool endFiscalDocument(FiscalCommandList &list, const QString &customerAddress, const QString &customerInn) override;
    bool printReceiptDiscount(FiscalCommandList &list, const QString &text) override;
    bool printRecVoid(FiscalCommandList &list) override;
    bool openDrawer(FiscalCommandList &list, int drawer) override;
    bool printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                        const CashQuantity &quantity, int vatType, int section, int subjectKind,
                        const QString &itemValue, int flag) override;
    bool printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                          const CashQuantity &quantity, int vatType, int section) override;
    bool testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int documentKind) override;
    bool cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool refund) override;
    bool fetchTaxPassword(FiscalCommandList &) override { return false; }
    bool requestCashRegister(FiscalCommandList &list) override;
    bool beep(FiscalCommandList &list) override;
    bool requestMoneyRegister(FiscalCommandList &list, int section, bool flag) override;
    // The false here and in requestOperationRegister comes before anything is appended, so a list
    // built so far is unchanged and can still be run without this step.
    bool requestMoneyRegister2(FiscalCommandList &, int) override { return false; }
    bool requestOperationRegister(FiscalCommandList &, int) override { return false; }
    bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) override;
    // The answer checks write register values through a RegisterCache pointer when the answers
    // arrive, which is after the list was built. The cache has to outlive the run of the list, and
    // its values mean nothing before that.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
    bool printCode128(FiscalCommandList &list, const QString &text) override;
    bool printLine_(FiscalCommandList &list, const QString &text) override;
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override;
    bool printFontLine(FiscalCommandList &list, int font, const QString &text) override;
    bool printHeaderLine(FiscalCommandList &, const QString &, int) override { return false; }
    bool printCliche(FiscalCommandList &list) override;
    bool feedPaper(FiscalCommandList &list, int lines, int tapes) override;
    // Both capability words read as all bits clear, whatever mask is asked for, so code that tests
    // them takes the branch for a missing feature.
    bool hasCapability95(quint32, quint32) const override { return false; }
    bool hasCapability96(quint32, quint32) const override { return false; }
    bool wait4finishPrinting(FiscalCommandList &list) override;
    bool loadGraphics(FiscalCommandList &, int, const QByteArray &) override { return false; }
    bool printGraphics(FiscalCommandList &, int, int) override { return false; }
    bool loadGraphicsExt(FiscalCommandList &, int, const QByteArray &) override { return false; }
    bool printGraphicsEx(FiscalCommandList &, int, int) override { return true; }
    bool printSubtotal(FiscalCommandList &) override { return false; }
    bool printShiftPeriodFiscalReport(FiscalCommandList &, int) override { return false; }
    bool printDatePeriodFiscalReport(FiscalCommandList &, int, const QDate &, const QDate &, int) override
    {
        return false;
    }
    bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int plannedStatus,
                          int &quantity) override;
    bool acceptProductMark(FiscalCommandList &list, int accept) override;
    bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind) override;
    // A default-constructed status each time: nothing learned by checkProductMark can be read back
    // through this method.
    MarkCheckStatus markCheckResult() const override { return MarkCheckStatus(); }
    bool setSectoralData(FiscalCommandList &list, const QString &value) override;
    // Printing cannot be switched from here: both setters report success and add no command, so
    // callers may wrap a document in them without a special case.
    bool setDocumentPrintOn(FiscalCommandList &) override { return true; }
    bool setDocumentPrintOff(FiscalCommandList &) override { return true; }

    // Service commands 86 (value 0..99) and 72; nothing in the program sends them.
    bool extraCommand115(FiscalCommandList &list, int value);
    bool extraCommand116(FiscalCommandList &list);

    bool appendPlainCommand(FiscalCommandList &list, const QByteArray &bytes, int failAction = CFA_CONTINUE);

private:
    bool appendStatus(FiscalCommandList &list, int failAction);
    bool appendCancelIfOpen(FiscalCommandList &list);
    // The register number and the kind are separate: reg selects what the printer is asked for,
    // kind selects the slot of totals in which the check stores the value.
    bool appendRegister(FiscalCommandList &list, int reg, RegisterCache &totals, int kind);

    int m_frameNumber = 0;
};

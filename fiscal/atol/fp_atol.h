/*
 * Builds the command lists of an ATOL cash register: operations such as opening a shift or
 * registering an item take a FiscalCommandList to be filled. Building and running are separate
 * steps: startQueue of the base class runs a list on a worker thread, command by command, and
 * reports its end through queueFinished. Checks attached to the commands link the two, because the
 * exchange calls them after each successful library call and stops the list when one fails under
 * CFA_STOP. Answers gather in deviceState of the exchange, so what is known about the device is as
 * fresh as the last query that ran.
 */
#pragma once

#include "fiscal/atol/fp_atolexchange.h"

// The ATOL driver: each operation fills the list with ATOL commands, the
// library call each stands for and its typed parameters; the exchange runs
// them. Receipts, reports and queries go through fptr10 only.
class FP_Atol : public FP_AtolExchange
{
    Q_OBJECT

public:
    // The first value is also the initial m_modelCode, so modelCode() gives 0 until a model has
    // been set.
    enum ModelCode { ATOL_MODEL_FELIX_RK = 0, ATOL_MODEL_FPRINT_22PTK = 1 };

    static constexpr int kItemNameFrameChars = 64;
    static constexpr int kVoidLineChars = 38;
    static constexpr int kQrModuleSize = 5;
    static constexpr int kCashVoidReports = 7; // error-free reports that end the watch

    // The base constructor names its statistics store after atolStorageFolder and loads the saved
    // shift statistics at once, so the folder has to be known at construction.
    FP_Atol(bool debug, const QString &fiscalStorageFolder, const QString &atolStorageFolder,
            QObject *parent = nullptr);
    // The base destructor waits for its worker only after this class's part is gone, so code that
    // runs on the worker must not use members declared here.
    ~FP_Atol() override;

    // The industry requisite of an item: four TLV records, texts in IBM 866.
    static QByteArray industryRequisite(const QString &value);
    // Twelve digits followed by their EAN-13 check digit (0 for another length).
    static QString withEan13Digit(const QString &digits);

    int printerType() const override;
    bool initModel(const QString &model) override;
    int auxValue1() const override;
    int auxValue2() const override;
    int auxValue3() const override;
    void resetAuxValues() override;
    bool isCapable() const override;
    // The exchange takes the shift state from a status answer; a shift opened or closed since then
    // shows only after the next status query.
    bool isShiftOpen() const override;
    bool isShiftOver24h() const override;
    bool isDocumentOpen() const override;
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;
    bool resetPrinter(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override;
    bool openShift(FiscalCommandList &list, const QString &cashier) override;
    bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) override;
    // A close the library accepted is not the last word: a list may carry
    // AMC_CHECK_DOCUMENT_CLOSED, on which the exchange asks whether the document is closed, and if
    // not cancels the receipt and ends with code 2.
    bool closeDocument(FiscalCommandList &list, bool cut) override;
    bool cutReceipt(FiscalCommandList &list) override;
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    bool restartKKT(FiscalCommandList &list) override;
    bool setTime(FiscalCommandList &list, const QTime &time) override;
    bool setDate(FiscalCommandList &list, const QDate &date) override;
    // One status answer refreshes the serial number, shift state, document type, document and
    // shift numbers and the line width together.
    bool requestStatus(FiscalCommandList &list) override;
    bool requestDeviceType(FiscalCommandList &list) override;
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    bool syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash,
                             const CashCurrency &electronic) override;
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                      const CashQuantity &quantity, int vatType, int section, int subjectKind, const QString &itemValue,
                      int flag, int attribute, const QString &extraText) override;
    bool endFiscalDocument(FiscalCommandList &list, const QString &customerAddress,
                           const QString &customerInn) override;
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
    bool fetchTaxPassword(FiscalCommandList &list) override;
    bool requestCashRegister(FiscalCommandList &list) override;
    bool beep(FiscalCommandList &list) override;
    // Sums read by the exchange share one slot, deviceState.registerSum, and each overwrites the
    // last. A value has to be picked up by its command's own check or before the next sum query.
    bool requestMoneyRegister(FiscalCommandList &list, int section, bool flag) override;
    bool requestMoneyRegister2(FiscalCommandList &list, int registerNumber) override;
    // Counts share deviceState.counterValue in the same way: a registrations count, the storage's
    // document count and its last document number all land there.
    bool requestOperationRegister(FiscalCommandList &list, int registerNumber) override;
    bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) override;
    // The exchange's register checks write through a cache pointer while the list runs, after the
    // building call has returned, so a cache handed to them must live until queueFinished.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
    bool printQrCode(FiscalCommandList &list, const QString &text, int size, int level) override;
    bool printCode128(FiscalCommandList &list, const QString &text) override;
    bool printLine_(FiscalCommandList &list, const QString &text) override;
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override;
    bool printFontLine(FiscalCommandList &list, int font, const QString &text) override;
    bool printHeaderLine(FiscalCommandList &list, const QString &text, int number) override;
    bool printCliche(FiscalCommandList &list) override;
    bool feedPaper(FiscalCommandList &list, int lines, int tapes) override;
    bool hasCapability95(quint32 first, quint32 second) const override;
    bool hasCapability96(quint32 first, quint32 second) const override;
    bool wait4finishPrinting(FiscalCommandList &list) override;
    bool loadGraphics(FiscalCommandList &list, int line, const QByteArray &dots) override;
    bool printGraphics(FiscalCommandList &list, int firstLine, int lastLine) override;
    bool loadGraphicsExt(FiscalCommandList &list, int line, const QByteArray &dots) override;
    bool printGraphicsEx(FiscalCommandList &list, int firstLine, int lastLine) override;
    bool printSubtotal(FiscalCommandList &list) override;
    bool printShiftPeriodFiscalReport(FiscalCommandList &list, int taxPassword) override;
    bool printDatePeriodFiscalReport(FiscalCommandList &list, int taxPassword, const QDate &from, const QDate &to,
                                     int flag) override;
    // During a validation the exchange holds the list and polls; later commands run only once it
    // ends without error or with the checking service unavailable.
    bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int plannedStatus,
                          int &quantity) override;
    // The exchange itself already calls the library's accept when a validation ends well, in
    // finishMarkValidation.
    bool acceptProductMark(FiscalCommandList &list, int accept) override;
    bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind) override;
    // The exchange keeps the low byte of the library's validation result, or 0 when the wait for
    // it timed out.
    MarkCheckStatus markCheckResult() const override;
    bool setSectoralData(FiscalCommandList &list, const QString &value) override;
    bool setDocumentPrintOn(FiscalCommandList &list) override;
    bool setDocumentPrintOff(FiscalCommandList &list) override;

    // Appends the cashier's login: tag 1021 the name, 1203 the INN when given.
    bool operatorLogin(FiscalCommandList &list, const QString &owner);

    int modelCode() const { return m_modelCode; }
    bool isCashVoidWatched() const { return m_watchFlag; }
    int cashVoidWatchCount() const { return m_watchCount; }

public slots:
    // Starts following errorState(bool) after a receipt void.
    void connectCashVoidWatch();
    // The same, with whether the connection was made (false when it already stood).
    bool connectErrorState();
    // False stands for an error-free report, which is what errorState() without an argument sends
    // out.
    void changeCashVoidState(bool error) override;
    virtual bool extraCommand116(FiscalCommandList &list, int mode);
    virtual bool extraCommand117(FiscalCommandList &list);

private:
    // A new command with its frame, fail action, library method and check.
    template <typename Check = EmptyFunctor>
    FP_AtolCmd<Check> *command(const QByteArray &frame, int failAction, quint8 method, const Check &check = Check()) const;
    // Status query [Status; check; fail action; query_data; data type 0].
    template <typename Check = EmptyFunctor>
    bool appendStatusQuery(FiscalCommandList &list, int failAction, const Check &check = Check());
    bool appendText(FiscalCommandList &list, const QString &text);
    bool appendItem(FiscalCommandList &list, const QString &name, const CashCurrency &price,
                    const CashQuantity &quantity, int vatType, int section, const QString &mark, bool weighed,
                    const QString &industry);
    // Cash in and cash out are two library calls, AMC_CASH_INCOME and AMC_CASH_OUTCOME; income
    // tells which one is meant.
    bool appendCashMovement(FiscalCommandList &list, const CashCurrency &amount, bool income);

    int m_modelCode = ATOL_MODEL_FELIX_RK;
    const int m_accessPassword = 0;
    bool m_watchFlag = false;
    int m_watchCount = 0;
};

/*
 * Declares the Pirit driver behind the common fiscal interface. Overrides that take a
 * FiscalCommandList describe work to be done later: the list runs only when startQueue of the
 * exchange base gets it, so their bool says nothing about the device's answer. The state getters
 * go the other way and read status, which the exchange fills while it parses answers; they are
 * therefore as old as the last status answer. Overrides with a body here leave the list untouched:
 * false tells the caller the operation is not offered, true lets it go on as if done.
 */
#pragma once

#include "fiscal/pirit/fp_piritexchange.h"

#include <QByteArray>
#include <QString>

// The Pirit model driver: fills command lists for every operation of the
// front; the exchange runs them.
class FP_Pirit : public FP_PiritExchange
{
    Q_OBJECT

public:
    // password: the configured communication password; anything but four
    // printable ASCII characters keeps the factory one.
    FP_Pirit(bool debug, const QString &storageDirectory, const QString &password = QString(),
             QObject *parent = nullptr);
    ~FP_Pirit() override;

    // Static, so a configured text can be tested before any driver object exists.
    static bool isValidPassword(const QString &text);
    const QByteArray &password() const { return m_password; }
    int openDocumentType() const { return m_openDocumentType; }
    const QString &buyerAddress() const { return m_buyerAddress; }

    int printerType() const override;
    bool initModel(const QString &model) override;
    int auxValue1() const override { return 0; }
    int auxValue2() const override { return 0; }
    int auxValue3() const override { return 0; }
    void resetAuxValues() override {}
    void setNumericOption(int, int) override {}
    void reservedHook(quint32, quint32) override {}
    bool isFiscalized() const override { return true; }
    bool restartQueue(FiscalCommandList &) override { return false; }
    bool isCapable() const override { return true; }
    // Copies of bits from the last status answer, not a question to the device. A flags field of
    // 12 (0x0C), for instance, sets bits 0x04 and 0x08, so both this and isShiftOver24h return
    // true. Put a status request in a list and let it finish before relying on them.
    bool isShiftOpen() const override { return status.shiftOpen; }
    bool isShiftOver24h() const override { return status.shiftOver24h; }
    // True when the document type, the low four bits of the third status field, was not zero in
    // the last status answer.
    bool isDocumentOpen() const override { return status.documentOpen; }
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;

    bool resetPrinter(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override;
    bool openShift(FiscalCommandList &list, const QString &cashier) override;
    bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) override;
    bool closeDocument(FiscalCommandList &list, bool cut) override;
    bool cutReceipt(FiscalCommandList &list) override;
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    // Succeeds without adding a command. A list that holds nothing else stays empty, and
    // startQueue returns false for an empty list.
    bool restartKKT(FiscalCommandList &) override { return true; }
    bool setTime(FiscalCommandList &list, const QTime &time) override;
    bool setDate(FiscalCommandList &list, const QDate &date) override;
    bool requestStatus(FiscalCommandList &list) override;
    bool requestFnStatus(FiscalCommandList &) override { return false; }
    bool requestFnNumber(FiscalCommandList &) override { return false; }
    bool sendTlvData(FiscalCommandList &list, int tag, const QString &value) override;
    bool requestDeviceType(FiscalCommandList &) override { return false; }
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    bool syncFnDocumentState(FiscalCommandList &list, const QString &text, const CashCurrency &first,
                             const CashCurrency &second) override;
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                      const CashQuantity &quantity, int vatType, int section, int subjectKind,
                      const QString &itemValue, int flag, int attribute, const QString &extraText) override;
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
    bool fetchTaxPassword(FiscalCommandList &) override { return false; }
    bool requestCashRegister(FiscalCommandList &list) override;
    bool beep(FiscalCommandList &list) override;
    bool requestMoneyRegister(FiscalCommandList &list, int section, bool flag) override;
    bool requestMoneyRegister2(FiscalCommandList &, int) override { return false; }
    bool requestOperationRegister(FiscalCommandList &, int) override { return false; }
    bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) override;
    // The checks that fill a RegisterCache, such as GetSalesRegister and GetOperationRegister,
    // hold a pointer to it and run as the answers arrive. The cache handed over for such a check
    // must therefore outlive the whole run of the list, not just the call that fills the list.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
    bool printQrCode(FiscalCommandList &list, const QString &text, int size, int level) override;
    bool printCode128(FiscalCommandList &list, const QString &text) override;
    bool printLine_(FiscalCommandList &list, const QString &text) override;
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override;
    bool printFontLine(FiscalCommandList &list, int font, const QString &text) override;
    bool printHeaderLine(FiscalCommandList &, const QString &, int) override { return false; }
    bool printCliche(FiscalCommandList &list) override;
    bool feedPaper(FiscalCommandList &list, int lines, int tapes) override;
    bool hasCapability95(quint32, quint32) const override { return false; }
    bool hasCapability96(quint32, quint32) const override { return false; }
    bool wait4finishPrinting(FiscalCommandList &list) override;
    bool loadGraphics(FiscalCommandList &, int, const QByteArray &) override { return false; }
    bool printGraphics(FiscalCommandList &, int, int) override { return false; }
    bool loadGraphicsExt(FiscalCommandList &, int, const QByteArray &) override { return false; }
    // Returns true with the list unchanged, unlike printGraphics and loadGraphicsExt, which return
    // false. A true here is no sign that a picture was queued.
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
    MarkCheckStatus markCheckResult() const override;
    bool setSectoralData(FiscalCommandList &, const QString &) override { return true; }
    // Both print switches are accepted and add nothing, so a caller that brackets a document with
    // them need not treat this model apart.
    bool setDocumentPrintOn(FiscalCommandList &) override { return true; }
    bool setDocumentPrintOff(FiscalCommandList &) override { return true; }
    // The three correction requests are refused, whatever the arguments, so a caller building a
    // correction document must be ready for false at this point.
    bool sendCorrectionType(FiscalCommandList &, int) override { return false; }
    bool sendCorrectionReasonDate(FiscalCommandList &, const QDate &) override { return false; }
    bool sendCorrectedDocFP(FiscalCommandList &, const QString &) override { return false; }

private:
    // Check is a function object such as IsOpenDocument. It is called after the answer has been
    // parsed, and a false result brings failAction into play; it has to take what it needs from
    // status, since it is not given the answer.
    template <typename Check>
    bool append(FiscalCommandList &list, const QByteArray &frame, int failAction, const Check &check);
    bool append(FiscalCommandList &list, const QByteArray &frame);
    // Check appears in no parameter, so the compiler can't deduce it: callers must name it, as in
    // statusProbe<IsOpenDocument>(list, action).
    template <typename Check>
    bool statusProbe(FiscalCommandList &list, int failAction);
    // A line frame with the text shortened until the frame fits a command.
    QByteArray fittedLine(bool bold, const QString &text) const;
    // The exchange uses the same limit when it picks the status texts and looks for the fiscal
    // document number: 2015 is the old layout, 2016 the new one. Change the limit in all these
    // places together.
    bool is2016Model() const { return modelYear() >= 2016; }

    // Takes up bytes 1 to 4 of a request frame, which is why its length has to be exactly four; a
    // longer one would shift the command code that the exchange reads at bytes 6 and 7.
    QByteArray m_password;
    int m_openDocumentType = 0;
    QString m_buyerAddress;
};

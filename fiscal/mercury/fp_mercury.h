/*
 * Driver interface whose methods turn fiscal operations into commands appended to a caller's list;
 * talking to the device is left to the inherited exchange, which works the list off once
 * startQueue() gets it. Control therefore runs in two phases: first the methods fill the list and
 * m_document, later the answers come in and update the inherited status. The state getters read
 * that status, so they tell what the last answers said and not what a list still waiting will do.
 * Receipt calls depend on their order, because they share the one m_document until it is sent.
 */
#pragma once

#include "fiscal/mercury/fp_mercuryexchange.h"
#include "fiscal/mercury/mercurydocument.h"

// The Mercury fiscal register driver: fills command lists for the fiscal
// front. A receipt's items, texts, discounts and payments are collected in
// one document and sent with one 'S' when it ends; a document without a
// fiscal type is printed as text in text mode when it is closed.
class FP_Mercury : public FP_MercuryExchange
{
    Q_OBJECT

public:
    // Handed to the caller through maxReceiptItems(). It limits the number of items; whether the
    // collected document fits a frame is a separate test in appendDocument().
    static constexpr int kMaxReceiptItems = 80;
    // An 'S' frame must fit the exchange's command buffer, its count field three digits.
    static constexpr int kMaxProperties = 999;

    // The base constructor creates no port object, that waits for init(), so the password can be
    // set between the two calls.
    FP_Mercury(bool debug, const QString &storageDirectory, QObject *parent = nullptr);

    // The communication password: four decimal digits. Anything else keeps
    // the port closed.
    void setPassword(const QString &password);
    // Returns the stored bytes without looking at m_passwordValid, so the result alone does not
    // tell whether a usable password was set.
    QByteArray password() const { return m_password; }
    // A reference to the live member: later receipt calls change what the caller sees through it.
    // Copy the document if its present state has to be kept.
    const MercuryDocument &document() const { return m_document; }

    int printerType() const override;
    bool initModel(const QString &model) override;
    void setNumericOption(int kind, int value) override;
    int maxReceiptItems() const override { return kMaxReceiptItems; }
    bool init(const QString &device, int baudRate) override;
    // Bit 0 of the last status word the exchange read. Nothing is sent to the device here, so a
    // change made at the device shows after the next answer that carries a status word.
    bool isShiftOpen() const override { return status.shiftOpen; }
    // Changes when an answer for the parameter MP_SHIFT_OVER_24H is read; the status word in other
    // answers does not refresh it.
    bool isShiftOver24h() const override { return status.shiftOver24h; }
    // Constantly false, as an unfinished receipt lives in m_document and not in the device. What
    // the device itself reports is in status.documentState, which the check IsOpenDocument tests.
    bool isDocumentOpen() const override { return false; }
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;
    // From here on, methods that take a list run before the device sees any of its commands. A
    // value that an answer brings can be read from status once the list has been worked off, not
    // when the method returns.
    bool resetPrinter(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override;
    bool openShift(FiscalCommandList &list, const QString &cashier) override;
    bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) override;
    bool closeDocument(FiscalCommandList &list, bool cut) override;
    bool cutReceipt(FiscalCommandList &list) override;
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    // Once a '0' report has been answered the exchange clears status.cashierRegistered, even if
    // the device refused the report, so later lists can't rely on an earlier registration.
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    bool restartKKT(FiscalCommandList &list) override;
    bool setTime(FiscalCommandList &list, const QTime &time) override;
    bool setDate(FiscalCommandList &list, const QDate &date) override;
    bool requestStatus(FiscalCommandList &list) override;
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    bool syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash,
                             const CashCurrency &electronic) override;
    // The item waits in m_document, so the device can object to it only when the whole document is
    // sent, not at this call.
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
    bool fetchTaxPassword(FiscalCommandList &list) override;
    // An answer for register 4 sets status.cashInDrawer as well as status.registerTotal; other
    // registers leave the drawer figure as it was.
    bool requestCashRegister(FiscalCommandList &list) override;
    bool beep(FiscalCommandList &list) override;
    bool requestMoneyRegister(FiscalCommandList &list, int section, bool flag) override;
    bool requestMoneyRegister2(FiscalCommandList &list, int registerNumber) override;
    bool requestOperationRegister(FiscalCommandList &list, int registerNumber) override;
    bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) override;
    // Register answers share the single status.registerTotal. Each value has to be moved to the
    // cache by its command's check before the next answer overwrites it, as GetTotalRegister does.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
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
    bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int plannedStatus,
                          int &quantity) override;
    bool acceptProductMark(FiscalCommandList &list, int accept) override;
    bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind) override;
    MarkCheckStatus markCheckResult() const override;
    bool setSectoralData(FiscalCommandList &list, const QString &value) override;
    bool setDocumentPrintOn(FiscalCommandList &list) override;
    bool setDocumentPrintOff(FiscalCommandList &list) override;
    bool sendCorrectionType(FiscalCommandList &list, int type) override;
    bool sendCorrectionReasonDate(FiscalCommandList &list, const QDate &date) override;
    bool sendCorrectedDocFP(FiscalCommandList &list, const QString &fiscalSign) override;

private:
    bool appendPlain(FiscalCommandList &list, const QByteArray &frame);
    bool appendStatus(FiscalCommandList &list);
    // The 'S' of the document; false with an error line when it would not fit a frame.
    bool appendDocument(FiscalCommandList &list);
    // Unlike printRecItem() it gets no VAT type, subject kind, item value or extra text, so none
    // of these can reach the document through its parameters.
    bool addItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                 const CashQuantity &quantity, int section, bool voided);
    QByteArray deviceText(const QString &text) const;

    // Command frames carry the password in bytes 2 to 5, the range the exchange masks when it
    // dumps written bytes.
    QByteArray m_password;
    // Starts false, so a new driver counts as having no password until one is set.
    bool m_passwordValid = false;
    // One document per driver, kept between calls: two receipts can't be collected side by side.
    MercuryDocument m_document;
    int m_modelIndex = 0;
};

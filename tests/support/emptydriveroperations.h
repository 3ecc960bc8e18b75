/*
 * Puts a layer of do-nothing printer operations over whatever exchange class is given as the
 * template argument, keeping that class's constructors and its own behaviour. An operation here
 * reports success at once and leaves the command list it receives as it was, so a test class
 * derived from this one overrides just the operations whose commands or results it wants to see.
 * The layer holds no state: its answers are constants and do not depend on earlier calls. Each
 * override must match a virtual function of the exchange exactly, so a signature changed there
 * stops the build here once the template is instantiated. Parameter names are kept for reading,
 * which is why the unused-parameter warning is switched off up to the closing pop.
 */
#pragma once

#include "fiscal/abstractfiscal.h"
#include "fiscal/markcheckstatus.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// A driver exchange with the model driver's operations left empty, for the
// link and queue tests: each test exchange adds what its own tests look at.
template <class Exchange>
class EmptyDriverOperations : public Exchange
{
public:
    using Exchange::Exchange;

    // A constant, whatever the clock or the shift: code that branches on it takes the
    // over-24-hours path unless a derived class overrides this.
    bool isShiftOver24h() const override { return true; }
    // Success is reported but neither date is written: a caller that passes two default QDate
    // objects gets true and still holds two null dates.
    bool getDateRange(QDate &first, QDate &last) const override { return true; }
    // The years are not written either, and a plain int has no default value, so the caller has to
    // set both first: 0 and 0 passed in come back as 0 and 0.
    bool getYearRange(int &first, int &last) const override { return true; }
    // No flag is set in the result, and valid keeps the value the caller gave it.
    int getModeFlags(char &valid) const override { return 0; }
    // From here on, true means only that the call was accepted: a list that was empty before the
    // call is empty after it, so there is nothing in it to run.
    bool resetPrinter(FiscalCommandList &list) override { return true; }
    bool getPrinterReady(FiscalCommandList &list) override { return true; }
    bool openShift(FiscalCommandList &list, const QString &cashier) override { return true; }
    bool openDocument(FiscalCommandList &list, int, const QString &owner) override { return true; }
    bool closeDocument(FiscalCommandList &list, bool) override { return true; }
    bool cutReceipt(FiscalCommandList &list) override { return true; }
    bool printXReport(FiscalCommandList &list, const QString &cashier) override { return true; }
    bool printZReport(FiscalCommandList &list, const QString &cashier) override { return true; }
    bool restartKKT(FiscalCommandList &list) override { return true; }
    bool setTime(FiscalCommandList &list, const QTime &time) override { return true; }
    bool setDate(FiscalCommandList &list, const QDate &date) override { return true; }
    bool requestStatus(FiscalCommandList &list) override { return true; }
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override { return true; }
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override { return true; }
    bool syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash, const CashCurrency &electronic) override { return true; }
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &quantity, int, int, int, const QString &itemValue, int, int, const QString &extraText) override { return true; }
    bool endFiscalDocument(FiscalCommandList &list, const QString &customerAddress, const QString &customerInn) override { return true; }
    bool printReceiptDiscount(FiscalCommandList &list, const QString &text) override { return true; }
    bool printRecVoid(FiscalCommandList &list) override { return true; }
    bool openDrawer(FiscalCommandList &list, int) override { return true; }
    bool printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &quantity, int, int, int, const QString &itemValue, int) override { return true; }
    bool printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &quantity, int, int) override { return true; }
    // The expected total is not compared with anything, so a mismatch has to come from an
    // override.
    bool testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int) override { return true; }
    bool cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool) override { return true; }
    bool requestCashRegister(FiscalCommandList &list) override { return true; }
    bool beep(FiscalCommandList &list) override { return true; }
    bool requestMoneyRegister(FiscalCommandList &list, int, bool) override { return true; }
    bool requestMoneyRegister2(FiscalCommandList &list, int) override { return true; }
    bool requestOperationRegister(FiscalCommandList &list, int) override { return true; }
    bool getFiscalReceiptNumber(FiscalCommandList &list, int) override { return true; }
    // The cache is left unfilled: totals read after the call are those it held before.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override { return true; }
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int) override { return true; }
    bool printBarcode(FiscalCommandList &list, const QString &digits) override { return true; }
    bool printCode128(FiscalCommandList &list, const QString &text) override { return true; }
    bool printLine_(FiscalCommandList &list, const QString &text) override { return true; }
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override { return true; }
    bool printFontLine(FiscalCommandList &list, int, const QString &text) override { return true; }
    bool printHeaderLine(FiscalCommandList &list, const QString &text, int) override { return true; }
    bool printCliche(FiscalCommandList &list) override { return true; }
    bool feedPaper(FiscalCommandList &list, int, int) override { return true; }
    // True for every pair of arguments, here and in the next query, so a test of the path without
    // a capability must override them.
    bool hasCapability95(quint32, quint32) const override { return true; }
    bool hasCapability96(quint32, quint32) const override { return true; }
    bool wait4finishPrinting(FiscalCommandList &list) override { return true; }
    bool loadGraphics(FiscalCommandList &list, int, const QByteArray &dots) override { return true; }
    bool printGraphics(FiscalCommandList &list, int, int) override { return true; }
    bool loadGraphicsExt(FiscalCommandList &list, int, const QByteArray &dots) override { return true; }
    bool printGraphicsEx(FiscalCommandList &list, int, int) override { return true; }
    bool printSubtotal(FiscalCommandList &list) override { return true; }
    bool printShiftPeriodFiscalReport(FiscalCommandList &list, int) override { return true; }
    bool printDatePeriodFiscalReport(FiscalCommandList &list, int, const QDate &from, const QDate &to, int) override { return true; }
    // Neither the mark nor quantity is touched, so true says nothing about the mark itself.
    bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int, int &quantity) override { return true; }
    bool acceptProductMark(FiscalCommandList &list, int) override { return true; }
    bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int) override { return true; }
    // A new default-constructed status on each call: nothing carries over from an earlier
    // checkProductMark.
    MarkCheckStatus markCheckResult() const override { return MarkCheckStatus(); }
    bool setSectoralData(FiscalCommandList &list, const QString &value) override { return true; }
    // Switching printing on or off is not remembered, so later operations behave the same after
    // either call.
    bool setDocumentPrintOn(FiscalCommandList &list) override { return true; }
    bool setDocumentPrintOff(FiscalCommandList &list) override { return true; }
};

#pragma GCC diagnostic pop

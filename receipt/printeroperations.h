#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class PaymentSet;

// Type codes of the fiscal printer drivers, as printerType() reports them
// (-1 without a driver).
enum FiscalPrinterType {
    FPT_ESCPOS = 0,
    FPT_SHTRIH = 1,
    FPT_AUX_VALUES = 2, // the type that carries the auxiliary values; no driver reports it
    FPT_MERCURY = 3,
    FPT_POSPRINT = 4,
    FPT_PIRIT = 5,
    FPT_ATOL = 6
};

// Document kinds given to openDocument.
enum FiscalDocumentKind {
    FDK_SALE = 0,
    FDK_REFUND = 1,
    FDK_CASH_IN = 2,
    FDK_CASH_OUT = 3,
    FDK_NON_FISCAL = 4,     // slips, copies, reports printed by the program
    FDK_SALE_CORRECTION = 5,
    FDK_REFUND_CORRECTION = 6
};

// Alignment of a markup or bold text line.
enum LineAlignment {
    LA_LEFT = 0,
    LA_CENTER = 1,
    LA_RIGHT = 2
};

// What the receipt needs of the fiscal printer front. Every operation that
// returns bool only queues commands of the configured driver (nothing reaches
// the device until the engine starts the queue) and returns false when there
// is no driver or the driver cannot build them; the receipt combines the
// results with a logical and. Texts given as lines are receipt-line markup.
class PrinterOperations
{
public:
    virtual ~PrinterOperations() = default;

    // Answers from what the driver last read; no device exchange.
    virtual int printerType() const = 0;
    virtual int getCounterValue() const = 0;
    virtual int getShiftCounter() const = 0;
    virtual int getDocumentCounter() const = 0;
    virtual QString factoryNumberText() const = 0;
    virtual qint64 getTaxpayerNumber() const = 0;
    virtual bool isDocumentOpen() const = 0;
    virtual int getMaxLineWidth() = 0;
    virtual int getMaxBoldLineWidth() = 0;
    virtual int nonFiscalFeedLines() const = 0;

    // Whether the run of the queued tasks reports progress to the window;
    // set before the run starts, cleared by the front when the run ends.
    bool progressEnabled = false;

    // Drops every queued task and ends a run in progress.
    virtual void clearTasks() = 0;

    virtual bool beginDocument(unsigned number) = 0;
    virtual bool resetPrinter() = 0;
    virtual bool openDocument(int kind, const QString &owner, const QString &ownerInn) = 0;
    virtual bool closeDocument(bool cut) = 0;
    virtual bool cutReceipt(bool force) = 0;
    virtual bool printCliche(bool force) = 0;
    virtual bool printClicheIfEnabled() = 0;
    virtual bool feedPaper(int lines, int tapes) = 0;
    virtual bool wait4finishPrinting() = 0;
    virtual bool openDrawer(int drawer) = 0;
    virtual bool setDocumentPrintOn() = 0;
    virtual bool setDocumentPrintOff() = 0;

    // Item lines; a queued sale, refund or storno is booked at once in the
    // printer's register copy of its section.
    virtual bool printRecItem(const QString &text, const CashCurrency &price, const CashQuantity &quantity, int vatType,
                              int section, int subjectKind, const QString &itemValue, int flag, int attribute,
                              const QString &extraText) = 0;
    virtual bool printRecRefund(const QString &text, const CashCurrency &price, const CashQuantity &quantity,
                                int vatType, int section, int subjectKind, const QString &itemValue, int flag) = 0;
    virtual bool printRecItemVoid(const QString &text, const CashCurrency &price, const CashQuantity &quantity,
                                  int vatType, int section) = 0;
    virtual bool setSectoralData(const QString &value) = 0;
    virtual bool checkProductMark(const QString &mark, const QString &cashier, int plannedStatus,
                                  const CashQuantity &quantity) = 0;

    virtual bool testReceiptTotal(const CashCurrency &expected, int documentKind) = 0;
    virtual bool getFiscalReceiptNumber(int receiptType) = 0;
    virtual bool endFiscalDocument(const PaymentSet &payments, const CashCurrency &discount,
                                   const QString &customerAddress, const QString &customerInn) = 0;
    virtual bool printRecVoid() = 0;
    virtual bool sendCorrectionType(int type) = 0;
    virtual bool sendCorrectionReasonDate(const QDate &date) = 0;
    virtual bool sendCorrectedDocFP(const QString &fiscalSign) = 0;

    virtual bool printMarkupLine(const QString &line, bool split, int defaultAlignment, QChar fill) = 0;
    virtual bool printMarkupLines(const QStringList &lines, bool split, int defaultAlignment, QChar fill) = 0;
    virtual bool printBoldText(const QString &text, bool split, int alignment, QChar fill) = 0;
    virtual bool printBarcode(const QString &digits) = 0;
    virtual bool printGraphicsEx(int firstLine, int lastLine) = 0;
};

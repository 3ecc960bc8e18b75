#pragma once

#include "fiscal/escpos/command.h"
#include "fiscal/escpos/escposbytes.h"
#include "fiscal/escpos/exchange.h"
#include "fiscal/escpos/visualizer.h"

#include <QPointer>

namespace escpos {


// A fiscal register played in software on a plain ESC/POS receipt printer:
// every document is laid out here line by line, and its numbers and totals
// are kept in the emulated counters. A document is booked once its list
// ended with a cut that reached the printer; item lines go into the open
// receipt as they are built.
class Fiscal : public Exchange
{
    Q_OBJECT

public:
    Fiscal(bool debug, const QString &fiscalFolder, const QString &countersName, QObject *parent = nullptr);
    ~Fiscal() override;

    // Model texts in the order the warnings list them.
    static QStringList modelNames();

    Visualizer *visualizer() const { return m_visualizer; }

    // Layout helpers.
    QString twoColumnLine(const QString &left, const QString &right, bool bold, const QString &prefix) const;
    static QString zeroPadded(int value, int width = 4, QChar fill = QLatin1Char('0'));
    static QString currentDateTimeText(const QString &format);
    static QString paymentLabel(int paymentCode);
    static int ean13CheckDigit(const QString &text);

    bool printBigLine(FiscalCommandList &list, const QString &text);
    bool initPrinterCommand(FiscalCommandList &list);
    bool printShiftTotals(FiscalCommandList &list);

    int printerType() const override { return 0; }
    bool initModel(const QString &model) override;
    void readEvent() override {}
    void writeEvent(qint64) override {}
    int auxValue1() const override { return 0; }
    int auxValue2() const override { return 0; }
    int auxValue3() const override { return 0; }
    void resetAuxValues() override {}
    void reservedHook(quint32, quint32) override {}
    int maxReceiptItems() const override { return 80; }
    int getMaxLineWidth() override { return storedMaxLineWidth(); }
    int getMaxBoldLineWidth() override { return storedMaxBoldLineWidth(); }
    bool isFiscalized() const override { return true; }
    bool isCapable() const override { return true; }
    int checkSensors() override { return 0; }
    CashCurrency getCurrencyRegister() const override { return m_counters.getCurrencyRegister(); }
    int getCounterValue() const override { return counterValue; }
    bool isShiftOpen() const override { return m_counters.isShiftOpen(); }
    bool isShiftOver24h() const override { return m_counters.isShiftOver24h(); }
    bool isDocumentOpen() const override { return false; }
    int getDocumentCounter() const override { return EscposCounters::lastValue(m_counters.documentCounter); }
    // The number the next document prints: 9999 is followed by 0.
    int nextDocumentNumber() const override { return EscposCounters::nextValue(m_counters.documentCounter); }
    // A void takes no document number here: its count tells it was done.
    int voidedReceiptCount() const override { return m_counters.totalVoidedReceipts; }
    int getShiftCounter() const override { return EscposCounters::lastValue(m_counters.zReportCount); }
    qint64 getFactoryNumber() const override { return 0; }
    qint64 getTaxpayerNumber() const override { return 0; }
    QString fnNumberText() const override { return QStringLiteral("9999000000000000"); }
    bool getDateRange(QDate &, QDate &) const override { return true; }
    bool getYearRange(int &, int &) const override { return true; }
    int getModeFlags(char &valid) const override;
    MarkCheckStatus markCheckResult() const override { return MarkCheckStatus(); }

    bool resetPrinter(FiscalCommandList &list) override;
    bool getPrinterReady(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool openShift(FiscalCommandList &list, const QString &) override { return initPrinterCommand(list); }
    bool openDocument(FiscalCommandList &list, int, const QString &) override { return initPrinterCommand(list); }
    bool closeDocument(FiscalCommandList &list, bool) override { return initPrinterCommand(list); }
    bool cutReceipt(FiscalCommandList &list) override;
    bool printXReport(FiscalCommandList &list, const QString &cashier) override;
    bool printZReport(FiscalCommandList &list, const QString &cashier) override;
    bool restartKKT(FiscalCommandList &) override { return true; }
    bool setTime(FiscalCommandList &list, const QTime &) override { return initPrinterCommand(list); }
    bool setDate(FiscalCommandList &list, const QDate &) override { return initPrinterCommand(list); }
    bool requestStatus(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool requestFnStatus(FiscalCommandList &) override { return false; }
    bool requestFnNumber(FiscalCommandList &) override { return false; }
    bool sendTlvData(FiscalCommandList &, int, const QString &) override { return false; }
    bool requestDeviceType(FiscalCommandList &) override { return false; }
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) override;
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) override;
    bool syncFnDocumentState(FiscalCommandList &, const QString &, const CashCurrency &,
                             const CashCurrency &) override
    {
        return true;
    }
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
    bool fetchTaxPassword(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool requestCashRegister(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool beep(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool requestMoneyRegister(FiscalCommandList &, int, bool) override { return false; }
    bool requestMoneyRegister2(FiscalCommandList &, int) override { return false; }
    bool requestOperationRegister(FiscalCommandList &, int) override { return false; }
    bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) override;
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) override;
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) override;
    bool printBarcode(FiscalCommandList &list, const QString &digits) override;
    // Data beyond kMaxQrData bytes is refused: no code is printed.
    bool printQrCode(FiscalCommandList &list, const QString &text, int size, int level) override;
    // The most a QR code carries: its store command goes out in one write.
    static constexpr int kMaxQrData = Exchange::kWriteBufferSize - kEscposQrStoreHeader;
    bool printCode128(FiscalCommandList &list, const QString &text) override { return printLine_(list, text); }
    bool printLine_(FiscalCommandList &list, const QString &text) override;
    bool printBoldLine_(FiscalCommandList &list, const QString &text) override;
    bool printFontLine(FiscalCommandList &list, int, const QString &text) override { return printLine_(list, text); }
    bool printHeaderLine(FiscalCommandList &, const QString &, int) override { return false; }
    bool printCliche(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool feedPaper(FiscalCommandList &list, int lines, int tapes) override;
    bool hasCapability95(quint32, quint32) const override { return false; }
    bool hasCapability96(quint32, quint32) const override { return false; }
    bool wait4finishPrinting(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool loadGraphics(FiscalCommandList &list, int, const QByteArray &) override { return initPrinterCommand(list); }
    bool printGraphics(FiscalCommandList &list, int, int) override { return initPrinterCommand(list); }
    bool loadGraphicsExt(FiscalCommandList &list, int, const QByteArray &) override { return initPrinterCommand(list); }
    bool printGraphicsEx(FiscalCommandList &list, int, int) override { return initPrinterCommand(list); }
    bool printSubtotal(FiscalCommandList &) override { return false; }
    bool printShiftPeriodFiscalReport(FiscalCommandList &list, int) override { return initPrinterCommand(list); }
    bool printDatePeriodFiscalReport(FiscalCommandList &list, int, const QDate &, const QDate &, int) override
    {
        return initPrinterCommand(list);
    }
    bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int plannedStatus,
                          int &quantity) override;
    bool acceptProductMark(FiscalCommandList &list, int accept) override;
    bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind) override;
    bool setSectoralData(FiscalCommandList &list, const QString &value) override;
    bool setDocumentPrintOn(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool setDocumentPrintOff(FiscalCommandList &list) override { return initPrinterCommand(list); }
    bool sendCorrectionType(FiscalCommandList &, int) override { return false; }
    bool sendCorrectionReasonDate(FiscalCommandList &, const QDate &) override { return false; }
    bool sendCorrectedDocFP(FiscalCommandList &, const QString &) override { return false; }

signals:
    // A printed text for the paper preview, once its command reached the printer.
    void signalVisualize(const QString &data);

protected:
    void commandWritten(const FiscalCommand &command) override;

private:
    // The command, with the preview text it shows once written.
    bool append(FiscalCommandList &list, const QByteArray &bytes, const QString &preview = QString());
    // The four lines of a sale or refund item; sum is the line's amount.
    bool itemLines(FiscalCommandList &list, const QString &name, const CashCurrency &price,
                   const CashQuantity &quantity, int vatType, CashCurrency &sum);
    bool dateAndNumberLines(FiscalCommandList &list, const QString &kind, int number);
    bool reportLines(FiscalCommandList &list, const QString &title, int number, int pending);
    bool cashLines(FiscalCommandList &list, const QString &title, int number, const CashCurrency &amount,
                   int pending);
    bool pairLine(FiscalCommandList &list, const QString &left, const QString &right, const QString &prefix);
    bool paymentLines(FiscalCommandList &list, const std::array<CashCurrency, 4> &byPayment);

    QPointer<Visualizer> m_visualizer;
    // The mark of the next command appended.
    CommandMark m_nextMark = MarkNone;
};

} // namespace escpos

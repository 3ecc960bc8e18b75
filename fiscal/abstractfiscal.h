#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "fiscal/fiscalcommandlist.h"
#include "fiscal/fiscalregisterstore.h"
#include "fiscal/markcheckstatus.h"
#include "receipt/printeroperations.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

#include <array>

class QTextCodec;
class QTimer;
class RegisterCache;

// Fiscal data format versions.
enum FfdVersion {
    FFD_1_05 = 2,
    FFD_1_2 = 4
};

// Device bytes as text through the Windows-1251 code page.
QString decodeWindows1251(const char *bytes, int length);
// The same for IBM 866 (code page 866) bytes.
QString decodeIbm866(const char *bytes, int length);

// Receipt lines a fiscal storage takes in one receipt; the engine refuses more.
constexpr int kMaxReceiptItems = 80;

// An owner text "name&inn" as its cashier name and INN: a text without "&" is
// all name; parts after the second are ignored.
void splitOwnerText(const QString &text, QString &name, QString &inn);

// Base of every fiscal printer driver. An operation for a device action never
// talks to the device: it appends the action's commands to the list it is
// given and says whether it could build them. The front later hands each list
// to startQueue, which runs it and reports the end with queueFinished.
class AbstractFiscal : public QObject
{
    Q_OBJECT

public:
    // Sensor indexes of setSensorIgnored; the bit value is 1 << index.
    enum Sensor {
        SensorPrinterCoverOpen = 0,
        SensorJournalNearEmpty = 2,
        SensorReceiptNearEmpty = 3,
        SensorHookControlPaper = 5,
        SensorHookCheckPaper = 6,
        SensorNotExistControlPaper = 8,
        SensorNotExistCheckPaper = 9
    };

    AbstractFiscal(bool debug, const QString &storageFolder, QObject *parent = nullptr);
    ~AbstractFiscal() override;

    bool createQueueTimer();
    void setQueueTimerInterval(int ms);
    void setQueueTimerSingleShot(bool singleShot);
    void startQueueTimer();
    void stopQueueTimer();
    QTimer *queueTimer() const { return m_queueTimer; }

    void setCodecName(const QString &name);
    QTextCodec *codec() const { return m_codec; }
    QByteArray encodeText(const QString &text) const;

    void setSensorIgnored(bool ignore, int index);
    quint32 ignoredSensors() const { return m_ignoredSensors; }
    static void routeSensorBit(uint &warnMask, uint &blockMask, uint bit, bool blocking);

    void checkFactoryNumber(int factoryNumber);
    void finishCancelReceipt();
    void finishCloseReceipt(bool needRepeatClose);
    // The two halves of the above, for a driver that books the device's
    // document before the desk may hear of it.
    void bookCancelledReceipt();
    void bookClosedReceipt();
    void finishZReport();
    // Asks the engine to cancel the open receipt; answer checks call it.
    void emitAutoVoid();

    // Register copy for reports; sections 1..16 (0 counts as 1), codes 0..3.
    quint16 registerCount(int section, int paymentCode) const;
    quint16 refundRegisterCount(int section, int paymentCode) const;
    CashCurrency registerSum(int section, int paymentCode) const;
    CashCurrency refundRegisterSum(int section, int paymentCode) const;
    CashCurrency registerTotal(int paymentCode) const;
    CashCurrency refundRegisterTotal(int paymentCode) const;

    void setReceiptPayments(const CashCurrency &code0, const CashCurrency &code1, const CashCurrency &code2,
                            const CashCurrency &code3);
    void setReceiptDiscount(const CashCurrency &discount);
    void clearReceiptPayments();
    const std::array<CashCurrency, 4> &receiptPayments() const { return m_receiptPayments; }
    CashCurrency receiptDiscount() const { return m_receiptDiscount; }

    void addSaleToSection(int section, const CashCurrency &amount);
    void addRefundToSection(int section, const CashCurrency &amount);
    void voidInSection(int section, const CashCurrency &amount);

    void setFfdVersion(int version) { m_ffdVersion = version; }
    int ffdVersion() const { return m_ffdVersion; }
    void setNonFiscalFeedLines(int lines) { m_nonFiscalFeedLines = lines; }
    int nonFiscalFeedLines() const { return m_nonFiscalFeedLines; }
    void setMaxLineWidth(int width) { maxLineWidth = width; }
    void setMaxBoldLineWidth(int width) { maxBoldLineWidth = width; }
    // The widths as set, 0 while unknown (getMaxLineWidth falls back instead).
    int storedMaxLineWidth() const { return maxLineWidth; }
    int storedMaxBoldLineWidth() const { return maxBoldLineWidth; }
    void setCommandDelayMs(quint16 ms) { m_commandDelayMs = ms; }
    quint16 commandDelayMs() const { return m_commandDelayMs; }
    int shiftFactoryNumber() const { return m_shiftFactoryNumber; }
    bool debug() const { return m_debug; }
    void setPendingDropped(bool dropped) { m_pendingDropped = dropped; }
    bool pendingDropped() const { return m_pendingDropped; }
    void resetRegisters();
    FiscalRegisterStore &registers() { return m_registers; }
    const FiscalRegisterStore &registers() const { return m_registers; }

public slots:
    virtual void readEvent();
    virtual void writeEvent(qint64 bytes);

public:
    virtual int printerType() const = 0;
    virtual bool initModel(const QString &model) = 0;
    virtual QString lastErrorText() const;
    virtual int auxValue1() const;
    virtual int auxValue2() const;
    virtual int auxValue3() const;
    virtual void resetAuxValues();
    virtual void setNumericOption(int kind, int value);
    virtual void reservedHook(quint32 first, quint32 second);
    virtual int maxReceiptItems() const;
    virtual int getMaxLineWidth();
    virtual int getMaxBoldLineWidth();
    virtual bool isFiscalized() const;
    virtual bool init(const QString &device, int baudRate) = 0;
    virtual bool startQueue(FiscalCommandList &list) = 0;
    virtual bool restartQueue(FiscalCommandList &list) = 0;
    virtual bool isCapable() const;
    virtual int checkSensors() = 0;
    virtual CashCurrency getCurrencyRegister() const = 0;
    virtual int getCounterValue() const = 0;
    virtual bool isShiftOpen() const = 0;
    virtual bool isShiftOver24h() const = 0;
    virtual bool isDocumentOpen() const = 0;
    virtual int getDocumentCounter() const = 0;
    // The number the device gives its next document.
    virtual int nextDocumentNumber() const { return getDocumentCounter() + 1; }
    // The receipts the device voided since it was new, for a device whose
    // void takes no document number of its own; -1 for the others.
    virtual int voidedReceiptCount() const { return -1; }
    virtual int getShiftCounter() const = 0;
    virtual qint64 getFactoryNumber() const = 0;
    virtual QString fnNumberText() const = 0;
    virtual void setShiftFactoryNumber(int factoryNumber);
    virtual void setPrintReports(bool on);
    virtual bool printReports() const;
    virtual void setRestartAfterZ(bool on);
    virtual bool restartAfterZ() const;
    virtual bool getDateRange(QDate &first, QDate &last) const = 0;
    virtual bool getYearRange(int &first, int &last) const = 0;
    virtual int getModeFlags(char &valid) const = 0;
    virtual bool resetPrinter(FiscalCommandList &list) = 0;
    virtual bool getPrinterReady(FiscalCommandList &list) = 0;
    virtual bool openShift(FiscalCommandList &list, const QString &cashier) = 0;
    virtual bool openDocument(FiscalCommandList &list, int documentCode, const QString &owner) = 0;
    virtual bool closeDocument(FiscalCommandList &list, bool cut) = 0;
    virtual bool cutReceipt(FiscalCommandList &list) = 0;
    virtual bool printXReport(FiscalCommandList &list, const QString &cashier) = 0;
    virtual bool printZReport(FiscalCommandList &list, const QString &cashier) = 0;
    virtual bool restartKKT(FiscalCommandList &list) = 0;
    virtual bool setTime(FiscalCommandList &list, const QTime &time) = 0;
    virtual bool setDate(FiscalCommandList &list, const QDate &date) = 0;
    virtual bool requestStatus(FiscalCommandList &list) = 0;
    virtual bool requestFnStatus(FiscalCommandList &list);
    virtual bool requestFnNumber(FiscalCommandList &list);
    virtual bool sendTlvData(FiscalCommandList &list, int tag, const QString &value);
    virtual bool requestDeviceType(FiscalCommandList &list);
    virtual bool printRecCashIn(FiscalCommandList &list, const CashCurrency &amount) = 0;
    virtual bool printRecCashOut(FiscalCommandList &list, const CashCurrency &amount) = 0;
    virtual bool syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash,
                                     const CashCurrency &electronic) = 0;
    virtual bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                              const CashQuantity &quantity, int vatType, int section, int subjectKind,
                              const QString &itemValue, int flag, int attribute, const QString &extraText) = 0;
    virtual bool endFiscalDocument(FiscalCommandList &list, const QString &customerAddress,
                                   const QString &customerInn) = 0;
    virtual bool printReceiptDiscount(FiscalCommandList &list, const QString &text) = 0;
    virtual bool printRecVoid(FiscalCommandList &list) = 0;
    virtual bool openDrawer(FiscalCommandList &list, int drawer) = 0;
    virtual bool printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                const CashQuantity &quantity, int vatType, int section, int subjectKind,
                                const QString &itemValue, int flag) = 0;
    virtual bool printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                  const CashQuantity &quantity, int vatType, int section) = 0;
    virtual bool testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int documentKind) = 0;
    virtual bool cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool refund) = 0;
    // Reads the tax inspector's password from the device; not every driver can.
    virtual bool fetchTaxPassword(FiscalCommandList &list);
    virtual bool requestCashRegister(FiscalCommandList &list) = 0;
    virtual bool beep(FiscalCommandList &list) = 0;
    virtual bool requestMoneyRegister(FiscalCommandList &list, int section, bool flag) = 0;
    virtual bool requestMoneyRegister2(FiscalCommandList &list, int registerNumber) = 0;
    virtual bool requestOperationRegister(FiscalCommandList &list, int registerNumber) = 0;
    virtual bool getFiscalReceiptNumber(FiscalCommandList &list, int receiptType) = 0;
    virtual bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals) = 0;
    virtual bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int kind) = 0;
    virtual bool printBarcode(FiscalCommandList &list, const QString &digits) = 0;
    virtual bool printQrCode(FiscalCommandList &list, const QString &text, int size, int level);
    virtual bool printCode128(FiscalCommandList &list, const QString &text) = 0;
    virtual bool printLine_(FiscalCommandList &list, const QString &text) = 0;
    virtual bool printBoldLine_(FiscalCommandList &list, const QString &text) = 0;
    virtual bool printFontLine(FiscalCommandList &list, int font, const QString &text) = 0;
    virtual bool printHeaderLine(FiscalCommandList &list, const QString &text, int number) = 0;
    virtual bool printCliche(FiscalCommandList &list) = 0;
    virtual qint64 getTaxpayerNumber() const = 0;
    virtual bool feedPaper(FiscalCommandList &list, int lines, int tapes) = 0;
    virtual bool hasCapability95(quint32 first, quint32 second) const = 0;
    virtual bool hasCapability96(quint32 first, quint32 second) const = 0;
    virtual bool wait4finishPrinting(FiscalCommandList &list) = 0;
    virtual bool loadGraphics(FiscalCommandList &list, int line, const QByteArray &dots) = 0;
    virtual bool printGraphics(FiscalCommandList &list, int firstLine, int lastLine) = 0;
    virtual bool loadGraphicsExt(FiscalCommandList &list, int line, const QByteArray &dots) = 0;
    virtual bool printGraphicsEx(FiscalCommandList &list, int firstLine, int lastLine) = 0;
    virtual bool printSubtotal(FiscalCommandList &list) = 0;
    virtual bool printShiftPeriodFiscalReport(FiscalCommandList &list, int taxPassword) = 0;
    virtual bool printDatePeriodFiscalReport(FiscalCommandList &list, int taxPassword, const QDate &from,
                                             const QDate &to, int flag) = 0;
    virtual bool checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier,
                                  int plannedStatus, int &quantity) = 0;
    virtual bool acceptProductMark(FiscalCommandList &list, int accept) = 0;
    virtual bool addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind) = 0;
    virtual MarkCheckStatus markCheckResult() const = 0;
    virtual bool setSectoralData(FiscalCommandList &list, const QString &value) = 0;
    virtual bool setDocumentPrintOn(FiscalCommandList &list) = 0;
    virtual bool setDocumentPrintOff(FiscalCommandList &list) = 0;
    virtual bool sendCorrectionType(FiscalCommandList &list, int type);
    virtual bool sendCorrectionReasonDate(FiscalCommandList &list, const QDate &date);
    virtual bool sendCorrectedDocFP(FiscalCommandList &list, const QString &fiscalSign);

signals:
    void queueFinished(int code, const QString &text);
    void setErrMessage(const QString &text, int ms);
    void setErrMessage(const QString &text);
    void setModeMessage(const QString &text, int ms);
    void setModeMessage(const QString &text);
    void signalCancelReceiptDone();
    void signalCloseReceiptDone(bool needRepeatClose);
    void signalZReportDone();
    void signalAutoVoid();
    void signalCriticalError(const QString &text);
    void signalCanAddProductsToCheque(bool canAdd);
    void signalShowMessage(const QString &text);
    // A record file of the driver could not be written (its path).
    void signalWriteError(const QString &path);

protected:
    static int sectionIndex(int section);

    const QString logCategory = QStringLiteral("AbstractFiscal");
    QString lastError;

private:
    QTextCodec *m_codec = nullptr;
    QTimer *m_queueTimer = nullptr;
    quint32 m_ignoredSensors = 0;
    quint16 m_commandDelayMs = 0;
    int maxLineWidth = 0;
    int maxBoldLineWidth = 0;
    bool m_debug;
    std::array<CashCurrency, 4> m_receiptPayments{};
    CashCurrency m_receiptDiscount;
    bool m_pendingDropped = false;
    FiscalRegisterStore m_registers;
    int m_shiftFactoryNumber = -1;
    bool m_printReports = true;
    bool m_restartAfterZ = false;
    int m_ffdVersion = FFD_1_05;
    int m_nonFiscalFeedLines = 5;
};

#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "fiscal/fiscalcommandlist.h"
#include "fiscal/markcheckstatus.h"
#include "receipt/printeroperations.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTime>

#include <functional>

class AbstractFiscal;
class PaymentSet;
class RegisterCache;

// The one object through which the engine and the receipt talk to the
// fiscal register. It creates the configured driver, answers state queries
// from it, and runs printer work as a queue of tasks: each operation has the
// driver build the commands of one action into a list and keeps the list as
// a task; the caller starts the tasks and the front reports the outcome by
// signals (commandDone(0) when every task succeeded, setErrMessage when one
// failed and the rest were dropped).
class FiscalPrinter : public QObject, public PrinterOperations
{
    Q_OBJECT

public:
    // Builds a driver: (debug, register store folder, the driver's own folder).
    using DriverCreator = std::function<AbstractFiscal *(bool debug, const QString &fiscalFolder, const QString &ownFolder)>;

    // What a conditional run does; complete when the target and all four
    // operations are set. onConditionFailed is only called while the target lives.
    struct ConditionalRun
    {
        QPointer<QObject> conditionTarget;
        QString conditionMessage;
        bool (AbstractFiscal::*fillConditionCommands)(FiscalCommandList &) = nullptr;
        bool (FiscalPrinter::*condition)() const = nullptr;
        bool (FiscalPrinter::*onConditionMet)() = nullptr;
        std::function<void(const QString &)> onConditionFailed;

        bool isComplete() const;
    };

    explicit FiscalPrinter(QObject *parent = nullptr);
    ~FiscalPrinter() override;

    bool init(const QString &type, const QString &model, const QString &device, int baudRate, bool debug,
              const QString &storageRoot);
    // Replaces the constructor used for one driver type name.
    void setDriverCreator(const QString &type, const DriverCreator &creator);
    AbstractFiscal *driver() const { return m_driver; }

    // Settings handed down once after init.
    void setMaxLineWidth(int width);
    void setMaxBoldLineWidth(int width);
    void setCodecName(const QString &name);
    void setCliche(const QString &text);
    QStringList clicheLines() const { return m_clicheLines; }
    void setShiftFactoryNumber(int factoryNumber);
    void setCommandDelayMs(quint16 ms);
    // Password put into every command of a Shtrih-M driver created after this.
    void setDevicePassword(quint32 password) { m_devicePassword = password; }
    quint32 devicePassword() const { return m_devicePassword; }
    // The text of FISCAL_PRINTER/DevicePassword for drivers that read their
    // own form of it (empty when the key is absent).
    void setDevicePasswordText(const QString &text) { m_devicePasswordText = text; }
    QString devicePasswordText() const { return m_devicePasswordText; }
    void setNumericOption(int kind, int value);
    void setPrintReports(bool on);
    void setRestartAfterZ(bool on);
    void setFfdVersion(const QString &version);
    void setNonFiscalFeedLines(unsigned lines);
    void ignorePrinterCoverOpen(bool ignore);
    void ignoreJournalNearEmpty(bool ignore);
    void ignoreReceiptNearEmpty(bool ignore);
    void ignoreHookControlPaper(bool ignore);
    void ignoreHookCheckPaper(bool ignore);
    void ignoreNotExistControlPaper(bool ignore);
    void ignoreNotExistCheckPaper(bool ignore);
    void setCutReceiptOnEnd(bool on) { cutReceiptOnEnd = on; }
    void setIsCutterFail(bool on) { isCutterFail = on; }
    void setPrintClicheOnTop(bool on) { printClicheOnTop = on; }
    void setUseUserInn(bool on) { useUserInn = on; }

    // State queries, answered at once.
    int printerType() const override;
    int checkSensors();
    QString lastErrorText() const;
    bool isShiftOpen() const;
    bool isShiftOver24h() const;
    bool isDocumentOpen() const override;
    bool isFiscalized() const;
    bool getDateRange(QDate &first, QDate &last) const;
    int getModeFlags(char &valid) const;
    int getDocumentCounter() const override;
    // The number the device gives its next document (the counter + 1, as
    // the driver counts past its last value).
    int nextDocumentNumber() const;
    // The device's count of voided receipts; -1 when it keeps none.
    int voidedReceiptCount() const;
    int getShiftCounter() const override;
    int getCounterValue() const override;
    int maxReceiptItems() const;
    int getMaxLineWidth() override;
    int getMaxBoldLineWidth() override;
    qint64 getFactoryNumber() const;
    QString factoryNumberText() const override;
    QString fnNumberText() const;
    bool printReports() const;
    bool restartAfterZ() const;
    int ffdVersion() const;
    int nonFiscalFeedLines() const override;
    CashCurrency getCurrencyRegister() const;
    MarkCheckStatus markCheckResult() const;
    int auxValue1() const;
    int auxValue2() const;
    int auxValue3() const;
    qint64 getTaxpayerNumber() const override;
    quint16 registerCount(int section, int paymentCode) const;
    quint16 refundRegisterCount(int section, int paymentCode) const;
    CashCurrency registerSum(int section, int paymentCode) const;
    CashCurrency refundRegisterSum(int section, int paymentCode) const;
    CashCurrency registerTotal(int paymentCode) const;
    CashCurrency refundRegisterTotal(int paymentCode) const;

    void resetAuxValues();
    void watchCashVoidState();
    bool isCashRegisterAtExpected() const;
    void setExpectedAmount(const CashCurrency &amount) { m_expectedAmount = amount; }
    CashCurrency expectedAmount() const { return m_expectedAmount; }
    void finishProgress();
    bool beginDocument(unsigned number) override;

    // The task queue.
    bool startTasks();
    bool startNextTasks();
    void clearTasks() override;
    bool startIfReadyPrint();
    bool startIfCondition();
    void setConditionalRun(const ConditionalRun &run);
    int taskCount() const { return m_tasks.size(); }
    const QList<FiscalCommandList> &tasks() const { return m_tasks; }
    bool isBusy() const { return busy; }
    bool isReadinessRunning() const { return readinessRunning; }
    bool isConditionalRunning() const { return conditionalRunning; }
    // A list runs on the driver (tasks, readiness check or conditional
    // run): another start is refused until it ends.
    bool isRunning() const { return busy || readinessRunning || conditionalRunning; }

    // Operations that queue tasks.
    bool resetPrinter() override;
    bool getPrinterReady();
    bool printXReport(const QString &cashier);
    bool printZReport(const QString &cashier, const QString &cashierInn);
    bool restartKKT();
    bool setTime(const QTime &time);
    bool setDate(const QDate &date);
    bool openDocument(int kind, const QString &owner, const QString &ownerInn) override;
    bool closeDocument(bool cut) override;
    bool cutReceipt(bool force) override;
    bool printRecItem(const QString &text, const CashCurrency &price, const CashQuantity &quantity, int vatType,
                      int section, int subjectKind, const QString &itemValue, int flag, int attribute,
                      const QString &extraText) override;
    bool printRecRefund(const QString &text, const CashCurrency &price, const CashQuantity &quantity, int vatType,
                        int section, int subjectKind, const QString &itemValue, int flag) override;
    bool printRecItemVoid(const QString &text, const CashCurrency &price, const CashQuantity &quantity, int vatType,
                          int section) override;
    bool endFiscalDocument(const PaymentSet &payments, const CashCurrency &discount, const QString &customerAddress,
                           const QString &customerInn) override;
    bool printRecVoid() override;
    bool openDrawer(int drawer) override;
    bool testReceiptTotal(const CashCurrency &expected, int documentKind) override;
    bool beep();
    bool getFiscalReceiptNumber(int receiptType) override;
    bool getShiftTotalizers(RegisterCache &totals);
    bool getCashDiscountTotals(RegisterCache &totals, int kind);
    bool printBarcode(const QString &digits) override;
    bool printCode128(const QString &text);
    bool printQrCode(const QString &text, int size, int level);
    bool printFontLine(const QString &text, int font);
    bool printLine_(const QString &text, bool bold);
    bool printBoldLine_(const QString &text);
    bool feedPaper(int lines, int tapes) override;
    bool wait4finishPrinting() override;
    bool printGraphicsEx(int firstLine, int lastLine) override;
    bool printDatePeriodFiscalReport(int taxPassword, const QDate &from, const QDate &to, int flag);
    bool printRecCashIn(const CashCurrency &amount);
    bool printRecCashOut(const CashCurrency &amount);
    bool checkProductMark(const QString &mark, const QString &cashier, int plannedStatus, int quantity);
    bool checkProductMark(const QString &mark, const QString &cashier, int plannedStatus,
                          const CashQuantity &quantity) override;
    bool acceptProductMark(int accept);
    bool setSectoralData(const QString &value) override;
    bool setDocumentPrintOn() override;
    bool setDocumentPrintOff() override;
    bool sendCorrectionType(int type) override;
    bool sendCorrectionReasonDate(const QDate &date) override;
    bool sendCorrectedDocFP(const QString &fiscalSign) override;
    bool printCliche(bool force) override;
    bool printClicheIfEnabled() override;

    // The receipt-line markup printer.
    bool printMarkupLine(const QString &line, bool split, int defaultAlignment, QChar fill) override;
    bool printMarkupLines(const QStringList &lines, bool split, int defaultAlignment, QChar fill) override;
    bool printBoldText(const QString &text, bool split, int alignment, QChar fill) override;
    QString alignText(const QString &text, int alignment, QChar fill, bool bold);
    QStringList splitText(const QString &text, bool bold);

    // The cashier text a driver gets for a document owner or a Z report.
    QString cashierText(const QString &name, const QString &inn) const;
    // The driver's document code for a kind; false when the kind opens nothing there.
    static bool documentCode(int printerType, int kind, int *code);

public slots:
    void queueFinished(int code, const QString &text);
    void slotError(const QString &text, int ms);
    void slotEndReceiptDone(bool needRepeatClose);

signals:
    void commandDone(int code);
    void setRange(int maximum, int minimum);
    void setValue(int value);
    void setErrMessage(const QString &text, int ms);
    void setModeMessage(const QString &text, int ms);
    void setPrinterNotReadyMsg(const QString &text);
    void cancelReceiptDone();
    void endReceiptDone();
    void printZreportDone();
    void signalAutoVoid();
    void signalCriticalError(const QString &text);
    void signalCanAddProductsToCheque(bool canAdd);
    void signalShowMessage(const QString &text);
    void signalWriteError(const QString &path);

private:
    enum StartOutcome { StartedRun, StartBusy, StartNoTasks, StartRefused };
    // Starts the first task; a refused start leaves the front idle with no
    // tasks and no signal.
    StartOutcome startFirstTask();
    // The front's own starts (after the readiness check, the conditional run
    // or a repeated close) end a refused start with the error message.
    bool startOwnTasks();
    template <typename Build>
    bool queueTask(const char *function, Build build, bool tolerant = false);
    bool appendTask(const FiscalCommandList &list);
    void ignoreSensor(bool ignore, int index);
    void endRunWithError(int code, const QString &text, int ms);
    void clearConditionalRun();
    void endReadinessRun();

    AbstractFiscal *m_driver = nullptr;
    QList<FiscalCommandList> m_tasks;
    QStringList m_clicheLines;
    int progressCount = 0;
    bool cutReceiptOnEnd = true;
    bool isCutterFail = false;
    bool printClicheOnTop = true;
    bool useUserInn = false;
    FiscalCommandList readinessCommands;
    bool readinessRunning = false;
    bool busy = false;
    bool m_startRefused = false; // the last task start was refused by the driver
    bool conditionalRunning = false;
    FiscalCommandList conditionCommands;
    CashCurrency m_expectedAmount;
    ConditionalRun conditionalRun;
    QHash<QString, DriverCreator> m_creators;
    quint32 m_devicePassword;
    QString m_devicePasswordText;
};

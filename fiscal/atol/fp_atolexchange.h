#pragma once

#include "core/basestoring.h"
#include "core/refhandle.h"
#include "fiscal/abstractfiscal.h"
#include "fiscal/atol/atoldevicestate.h"
#include "fiscal/atol/fp_atolcmd.h"
#include "fiscal/fiscalcommandlist.h"
#include "platform/fptr10/fptr10.h"

#include <QFutureWatcher>
#include <QString>

class QTimer;
class RegisterCache;

// What the worker needs for one library call, copied on the GUI thread, so
// that the worker touches no command handle (their counts are not atomic).
struct AtolDriverCall {
    quint8 methodCode = AMC_NONE;
    FiscalCommand::IntParams intParams;
    FiscalCommand::DoubleParams doubleParams;
    FiscalCommand::TextParams stringParams;
    FiscalCommand::BytesParams byteArrayParams;
    FiscalCommand::BoolParams boolParams;
    double receiptTotal = 0; // method 17's sum, roubles
};

// The exchange of the ATOL driver: the register is reached only through the
// driver library fptr10. Each command of a list becomes one library method
// call on a thread of the global pool; back on the GUI thread the exchange
// reads the results the request asked for, judges the answer and goes on
// with the next command. The model driver derives from it and fills lists.
//
// No lock guards the library handle: the GUI thread uses it only while no
// worker call is outstanding, and the front runs one list at a time.
class FP_AtolExchange : public AbstractFiscal
{
    Q_OBJECT

public:
    // Answer checks of the ATOL commands; each reads the device state that
    // the exchange filled from the command's own results.
    struct IsShiftOpened {
        const FP_AtolExchange *driver = nullptr;
        bool operator()() const; // false while the shift is open
    };
    struct IsOpenDocument {
        const FP_AtolExchange *driver = nullptr;
        bool operator()() const; // false while no document is open
    };
    struct IsTotalRegisterWrong {
        FP_AtolExchange *driver = nullptr;
        qint32 expected = 0; // kopecks
        bool operator()() const;
    };
    struct GetTotalRegister {
        FP_AtolExchange *driver = nullptr;
        RegisterCache *cache = nullptr;
        int kind = 0;
        bool operator()() const;
    };
    struct GetOperationRegister {
        FP_AtolExchange *driver = nullptr;
        RegisterCache *cache = nullptr;
        int kind = 0;
        bool operator()() const;
    };

    enum NumericOption { NO_COMMAND_TIMEOUT = 1 };

    static constexpr int kCommandBufferSize = 128;
    static constexpr int kTextBufferSize = 1024;     // wide characters, first read
    static constexpr int kDetailsBufferSize = 128;   // bytes, first read
    static constexpr int kErrorShowMs = 16000;
    static constexpr int kDefaultCommandTimeoutMs = 20000;
    static constexpr int kMarkPollIntervalMs = 100;
    static constexpr int kDefaultBaudRate = 115200;

    FP_AtolExchange(bool debug, const QString &fiscalStorageFolder, const QString &atolStorageFolder,
                    QObject *parent = nullptr);
    // Waits for a running call and stops a pending mark poll before the
    // handle is closed and freed: a call into a destroyed driver would crash.
    ~FP_AtolExchange() override;

    // The settings object handed to the library; the device text is a JSON
    // string, so no device name can break it.
    static QString settingsText(const QString &device, int baudRate);

    void setNumericOption(int kind, int value) override;
    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    bool restartQueue(FiscalCommandList &list) override;
    int checkSensors() override;
    int maxReceiptItems() const override;

    CashCurrency getCurrencyRegister() const override;
    int getCounterValue() const override;
    int getDocumentCounter() const override;
    int getShiftCounter() const override;
    qint64 getFactoryNumber() const override;
    QString fnNumberText() const override;
    qint64 getTaxpayerNumber() const override;

    const AtolDeviceState &atolState() const { return deviceState; }
    AtolDeviceState &atolState() { return deviceState; }
    int commandTimeout() const { return commandTimeoutMs; }
    // Tests shorten the marking-code poll.
    void setMarkPollInterval(int ms) { m_markPollIntervalMs = ms; }
    // A list is running (a call outstanding or a mark validation awaited).
    bool isRunning() const { return m_running; }

    // Writes the four shift statistics as a new record.
    void storeShiftStatistics();

    // Emits errorState(false).
    void errorState();

    bool prepareCommand();
    // Runs on the worker thread: parameters, then one method call.
    bool sendDriverCommand(const AtolDriverCall &call);

signals:
    void errorState(bool error);

public slots:
    virtual void changeCashVoidState(bool error) = 0;
    void timeoutEvent();
    void driverCommandFinished();

protected:
    fptr10_handle driverHandle = nullptr;
    FiscalCommandList procQueue;
    Ref_handle<FiscalCommand> current;
    char commandBuffer[kCommandBufferSize] = {};
    QFutureWatcher<bool> *driverWatcher = nullptr;
    AtolDeviceState deviceState;
    BaseStoring statisticsStore;
    int commandTimeoutMs = kDefaultCommandTimeoutMs;

private:
    bool startWorker();
    void releaseCurrentCommand();
    void continueList();
    void endList(int code, const QString &text);
    void reportFailure();
    void readDataQuery(const FiscalCommand::IntParams &params);
    void readFnQuery(const FiscalCommand::IntParams &params);
    bool readDocumentClosed();
    void pollMarkValidation();
    void finishMarkValidation();
    QString readText(int paramId) const;
    QString errorDescription() const;
    QByteArray readBytes(int paramId) const;

    QTimer *m_markTimer = nullptr;
    int m_markPollIntervalMs = kMarkPollIntervalMs;
    int m_markWaitedMs = 0;
    bool m_running = false;
};


#pragma once

#include "fiscal/abstractfiscal.h"
#include "fiscal/commandqueuerunner.h"
#include "fiscal/pirit/piritstatus.h"
#include "fiscal/serial/baudindexpair.h"
#include "fiscal/serial/queueend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

class FiscalSerialPort;
class RegisterCache;

// The serial exchange with a Pirit fiscal register: the link handshake
// (the first frame without ENQ, ENQ/ACK/NAK/SYN after a bad answer), one
// command list at a time with answer checks and repeats, and the device
// status read from every good answer. The model driver derives from it and
// fills the command lists.
//
// Everything runs on the GUI thread, driven by the port's signals and the
// driver timer, under one mutex; list ends are reported after it is released.
class FP_PiritExchange : public AbstractFiscal
{
    Q_OBJECT

public:
    // Answer checks of the model driver's commands; each reads the status the
    // exchange filled from the command's own answer.
    struct CanAnnulateDocument {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct IsOpenDocument {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct IsShiftOpen {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const; // accepts while no shift is open
    };
    struct NeedBeginWork {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct HasUnfinishedDocument {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct IsNeedDateConfirm {
        const FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct GetDiscountRegister {
        int kind = 0;
        RegisterCache *cache = nullptr;
        FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct GetCashAmountRegister : GetDiscountRegister {
    };
    struct GetSalesRegister {
        int firstKind = 0;
        int totalKind = 0;
        RegisterCache *cache = nullptr;
        FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct GetRefundsRegister : GetSalesRegister {
    };
    struct GetOperationRegister {
        FP_PiritExchange *driver = nullptr;
        RegisterCache *cache = nullptr;
        bool operator()() const;
    };
    struct IsTotalRegisterWrong {
        int index = 0;
        CashCurrency expected;
        FP_PiritExchange *driver = nullptr;
        bool operator()() const;
    };
    struct IsDiscountRegisterWrong : IsTotalRegisterWrong {
    };

    // Payment type indexes whose per-type totals have a register kind.
    static constexpr int kPerTypeTotals = 4;

    // Protocol times, settable so tests run the real machine in short times.
    struct Timings {
        int queueTickMs = 400;
        int silenceMs = 10000; // the link is lost after this much silence
    };

    enum ProcState {
        PS_RUNNING = 0,
        PS_LINK_LOST = 1,
        PS_ERROR_ANSWER = 2,
        PS_REPEAT_WAIT = 3,
        PS_STOPPED = 5
    };

    enum LinkState {
        LS_IDLE = 0,
        LS_SEND_COMMAND = 1,
        LS_ENQ_SENT = 2,
        LS_COMMAND_SENT = 4,
        LS_NAK_PENDING = 5,
        LS_STALE_ANSWER = 7,
        LS_ACK_PENDING = 8
    };

    static constexpr int kCommandBufferSize = 512;
    static constexpr int kReceiveBufferSize = 256;
    static constexpr int kMaxBadAnswers = 10; // bad answers or NAKs in a row for one command

    FP_PiritExchange(bool debug, const QString &storageDirectory, QObject *parent = nullptr);
    ~FP_PiritExchange() override;

    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    bool restartQueue(FiscalCommandList &list) override { return startQueue(list); }
    int checkSensors() override { return 0; }
    CashCurrency getCurrencyRegister() const override { return status.cashInDrawer; }
    int getCounterValue() const override { return 0; }
    int getDocumentCounter() const override { return status.documentCounter; }
    int getShiftCounter() const override { return status.shiftCounter; }
    qint64 getFactoryNumber() const override { return qint64(status.factoryNumber); }
    QString fnNumberText() const override { return status.fnNumber; }
    qint64 getTaxpayerNumber() const override { return status.taxpayerNumber; }

    void setTimings(const Timings &timings);
    const Timings &timings() const { return m_timings; }
    int commandTimeoutMs() const { return m_timings.silenceMs; }

    const PiritStatus &piritStatus() const { return status; }
    PiritStatus &piritStatus() { return status; }
    int procState() const { return m_procState; }
    int linkState() const { return m_linkState; }
    int repeatCount() const { return m_queue.repeatCount(); }
    bool isPortOpen() const;
    int modelYear() const { return m_modelYear; }

    // A state-changing command is never sent twice: only these may be resent
    // after a garbled answer, as running them again changes nothing.
    static bool isResendable(int command);

public slots:
    void readEvent() override;
    void writeEvent(qint64 bytes) override;
    void timeoutEvent();

    // An answer check found no value to test: the list ends with
    // QEC_CHECK_NO_VALUE instead of taking the check's verdict.
    void checkWithoutValue(const QString &what);

protected:
    // Takes a good answer into the status; false for an error-free answer
    // with fewer fields than its command's row needs.
    virtual bool parseAnswer(const QByteArray &frame);
    void setModelYear(int year) { m_modelYear = year; }
    // The status answer's fields (fatal flags, current flags, document status).
    void parseStatus(quint32 fatal, quint32 flags, quint32 document);

    PiritStatus status;

private:
    enum ControlByte { CB_NONE, CB_ACK, CB_NAK, CB_SYN };
    enum FrameRead { FR_NONE, FR_GOOD, FR_BAD };

    // port
    bool openPort(const char *function);
    void portHungUp(const QString &errorText);

    // link
    bool sendBytes();
    bool sendPendingBytes();
    bool sendControlByte(char byte);
    ControlByte scanPiritControlByte();
    FrameRead extractAnswerFrame();
    bool piritLinkStep();
    bool runPiritLink();
    void restartLinkClock();
    void dumpReceived();
    void dumpWritten(const char *bytes, int count, int frameOffset);
    // A garbled answer, or a NAK (refused: the frame was not run), for the
    // current command; false when the list ended on it.
    bool badAnswer(bool refused);

    // queue
    bool prepareCommand();
    bool processQueue();
    bool makeDecision(int command); // command: the answered one
    void stopAction(int code, const QString &text);
    void finishQueueIfDone();
    void reportCommandError(int command, int error);
    void linkLost();
    int commandOfBuffer() const;

    Timings m_timings;
    FiscalSerialPort *m_port = nullptr;
    QString m_portName;
    BaudIndexPair m_speed;
    CommandQueueRunner m_queue;
    QMutex m_mutex;

    char m_commandBuffer[kCommandBufferSize];
    char m_rxBuffer[kReceiveBufferSize];
    int m_rxCount = 0;
    int m_sendOffset = 0;
    int m_bytesToSend = 0;
    int m_commandLength = 0;
    bool m_anotherRound = false;
    bool m_emptyCommand = false;
    QElapsedTimer m_linkClock;
    int m_linkState = LS_IDLE;
    int m_procState = PS_STOPPED;
    int m_resumeState = PS_RUNNING;
    QElapsedTimer m_repeatClock;
    QByteArray m_answerFrame;
    int m_lastCommand = -1;
    int m_lastError = 0;
    int m_badAnswers = 0;
    int m_errorCommand = 0;
    bool m_shortAnswer = false;
    int m_shortAnswerBytes = 0;
    QueueEnd m_end;
    int m_modelYear = 2016;
    bool m_checkNoValue = false;
    QString m_checkNoValueText;
};

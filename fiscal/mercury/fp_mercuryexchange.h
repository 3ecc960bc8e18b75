#pragma once

#include "core/cashcurrency.h"
#include "fiscal/abstractfiscal.h"
#include "fiscal/commandqueuerunner.h"
#include "fiscal/serial/baudindexpair.h"
#include "fiscal/serial/queueend.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <array>

class FiscalSerialPort;
class RegisterCache;

// What the answers of a Mercury register told about it.
struct MercuryStatus
{
    qint32 factoryNumber = -1;
    qint64 taxpayerNumber = 0;
    qint32 documentCounter = 0;
    qint32 shiftCounter = 0;
    bool shiftOver24h = false;
    bool shiftOpen = false;
    int documentState = 0;
    qint64 registerTotal = -1; // kopecks of the last 'U' answer; -1 none
    qint64 cashInDrawer = 0;
    std::array<bool, 4> headerFlags{{false, false, false, false}};
    bool cashierRegistered = false;
    bool voidingReceipt = false;
    bool textMode = false;
};

// The serial exchange with a Mercury fiscal register: one command frame at a
// time, each answered by a frame (an ACK before it only says the device is
// still working), a non-fiscal text fed byte by byte in text mode, the
// device's ENQ for a printer error, and the status taken from every answer.
// The model driver derives from it and fills the command lists.
//
// Everything runs on the GUI thread, driven by the port's signals and the
// driver timer, under one mutex; list ends are reported after it is released.
class FP_MercuryExchange : public AbstractFiscal
{
    Q_OBJECT

public:
    // Protocol times, settable so tests run the real machine in short times.
    struct Timings {
        int queueTickMs = 400;
        int silenceMs = 10000; // the link is lost after this much silence
    };

    enum ProcState {
        PS_RUNNING = 0,
        PS_LINK_LOST = 1,
        PS_ERROR_ANSWER = 2,
        PS_STOPPED = 5
    };

    enum LinkState {
        LS_IDLE = 0,
        LS_SEND_COMMAND = 1,
        LS_COMMAND_SENT = 4
    };

    enum AnswerWait {
        AW_WAIT = 0,
        AW_COMPLETE = 5,
        AW_BAD_CHECK = 6
    };

    static constexpr int kCommandBufferSize = 16348;
    static constexpr int kReceiveBufferSize = 256;
    static constexpr int kMinCommandTimeoutMs = 10000;

    // Answer checks.
    class IsOpenDocument
    {
    public:
        explicit IsOpenDocument(const FP_MercuryExchange *exchange = nullptr) : m_exchange(exchange) {}
        bool operator()() const;

    private:
        const FP_MercuryExchange *m_exchange;
    };

    class GetTotalRegister
    {
    public:
        GetTotalRegister(FP_MercuryExchange *exchange = nullptr, RegisterCache *cache = nullptr, int kind = 0)
            : m_exchange(exchange), m_cache(cache), m_kind(kind)
        {
        }
        bool operator()() const;
        int kind() const { return m_kind; }

    private:
        FP_MercuryExchange *m_exchange;
        RegisterCache *m_cache;
        int m_kind;
    };

    FP_MercuryExchange(bool debug, const QString &storageDirectory, QObject *parent = nullptr);
    ~FP_MercuryExchange() override;

    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    bool restartQueue(FiscalCommandList &list) override { return startQueue(list); }
    int checkSensors() override { return 0; }
    CashCurrency getCurrencyRegister() const override { return CashCurrency(qint32(status.cashInDrawer)); }
    int getCounterValue() const override { return 0; }
    int getDocumentCounter() const override { return status.documentCounter; }
    int getShiftCounter() const override { return status.shiftCounter; }
    qint64 getFactoryNumber() const override { return qint64(status.factoryNumber); }
    QString fnNumberText() const override { return QString(); }
    qint64 getTaxpayerNumber() const override { return status.taxpayerNumber; }

    void setCommandTimeoutMs(int ms);
    int commandTimeoutMs() const { return m_timings.silenceMs; }
    void setTimings(const Timings &timings);

    const MercuryStatus &mercuryStatus() const { return status; }
    MercuryStatus &mercuryStatus() { return status; }
    int procState() const { return m_procState; }
    int linkState() const { return m_linkState; }
    bool isPortOpen() const;
    QByteArray pendingText() const { return m_pendingText; }

public slots:
    void readEvent() override;
    void writeEvent(qint64 bytes) override;
    void timeoutEvent();

protected:
    // While set, the port is never opened and every list ends at once with
    // the open-failure code and this text (a setting the driver needs is bad).
    void setOpenRefusal(const QString &text) { m_openRefusal = text; }
    QString openRefusal() const { return m_openRefusal; }

    MercuryStatus status;

private:
    // port
    bool openPort(const char *function);
    void portHungUp(const QString &errorText);

    // link
    bool sendMercuryFrame();
    bool sendMercuryByte(char byte);
    bool sendNextTextByte();
    int waitCommandResponce();
    bool mercuryLinkStep();
    bool runMercuryLink();
    void restartWaitClock();
    void dumpWritten(const char *bytes, int count, int frameOffset);

    // answers
    void interpretMercuryAnswer(const QByteArray &frame);
    // The answered letter and error code into the last-answer members.
    void readMercuryHeader(const QByteArray &frame);

    // queue
    bool prepareCommand();
    void processQueue();
    void mercuryDecide(int command);
    // Ends the list; silent: a failure already reported by setErrMessage.
    void stopAction(int code, const QString &text, bool silent = false);
    void releaseMercuryCommand();
    void finishMercuryQueueIfDone();
    void reportMercuryCommandError(int command, int error);
    void linkLost();
    void noValue() { m_checkNoValue = true; }

    Timings m_timings;
    FiscalSerialPort *m_port = nullptr;
    QString m_portName;
    QString m_openRefusal;
    QString m_openFailure;
    BaudIndexPair m_speed;
    int m_procState = PS_STOPPED;
    CommandQueueRunner m_queue;
    QByteArray m_pendingText;
    QMutex m_mutex;

    char m_commandBuffer[kCommandBufferSize];
    char m_rxBuffer[kReceiveBufferSize];
    int m_rxCount = 0;
    int m_sendOffset = 0;
    int m_bytesToSend = 0;
    int m_commandLength = 0;
    bool m_anotherRound = false;
    bool m_emptyCommand = false;
    QElapsedTimer waitClock; // restarted on every read, write, sent byte and ACK
    int m_linkState = LS_IDLE;
    QByteArray m_answerFrame;
    int m_lastCommand = -1;
    int m_lastError = 0;
    int m_shortNeed = 0; // length the last answer needed and did not have
    int m_shortLength = 0;
    bool m_checkNoValue = false;
    bool m_failureReported = false;
    QueueEnd m_end;
};

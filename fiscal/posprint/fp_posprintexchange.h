#pragma once

#include "core/cashcurrency.h"
#include "fiscal/abstractfiscal.h"
#include "fiscal/commandqueuerunner.h"
#include "fiscal/serial/answerheader.h"
#include "fiscal/serial/baudindexpair.h"
#include "fiscal/serial/queueend.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <QTime>

class FiscalSerialPort;
class RegisterCache;

// What the Posprint printer's answers told about it.
struct PosprintStatus
{
    qint32 factoryNumber = -1;
    QDate deviceDate;
    QTime deviceTime;
    bool documentOpen = false;
    qint64 receiptTotal = -1; // -1: not read
    qint32 operationRegister = 0;
    qint64 cashRegister23 = 0;
    bool closeNoticeSuppressed = false;
    qint32 documentCounter = 0; // no answer carries them
    qint32 shiftCounter = 0;
    qint64 taxpayerNumber = -1;
};

// The serial exchange with a Posprint fiscal printer: every frame offered
// with ENQ and sent on ACK, one command list at a time with answer checks,
// and the printer status read from every good answer. The model driver
// derives from it and fills the command lists.
//
// Everything runs on the GUI thread, driven by the port's signals and the
// driver timer, under one mutex; list ends are reported after it is released.
class FP_PosprintExchange : public AbstractFiscal
{
    Q_OBJECT

public:
    // Protocol times, settable so tests run the real machine in short times.
    struct Timings {
        int queueTickMs = 400;
        int silenceMs = 10000; // the list is given up after this much silence
    };

    enum ProcState {
        PS_RUNNING = 0,
        PS_TIMEOUT = 1,
        PS_ERROR_ANSWER = 2,
        PS_REPEAT_WAIT = 3,
        PS_STOPPED = 5
    };

    enum LinkState {
        LS_SEND_ENQ = 0,
        LS_PREPARED = 1,
        LS_ENQ_SENT = 2,
        LS_COMMAND_SENT = 4,
        LS_NAK_PENDING = 5,
        LS_STALE_ANSWER = 7,
        LS_ACK_PENDING = 8
    };

    static constexpr int kCommandBufferSize = 128;
    static constexpr int kReceiveBufferSize = 256;
    static constexpr int kMaxBadAnswers = 10; // bad answers or NAKs in a row for one command

    // Answer checks of the Posprint commands.
    struct IsOpenDocument {
        FP_PosprintExchange *driver;
        bool operator()() const { return driver->status.documentOpen; }
    };
    struct IsNeedDateConfirm {
        FP_PosprintExchange *driver;
        bool operator()() const { return driver->status.deviceDate != QDate::currentDate(); }
    };
    struct GetTotalRegister {
        FP_PosprintExchange *driver;
        RegisterCache *totals;
        int kind;
        bool operator()() const;
    };
    struct GetOperationRegister {
        FP_PosprintExchange *driver;
        RegisterCache *totals;
        int selector; // RegisterCache::KindSalesCount or KindRefundsCount
        bool operator()() const;
    };
    struct IsTotalRegisterWrong {
        FP_PosprintExchange *driver;
        qint64 expected; // kopecks
        bool operator()() const;
    };

    FP_PosprintExchange(bool debug, const QString &storageDirectory, QObject *parent = nullptr);
    ~FP_PosprintExchange() override;

    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    CashCurrency getCurrencyRegister() const override { return CashCurrency(qint32(status.cashRegister23)); }
    int getDocumentCounter() const override { return status.documentCounter; }
    int getShiftCounter() const override { return status.shiftCounter; }
    qint64 getFactoryNumber() const override { return qint64(status.factoryNumber); }
    qint64 getTaxpayerNumber() const override { return status.taxpayerNumber; }

    void setTimings(const Timings &timings);
    const Timings &timings() const { return m_timings; }

    const PosprintStatus &posprintStatus() const { return status; }
    PosprintStatus &posprintStatus() { return status; }
    int procState() const { return m_procState; }
    int linkState() const { return m_linkState; }
    bool isPortOpen() const;

public slots:
    void readEvent() override;
    void writeEvent(qint64 bytes) override;
    void timeoutEvent();

protected:
    // Takes an error-free answer into the status.
    void parsePosprintAnswer(const QByteArray &frame);

    PosprintStatus status;

private:
    enum ControlByte { CB_NONE, CB_ACK, CB_NAK, CB_SYN };
    enum FrameRead { FR_NONE, FR_GOOD, FR_BAD };

    bool openPort(const char *function);
    void portHungUp(const QString &errorText);

    bool sendCommandBytes();
    bool sendControlByte(char byte);
    ControlByte scanControlByte();
    FrameRead extractAnswerFrame();
    bool posprintLinkStep();
    bool posprintLinkRun();
    void restartLinkClock();
    void dumpReceived();
    void takeAnswer();
    // One more bad answer or refused frame; false when the list ended on it.
    bool countBadAnswer(const char *what);

    bool prepareCommand();
    void processQueue();
    void makeDecision(int command);
    void stopAction(int code, const QString &text);
    void finishPosprintQueue();
    void linkLost();
    int commandOfBuffer() const;
    int numberInBuffer(int from, int width) const;

    Timings m_timings;
    FiscalSerialPort *m_port = nullptr;
    QString m_portName;
    BaudIndexPair m_speed;
    CommandQueueRunner m_queue;
    QMutex m_mutex;

    char m_commandBuffer[kCommandBufferSize];
    char m_rxBuffer[kReceiveBufferSize];
    int m_rxCount = 0;
    int m_commandLength = 0;
    bool m_commandSent = false; // the whole frame went out: it is never sent again
    bool m_anotherRound = false;
    QElapsedTimer m_linkClock;
    int m_linkState = LS_SEND_ENQ;
    int m_procState = PS_STOPPED;
    int m_resumeState = PS_RUNNING;
    QElapsedTimer m_repeatClock;
    QByteArray m_answerFrame;
    AnswerHeader m_header;
    int m_badAnswers = 0;
    int m_errorCommand = 0;
    bool m_shortAnswer = false;
    int m_shortAnswerBytes = 0;
    QueueEnd m_end;
};

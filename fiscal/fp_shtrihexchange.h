#pragma once

#include "fiscal/abstractfiscal.h"
#include "fiscal/commandqueuerunner.h"
#include "fiscal/shtrihdevicestate.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QString>

class ConfigFile;
class QSerialPort;
class QTimer;

// The serial exchange with a Shtrih-M fiscal register: the link handshake
// (ENQ, NAK/ACK, frame, ACK, answer, ACK), the run of one command list at a
// time with answer checks, repeats and the device's own error recovery, and
// the device state taken from every good answer. The model driver derives
// from it and fills the command lists.
//
// Everything runs on the GUI thread, driven by port and timer events; there
// is no blocking read and no sleep.
class FP_ShtrihExchange : public AbstractFiscal
{
    Q_OBJECT

public:
    // Outcome of the last answer read by the link.
    struct CommandResult {
        int command = 0; // 0: no result
        int error = 0;   // signed 8-bit

        void clear() { command = error = 0; }
        bool isEmpty() const { return command == 0; }
        // Takes command and error from an answer frame; false (and nothing
        // changes) when the frame does not hold both.
        bool readAnswerHeader(const QByteArray &answer);
        // The date confirmation refused because no date waits for it is no
        // failure: the date is in force either way.
        void resetError();
    };

    // Protocol times, settable so tests run the real machine in short times.
    struct Timings {
        int queueTickMs = 400;
        int waitWindowMs = 10000;
        int minCommandTimeoutMs = 16000;
        int pauseMs = 2000; // before 0x40, 0xC5 and 0x1E
    };

    // Answer check of the status request that waits until the paper can be cut.
    struct CanCutPaper {
        const FP_ShtrihExchange *exchange = nullptr;
        bool operator()() const;
    };

    enum QueueState {
        QS_RUNNING = 0,
        QS_LINK_LOST = 1,
        QS_ERROR = 2,
        QS_REPEAT_WAIT = 3,
        QS_PAUSE = 4,
        QS_STOPPED = 5
    };

    static constexpr int kCommandBufferSize = 512;
    static constexpr int kReceiveBufferSize = 512; // at least one whole frame
    static constexpr int kMaxBadExchanges = 10;    // NAKs or bad answers in a row

    FP_ShtrihExchange(bool debug, const QString &storageDirectory, QObject *parent = nullptr);
    ~FP_ShtrihExchange() override;

    // The device password from FISCAL_PRINTER/DevicePassword (default 30).
    static quint32 devicePasswordSetting(ConfigFile &config);
    void setDevicePassword(quint32 password) { m_password = password; }
    quint32 devicePassword() const { return m_password; }

    bool isFiscalized() const override;
    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    bool restartQueue(FiscalCommandList &list) override;
    int checkSensors() override;
    CashCurrency getCurrencyRegister() const override;
    int getCounterValue() const override;
    int getDocumentCounter() const override;
    int getShiftCounter() const override;
    qint64 getFactoryNumber() const override;
    QString fnNumberText() const override;

    void setCommandTimeoutMs(int ms);
    int commandTimeoutMs() const { return m_commandTimeoutMs; }
    void setTimings(const Timings &timings);
    const Timings &timings() const { return m_timings; }

    ShtrihDeviceState &deviceState() { return m_state; }
    const ShtrihDeviceState &deviceState() const { return m_state; }
    const CommandResult &commandResult() const { return m_result; }
    quint32 sensorWord() const { return m_sensorWord; }
    int baudIndex() const { return m_baudIndex; }
    int queueState() const;
    int linkState() const { return m_linkState; }
    int waitWindowMs() const { return m_waitWindowMs; }
    bool isPortOpen() const;
    // The port was closed because it hung up; the next list opens it again.
    bool isPortHungUp() const { return m_portHungUp; }


    // Texts of the current (-1) or a given mode and submode.
    QString shtrihModeText(int mode = -1) const;
    QString shtrihPaperStateText(int submode = -1) const;
    // The cashier message for a device error answer (as signalCriticalError).
    void showDeviceError(int command, int error);

    // Hex dump of protocol bytes when the debug flag is set. The device
    // password (bytes 3..6 of a frame, 4..7 after a two-byte code) and the
    // frame's check byte are never shown; frameOffset is the position of
    // bytes[0] within its frame, or -1 for bytes that are not part of a
    // request frame.
    int fiscalDebugDump(const QString &label, const char *bytes, int count, int frameOffset = -1) const;
    // The dump line of count bytes at frameOffset of the request frame
    // (frameOffset -1: bytes of no request frame).
    static QString protocolDumpLine(const QString &label, const char *bytes, int count, const char *frame,
                                    int frameLength, int frameOffset);

    // An answer check that found no value to test calls this; the list then
    // ends as failed instead of judging on a stale value.
    void reportCheckWithoutValue(const QString &what);

    // Frame of a body (see shtrihcommands.h).
    static QByteArray makeShtrihFrame(const QByteArray &body);

public slots:
    void readEvent() override;
    void writeEvent(qint64 bytes) override;
    void timeoutEvent();
    void slotCrutchEvent(qint64 bytes);
    void slotCrutchTimeout();

protected:
    void setModelIdentity(int code, int level, quint32 sensors);
    // Takes the fields of a good answer into the device state; model
    // detection follows a device-type answer.
    virtual void parseAnswer(const QByteArray &answer);

private:
    enum LinkScan { ScanNone, ScanAck, ScanNak };

    // port
    bool openPort(const char *function); // logs a failure under FP_ShtrihExchange::function
    void portErrorOccurred(int error); // a QSerialPort::SerialPortError
    bool portHangUpSeen() const;
    void closeHungUpPort();
    enum AnswerRead { AnswerIncomplete, AnswerBad, AnswerGood };

    // link
    bool runLink();
    bool takeGoodAnswer();
    bool rejectAnswer();
    bool doProcessCommand();
    bool writeControlByte(char byte);
    bool writeFrame();
    void resendFrame();
    LinkScan scanControlByte();
    AnswerRead readAnswerFrame();
    void restartActivity();
    void clearReceiveBuffer();
    void dumpReceived(const char *label);
    bool silenceExceeded() const;

    // queue
    bool prepareCommand();
    bool loadFrame(const Ref_handle<FiscalCommand> &command);
    void processQueue();
    void handleAnswer();
    void makeDecision(bool checkPassed);
    void stopAction();
    void endList(int code, const QString &text);
    void emitQueueFinished();
    void linkLost();
    void loadStatusRequest();
    bool processError();
    void makeErrorDecision(bool checkPassed);
    void prepareRecoveryCommand(bool withEnq);
    void detectModel();
    int commandOfBuffer() const;
    QString commandHex(int command) const;
    void startPause();

    Timings m_timings;
    quint32 m_password = 30;

    // link
    char m_commandBuffer[kCommandBufferSize];
    int m_frameLength = 0;
    int m_sendOffset = 0;
    int m_remaining = 0;
    char m_receiveBuffer[kReceiveBufferSize];
    int m_receiveCount = 0;
    QByteArray m_answer;
    int m_linkState = 0;
    bool m_continue = false;
    bool m_emptyFrame = false;
    int m_badExchanges = 0;
    bool m_linkFailed = false;
    bool m_ownAnswerHeld = false; // a garbled answer to our frame waits on the device
    QElapsedTimer m_activity;
    int m_waitWindowMs = 10000;
    int m_commandTimeoutMs = 16000;
    QTimer *m_settleTimer = nullptr;
    QTimer *m_pauseTimer = nullptr;
    QSerialPort *m_port = nullptr;
    int m_baudRate = 115200;
    bool m_portHungUp = false;
    QString m_openFailure; // why the port did not open last time, with the system's reason
    bool m_hangUpPending = false;
    int m_baudIndex = 6;
    QMutex m_mutex;

    // queue
    CommandQueueRunner m_queue;
    Ref_handle<FiscalCommand> m_current;
    int m_queueState = QS_STOPPED;
    QElapsedTimer m_repeatTimer;
    bool m_pausing = false;
    QElapsedTimer m_pauseClock;
    int m_pendingCommand = 0;
    bool m_finished = false;
    int m_finishCode = 0;
    QString m_finishText;
    bool m_shortAnswer = false;
    int m_shortAnswerWanted = 0;
    QString m_checkWithoutValue;
    bool m_checkWithoutValueSet = false;
    FiscalCommandList m_recovery;
    Ref_handle<FiscalCommand> m_recoveryCurrent;
    int m_recoveryRepeats = 0;
    int m_errorStep = 0;
    int m_savedErrorStep = 0;
    CommandResult m_result;

    // device
    ShtrihDeviceState m_state;
    quint32 m_sensorWord = 0;

protected:
    // The model identity the model driver's initModel sets: model code (0
    // while none is chosen), protocol level (1012 or 1014) and the sensors
    // the model has.
    int modelCode = 0;
    int protocolLevel = 1012;
    quint32 sensorMask = 0x36D; // every sensor the status flags report
};

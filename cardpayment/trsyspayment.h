#pragma once

#include "cardpayment/cardpaymentengine.h"
#include "cardpayment/paramblock.h"
#include "cardpayment/trsyscontroller.h"
#include "core/uniqueid.h"
#include "platform/trposx/trposx.h"

#include <QThread>

#include <memory>

class LibraryLoader;
struct TrSysCallbacks;

// The card engine of TrSys terminals, driven through their library
// (trposx): every operation is one library call on a worker thread, with
// key=value requests and responses in IBM 866. The library asks the
// cashier through two callbacks, which carry no context: the first engine
// built in a process serves them, and the facade builds no other.
//
// A persistent sequence number (STAN) numbers the requests; a persistent
// flag remembers that the terminal asked for the previous operation to be
// cancelled ("B9"), which is then done before the next operation runs.
class TrSysPayment : public CardPaymentEngine
{
    Q_OBJECT

public:
    // Runs the library's request call.
    class ProcessingThread : public QThread
    {
    public:
        ProcessingThread(TrposxProcFunction proc, const QByteArray &request, QObject *parent = nullptr);

        // What the call gave; read once the thread has finished. The thread
        // keeps them itself, so a call left running writes only into it.
        int lastError() const { return error; }
        int responseLength() const { return responseSize; }
        int slipLength() const { return slipSize; }

    protected:
        void run() override;

    private:
        TrposxProcFunction proc;
        QByteArray request;
        int error = -1;
        int responseSize = 0;
        int slipSize = 0;
    };

    // Sequence number 1..999999 with the auto-void flag, in a state file.
    using SequenceState = UniqueId<1, 999999, SafeStateStoring, AutoVoidData, NoLocking, 6, QString>;

    explicit TrSysPayment(QObject *parent = nullptr);
    ~TrSysPayment() override;

    // The library's settings file and the library itself.
    bool init(const QString &settingsPath, const QString &libraryPath) override;
    bool processPayment(const CashCurrency &amount, int documentNumber) override;
    bool processRefund(const CashCurrency &amount, int documentNumber) override;
    bool processVoid(const CashCurrency &amount, int operationNumber) override;
    bool finishDay() override;
    bool processService(int argument) override;
    void abortProcess() override;
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) override;
    // Id 1: the operation time limit in seconds (180 at least).
    void setNumericParameter(int id, int value) override;
    // Id 1: the path of the sequence state file, read at once.
    void setStringParameter(int id, const QString &value) override;
    bool inProcess() override { return m_processing; }
    // A library call left running after the time limit holds the terminal.
    bool isBusy() override { return m_processing || m_worker != nullptr; }
    bool getReceipts(QStringList &slips) override;
    void slipPrintFinished() override;
    void reset() override;

    static QString errorText(int code);
    // The dialog screen for a screen request of the library.
    static ScrnParams buildScreen(const TrposxScreen &request);
    // The lengths are taken within 0..kMaxInputLength.
    static QString buildInputPattern(int minLength, int maxLength, int flags, bool decimal);
    // The longest repetition an input pattern can state (QRegExp's limit).
    static constexpr int kMaxInputLength = 1024;
    // The key code the library gets for the cashier's answer.
    static int answerKeyCode(int item, const QString &text, int sign);

    TrSysController &controller() { return *m_controller; }
    int stan() const { return int(m_sequence.value()); }
    bool autoVoidPending() const { return m_sequence.data(); }
    int lastError() const { return m_lastError; }
    // The upper bound of a result text the library may report.
    static constexpr int kMaxResultLength = 1 << 20;
    // How long the destructor waits for a library call still running.
    static constexpr unsigned long kShutdownWaitMs = 2000;

private slots:
    void slotThreadFinished();
    bool isApproved() { return m_approved; }

private:
    friend class TrSysController;
    friend struct TrSysCallbacks;

    enum Kind { Payment, Refund, Void, CloseDay, Service };

    bool prepare(Kind kind, const CashCurrency &sum, int number, const QString &source, bool logged);
    bool startOperation();
    bool startAutoVoid();
    bool process(const QByteArray &request, const QString &messageId);
    void getResponce();
    bool makeDecision(bool noSlips);
    void incrementStan();
    void setAutoVoid(bool on);
    void clearResult();
    void setNoAnswerResult();
    // The controller's actions.
    void initializeSlipPrint();
    void operationFinished();
    void resumeOperation();
    // The answer reaches the library's waiting thread. Silencing comes with
    // the answer, under one lock: the thread it wakes must not find the
    // engine still listening and put its next screen before the cashier.
    enum class ThenLibrary { Heard, Silenced };
    void recordAnswer(int item, const QString &text, int sign, ThenLibrary then = ThenLibrary::Heard);

    std::unique_ptr<TrSysController> m_controller;
    int m_lastError = -1;
    int m_responseLength = 0;
    int m_slipLength = 0;
    bool m_processing = false;
    bool m_approved = false;
    ParamBlock m_request;
    QStringList m_slips;
    SequenceState m_sequence;
    ProcessingThread *m_worker = nullptr;
    TrposxInitFunction m_init = nullptr;
    TrposxProcFunction m_proc = nullptr;
    TrposxGetRspFunction m_getRsp = nullptr;
    TrposxCloseFunction m_close = nullptr;
    ParamBlock m_response;
    std::unique_ptr<LibraryLoader> m_library;
    // The hand-over of the cashier's answers to the library's thread.
    std::shared_ptr<TrSysCallbacks> m_callbacks;
    QString m_logCategory = QStringLiteral("TrSysPayment");
    // MessageID of the request the worker runs.
    QString m_sentMessageId;
};

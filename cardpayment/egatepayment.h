#pragma once

#include "cardpayment/cardpaymentengine.h"
#include "core/basestoring.h"
#include "platform/emvgatessl/emvgatessl.h"

#include <QThread>
#include <QTimer>

#include <memory>

class LibraryLoader;
class QTextCodec;

// The card engine of the card gateway library (emvgatessl): every
// operation is one request line ("<cash> <code> [<amount> <number>]") in a
// gateway session of its own, sent on a worker thread. The first
// double-quoted field of the response decides. The slips of an approved
// operation are kept in a record store until they are printed.
//
// A request unanswered within the operation limit ends for the host as a
// decline; the gateway call cannot be taken back, so every new request is
// refused until it returns, and an approval it brings then is told to the
// cashier (signalLateApproval).
class EgatePayment : public CardPaymentEngine
{
    Q_OBJECT

public:
    // Runs the gateway's request call.
    class ProcessingThread : public QThread
    {
    public:
        ProcessingThread(EgAuthRequestFunction request, const QString &text, int session, int mode,
                         QTextCodec *codec);

        // Read once the thread has finished; a call left running at
        // shutdown writes only into the thread.
        QString response() const { return responseText; }

    protected:
        void run() override;

    private:
        EgAuthRequestFunction authRequest;
        QString request;
        int session;
        int mode;
        QTextCodec *codec;
        QString responseText;
    };

    explicit EgatePayment(QObject *parent = nullptr);
    ~EgatePayment() override;

    // The gateway's configuration file and the library beside it.
    bool init(const QString &configPath, const QString &libraryPath) override;
    bool processPayment(const CashCurrency &amount, int documentNumber) override;
    bool processRefund(const CashCurrency &amount, int documentNumber) override;
    bool processVoid(const CashCurrency &amount, int operationNumber) override;
    bool openDay() override;
    bool finishDay() override;
    bool processService(int argument) override;
    void abortProcess() override {}
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) override;
    // A request runs that the host has not been told is over.
    bool inProcess() override { return m_thread != nullptr && !m_abandoned; }
    // The gateway call runs until it returns, also after the time limit.
    bool isBusy() override { return m_thread != nullptr; }
    bool getReceipts(QStringList &slips) override;
    void slipPrintFinished() override;

    bool reportShort();
    bool reportFull();
    bool loadParams();
    bool loadSoft();
    int receiptNumber() const { return m_receiptNumber; }

    // Approved: the first non-empty double-quoted piece, trimmed, is the
    // base-10 integer 0, 3, 20 or 959.
    static bool isApproved(const QString &response);
    // The number after "Чек " in the slip, up to the line's end; 0 without.
    static int receiptNumberOf(const QString &slip);
    // How long the shutdown waits for a request still running.
    void setShutdownWait(int ms) { m_shutdownWaitMs = ms; }
    // How long a request may run before it ends for the host.
    void setOperationLimit(int ms) { m_limit.setInterval(ms); }
    int operationLimit() const { return m_limit.interval(); }

private slots:
    void slotThreadFinished();
    void slotLimitReached();

private:
    // sum: the hundredths handed on when the request is approved.
    bool sendOperation(int code, const QString &request, int sum);
    // The end of a request the host was told had ended.
    void finishAbandoned(const QString &response);
    bool sendRequest(const QString &request);
    void openSession();
    int closeSession();
    void saveSlips();
    QString fromLibrary(const char *text) const;

    QString m_logCategory = QStringLiteral("EgatePayment");
    std::unique_ptr<LibraryLoader> m_library;
    BaseStoring m_store;
    EgGetVersionFunction m_getVersion = nullptr;
    EgGetVersionDescriptionFunction m_getVersionDescription = nullptr;
    EgGetLastErrorFunction m_getLastError = nullptr;
    EgGetErrorDescriptionFunction m_getErrorDescription = nullptr;
    EgInitInstanceFunction m_initInstance = nullptr;
    EgReleaseInstanceFunction m_releaseInstance = nullptr;
    EgAuthRequestFunction m_authRequest = nullptr;
    EgGetAuthReceiptFunction m_getAuthReceipt = nullptr;
    const int m_mode = 15;
    QString m_response;
    QString m_configPath;
    int m_session = 0;
    QTextCodec *m_codec = nullptr;
    QStringList m_slips;
    int m_operation = -1;
    int m_receiptNumber = 0;
    ProcessingThread *m_thread = nullptr;
    int m_shutdownWaitMs = 5000;
    QTimer m_limit;
    // The running request has ended for the host.
    bool m_abandoned = false;
    int m_abandonedAmount = 0;
};

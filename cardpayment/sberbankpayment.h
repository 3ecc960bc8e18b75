#pragma once

#include "cardpayment/cardpaymentengine.h"

#include <QProcess>
#include <QTimer>

class QTextCodec;

// The card engine of the bank's terminal program: every operation runs the
// program once ("<code> <amount> 0") in its working directory, and when it
// has ended the response file ("code,text", card hash in line 11) and the
// slip file (slips split by U+0001) decide the result.
class SberBankPayment : public CardPaymentEngine
{
    Q_OBJECT

public:
    // What the last response file said; code -1: no usable first line.
    struct Response
    {
        int code = -1;
        QString text;
        QString cardHash;
    };

    explicit SberBankPayment(QObject *parent = nullptr);
    ~SberBankPayment() override;

    bool init(const QString &first, const QString &second) override;
    bool processPayment(const CashCurrency &amount, int documentNumber) override;
    bool processRefund(const CashCurrency &amount, int documentNumber) override;
    bool processVoid(const CashCurrency &amount, int operationNumber) override;
    bool openDay() override { return true; }
    bool finishDay() override;
    bool processService(int argument) override;
    void abortProcess() override;
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) override;
    void setNumericParameter(int id, int value) override;
    void setStringParameter(int id, const QString &value) override;
    bool inProcess() override;
    bool getReceipts(QStringList &slips) override;
    void slipPrintFinished() override;
    void reset() override;
    QString cardHash() override;

    static QString sberOperationName(int code);
    // The response file's text as the program writes it.
    static Response parseResponseText(const QString &text);
    // The slip file's text: one slip per non-empty piece.
    static QStringList splitSlips(const QString &text);

    // Watchdog interval in ms (0: none); tests shorten it and the kill delay.
    int watchdogInterval() const { return m_watchdog.interval(); }
    void setWatchdogInterval(int ms) { m_watchdog.setInterval(ms); }
    void setKillDelay(int ms) { m_killTimer.setInterval(ms); }
    bool terminalWindow() const { return m_terminalWindow; }

private slots:
    void slotFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void slotTimer();

private:
    bool startProcess(int code, const CashCurrency &amount);
    void parseResponce();
    void prepareReceiptData();
    void terminate();
    QString filePath(const QString &name) const;

    QProcess m_process;
    // The error of the current start (Qt keeps an earlier run's otherwise).
    QProcess::ProcessError m_error = QProcess::UnknownError;
    QString m_program = QStringLiteral("./sb_pilot");
    QString m_workingDirectory = QStringLiteral("pilot");
    QString m_responseFile = QStringLiteral("e");
    QString m_slipFile = QStringLiteral("p");
    QTextCodec *m_codec = nullptr;
    Response m_response;
    QStringList m_slips;
    bool m_terminalWindow = false;
    QTimer m_watchdog;
    // A program deaf to the terminate request is killed after this.
    QTimer m_killTimer;
};

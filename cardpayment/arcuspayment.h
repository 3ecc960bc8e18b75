#pragma once

#include "cardpayment/programcardpayment.h"

// The card engine of the terminal's command-line tool: every operation runs
// the tool once ("/o<code> /c643 /a<amount>") in the desk's working folder;
// when it has ended, "output.dat" (or the response file) and the slip file
// decide the result. A payment whose result or slip cannot be read, or whose
// run ended by a signal, is voided at once by a second run. A run is bounded
// by the operation limit.
class ArcusPayment : public ProgramCardPayment
{
    Q_OBJECT

public:
    explicit ArcusPayment(QObject *parent = nullptr);

    bool init(const QString &first, const QString &second) override;
    bool processPayment(const CashCurrency &amount, int documentNumber) override;
    bool processRefund(const CashCurrency &amount, int documentNumber) override;
    bool processVoid(const CashCurrency &amount, int operationNumber) override;
    bool openDay() override { return true; }
    bool finishDay() override;
    bool processService(int argument) override;
    void slipPrintFinished() override;
    void reset() override;

    static QString arcusOperationName(int code);
    // Approved: a base-10 integer 0 after trimming.
    static bool isApprovalCode(const QString &code);
    QString responseCodeText() const { return responseCode; }

private:
    void programFinished(int exitCode, QProcess::ExitStatus exitStatus) override;
    // The end of the void that followed a payment: the payment is reversed,
    // or the cashier must check the terminal.
    void finishAutoVoid(int exitCode, bool signalled);
    void watchdogFired() override;
    static QString voidFailedText();
    // A slip an earlier run left is offered until the next operation.
    void codecChanged() override { prepareReceiptData(); }
    bool startProcess(int code, const CashCurrency &amount);
    bool parseResponce();
    bool prepareReceiptData();
    // The files of a finished run take their "_prev" names.
    void keepPreviousFiles();
    QString dataFilePath() const;

    int m_operation = 0;
    // The run is the void that follows a payment.
    bool m_autoVoid = false;
};

#pragma once

#include "cardpayment/programcardpayment.h"

// The card engine of the bank's terminal program: every operation runs the
// program once ("<code> <amount> 0") in its working directory, and when it
// has ended the response file ("code,text", card hash in line 11) and the
// slip file (slips split by U+0001) decide the result.
class SberBankPayment : public ProgramCardPayment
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

    bool init(const QString &first, const QString &second) override;
    bool processPayment(const CashCurrency &amount, int documentNumber) override;
    bool processRefund(const CashCurrency &amount, int documentNumber) override;
    bool processVoid(const CashCurrency &amount, int operationNumber) override;
    bool openDay() override { return true; }
    bool finishDay() override;
    bool processService(int argument) override;
    void setNumericParameter(int id, int value) override;
    void slipPrintFinished() override;
    void reset() override;
    QString cardHash() override;

    static QString sberOperationName(int code);
    // The response file's text as the program writes it.
    static Response parseResponseText(const QString &text);
    // The slip file's text: one slip per non-empty piece.
    static QStringList splitSlips(const QString &text);

private:
    void programFinished(int exitCode, QProcess::ExitStatus exitStatus) override;
    void watchdogFired() override;
    bool startProcess(int code, const CashCurrency &amount);
    void parseResponce();
    void prepareReceiptData();
    QString filePath(const QString &name) const;

    Response m_response;
};

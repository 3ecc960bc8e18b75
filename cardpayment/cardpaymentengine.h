#pragma once

#include "cardpayment/scrnparams.h"
#include "core/cashcurrency.h"

#include <QObject>
#include <QStringList>

// One bank-card terminal integration. An operation starts asynchronously
// (true = started), may ask the cashier through signalShowScreen, and ends
// with exactly one of startSlipPrint() (the host prints the slips, then
// calls slipPrintFinished) or signalFinished() (nothing to print).
class CardPaymentEngine : public QObject
{
    Q_OBJECT

public:
    explicit CardPaymentEngine(QObject *parent = nullptr) : QObject(parent) {}

    // What the two texts mean is the engine's; false: the engine is unusable.
    virtual bool init(const QString &first, const QString &second) = 0;
    virtual bool processPayment(const CashCurrency &amount, int documentNumber) = 0;
    virtual bool processRefund(const CashCurrency &amount, int documentNumber) = 0;
    // Cancels an earlier operation by the number the host has for it.
    virtual bool processVoid(const CashCurrency &amount, int operationNumber) = 0;
    virtual bool openDay() { return true; }
    virtual bool finishDay() = 0;
    virtual bool processService(int argument) = 0;
    virtual void abortProcess() = 0;
    // The cashier's answer to the screen shown last.
    virtual void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) = 0;
    virtual void setNumericParameter(int id, int value)
    {
        Q_UNUSED(id)
        Q_UNUSED(value)
    }
    virtual void setStringParameter(int id, const QString &value)
    {
        Q_UNUSED(id)
        Q_UNUSED(value)
    }
    virtual void setCashNumber(int number) { cashNumber = number; }
    virtual bool inProcess() { return false; }
    // An earlier operation still holds the terminal, one the desk stopped
    // waiting for included: a new one cannot start.
    virtual bool isBusy() { return inProcess(); }
    // The slips of the last operation; false when there are none.
    virtual bool getReceipts(QStringList &slips) = 0;
    virtual bool hasResult() { return resultValid; }
    // Code 0 is approved; the code is written only when asked for.
    virtual bool getResult(QString &text, int *code)
    {
        text = resultText;
        if (code)
            *code = resultCode;
        return resultValid;
    }
    virtual void slipPrintFinished() {}
    virtual void reset() { amount = 0; }
    virtual int transactionId() { return 0; }
    virtual QString cardHash() { return QString(); }

    // How long an operation may run where the terminal's software sets no
    // bound of its own; the engines take it as their default.
    static constexpr int kOperationLimitMs = 300 * 1000;

signals:
    void signalShowScreen(const ScrnParams &params);
    void signalHideScreen();
    void signalFinished();
    void startSlipPrint();
    void signalApprovedOperation(int amount);
    // The terminal approved an operation after the host had been told it
    // ended unanswered: the text is for the cashier.
    void signalLateApproval(const QString &text);

protected:
    int cashNumber = 1;
    int resultCode = -1;
    bool resultValid = false;
    QString resultText;
    QString responseCode;
    // Hundredths of the operation started; handed on once it is approved.
    int amount = 0;
};

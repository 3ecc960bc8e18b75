#pragma once

#include "cardpayment/scrnparams.h"
#include "core/cashcurrency.h"

#include <QObject>
#include <QStringList>

// One bank-card terminal integration. Operations start asynchronously and
// end with signalProcesFinished(); slips, when there are any, are announced
// before it with startSlipPrint().
class CardPaymentEngine : public QObject
{
    Q_OBJECT

public:
    explicit CardPaymentEngine(QObject *parent = nullptr) : QObject(parent) {}

    virtual bool processPayment(const CashCurrency &amount, unsigned docNumber) = 0;
    virtual bool processRefund(const CashCurrency &amount, unsigned docNumber) = 0;
    virtual bool processVoid(const CashCurrency &amount, int operationNumber) = 0;
    // False when the engine has no result; code 0 means approved.
    virtual bool getResult(QString &text, int &code) = 0;
    // False when the engine has no slips to give.
    virtual bool getReceipts(QStringList &slips) = 0;
    virtual void reset() = 0;
    virtual void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) = 0;
    virtual void slipPrintFinished() = 0;
    virtual bool inProcess() const = 0;
    virtual qint64 transactionId() const = 0;
    virtual QString cardHash() const = 0;

signals:
    void signalShowScreen(const ScrnParams &params);
    void signalHideScreen();
    void signalProcesFinished();
    void startSlipPrint();
    void signalApprovedOperation(int amount);
};

#pragma once

#include "cardpayment/cardpaymentengine.h"

#include <QStringList>

// An engine that writes down every call the facade passes on.
class RecordingEngine : public CardPaymentEngine
{
public:
    explicit RecordingEngine(QString name = QString()) : name(std::move(name)) {}

    bool init(const QString &first, const QString &second) override
    {
        calls << QStringLiteral("init %1 %2").arg(first, second);
        return true;
    }
    bool processPayment(const CashCurrency &sum, int document) override
    {
        return record(QStringLiteral("pay %1 %2").arg(sum.toString()).arg(document));
    }
    bool processRefund(const CashCurrency &sum, int document) override
    {
        return record(QStringLiteral("refund %1 %2").arg(sum.toString()).arg(document));
    }
    bool processVoid(const CashCurrency &sum, int operation) override
    {
        return record(QStringLiteral("void %1 %2").arg(sum.toString()).arg(operation));
    }
    bool finishDay() override { return record(QStringLiteral("finishDay")); }
    bool processService(int argument) override { return record(QStringLiteral("service %1").arg(argument)); }
    void abortProcess() override { calls << QStringLiteral("abort"); }
    void userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign) override
    {
        calls << QStringLiteral("answer %1 %2 %3").arg(item).arg(text).arg(int(sign));
    }
    bool getReceipts(QStringList &slips) override
    {
        slips = QStringList{name};
        return true;
    }
    void setResult(bool valid, int code, const QString &text)
    {
        resultValid = valid;
        resultCode = code;
        resultText = text;
    }
    int cashNumberGiven() const { return cashNumber; }

    QString name;
    QStringList calls;

private:
    bool record(const QString &call)
    {
        calls << call;
        return true;
    }
};

#pragma once

#include "cardpayment/cardpaymentengine.h"

// A terminal that starts nothing and has nothing to give; fakes override
// only what their test drives.
class QuietTerminal : public CardPaymentEngine
{
public:
    bool init(const QString &, const QString &) override { return true; }
    bool processPayment(const CashCurrency &, int) override { return false; }
    bool processRefund(const CashCurrency &, int) override { return false; }
    bool processVoid(const CashCurrency &, int) override { return false; }
    bool finishDay() override { return false; }
    bool processService(int) override { return false; }
    void abortProcess() override {}
    void userGuiFinished(int, const QString &, PayScreen::ScreenAnswerSign) override {}
    bool getReceipts(QStringList &) override { return false; }
};

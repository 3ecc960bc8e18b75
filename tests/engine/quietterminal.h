#pragma once

#include "cardpayment/cardpaymentengine.h"

// A terminal that starts nothing and has nothing to give; fakes override
// only what their test drives.
class QuietTerminal : public CardPaymentEngine
{
public:
    bool processPayment(const CashCurrency &, unsigned) override { return false; }
    bool processRefund(const CashCurrency &, unsigned) override { return false; }
    bool processVoid(const CashCurrency &, int) override { return false; }
    bool getResult(QString &, int &) override { return false; }
    bool getReceipts(QStringList &) override { return false; }
    void reset() override {}
    void userGuiFinished(int, const QString &, PayScreen::ScreenAnswerSign) override {}
    void slipPrintFinished() override {}
    bool inProcess() const override { return false; }
    qint64 transactionId() const override { return 0; }
    QString cardHash() const override { return QString(); }
};

/*
 * Stands in for a card terminal that records each amount and approves it on a later pass of the
 * event loop, so a test must process events before signalFinished arrives. Until the first
 * payment, getResult fails and the transaction id is 0.
 */
#pragma once

#include "quietterminal.h"

#include <QList>
#include <QTimer>

// A terminal that approves every payment a moment later.
class ApprovingTerminal : public QuietTerminal
{
public:
    bool processPayment(const CashCurrency &amount, int) override
    {
        charged << amount.value();
        running = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the signal, so a slot that calls inProcess already sees the operation
            // as over.
            running = false;
            emit signalFinished();
        });
        return true;
    }
    bool getResult(QString &text, int *code) override
    {
        if (charged.isEmpty())
            return false;
        text = QStringLiteral("ОДОБРЕНО");
        if (code)
            *code = 0;
        return true;
    }
    bool getReceipts(QStringList &slips) override
    {
        slips.clear();
        return true;
    }
    void userGuiFinished(int, const QString &, PayScreen::ScreenAnswerSign) override { ++answers; }
    bool inProcess() override { return running; }
    int transactionId() override { return charged.isEmpty() ? 0 : 777001; }
    QString cardHash() override { return QStringLiteral("hash-of-card"); }

    QList<int> charged;
    int answers = 0;
    bool running = false;
};

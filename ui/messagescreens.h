#pragma once

#include "ui/windowparts.h"

#include <QString>

class CashMainWidget;

// The main window's message, busy, mark-input, restriction and age screens:
// what the engine shows on them and what their answers start.
class MessageScreens
{
public:
    // The window's members the message screens use: their screens, the
    // engine, and the shown message's answer taker, which they set.
    struct Parts
    {
        const QPointer<WindowEngine> &engine;
        MessageWidget *const &messageWidget;
        MessageWidget *const &restrictionWidget;
        AgeRestrictionWidget *const &ageRestrictionWidget;
        MessageWidget *const &busyWidget;
        ProductMarkWidget *const &tobaccoMarkWidget;
        ProductMarkWidget *const &productMarkWidget;
        CashWindow::MessageHandler &exitMessageFunction;
        const QString &sourceName;
    };

    MessageScreens(CashMainWidget &window, const Parts &parts);

    void setButton(int type, bool enable, const QString &buttontext, const QString &text);
    void setMessage(const QString &headertext, const QString &messagetext, int buttons,
                    CashWindow::MessageHandler exitFunction);
    // Button 1 hidden, button 2 "Отмена"/"Продолжить", then the message.
    void showRefusal(const QString &caption, const QString &text);
    // The message was left: its exit function gets the answer.
    void messageExit();

    void showCashBusy();
    void hideCashBusy();
    void showTobaccoMarkInput();
    void showProductMarkInput(const QString &title, const QString &prompt);
    void enterMarkCheck();
    void exitMarkCheck();
    void tobaccoMarkEntered(const QString &mark);
    void productMarkEntered(const QString &mark);

    void showRestriction(int action, const QString &msg, int addInfo);
    void restrictionExit();

    void showAgeVerify(const QString &productName);
    void ageVerifyRequest(const QString &sessionId);
    void ageVerifyAnswer(bool result);
    void ageApproved();

private:
    bool post(int eventId);

    CashMainWidget &window;
    const Parts p;
};

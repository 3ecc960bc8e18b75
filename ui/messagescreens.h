#pragma once

#include "ui/windowparts.h"

#include <QString>

class CashMainWidget;

// The main window's message, busy, mark-input, restriction and age screens:
// what the engine shows on them and what their answers start.
class MessageScreens
{
public:
    MessageScreens(CashMainWidget &window, const WindowParts &parts);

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
    const WindowParts p;
};

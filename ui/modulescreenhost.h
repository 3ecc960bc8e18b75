#pragma once

#include "core/cashcurrency.h"
#include "ui/windowparts.h"

#include <QString>

class CashMainWidget;
class MessageScreens;
class ScreenStack;

// The module screens in the main window: made with it, joined to the stack
// when the engine finds the module enabled, and the ends of their steps and
// of the EGAIS and Velmora requests.
class ModuleScreenHost
{
public:
    ModuleScreenHost(CashMainWidget &window, const WindowParts &parts, ScreenStack &stack,
                     MessageScreens &messages);

    // The five screens, hidden and not in the stack yet.
    void createScreens();

    void addArifmetikaScreen();
    void addManzanaScreen();
    void addLoyaltyScreen();
    void addLoymaxScreen();
    void addSupraScreen();

    void finishArifmetika(bool isRefund);
    void closeArifmetikaCheque(const Currency &total);
    void finishManzana();
    void finishLoyalty(bool subTotal);
    void loymaxCancel();
    void loymaxConfirm();
    void loymaxRefund();
    void supraCancel();
    void egaisDocumentRequestFinished(bool success, const QString &message);
    void egaisCancelRequestFinished(bool success, const QString &message);
    void velmoraRequestFinished();
    void velmoraSendDocumentFinished();

private:
    void egaisAnswer(bool success, const QString &message);
    bool post(int eventId);

    CashMainWidget &window;
    const WindowParts p;
    ScreenStack &stack;
    MessageScreens &messages;
};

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
    // The window's members module hosting uses: the five module screens and
    // their stack indexes, which it sets, and what the steps' ends touch.
    struct Parts
    {
        const QPointer<WindowEngine> &engine;
        ChequeWidget *const &chequeWidget;
        CloseChequeWidget *const &closeChequeWidget;
        arifmetika::MainWidget *&arifmetikaWidget;
        manzana::MainWidget *&manzanaWidget;
        loyalty::MainWidget *&loyaltyWidget;
        loymax::MainWidget *&loymaxWidget;
        supra::MainWidget *&supraWidget;
        VelmoraClient *const &velmoraClient;
        int &arifmetikaIndex;
        int &manzanaIndex;
        int &loyaltyIndex;
        int &loymaxIndex;
        int &supraIndex;
        const QString &mode;
    };

    ModuleScreenHost(CashMainWidget &window, const Parts &parts, ScreenStack &stack, MessageScreens &messages);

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
    const Parts p;
    ScreenStack &stack;
    MessageScreens &messages;
};

#pragma once

#include "core/cashcurrency.h"
#include "reportsystem/docfacility.h"
#include "ui/windowparts.h"

#include <QString>

#include <functional>

class CashMainWidget;
class MessageScreens;
class QAction;
class QEvent;
class QObject;

// The main window's actions: the hot keys, the four numbered menus and
// what each action does, the subtotal chain among them.
class WindowActions
{
public:
    // The window's members the actions use: the menus with their handlers
    // and the favourites' mapper, which the actions fill, and the screens,
    // modules and state the actions read.
    struct Parts
    {
        const bool &externalAuthMode;
        const QPointer<WindowEngine> &engine;
        egais::Module *const &egaisModule;
        ChequeWidget *const &chequeWidget;
        CloseChequeWidget *const &closeChequeWidget;
        ReferenceWidget *const &referenceWidget;
        MenuWidget *const &reportMenu;
        MenuWidget *const &exitMenu;
        MenuWidget *const &refundMenu;
        MenuWidget *const &receiptActMenu;
        arifmetika::MainWidget *const &arifmetikaWidget;
        manzana::MainWidget *const &manzanaWidget;
        loymax::MainWidget *const &loymaxWidget;
        supra::MainWidget *const &supraWidget;
        VelmoraClient *const &velmoraClient;
        const int &manzanaIndex;

        QSignalMapper *&favoritesMapper;
        MenuHandlers &exitHandlers;
        MenuHandlers &reportHandlers;
        MenuHandlers &refundHandlers;
        MenuHandlers &receiptActHandlers;

        const CashController &controller;
    };

    WindowActions(CashMainWidget &window, const Parts &parts, MessageScreens &messages);

    // The actions with their shortcuts from the hot key table, read once.
    void createActions();
    // The four menus' titles, items and handlers.
    void buildMenus();
    void addRefundPayment(int data, const QString &text);
    void addTerminalFunctionsItem();
    static void runMenuHandler(const MenuHandlers &handlers, int data);

    void beep();
    void addGoodsCheque();
    void drawer();
    void recAdjust();
    void recCopy();
    void recVoid();
    void repeat();
    void saleRet();
    void favorites(int groupNumber);
    void subtotal();
    void arifmetika();
    void activateArifmetika(const Currency &payments);
    void manzanaCoupons();
    void manzanaCardChange();
    // A key a screen passed on; from is the screen.
    void keyboardEvent(QEvent *event, QObject *from);

private:
    QAction *addWindowAction(int hotkey);
    void addMenuItem(MenuWidget *menu, MenuHandlers &handlers, const QString &text, std::function<void()> handler);
    // Restart, reboot and power off: the operation right first, unless an
    // outside service authenticates the cashiers.
    void systemCommand(int right, bool (WindowEngine::*command)());
    void documentOperation(DocFacility::DocOperation operation);
    bool post(int eventId);

    CashMainWidget &window;
    const Parts p;
    MessageScreens &messages;
};

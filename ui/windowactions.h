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
    WindowActions(CashMainWidget &window, const WindowParts &parts, MessageScreens &messages);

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
    const WindowParts p;
    MessageScreens &messages;
};

#pragma once

#include "core/cashcontrollerwindow.h"
#include "ui/windowparts.h"

class CashMainWidget;
class QWidget;

// The main window's screen stack: which screen shows a state, and what
// entering and leaving a screen does.
class ScreenStack
{
public:
    // The window's members the stack uses: every stacked screen with its
    // index, which the stack sets (the card terminal's and the modules' it
    // only reads), the stack itself and the status bar under it.
    struct Parts
    {
        QStackedLayout *const &stack;
        StatusBar *const &statusBar;

        LoginWidget *const &loginWidget;
        ChequeWidget *const &chequeWidget;
        CloseChequeWidget *const &closeChequeWidget;
        ReferenceWidget *const &referenceWidget;
        CashInOutWidget *const &cashInOutWidget;
        MenuWidget *const &reportMenu;
        MenuWidget *const &exitMenu;
        MessageWidget *const &messageWidget;
        MessageWidget *const &restrictionWidget;
        FavoritesWidget *const &favoritesWidget;
        SalePriceWidget *const &salePriceWidget;
        SaleReturnPriceWidget *const &saleReturnPriceWidget;
        SaleRetCloseRecWidget *const &saleRetCloseRecWidget;
        AgeRestrictionWidget *const &ageRestrictionWidget;
        MenuWidget *const &refundMenu;
        MenuWidget *const &receiptActMenu;
        DocIdChooserWidget *const &docIdChooserWidget;
        DocumentHeaderWidget *const &documentHeaderWidget;
        FiscalReportWidget *const &fiscalReportWidget;
        CustomerAddressWidget *const &customerAddressWidget;
        InputWidget *const &giftCardWidget;
        ExtPayWidget *const &extPayWidget;
        CorChequeParamWidget *const &corChequeParamWidget;
        arifmetika::MainWidget *const &arifmetikaWidget;
        manzana::MainWidget *const &manzanaWidget;
        loyalty::MainWidget *const &loyaltyWidget;
        loymax::MainWidget *const &loymaxWidget;
        supra::MainWidget *const &supraWidget;
        egais::MainWidget *const &egaisWidget;
        MessageWidget *const &busyWidget;
        ProductMarkWidget *const &tobaccoMarkWidget;
        ProductMarkWidget *const &productMarkWidget;
        MessageWidget *const &markCheckWidget;
        MessageWidget *const &velmoraWidget;

        int &loginIndex;
        int &chequeIndex;
        int &closeChequeIndex;
        int &referenceIndex;
        int &cashInOutIndex;
        int &reportMenuIndex;
        int &exitMenuIndex;
        int &messageIndex;
        int &restrictionIndex;
        int &favoritesIndex;
        int &salePriceIndex;
        int &saleReturnPriceIndex;
        int &saleRetCloseRecIndex;
        int &refundMenuIndex;
        int &receiptActMenuIndex;
        int &docIdChooserIndex;
        int &documentHeaderIndex;
        int &fiscalReportIndex;
        int &customerAddressIndex;
        int &giftCardIndex;
        int &egaisIndex;
        int &busyIndex;
        int &corChequeParamIndex;
        int &tobaccoMarkIndex;
        int &productMarkIndex;
        int &markCheckIndex;
        int &velmoraIndex;
        int &ageRestrictionIndex;
        const int &extPayIndex;
        const int &arifmetikaIndex;
        const int &manzanaIndex;
        const int &loyaltyIndex;
        const int &loymaxIndex;
        const int &supraIndex;

        // Cleared once the window leaves the message a receipt ended under.
        bool &closeFinishedUnderMessage;
        const CashController &controller;
    };

    ScreenStack(CashMainWidget &window, const Parts &parts);

    // Adds a screen and returns its index; the stack sizes it to the window.
    int add(QWidget *screen);
    // Every screen but the card terminal's and the modules', in the order
    // of their indexes.
    void addScreens();

    // The stack index of a state's screen (module screens: 0 until hosted).
    int indexOfState(CashStateId state) const;
    int currentStateId() const;
    bool isItemEntryScreen() const;

    // Shows the screen of a state, then resets what that state starts anew.
    void showState(CashStateId state);
    // Shows the screen at an index: the current one is left, the new one
    // entered; an index outside the stack is ignored.
    void show(int index);
    void enter(int index);
    void leave(int index);
    // The module screen hosted at that index, or null.
    QWidget *hostedModuleScreen(int index) const;

private:
    CashMainWidget &window;
    const Parts p;
};

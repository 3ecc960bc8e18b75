#pragma once

#include "engine/cashwindow.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>

class AgeRestrictionWidget;
class CashController;
class CashInOutWidget;
class ChequeWidget;
class CloseChequeWidget;
class CorChequeParamWidget;
class CustomerAddressWidget;
class DocIdChooserWidget;
class DocumentHeaderWidget;
class ExtPayWidget;
class FavoritesWidget;
class FiscalReportWidget;
class InputWidget;
class LoginWidget;
class MenuWidget;
class MessageWidget;
class ProductMarkWidget;
class QSignalMapper;
class QStackedLayout;
class ReferenceWidget;
class SalePriceWidget;
class SaleRetCloseRecWidget;
class SaleReturnPriceWidget;
class StatusBar;
class VelmoraClient;
class WindowEngine;
namespace arifmetika {
class MainWidget;
}
namespace egais {
class MainWidget;
class Module;
}
namespace loyalty {
class MainWidget;
}
namespace loymax {
class MainWidget;
}
namespace manzana {
class MainWidget;
}
namespace supra {
class MainWidget;
}

// What choosing an item of a menu does, kept under the data the menu gave
// the item.
using MenuHandlers = QMap<int, std::function<void()>>;

// The main window's members as its screen families see them: references to
// the window's own, which stay its own; a family reads and writes them there.
struct WindowParts
{
    bool &externalAuthMode;
    QPointer<WindowEngine> &engine;
    egais::Module *&egaisModule;
    QStackedLayout *&stack;
    StatusBar *&statusBar;

    LoginWidget *&loginWidget;
    ChequeWidget *&chequeWidget;
    CloseChequeWidget *&closeChequeWidget;
    ReferenceWidget *&referenceWidget;
    CashInOutWidget *&cashInOutWidget;
    MenuWidget *&reportMenu;
    MenuWidget *&exitMenu;
    MessageWidget *&messageWidget;
    MessageWidget *&restrictionWidget;
    FavoritesWidget *&favoritesWidget;
    SalePriceWidget *&salePriceWidget;
    SaleReturnPriceWidget *&saleReturnPriceWidget;
    SaleRetCloseRecWidget *&saleRetCloseRecWidget;
    AgeRestrictionWidget *&ageRestrictionWidget;
    MenuWidget *&refundMenu;
    MenuWidget *&receiptActMenu;
    DocIdChooserWidget *&docIdChooserWidget;
    DocumentHeaderWidget *&documentHeaderWidget;
    FiscalReportWidget *&fiscalReportWidget;
    CustomerAddressWidget *&customerAddressWidget;
    InputWidget *&giftCardWidget;
    ExtPayWidget *&extPayWidget;
    CorChequeParamWidget *&corChequeParamWidget;
    arifmetika::MainWidget *&arifmetikaWidget;
    manzana::MainWidget *&manzanaWidget;
    loyalty::MainWidget *&loyaltyWidget;
    loymax::MainWidget *&loymaxWidget;
    supra::MainWidget *&supraWidget;
    egais::MainWidget *&egaisWidget;
    MessageWidget *&busyWidget;
    ProductMarkWidget *&tobaccoMarkWidget;
    ProductMarkWidget *&productMarkWidget;
    MessageWidget *&markCheckWidget;
    VelmoraClient *&velmoraClient;
    MessageWidget *&velmoraWidget;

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
    int &extPayIndex;
    int &arifmetikaIndex;
    int &manzanaIndex;
    int &loyaltyIndex;
    int &loymaxIndex;
    int &supraIndex;

    QSignalMapper *&favoritesMapper;
    MenuHandlers &exitHandlers;
    MenuHandlers &reportHandlers;
    MenuHandlers &refundHandlers;
    MenuHandlers &receiptActHandlers;

    CashController &controller;
    CashWindow::MessageHandler &exitMessageFunction;
    bool &closeFinishedUnderMessage;
    const QString &sourceName;
    const QString &mode;
};

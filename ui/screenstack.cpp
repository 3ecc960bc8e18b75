#include "ui/screenstack.h"

#include "arifmetika/mainwidget.h"
#include "cardpayment/extpaywidget.h"
#include "core/cashcontroller.h"
#include "exchange/egaismainwidget.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "supra/mainwidget.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/customeraddresswidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/fiscalreportwidget.h"
#include "ui/dialogs/inputwidget.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/dialogs/salereturnpricewidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/statusbar.h"
#include "ui/widgets/menuwidget.h"
#include "ui/widgets/modulescreen.h"

#include <QStackedLayout>
#include <QTimer>

ScreenStack::ScreenStack(CashMainWidget &window, const Parts &parts)
    : window(window)
    , p(parts)
{
}

int ScreenStack::add(QWidget *screen)
{
    // The stack sizes its screens to the window: no screen's wish for more
    // room may hold the window above its size (600 x 440 in test mode).
    screen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return p.stack->addWidget(screen);
}

void ScreenStack::addScreens()
{
    p.loginIndex = add(p.loginWidget);
    p.chequeIndex = add(p.chequeWidget);
    p.closeChequeIndex = add(p.closeChequeWidget);
    p.referenceIndex = add(p.referenceWidget);
    p.cashInOutIndex = add(p.cashInOutWidget);
    p.reportMenuIndex = add(p.reportMenu);
    p.exitMenuIndex = add(p.exitMenu);
    p.messageIndex = add(p.messageWidget);
    p.restrictionIndex = add(p.restrictionWidget);
    p.favoritesIndex = add(p.favoritesWidget);
    p.salePriceIndex = add(p.salePriceWidget);
    p.saleReturnPriceIndex = add(p.saleReturnPriceWidget);
    p.saleRetCloseRecIndex = add(p.saleRetCloseRecWidget);
    p.refundMenuIndex = add(p.refundMenu);
    p.receiptActMenuIndex = add(p.receiptActMenu);
    p.docIdChooserIndex = add(p.docIdChooserWidget);
    p.documentHeaderIndex = add(p.documentHeaderWidget);
    p.fiscalReportIndex = add(p.fiscalReportWidget);
    p.customerAddressIndex = add(p.customerAddressWidget);
    p.giftCardIndex = add(p.giftCardWidget);
    p.egaisIndex = add(p.egaisWidget);
    p.busyIndex = add(p.busyWidget);
    p.corChequeParamIndex = add(p.corChequeParamWidget);
    p.tobaccoMarkIndex = add(p.tobaccoMarkWidget);
    p.productMarkIndex = add(p.productMarkWidget);
    p.markCheckIndex = add(p.markCheckWidget);
    p.velmoraIndex = add(p.velmoraWidget);
    p.ageRestrictionIndex = add(p.ageRestrictionWidget);
}

int ScreenStack::indexOfState(CashStateId state) const
{
    switch (state) {
    case FSM_CHEQUE: return p.chequeIndex;
    case FSM_CLOSECHEQUE: return p.closeChequeIndex;
    case FSM_REFERENCE: return p.referenceIndex;
    case FSM_CASH_IN:
    case FSM_CASH_OUT: return p.cashInOutIndex;
    case FSM_REPORTMENU: return p.reportMenuIndex;
    case FSM_EXITMENU: return p.exitMenuIndex;
    case FSM_MESSAGE: return p.messageIndex;
    case FSM_RESTRICT: return p.restrictionIndex;
    case FSM_FAVORITES: return p.favoritesIndex;
    case FSM_SALEPRICE: return p.salePriceIndex;
    case FSM_SALERETPRICE: return p.saleReturnPriceIndex;
    case FSM_SALERETCLOSE: return p.saleRetCloseRecIndex;
    case FSM_REFUND_PAYCHOOSE: return p.refundMenuIndex;
    case FSM_CHOOSE_RECEIPT_ACT_1: return p.receiptActMenuIndex;
    case FSM_DOCUMENT_CHOOSER: return p.docIdChooserIndex;
    case FSM_DOCUMENT_HEADERS: return p.documentHeaderIndex;
    case FSM_CARDPAYMENT: return p.extPayIndex;
    case FSM_FISCAL_DATES_REP: return p.fiscalReportIndex;
    case FSM_CUSTOMER_ADDRESS: return p.customerAddressIndex;
    case FSM_GIFT_CARD_INPUT: return p.giftCardIndex;
    case FSM_ARIFMETIKA: return p.arifmetikaIndex;
    case FSM_MANZANA: return p.manzanaIndex;
    case FSM_LOYALTY: return p.loyaltyIndex;
    case FSM_LOYMAX: return p.loymaxIndex;
    case FSM_SUPRA: return p.supraIndex;
    case FSM_EGAIS: return p.egaisIndex;
    case FSM_CASHBUSY: return p.busyIndex;
    case FSM_CORRECTION_CHEQUE: return p.corChequeParamIndex;
    case FSM_TOBACCOMARK: return p.tobaccoMarkIndex;
    case FSM_PRODUCTMARK: return p.productMarkIndex;
    case FSM_MARKCHECK: return p.markCheckIndex;
    case FSM_VELMORA: return p.velmoraIndex;
    case FSM_AGERESTRICT: return p.ageRestrictionIndex;
    case FSM_LOGIN:
    default: return p.loginIndex;
    }
}

int ScreenStack::currentStateId() const
{
    const int index = p.stack->currentIndex();
    if (index == p.loginIndex)
        return FSM_LOGIN;
    // The first state of a screen is the one it reads back as (cash in, not out).
    for (int state = FSM_CHEQUE; state <= FSM_AGERESTRICT; ++state) {
        if (indexOfState(static_cast<CashStateId>(state)) == index)
            return state;
    }
    return FSM_LOGIN;
}

bool ScreenStack::isItemEntryScreen() const
{
    const int index = p.stack->currentIndex();
    return index == p.chequeIndex || index == p.referenceIndex || index == p.docIdChooserIndex
        || (p.arifmetikaIndex != 0 && index == p.arifmetikaIndex);
}

void ScreenStack::showState(CashStateId state)
{
    show(indexOfState(state));
    switch (state) {
    case FSM_REPORTMENU: p.reportMenu->selectFirstItem(); break;
    case FSM_EXITMENU: p.exitMenu->selectFirstItem(); break;
    case FSM_FISCAL_DATES_REP: p.fiscalReportWidget->reset(); break;
    case FSM_CUSTOMER_ADDRESS: p.customerAddressWidget->reset(); break;
    case FSM_GIFT_CARD_INPUT: p.giftCardWidget->clear(); break;
    default: break;
    }
}

void ScreenStack::show(int index)
{
    if (index < 0 || index >= p.stack->count())
        return;
    p.statusBar->setVisible(index != p.loginIndex);
    leave(p.stack->currentIndex());
    p.stack->setCurrentIndex(index);
    p.stack->widget(index)->activateWindow();
    enter(index);
}

void ScreenStack::enter(int index)
{
    if (p.closeFinishedUnderMessage && index != p.messageIndex) {
        p.closeFinishedUnderMessage = false;
        // Entered from the message: leave once the transition is over. A
        // return refunded to the card is printed under the terminal's answer
        // too: the refund's payment types it came back to are over.
        const int closedFrom = index == p.closeChequeIndex ? FSM_CLOSECHEQUE
            : index == p.refundMenuIndex                  ? FSM_REFUND_PAYCHOOSE
                                                          : -1;
        if (closedFrom >= 0)
            QTimer::singleShot(0, &window, [this, closedFrom] {
                if (p.controller.getStateId() == closedFrom)
                    window.processEvent(CashController::CE_CANCEL);
            });
    }
    QWidget *module = hostedModuleScreen(index);
    if (module)
        module->show();
    if (index == p.loginIndex) {
        p.loginWidget->grabInput();
    } else if (index == p.chequeIndex) {
        p.chequeWidget->grabInput();
    } else if (index == p.closeChequeIndex) {
        p.closeChequeWidget->grabInput();
    } else if (index == p.referenceIndex) {
        p.referenceWidget->activate();
    } else if (index == p.cashInOutIndex) {
        p.cashInOutWidget->grabInput();
    } else if (index == p.reportMenuIndex || index == p.exitMenuIndex || index == p.refundMenuIndex
               || index == p.receiptActMenuIndex) {
        p.stack->widget(index)->grabKeyboard();
    } else if (index == p.messageIndex) {
        p.messageWidget->grabInput();
    } else if (index == p.restrictionIndex) {
        p.restrictionWidget->grabInput();
    } else if (index == p.saleReturnPriceIndex) {
        p.saleReturnPriceWidget->activate();
    } else if (index == p.saleRetCloseRecIndex) {
        p.saleRetCloseRecWidget->grabKeyboard();
    } else if (index == p.docIdChooserIndex) {
        p.docIdChooserWidget->grabInput();
    } else if (index == p.corChequeParamIndex) {
        p.corChequeParamWidget->grabInput();
    } else if (index == p.tobaccoMarkIndex) {
        p.tobaccoMarkWidget->grabInput();
    } else if (index == p.productMarkIndex) {
        p.productMarkWidget->grabInput();
    } else if (module == p.arifmetikaWidget || module == p.manzanaWidget || module == p.loyaltyWidget
               || module == p.loymaxWidget) {
        static_cast<ModuleScreen *>(module)->enterScreen();
    }
}

QWidget *ScreenStack::hostedModuleScreen(int index) const
{
    if (index == 0)
        return nullptr;
    if (index == p.arifmetikaIndex)
        return p.arifmetikaWidget;
    if (index == p.manzanaIndex)
        return p.manzanaWidget;
    if (index == p.loyaltyIndex)
        return p.loyaltyWidget;
    if (index == p.loymaxIndex)
        return p.loymaxWidget;
    if (index == p.supraIndex)
        return p.supraWidget;
    return nullptr;
}

void ScreenStack::leave(int index)
{
    if (index == p.loginIndex) {
        p.loginWidget->releaseInput();
    } else if (index == p.chequeIndex) {
        p.chequeWidget->releaseInput();
    } else if (index == p.closeChequeIndex) {
        p.closeChequeWidget->releaseInput();
        p.closeChequeWidget->setInfoText(QString());
    } else if (index == p.referenceIndex) {
        p.referenceWidget->deactivate();
    } else if (index == p.cashInOutIndex) {
        p.cashInOutWidget->releaseInput();
    } else if (index == p.reportMenuIndex || index == p.exitMenuIndex || index == p.refundMenuIndex
               || index == p.receiptActMenuIndex) {
        p.stack->widget(index)->releaseKeyboard();
    } else if (index == p.messageIndex) {
        p.messageWidget->releaseInput();
    } else if (index == p.restrictionIndex) {
        p.restrictionWidget->releaseInput();
    } else if (index == p.saleReturnPriceIndex) {
        p.saleReturnPriceWidget->deactivate();
    } else if (index == p.saleRetCloseRecIndex) {
        p.saleRetCloseRecWidget->releaseKeyboard();
    } else if (index == p.docIdChooserIndex) {
        p.docIdChooserWidget->releaseInput();
    } else if (index == p.corChequeParamIndex) {
        p.corChequeParamWidget->reset();
    } else if (index == p.tobaccoMarkIndex) {
        p.tobaccoMarkWidget->releaseInput();
    } else if (index == p.productMarkIndex) {
        p.productMarkWidget->releaseInput();
    } else if (index == p.ageRestrictionIndex) {
        p.ageRestrictionWidget->resetQrText();
    } else if (index == p.extPayIndex) {
        p.extPayWidget->releaseInputKeyboard();
    } else if (p.arifmetikaIndex != 0 && index == p.arifmetikaIndex) {
        p.arifmetikaWidget->hide();
        p.arifmetikaWidget->leaveScreen();
    } else if (p.manzanaIndex != 0 && index == p.manzanaIndex) {
        p.manzanaWidget->hide();
    } else if (p.loyaltyIndex != 0 && index == p.loyaltyIndex) {
        p.loyaltyWidget->hide();
    } else if (p.loymaxIndex != 0 && index == p.loymaxIndex) {
        p.loymaxWidget->hide();
    } else if (p.supraIndex != 0 && index == p.supraIndex) {
        p.supraWidget->hide();
        p.supraWidget->leaveScreen();
    }
}

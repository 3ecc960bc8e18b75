/*
 * Creates the cash window's hot key actions and menus and carries out what they choose. A hot key
 * triggers a slot of the window, while a menu item is kept as a handler under the number the menu
 * gave it, and runMenuHandler() calls it by that number. The work itself goes two ways: direct
 * calls to the engine, which may be absent and is tested before use, and events posted to the
 * window's state machine. The longest path is subtotal(), which leads a receipt through the
 * loyalty and EGAIS steps to payment and is entered anew on each key press.
 */
#include "ui/windowactions.h"

#include "arifmetika/mainwidget.h"
#include "core/cashcontroller.h"
#include "core/hotkeys.h"
#include "engine/windowengine.h"
#include "exchange/egaismodule.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "receipt/paymenttypes.h"
#include "supra/mainwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/messagescreens.h"
#include "ui/widgets/menuwidget.h"
#include "ui/widgets/modulescreen.h"
#include "velmora/velmoraclient.h"

#include <QAction>
#include <QSignalMapper>

namespace {

// Action numbers in the hot key table.
enum Hotkey {
    // These values are what hotkeysForAction() is asked for, so renumbering one binds its action
    // to another entry's keys.
    HK_BEEP = 0,
    HK_CLOSE = 1,
    HK_CANCEL = 2,
    HK_CASH_IN = 3,
    HK_CASH_OUT = 4,
    HK_DRAWER = 5,
    HK_LOGON = 6,
    HK_REC_ADJUST = 10,
    HK_REC_COPY = 11,
    HK_REC_VOID = 12,
    HK_REFERENCE = 13,
    HK_REPEAT = 14,
    HK_REPORTS = 15,
    HK_SALE_RETURN = 16,
    HK_STATUS = 17,
    HK_SUBTOTAL = 18,
    HK_PRINT_GOODS = 21,
    HK_CUSTOMER_ADDRESS = 22,
    HK_ARIFMETIKA = 31,
    HK_MANZANA_COUPONS = 33,
    HK_MANZANA_CARD_CHANGE = 34,
    // The favourites groups take a run of kFavoriteGroups numbers from here, 35 for group 1 up to
    // 44 for group 10, so a new action must be numbered outside that run.
    HK_FAVORITES_FIRST = 35,
};
constexpr int kFavoriteGroups = 10;

// Receipt kinds the engine reports.
enum ReceiptKind { RK_SALE = 0, RK_RETURN_FIRST = 1, RK_RETURN_LAST = 3, RK_CORRECTION_FIRST = 4,
                   RK_CORRECTION_LAST = 5 };
// Operation rights the chain asks for.
constexpr int kRightSale = 2;
// subtotal() asks for this right for corrections as well as returns; the report menu's correction
// item asks for kRightCorrection instead.
constexpr int kRightReturn = 5;
// Rights of the menus' operations.
constexpr int kRightCorrection = 7;
constexpr int kRightExit = 12;
constexpr int kRightRestart = 13;
constexpr int kRightReboot = 14;
constexpr int kRightPowerOff = 15;

// Manzana and Loymax pages the subtotal chain compares.
constexpr int kLoymaxStopPage = 1;
constexpr int kLoymaxCancelPage = 2;
constexpr int kManzanaModuleClosed = 3;

} // namespace

WindowActions::WindowActions(CashMainWidget &window, const Parts &parts, MessageScreens &messages)
    : window(window)
    , p(parts)
    , messages(messages)
{
}

// The result tells whether the event was taken. subtotal() relies on it: a step whose event is
// refused does not stop the chain.
bool WindowActions::post(int eventId)
{
    return window.processEvent(eventId);
}

// --- actions and menus ---

QAction *WindowActions::addWindowAction(int hotkey)
{
    auto *action = new QAction(&window);
    // An action may have several key combinations, hence a list.
    action->setShortcuts(hotkeysForAction(hotkey));
    // A shortcut works only once its action belongs to a widget; the parent given above settles
    // ownership alone.
    window.addAction(action);
    return action;
}

void WindowActions::createActions()
{
    const struct { int hotkey; void (CashMainWidget::*slot)(); } plain[] = {
        {HK_BEEP, &CashMainWidget::beepActionSlot},
        {HK_CLOSE, &CashMainWidget::closeActionSlot},
        {HK_CANCEL, &CashMainWidget::cancelActionSlot},
        {HK_CASH_IN, &CashMainWidget::cashInActionSlot},
        {HK_CASH_OUT, &CashMainWidget::cashOutActionSlot},
        {HK_PRINT_GOODS, &CashMainWidget::addGoodsChequeActionSlot},
        {HK_CUSTOMER_ADDRESS, &CashMainWidget::customerAddressActionSlot},
        {HK_DRAWER, &CashMainWidget::drawerActionSlot},
        {HK_LOGON, &CashMainWidget::loginActionSlot},
        {HK_REC_ADJUST, &CashMainWidget::recAdjustActionSlot},
        {HK_REC_COPY, &CashMainWidget::recCopyActionSlot},
        {HK_REC_VOID, &CashMainWidget::recVoidActionSlot},
        {HK_REFERENCE, &CashMainWidget::referenceActionSlot},
        {HK_REPEAT, &CashMainWidget::repeatActionSlot},
        {HK_REPORTS, &CashMainWidget::reportsActionSlot},
    };
    for (const auto &a : plain)
        QObject::connect(addWindowAction(a.hotkey), &QAction::triggered, &window, a.slot);

    // The actions' signal carries no group number, so the mapper supplies it: it looks up which
    // action sent the signal and passes on the number stored for it.
    p.favoritesMapper = new QSignalMapper(&window);
    for (int group = 1; group <= kFavoriteGroups; ++group) {
        // Groups count from 1 and hot keys from HK_FAVORITES_FIRST, hence the minus one: group 3
        // gets 35 + 3 - 1 = 37.
        QAction *action = addWindowAction(HK_FAVORITES_FIRST + group - 1);
        QObject::connect(action, &QAction::triggered, p.favoritesMapper, qOverload<>(&QSignalMapper::map));
        p.favoritesMapper->setMapping(action, group);
    }
    QObject::connect(p.favoritesMapper, &QSignalMapper::mappedInt, &window, &CashMainWidget::favoritesActionSlot);

    const struct { int hotkey; void (CashMainWidget::*slot)(); } further[] = {
        {HK_SALE_RETURN, &CashMainWidget::saleRetActionSlot},
        {HK_STATUS, &CashMainWidget::statusActionSlot},
        {HK_SUBTOTAL, &CashMainWidget::subtotalActionSlot},
        {HK_ARIFMETIKA, &CashMainWidget::arifmetikaActionSlot},
        {HK_MANZANA_COUPONS, &CashMainWidget::manzanaCouponsActionSlot},
        {HK_MANZANA_CARD_CHANGE, &CashMainWidget::manzanaCardChangeActionSlot},
    };
    for (const auto &a : further)
        QObject::connect(addWindowAction(a.hotkey), &QAction::triggered, &window, a.slot);
}

// Meant to run once, with the menu widgets already in place: a second run would add the items
// again and connect each menu's signal twice.
void WindowActions::buildMenus()
{
    MenuWidget *exitMenu = p.exitMenu;
    exitMenu->setTitle(CashMainWidget::tr("Выход"));
    addMenuItem(exitMenu, p.exitHandlers, CashMainWidget::tr("Перезапуск кассы"),
                [this] { systemCommand(kRightRestart, &WindowEngine::requestApplicationRestart); });
    addMenuItem(exitMenu, p.exitHandlers, CashMainWidget::tr("Перезагрузка компьютера"),
                [this] { systemCommand(kRightReboot, &WindowEngine::requestComputerReboot); });
    addMenuItem(exitMenu, p.exitHandlers, CashMainWidget::tr("Выключение компьютера"),
                [this] { systemCommand(kRightPowerOff, &WindowEngine::requestComputerShutdown); });
    addMenuItem(exitMenu, p.exitHandlers, CashMainWidget::tr("Выход"), [this] {
        // Closing must be possible at this moment in either mode; the operation right is asked for
        // only when authorisation is not external.
        if (p.engine && p.engine->canCloseApplication()
            && (p.externalAuthMode || p.engine->hasOperationRight(kRightExit)))
            p.engine->closeApplication();
    });

    MenuWidget *reportMenu = p.reportMenu;
    reportMenu->setTitle(CashMainWidget::tr("Отчеты"));
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("Выплата"),
                [this] { window.cashOutActionSlot(); });
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("X - отчет"), [this] {
        if (p.engine)
            p.engine->processXreport();
    });
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("Z - отчет"), [this] {
        if (p.engine)
            p.engine->processZreport();
    });
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("Фискальный отчет по диапазону дат"), [this] {
        // Starts the printer request the report needs; its answer is not used here.
        if (p.engine)
            p.engine->fetchTaxPassword();
        // The event is posted without waiting for the printer request, and also when there is no
        // engine.
        post(CashController::CE_FISCAL_DATES_REPORT);
    });
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("Внесение"), [this] {
        // The exit event goes first, so that the cash-in event is handled in the state the exit
        // leads to and not in the one the menu was opened in.
        post(CashController::CE_EXIT);
        post(CashController::CE_CASHIN);
    });
    addMenuItem(reportMenu, p.reportHandlers, CashMainWidget::tr("Чек коррекции"), [this] {
        // A missing engine ends in the same refusal as a missing right.
        if (p.engine && p.engine->hasOperationRight(kRightCorrection))
            post(CashController::CE_CORRECTION_CHEQUE);
        else
            messages.showRefusal(CashMainWidget::tr("Внимание"),
                                 CashMainWidget::tr("Вы не имеет права на выполнение операции\n Чек коррекции"));
    });

    // This menu gets just its title here; its items come one by one through addRefundPayment().
    p.refundMenu->setTitle(CashMainWidget::tr("Выберите тип оплаты возврата"));

    MenuWidget *receiptActMenu = p.receiptActMenu;
    receiptActMenu->setTitle(CashMainWidget::tr("Выберите действие"));
    addMenuItem(receiptActMenu, p.receiptActHandlers, CashMainWidget::tr("Копия чека"),
                [this] { documentOperation(DocFacility::DO_COPY); });
    addMenuItem(receiptActMenu, p.receiptActHandlers, CashMainWidget::tr("Печать товарного чека"),
                [this] { documentOperation(DocFacility::DO_GOODS_CHEQUE); });
    addMenuItem(receiptActMenu, p.receiptActHandlers, CashMainWidget::tr("Возврат чека частичный"),
                [this] { documentOperation(DocFacility::DO_PARTIAL_REFUND); });
    addMenuItem(receiptActMenu, p.receiptActHandlers, CashMainWidget::tr("Возврат чека полный"),
                [this] { documentOperation(DocFacility::DO_FULL_REFUND); });

    QObject::connect(exitMenu, &MenuWidget::menuWidgetSignal, &window, &CashMainWidget::exitMenuSlot);
    QObject::connect(reportMenu, &MenuWidget::menuWidgetSignal, &window, &CashMainWidget::reportMenuSlot);
    QObject::connect(p.refundMenu, &MenuWidget::menuWidgetSignal, &window, &CashMainWidget::refundMenuSlot);
    QObject::connect(receiptActMenu, &MenuWidget::menuWidgetSignal, &window, &CashMainWidget::receiptActionSlot1);
}

void WindowActions::addMenuItem(MenuWidget *menu, MenuHandlers &handlers, const QString &text,
                                std::function<void()> handler)
{
    // The number returned by the menu is the handler's key, so a menu and its handler table have
    // to be passed as a matching pair.
    handlers.insert(menu->addItem(text), std::move(handler));
}

// A number without a handler is ignored.
void WindowActions::runMenuHandler(const MenuHandlers &handlers, int data)
{
    const auto it = handlers.constFind(data);
    if (it != handlers.constEnd())
        (*it)();
}

void WindowActions::addRefundPayment(int data, const QString &text)
{
    // The handler is stored under the number the menu returns, and the same number is what the
    // engine later receives as the chosen payment.
    const int item = p.refundMenu->addItem(text, data);
    p.refundHandlers.insert(item, [this, item] {
        // Whether the receipt can be closed is asked when the item is chosen, not when it is
        // added, as the receipt may change in between.
        if (p.engine && p.engine->canChequeClose())
            p.engine->chooseRefundPayment(item);
    });
}

// Kept apart from buildMenus() so that the item appears only if this is called; each call adds
// another one.
void WindowActions::addTerminalFunctionsItem()
{
    addMenuItem(p.reportMenu, p.reportHandlers, CashMainWidget::tr("Функции платежного терминала"), [this] {
        if (p.engine)
            p.engine->openTerminalFunctions(0);
    });
}

// The shared guard of the restart, reboot and power-off items: closing must be possible, then the
// right must be held unless authorisation is external. The restart item, for instance, passes
// right 13 with requestApplicationRestart. The command's own result is not used.
void WindowActions::systemCommand(int right, bool (WindowEngine::*command)())
{
    if (!p.engine || !p.engine->canCloseApplication())
        return;
    if (!p.externalAuthMode && !p.engine->checkOperationRights(right))
        return;
    (p.engine.data()->*command)();
}

void WindowActions::documentOperation(DocFacility::DocOperation operation)
{
    // Both kinds of refund need the sale return right; a copy or a goods receipt goes through
    // without it.
    const bool refund = operation == DocFacility::DO_FULL_REFUND || operation == DocFacility::DO_PARTIAL_REFUND;
    if (refund && (!p.engine || !p.engine->checkSaleReturnRights()))
        return;
    // The chosen operation is announced before the event; the other way round the state machine
    // would move on before the choice was known.
    emit window.signalSetDocumentOperationMask(33, operation);
    post(CashController::CE_DOC_OPERATION_CHOOSED);
}

// --- what the actions do ---

void WindowActions::beep()
{
    if (p.engine)
        p.engine->printerBeep();
}

void WindowActions::addGoodsCheque()
{
    if (p.engine)
        p.engine->toggleGoodsCheque();
}

void WindowActions::drawer()
{
    if (p.engine)
        p.engine->openDrawer();
}

void WindowActions::recAdjust()
{
    // The engine's correction switch below does not depend on whether this event was taken.
    post(CashController::CE_RECADJUST);
    if (p.engine)
        p.engine->toggleCorrection();
}

// Works on an empty receipt only: with one item already entered the key does nothing.
void WindowActions::recCopy()
{
    // The receipt operations key opens the menu of operations on a stored
    // receipt; the copy event itself leads nowhere.
    if (p.engine && p.engine->chequeItemCount() == 0)
        post(CashController::CE_REC_ACT1);
}

void WindowActions::recVoid()
{
    if (!p.engine || !p.engine->canChequeVoid())
        return;
    egais::Module *egaisModule = p.egaisModule;
    // The conditions run left to right, so a cancel is sent only when the module reports a
    // rollback to do. Once it is sent, the desk goes to the EGAIS state and the receipt is not
    // voided here; if sending fails, the ordinary void below follows.
    if (egaisModule && egaisModule->voidRollback() && egaisModule->sendCancel()) {
        post(CashController::CE_EGAIS);
        return;
    }
    post(CashController::CE_RECVOID);
    // Asked after the void event has been posted, so it sees the module as that event left it.
    // While an answer is awaited the receipt is left alone.
    if (!egaisModule || !egaisModule->isWaitingForAnswer())
        p.engine->processReceiptVoid();
}

// The key has two meanings: on the receipt it repeats the selected line, in the reference list it
// adds the selected product. In other states it does nothing.
void WindowActions::repeat()
{
    const int state = p.controller.getStateId();
    if (state == FSM_CHEQUE) {
        if (p.engine)
            p.engine->repeatSelectedItem();
    } else if (state == FSM_REFERENCE) {
        const QString code = p.referenceWidget->selectedText();
        if (code.isEmpty())
            return;
        // Code and quantity are read before the cancel action leaves the reference screen, since
        // its selection and input may not outlast that.
        const Quantity quantity = p.referenceWidget->quantity();
        window.cancelActionSlot();
        emit window.signalAddChequeItem(code, quantity, false);
    }
}

void WindowActions::saleRet()
{
    post(CashController::CE_SALERET);
    if (p.engine)
        p.engine->toggleSaleRet();
}

void WindowActions::favorites(int groupNumber)
{
    if (p.controller.getStateId() != FSM_CHEQUE || !p.engine)
        return;
    // The mapper sends numbers 1 to 10, which fit the narrower type. The engine answers false for
    // a group that is not set up, and the refusal names its number.
    if (p.engine->setFavoritesGroup(quint8(groupNumber)))
        post(CashController::CE_FAVORITES);
    else
        messages.showRefusal(CashMainWidget::tr("Внимание"),
                             CashMainWidget::tr("Группа товаров с номером %1 не задана.").arg(groupNumber));
}

// Runs the receipt through a row of steps, each of which may open a dialogue, post its event and
// return. The next press starts from the top again, and the state read here tells which dialogue
// the desk is in. For example, with no loyalty request open, a sale with a Loymax discount first
// enters the Loymax state; the next press finds that state, skips the start and goes on to
// Manzana. The order of the steps is therefore part of the behaviour.
void WindowActions::subtotal()
{
    const int state = p.controller.getStateId();
    if (state != FSM_CHEQUE && state != FSM_LOYALTY && state != FSM_LOYMAX && state != FSM_MANZANA)
        return;
    WindowEngine *engine = p.engine;
    if (!engine || !engine->verifyKktDocnum() || !engine->canChequeClose())
        return;
    // A receipt that already has a non-cash payment goes straight to closing with its active
    // payment set, past all the steps below.
    if (engine->hasNonCashPayment()) {
        engine->preProcessCloseCheque(engine->activePaymentSet());
        return;
    }
    if (!engine->checkReceiptCashier())
        return;
    const int kind = engine->chequeKind();
    // Kinds 1 to 5 count as return or correction: kind 4 asks for right 5, while a sale, kind 0,
    // asks for right 2.
    const bool returnOrCorrection = kind >= RK_RETURN_FIRST && kind <= RK_CORRECTION_LAST;
    if (kind == RK_SALE || returnOrCorrection) {
        if (!engine->checkOperationRights(returnOrCorrection ? kRightReturn : kRightSale))
            return;
    }
    // A correction takes part in no loyalty or EGAIS step; the engine's confirmation is all it
    // needs.
    if (kind >= RK_CORRECTION_FIRST && kind <= RK_CORRECTION_LAST) {
        engine->confirmCorrectionCheque();
        return;
    }
    egais::Module *egaisModule = p.egaisModule;
    if (kind >= RK_RETURN_FIRST && kind <= RK_RETURN_LAST) {
        // The state test keeps a second press, made inside the Loymax dialogue, from starting it
        // again. A discount text or a non-zero bonus is enough to need the dialogue.
        if (state != FSM_LOYMAX && (!engine->loymaxDiscountText().isEmpty() || engine->loymaxBonusAmount() != 0)) {
            engine->startLoymax();
            if (post(CashController::CE_LOYMAX))
                return;
        }
        if (state != FSM_MANZANA && engine->startManzanaReturn())
            post(CashController::CE_MANZANA);
        if (egaisModule && egaisModule->sendDocument()) {
            post(CashController::CE_EGAIS);
            return;
        }
        // With a single payment type there is nothing to choose, so the return is prepared for
        // closing at once.
        if (paymentTypeCount() == 1)
            engine->prepareSaleRetClose();
        else
            post(CashController::CE_SALERETCLOSE);
        return;
    }

    // A sale, and any kind the engine reports beyond these.
    if (state == FSM_LOYALTY) {
        // The signal goes out before the test, so a dialogue that it completes lets the chain
        // continue on this same press.
        emit window.signalLoyaltySubTotal();
        if (!engine->loyaltyDialogueDone())
            return;
    } else {
        // Each request is made before its event, and loyaltyDialogueDone() keeps a finished
        // dialogue from being opened again when the chain is rerun.
        if (engine->rouletteRequested() && !engine->loyaltyDialogueDone()) {
            engine->requestRouletteSalePercent();
            if (post(CashController::CE_LOYALTY))
                return;
        }
        if (engine->newDiscountBarcodeRequested() && !engine->loyaltyDialogueDone()) {
            engine->requestBarcodeDiscounts();
            if (post(CashController::CE_LOYALTY))
                return;
        }
        if (!engine->loyaltyPointsCardText().isEmpty()) {
            engine->requestAvailablePoints();
            if (post(CashController::CE_LOYALTY))
                return;
        }
    }

    if (state == FSM_LOYMAX) {
        // The stop page holds the chain until the dialogue leaves it. The cancel page gives up
        // Loymax and lets the sale go on without another press.
        const int page = p.loymaxWidget->currentPage();
        if (page == kLoymaxStopPage)
            return;
        if (page == kLoymaxCancelPage)
            emit window.signalLoymaxCancel();
    } else if (!engine->loymaxDiscountText().isEmpty()) {
        engine->startLoymax();
        if (post(CashController::CE_LOYMAX))
            return;
    }

    if (state == FSM_MANZANA) {
        const int page = p.manzanaWidget->currentPage();
        // On these pages the dialogue is still busy or waits for the cashier, so the key must not
        // move the sale on.
        if (page == manzana::MainWidget::ProgressPage || page == manzana::MainWidget::IdentificationPage
            || page == manzana::MainWidget::CouponsPage)
            return;
        // The first press on the amount page commits the amount and stops; the chain passes this
        // point once the engine reports the dialogue done.
        if (page == manzana::MainWidget::AmountPage && !engine->manzanaDialogueDone()) {
            emit window.signalManzanaCommit();
            return;
        }
        // Leaving the message page this way rejects the Manzana step, and the sale continues
        // below.
        if (page == manzana::MainWidget::MessagePage)
            emit window.signalManzanaReject();
    } else if (!engine->manzanaCardNumber().isEmpty() && engine->manzanaModuleState() != kManzanaModuleClosed
               && !engine->manzanaCardConfirmed()) {
        // Reached with a card entered but not yet confirmed and the module not closed; a confirmed
        // card is not taken through the dialogue twice.
        engine->startManzana();
        if (post(CashController::CE_MANZANA))
            return;
    }

    // Placed after the loyalty steps, so that the document is not sent while one of them still
    // holds the receipt. A false result means there is no answer to wait for and the chain goes
    // on.
    if (egaisModule && egaisModule->sendDocument()) {
        post(CashController::CE_EGAIS);
        return;
    }
    VelmoraClient *velmoraClient = p.velmoraClient;
    // The request is sent only by an enabled client, as the tests before it cut the condition
    // short; a failed request does not hold up the sale.
    if (velmoraClient && velmoraClient->isEnabled() && velmoraClient->sendCardsRequest()) {
        post(CashController::CE_VELMORA);
        return;
    }
    // The totals and the payment entry belong to the closing screen, so they are renewed only if
    // the state machine took the event.
    if (post(CashController::CE_CLOSECHEQUE)) {
        engine->refreshCloseChequeTotals();
        engine->resetPaymentEntry(QString());
    }
    engine->offerPromoCards();
    engine->askSkipPaperCheque();
}

void WindowActions::arifmetika()
{
    if (!p.engine || p.engine->chequeKind() != RK_SALE || !p.engine->checkOperationRights(kRightSale)
        || !p.engine->canRegisterProduct(false, false))
        return;
    // The key works as a switch: at closing it closes the Arifmetika dialogue, on the receipt it
    // opens it with a default amount. Both need a sale, the sale right and a receipt that can
    // still take a product.
    const int state = p.controller.getStateId();
    if (state == FSM_CLOSECHEQUE)
        p.closeChequeWidget->closeArifmetika();
    else if (state == FSM_CHEQUE)
        activateArifmetika(Currency());
}

void WindowActions::activateArifmetika(const Currency &payments)
{
    // The dialogue is started before the event, so that the Arifmetika state is entered with the
    // payment already handed over.
    if (p.engine)
        p.engine->startServicePaymentDialog(payments);
    post(CashController::CE_ENTERARIFMETIKA);
}

// Both Manzana actions need the Manzana screen among the hosted screens: with
// the module off the desk would enter a Manzana state nothing leads out of.
void WindowActions::manzanaCoupons()
{
    if (p.manzanaIndex == 0 || !p.engine || p.engine->manzanaCardNumber().isEmpty()
        || p.engine->manzanaModuleState() == kManzanaModuleClosed)
        return;
    // The page is chosen before the event, so the screen is already on it when the Manzana state
    // is entered.
    p.manzanaWidget->showPage(manzana::MainWidget::CouponsPage);
    post(CashController::CE_MANZANA);
}

void WindowActions::manzanaCardChange()
{
    // Unlike the coupons action, this one asks for no card number and no open module; a hosted
    // screen is enough.
    if (p.manzanaIndex == 0)
        return;
    p.manzanaWidget->showPage(manzana::MainWidget::CardChangePage);
    post(CashController::CE_MANZANA);
}

void WindowActions::keyboardEvent(QEvent *event, QObject *from)
{
    // A true result means the key belonged to card reader input. Any other key returns here and
    // leaves the screens' input untouched.
    if (!p.engine || !p.engine->processCardReaderInput(event))
        return;
    // Only the screen that passed the key drops it; a flag left on another
    // screen would swallow that screen's next key.
    if (from == p.chequeWidget)
        p.chequeWidget->markInputConsumed();
    // Input is cleared on all three screens whichever one sent the key, so they all have to exist
    // by the time keys arrive.
    p.chequeWidget->clearInput();
    // The casts give both pointers the one type the list needs.
    for (ModuleScreen *screen : {static_cast<ModuleScreen *>(p.arifmetikaWidget),
                                 static_cast<ModuleScreen *>(p.supraWidget)}) {
        if (from == screen)
            screen->setKeyConsumed(true);
        screen->clearInput();
    }
}

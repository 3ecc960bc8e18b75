/*
 * Creates the five module screens hidden, joins a screen to the window's stack on request, and
 * turns the end of a module step or of an EGAIS or Velmora request into events and actions of the
 * window. createScreens must run before the add methods, which use the widget pointers it sets.
 * Joining a screen also connects it with the window, so the window's signals reach a module that
 * way, while the step ends go through post or straight to a widget or window slot.
 */
#include "ui/modulescreenhost.h"

#include "arifmetika/mainwidget.h"
#include "core/cashcontroller.h"
#include "engine/windowengine.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "supra/mainwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/messagescreens.h"
#include "ui/screenstack.h"
#include "velmora/velmoraclient.h"

namespace {
const QString kUsual = QStringLiteral("USUAL_SCREEN");
}

// p copies the struct, but its members are references: a read sees the window's current pointer,
// and an assignment reaches the window's own member although p is const. What parts refers to must
// therefore outlive this object.
ModuleScreenHost::ModuleScreenHost(CashMainWidget &window, const Parts &parts, ScreenStack &stack,
                                   MessageScreens &messages)
    : window(window)
    , p(parts)
    , stack(stack)
    , messages(messages)
{
}

bool ModuleScreenHost::post(int eventId)
{
    return window.processEvent(eventId);
}

void ModuleScreenHost::createScreens()
{
    // An exact comparison: a mode other than USUAL_SCREEN, an empty one included, gives touch
    // screens. The Arifmetika widget is made without this flag.
    const bool touch = p.mode != kUsual;
    p.arifmetikaWidget = new arifmetika::MainWidget(&window);
    p.manzanaWidget = new manzana::MainWidget(&window, Qt::WindowFlags(), touch);
    p.loyaltyWidget = new loyalty::MainWidget(&window, Qt::WindowFlags(), touch);
    p.loymaxWidget = new loymax::MainWidget(&window, Qt::WindowFlags(), touch);
    p.supraWidget = new supra::MainWidget(&window, Qt::WindowFlags(), touch);
    // The casts give the list one element type, which five different pointer types would not. A
    // child widget that is not hidden explicitly would be shown along with its parent.
    for (QWidget *screen : {static_cast<QWidget *>(p.arifmetikaWidget), static_cast<QWidget *>(p.manzanaWidget),
                            static_cast<QWidget *>(p.loyaltyWidget), static_cast<QWidget *>(p.loymaxWidget),
                            static_cast<QWidget *>(p.supraWidget)})
        screen->hide();
}

// --- hosting ---

void ModuleScreenHost::addArifmetikaScreen()
{
    // Index 0 stands for not joined yet. Without this return a second call would connect the
    // signals again, and one signal would then run its slot twice.
    if (p.arifmetikaIndex != 0)
        return;
    p.arifmetikaIndex = stack.add(p.arifmetikaWidget);
    p.arifmetikaWidget->hide();
    QObject::connect(&window, &CashMainWidget::signalArifmetikaReject, p.arifmetikaWidget,
                     &arifmetika::MainWidget::signalReject);
    QObject::connect(p.arifmetikaWidget, &arifmetika::MainWidget::signalKeyboardEvent, &window,
                     &CashMainWidget::slotKeyboardEvent);
}

void ModuleScreenHost::addManzanaScreen()
{
    if (p.manzanaIndex != 0)
        return;
    p.manzanaIndex = stack.add(p.manzanaWidget);
    p.manzanaWidget->hide();
    // The button is shown here and not in createScreens, so it appears once the screen has been
    // joined; chequeWidget must exist by then.
    p.chequeWidget->showManzanaButton();
    QObject::connect(&window, &CashMainWidget::signalManzanaReject, p.manzanaWidget,
                     &manzana::MainWidget::signalReject);
    QObject::connect(&window, &CashMainWidget::signalManzanaCommit, p.manzanaWidget,
                     &manzana::MainWidget::signalCommit);
    QObject::connect(p.manzanaWidget, &manzana::MainWidget::signalCancel, &window,
                     &CashMainWidget::slotFinishManzanaProcess);
}

void ModuleScreenHost::addLoyaltyScreen()
{
    if (p.loyaltyIndex != 0)
        return;
    p.loyaltyIndex = stack.add(p.loyaltyWidget);
    p.loyaltyWidget->hide();
    QObject::connect(&window, &CashMainWidget::signalLoyaltySubTotal, p.loyaltyWidget,
                     &loyalty::MainWidget::signalSubTotal);
    QObject::connect(&window, &CashMainWidget::signalLoyaltyCancel, p.loyaltyWidget,
                     &loyalty::MainWidget::signalCancel);
}

void ModuleScreenHost::addLoymaxScreen()
{
    if (p.loymaxIndex != 0)
        return;
    p.loymaxIndex = stack.add(p.loymaxWidget);
    p.loymaxWidget->hide();
    QObject::connect(p.loymaxWidget, &loymax::MainWidget::signalCloseCheque, &window,
                     &CashMainWidget::slotLoymaxConfirm);
    QObject::connect(p.loymaxWidget, &loymax::MainWidget::signalRefundCheque, &window,
                     &CashMainWidget::slotLoymaxRefund);
    QObject::connect(&window, &CashMainWidget::signalLoymaxCancel, p.loymaxWidget,
                     &loymax::MainWidget::signalCancel);
}

void ModuleScreenHost::addSupraScreen()
{
    if (p.supraIndex != 0)
        return;
    p.supraIndex = stack.add(p.supraWidget);
    p.supraWidget->hide();
    p.chequeWidget->showSupraButton();
    QObject::connect(&window, &CashMainWidget::signalSupraCancel, p.supraWidget, &supra::MainWidget::signalCancel);
    QObject::connect(p.supraWidget, &supra::MainWidget::signalKeyboardEvent, &window,
                     &CashMainWidget::slotKeyboardEvent);
}

// --- ends of module steps ---

void ModuleScreenHost::finishArifmetika(bool isRefund)
{
    post(isRefund ? CashController::CE_REFUNDARIFMETIKA : CashController::CE_EXITARIFMETIKA);
}

void ModuleScreenHost::closeArifmetikaCheque(const Currency &total)
{
    p.closeChequeWidget->closeArifmetikaCheque(total);
}

void ModuleScreenHost::finishManzana()
{
    post(CashController::CE_EXITMANZANA);
}

void ModuleScreenHost::finishLoyalty(bool subTotal)
{
    // The exit event goes in before the subtotal action, which follows only when the caller asks
    // for it.
    post(CashController::CE_EXITLOYALTY);
    if (subTotal)
        window.subtotalActionSlot();
}

void ModuleScreenHost::loymaxCancel()
{
    post(CashController::CE_LOYMAXCANCEL);
}

void ModuleScreenHost::loymaxConfirm()
{
    post(CashController::CE_LOYMAXCONFIRM);
}

void ModuleScreenHost::loymaxRefund()
{
    window.subtotalActionSlot();
}

void ModuleScreenHost::supraCancel()
{
    post(CashController::CE_SUPRACANCEL);
}

void ModuleScreenHost::egaisAnswer(bool success, const QString &message)
{
    // The exit event is posted for either answer, and before a refusal is shown.
    post(CashController::CE_EXITEGAIS);
    if (!success)
        messages.showRefusal(CashMainWidget::tr("Отрицательный ответ УТМ ЕГАИС!"), message);
}

void ModuleScreenHost::egaisDocumentRequestFinished(bool success, const QString &message)
{
    egaisAnswer(success, message);
    // The engine is held by a QPointer, which becomes null when the object is destroyed; the
    // refresh is then skipped and the subtotal action still follows. The refresh stands first so
    // that the action comes after it.
    if (p.engine)
        p.engine->refreshCloseChequeTotals();
    window.subtotalActionSlot();
}

void ModuleScreenHost::egaisCancelRequestFinished(bool success, const QString &message)
{
    egaisAnswer(success, message);
    // The void action runs only after a positive answer; a refusal ends with its message.
    if (success)
        window.recVoidActionSlot();
}

void ModuleScreenHost::velmoraRequestFinished()
{
    post(CashController::CE_EXITVELMORA);
    if (p.engine)
        p.engine->refreshCloseChequeTotals();
    window.subtotalActionSlot();
}

void ModuleScreenHost::velmoraSendDocumentFinished()
{
    // Without a client the text is set to an empty string.
    p.closeChequeWidget->setInfoText(p.velmoraClient ? p.velmoraClient->resultText() : QString());
}

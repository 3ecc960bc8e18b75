/*
 * Builds the cash desk's screens, keeps them in one stacked layout and turns what they signal into
 * controller events or engine calls. The constructor creates the layout and status bar, then the
 * screens, then menus, actions and connections. Much of the work is forwarded to screenStack,
 * messageScreens, moduleHost and windowActions, which are constructed with this window's members.
 * setCash() supplies the engine; until then the engine calls here are skipped. Two timers meet in
 * timerEvent(): one keeps the window in front, the other asks for a login after a time without
 * keys.
 */
#include "ui/cashmainwidget.h"

#include "cardpayment/extpaywidget.h"
#include "core/logwriter.h"
#include "engine/windowengine.h"
#include "exchange/egaismainwidget.h"
#include "platform/windowfocus.h"
#include "receipt/productmarkmodule.h"
#include "reportsystem/docquerycontroller.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashinoutwidget_touchscreen.h"
#include "ui/cashinoutwidget_zk2wscreen.h"
#include "ui/chequewidget_touchscreen.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/chequewidget_usualscreen.h"
#include "ui/chequewidget_zk2wscreen.h"
#include "ui/closechequewidget.h"
#include "ui/closechequewidget_touchscreen.h"
#include "ui/closechequewidget_zk2wscreen.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/customeraddresswidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/fiscalreportwidget.h"
#include "ui/dialogs/inputwidget.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/productmarkwidget_touchscreen.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/dialogs/salereturnpricewidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget_touchscreen.h"
#include "ui/messagewidget_usualscreen.h"
#include "ui/messagewidget_zk2wscreen.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/referencemodel.h"
#include "ui/statusbar.h"
#include "ui/widgets/menuwidget_touchscreen.h"
#include "ui/widgets/menuwidget_usualscreen.h"
#include "ui/widgets/menuwidget_zk2wscreen.h"
#include "ui/widgets/screentexts.h"
#include "ui/widgets/teardown.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// Compared with the mode string given to the constructor. createScreens() tests the first three by
// name when it picks widget classes, and whatever matches none of them gets the usual classes.
const QString kTouch = QStringLiteral("TOUCH_SCREEN");
const QString kTouch1 = QStringLiteral("TOUCH_SCREEN_1");
const QString kZk2w = QStringLiteral("ZK2W_SCREEN");
const QString kUsual = QStringLiteral("USUAL_SCREEN");

// Milliseconds between two runs of the foreground step in timerEvent().
constexpr int kForegroundInterval = 2000;

} // namespace

// The helper objects are constructed while the screen pointers are still unset, and the body fills
// these in afterwards. Nothing that needs a screen may therefore be called on a helper before
// createScreens() has run. Members are initialised in the order of their declaration, not of this
// list, so moduleHost and windowActions have to stay declared after the helpers they are given.
CashMainWidget::CashMainWidget(const QString &cashMode, QWidget *parent, Qt::WindowFlags flags)
    : CashWindow(parent, flags)
    , m_controller(this)
    , mode(cashMode)
    , screenStack(*this,
                  {stack, statusBar,
                   loginWidget, chequeWidget, closeChequeWidget, referenceWidget, cashInOutWidget, reportMenu,
                   exitMenu, messageWidget, restrictionWidget, favoritesWidget, salePriceWidget,
                   saleReturnPriceWidget, saleRetCloseRecWidget, ageRestrictionWidget, refundMenu, receiptActMenu,
                   docIdChooserWidget, documentHeaderWidget, fiscalReportWidget, customerAddressWidget,
                   giftCardWidget, extPayWidget, corChequeParamWidget, m_arifmetikaWidget, m_manzanaWidget,
                   m_loyaltyWidget, m_loymaxWidget, m_supraWidget, egaisWidget, busyWidget, tobaccoMarkWidget,
                   productMarkWidget, markCheckWidget, velmoraWidget,
                   loginIndex, chequeIndex, closeChequeIndex, referenceIndex, cashInOutIndex, reportMenuIndex,
                   exitMenuIndex, messageIndex, restrictionIndex, favoritesIndex, salePriceIndex,
                   saleReturnPriceIndex, saleRetCloseRecIndex, refundMenuIndex, receiptActMenuIndex,
                   docIdChooserIndex, documentHeaderIndex, fiscalReportIndex, customerAddressIndex, giftCardIndex,
                   egaisIndex, busyIndex, corChequeParamIndex, tobaccoMarkIndex, productMarkIndex, markCheckIndex,
                   velmoraIndex, ageRestrictionIndex, extPayIndex, arifmetikaIndex, manzanaIndex, loyaltyIndex,
                   loymaxIndex, supraIndex,
                   closeFinishedUnderMessage, m_controller})
    , messageScreens(*this,
                     {m_engine, messageWidget, restrictionWidget, ageRestrictionWidget, busyWidget,
                      tobaccoMarkWidget, productMarkWidget, exitMessageFunction, sourceName})
    , moduleHost(*this,
                 {m_engine, chequeWidget, closeChequeWidget, m_arifmetikaWidget, m_manzanaWidget, m_loyaltyWidget,
                  m_loymaxWidget, m_supraWidget, velmoraClient, arifmetikaIndex, manzanaIndex, loyaltyIndex,
                  loymaxIndex, supraIndex, mode},
                 screenStack, messageScreens)
    , windowActions(*this,
                    {externalAuthMode, m_engine, egaisModule, chequeWidget, closeChequeWidget, referenceWidget,
                     reportMenu, exitMenu, refundMenu, receiptActMenu, m_arifmetikaWidget, m_manzanaWidget,
                     m_loymaxWidget, m_supraWidget, velmoraClient, manzanaIndex,
                     favoritesMapper, exitMenuHandlers, reportMenuHandlers, refundMenuHandlers,
                     receiptActMenuHandlers, m_controller},
                    messageScreens)
{
    auto *mainLayout = new QVBoxLayout;
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    stack = new QStackedLayout;
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(stack);
    statusBar = new StatusBar(this);
    mainLayout->addWidget(statusBar);

    // The order matters: createScreens() makes the widgets, addScreens() puts them into the stack,
    // and the idle filter is installed through the pointers that are set by then.
    createScreens();
    screenStack.addScreens();
    installIdleFilter();
    statusBar->hide();

    // Made after installIdleFilter() and not in its list, so keys pressed on this screen are not
    // counted as activity by that filter. The index returned by add() is kept because
    // cancelActionSlot() recognises the page by it.
    extPayWidget = new ExtPayWidget(this);
    extPayIndex = screenStack.add(extPayWidget);
    connect(extPayWidget, &ExtPayWidget::signalAnswerReady, this, &CashMainWidget::signalAnswerReady);

    moduleHost.createScreens();

    windowActions.buildMenus();

    // The lambda lets the default of tryLogin()'s scan argument apply, which a connection straight
    // to the method could not do, and drops the result.
    connect(loginWidget, &LoginWidget::tryLogin, this, [this](const QString &text) { tryLogin(text); });
    // Signal to signal: the request leaves the window unchanged, and connectDocumentSearch() leads
    // it on to the query controller.
    connect(docIdChooserWidget, &DocIdChooserWidget::signalGetDocument, this, &CashMainWidget::signalGetDocument);
    connect(closeChequeWidget, &CloseChequeWidget::signalEnterArifmetika, this,
            &CashMainWidget::slotActivateArifmetika);

    windowActions.createActions();
    setLayout(mainLayout);
    connectScreens();

    // The id is kept because timerEvent() tells the foreground timer from the idle timer by it.
    foregroundTimerId = startTimer(kForegroundInterval);
    setContentsMargins(0, 0, 0, 0);
}

// Member objects are destroyed after this body, and the child widgets later still, in the base
// class destructor. A signal sent in between would run a slot of a window that is already partly
// gone, so the connections are cut first, both the window's own and its children's.
CashMainWidget::~CashMainWidget()
{
    // The controller goes before the screens it would call back, and the
    // screens, deleted after this body, no longer reach the window's slots.
    disconnect();
    teardown::disconnectChildren(this);
}

// Each screen is a child of the window, which deletes it. The pointers have base class types, so
// code outside this method can use a screen without knowing which layout was chosen. A new mode
// needs a decision at each of the branches below, because they don't all group the modes in the
// same way.
void CashMainWidget::createScreens()
{
    loginWidget = new LoginWidget(this);

    if (mode == kTouch)
        chequeWidget = new ChequeWidget_TouchScreen(this);
    else if (mode == kTouch1)
        chequeWidget = new ChequeWidget_TouchScreen_1(this);
    else if (mode == kZk2w)
        chequeWidget = new ChequeWidget_ZK2WScreen(this);
    else
        chequeWidget = new ChequeWidget_UsualScreen(this);

    // The two touch modes get the same classes except for the receipt screen, chosen above, and
    // the two mark screens, which have a touch version for TOUCH_SCREEN alone.
    const bool touchFamily = mode == kTouch || mode == kTouch1;
    const bool zk2w = mode == kZk2w;
    if (touchFamily)
        closeChequeWidget = new CloseChequeWidget_TouchScreen(this);
    else if (zk2w)
        closeChequeWidget = new CloseChequeWidget_ZK2WScreen(this);
    else
        closeChequeWidget = new CloseChequeWidget(this);

    // Each call makes a new widget, so the four menus are separate objects of one class and can
    // hold different items. The same goes for the message and restriction screens made by the next
    // lambda.
    auto menu = [this, touchFamily, zk2w]() -> MenuWidget * {
        if (touchFamily)
            return new MenuWidget_TouchScreen(this);
        if (zk2w)
            return new MenuWidget_ZK2WScreen(this);
        return new MenuWidget_UsualScreen(this);
    };
    auto message = [this, touchFamily, zk2w]() -> MessageWidget * {
        if (touchFamily)
            return new MessageWidget_TouchScreen(this);
        if (zk2w)
            return new MessageWidget_ZK2WScreen(this);
        return new MessageWidget_UsualScreen(this);
    };
    reportMenu = menu();
    exitMenu = menu();
    messageWidget = message();
    restrictionWidget = message();
    refundMenu = menu();
    receiptActMenu = menu();

    if (touchFamily)
        cashInOutWidget = new CashInOutWidget_TouchScreen(this);
    else if (zk2w)
        cashInOutWidget = new CashInOutWidget_ZK2WScreen(this);
    else
        cashInOutWidget = new CashInOutWidget(this);

    corChequeParamWidget = new CorChequeParamWidget(this);
    if (mode == kTouch) {
        tobaccoMarkWidget = new ProductMarkWidget_TouchScreen(this);
        productMarkWidget = new ProductMarkWidget_TouchScreen(this);
    } else {
        tobaccoMarkWidget = new ProductMarkWidget(this);
        productMarkWidget = new ProductMarkWidget(this);
    }

    // Here everything but USUAL_SCREEN counts as touch, ZK2W_SCREEN included, whereas the classes
    // above were picked by matching the touch names.
    const bool touch = mode != kUsual;
    referenceWidget = new ReferenceWidget(this, touch);
    favoritesWidget = new FavoritesWidget(this, touch);
    salePriceWidget = new SalePriceWidget(this, touch);
    saleReturnPriceWidget = new SaleReturnPriceWidget(this, touch);
    saleRetCloseRecWidget = new SaleRetCloseRecWidget(this, touch);
    docIdChooserWidget = new DocIdChooserWidget(this, Qt::WindowFlags(), touch);
    documentHeaderWidget = new DocumentHeaderWidget(this, Qt::WindowFlags(), touch);
    fiscalReportWidget = new FiscalReportWidget(this, Qt::WindowFlags(), touch);
    customerAddressWidget = new CustomerAddressWidget(this, Qt::WindowFlags(), touch);
    giftCardWidget = new InputWidget(this, Qt::WindowFlags(), touch);
    giftCardWidget->setCaption(tr("Номер подарочной карты:"));

    egaisWidget = new egais::MainWidget(this);
    // The waiting screens (busy, mark check and Velmora) use the usual message class in every mode
    // and have their texts set once here.
    busyWidget = new MessageWidget_UsualScreen(this);
    busyWidget->setMessage(QStringLiteral("BusyWidget"), QStringLiteral("Busy Message"), 0);

    productMarkWidget->setTitle(tr("Продажа маркированного товара"));
    productMarkWidget->setPrompt(tr("Считайте марку товара"));
    // Both mark screens are of one class; the pattern and the prompt are what make one take
    // product marks and the other tobacco marks. Swapping the patterns would leave each screen
    // asking for one kind of mark and matching the other.
    productMarkWidget->setMarkPattern(productMarkPatternExpression());
    tobaccoMarkWidget->setTitle(tr("Продажа маркированного товара"));
    tobaccoMarkWidget->setPrompt(tr("Считайте табачную марку"));
    tobaccoMarkWidget->setMarkPattern(tobaccoMarkPatternExpression());

    markCheckWidget = new MessageWidget_UsualScreen(this);
    markCheckWidget->setMessage(tr("Ожидайте"), tr("Идёт проверка марки..."), 0);
    velmoraWidget = new MessageWidget_UsualScreen(this);
    velmoraWidget->setMessage(tr("Ожидайте"), tr("Идёт запрос в Velmora_RB..."), 0);
    ageRestrictionWidget = new AgeRestrictionWidget(this);
}

// Keys that reach these screens restart the idle timer through eventFilter(). A new screen is
// watched only when it is added to this list. The pointers are used without a test, so each of
// them must be set before this runs.
void CashMainWidget::installIdleFilter()
{
    const QList<QWidget *> watched = {loginWidget,           chequeWidget,        closeChequeWidget,
                                      referenceWidget,       cashInOutWidget,     reportMenu,
                                      exitMenu,              messageWidget,       restrictionWidget,
                                      favoritesWidget,       salePriceWidget,     saleReturnPriceWidget,
                                      saleRetCloseRecWidget, refundMenu,          receiptActMenu,
                                      egaisWidget,           corChequeParamWidget, tobaccoMarkWidget,
                                      productMarkWidget,     ageRestrictionWidget};
    for (QWidget *screen : watched)
        screen->installEventFilter(this);
}

// Runs once, from the constructor, after the screens exist. A second call would double the
// connections, and each signal would then run its slot twice.
void CashMainWidget::connectScreens()
{
    connect(referenceWidget, &ReferenceWidget::referenceSearch, this, &CashMainWidget::referenceSearch);
    connect(referenceWidget, &ReferenceWidget::signalQuantity, this, &CashMainWidget::manualQuantity);
    if (mode != kUsual)
        connect(referenceWidget, &ReferenceWidget::signalAddItem, this, &CashMainWidget::repeatActionSlot);

    connect(chequeWidget, &ChequeWidget::signalQuantity, this, &CashMainWidget::manualQuantity);
    connect(chequeWidget, &ChequeWidget::signalCode, this, &CashMainWidget::manualCode);
    connect(chequeWidget, &ChequeWidget::signalKeyboardEvent, this, &CashMainWidget::slotKeyboardEvent);
    connect(chequeWidget, &ChequeWidget::signalSaleRet, this, &CashMainWidget::saleRetActionSlot);
    connect(chequeWidget, &ChequeWidget::signalChequeOpers, this, &CashMainWidget::recCopyActionSlot);
    connect(chequeWidget, &ChequeWidget::signalStartSupra, this, &CashMainWidget::signalStartSupra);
    connect(chequeWidget, &ChequeWidget::signalRepeat, this, &CashMainWidget::repeatActionSlot);

    // The two message screens end differently: closing the message posts CE_CANCEL, while closing
    // the restriction posts CE_YES by way of yesActionSlot().
    connect(messageWidget, &MessageWidget::signalCloseMessageRequest, this, &CashMainWidget::messageExitRequest);
    connect(restrictionWidget, &MessageWidget::signalCloseMessageRequest, this,
            &CashMainWidget::restrictionExitRequest);
    // This one runs the other way, from the window to the screen: cancelActionSlot() sends it so
    // that the restriction screen handles the refusal itself.
    connect(this, &CashMainWidget::signalRestrictDenial, restrictionWidget, &MessageWidget::slotDenial);
    connect(closeChequeWidget, &CloseChequeWidget::endReceipt, this, &CashMainWidget::closeCheque);
    connect(cashInOutWidget, &CashInOutWidget::signalCashAmount, this, &CashMainWidget::cashInOut);
    connect(favoritesWidget, &FavoritesWidget::signalProductSelected, this, &CashMainWidget::signalProductSelected);
    connect(salePriceWidget, &SalePriceWidget::signalPriceSelected, this, &CashMainWidget::signalSalePriceSelected);
    connect(saleReturnPriceWidget, &SaleReturnPriceWidget::setProductPrice, this, &CashMainWidget::setProductPrice);
    connect(saleRetCloseRecWidget, &SaleRetCloseRecWidget::signalPrintSaleRet, this,
            &CashMainWidget::slotPrintSaleRet);
    connect(documentHeaderWidget, &DocumentHeaderWidget::signalDocumentChosen, this,
            &CashMainWidget::signalDocumentHeaderChosen);
    connect(fiscalReportWidget, &FiscalReportWidget::signalStartFiscalReport, this,
            &CashMainWidget::signalStartFiscalDatesReport);
    connect(customerAddressWidget, &CustomerAddressWidget::signalAddressEntered, this,
            &CashMainWidget::signalCustomerAddress);
    connect(giftCardWidget, &InputWidget::signalCommited, this, &CashMainWidget::signalGiftCardCommited);

    connect(chequeWidget, &ChequeWidget::getWeight, this, &CashMainWidget::getWeight);
    connect(chequeWidget, &ChequeWidget::signalSupra, this, &CashMainWidget::signalSupra);
    connect(chequeWidget, &ChequeWidget::goToReports, this, &CashMainWidget::reportsActionSlot);
    connect(chequeWidget, &ChequeWidget::exit, this, &CashMainWidget::closeActionSlot);
    connect(chequeWidget, &ChequeWidget::signalLogin, this, &CashMainWidget::loginActionSlot);
    connect(chequeWidget, &ChequeWidget::signalSubTotal, this, &CashMainWidget::subtotalActionSlot);
    connect(chequeWidget, &ChequeWidget::moneyDrawer, this, &CashMainWidget::drawerActionSlot);
    connect(chequeWidget, &ChequeWidget::reference, this, &CashMainWidget::referenceActionSlot);
    connect(chequeWidget, &ChequeWidget::cashIn, this, &CashMainWidget::cashInActionSlot);
    connect(chequeWidget, &ChequeWidget::signalRestartIddleTimer, this, &CashMainWidget::restartIddleTimer);
    connect(chequeWidget, &ChequeWidget::addGoodsCheque, this, &CashMainWidget::addGoodsChequeActionSlot);
    connect(chequeWidget, &ChequeWidget::signalManzanaCoupons, this, &CashMainWidget::manzanaCouponsActionSlot);
    connect(chequeWidget, &ChequeWidget::annulation, this, &CashMainWidget::recVoidActionSlot);
    connect(chequeWidget, &ChequeWidget::recAdjust, this, &CashMainWidget::recAdjustActionSlot);

    connect(corChequeParamWidget, &CorChequeParamWidget::signalEditingFinished, this,
            &CashMainWidget::slotCorrChequeParams);
    connect(tobaccoMarkWidget, &ProductMarkWidget::signalProductMark, this, &CashMainWidget::slotTobaccoMark);
    connect(productMarkWidget, &ProductMarkWidget::signalProductMark, this, &CashMainWidget::slotProductMark);
    connect(ageRestrictionWidget, &AgeRestrictionWidget::MAXAgeVerifyRequest, this,
            &CashMainWidget::MAXAgeVerifyRequest);
    connect(ageRestrictionWidget, &AgeRestrictionWidget::ageApproved, this, &CashMainWidget::ageApprovedSlot);
}

// --- plain operations ---

void CashMainWidget::setCash(Cash *cash)
{
    // The reference screen's searches go to the engine that answers them.
    if (m_engine)
        disconnect(this, &CashMainWidget::referenceSearch, m_engine, &WindowEngine::referenceSearch);
    m_cash = cash;
    // A cash may have no window engine; the controller is then given null and the engine calls of
    // this window are skipped. The old engine had to be disconnected above, while m_engine still
    // named it, or a reference search would go on reaching it as well as the new one.
    m_engine = WindowEngine::of(cash);
    if (m_engine)
        connect(this, &CashMainWidget::referenceSearch, m_engine, &WindowEngine::referenceSearch);
    m_controller.setCash(m_engine ? m_engine->controllerEngine() : nullptr);
}

Cash *CashMainWidget::cash() const
{
    // Null also when a cash was set but has no window engine, although m_cash still holds it.
    return m_engine ? m_cash : nullptr;
}

void CashMainWidget::enterScreen(int index)
{
    // Indexes outside the stack are ignored: with 5 pages, 0 to 4 pass and -1 or 5 does nothing.
    // No event is posted here, so the controller's state is not moved by this call.
    if (index >= 0 && index < stack->count())
        screenStack.enter(index);
}

int CashMainWidget::currentIndex() const
{
    return stack->currentIndex();
}

int CashMainWidget::screenCount() const
{
    return stack->count();
}

bool CashMainWidget::processEvent(int eventId)
{
    return m_controller.processEvent(CashEvent(eventId));
}

bool CashMainWidget::printerIdle() const
{
    // Without an engine the printer counts as not idle, so the slots that post an event only for
    // an idle printer stay quiet until setCash() has supplied one.
    return m_engine && m_engine->isFiscalPrinterIdle();
}

// --- the screen stack ---

int CashMainWidget::indexOfState(CashStateId state) const
{
    return screenStack.indexOfState(state);
}

int CashMainWidget::currentStateId() const
{
    return screenStack.currentStateId();
}

bool CashMainWidget::isItemEntryScreen() const
{
    return screenStack.isItemEntryScreen();
}

void CashMainWidget::setCurrentIndexNum(CashStateId state)
{
    // Takes a controller state; setCurrentIndex() below takes a position in the stack. The two
    // numberings are not interchangeable, and indexOfState() leads from the first to the second.
    screenStack.showState(state);
}

void CashMainWidget::setCurrentIndex(int index)
{
    screenStack.show(index);
}

// --- hosting the module screens ---

void CashMainWidget::addArifmetikaScreen()
{
    moduleHost.addArifmetikaScreen();
}

void CashMainWidget::addManzanaScreen()
{
    moduleHost.addManzanaScreen();
}

void CashMainWidget::addLoyaltyScreen()
{
    moduleHost.addLoyaltyScreen();
}

void CashMainWidget::addLoymaxScreen()
{
    moduleHost.addLoymaxScreen();
}

void CashMainWidget::addSupraScreen()
{
    moduleHost.addSupraScreen();
}

// --- forwarders the engine attaches with ---

void CashMainWidget::setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                     QDataWidgetMapper *header, QDataWidgetMapper *footer, QDataWidgetMapper *user)
{
    // The cast gives null for a model of another class, and the receipt screen is then handed that
    // null, so the caller must pass a ChequeProxyModel behind the general type.
    chequeWidget->setModels(qobject_cast<ChequeProxyModel *>(proxy), selection, header, footer, user);
}

void CashMainWidget::setChequeFooterVisible(bool isVisible, bool onTop)
{
    chequeWidget->setFooterVisible(isVisible, onTop);
}

void CashMainWidget::setChequeVerticalHeaderVisible(bool visible)
{
    chequeWidget->setVerticalHeaderVisible(visible);
}

void CashMainWidget::setChequeFontSize(int size)
{
    chequeWidget->setFontSize(size);
}

void CashMainWidget::setChequeEditValidatorPattern(const QSet<QString> &patterns)
{
    chequeWidget->setEditValidatorPattern(patterns);
}

void CashMainWidget::addChequeEditValidatorPattern(const QString &pattern)
{
    chequeWidget->addEditValidatorPattern(pattern);
}

void CashMainWidget::setChequeEditValidateInput(bool on)
{
    chequeWidget->setEditValidateInput(on);
}

void CashMainWidget::loadChequeCatalog(PictureStore *pictures, GoodsCatalogue *catalogue)
{
    chequeWidget->loadCatalog(pictures, catalogue);
}

void CashMainWidget::scrollChequeToLastItem()
{
    chequeWidget->scrollToLastItem();
}

void CashMainWidget::refreshChequeLayout()
{
    chequeWidget->refreshLayout();
}

void CashMainWidget::clearChequeInput()
{
    chequeWidget->clearInput();
}

void CashMainWidget::clearChequeFooter()
{
    chequeWidget->clearFooter();
}

void CashMainWidget::setReferenceModel(QAbstractItemModel *model, ReferenceProxyModel *proxy)
{
    // As with the receipt models, an object that is not a ReferenceModel arrives at the screen as
    // null.
    referenceWidget->setModels(qobject_cast<ReferenceModel *>(model), proxy);
}

void CashMainWidget::setReferenceFooterVisible(bool isVisible, bool onTop)
{
    referenceWidget->setFooterVisible(isVisible, onTop);
}

void CashMainWidget::setRefVerticalHeaderVisible(bool visible)
{
    referenceWidget->setVerticalHeaderVisible(visible);
}

void CashMainWidget::setReferenceEnable(bool enabled)
{
    // Goes to the controller, unlike the neighbouring reference calls, which go to the widget.
    m_controller.setReferenceEnabled(enabled);
}

void CashMainWidget::initReference(int baseSize, const CashCurrency &chequeTotal)
{
    referenceWidget->initReference(baseSize, chequeTotal);
}

void CashMainWidget::setReferenceSearchResult(int index, const CashQuantity &quantity)
{
    referenceWidget->setReferenceSearchResult(index, quantity);
}

void CashMainWidget::setDocChooserValidatorPattern(const QSet<QString> &patterns)
{
    docIdChooserWidget->setValidatorPattern(patterns);
}

void CashMainWidget::setRestrictionInputEnabled(bool enabled)
{
    // Enabled and visible change together, so an input that takes no code is not left on the
    // screen.
    restrictionWidget->setAuthInputEnabled(enabled);
    restrictionWidget->setAuthInputVisible(enabled);
}

void CashMainWidget::setRestrictionAuthCodes(AuthCodeTable *users)
{
    restrictionWidget->setAuthCodeTable(users);
}

void CashMainWidget::addRefundPayment(int data, const QString &text)
{
    windowActions.addRefundPayment(data, text);
}

void CashMainWidget::addTerminalFunctionsItem(bool add)
{
    // False does nothing; it does not take away an item added by an earlier call.
    if (add)
        windowActions.addTerminalFunctionsItem();
}

void CashMainWidget::setEgaisModule(egais::Module *module)
{
    // Only the pointer is stored and nothing here deletes the module, so it has to stay alive for
    // as long as the window may use it. The same holds for the client set below.
    egaisModule = module;
}

void CashMainWidget::setVelmoraClient(VelmoraClient *client)
{
    velmoraClient = client;
}

void CashMainWidget::setDocumentQuery(DocQueryController *) {}

void CashMainWidget::connectDocumentSearch(DocQueryController *query)
{
    // To be called once for a query controller: these connections would add up, and a second call
    // would make each request run its slot twice. Requests sent before the call are lost, as
    // signals are not kept.
    connect(this, &CashMainWidget::signalSetDocumentOperationMask, query,
            &DocQueryController::slotSetDocumentOperationMask);
    connect(this, &CashMainWidget::signalGetDocument, query, &DocQueryController::slotGetDocument);
    connect(this, &CashMainWidget::signalDocumentHeaderChosen, query, &DocQueryController::slotDocumentHeaderChosen);
}

// --- forwarders used while the engine works ---

void CashMainWidget::setPaymentSums(const CashCurrency &gross, const CashCurrency &discount,
                                    const CashCurrency &round, int forcedType)
{
    // The sums go in first, so the entry restarts with the new receipt's figures in place and not
    // with those of the last one.
    closeChequeWidget->setPaymentSums(gross, discount, round, forcedType);
    closeChequeWidget->resetPayment();
}

void CashMainWidget::resetPaymentEntry(const QString &text)
{
    // The text is set after the reset, so that resetting the entry cannot take it away again.
    closeChequeWidget->resetPayment();
    closeChequeWidget->setMessage(text);
}

void CashMainWidget::clearPaymentEntry()
{
    closeChequeWidget->clearEdit();
}

void CashMainWidget::setCardTerminalInfo(int info)
{
    closeChequeWidget->setCardTerminalInfo(info);
}

void CashMainWidget::setServiceMinimumSum(const CashCurrency &sum)
{
    serviceMinimumSum = sum;
    closeChequeWidget->setServiceMinimumSum(sum);
}

void CashMainWidget::setCloseChequeLocked(bool locked)
{
    closeChequeWidget->setLocked(locked);
}

bool CashMainWidget::setSalePriceSource(const GoodsRecord &goods)
{
    return salePriceWidget->setProduct(goods);
}

void CashMainWidget::setReturnPriceSource(const GoodsRecord &goods)
{
    saleReturnPriceWidget->setProduct(goods);
}

bool CashMainWidget::setFavoritesList(const QList<QPair<QString, QString>> &products)
{
    return favoritesWidget->setProducts(products);
}

void CashMainWidget::setRefundChoice(const CashCurrency &total, const QString &text, int mode)
{
    // The parameter hides the window's member of the same name, the screen mode string. Any value
    // but 0 is passed on as true.
    saleRetCloseRecWidget->setRefund(total, text, mode != 0);
}

void CashMainWidget::setDocumentHeaders(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                        QDataWidgetMapper *mapper)
{
    documentHeaderWidget->setModels(proxy, selection, mapper);
}

void CashMainWidget::refreshDocumentHeaders()
{
    // Calls the resize handler directly with equal old and new sizes, so the screen arranges its
    // contents again without changing its size. The event may live on the stack because the call
    // is finished before this method returns; posting it would need one allocated on the heap.
    QResizeEvent event(documentHeaderWidget->size(), documentHeaderWidget->size());
    documentHeaderWidget->resizeEvent(&event);
}

void CashMainWidget::setDocIdScannerData(const QString &code)
{
    // A scanned code counts as a finished entry: it goes straight to the slot that ends editing,
    // with no Return key needed.
    docIdChooserWidget->slotEditingFinished(code);
}

void CashMainWidget::clearDocIdEntry()
{
    docIdChooserWidget->reset();
}

void CashMainWidget::setDocShift(const QString &shift)
{
    docIdChooserWidget->setShift(shift, true);
}

void CashMainWidget::setDocCashList(const QStringList &cashNumbers)
{
    docIdChooserWidget->setCashList(cashNumbers, true);
}

void CashMainWidget::resetDocumentSearch()
{
    docIdChooserWidget->reset();
}

void CashMainWidget::prepareCashOut(const CashCurrency &amount, bool hide)
{
    // May be called whichever screen is in view. The widget decides by its type whether to offer
    // the figure, keeps it for the later check in either case and leaves typed digits alone.
    cashInOutWidget->prepareCashOut(amount, hide);
}

void CashMainWidget::setCashInOutType(int type)
{
    // Empties the amount line, so it belongs before prepareCashOut(): called after it, it would
    // wipe the figure just offered. The figure is also offered only if the type is already cash
    // out by then.
    cashInOutWidget->setType(type);
}

void CashMainWidget::setGiftCardValue(const QString &code)
{
    // slotCommit() is given no code, so the field has to hold it before the commit.
    giftCardWidget->setText(code);
    giftCardWidget->slotCommit();
}

void CashMainWidget::setRestrictionScannerData(const QString &code)
{
    restrictionWidget->slotScanner(code);
}

void CashMainWidget::setTobaccoScannerData(const QString &code)
{
    tobaccoMarkWidget->slotScanner(code);
}

void CashMainWidget::setProductMarkScannerData(const QString &code)
{
    productMarkWidget->slotScanner(code);
}

void CashMainWidget::setAgeRestrictScannerData(const QString &code)
{
    ageRestrictionWidget->requestVerification(code);
}

// --- messages ---

void CashMainWidget::setMsgButton(int type, bool enable, const QString &buttontext, const QString &text)
{
    messageScreens.setButton(type, enable, buttontext, text);
}

void CashMainWidget::setMsgMessage(const QString &headertext, const QString &messagetext, int buttons,
                                   MessageHandler exitFunction)
{
    messageScreens.setMessage(headertext, messagetext, buttons, std::move(exitFunction));
}

void CashMainWidget::setMsgMessage(const QString &headertext, const QString &messagetext)
{
    setMsgMessage(headertext, messagetext, 0, nullptr);
}

void CashMainWidget::messageExitRequest()
{
    // Only posts the event. The work of leaving the message is a separate step in messageExit(),
    // so closing the screen stays with the controller.
    post(CashController::CE_CANCEL);
}

void CashMainWidget::messageExit()
{
    messageScreens.messageExit();
}

void CashMainWidget::setDenialLabel(const QString &text, int showtime)
{
    loginWidget->setDenialLabel(text, showtime);
}

// --- busy, mark and restriction screens ---

void CashMainWidget::showCashBusy()
{
    messageScreens.showCashBusy();
}

void CashMainWidget::hideCashBusy()
{
    messageScreens.hideCashBusy();
}

void CashMainWidget::showTobaccoMarkInput()
{
    messageScreens.showTobaccoMarkInput();
}

void CashMainWidget::showProductMarkInput(const QString &title, const QString &prompt)
{
    messageScreens.showProductMarkInput(title, prompt);
}

void CashMainWidget::enterMarkCheck()
{
    messageScreens.enterMarkCheck();
}

void CashMainWidget::exitMarkCheck()
{
    messageScreens.exitMarkCheck();
}

void CashMainWidget::slotTobaccoMark(const QString &mark)
{
    messageScreens.tobaccoMarkEntered(mark);
}

void CashMainWidget::slotProductMark(const QString &mark)
{
    messageScreens.productMarkEntered(mark);
}

void CashMainWidget::showRestrictionMsg(int action, const QString &msg, int addInfo)
{
    messageScreens.showRestriction(action, msg, addInfo);
}

void CashMainWidget::restrictionExitRequest()
{
    yesActionSlot();
}

void CashMainWidget::restrictionExit()
{
    messageScreens.restrictionExit();
}

// --- age check ---

void CashMainWidget::showAgeVerify(const QString &productName)
{
    messageScreens.showAgeVerify(productName);
}

void CashMainWidget::MAXAgeVerifyRequest(const QString &sessionId)
{
    // The age check passes through this window in steps: the screen's session id goes out here,
    // the outcome comes back to MAXAgeVerifyResponce(), and the screen's approval ends in
    // ageApprovedSlot().
    messageScreens.ageVerifyRequest(sessionId);
}

void CashMainWidget::MAXAgeVerifyResponce(bool result)
{
    messageScreens.ageVerifyAnswer(result);
}

void CashMainWidget::ageApprovedSlot()
{
    messageScreens.ageApproved();
}

// --- card-terminal screen ---

bool CashMainWidget::setExternalControlWidget(const ScrnParams &params)
{
    logMessage(sourceName, LOG_DEBG, QString(), QStringLiteral("CashMainWidget::setExternalControlWidget"));
    // Filled before the event is posted, so the screen already has its contents when the
    // controller brings it up. The result says whether the controller took the event.
    extPayWidget->setScreen(params);
    return post(CashController::CE_ENTERCARDPAYMENT);
}

bool CashMainWidget::quitExternalControlWidget()
{
    const QString source = QStringLiteral("CashMainWidget::quitExternalControlWidget");
    logMessage(sourceName, LOG_DEBG, QString(), source);
    // The second way out is tried only when the controller does not take the event, because &&
    // stops at the first false operand. The call fails only if neither works, and the progress bar
    // is then left as it was.
    if (!post(CashController::CE_EXITCARDPAYMENT) && !controller()->leaveCardPageUnderMessage()) {
        logMessage(sourceName, LOG_DEBG, QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) failed"), source);
        return false;
    }
    logMessage(sourceName, LOG_DEBG, QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) success"), source);
    // A range of 0 to 1 with the value 1 puts the progress at its end, whatever range was set
    // before.
    statusBar->setMinimum(0);
    statusBar->setMaximum(1);
    statusBar->setValue(1);
    return true;
}

// --- idle lock and foreground ---

void CashMainWidget::setIdleTimeout(int seconds)
{
    // Seconds come in and milliseconds are kept: 300 becomes 300000, and 0 switches the idle lock
    // off. A timer that is already running keeps its old interval until the next
    // restartIddleTimer().
    idleInterval = seconds * 1000;
}

void CashMainWidget::restartIddleTimer()
{
    if (idleInterval == 0)
        return;
    // The old timer has to go first. Its id is about to be overwritten, and a timer left running
    // could then neither be stopped nor be recognised in timerEvent().
    if (idleTimerId != 0)
        killTimer(idleTimerId);
    idleTimerId = startTimer(idleInterval);
}

void CashMainWidget::setExternalAuthMode()
{
    // A running idle timer is not stopped here. When it fires, timerEvent() finds the interval at
    // 0 and drops it without asking for a login; loginActionSlot() also returns at once in this
    // mode.
    externalAuthMode = true;
    idleInterval = 0;
}

bool CashMainWidget::event(QEvent *event)
{
    const bool handled = CashWindow::event(event);
    // The window's paints are done and flushed in its update request.
    if (event->type() == QEvent::UpdateRequest)
        notePainted();
    return handled;
}

void CashMainWidget::notePainted()
{
    // This runs after each update request of the window, so the texts are gathered only if the
    // debug line would really be written.
    if (!LogWriter::wouldWrite(LOG_DEBG))
        return;
    // The state by its log name, by its number where the log names it UNKNOWN.
    const int state = currentStateId();
    QString name = CashController::stateName(state);
    // A state 57 that has no log name is written as UNKNOWN(57), so two unnamed states can be told
    // apart in the log.
    if (name == QLatin1String("UNKNOWN"))
        name += QStringLiteral("(%1)").arg(state);
    const QString line = QStringLiteral("painted %1: %2")
                             .arg(name, screentexts::visible(stack->currentWidget()).join(QStringLiteral(" | ")));
    // Each self-painted label part and where it was drawn in the window,
    // for whoever checks the window's picture.
    const QString parts = QStringLiteral("parts %1: %2")
                              .arg(name, screentexts::parts(stack->currentWidget(), this).join(QStringLiteral(" | ")));
    // Repaints that change nothing are not logged again. Both lines are compared because a label
    // that only moved changes its part's position but not the screen's texts; either difference
    // writes both lines.
    if (line == m_paintedLine && parts == m_paintedParts)
        return;
    m_paintedLine = line;
    m_paintedParts = parts;
    // The parts first: once the texts' line is there, so is theirs.
    logMessage(sourceName, LOG_DEBG, parts, QStringLiteral("CashMainWidget::notePainted"));
    logMessage(sourceName, LOG_DEBG, line, QStringLiteral("CashMainWidget::notePainted"));
}

bool CashMainWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses and releases are what counts as activity here; mouse events don't restart the
    // timer in this filter. The event always goes on to the base class, so watching a screen does
    // not take keys from it.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && idleInterval != 0)
        restartIddleTimer();
    return CashWindow::eventFilter(watched, event);
}

void CashMainWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == foregroundTimerId) {
        platform::windowFocus().raise(this);
        platform::windowFocus().activate(this);
        const int index = stack->currentIndex();
        // An index of 0 stands for a module whose screen was not added. Without the test against
        // 0, a window showing page 0 would match each absent module and be taken for a screen that
        // keeps its own focus.
        const bool ownsFocus = (arifmetikaIndex != 0 && index == arifmetikaIndex)
            || (loymaxIndex != 0 && index == loymaxIndex) || (supraIndex != 0 && index == supraIndex);
        // Entering the current page again renews it after the window was brought to the front. The
        // three module screens above are left alone, as a fresh entry every two seconds would
        // disturb whatever holds the focus in them.
        if (!ownsFocus)
            screenStack.enter(index);
        return;
    }
    if (event->timerId() == idleTimerId) {
        // Qt timers repeat, so the idle timer is stopped after its first run. The id is cleared at
        // once, so restartIddleTimer() will not try to kill a timer that no longer exists.
        killTimer(idleTimerId);
        idleTimerId = 0;
        // The interval may have been set to 0 after this timer was started; the lock is off then
        // and no login is asked for.
        if (idleInterval != 0)
            loginActionSlot();
        return;
    }
    CashWindow::timerEvent(event);
}

void CashMainWidget::loginActionSlot()
{
    if (externalAuthMode)
        return;
    // Login, close and the last branch of cancel share this rule: the event is posted only while
    // the fiscal printer is idle. With a busy printer the engine shows its message and the state
    // stays as it is; with no engine nothing happens.
    if (printerIdle())
        post(CashController::CE_LOGIN);
    else if (m_engine)
        m_engine->showFiscalNotReadyMessage();
}

// --- close, cancel, receipt closing, login ---

void CashMainWidget::closeActionSlot()
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::closeActionSlot"));
    if (printerIdle())
        post(CashController::CE_EXIT);
    else if (m_engine)
        m_engine->showFiscalNotReadyMessage();
}

void CashMainWidget::closeEvent(QCloseEvent *event)
{
    // A close request from the window system takes the same path as the close action, so the busy
    // printer check applies to it too. Ignoring the event below keeps the window open; leaving is
    // up to the handling of CE_EXIT.
    closeActionSlot();
    event->ignore();
}

// What cancelling means depends on the page in view, and at most one branch runs. Module screens,
// the card terminal and the restriction screen are told to refuse by themselves, with no event
// posted from here. The mark screens post CE_EXIT and report an empty mark. On the remaining pages
// CE_CANCEL is posted, provided the printer is idle.
void CashMainWidget::cancelActionSlot()
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::cancelActionSlot"));
    const int index = stack->currentIndex();
    // The module indexes are first tested against 0, which means that the screen was not added;
    // otherwise page 0 would be taken for the first absent module and its cancel would go astray.
    // The built-in pages further down are compared directly.
    if (arifmetikaIndex != 0 && index == arifmetikaIndex) {
        emit signalArifmetikaReject();
    } else if (manzanaIndex != 0 && index == manzanaIndex) {
        emit signalManzanaReject();
    } else if (loyaltyIndex != 0 && index == loyaltyIndex) {
        emit signalLoyaltyCancel();
    } else if (loymaxIndex != 0 && index == loymaxIndex) {
        emit signalLoymaxCancel();
    } else if (supraIndex != 0 && index == supraIndex) {
        emit signalSupraCancel();
    } else if (index == extPayIndex) {
        // The terminal's question waits for its own answer: Escape declines.
        extPayWidget->cancel();
    } else if (index == restrictionIndex) {
        emit signalRestrictDenial();
    } else if (index == tobaccoMarkIndex) {
        // The event is posted before the engine gets the empty mark, so the controller has dealt
        // with the exit by the time the engine goes on. The printer's state is not asked for here,
        // unlike in the last branch.
        post(CashController::CE_EXIT);
        if (m_engine)
            m_engine->slotTobaccoMarkEntered(QString());
    } else if (index == productMarkIndex) {
        post(CashController::CE_EXIT);
        if (m_engine)
            m_engine->slotProductMarkEntered(QString());
    } else if (printerIdle()) {
        // The typed code and password are dropped only when the cancel is really posted; with a
        // busy printer they stay.
        chequeWidget->clearInput();
        loginWidget->clearPassword();
        post(CashController::CE_CANCEL);
    } else if (m_engine) {
        m_engine->showFiscalNotReadyMessage();
    }
}

void CashMainWidget::closeCheque(const Payment &payment)
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::closeCheque"));
    // The conditions are tried from left to right and the first false one ends the chain: the
    // question about the paper receipt is asked only after the document number check has passed.
    // The payment is handed over only when both agree, and no controller event is posted from here
    // in any case.
    if (m_engine && m_engine->verifyKktDocnum() && m_engine->askSkipPaperCheque())
        m_engine->prepareReceiptProcessing(payment);
}

void CashMainWidget::closeChequeFinished()
{
    // The footer is cleared on every path, also when the return to the receipt screen has to wait
    // or has already happened.
    chequeWidget->clearFooter();
    const int state = m_controller.getStateId();
    if (state == FSM_CHEQUE)
        return;
    logMessage(sourceName, LOG_DEBG, QStringLiteral("control.getStateId(): %1").arg(state),
               QStringLiteral("CashMainWidget::closeChequeFinished"));
    // Cancelling now would take the message away unread (a card's approval
    // over the close screen) and leave the close screen up.
    if (state == FSM_MESSAGE) {
        // Only records that the cancel is still owed: nothing is posted on this path, so the
        // message stays up to be read. screenStack is constructed with this flag.
        closeFinishedUnderMessage = true;
        return;
    }
    post(CashController::CE_CANCEL);
}

// A scan value other than 0 sends the text to the scanner login, 0 to the manual one. Without an
// engine the login fails. Failure posts CE_LOGIN, the event with which loginActionSlot() asks for
// a login, so a wrong password leads to another request. The result is the engine's verdict, not
// whether the controller took the event.
bool CashMainWidget::tryLogin(const QString &text, int scan)
{
    bool ok = false;
    if (m_engine)
        ok = scan != 0 ? m_engine->tryScannerLogin(text) : m_engine->tryManualLogin(text);
    post(ok ? CashController::CE_LOGINREQUEST : CashController::CE_LOGIN);
    return ok;
}

// --- status bar ---

void CashMainWidget::setStatusToolTip(const QString &text)
{
    statusBar->setToolTip(text);
}

void CashMainWidget::setVersionLabel(const QString &text)
{
    statusBar->setVersionLabel(text);
}

void CashMainWidget::setStatusTopText(const QString &text, int duration)
{
    statusBar->setStatus0(text, duration);
}

void CashMainWidget::setStatusBottomText(const QString &text, int duration)
{
    statusBar->setStatus1(text, duration);
}

void CashMainWidget::setStatusPrintGoods(bool on)
{
    statusBar->setPrintGoods(on);
}

void CashMainWidget::setProgressRange(int maximum, int minimum)
{
    // The maximum comes first here, the reverse of the order in Qt's own setRange() methods.
    // Swapped arguments would still compile, as both are plain integers.
    statusBar->setRange(maximum, minimum);
}

void CashMainWidget::setProgressValue(int value)
{
    statusBar->setValue(value);
}

// --- ends of module steps ---

void CashMainWidget::slotFinishArifmetikaProcess(bool isRefund)
{
    moduleHost.finishArifmetika(isRefund);
}

void CashMainWidget::slotCloseArifmetikaCheque(const Currency &total)
{
    moduleHost.closeArifmetikaCheque(total);
}

void CashMainWidget::slotFinishManzanaProcess()
{
    moduleHost.finishManzana();
}

void CashMainWidget::slotManzanaCardRejected()
{
    // A rejected card ends the module's step exactly as a finished one does.
    moduleHost.finishManzana();
}

void CashMainWidget::slotFinishLoyaltyProcess(bool subTotal)
{
    moduleHost.finishLoyalty(subTotal);
}

void CashMainWidget::slotLoymaxCancel()
{
    moduleHost.loymaxCancel();
}

void CashMainWidget::slotLoymaxConfirm()
{
    moduleHost.loymaxConfirm();
}

void CashMainWidget::slotLoymaxRefund()
{
    moduleHost.loymaxRefund();
}

void CashMainWidget::slotSupraCancel()
{
    moduleHost.supraCancel();
}

void CashMainWidget::slotEgaisDocumentRequestFinished(bool success, const QString &message)
{
    moduleHost.egaisDocumentRequestFinished(success, message);
}

void CashMainWidget::slotEgaisCancelRequestFinished(bool success, const QString &message)
{
    moduleHost.egaisCancelRequestFinished(success, message);
}

void CashMainWidget::velmoraRequestFinished()
{
    moduleHost.velmoraRequestFinished();
}

void CashMainWidget::velmoraSendDocumentFinished()
{
    moduleHost.velmoraSendDocumentFinished();
}

// --- screens' answers ---

void CashMainWidget::cashInOut(int type, const Currency &sum)
{
    if (!m_engine)
        return;
    // Any other type is ignored. Sums that come from CashInOutWidget are already above zero, and
    // for a cash out not more than the drawer's cash it was last given; this method doesn't check
    // them again.
    if (type == CashInOutWidget::DLG_CASH_IN)
        m_engine->processCashIn(sum);
    else if (type == CashInOutWidget::DLG_CASH_OUT)
        m_engine->processCashOut(sum);
}

void CashMainWidget::manualQuantity(const Quantity &quantity)
{
    if (m_engine)
        m_engine->manualQuantity(quantity);
}

void CashMainWidget::manualCode(const QString &code)
{
    if (m_engine)
        m_engine->dispatchCode(code);
}

void CashMainWidget::slotAddItemFromRef(const QString &code)
{
    // The event goes first, so the reference screen is asked to close before the code is
    // dispatched; in the other order the item would arrive while the controller is still in the
    // reference state.
    post(CashController::CE_EXIT);
    if (m_engine)
        m_engine->dispatchCode(code);
}

void CashMainWidget::slotPrintSaleRet(bool card)
{
    if (m_engine)
        m_engine->printSaleReturn(card);
}

// Prepares the document search for a correction receipt: this cash's number as the list, today's
// shift, the report file as the source and the operation to look for. CE_YES comes last, so the
// search is fully set up when the controller moves on. Without an engine the cash list keeps its
// earlier contents while the rest is still set.
void CashMainWidget::slotCorrChequeParams(int corType, const QString &fp)
{
    if (m_engine) {
        m_engine->setCorrectionParams(fp);
        docIdChooserWidget->setCashList({QString::number(m_engine->cashNumber())}, false);
    }
    // The date is written as two digits each for year, month and day, so 5 March 2031 gives
    // 310305.
    docIdChooserWidget->setShift(QDate::currentDate().toString(QStringLiteral("yyMMdd")), false);
    docIdChooserWidget->setTitle(tr("Выберите чек для создания чека коррекции"));
    // The receipt to correct is searched in the shift's own report file.
    docIdChooserWidget->setDataSource(DocFacility::DS_REPORT_FILE);
    // A corType of 0 asks for the income correction, any other value for the refund one. The mask
    // reaches only query controllers that connectDocumentSearch() has already connected.
    emit signalSetDocumentOperationMask(33, corType != 0 ? DocFacility::DO_CORRECTION_REFUND
                                                          : DocFacility::DO_CORRECTION_INCOME);
    post(CashController::CE_YES);
}

void CashMainWidget::showDocumentChosen()
{
    post(CashController::CE_DOCUMENT_CHOOSED);
}

void CashMainWidget::documentOperationChosen()
{
    post(CashController::CE_DOC_OPERATION_CHOOSED);
}

void CashMainWidget::enterSaleRetClose()
{
    post(CashController::CE_SALERETCLOSE);
}

// --- actions ---

void CashMainWidget::beepActionSlot()
{
    windowActions.beep();
}

void CashMainWidget::cashInActionSlot()
{
    // The result of post() is dropped here, as in the similar slots below, so an event the
    // controller does not take is not reported to the cashier from this place.
    post(CashController::CE_CASHIN);
}

void CashMainWidget::cashOutActionSlot()
{
    post(CashController::CE_CASHOUT);
}

void CashMainWidget::addGoodsChequeActionSlot()
{
    windowActions.addGoodsCheque();
}

void CashMainWidget::customerAddressActionSlot()
{
    post(CashController::CE_CUSTOMER_ADDRESS);
}

void CashMainWidget::drawerActionSlot()
{
    windowActions.drawer();
}

void CashMainWidget::recAdjustActionSlot()
{
    windowActions.recAdjust();
}

void CashMainWidget::recCopyActionSlot()
{
    windowActions.recCopy();
}

void CashMainWidget::recVoidActionSlot()
{
    windowActions.recVoid();
}

void CashMainWidget::referenceActionSlot()
{
    post(CashController::CE_REFERENCE);
}

void CashMainWidget::repeatActionSlot()
{
    windowActions.repeat();
}

void CashMainWidget::reportsActionSlot()
{
    post(CashController::CE_REPORTS);
}

void CashMainWidget::saleRetActionSlot()
{
    windowActions.saleRet();
}

void CashMainWidget::statusActionSlot()
{
    post(CashController::CE_STATUS);
}

void CashMainWidget::yesActionSlot()
{
    // Closing the restriction screen also ends here, through restrictionExitRequest(), so a change
    // to this slot affects that screen as well.
    post(CashController::CE_YES);
}

void CashMainWidget::favoritesActionSlot(int groupNumber)
{
    windowActions.favorites(groupNumber);
}

void CashMainWidget::subtotalActionSlot()
{
    windowActions.subtotal();
}

void CashMainWidget::arifmetikaActionSlot()
{
    windowActions.arifmetika();
}

void CashMainWidget::slotActivateArifmetika(const Currency &payments)
{
    windowActions.activateArifmetika(payments);
}

void CashMainWidget::manzanaCouponsActionSlot()
{
    windowActions.manzanaCoupons();
}

void CashMainWidget::manzanaCardChangeActionSlot()
{
    windowActions.manzanaCardChange();
}

void CashMainWidget::exitMenuSlot(int data)
{
    // The handler is looked up by the chosen item's data. The four menu slots differ only in the
    // table they pass, so the same number can stand for different actions in two menus.
    WindowActions::runMenuHandler(exitMenuHandlers, data);
}

void CashMainWidget::reportMenuSlot(int data)
{
    WindowActions::runMenuHandler(reportMenuHandlers, data);
}

void CashMainWidget::refundMenuSlot(int data)
{
    WindowActions::runMenuHandler(refundMenuHandlers, data);
}

void CashMainWidget::receiptActionSlot1(int data)
{
    WindowActions::runMenuHandler(receiptActMenuHandlers, data);
}

void CashMainWidget::slotKeyboardEvent(QEvent *event)
{
    // sender() names the emitting object only while a slot runs because of a signal, so it is read
    // here in the slot and passed on. If this method is called directly from outside a slot, it
    // gives null.
    windowActions.keyboardEvent(event, sender());
}

#include "ui/cashmainwidget.h"

#include "arifmetika/mainwidget.h"
#include "cardpayment/extpaywidget.h"
#include "core/hotkeys.h"
#include "core/logwriter.h"
#include "exchange/egaismainwidget.h"
#include "exchange/egaismodule.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "platform/windowfocus.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "reportsystem/docquerycontroller.h"
#include "supra/mainwidget.h"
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
#include "ui/widgets/modulescreen.h"
#include "ui/widgets/screentexts.h"
#include "ui/widgets/teardown.h"
#include "velmora/velmoraclient.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QSignalMapper>
#include <QStackedLayout>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

const QString kTouch = QStringLiteral("TOUCH_SCREEN");
const QString kTouch1 = QStringLiteral("TOUCH_SCREEN_1");
const QString kZk2w = QStringLiteral("ZK2W_SCREEN");
const QString kUsual = QStringLiteral("USUAL_SCREEN");

constexpr int kForegroundInterval = 2000;
constexpr int kVisibleIdChars = 4;

// Action numbers in the hot key table.
enum Hotkey {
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
    HK_FAVORITES_FIRST = 35,
};
constexpr int kFavoriteGroups = 10;

// Receipt kinds the engine reports.
enum ReceiptKind { RK_SALE = 0, RK_RETURN_FIRST = 1, RK_RETURN_LAST = 3, RK_CORRECTION_FIRST = 4,
                   RK_CORRECTION_LAST = 5 };
// Operation rights the chain asks for.
constexpr int kRightSale = 2;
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

// A verification id in a log line: only its tail, the rest starred.
QString maskedId(const QString &id)
{
    const int visible = qMin(kVisibleIdChars, id.size() / 2);
    return QString(id.size() - visible, QLatin1Char('*')) + id.right(visible);
}

} // namespace

CashMainWidget::CashMainWidget(const QString &cashMode, QWidget *parent, Qt::WindowFlags flags)
    : CashWindow(parent, flags)
    , m_controller(this)
    , mode(cashMode)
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

    createScreens();
    addScreensToStack();
    installIdleFilter();
    statusBar->hide();

    extPayWidget = new ExtPayWidget(this);
    extPayIndex = addToStack(extPayWidget);
    connect(extPayWidget, &ExtPayWidget::signalAnswerReady, this, &CashMainWidget::signalAnswerReady);

    const bool touch = mode != kUsual;
    m_arifmetikaWidget = new arifmetika::MainWidget(this);
    m_manzanaWidget = new manzana::MainWidget(this, Qt::WindowFlags(), touch);
    m_loyaltyWidget = new loyalty::MainWidget(this, Qt::WindowFlags(), touch);
    m_loymaxWidget = new loymax::MainWidget(this, Qt::WindowFlags(), touch);
    m_supraWidget = new supra::MainWidget(this, Qt::WindowFlags(), touch);
    for (QWidget *screen : {static_cast<QWidget *>(m_arifmetikaWidget), static_cast<QWidget *>(m_manzanaWidget),
                            static_cast<QWidget *>(m_loyaltyWidget), static_cast<QWidget *>(m_loymaxWidget),
                            static_cast<QWidget *>(m_supraWidget)})
        screen->hide();

    buildMenus();

    connect(loginWidget, &LoginWidget::tryLogin, this, [this](const QString &text) { tryLogin(text); });
    connect(docIdChooserWidget, &DocIdChooserWidget::signalGetDocument, this, &CashMainWidget::signalGetDocument);
    connect(closeChequeWidget, &CloseChequeWidget::signalEnterArifmetika, this,
            &CashMainWidget::slotActivateArifmetika);

    createActions();
    setLayout(mainLayout);
    connectScreens();

    foregroundTimerId = startTimer(kForegroundInterval);
    setContentsMargins(0, 0, 0, 0);
}

CashMainWidget::~CashMainWidget()
{
    // The controller goes before the screens it would call back, and the
    // screens, deleted after this body, no longer reach the window's slots.
    disconnect();
    teardown::disconnectChildren(this);
}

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

    const bool touchFamily = mode == kTouch || mode == kTouch1;
    const bool zk2w = mode == kZk2w;
    if (touchFamily)
        closeChequeWidget = new CloseChequeWidget_TouchScreen(this);
    else if (zk2w)
        closeChequeWidget = new CloseChequeWidget_ZK2WScreen(this);
    else
        closeChequeWidget = new CloseChequeWidget(this);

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
    busyWidget = new MessageWidget_UsualScreen(this);
    busyWidget->setMessage(QStringLiteral("BusyWidget"), QStringLiteral("Busy Message"), 0);

    productMarkWidget->setTitle(tr("Продажа маркированного товара"));
    productMarkWidget->setPrompt(tr("Считайте марку товара"));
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

int CashMainWidget::addToStack(QWidget *screen)
{
    // The stack sizes its screens to the window: no screen's wish for more
    // room may hold the window above its size (600 x 440 in test mode).
    screen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return stack->addWidget(screen);
}

void CashMainWidget::addScreensToStack()
{
    loginIndex = addToStack(loginWidget);
    chequeIndex = addToStack(chequeWidget);
    closeChequeIndex = addToStack(closeChequeWidget);
    referenceIndex = addToStack(referenceWidget);
    cashInOutIndex = addToStack(cashInOutWidget);
    reportMenuIndex = addToStack(reportMenu);
    exitMenuIndex = addToStack(exitMenu);
    messageIndex = addToStack(messageWidget);
    restrictionIndex = addToStack(restrictionWidget);
    favoritesIndex = addToStack(favoritesWidget);
    salePriceIndex = addToStack(salePriceWidget);
    saleReturnPriceIndex = addToStack(saleReturnPriceWidget);
    saleRetCloseRecIndex = addToStack(saleRetCloseRecWidget);
    refundMenuIndex = addToStack(refundMenu);
    receiptActMenuIndex = addToStack(receiptActMenu);
    docIdChooserIndex = addToStack(docIdChooserWidget);
    documentHeaderIndex = addToStack(documentHeaderWidget);
    fiscalReportIndex = addToStack(fiscalReportWidget);
    customerAddressIndex = addToStack(customerAddressWidget);
    giftCardIndex = addToStack(giftCardWidget);
    egaisIndex = addToStack(egaisWidget);
    busyIndex = addToStack(busyWidget);
    corChequeParamIndex = addToStack(corChequeParamWidget);
    tobaccoMarkIndex = addToStack(tobaccoMarkWidget);
    productMarkIndex = addToStack(productMarkWidget);
    markCheckIndex = addToStack(markCheckWidget);
    velmoraIndex = addToStack(velmoraWidget);
    ageRestrictionIndex = addToStack(ageRestrictionWidget);
}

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

void CashMainWidget::buildMenus()
{
    exitMenu->setTitle(tr("Выход"));
    addMenuItem(exitMenu, exitHandlers, tr("Перезапуск кассы"), [this] { systemCommand(kRightRestart, &Cash::requestApplicationRestart); });
    addMenuItem(exitMenu, exitHandlers, tr("Перезагрузка компьютера"), [this] { systemCommand(kRightReboot, &Cash::requestComputerReboot); });
    addMenuItem(exitMenu, exitHandlers, tr("Выключение компьютера"), [this] { systemCommand(kRightPowerOff, &Cash::requestComputerShutdown); });
    addMenuItem(exitMenu, exitHandlers, tr("Выход"), [this] {
        if (m_cash && (externalAuthMode || m_cash->hasOperationRight(kRightExit)))
            m_cash->closeApplication();
    });

    reportMenu->setTitle(tr("Отчеты"));
    addMenuItem(reportMenu, reportHandlers, tr("Выплата"), [this] { cashOutActionSlot(); });
    addMenuItem(reportMenu, reportHandlers, tr("X - отчет"), [this] {
        if (m_cash)
            m_cash->processXreport();
    });
    addMenuItem(reportMenu, reportHandlers, tr("Z - отчет"), [this] {
        if (m_cash)
            m_cash->processZreport();
    });
    addMenuItem(reportMenu, reportHandlers, tr("Фискальный отчет по диапазону дат"), [this] {
        // Starts the printer request the report needs; its answer is not used here.
        if (m_cash)
            m_cash->fetchTaxPassword();
        post(CashController::CE_FISCAL_DATES_REPORT);
    });
    addMenuItem(reportMenu, reportHandlers, tr("Внесение"), [this] {
        post(CashController::CE_EXIT);
        post(CashController::CE_CASHIN);
    });
    addMenuItem(reportMenu, reportHandlers, tr("Чек коррекции"), [this] {
        if (m_cash && m_cash->hasOperationRight(kRightCorrection))
            post(CashController::CE_CORRECTION_CHEQUE);
        else
            showRefusal(tr("Внимание"), tr("Вы не имеет права на выполнение операции\n Чек коррекции"));
    });

    refundMenu->setTitle(tr("Выберите тип оплаты возврата"));

    receiptActMenu->setTitle(tr("Выберите действие"));
    addMenuItem(receiptActMenu, receiptActHandlers, tr("Копия чека"),
                [this] { documentOperation(DocFacility::DO_COPY); });
    addMenuItem(receiptActMenu, receiptActHandlers, tr("Печать товарного чека"),
                [this] { documentOperation(DocFacility::DO_GOODS_CHEQUE); });
    addMenuItem(receiptActMenu, receiptActHandlers, tr("Возврат чека частичный"),
                [this] { documentOperation(DocFacility::DO_PARTIAL_REFUND); });
    addMenuItem(receiptActMenu, receiptActHandlers, tr("Возврат чека полный"),
                [this] { documentOperation(DocFacility::DO_FULL_REFUND); });

    connect(exitMenu, &MenuWidget::menuWidgetSignal, this, &CashMainWidget::exitMenuSlot);
    connect(reportMenu, &MenuWidget::menuWidgetSignal, this, &CashMainWidget::reportMenuSlot);
    connect(refundMenu, &MenuWidget::menuWidgetSignal, this, &CashMainWidget::refundMenuSlot);
    connect(receiptActMenu, &MenuWidget::menuWidgetSignal, this, &CashMainWidget::receiptActionSlot1);
}

void CashMainWidget::addMenuItem(MenuWidget *menu, MenuHandlers &handlers, const QString &text,
                                 std::function<void()> handler)
{
    handlers.insert(menu->addItem(text), std::move(handler));
}

void CashMainWidget::runMenuHandler(const MenuHandlers &handlers, int data)
{
    const auto it = handlers.constFind(data);
    if (it != handlers.constEnd())
        (*it)();
}

void CashMainWidget::systemCommand(int right, bool (Cash::*command)())
{
    if (!m_cash)
        return;
    if (!externalAuthMode && !m_cash->checkOperationRights(right))
        return;
    (m_cash.data()->*command)();
}

void CashMainWidget::documentOperation(DocFacility::DocOperation operation)
{
    const bool refund = operation == DocFacility::DO_FULL_REFUND || operation == DocFacility::DO_PARTIAL_REFUND;
    if (refund && (!m_cash || !m_cash->checkSaleReturnRights()))
        return;
    emit signalSetDocumentOperationMask(33, operation);
    post(CashController::CE_DOC_OPERATION_CHOOSED);
}

QAction *CashMainWidget::addWindowAction(int hotkey)
{
    auto *action = new QAction(this);
    action->setShortcuts(hotkeysForAction(hotkey));
    addAction(action);
    return action;
}

void CashMainWidget::createActions()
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
        connect(addWindowAction(a.hotkey), &QAction::triggered, this, a.slot);

    favoritesMapper = new QSignalMapper(this);
    for (int group = 1; group <= kFavoriteGroups; ++group) {
        QAction *action = addWindowAction(HK_FAVORITES_FIRST + group - 1);
        connect(action, &QAction::triggered, favoritesMapper, qOverload<>(&QSignalMapper::map));
        favoritesMapper->setMapping(action, group);
    }
    connect(favoritesMapper, &QSignalMapper::mappedInt, this, &CashMainWidget::favoritesActionSlot);

    const struct { int hotkey; void (CashMainWidget::*slot)(); } further[] = {
        {HK_SALE_RETURN, &CashMainWidget::saleRetActionSlot},
        {HK_STATUS, &CashMainWidget::statusActionSlot},
        {HK_SUBTOTAL, &CashMainWidget::subtotalActionSlot},
        {HK_ARIFMETIKA, &CashMainWidget::arifmetikaActionSlot},
        {HK_MANZANA_COUPONS, &CashMainWidget::manzanaCouponsActionSlot},
        {HK_MANZANA_CARD_CHANGE, &CashMainWidget::manzanaCardChangeActionSlot},
    };
    for (const auto &a : further)
        connect(addWindowAction(a.hotkey), &QAction::triggered, this, a.slot);
}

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

    connect(messageWidget, &MessageWidget::signalCloseMessageRequest, this, &CashMainWidget::messageExitRequest);
    connect(restrictionWidget, &MessageWidget::signalCloseMessageRequest, this,
            &CashMainWidget::restrictionExitRequest);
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
    if (m_cash)
        disconnect(this, &CashMainWidget::referenceSearch, m_cash, &Cash::referenceSearch);
    m_cash = cash;
    if (m_cash)
        connect(this, &CashMainWidget::referenceSearch, m_cash, &Cash::referenceSearch);
    m_controller.setCash(cash);
}

void CashMainWidget::enterScreen(int index)
{
    if (index >= 0 && index < stack->count())
        enterIndex(index);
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
    return m_cash && m_cash->isFiscalPrinterIdle();
}

// --- the screen stack ---

int CashMainWidget::indexOfState(CashStateId state) const
{
    switch (state) {
    case FSM_CHEQUE: return chequeIndex;
    case FSM_CLOSECHEQUE: return closeChequeIndex;
    case FSM_REFERENCE: return referenceIndex;
    case FSM_CASH_IN:
    case FSM_CASH_OUT: return cashInOutIndex;
    case FSM_REPORTMENU: return reportMenuIndex;
    case FSM_EXITMENU: return exitMenuIndex;
    case FSM_MESSAGE: return messageIndex;
    case FSM_RESTRICT: return restrictionIndex;
    case FSM_FAVORITES: return favoritesIndex;
    case FSM_SALEPRICE: return salePriceIndex;
    case FSM_SALERETPRICE: return saleReturnPriceIndex;
    case FSM_SALERETCLOSE: return saleRetCloseRecIndex;
    case FSM_REFUND_PAYCHOOSE: return refundMenuIndex;
    case FSM_CHOOSE_RECEIPT_ACT_1: return receiptActMenuIndex;
    case FSM_DOCUMENT_CHOOSER: return docIdChooserIndex;
    case FSM_DOCUMENT_HEADERS: return documentHeaderIndex;
    case FSM_CARDPAYMENT: return extPayIndex;
    case FSM_FISCAL_DATES_REP: return fiscalReportIndex;
    case FSM_CUSTOMER_ADDRESS: return customerAddressIndex;
    case FSM_GIFT_CARD_INPUT: return giftCardIndex;
    case FSM_ARIFMETIKA: return arifmetikaIndex;
    case FSM_MANZANA: return manzanaIndex;
    case FSM_LOYALTY: return loyaltyIndex;
    case FSM_LOYMAX: return loymaxIndex;
    case FSM_SUPRA: return supraIndex;
    case FSM_EGAIS: return egaisIndex;
    case FSM_CASHBUSY: return busyIndex;
    case FSM_CORRECTION_CHEQUE: return corChequeParamIndex;
    case FSM_TOBACCOMARK: return tobaccoMarkIndex;
    case FSM_PRODUCTMARK: return productMarkIndex;
    case FSM_MARKCHECK: return markCheckIndex;
    case FSM_VELMORA: return velmoraIndex;
    case FSM_AGERESTRICT: return ageRestrictionIndex;
    case FSM_LOGIN:
    default: return loginIndex;
    }
}

int CashMainWidget::currentStateId() const
{
    const int index = stack->currentIndex();
    if (index == loginIndex)
        return FSM_LOGIN;
    // The first state of a screen is the one it reads back as (cash in, not out).
    for (int state = FSM_CHEQUE; state <= FSM_AGERESTRICT; ++state) {
        if (indexOfState(static_cast<CashStateId>(state)) == index)
            return state;
    }
    return FSM_LOGIN;
}

bool CashMainWidget::isItemEntryScreen() const
{
    const int index = stack->currentIndex();
    return index == chequeIndex || index == referenceIndex || index == docIdChooserIndex
        || (arifmetikaIndex != 0 && index == arifmetikaIndex);
}

void CashMainWidget::setCurrentIndexNum(CashStateId state)
{
    setCurrentIndex(indexOfState(state));
    switch (state) {
    case FSM_REPORTMENU: reportMenu->selectFirstItem(); break;
    case FSM_EXITMENU: exitMenu->selectFirstItem(); break;
    case FSM_FISCAL_DATES_REP: fiscalReportWidget->reset(); break;
    case FSM_CUSTOMER_ADDRESS: customerAddressWidget->reset(); break;
    case FSM_GIFT_CARD_INPUT: giftCardWidget->clear(); break;
    default: break;
    }
}

void CashMainWidget::setCurrentIndex(int index)
{
    if (index < 0 || index >= stack->count())
        return;
    statusBar->setVisible(index != loginIndex);
    leaveIndex(stack->currentIndex());
    stack->setCurrentIndex(index);
    stack->widget(index)->activateWindow();
    enterIndex(index);
}

void CashMainWidget::enterIndex(int index)
{
    if (closeFinishedUnderMessage && index != messageIndex) {
        closeFinishedUnderMessage = false;
        // Entered from the message: leave once the transition is over.
        if (index == closeChequeIndex)
            QTimer::singleShot(0, this, [this] {
                if (m_controller.getStateId() == FSM_CLOSECHEQUE)
                    post(CashController::CE_CANCEL);
            });
    }
    QWidget *module = hostedModuleScreen(index);
    if (module)
        module->show();
    if (index == loginIndex) {
        loginWidget->grabInput();
    } else if (index == chequeIndex) {
        chequeWidget->grabInput();
    } else if (index == closeChequeIndex) {
        closeChequeWidget->grabInput();
    } else if (index == referenceIndex) {
        referenceWidget->activate();
    } else if (index == cashInOutIndex) {
        cashInOutWidget->grabInput();
    } else if (index == reportMenuIndex || index == exitMenuIndex || index == refundMenuIndex
               || index == receiptActMenuIndex) {
        stack->widget(index)->grabKeyboard();
    } else if (index == messageIndex) {
        messageWidget->grabInput();
    } else if (index == restrictionIndex) {
        restrictionWidget->grabInput();
    } else if (index == saleReturnPriceIndex) {
        saleReturnPriceWidget->activate();
    } else if (index == saleRetCloseRecIndex) {
        saleRetCloseRecWidget->grabKeyboard();
    } else if (index == docIdChooserIndex) {
        docIdChooserWidget->grabInput();
    } else if (index == corChequeParamIndex) {
        corChequeParamWidget->grabInput();
    } else if (index == tobaccoMarkIndex) {
        tobaccoMarkWidget->grabInput();
    } else if (index == productMarkIndex) {
        productMarkWidget->grabInput();
    } else if (module == m_arifmetikaWidget || module == m_manzanaWidget || module == m_loyaltyWidget
               || module == m_loymaxWidget) {
        static_cast<ModuleScreen *>(module)->enterScreen();
    }
}

// The module screen hosted at that index, or null.
QWidget *CashMainWidget::hostedModuleScreen(int index) const
{
    if (index == 0)
        return nullptr;
    if (index == arifmetikaIndex)
        return m_arifmetikaWidget;
    if (index == manzanaIndex)
        return m_manzanaWidget;
    if (index == loyaltyIndex)
        return m_loyaltyWidget;
    if (index == loymaxIndex)
        return m_loymaxWidget;
    if (index == supraIndex)
        return m_supraWidget;
    return nullptr;
}

void CashMainWidget::leaveIndex(int index)
{
    if (index == loginIndex) {
        loginWidget->releaseInput();
    } else if (index == chequeIndex) {
        chequeWidget->releaseInput();
    } else if (index == closeChequeIndex) {
        closeChequeWidget->releaseInput();
        closeChequeWidget->setInfoText(QString());
    } else if (index == referenceIndex) {
        referenceWidget->deactivate();
    } else if (index == cashInOutIndex) {
        cashInOutWidget->releaseInput();
    } else if (index == reportMenuIndex || index == exitMenuIndex || index == refundMenuIndex
               || index == receiptActMenuIndex) {
        stack->widget(index)->releaseKeyboard();
    } else if (index == messageIndex) {
        messageWidget->releaseInput();
    } else if (index == restrictionIndex) {
        restrictionWidget->releaseInput();
    } else if (index == saleReturnPriceIndex) {
        saleReturnPriceWidget->deactivate();
    } else if (index == saleRetCloseRecIndex) {
        saleRetCloseRecWidget->releaseKeyboard();
    } else if (index == docIdChooserIndex) {
        docIdChooserWidget->releaseInput();
    } else if (index == corChequeParamIndex) {
        corChequeParamWidget->reset();
    } else if (index == tobaccoMarkIndex) {
        tobaccoMarkWidget->releaseInput();
    } else if (index == productMarkIndex) {
        productMarkWidget->releaseInput();
    } else if (index == ageRestrictionIndex) {
        ageRestrictionWidget->resetQrText();
    } else if (index == extPayIndex) {
        extPayWidget->releaseInputKeyboard();
    } else if (arifmetikaIndex != 0 && index == arifmetikaIndex) {
        m_arifmetikaWidget->hide();
        m_arifmetikaWidget->leaveScreen();
    } else if (manzanaIndex != 0 && index == manzanaIndex) {
        m_manzanaWidget->hide();
    } else if (loyaltyIndex != 0 && index == loyaltyIndex) {
        m_loyaltyWidget->hide();
    } else if (loymaxIndex != 0 && index == loymaxIndex) {
        m_loymaxWidget->hide();
    } else if (supraIndex != 0 && index == supraIndex) {
        m_supraWidget->hide();
        m_supraWidget->leaveScreen();
    }
}

// --- hosting the module screens ---

void CashMainWidget::addArifmetikaScreen()
{
    if (arifmetikaIndex != 0)
        return;
    arifmetikaIndex = addToStack(m_arifmetikaWidget);
    m_arifmetikaWidget->hide();
    connect(this, &CashMainWidget::signalArifmetikaReject, m_arifmetikaWidget, &arifmetika::MainWidget::signalReject);
    connect(m_arifmetikaWidget, &arifmetika::MainWidget::signalKeyboardEvent, this,
            &CashMainWidget::slotKeyboardEvent);
}

void CashMainWidget::addManzanaScreen()
{
    if (manzanaIndex != 0)
        return;
    manzanaIndex = addToStack(m_manzanaWidget);
    m_manzanaWidget->hide();
    chequeWidget->showManzanaButton();
    connect(this, &CashMainWidget::signalManzanaReject, m_manzanaWidget, &manzana::MainWidget::signalReject);
    connect(this, &CashMainWidget::signalManzanaCommit, m_manzanaWidget, &manzana::MainWidget::signalCommit);
    connect(m_manzanaWidget, &manzana::MainWidget::signalCancel, this, &CashMainWidget::slotFinishManzanaProcess);
}

void CashMainWidget::addLoyaltyScreen()
{
    if (loyaltyIndex != 0)
        return;
    loyaltyIndex = addToStack(m_loyaltyWidget);
    m_loyaltyWidget->hide();
    connect(this, &CashMainWidget::signalLoyaltySubTotal, m_loyaltyWidget, &loyalty::MainWidget::signalSubTotal);
    connect(this, &CashMainWidget::signalLoyaltyCancel, m_loyaltyWidget, &loyalty::MainWidget::signalCancel);
}

void CashMainWidget::addLoymaxScreen()
{
    if (loymaxIndex != 0)
        return;
    loymaxIndex = addToStack(m_loymaxWidget);
    m_loymaxWidget->hide();
    connect(m_loymaxWidget, &loymax::MainWidget::signalCloseCheque, this, &CashMainWidget::slotLoymaxConfirm);
    connect(m_loymaxWidget, &loymax::MainWidget::signalRefundCheque, this, &CashMainWidget::slotLoymaxRefund);
    connect(this, &CashMainWidget::signalLoymaxCancel, m_loymaxWidget, &loymax::MainWidget::signalCancel);
}

void CashMainWidget::addSupraScreen()
{
    if (supraIndex != 0)
        return;
    supraIndex = addToStack(m_supraWidget);
    m_supraWidget->hide();
    chequeWidget->showSupraButton();
    connect(this, &CashMainWidget::signalSupraCancel, m_supraWidget, &supra::MainWidget::signalCancel);
    connect(m_supraWidget, &supra::MainWidget::signalKeyboardEvent, this, &CashMainWidget::slotKeyboardEvent);
}

// --- forwarders the engine attaches with ---

void CashMainWidget::setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                     QDataWidgetMapper *header, QDataWidgetMapper *footer, QDataWidgetMapper *user)
{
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
    restrictionWidget->setAuthInputEnabled(enabled);
    restrictionWidget->setAuthInputVisible(enabled);
}

void CashMainWidget::setRestrictionAuthCodes(AuthCodeTable *users)
{
    restrictionWidget->setAuthCodeTable(users);
}

void CashMainWidget::addRefundPayment(int data, const QString &text)
{
    const int item = refundMenu->addItem(text, data);
    refundHandlers.insert(item, [this, item] {
        if (m_cash && m_cash->canChequeClose())
            m_cash->chooseRefundPayment(item);
    });
}

void CashMainWidget::addTerminalFunctionsItem(bool add)
{
    if (!add)
        return;
    addMenuItem(reportMenu, reportHandlers, tr("Функции платежного терминала"), [this] {
        if (m_cash)
            m_cash->openTerminalFunctions(0);
    });
}

void CashMainWidget::setEgaisModule(egais::Module *module)
{
    egaisModule = module;
}

void CashMainWidget::setVelmoraClient(VelmoraClient *client)
{
    velmoraClient = client;
}

void CashMainWidget::setDocumentQuery(DocQueryController *) {}

void CashMainWidget::connectDocumentSearch(DocQueryController *query)
{
    connect(this, &CashMainWidget::signalSetDocumentOperationMask, query,
            &DocQueryController::slotSetDocumentOperationMask);
    connect(this, &CashMainWidget::signalGetDocument, query, &DocQueryController::slotGetDocument);
    connect(this, &CashMainWidget::signalDocumentHeaderChosen, query, &DocQueryController::slotDocumentHeaderChosen);
}

// --- forwarders used while the engine works ---

void CashMainWidget::setPaymentSums(const CashCurrency &gross, const CashCurrency &discount,
                                    const CashCurrency &round, int forcedType)
{
    closeChequeWidget->setPaymentSums(gross, discount, round, forcedType);
    closeChequeWidget->resetPayment();
}

void CashMainWidget::resetPaymentEntry(const QString &text)
{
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
    saleRetCloseRecWidget->setRefund(total, text, mode != 0);
}

void CashMainWidget::setDocumentHeaders(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                                        QDataWidgetMapper *mapper)
{
    documentHeaderWidget->setModels(proxy, selection, mapper);
}

void CashMainWidget::refreshDocumentHeaders()
{
    QResizeEvent event(documentHeaderWidget->size(), documentHeaderWidget->size());
    documentHeaderWidget->resizeEvent(&event);
}

void CashMainWidget::setDocIdScannerData(const QString &code)
{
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
    cashInOutWidget->prepareCashOut(amount, hide);
}

void CashMainWidget::setCashInOutType(int type)
{
    cashInOutWidget->setType(type);
}

void CashMainWidget::setGiftCardValue(const QString &code)
{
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
    messageWidget->setButton(type, enable, buttontext, text);
}

void CashMainWidget::setMsgMessage(const QString &headertext, const QString &messagetext, int buttons,
                                   MessageHandler exitFunction)
{
    exitMessageFunction = std::move(exitFunction);
    messageWidget->setMessage(headertext, messagetext, buttons);
    messageWidget->setAuthInputVisible(false);
    post(CashController::CE_MESSAGE);
}

void CashMainWidget::setMsgMessage(const QString &headertext, const QString &messagetext)
{
    setMsgMessage(headertext, messagetext, 0, nullptr);
}

void CashMainWidget::showRefusal(const QString &caption, const QString &text)
{
    setMsgButton(1, false, QString(), QString());
    setMsgButton(2, true, tr("Отмена"), tr("Продолжить"));
    setMsgMessage(caption, text, MessageWidget::SecondButton, nullptr);
}

void CashMainWidget::messageExitRequest()
{
    post(CashController::CE_CANCEL);
}

void CashMainWidget::messageExit()
{
    const bool answer = messageWidget->accepted();
    // Taken out before the call: the function may show the next message
    // and store that message's own function.
    MessageHandler function = std::move(exitMessageFunction);
    exitMessageFunction = nullptr;
    if (function) {
        function(answer);
        return;
    }
    if (!m_cash)
        return;
    m_cash->queryPrinterStatus();
    if (answer)
        m_cash->tryRegisterChequeItem();
}

void CashMainWidget::setDenialLabel(const QString &text, int showtime)
{
    loginWidget->setDenialLabel(text, showtime);
}

// --- busy, mark and restriction screens ---

void CashMainWidget::showCashBusy()
{
    busyWidget->setMessage(tr("Пожалуйста, подождите..."), tr("Идёт обновление данных кассы"), 0);
    post(CashController::CE_CASHBUSY);
}

void CashMainWidget::hideCashBusy()
{
    if (currentStateId() == FSM_CASHBUSY)
        post(CashController::CE_EXITCASHBUSY);
}

void CashMainWidget::showTobaccoMarkInput()
{
    tobaccoMarkWidget->setPrompt(tr("Считайте табачную марку"));
    post(CashController::CE_TOBACCOMARK);
}

void CashMainWidget::showProductMarkInput(const QString &title, const QString &prompt)
{
    productMarkWidget->setTitle(title);
    productMarkWidget->setPrompt(prompt);
    post(CashController::CE_PRODUCTMARK);
}

void CashMainWidget::enterMarkCheck()
{
    post(CashController::CE_MARKCHECK);
}

void CashMainWidget::exitMarkCheck()
{
    if (currentStateId() == FSM_MARKCHECK)
        post(CashController::CE_EXITMARKCHECK);
}

void CashMainWidget::slotTobaccoMark(const QString &mark)
{
    post(CashController::CE_EXIT);
    if (m_cash)
        m_cash->slotTobaccoMarkEntered(mark);
}

void CashMainWidget::slotProductMark(const QString &mark)
{
    post(CashController::CE_EXIT);
    if (m_cash)
        m_cash->slotProductMarkEntered(mark);
}

void CashMainWidget::showRestrictionMsg(int action, const QString &msg, int addInfo)
{
    // A level the table does not know (0 is "undefined") is asked as a
    // confirmation, never shown with another restriction's buttons.
    if (action < 1 || action > 3)
        action = 2;
    const QString caption = tr("Внимание");
    const QString yesKey = tr("Да");
    const QString yesText = tr("Подтвердить");
    const QString cancelKey = tr("Отмена");
    const QString cancelText = tr("Продолжить");
    switch (action) {
    case 1:
        restrictionWidget->setButton(1, false, QString(), QString());
        restrictionWidget->setButton(2, true, cancelKey, cancelText);
        restrictionWidget->setMessage(caption, msg, MessageWidget::SecondButton);
        break;
    case 2:
        restrictionWidget->setButton(1, true, yesKey, yesText);
        restrictionWidget->setButton(2, true, cancelKey, cancelText);
        restrictionWidget->setMessage(caption, msg, MessageWidget::FirstButton | MessageWidget::SecondButton);
        break;
    default:
        restrictionWidget->setButton(1, true, yesKey, yesText);
        restrictionWidget->setButton(2, false, QString(), QString());
        restrictionWidget->setMessage(caption, msg, MessageWidget::FirstButton);
        break;
    }
    restrictionWidget->setAdditionalInput(addInfo);
    post(CashController::CE_RESTRICT);
}

void CashMainWidget::restrictionExitRequest()
{
    yesActionSlot();
}

void CashMainWidget::restrictionExit()
{
    const bool answer = restrictionWidget->accepted();
    if (answer && restrictionWidget->additionalInput() == MessageWidget::AI_CODE) {
        if (m_cash)
            m_cash->productCode(restrictionWidget->freeInputText(), Currency(0), false);
        return;
    }
    emit signalRestrictChecked(answer, restrictionWidget->inputText());
    if (!answer && m_cash)
        m_cash->refreshChequeView();
}

// --- age check ---

void CashMainWidget::showAgeVerify(const QString &productName)
{
    ageRestrictionWidget->setRequest(productName);
    post(CashController::CE_AGERESTRICT);
}

void CashMainWidget::MAXAgeVerifyRequest(const QString &sessionId)
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("sessionId: %2").arg(maskedId(sessionId)),
               QStringLiteral("CashMainWidget::MAXAgeVerifyRequest"));
    if (m_cash)
        m_cash->slotMAXAgeVerifyRequest(sessionId);
}

void CashMainWidget::MAXAgeVerifyResponce(bool result)
{
    if (result) {
        ageApprovedSlot();
        return;
    }
    ageRestrictionWidget->setQrText(tr("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."));
}

void CashMainWidget::ageApprovedSlot()
{
    post(CashController::CE_EXIT);
    if (m_cash)
        m_cash->slotAgeApproved();
}

// --- card-terminal screen ---

bool CashMainWidget::setExternalControlWidget(const ScrnParams &params)
{
    logMessage(sourceName, LOG_DEBG, QString(), QStringLiteral("CashMainWidget::setExternalControlWidget"));
    extPayWidget->setScreen(params);
    return post(CashController::CE_ENTERCARDPAYMENT);
}

bool CashMainWidget::quitExternalControlWidget()
{
    const QString source = QStringLiteral("CashMainWidget::quitExternalControlWidget");
    logMessage(sourceName, LOG_DEBG, QString(), source);
    if (!post(CashController::CE_EXITCARDPAYMENT)) {
        logMessage(sourceName, LOG_DEBG, QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) failed"), source);
        return false;
    }
    logMessage(sourceName, LOG_DEBG, QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) success"), source);
    statusBar->setMinimum(0);
    statusBar->setMaximum(1);
    statusBar->setValue(1);
    return true;
}

// --- idle lock and foreground ---

void CashMainWidget::setIdleTimeout(int seconds)
{
    idleInterval = seconds * 1000;
}

void CashMainWidget::restartIddleTimer()
{
    if (idleInterval == 0)
        return;
    if (idleTimerId != 0)
        killTimer(idleTimerId);
    idleTimerId = startTimer(idleInterval);
}

void CashMainWidget::setExternalAuthMode()
{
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
    if (!LogWriter::wouldWrite(LOG_DEBG))
        return;
    // The state by its log name, by its number where the log names it UNKNOWN.
    const int state = currentStateId();
    QString name = CashController::stateName(state);
    if (name == QLatin1String("UNKNOWN"))
        name += QStringLiteral("(%1)").arg(state);
    const QString line = QStringLiteral("painted %1: %2")
                             .arg(name, screentexts::visible(stack->currentWidget()).join(QStringLiteral(" | ")));
    if (line == m_paintedLine)
        return;
    m_paintedLine = line;
    logMessage(sourceName, LOG_DEBG, line, QStringLiteral("CashMainWidget::notePainted"));
}

bool CashMainWidget::eventFilter(QObject *watched, QEvent *event)
{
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
        const bool ownsFocus = (arifmetikaIndex != 0 && index == arifmetikaIndex)
            || (loymaxIndex != 0 && index == loymaxIndex) || (supraIndex != 0 && index == supraIndex);
        if (!ownsFocus)
            enterIndex(index);
        return;
    }
    if (event->timerId() == idleTimerId) {
        killTimer(idleTimerId);
        idleTimerId = 0;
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
    if (printerIdle())
        post(CashController::CE_LOGIN);
    else if (m_cash)
        m_cash->showFiscalNotReadyMessage();
}

// --- close, cancel, receipt closing, login ---

void CashMainWidget::closeActionSlot()
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::closeActionSlot"));
    if (printerIdle())
        post(CashController::CE_EXIT);
    else if (m_cash)
        m_cash->showFiscalNotReadyMessage();
}

void CashMainWidget::closeEvent(QCloseEvent *event)
{
    closeActionSlot();
    event->ignore();
}

void CashMainWidget::cancelActionSlot()
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::cancelActionSlot"));
    const int index = stack->currentIndex();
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
    } else if (index == restrictionIndex) {
        emit signalRestrictDenial();
    } else if (index == tobaccoMarkIndex) {
        post(CashController::CE_EXIT);
        if (m_cash)
            m_cash->slotTobaccoMarkEntered(QString());
    } else if (index == productMarkIndex) {
        post(CashController::CE_EXIT);
        if (m_cash)
            m_cash->slotProductMarkEntered(QString());
    } else if (printerIdle()) {
        chequeWidget->clearInput();
        loginWidget->clearPassword();
        post(CashController::CE_CANCEL);
    } else if (m_cash) {
        m_cash->showFiscalNotReadyMessage();
    }
}

void CashMainWidget::closeCheque(const Payment &payment)
{
    logMessage(sourceName, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("CashMainWidget::closeCheque"));
    if (m_cash && m_cash->verifyKktDocnum() && m_cash->askSkipPaperCheque())
        m_cash->prepareReceiptProcessing(payment);
}

void CashMainWidget::closeChequeFinished()
{
    chequeWidget->clearFooter();
    const int state = m_controller.getStateId();
    if (state == FSM_CHEQUE)
        return;
    logMessage(sourceName, LOG_DEBG, QStringLiteral("control.getStateId(): %1").arg(state),
               QStringLiteral("CashMainWidget::closeChequeFinished"));
    // Cancelling now would take the message away unread (a card's approval
    // over the close screen) and leave the close screen up.
    if (state == FSM_MESSAGE) {
        closeFinishedUnderMessage = true;
        return;
    }
    post(CashController::CE_CANCEL);
}

bool CashMainWidget::tryLogin(const QString &text, int scan)
{
    bool ok = false;
    if (m_cash)
        ok = scan != 0 ? m_cash->tryScannerLogin(text) : m_cash->tryManualLogin(text);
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
    statusBar->setRange(maximum, minimum);
}

void CashMainWidget::setProgressValue(int value)
{
    statusBar->setValue(value);
}

// --- ends of module steps ---

void CashMainWidget::slotFinishArifmetikaProcess(bool isRefund)
{
    post(isRefund ? CashController::CE_REFUNDARIFMETIKA : CashController::CE_EXITARIFMETIKA);
}

void CashMainWidget::slotCloseArifmetikaCheque(const Currency &total)
{
    closeChequeWidget->closeArifmetikaCheque(total);
}

void CashMainWidget::slotFinishManzanaProcess()
{
    post(CashController::CE_EXITMANZANA);
}

void CashMainWidget::slotManzanaCardRejected()
{
    post(CashController::CE_EXITMANZANA);
}

void CashMainWidget::slotFinishLoyaltyProcess(bool subTotal)
{
    post(CashController::CE_EXITLOYALTY);
    if (subTotal)
        subtotalActionSlot();
}

void CashMainWidget::slotLoymaxCancel()
{
    post(CashController::CE_LOYMAXCANCEL);
}

void CashMainWidget::slotLoymaxConfirm()
{
    post(CashController::CE_LOYMAXCONFIRM);
}

void CashMainWidget::slotLoymaxRefund()
{
    subtotalActionSlot();
}

void CashMainWidget::slotSupraCancel()
{
    post(CashController::CE_SUPRACANCEL);
}

void CashMainWidget::egaisAnswer(bool success, const QString &message)
{
    post(CashController::CE_EXITEGAIS);
    if (!success)
        showRefusal(tr("Отрицательный ответ УТМ ЕГАИС!"), message);
}

void CashMainWidget::slotEgaisDocumentRequestFinished(bool success, const QString &message)
{
    egaisAnswer(success, message);
    if (m_cash)
        m_cash->refreshCloseChequeTotals();
    subtotalActionSlot();
}

void CashMainWidget::slotEgaisCancelRequestFinished(bool success, const QString &message)
{
    egaisAnswer(success, message);
    if (success)
        recVoidActionSlot();
}

void CashMainWidget::velmoraRequestFinished()
{
    post(CashController::CE_EXITVELMORA);
    if (m_cash)
        m_cash->refreshCloseChequeTotals();
    subtotalActionSlot();
}

void CashMainWidget::velmoraSendDocumentFinished()
{
    closeChequeWidget->setInfoText(velmoraClient ? velmoraClient->resultText() : QString());
}

// --- screens' answers ---

void CashMainWidget::cashInOut(int type, const Currency &sum)
{
    if (!m_cash)
        return;
    if (type == CashInOutWidget::DLG_CASH_IN)
        m_cash->processCashIn(sum);
    else if (type == CashInOutWidget::DLG_CASH_OUT)
        m_cash->processCashOut(sum);
}

void CashMainWidget::manualQuantity(const Quantity &quantity)
{
    if (m_cash)
        m_cash->manualQuantity(quantity);
}

void CashMainWidget::manualCode(const QString &code)
{
    if (m_cash)
        m_cash->dispatchCode(code);
}

void CashMainWidget::slotAddItemFromRef(const QString &code)
{
    post(CashController::CE_EXIT);
    if (m_cash)
        m_cash->dispatchCode(code);
}

void CashMainWidget::slotPrintSaleRet(bool card)
{
    if (m_cash)
        m_cash->printSaleReturn(card);
}

void CashMainWidget::slotCorrChequeParams(int corType, const QString &fp)
{
    if (m_cash) {
        m_cash->setCorrectionParams(fp);
        docIdChooserWidget->setCashList({QString::number(m_cash->cashNumber())}, false);
    }
    docIdChooserWidget->setShift(QDate::currentDate().toString(QStringLiteral("yyMMdd")), false);
    docIdChooserWidget->setTitle(tr("Выберите чек для создания чека коррекции"));
    // The receipt to correct is searched in the shift's own report file.
    docIdChooserWidget->setDataSource(DocFacility::DS_REPORT_FILE);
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
    if (m_cash)
        m_cash->printerBeep();
}

void CashMainWidget::cashInActionSlot()
{
    post(CashController::CE_CASHIN);
}

void CashMainWidget::cashOutActionSlot()
{
    post(CashController::CE_CASHOUT);
}

void CashMainWidget::addGoodsChequeActionSlot()
{
    if (m_cash)
        m_cash->toggleGoodsCheque();
}

void CashMainWidget::customerAddressActionSlot()
{
    post(CashController::CE_CUSTOMER_ADDRESS);
}

void CashMainWidget::drawerActionSlot()
{
    if (m_cash)
        m_cash->openDrawer();
}

void CashMainWidget::recAdjustActionSlot()
{
    post(CashController::CE_RECADJUST);
    if (m_cash)
        m_cash->toggleCorrection();
}

void CashMainWidget::recCopyActionSlot()
{
    // The receipt operations key opens the menu of operations on a stored
    // receipt; the copy event itself leads nowhere.
    if (m_cash && m_cash->chequeItemCount() == 0)
        post(CashController::CE_REC_ACT1);
}

void CashMainWidget::recVoidActionSlot()
{
    if (!m_cash || !m_cash->canChequeVoid())
        return;
    if (egaisModule && egaisModule->voidRollback() && egaisModule->sendCancel()) {
        post(CashController::CE_EGAIS);
        return;
    }
    post(CashController::CE_RECVOID);
    if (!egaisModule || !egaisModule->isWaitingForAnswer())
        m_cash->processReceiptVoid();
}

void CashMainWidget::referenceActionSlot()
{
    post(CashController::CE_REFERENCE);
}

void CashMainWidget::repeatActionSlot()
{
    const int state = m_controller.getStateId();
    if (state == FSM_CHEQUE) {
        if (m_cash)
            m_cash->repeatSelectedItem();
    } else if (state == FSM_REFERENCE) {
        const QString code = referenceWidget->selectedText();
        if (code.isEmpty())
            return;
        const Quantity quantity = referenceWidget->quantity();
        cancelActionSlot();
        emit signalAddChequeItem(code, quantity, false);
    }
}

void CashMainWidget::reportsActionSlot()
{
    post(CashController::CE_REPORTS);
}

void CashMainWidget::saleRetActionSlot()
{
    post(CashController::CE_SALERET);
    if (m_cash)
        m_cash->toggleSaleRet();
}

void CashMainWidget::statusActionSlot()
{
    post(CashController::CE_STATUS);
}

void CashMainWidget::yesActionSlot()
{
    post(CashController::CE_YES);
}

void CashMainWidget::favoritesActionSlot(int groupNumber)
{
    if (m_controller.getStateId() != FSM_CHEQUE || !m_cash)
        return;
    if (m_cash->setFavoritesGroup(quint8(groupNumber)))
        post(CashController::CE_FAVORITES);
    else
        showRefusal(tr("Внимание"), tr("Группа товаров с номером %1 не задана.").arg(groupNumber));
}

void CashMainWidget::subtotalActionSlot()
{
    const int state = m_controller.getStateId();
    if (state != FSM_CHEQUE && state != FSM_LOYALTY && state != FSM_LOYMAX && state != FSM_MANZANA)
        return;
    if (!m_cash || !m_cash->verifyKktDocnum() || !m_cash->canChequeClose())
        return;
    if (m_cash->hasNonCashPayment()) {
        m_cash->preProcessCloseCheque(m_cash->activePaymentSet());
        return;
    }
    if (!m_cash->checkReceiptCashier())
        return;
    const int kind = m_cash->chequeKind();
    const bool returnOrCorrection = kind >= RK_RETURN_FIRST && kind <= RK_CORRECTION_LAST;
    if (kind == RK_SALE || returnOrCorrection) {
        if (!m_cash->checkOperationRights(returnOrCorrection ? kRightReturn : kRightSale))
            return;
    }
    if (kind >= RK_CORRECTION_FIRST && kind <= RK_CORRECTION_LAST) {
        m_cash->confirmCorrectionCheque();
        return;
    }
    if (kind >= RK_RETURN_FIRST && kind <= RK_RETURN_LAST) {
        if (state != FSM_LOYMAX && (!m_cash->loymaxDiscountText().isEmpty() || m_cash->loymaxBonusAmount() != 0)) {
            m_cash->startLoymax();
            if (post(CashController::CE_LOYMAX))
                return;
        }
        if (state != FSM_MANZANA && m_cash->startManzanaReturn())
            post(CashController::CE_MANZANA);
        if (egaisModule && egaisModule->sendDocument()) {
            post(CashController::CE_EGAIS);
            return;
        }
        if (paymentTypeCount() == 1)
            m_cash->prepareSaleRetClose();
        else
            post(CashController::CE_SALERETCLOSE);
        return;
    }

    // A sale, and any kind the engine reports beyond these.
    if (state == FSM_LOYALTY) {
        emit signalLoyaltySubTotal();
        if (!m_cash->loyaltyDialogueDone())
            return;
    } else {
        if (m_cash->rouletteRequested() && !m_cash->loyaltyDialogueDone()) {
            m_cash->requestRouletteSalePercent();
            if (post(CashController::CE_LOYALTY))
                return;
        }
        if (m_cash->newDiscountBarcodeRequested() && !m_cash->loyaltyDialogueDone()) {
            m_cash->requestBarcodeDiscounts();
            if (post(CashController::CE_LOYALTY))
                return;
        }
        if (!m_cash->loyaltyPointsCardText().isEmpty()) {
            m_cash->requestAvailablePoints();
            if (post(CashController::CE_LOYALTY))
                return;
        }
    }

    if (state == FSM_LOYMAX) {
        const int page = m_loymaxWidget->currentPage();
        if (page == kLoymaxStopPage)
            return;
        if (page == kLoymaxCancelPage)
            emit signalLoymaxCancel();
    } else if (!m_cash->loymaxDiscountText().isEmpty()) {
        m_cash->startLoymax();
        if (post(CashController::CE_LOYMAX))
            return;
    }

    if (state == FSM_MANZANA) {
        const int page = m_manzanaWidget->currentPage();
        if (page == manzana::MainWidget::ProgressPage || page == manzana::MainWidget::IdentificationPage
            || page == manzana::MainWidget::CouponsPage)
            return;
        if (page == manzana::MainWidget::AmountPage && !m_cash->manzanaDialogueDone()) {
            emit signalManzanaCommit();
            return;
        }
        if (page == manzana::MainWidget::MessagePage)
            emit signalManzanaReject();
    } else if (!m_cash->manzanaCardNumber().isEmpty() && m_cash->manzanaModuleState() != kManzanaModuleClosed
               && !m_cash->manzanaCardConfirmed()) {
        m_cash->startManzana();
        if (post(CashController::CE_MANZANA))
            return;
    }

    if (egaisModule && egaisModule->sendDocument()) {
        post(CashController::CE_EGAIS);
        return;
    }
    if (velmoraClient && velmoraClient->isEnabled() && velmoraClient->sendCardsRequest()) {
        post(CashController::CE_VELMORA);
        return;
    }
    if (post(CashController::CE_CLOSECHEQUE)) {
        m_cash->refreshCloseChequeTotals();
        m_cash->resetPaymentEntry(QString());
    }
    m_cash->offerPromoCards();
    m_cash->askSkipPaperCheque();
}

void CashMainWidget::arifmetikaActionSlot()
{
    if (!m_cash || m_cash->chequeKind() != RK_SALE || !m_cash->checkOperationRights(kRightSale)
        || !m_cash->canRegisterProduct(false, false))
        return;
    const int state = m_controller.getStateId();
    if (state == FSM_CLOSECHEQUE)
        closeChequeWidget->closeArifmetika();
    else if (state == FSM_CHEQUE)
        slotActivateArifmetika(Currency());
}

void CashMainWidget::slotActivateArifmetika(const Currency &payments)
{
    if (m_cash)
        m_cash->startServicePaymentDialog(payments);
    post(CashController::CE_ENTERARIFMETIKA);
}

// Both Manzana actions need the Manzana screen among the hosted screens: with
// the module off the desk would enter a Manzana state nothing leads out of.
void CashMainWidget::manzanaCouponsActionSlot()
{
    if (manzanaIndex == 0 || !m_cash || m_cash->manzanaCardNumber().isEmpty()
        || m_cash->manzanaModuleState() == kManzanaModuleClosed)
        return;
    m_manzanaWidget->showPage(manzana::MainWidget::CouponsPage);
    post(CashController::CE_MANZANA);
}

void CashMainWidget::manzanaCardChangeActionSlot()
{
    if (manzanaIndex == 0)
        return;
    m_manzanaWidget->showPage(manzana::MainWidget::CardChangePage);
    post(CashController::CE_MANZANA);
}

void CashMainWidget::exitMenuSlot(int data)
{
    runMenuHandler(exitHandlers, data);
}

void CashMainWidget::reportMenuSlot(int data)
{
    runMenuHandler(reportHandlers, data);
}

void CashMainWidget::refundMenuSlot(int data)
{
    runMenuHandler(refundHandlers, data);
}

void CashMainWidget::receiptActionSlot1(int data)
{
    runMenuHandler(receiptActHandlers, data);
}

void CashMainWidget::slotKeyboardEvent(QEvent *event)
{
    if (!m_cash || !m_cash->processCardReaderInput(event))
        return;
    // Only the screen that passed the key drops it; a flag left on another
    // screen would swallow that screen's next key.
    QObject *from = sender();
    if (from == chequeWidget)
        chequeWidget->markInputConsumed();
    chequeWidget->clearInput();
    for (ModuleScreen *screen : {static_cast<ModuleScreen *>(m_arifmetikaWidget),
                                 static_cast<ModuleScreen *>(m_supraWidget)}) {
        if (from == screen)
            screen->setKeyConsumed(true);
        screen->clearInput();
    }
}

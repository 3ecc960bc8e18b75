/*
 * Builds the cash desk's engine and wires it together: the constructor creates the receipt, the
 * models and the step objects, and hands them references to each other and to the devices. Most
 * methods just forward to the object that owns the work, such as registration_, payment_, close_,
 * login_ or shiftReports_, so signals, the window and other callers can go through one class. What
 * Cash does itself is attach the windows, answer the interprocess commands, show messages and end
 * the application. Signal connections are made in two stages: connectAtStartUp joins devices and
 * modules group by group, and attachMainWidget joins the window. The start-up wiring has to create
 * the row selection before the window is attached, because attachMainWidget passes it on.
 */
#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"
#include "discount/discount.h"
#include "engine/cashitemqueue.h"
#include "engine/cashwindow.h"
#include "fiscal/atol/fp_atol.h"
#include "fiscal/escpos/fiscal.h"
#include "fiscal/mercury/fp_mercury.h"
#include "fiscal/pirit/fp_pirit.h"
#include "arifmetika/mainwidget.h"
#include <QSortFilterProxyModel>
#include "loyalty/mainwidget.h"
#include "manzana/mainwidget.h"
#include "fiscal/posprint/fp_posprint.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/chequeusermodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QItemSelectionModel>

namespace {
const QString kCategory = QStringLiteral("Cash");
// Messages that go through showMessage are logged under this category, apart from the desk's
// ordinary lines in kCategory.
const QString kGuardCategory = QStringLiteral("CashModeGuard");
} // namespace

// C++ initialises members in the order the class declares them, not in the order of this list. The
// pointers dereferenced here, receipt_ for nearly every step object and the models and mappers for
// settings_, must therefore be declared before the members that receive them. The callbacks given
// to shift_, booking_ and settings_ lead back into Cash and on to objects built later, so none of
// them may run before construction is complete.
Cash::Cash(QObject *parent)
    : QObject(parent),
      shift_([this](const QString &shiftId) { onStartNewShift(shiftId); }),
      // The default packing policy until start-up configures CHEQUE/ChequePackingPolicy.
      receipt_(new Receipt(this, 1, &catalogue_)),
      sale_(*receipt_),
      dataActivation_(*this, frame_, fileParser_, exchange_,
                      {*receipt_, catalogue_, pictureStore_, favoritesStore_, saleRestrictions_, userStorage}, cashMode_,
                      ipcChannel_),
      cardSession_(*this, frame_, sale_, *receipt_, fiscalPrinter_, cardPayment_),
      shiftReports_(*this, frame_, sale_, *receipt_, login_, fiscalPrinter_, shift_, docNumber_, docStorage_,
                    spaceChecker_, modeGuard_, salesStorage_, exchange_, moduleHooks_, cashControl_, cardPayment_,
                    cardSession_, printerStatus_, userStorage),
      registration_(frame_, sale_, *receipt_, cashControl_, exchange_,
                    {catalogue_, favoritesStore_, saleRestrictions_, docNumber_, shift_, returnedGoods_},
                    {fiscalPrinter_, scanner_, lineDisplay_, weightMachine_, cardSession_},
                    {login_, printerStatus_, moduleHooks_}, {[this] { emit codeAdded(); }}),
      booking_(sale_, *receipt_, fiscalPrinter_, docNumber_, docStorage_, cardPayment_, cardSession_,
               moduleHooks_, [this](BookingStep step) { bookingStepDone(step); }),
      close_(*this, frame_, sale_, *receipt_, login_, fiscalPrinter_,
             {cashControl_, lineDisplay_, saleRestrictions_, exchange_, modeGuard_, salesStorage_, cardPayment_, shift_,
              docNumber_, printerStatus_},
             {registration_, cardSession_, booking_, shiftReports_, dataActivation_, moduleHooks_}),
      payment_(*this, frame_, sale_, *receipt_, login_, fiscalPrinter_, cardPayment_, cardSession_, cashControl_,
               registration_, close_, printerStatus_,
               {docQuery_, docStorage_, returnedGoods_, catalogue_, shift_, docNumber_}, moduleHooks_),
      loyaltySteps_(frame_, *receipt_, loyalty_, registration_, docNumber_, moduleHooks_),
      servicePaymentSteps_(frame_, sale_, *receipt_, fiscalPrinter_, arifmetika_, registration_, payment_,
                           cardSession_, shift_, moduleHooks_),
      manzanaSteps_(frame_, sale_, *receipt_, manzana_, registration_, shift_, docNumber_, moduleHooks_),
      loymaxSteps_(frame_, *receipt_, loymax_, registration_, close_, docNumber_, moduleHooks_),
      supraSteps_(frame_, *receipt_, supra_, registration_, moduleHooks_),
      egaisSteps_(*receipt_, egais_, exchange_, fiscalPrinter_),
      velmoraSteps_(*receipt_, velmora_),
      deviceInput_(frame_, registration_, cardReader_, moduleHooks_),
      itemQueue_(new CashItemQueue(this)),
      chequeItemModel_(new ChequeItemModel(this)),
      chequeProxyModel_(new ChequeProxyModel(this)),
      chequeHeaderModel_(new ChequeHeaderModel(this)),
      chequeUserModel_(new ChequeUserModel(this)),
      headerMapper_(new QDataWidgetMapper(this)),
      footerMapper_(new QDataWidgetMapper(this)),
      userMapper_(new QDataWidgetMapper(this)),
      referenceProxyModel_(new ReferenceProxyModel(this)),
      referenceModel_(new ReferenceModel(this)),
      settings_(frame_, sale_, *receipt_,
                {fiscalPrinter_, scanner_, lineDisplay_, weightMachine_, cashControl_, ipcChannel_},
                {spaceChecker_, shift_, docNumber_, userStorage, catalogue_, salesStorage_, docStorage_, docQuery_,
                 exchange_},
                {*chequeHeaderModel_, *headerMapper_, *chequeItemModel_, *chequeProxyModel_, *footerMapper_,
                 *chequeUserModel_, *userMapper_, *referenceModel_, *referenceProxyModel_},
                {cashMode_, refEnable_, inactivityInterval_, cancelRestriction_, chequeFontSize_,
                 validateChequeInput_, chequeLinesNumShow_, chequeFooterShow_, chequeMoveFooterUp_,
                 refLinesNumShow_, refFooterShow_, refMoveFooterUp_, disableXmlReport_,
                 executableHash_},
                {shiftReports_, payment_, cardSession_, booking_, dataActivation_, deviceInput_, registration_, close_,
                 login_, printerStatus_},
                {servicePaymentSteps_, manzanaSteps_, loyaltySteps_, loymaxSteps_, supraSteps_, egaisSteps_,
                 velmoraSteps_, moduleHooks_},
                [this](SettingsReader::Wiring what) { connectAtStartUp(what); })
{
    // The receipt takes ownership of the discount engine, while the engine gets a plain pointer
    // back to the receipt it works for. This needs a receipt that already exists, so it can't be
    // an argument of the receipt's own constructor.
    receipt_->setDiscountEngine(std::make_unique<discount::Discount>(receipt_));
    // Horizontal means that each mapped widget shows one column of the current row. This is also
    // Qt's default, which the header and user mappers are left on.
    footerMapper_->setOrientation(Qt::Horizontal);
    // Registration doesn't know the queue: it gets a function that puts a code with its quantity
    // into itemQueue_, together with the models and mappers it has to keep up to date.
    registration_.attachViews({[this](const QString &code, const CashQuantity &quantity, bool inProgress) {
                                   itemQueue_->enqueue(code, quantity, inProgress);
                               },
                               chequeItemModel_, chequeProxyModel_, chequeHeaderModel_, headerMapper_,
                               footerMapper_, referenceModel_, referenceProxyModel_});

    composeModuleHooks();
    composePrinterStatusListeners();
    // payment_ is constructed with a reference to close_, so the way back from close_ to payment_
    // is a callback set afterwards. It empties the payment entry once the close has taken the
    // payments.
    close_.setPaymentsTakenListener([this] { payment_.clearPaymentEntry(); });
    // Login reaches its neighbours through three callbacks: the first hands a code to
    // registration, the second resets the quantity entry, and the third refreshes what depends on
    // the data and the printer.
    login_.setListener({[this](const QString &code) { registration_.setScannedCode(code); },
                        [this] { registration_.resetQuantityEntry(); },
                        [this] {
                            // The data status is shown before the printer is asked, so it doesn't
                            // wait for the printer's answer.
                            showDataStatus();
                            queryPrinterStatus();
                        }});

    // The number is the command a handler answers to, so both ends of the channel must agree on
    // it. Renumbering one side alone would run the wrong handler or none.
    ipcChannel_.registerHandler(1, this, &Cash::ipcCloseApplication);
    ipcChannel_.registerHandler(2, this, &Cash::ipcSyncPrinterClock);
    ipcChannel_.registerHandler(3, this, &Cash::ipcTimeSyncWarning);
    ipcChannel_.registerHandler(5, this, &Cash::ipcCloseViaPeer);

    // Drivers that live above the fiscal front, one line per driver library.
    fiscalPrinter_.setDriverCreator(QStringLiteral("ESCPOS"), [](bool debug, const QString &fiscal, const QString &own) {
        // Registering a creator builds nothing: the driver comes into being when the creator is
        // called. It is returned as a plain pointer to its base class and Cash keeps no copy, so
        // its lifetime is the caller's matter. The third argument is passed on to the ESCPOS and
        // ATOL drivers; the creators for MERCURY, POSPRINT and PIRIT ignore it.
        return static_cast<AbstractFiscal *>(new escpos::Fiscal(debug, fiscal, own));
    });
    fiscalPrinter_.setDriverCreator(QStringLiteral("MERCURY"), [this](bool debug, const QString &fiscal, const QString &) {
        auto *driver = new FP_Mercury(debug, fiscal);
        // The password is read when the driver is created, not when the creator is registered, so
        // a password set in between still takes effect. This driver gets it through a setter,
        // where PIRIT below takes it in its constructor.
        driver->setPassword(fiscalPrinter_.devicePasswordText());
        return static_cast<AbstractFiscal *>(driver);
    });
    fiscalPrinter_.setDriverCreator(QStringLiteral("ATOL"), [](bool debug, const QString &fiscal, const QString &own) {
        return static_cast<AbstractFiscal *>(new FP_Atol(debug, fiscal, own));
    });
    fiscalPrinter_.setDriverCreator(QStringLiteral("POSPRINT"), [](bool debug, const QString &fiscal, const QString &) { return static_cast<AbstractFiscal *>(new FP_Posprint(debug, fiscal)); });
    fiscalPrinter_.setDriverCreator(QStringLiteral("PIRIT"), [this](bool debug, const QString &fiscal, const QString &) {
        return static_cast<AbstractFiscal *>(new FP_Pirit(debug, fiscal, fiscalPrinter_.devicePasswordText()));
    });
}

Cash::~Cash()
{
    // These objects are deleted by hand while the members of Cash still exist; QObject deletes
    // remaining children only after those members are gone. A child deleted this way leaves its
    // parent's list, so it isn't deleted a second time.
    delete itemQueue_;
    delete userStorage;
    // The discount engine goes with the receipt that owns it. sale_, close_ and the other step
    // objects were given references to this receipt and are destroyed after this line, so their
    // destructors must not touch it.
    delete receipt_;
}

void Cash::setVerNumber(const QString &version)
{
    sale_.setVersionText(version);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current version number ") + version,
               QStringLiteral("Cash::setVerNumber"));
}

void Cash::setExecutableHash(const QString &hash)
{
    executableHash_ = hash;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current executableHash: %1").arg(hash),
               QStringLiteral("Cash::setExecutableHash"));
}

// The plain widget is kept whatever its type, but arifmetika_ gets it only as the screen class it
// expects. For null or a widget of another class the cast gives null: arifmetika_ is then told it
// has no screen, and no models are handed over.
void Cash::setArifmetikaWidget(QWidget *widget)
{
    arifmetikaWidget_ = widget;
    auto *screen = qobject_cast<arifmetika::MainWidget *>(widget);
    arifmetika_.setMainWidget(screen);
    if (!screen)
        return;
    // The screen shows models that belong to arifmetika_, so both are joined here, once the screen
    // is known to be of the right class.
    screen->setCategoryModel(arifmetika_.categoryModel());
    screen->setProviderModel(arifmetika_.providerModel());
}

void Cash::setManzanaWidget(QWidget *widget)
{
    manzanaWidget_ = widget;
    // A widget of another class arrives at manzana_ as null, while manzanaWidget_ still holds the
    // widget itself.
    manzana_.setWidget(qobject_cast<manzana::MainWidget *>(widget));
}

void Cash::attachLoymaxWidget(loymax::MainWidget *widget)
{
    loymax_.setWidget(widget);
}

void Cash::attachSupraWidget(supra::MainWidget *widget)
{
    supra_.setWidget(widget);
}

int Cash::chequeOperation() const
{
    return sale_.operation();
}

int Cash::chequeKind() const
{
    return sale_.kind();
}

int Cash::chequeItemCount()
{
    return receipt_->itemCount();
}

bool Cash::hasNonCashPayment() const
{
    return receipt_->hasNonCashPayment();
}

PaymentSet Cash::activePaymentSet() const
{
    return receipt_->activePaymentSet();
}

// Connects the window to the engine and fills it from the settings read so far. Settings such as
// the footer flags, the font size and the idle time are copied into the window at this moment, so
// start-up has to be through with them. Calling it twice would double the connections between the
// long-lived objects below, and one write error would then reach its slot twice.
void Cash::attachMainWidget(CashControllerWindow *mainWidget)
{
    // A window that is not a CashWindow leaves mainWidget_ null. The method then ends before any
    // connection is made, including those that report write errors.
    mainWidget_ = dynamic_cast<CashWindow *>(mainWidget);
    if (!mainWidget_)
        return;
    CashWindow *w = mainWidget_;
    // chequeSelection_ is created in connectAtStartUp under Wiring::ChequeSelection. If the window
    // is attached before that step, it is given no selection model.
    w->setChequeModels(chequeProxyModel_, chequeSelection_, headerMapper_, footerMapper_, userMapper_);
    w->setChequeFooterVisible(chequeFooterShow_, chequeMoveFooterUp_);
    w->setChequeVerticalHeaderVisible(chequeLinesNumShow_);
    w->setReferenceFooterVisible(refFooterShow_, refMoveFooterUp_);
    w->setRefVerticalHeaderVisible(refLinesNumShow_);
    w->setReferenceModel(referenceModel_, referenceProxyModel_);
    w->setReferenceEnable(refEnable_);
    w->setRestrictionInputEnabled(cancelRestriction_);
    w->setRestrictionAuthCodes(userStorage);
    w->setChequeFontSize(chequeFontSize_);
    // The loop index serves both as the payment's number and as the key to its name, so the refund
    // list runs from 0 to paymentTypeCount() - 1 in the order of the payment types.
    for (int i = 0; i < paymentTypeCount(); ++i)
        w->addRefundPayment(i, paymentTypeName(i));

    w->setChequeEditValidateInput(validateChequeInput_);
    // The receipt's discount code patterns go to two entry fields. The cheque entry also accepts
    // tobacco and product marks, added next, while the document chooser gets the discount patterns
    // alone.
    const QSet<QString> patterns = receipt_->discountCodePatterns();
    w->setChequeEditValidatorPattern(patterns);
    w->addChequeEditValidatorPattern(tobaccoMarkPatternExpression());
    w->addChequeEditValidatorPattern(productMarkPatternExpression());
    w->setDocChooserValidatorPattern(patterns);

    // The view is filled before the window's signals are connected, so signals the window sends
    // during this refresh don't reach the slots connected below.
    refreshChequeView();

    connect(w, &CashWindow::signalProductSelected, this, &Cash::slotFavoriteProduct);
    connect(w, &CashWindow::signalSalePriceSelected, this, &Cash::slotSetSalePrice);
    connect(w, &CashWindow::setProductPrice, this, &Cash::setSaleReturnPrice);
    connect(w, &CashWindow::signalAddChequeItem, this, &Cash::slotAddChequeItem);

    // The printer's progress and texts go straight to the window without passing through Cash.
    // setErrMessage has a second receiver from start-up, slotFiscalPrinterError, so an error text
    // both appears in the status line and is handled by the engine.
    connect(&fiscalPrinter_, &FiscalPrinter::setRange, w, &CashWindow::setProgressRange);
    connect(&fiscalPrinter_, &FiscalPrinter::setValue, w, &CashWindow::setProgressValue);
    connect(&fiscalPrinter_, &FiscalPrinter::setErrMessage, w, &CashWindow::setStatusTopText);
    connect(&fiscalPrinter_, &FiscalPrinter::setModeMessage, w, &CashWindow::setStatusBottomText);

    w->setIdleTimeout(inactivityInterval_);
    connect(w, &CashWindow::signalAnswerReady, this, &Cash::slotPayWidgetFinished);
    // Whether there are card terminals is asked at this moment, so they must have been read in
    // before the window is attached for the item to be offered.
    w->addTerminalFunctionsItem(!cardPayment_.isEmpty());

    connect(w, &CashWindow::signalStartFiscalDatesReport, this, &Cash::startPrintFiscalReport);
    connect(w, &CashWindow::signalCustomerAddress, this, &Cash::slotSetCustomerAddress);
    connect(w, &CashWindow::signalGiftCardCommited, this, &Cash::slotSetGiftCard);
    connect(w, &CashWindow::getWeight, this, &Cash::getWeightFromWeightMachine);
    connect(w, &CashWindow::signalStartSupra, this, &Cash::slotStartSupra);

    w->setDocumentQuery(&docQuery_);
    // The document query and the window need each other: the window gets the query to call, and
    // the query gets the window as its view.
    docQuery_.attachView(w);
    // The disk space is checked here because its message needs a window to appear in.
    if (!spaceChecker_.check())
        showNoSpaceMessage();
    close_.showHeldMessage();

    // Documents, document numbers, the receipt and the shift report failed writes to one slot.
    // These connections wait for the window, so a failure signalled earlier doesn't arrive there;
    // the printer's own signalWriteError is connected in connectAtStartUp instead.
    connect(&docStorage_, &DocumentStorage::signalWriteError, this, &Cash::slotWriteErrorMessage);
    connect(&docNumber_, &ShiftDocNumber::signalWriteError, this, &Cash::slotWriteErrorMessage);
    connect(receipt_, &Receipt::signalWriteError, this, &Cash::slotWriteErrorMessage);
    connect(&shift_, &Shift::signalWriteError, this, &Cash::slotWriteErrorMessage);

    moduleHooks_.connectWindow(*w);

    w->loadChequeCatalog(&pictureStore_, &catalogue_);
    showDataStatus();
    w->setStatusToolTip(QStringLiteral("Сообщений от кассового сервера не было."));
}

// Shows a message that also stops what the printer was doing: running printer work is abandoned,
// the mode guard goes back to passive and the waiting tasks are cleared before the text appears.
// For a message that must leave the printer's work alone, use showRefusal.
void Cash::showMessage(const QString &text)
{
    PrinterRun::abandonAll(fiscalPrinter_);
    logMessage(kGuardCategory, LOG_INFO, text, QStringLiteral("Cash::showMessage"));
    modeGuard_.setPassive();
    fiscalPrinter_.clearTasks();
    showRefusal(QStringLiteral("Внимание"), text);
    // Before the window is attached a message only resets the printer state.
    if (hasWindow() && text.contains(QStringLiteral("Накопление"))) {
        // The branch is chosen by a word in the message text, and the comparison respects case: a
        // text with "Накопление" ends the sale return, closes the payment screen and clears the
        // cashier from the receipt, while one with "накопление" does not. Rewording such a message
        // therefore changes behaviour as well as what the cashier reads.
        sale_.setSaleReturnMode(false);
        sale_.clearInfoText();
        refreshHeaderView();
        window().closeChequeFinished();
        clearEntryLine();
        // With cash number 5 the customer display shows "КАССА 5", centred.
        showCustomerDisplayText(QStringLiteral("КАССА %1").arg(sale_.cashNumber()), true);
        receipt_->clearCashier();
    }
}

void Cash::clearEntryLine() { registration_.clearEntryLine(); }

// A notice with a single way on: button 1 is hidden and button 2 is shown with the label
// "Продолжить". No handler is given, so the caller learns nothing of when it is dismissed.
void Cash::showRefusal(const QString &title, const QString &text)
{
    showMessageBox(title, text, 2, {{1, false}, {2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}});
}

// Sets up the listed buttons and then shows the text. A button that is not listed is not touched
// here, so a caller that needs one hidden has to list it with visible set to false, as showRefusal
// does with button 1.
void Cash::showMessageBox(const QString &title, const QString &text, int mask,
                          std::initializer_list<MessageButton> buttons, CashWindow::MessageHandler handler)
{
    CashWindow &w = window();
    for (const MessageButton &button : buttons)
        w.setMsgButton(button.number, button.visible, button.key, button.label);
    // The handler is moved, so it belongs to the window from here on and must not be used again in
    // this method.
    w.setMsgMessage(title, text, mask, std::move(handler));
}

void Cash::showStandardMessage(const QString &title, const QString &text)
{
    showRefusal(title, text);
}

// Stops the exchange first and then asks Qt to leave the event loop. quit() returns at once and
// the loop ends later, so the code after a call to this method still runs; that is how the channel
// handlers can still return their answer. The result is always 0.
int Cash::closeApplication()
{
    exchange_.stop();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Application exit"), QStringLiteral("Cash::closeApplication"));
    QCoreApplication::quit();
    return 0;
}

// --- the interprocess channel ---

bool Cash::ipcCloseApplication(const QByteArray &)
{
    // The answer can still be returned because closeApplication only requests the exit.
    closeApplication();
    return true;
}

bool Cash::ipcSyncPrinterClock(const QByteArray &)
{
    // Kept as built: answered done whatever the clock setting did.
    slotSyncFiscalPrinterTime();
    return true;
}

bool Cash::ipcTimeSyncWarning(const QByteArray &)
{
    // With no window attached the warning is dropped, yet the command is answered as done, so the
    // sender can't tell whether the cashier saw it.
    if (hasWindow())
        window().setMsgMessage(QStringLiteral("Внимание"),
                               QStringLiteral("Ошибка при выполнении синхронизации времени. Слишком большая разница по "
                                              "времени. Обратитесь к обслуживающему персоналу"),
                               0, nullptr);
    return true;
}

// Incoming command 5 is turned into an outgoing PeerCloseCash command. The desk closes itself only
// if the channel accepted that command; otherwise the sender gets false.
bool Cash::ipcCloseViaPeer(const QByteArray &) { return sendPeerCommand(InterProcessChannel::PeerCloseCash, QByteArray()); }

// Hands a command to the peer process and, once it is accepted, closes the desk. On refusal the
// desk keeps running and the caller gets false, so a failed restart, reboot or shutdown request
// doesn't leave the shop without a till.
bool Cash::sendPeerCommand(quint16 command, const QByteArray &payload)
{
    if (!ipcChannel_.processCommand(command, payload))
        return false;
    closeApplication();
    return true;
}

bool Cash::requestApplicationRestart() { return sendPeerCommand(InterProcessChannel::PeerRestart, QByteArray()); }

bool Cash::requestComputerReboot() { return sendPeerCommand(InterProcessChannel::PeerReboot, QByteArray()); }

bool Cash::requestComputerShutdown() { return sendPeerCommand(InterProcessChannel::PeerShutdown, QByteArray()); }

// Unlike the requests above, this one goes through dataActivation_ and not through
// sendPeerCommand, so Cash does not close the application here.
bool Cash::requestUpdateFromPeer(const QString &updaterPath)
{
    return dataActivation_.requestUpdateFromPeer(updaterPath);
}

// Shows one line and leaves the second empty. Centring needs the display's width; if
// displayState() gives 0 or less, the text is passed on as it is.
void Cash::showCustomerDisplayText(const QString &text, bool centred)
{
    QString line = text;
    const int width = lineDisplay_.displayState();
    if (centred && width > 0) {
        if (line.size() < width)
            line = line.rightJustified((width + line.size()) / 2, QLatin1Char(' '));
        else
            line.truncate(width);
    }
    lineDisplay_.showLines(line, QString());
}

void Cash::slotSetCanAddProducts(bool canAdd)
{
    registration_.setCanAddProducts(canAdd);
}

void Cash::slotZreportSent(const QString &, int) {}

// Collects a snapshot for the cash control at the moment of the call. Two numberings go into it
// side by side: the desk's own document number from docNumber_ and the next number of the fiscal
// printer. The copy doesn't follow later changes, so build a new one for each event.
CashControl::Context Cash::cashControlContext() const
{
    CashControl::Context c;
    c.cashierNumber = quint32(sale_.operatorKey());
    c.cashierName = sale_.cashier().cashier().name;
    c.ownNumber = docNumber_.value();
    c.fiscalNumber = nextFiscalDocNumber();
    c.itemCount = receipt_->itemCount();
    return c;
}

unsigned Cash::nextFiscalDocNumber() const
{
    return unsigned(fiscalPrinter_.nextDocumentNumber());
}

void Cash::enableScanner()
{
    scanner_.enable();
}

void Cash::disableScanner()
{
    scanner_.disable();
}

void Cash::resetEmptyReceiptView()
{
    resetSaleReturnModeIfEmpty();
}

void Cash::clearCashTotalsCache()
{
    printerStatus_.cashTotals().clearReadFlags();
}

void Cash::startLoyaltyCardRequests() { loyaltySteps_.startLoyaltyCardRequests(); }

void Cash::prepareCashOut() { shiftReports_.prepareCashOut(); }

void Cash::prepareReports() { shiftReports_.prepareReports(); }

bool Cash::processXreport() { return shiftReports_.processXreport(); }

bool Cash::processZreport() { return shiftReports_.processZreport(); }

void Cash::processZreportDone() { shiftReports_.processZreportDone(); }

bool Cash::fetchTaxPassword() const { return shiftReports_.fetchTaxPassword(); }

bool Cash::printShiftSummarySlip(int documentNumber) { return shiftReports_.printShiftSummarySlip(documentNumber); }

bool Cash::printCashSlipHeader(int documentNumber) { return shiftReports_.printCashSlipHeader(documentNumber); }

void Cash::finishReference() {}

bool Cash::checkFiscalReportAllowed() { return shiftReports_.checkFiscalReportAllowed(); }

// Asks cardSession_ and writes the answer to the debug log at every call, so calling it in a tight
// loop would flood the log.
bool Cash::isCardPaymentInProcess()
{
    const bool running = cardSession_.cardOperationRuns();
    logMessage(kCategory, LOG_DEBG, running ? QStringLiteral("payment inProcess") : QStringLiteral("payment NOT inProcess"),
               QStringLiteral("Cash::isCardPaymentInProcess"));
    return running;
}

// A model reset invalidates the mapper's current index, so refreshing the model alone would leave
// the mapped widgets without a row. toLast() selects the last row again and refills them; the
// order of the two calls matters.
void Cash::refreshHeaderView()
{
    chequeHeaderModel_->reset();
    headerMapper_->toLast();
}

void Cash::refreshUserView()
{
    chequeUserModel_->reset();
    // As with the header, the mapper has to be given a row again after the model was reset.
    userMapper_->toLast();
}

void Cash::resetSaleReturnModeIfEmpty() { login_.resetSaleReturnModeIfEmpty(); }

void Cash::finishModuleReceipt(bool ok)
{
    moduleHooks_.endReceipt(ok);
}

void Cash::attachLoyaltyWidget(QWidget *widget)
{
    // A widget of another class reaches loyalty_ as null. Unlike the Arifmetika and Manzana
    // widgets, this one is not also kept in Cash.
    loyalty_.setWidget(qobject_cast<loyalty::MainWidget *>(widget));
}

// --- login and rights ---

QString Cash::operationName(int operation) { return Login::operationName(operation); }
// Asks whether the operator has any rights at all; whether a certain operation is permitted is for
// checkOperationRights.
bool Cash::hasOperatorRights() { return sale_.rights() != 0; }
bool Cash::checkOperationRights(int operation) { return login_.checkOperationRights(operation); }
bool Cash::checkNoOpenDocument(int operation) { return login_.checkNoOpenDocument(operation); }
bool Cash::checkReceiptCashier() { return login_.checkReceiptCashier(); }
void Cash::restoreReceiptCashier() { login_.restoreReceiptCashier(); }
void Cash::endCorrectionMode() { login_.endCorrectionMode(); }
void Cash::restoreShiftCashier() { login_.restoreShiftCashier(); }
bool Cash::openTerminalFunctions(int operation) { return payment_.openTerminalFunctions(operation); }
bool Cash::tryScannerLogin(const QString &code) { return login_.tryScannerLogin(code); }
bool Cash::tryManualLogin(const QString &code) { return login_.tryManualLogin(code); }
void Cash::externalAuth(const QString &argument)
{
    // The entry calls this right after init: the users table start-up is
    // activating must be in place before the code is looked up.
    dataActivation_.waitForUsersActivation();
    login_.externalAuth(argument);
}
void Cash::showExternalAuthErrorMessage() { login_.showExternalAuthErrorMessage(); }
void Cash::logIn(const CashierRecord &cashier) { login_.logIn(cashier); }
void Cash::reportLoginToCashControl() { login_.reportLoginToCashControl(); }
void Cash::logOut() { login_.logOut(); }

// --- data activation ---

void Cash::slotDataLoaded(const QString &filename, int dataType) { dataActivation_.slotDataLoaded(filename, dataType); }
void Cash::activateUpdatedData() { dataActivation_.activateUpdatedData(); }
void Cash::dataParsingStart(const QString &filename, int dataType)
{
    dataActivation_.dataParsingStart(filename, dataType);
}
void Cash::slotDataParsingFinished() { dataActivation_.slotDataParsingFinished(); }
void Cash::slotActivateData(int dataType) { dataActivation_.slotActivateData(dataType); }
void Cash::dataActivationStart(int dataType) { dataActivation_.dataActivationStart(dataType); }
void Cash::slotDataActivationFinished() { dataActivation_.slotDataActivationFinished(); }
// Called when the window is attached and again from login's third callback.
void Cash::showDataStatus() { dataActivation_.showDataStatus(); }
void Cash::slotNotifyReceived() { dataActivation_.slotNotifyReceived(); }

// --- registration road ---

void Cash::slotScanner() { registration_.slotScanner(); }
bool Cash::dispatchCode(const QString &code) { return registration_.dispatchCode(code); }
bool Cash::enterDiscountCard(const QString &code) { return registration_.enterDiscountCard(code); }
// Reached from two signals, the window's signalAddChequeItem and the receipt's signal of the same
// name. It goes straight to registration_ and not through itemQueue_, unlike the codes
// registration hands to its queue callback.
void Cash::slotAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress)
{
    registration_.slotAddChequeItem(code, quantity, inProgress);
}
// The scales' weightReceived signal is connected to this method as well, so a weight that comes
// from the machine takes the same path as a quantity entered by hand.
void Cash::manualQuantity(const Quantity &quantity) { registration_.manualQuantity(quantity); }
void Cash::slotFavoriteProduct(const QString &code) { registration_.slotFavoriteProduct(code); }
bool Cash::setFavoritesGroup(quint8 group) { return registration_.setFavoritesGroup(group); }
void Cash::slotSetSalePrice(int index) { registration_.slotSetSalePrice(index); }
void Cash::initReference() { registration_.initReference(); }
void Cash::referenceSearch(const QString &text) { registration_.referenceSearch(text); }
void Cash::getWeightFromWeightMachine() { registration_.getWeightFromWeightMachine(); }
// currentRowChanged sends the new and the previous index; this slot takes just the new one. The
// selection works on chequeProxyModel_, so the index is a row of the proxy, which can differ from
// the row of the item in the source model.
void Cash::slotChequeIndexChanged(const QModelIndex &index) { registration_.slotChequeIndexChanged(index); }
void Cash::repeatSelectedItem() { registration_.repeatSelectedItem(); }
bool Cash::canRegisterProduct(bool checkLoyalty, bool silent)
{
    return registration_.canRegisterProduct(checkLoyalty, silent);
}
bool Cash::preRegisterChecks() { return registration_.preRegisterChecks(); }
bool Cash::productCode(const QString &code, const Currency &price, bool fromScanner)
{
    return registration_.productCode(code, price, fromScanner);
}
// The shorter forms don't fill in a price or a scanner flag here. They call registration_'s
// matching overloads, so the defaults are decided in one place and a change to them belongs there.
bool Cash::productCode(const QString &code, const Currency &price) { return registration_.productCode(code, price); }
bool Cash::productCode(const QString &code) { return registration_.productCode(code); }
bool Cash::productNotFound(const QString &code, bool reportAsCode)
{
    return registration_.productNotFound(code, reportAsCode);
}
bool Cash::askAlcoholMark(const GoodsRecord &goods) { return registration_.askAlcoholMark(goods); }
bool Cash::canTakeQueuedCode() const { return registration_.canTakeQueuedCode(); }
bool Cash::warnReceiptOverflow() { return registration_.warnReceiptOverflow(); }
void Cash::preRegisterChequeItem(const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                                 int operation, bool manualQty)
{
    registration_.preRegisterChequeItem(code, product, quantity, operation, manualQty);
}
void Cash::registerChequeItem(bool answer, const QString &exciseMark)
{
    registration_.registerChequeItem(answer, exciseMark);
}
void Cash::registerChequeItem(bool answer) { registration_.registerChequeItem(answer); }
void Cash::tryRegisterChequeItem() { registration_.tryRegisterChequeItem(); }
void Cash::chequeItemRegistered() { registration_.chequeItemRegistered(); }
void Cash::notifyCashControlItem() { registration_.notifyCashControlItem(); }
void Cash::refreshChequeView() { registration_.refreshChequeView(); }
void Cash::rollbackProductSuite() { registration_.rollbackProductSuite(); }
void Cash::showReceiptCheckRefusal() { registration_.showReceiptCheckRefusal(); }
void Cash::slotRestrictionAnswer(bool answer, const QString &exciseMark)
{
    registration_.slotRestrictionAnswer(answer, exciseMark);
}
void Cash::slotAgeApproved() { registration_.slotAgeApproved(); }
void Cash::slotMAXAgeVerifyRequest(const QString &id) { registration_.slotMAXAgeVerifyRequest(id); }
// The reply arrives as a signal from exchange_, separately from the request above, so the two are
// not one blocking call.
void Cash::slotMAXAgeVerifyResponce(bool verified) { registration_.slotMAXAgeVerifyResponce(verified); }
void Cash::setSaleReturnPrice(const Currency &price) { registration_.setSaleReturnPrice(price); }
void Cash::showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                       const CashCurrency &linePrice)
{
    registration_.showRegisteredItemOnDisplay(product, quantity, linePrice);
}
void Cash::journalChequeItem() { registration_.journalChequeItem(); }
void Cash::offerPromoCards() { registration_.offerPromoCards(); }
void Cash::answerPromoCardOffer(bool accepted) { registration_.answerPromoCardOffer(accepted); }
// The two-line form is laid out by registration_, whereas showCustomerDisplayText centres its
// single line itself.
void Cash::showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred)
{
    registration_.showCustomerDisplayLines(line1, line2, centred);
}
void Cash::showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity)
{
    registration_.showProductInfo(goods, quantity);
}
// Called when exchange_ delivers the answer about locking the alcohol mark, so it can come some
// time after the mark was entered.
void Cash::slotSetAlcoholMarkLocked(bool locked, const QString &error)
{
    registration_.slotSetAlcoholMarkLocked(locked, error);
}
void Cash::finishKKTMarkCheck(int errors) { registration_.finishKKTMarkCheck(errors); }
void Cash::askMarkedPriceExit(bool accepted) { registration_.askMarkedPriceExit(accepted); }
void Cash::finishMarkCheckRejected(bool accepted) { registration_.finishMarkCheckRejected(accepted); }
void Cash::finishMarkAccept(int errors) { registration_.finishMarkAccept(errors); }
void Cash::slotTobaccoMarkEntered(const QString &mark) { registration_.slotTobaccoMarkEntered(mark); }
void Cash::slotProductMarkEntered(const QString &mark) { registration_.slotProductMarkEntered(mark); }
// This is the form connected to exchange_'s answer about the product mark; the form without a text
// serves callers that have no error to report.
void Cash::slotProductMarkChecked(bool result, const QString &error)
{
    registration_.slotProductMarkChecked(result, error);
}
void Cash::slotProductMarkChecked(bool result) { registration_.slotProductMarkChecked(result); }

// --- payment, card operations and returns ---

void Cash::refreshCloseChequeTotals() { payment_.refreshCloseChequeTotals(); }
void Cash::resetPaymentEntry(const QString &text) { payment_.resetPaymentEntry(text); }
void Cash::prepareReceiptProcessing(const PaymentSet &payments) { payment_.prepareReceiptProcessing(payments); }
void Cash::recProcessingMessageExit(bool accepted) { payment_.recProcessingMessageExit(accepted); }
void Cash::testCardpayment(const PaymentSet &payments) { payment_.testCardpayment(payments); }
// Runs on the card engine's signalProcesFinished, the way back into payment_ after a terminal
// operation was started.
void Cash::slotCardPaymentFinished() { payment_.slotCardPaymentFinished(); }
void Cash::dispatchCardPayOperation() { payment_.dispatchCardPayOperation(); }
void Cash::finishCardPayment() { payment_.finishCardPayment(); }
void Cash::startPrintCardSlip() { payment_.startPrintCardSlip(); }
void Cash::slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    payment_.slotPayWidgetFinished(item, text, sign);
}
// Slips belong to the card session and not to payment_, so this forward leads there. The session's
// own printer run calls CardSession::finishPrintNonFiscalDoc directly, so code added here would be
// skipped when that run ends.
void Cash::finishPrintNonFiscalDoc(int errors) { cardSession_.finishPrintNonFiscalDoc(errors); }
void Cash::slotApprovedOperation(int amount) { payment_.slotApprovedOperation(amount); }
bool Cash::slotSetExtScreen(const ScrnParams &params) { return payment_.slotSetExtScreen(params); }
void Cash::slotHideExtScreen() { payment_.slotHideExtScreen(); }
bool Cash::processCardRefund(int paymentType) { return payment_.processCardRefund(paymentType); }
void Cash::finishCardRefund() { payment_.finishCardRefund(); }
bool Cash::printSaleReturn(bool byCard) { return payment_.printSaleReturn(byCard); }
// The display of a return's total is part of close_, next to the total and the change of a sale,
// although it is grouped with the payments here.
void Cash::showSaleReturnTotalOnDisplay(const PaymentSet &payments) { close_.showSaleReturnTotalOnDisplay(payments); }
void Cash::slotLoadDocument(DocFacility::DocOperation operation) { payment_.slotLoadDocument(operation); }
void Cash::toggleSaleRet() { payment_.toggleSaleRet(); }
void Cash::toggleCorrection() { payment_.toggleCorrection(); }
bool Cash::prepareServiceRetClose() { return payment_.prepareServiceRetClose(); }
void Cash::finishPrepareServiceRetClose(int errors) { payment_.finishPrepareServiceRetClose(errors); }
void Cash::finishPrepareSaleRetClose(int errors) { payment_.finishPrepareSaleRetClose(errors); }
void Cash::finishCorrectionCheque(int errors) { payment_.finishCorrectionCheque(errors); }

// --- receipt close and void ---

bool Cash::canChequeClose() { return close_.canChequeClose(); }
bool Cash::askSkipPaperCheque() { return close_.askSkipPaperCheque(); }
void Cash::toggleGoodsCheque() { close_.toggleGoodsCheque(); }
void Cash::showTotalOnCustomerDisplay() { close_.showTotalOnCustomerDisplay(); }
void Cash::showChangeOnCustomerDisplay(const PaymentSet &payments) { close_.showChangeOnCustomerDisplay(payments); }
void Cash::preProcessCloseCheque(const PaymentSet &payments) { close_.preProcessCloseCheque(payments); }
void Cash::processCloseCheque(const PaymentSet &payments) { close_.processCloseCheque(payments); }
void Cash::finishCloseCheque(int errors) { close_.finishCloseCheque(errors); }
// Called by the fiscal printer's signal of the same name, as are cancelReceiptDone and
// printZreportDone. These steps go on when the printer reports the end, not when the command was
// given.
void Cash::endReceiptDone() { close_.endReceiptDone(); }
void Cash::processingRecEnd() { close_.processingRecEnd(); }
void Cash::reportReceiptMarks(bool afterVoid) { close_.reportReceiptMarks(afterVoid); }
void Cash::slotSetCustomerAddress(const QString &address) { close_.slotSetCustomerAddress(address); }
void Cash::cancelReceiptDone() { close_.cancelReceiptDone(); }
// Here the printer itself reports a void through signalAutoVoid, without the desk having called
// this method.
void Cash::slotReceiptAutoVoid() { close_.slotReceiptAutoVoid(); }
void Cash::slotAnnulationFiscalError(const QString &message) { close_.slotAnnulationFiscalError(message); }
// Passes the error number on together with the text. The choice between the two overloads is made
// by the caller, and close_ has one for each.
void Cash::slotAnnulationFiscalError(const QString &message, int error)
{
    close_.slotAnnulationFiscalError(message, error);
}
void Cash::finishChequeVoid(int errors) { close_.finishChequeVoid(errors); }
void Cash::slotClearCheque(int error) { close_.slotClearCheque(error); }

// --- shift, printer status and reports ---

bool Cash::checkShiftBeforeReceipt(bool *zRecommendedOut)
{
    return printerStatus_.checkShiftBeforeReceipt(zRecommendedOut);
}
void Cash::showZReportRequiredMessage() { printerStatus_.showZReportRequiredMessage(); }
// shift_ calls this through the callback given in the constructor, which drops the bool result. A
// refusal is therefore not seen by shift_, only by callers that use this method directly.
bool Cash::onStartNewShift(const QString &shiftId) { return shiftReports_.onStartNewShift(shiftId); }
void Cash::queryPrinterStatus() { printerStatus_.queryPrinterStatus(); }
void Cash::slotPrinterStatusReceived(int code) { printerStatus_.slotPrinterStatusReceived(code); }
void Cash::showPrinterNotReadyMessage(const QString &text) { printerStatus_.showPrinterNotReadyMessage(text); }
void Cash::showFiscalNotReadyMessage() { printerStatus_.showFiscalNotReadyMessage(); }
bool Cash::validateDocNumber(bool repair) { return printerStatus_.validateDocNumber(repair); }
// There are two ways in: the interprocess command for the clock, and exchange_'s time signal if
// Wiring::ClockSync was connected. Neither uses the result.
bool Cash::slotSyncFiscalPrinterTime() { return printerStatus_.slotSyncFiscalPrinterTime(); }
void Cash::printZreportDone() { shiftReports_.printZreportDone(); }
void Cash::finishPrepareReports(int errors) { shiftReports_.finishPrepareReports(errors); }
void Cash::finishGetFiscalRange(int errors) { shiftReports_.finishGetFiscalRange(errors); }
bool Cash::startPrintFiscalReport(const QDate &from, const QDate &to)
{
    // The window's signalStartFiscalDatesReport arrives here with the two dates. A signal
    // connection discards the returned bool, so the window isn't told through it whether the
    // report has started.
    return shiftReports_.startPrintFiscalReport(from, to);
}
void Cash::finishFiscalReport(int errors) { shiftReports_.finishFiscalReport(errors); }
void Cash::finishXreport(int errors) { shiftReports_.finishXreport(errors); }
void Cash::finishZreport(int errors) { shiftReports_.finishZreport(errors); }
void Cash::finishPrepareCashOut(int errors) { shiftReports_.finishPrepareCashOut(errors); }
void Cash::finishCashIn(int errors) { shiftReports_.finishCashIn(errors); }
void Cash::finishCashOut(int errors) { shiftReports_.finishCashOut(errors); }
void Cash::fillReportPayments(ReportDocument *report) { shiftReports_.fillReportPayments(report); }

// --- start-up ---

bool Cash::init(const QString &firstFile, const QString &secondFile, const QString &thirdFile)
{
    // settings_ holds the callback to connectAtStartUp, so the signal groups are connected at its
    // request and not by this method.
    return settings_.init(firstFile, secondFile, thirdFile);
}

// Connects one group of signals for settings_, so a device or module can be wired separately from
// the others. Apart from the cheque selection, no case checks whether it has run before: asking
// for a group twice would connect it twice, and its slots would then run twice per signal. The
// switch has no default, which lets a compiler warn when a new Wiring value is not handled.
void Cash::connectAtStartUp(SettingsReader::Wiring what)
{
    using Wiring = SettingsReader::Wiring;
    switch (what) {
    case Wiring::FiscalPrinter:
        // Passing this as the context ties the connection to Cash: Qt drops it when Cash is
        // destroyed, so the lambda isn't called on a dead object.
        connect(&fiscalPrinter_, &FiscalPrinter::setPrinterNotReadyMsg, this,
                [this](const QString &text) { printerStatus_.showPrinterNotReadyMessage(text); });
        connect(&fiscalPrinter_, &FiscalPrinter::cancelReceiptDone, this, &Cash::cancelReceiptDone);
        connect(&fiscalPrinter_, &FiscalPrinter::endReceiptDone, this, &Cash::endReceiptDone);
        connect(&fiscalPrinter_, &FiscalPrinter::printZreportDone, this, &Cash::printZreportDone);
        connect(&fiscalPrinter_, &FiscalPrinter::signalAutoVoid, this, &Cash::slotReceiptAutoVoid);
        connect(&fiscalPrinter_, &FiscalPrinter::setErrMessage, this, &Cash::slotFiscalPrinterError);
        // The printer's critical error is first passed on as a signal of Cash itself and then
        // handled by the connection on the next line. Other objects can listen to the signal of
        // Cash without knowing the printer.
        connect(&fiscalPrinter_, &FiscalPrinter::signalCriticalError, this, &Cash::signalFiscalPrinterCriticalError);
        connect(this, &Cash::signalFiscalPrinterCriticalError, this, &Cash::slotFiscalPrinterCriticalError);
        // The printer decides through this signal whether products may be added; the slot hands
        // the flag to registration_.
        connect(&fiscalPrinter_, &FiscalPrinter::signalCanAddProductsToCheque, this, &Cash::slotSetCanAddProducts);
        connect(&fiscalPrinter_, &FiscalPrinter::signalShowMessage, this, &Cash::slotShowMessageAfterPaperRupture);
        connect(&fiscalPrinter_, &FiscalPrinter::signalWriteError, this, &Cash::slotWriteErrorMessage);
        break;
    case Wiring::Scanner:
        // The slot takes no code from the signal; registration_ has its own reference to scanner_.
        connect(&scanner_, &Scanner::signalNewScan, this, &Cash::slotScanner);
        break;
    case Wiring::Scales:
        connect(&weightMachine_, &WeightMachine::weightReceived, this, &Cash::manualQuantity);
        break;
    case Wiring::CardPayment:
        connect(&cardPayment_, &CardPayment::signalShowScreen, this, &Cash::slotSetExtScreen);
        connect(&cardPayment_, &CardPayment::signalHideScreen, this, &Cash::slotHideExtScreen);
        connect(&cardPayment_, &CardPayment::signalProcesFinished, this, &Cash::slotCardPaymentFinished);
        // Slip printing and the end of the operation are separate signals of the card engine,
        // handled by separate methods of payment_.
        connect(&cardPayment_, &CardPayment::startSlipPrint, this, &Cash::startPrintCardSlip);
        connect(&cardPayment_, &CardPayment::signalApprovedOperation, this, &Cash::slotApprovedOperation);
        break;
    case Wiring::Receipt:
        connect(receipt_, &Receipt::signalShowMessage, this, &Cash::slotShowMessage);
        connect(receipt_, &Receipt::signalAddChequeItem, this, &Cash::slotAddChequeItem);
        break;
    case Wiring::ChequeSelection:
        // The selection model is created once, and a repeated request leaves it and its connection
        // in place. A second one would split the state, as registration_ and the window must share
        // the same current row.
        if (!chequeSelection_) {
            // It is built on the proxy model because Qt requires a view and its selection model to
            // work on the same model, and the window is given chequeProxyModel_.
            chequeSelection_ = new QItemSelectionModel(chequeProxyModel_, this);
            connect(chequeSelection_, &QItemSelectionModel::currentRowChanged, this, &Cash::slotChequeIndexChanged);
            registration_.setChequeSelection(chequeSelection_);
        }
        break;
    case Wiring::Exchange:
        connect(&exchange_, &exchange::Module::signalDataDownloaded, this, &Cash::slotDataLoaded);
        connect(&exchange_, &exchange::Module::signalAlcoholMarkLockReceived, this, &Cash::slotSetAlcoholMarkLocked);
        connect(&exchange_, &exchange::Module::signalNotifyReceived, this, &Cash::slotNotifyReceived);
        // slotProductMarkChecked is overloaded, so its plain address would be ambiguous and the
        // connection wouldn't compile. qOverload picks the form with the error text.
        connect(&exchange_, &exchange::Module::signalProductMarkLockReceived, this,
                qOverload<bool, const QString &>(&Cash::slotProductMarkChecked));
        connect(&exchange_, &exchange::Module::signalMAXAgeVeridicationReceived, this,
                &Cash::slotMAXAgeVerifyResponce);
        break;
    case Wiring::ClockSync:
        // This exchange signal has its own group, so the exchange can be connected without the
        // printer's clock following the synchronised time.
        connect(&exchange_, &exchange::Module::signalDateTimeSynchronized, this, &Cash::slotSyncFiscalPrinterTime);
        break;
    case Wiring::DocumentStore:
        connect(&docStorage_, &DocumentStorage::signalZreportSent, this, &Cash::slotZreportSent);
        break;
    case Wiring::DocumentSearch:
        connect(&docQuery_, &DocQueryController::signalLoadDocumentReady, this, &Cash::slotLoadDocument);
        break;
    case Wiring::DocumentServer:
        // A certain and a probable loss of the document server are two signals with two slots, so
        // the desk can react to them differently.
        connect(&docQuery_, &DocQueryController::signalNoConnectionToMongo, this, &Cash::slotNoConnectionToMongo);
        connect(&docQuery_, &DocQueryController::signalProbablyNoConnectionToMongo, this,
                &Cash::slotProbablyNoConnectionToMongo);
        break;
    }
}

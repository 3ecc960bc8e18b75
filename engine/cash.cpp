#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"
#include "engine/cashitemqueue.h"
#include "engine/cashwindow.h"
#include "fiscal/atol/fp_atol.h"
#include "fiscal/escpos/fiscal.h"
#include "fiscal/mercury/fp_mercury.h"
#include "fiscal/pirit/fp_pirit.h"
#include "fiscal/posprint/fp_posprint.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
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
const QString kGuardCategory = QStringLiteral("CashModeGuard");
} // namespace

Cash::Cash(QObject *parent)
    : QObject(parent), shift_([this](const QString &shiftId) { onStartNewShift(shiftId); }), ipcChannel_(this)
{
    dataActivationWatcher_ = new QFutureWatcher<void>(this);
    dataParsingWatcher_ = new QFutureWatcher<void>(this);

    itemQueue_ = new CashItemQueue(this);
    chequeItemModel_ = new ChequeItemModel(this);
    chequeProxyModel_ = new ChequeProxyModel(this);
    chequeHeaderModel_ = new ChequeHeaderModel(this);
    chequeUserModel_ = new ChequeUserModel(this);
    headerMapper_ = new QDataWidgetMapper(this);
    footerMapper_ = new QDataWidgetMapper(this);
    footerMapper_->setOrientation(Qt::Horizontal);
    userMapper_ = new QDataWidgetMapper(this);
    referenceProxyModel_ = new ReferenceProxyModel(this);
    referenceModel_ = new ReferenceModel(this);

    ipcChannel_.registerHandler(1, &Cash::closeApplicationHandler);

    // Drivers that live above the fiscal front, one line per driver library.
    fiscalPrinter_.setDriverCreator(QStringLiteral("ESCPOS"), [](bool debug, const QString &fiscal, const QString &own) {
        return static_cast<AbstractFiscal *>(new escpos::Fiscal(debug, fiscal, own));
    });
    fiscalPrinter_.setDriverCreator(QStringLiteral("MERCURY"), [this](bool debug, const QString &fiscal, const QString &) {
        auto *driver = new FP_Mercury(debug, fiscal);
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
    delete itemQueue_;
    delete userStorage;
    delete receipt_;
    delete catalogue_;
}

void Cash::setVerNumber(const QString &version)
{
    versionText_ = version;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current version number ") + version,
               QStringLiteral("Cash::setVerNumber"));
}

void Cash::setExecutableHash(const QString &hash)
{
    executableHash_ = hash;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current executableHash: %1").arg(hash),
               QStringLiteral("Cash::setExecutableHash"));
}

void Cash::setArifmetikaWidget(QWidget *widget)
{
    arifmetikaWidget_ = widget;
}

void Cash::setManzanaWidget(QWidget *widget)
{
    manzanaWidget_ = widget;
}

void Cash::setLoymaxWidget(QWidget *widget)
{
    loymaxWidget_ = widget;
}

void Cash::setSupraWidget(QWidget *widget)
{
    supraWidget_ = widget;
}

int Cash::chequeOperation() const
{
    if (correctionMode_ && saleReturnMode_)
        return 3;
    if (saleReturnMode_)
        return 2;
    return correctionMode_ ? 1 : 0;
}

int Cash::chequeKind() const
{
    const int type = receipt_ ? receipt_->receiptType() : 0;
    return (type >= 1 && type <= 3) ? 1 : type;
}

int Cash::chequeItemCount()
{
    return receipt_ ? receipt_->itemCount() : 0;
}

bool Cash::hasNonCashPayment() const
{
    return receipt_ && receipt_->hasNonCashPayment();
}

PaymentSet Cash::activePaymentSet() const
{
    return receipt_ ? receipt_->activePaymentSet() : PaymentSet();
}

void Cash::attachMainWidget(CashControllerWindow *mainWidget)
{
    mainWidget_ = dynamic_cast<CashWindow *>(mainWidget);
    if (!mainWidget_)
        return;
    CashWindow *w = mainWidget_;
    w->setChequeModels(chequeProxyModel_, chequeSelection_, headerMapper_, footerMapper_, userMapper_);
    w->setChequeViewOptions(chequeViewLinesNumShow_, chequeViewFooterShow_, chequeViewMoveFooterUp_, chequeFontSize_);
    w->setReferenceModels(referenceModel_, referenceProxyModel_, refEnable_, referenceViewLinesNumShow_,
                          referenceViewFooterShow_, referenceViewMoveFooterUp_);
    w->setRestrictionOptions(cancelRestriction_, userStorage);
    for (int i = 0; i < paymentTypeCount(); ++i)
        w->addPaymentType(i, paymentTypeName(i));

    w->setValidateChequeInput(validateChequeInput_);
    const QSet<QString> patterns = receipt_ ? receipt_->discountCodePatterns() : QSet<QString>();
    w->setChequeEditValidatorPattern(patterns);
    w->addChequeEditValidatorPattern(tobaccoMarkPatternExpression());
    w->addChequeEditValidatorPattern(productMarkPatternExpression());
    w->setDocumentChooserValidatorPattern(patterns);

    refreshChequeView();

    connect(w, SIGNAL(signalProductSelected(const QString &)), this, SLOT(slotFavoriteProduct(const QString &)));
    connect(w, SIGNAL(signalSalePriceSelected(int)), this, SLOT(slotSetSalePrice(int)));
    connect(w, SIGNAL(setProductPrice(const Currency &)), this, SLOT(setSaleReturnPrice(const Currency &)));
    connect(w, SIGNAL(signalAddChequeItem(const QString &, const Quantity &, bool)), this,
            SLOT(slotAddChequeItem(const QString &, const Quantity &, bool)));

    connect(&fiscalPrinter_, SIGNAL(setRange(int, int)), w, SLOT(setProgressRange(int, int)));
    connect(&fiscalPrinter_, SIGNAL(setValue(int)), w, SLOT(setProgressValue(int)));
    connect(&fiscalPrinter_, SIGNAL(setErrMessage(const QString &, int)), w,
            SLOT(setStatusTopText(const QString &, int)));
    connect(&fiscalPrinter_, SIGNAL(setModeMessage(const QString &, int)), w,
            SLOT(setStatusBottomText(const QString &, int)));

    w->setInactivityInterval(inactivityInterval_);
    connect(w, SIGNAL(signalAnswerReady(int, const QString &, PayScreen::ScreenAnswerSign)), this,
            SLOT(slotPayWidgetFinished(int, const QString &, PayScreen::ScreenAnswerSign)));
    w->setTerminalMenuVisible(!cardPayment_.isEmpty());

    connect(w, SIGNAL(signalStartFiscalDatesReport(const QDate &, const QDate &)), this,
            SLOT(startPrintFiscalReport(const QDate &, const QDate &)));
    connect(w, SIGNAL(signalCustomerAddress(const QString &)), this, SLOT(slotSetCustomerAddress(const QString &)));
    connect(w, SIGNAL(signalGiftCardCommited(const QString &)), this, SLOT(slotSetGiftCard(const QString &)));
    connect(w, SIGNAL(getWeight()), this, SLOT(getWeightFromWeightMachine()));
    connect(w, SIGNAL(signalStartSupra()), this, SLOT(slotStartSupra()));

    w->setDocumentQuery(&docQuery_);
    if (!spaceChecker_.check())
        showNoSpaceMessage();

    connect(&docStorage_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    connect(&docNumber_, SIGNAL(signalWriteError(QString)), this, SLOT(slotWriteErrorMessage(const QString &)));
    if (receipt_)
        connect(receipt_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    connect(&shift_, SIGNAL(signalWriteError(QString)), this, SLOT(slotWriteErrorMessage(const QString &)));

    connectModulesToWindow(w);

    if (catalogue_)
        w->loadChequeCatalog(&pictureStore_, catalogue_);
    showDataStatus();
    w->setStatusToolTip(QStringLiteral("Сообщений от кассового сервера не было."));
}

void Cash::showMessage(const QString &text)
{
    disconnect(&fiscalPrinter_, SIGNAL(commandDone(int)), nullptr, nullptr);
    logMessage(kGuardCategory, LOG_INFO, text, QStringLiteral("Cash::showMessage"));
    modeGuard_.setPassive();
    fiscalPrinter_.clearTasks();
    if (mainWidget_) {
        mainWidget_->setMsgButton(1, false, QString(), QString());
        mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
        mainWidget_->setMsgMessage(QStringLiteral("Внимание"), text, 2, nullptr);
    }
    // Before the window is attached a message only resets the printer state.
    if (mainWidget_ && text.contains(QStringLiteral("Накопление"))) {
        saleReturnMode_ = false;
        infoText_.clear();
        refreshHeaderView();
        mainWidget_->closeChequeFinished();
        clearEntryLine();
        showCustomerDisplayText(QStringLiteral("КАССА %1").arg(cashNumber_), true);
        if (receipt_)
            receipt_->clearCashier();
    }
}

void Cash::clearEntryLine()
{
    infoText_.clear();
    lastCode_.setText(QString());
    lastCode_.clearMatches();
    if (mainWidget_)
        mainWidget_->clearChequeFooter();
    refreshChequeView();
}

void Cash::showRefusal(const QString &title, const QString &text)
{
    if (!mainWidget_)
        return;
    mainWidget_->setMsgButton(1, false, QString(), QString());
    mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
    mainWidget_->setMsgMessage(title, text, 2, nullptr);
}

void Cash::showStandardMessage(const QString &title, const QString &text)
{
    showRefusal(title, text);
}

int Cash::closeApplication()
{
    exchange_.stop();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Application exit"), QStringLiteral("Cash::closeApplication"));
    QCoreApplication::quit();
    return 0;
}

bool Cash::closeApplicationHandler(const QByteArray &)
{
    closeApplication();
    return true;
}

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
    canAddProducts_ = canAdd;
}

void Cash::slotServiceRefund()
{
    prepareServiceRetClose();
    arifmetika_.onPaymentRegistered(true);
}

void Cash::connectModulesToWindow(CashWindow *w)
{
    if (arifmetika_.isEnabled()) {
        connect(&arifmetika_, SIGNAL(signalCloseCheque()), this, SLOT(slotCloseArifmetikaCheque()));
        connect(&arifmetika_, SIGNAL(signalRefund()), this, SLOT(slotServiceRefund()));
        connect(&arifmetika_, SIGNAL(signalFinishProcess(bool)), w, SLOT(slotFinishArifmetikaProcess(bool)));
    }
    if (manzana_.isEnabled())
        connect(&manzana_, SIGNAL(signalFinishProcess()), w, SLOT(slotFinishManzanaProcess()));
    if (loyalty_.isEnabled())
        connect(&loyalty_, SIGNAL(signalFinishProcess(bool)), w, SLOT(slotFinishLoyaltyProcess(bool)));
    if (loymax_.isEnabled())
        connect(&loymax_, SIGNAL(signalFinishProcess()), w, SLOT(slotLoymaxCancel()));
    if (supra_.isEnabled()) {
        connect(w, SIGNAL(signalSupra()), this, SLOT(slotStartSupra()));
        connect(&supra_, SIGNAL(signalFinishProcess()), w, SLOT(slotSupraCancel()));
    }
    w->setEgaisModule(&egais_);
    connect(&egais_, SIGNAL(signalDocumentReplyParsed(bool, const QString &)), w,
            SLOT(slotEgaisDocumentRequestFinished(bool, const QString &)));
    connect(&egais_, SIGNAL(signalCancelReplyParsed(bool, const QString &)), w,
            SLOT(slotEgaisCancelRequestFinished(bool, const QString &)));
    w->setVelmoraClient(&velmora_);
    connect(&velmora_, SIGNAL(requestCardsFinished()), w, SLOT(velmoraRequestFinished()));
    connect(&velmora_, SIGNAL(sendDocumentFinished()), w, SLOT(velmoraSendDocumentFinished()));
}

void Cash::slotZreportSent(const QString &, int) {}

CashControl::Context Cash::cashControlContext() const
{
    CashControl::Context c;
    c.operatorKey = operatorKey_;
    c.cashier = cashier_.cashier();
    c.ownNumber = docNumber_.value();
    c.fiscalNumber = nextFiscalDocNumber();
    c.itemCount = receipt_ ? receipt_->itemCount() : 0;
    return c;
}

unsigned Cash::nextFiscalDocNumber() const
{
    return unsigned(const_cast<FiscalPrinter &>(fiscalPrinter_).getDocumentCounter() + 1);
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
    cashTotals_ = RegisterCache();
}

void Cash::startLoyaltyForReceipt() {}

void Cash::prepareCashOut() {}

void Cash::prepareReports() {}

void Cash::enableArifmetikaLogin(bool enable)
{
    Q_UNUSED(enable)
}

void Cash::finishReference() {}

bool Cash::checkFiscalReportAllowed()
{
    return checkOperationRights(8);
}

bool Cash::isCardPaymentInProcess()
{
    const bool running = cardPayment_.inProcess();
    logMessage(kCategory, LOG_DEBG, running ? QStringLiteral("payment inProcess") : QStringLiteral("payment NOT inProcess"),
               QStringLiteral("Cash::isCardPaymentInProcess"));
    return running;
}

void Cash::refreshHeaderView()
{
    chequeHeaderModel_->reset();
    headerMapper_->toLast();
}

void Cash::refreshUserView()
{
    chequeUserModel_->reset();
    userMapper_->toLast();
}

void Cash::resetSaleReturnModeIfEmpty()
{
    if (receipt_ && receipt_->itemCount() > 0)
        return;
    saleReturnMode_ = false;
    infoText_.clear();
    refreshHeaderView();
}

void Cash::moduleReceiptEnd(bool ok)
{
    // Every integration module is off in this build; only the alcohol marks
    // of a receipt that ended are fixed.
    if (ok)
        fixAlcoholMarks(true);
}

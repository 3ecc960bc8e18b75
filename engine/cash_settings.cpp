// Start-up: the settings pass and the wiring of devices, stores and modules.

#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/columnproxymodel.h"
#include "core/configfile.h"
#include "core/hotkeys.h"
#include "core/journal.h"
#include "fiscal/fp_shtrihexchange.h"
#include "receipt/shiftrecord.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "core/typedamount.h"
#include "discount/discount.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/chequeusermodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QDataWidgetMapper>
#include <QDir>
#include <QItemSelectionModel>

namespace {

// Starts the cash engine from up to three settings files. Cash::init reads them into one
// ConfigFile and hands the values to devices, stores and modules in a fixed order: log level and
// cash number, folders and shift, printer and other devices, receipt and models, then exchange,
// stored data and the open receipt. The read helpers each take a group of sections and leave the
// results in members of Cash. Later steps lean on earlier ones: the receipt needs the catalogue,
// the models need the receipt. A printer, scanner, display or store that fails to start is logged,
// and start-up goes on.
const QString kCategory = QStringLiteral("Cash");
const QString kInit = QStringLiteral("Cash::init");

// The money settings refuse a negative value, while the typed-money reading
// drops a sign like any other character; so the sign is looked at first.
bool isNegativeText(const QString &text)
{
    // Leading blanks are ignored, so " -5" counts as negative; a minus after the digits does not.
    return text.trimmed().startsWith(QLatin1Char('-'));
}

// The match is exact and case-sensitive, so "touch_screen" also ends up as USUAL_SCREEN.
// loadStoredData uses the result to decide whether pictures are activated.
QString screenMode(const QString &setting)
{
    static const char *const known[] = {"TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"};
    for (const char *mode : known) {
        if (setting == QLatin1String(mode))
            return setting;
    }
    return QStringLiteral("USUAL_SCREEN");
}

// Settings are read in 64 bits. 3000000000 becomes 2147483647 here, where a bare cast would give a
// negative number.
int toInt(qint64 value)
{
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

// The built-in product mark: 14 digits and three groups of 7, 4 and 4
// characters of the mark alphabet.
QString builtInProductMarkPattern()
{
    const QString c = QStringLiteral("[A-Za-z0-9\"!%&'*+,\\-./_:;=<>?]");
    // One arg() call replaces all three %1 places, so the pattern covers 14 + 7 + 4 + 4 = 29
    // characters.
    return QStringLiteral("\\d{14}%1{7}%1{4}%1{4}").arg(c);
}

// A STORAGE folder; the defaults are formed from the storage root ".".
QString storagePath(ConfigFile &config, const char *key, const char *fallback)
{
    // CashPath without a setting gives ./storage/state. Only the default has its %1 filled in; a
    // configured path is used as written.
    return config.getString(QStringLiteral("STORAGE"), QLatin1String(key), QString::fromLatin1(fallback).arg(QStringLiteral(".")));
}

} // namespace

// The first file is always read, the other two only when named. False is returned only from the
// receipt step; other failures are logged and leave that part out of use.
bool Cash::init(const QString &firstFile, const QString &secondFile, const QString &thirdFile)
{
    // 1. Settings; a missing or unreadable file contributes nothing.
    ConfigFile config(QStringLiteral("Windows-1251"));
    config.init(firstFile);
    if (!secondFile.isEmpty())
        config.init(secondFile);
    if (!thirdFile.isEmpty())
        config.init(thirdFile);

    const QString cash = QStringLiteral("CASH");
    // 2. First, so the rest of the pass is logged at the configured level;
    // clamped in 64 bits so a huge value cannot wrap into a valid level.
    LogWriter::setLevel(int(qBound<qint64>(LOG_OFF, config.getInt(cash, QStringLiteral("LogLevel"), LOG_DEBG), LOG_DEBG)));
    // Read this early because the cash-control feed, shift, terminals, exchange, receipt and
    // document store are all given this number further on.
    cashNumber_ = toInt(config.getInt(cash, QStringLiteral("Number"), 1));

    // 3. Cash-control feed.
    const QString control = QStringLiteral("CASHCONTROL");
    cashControl_.createEngine(config.getString(control, QStringLiteral("Type"), QStringLiteral("NONE")));
    const QString controlAddress = config.getString(control, QStringLiteral("ServerAddress"), QStringLiteral("127.0.0.1"));
    const quint16 controlPort = quint16(config.getUInt(control, QStringLiteral("ServerPort"), 21845));
    cashControl_.setServer(controlAddress, controlPort);
    cashControl_.setCashNumber(cashNumber_);
    cashControl_.setUseFrNumber(config.getBool(control, QStringLiteral("UseFRNumber"), true));

    // 4. Free-space minimum in MiB; 0 means the built-in 100 MiB.
    const quint64 minSpace = config.getUInt(cash, QStringLiteral("MinSpaceAvail"), 100);
    // A setting of 50 gives 50 * 1048576 = 52428800 bytes.
    spaceChecker_.setMinimum(minSpace == 0 ? SpaceChecker::DEFAULT_MINIMUM : minSpace * 1048576ULL);

    // Must come before the printer section, which takes the printer's factory number from the
    // shift loaded here.
    readStorageSection(config);

    // 8. Process-wide formats and rounding.
    CashCurrency::setFormat(config.getString(cash, QStringLiteral("CurrencyFormat"), QStringLiteral("%1.%2")));
    setRoundMethod(config.getString(cash, QStringLiteral("RoundMethod"), QStringLiteral("ROUND_45")));
    CashQuantity::setFormat(config.getString(cash, QStringLiteral("QuantityFormat"), QStringLiteral("%1.%2")));

    readCashSection(config);

    // 10. Own document number, user table and goods base.
    cashPath_ = storagePath(config, "CashPath", "%1/storage/state");
    // mkpath also creates missing parent folders and is content if the folder exists. It runs
    // first, so the document number is never pointed at a folder that was not tried.
    QDir().mkpath(cashPath_);
    docNumber_.setStoragePath(cashPath_);
    spaceChecker_.addPath(cashPath_);
    // Old objects are freed before new ones are made, and deleting a null pointer on the first
    // call does nothing. The catalogue has to exist before the receipt, whose constructor takes
    // it.
    delete userStorage;
    userStorage = new AuthCodeTable;
    delete catalogue_;
    catalogue_ = new GoodsCatalogue;

    // 11. Shift sales table.
    salesPath_ = storagePath(config, "SalesPath", "%1/storage/sales");
    QDir().mkpath(salesPath_);
    salesStorage_.init(salesPath_);
    spaceChecker_.addPath(salesPath_);

    readFiscalPrinterSection(config);
    readDeviceSections(config);

    // 16. A new receipt.
    alwaysSoftVoid_ = config.getBool(QStringLiteral("CHEQUE"), QStringLiteral("AlwaysSoftVoid"), false);
    delete receipt_;
    // If the constructor below threw, receipt_ would otherwise still point at the deleted receipt.
    receipt_ = nullptr;
    const int packing = toInt(config.getInt(QStringLiteral("CHEQUE"), QStringLiteral("ChequePackingPolicy"), 1));
    receipt_ = new Receipt(this, packing, catalogue_);
    if (!receipt_)
        return false;
    // The engine gets a plain pointer to the receipt while the receipt is handed the owning one,
    // so the engine must not be kept beyond its receipt.
    receipt_->setDiscountEngine(std::make_unique<discount::Discount>(receipt_));

    // Needs the receipt just made, and has to come before the payment types, which take the
    // roundCashless_ value read in there.
    readChequeSection(config);

    // 24 to 26. Models.
    setupModels();
    const QString chequeView = QStringLiteral("CHEQUEVIEW");
    chequeViewLinesNumShow_ = config.getBool(chequeView, QStringLiteral("LinesNumShow"), false);
    chequeFontSize_ = toInt(config.getInt(chequeView, QStringLiteral("FontSize"), 11));
    chequeViewFooterShow_ = config.getBool(chequeView, QStringLiteral("FooterShow"), true);
    chequeViewMoveFooterUp_ = config.getBool(chequeView, QStringLiteral("MoveFooterUp"), false);
    validateChequeInput_ = config.getBool(cash, QStringLiteral("ValidateChequeInput"), true);
    // Extra columns go to the proxy model only after setupModels has given it its source.
    addColumnsFromSettings(config, QStringLiteral("CHEQUEVIEWMODEL"), *chequeProxyModel_);
    const QString referenceView = QStringLiteral("REFERENCEVIEW");
    referenceViewLinesNumShow_ = config.getBool(referenceView, QStringLiteral("LinesNumShow"), false);
    referenceViewFooterShow_ = config.getBool(referenceView, QStringLiteral("FooterShow"), true);
    referenceViewMoveFooterUp_ = config.getBool(referenceView, QStringLiteral("MoveFooterUp"), false);

    // 27. Payment types and single payment.
    readPaymentTypeList(config, roundCashless_);

    // 28. Card terminals.
    cardPayment_.init(config, cashNumber_);
    // Without a terminal there are no signals to connect, and the journal upload is off whatever
    // the setting says.
    if (cardPayment_.isEmpty()) {
        payJournalUploadOnZreport_ = false;
    } else {
        // A queued signal can carry ScrnParams only if the type is registered; without this Qt
        // would refuse to queue the argument and the slot would not run.
        qRegisterMetaType<ScrnParams>("ScrnParams");
        // These connections are matched as text at run time. A changed signature still compiles
        // and shows only as a run-time warning, and an alias of a type does not count as the same
        // type.
        connect(&cardPayment_, SIGNAL(signalShowScreen(const ScrnParams &)), this, SLOT(slotSetExtScreen(const ScrnParams &)));
        connect(&cardPayment_, SIGNAL(signalHideScreen()), this, SLOT(slotHideExtScreen()));
        connect(&cardPayment_, SIGNAL(signalProcesFinished()), this, SLOT(slotCardPaymentFinished()));
        connect(&cardPayment_, SIGNAL(startSlipPrint()), this, SLOT(startPrintCardSlip()));
        connect(&cardPayment_, SIGNAL(signalApprovedOperation(int)), this, SLOT(slotApprovedOperation(int)));
        payJournalUploadOnZreport_ = config.getBool(cash, QStringLiteral("PayJournalUploadOnZreport"), true);
    }

    // 29. Receipt.
    connect(receipt_, SIGNAL(signalShowMessage(const QString &)), this, SLOT(slotShowMessage(const QString &)));
    connect(receipt_, SIGNAL(signalAddChequeItem(const QString &, const Quantity &, bool)), this,
            SLOT(slotAddChequeItem(const QString &, const Quantity &, bool)));

    // 30. Back-office exchange.
    exchange_.setCashNumber(cashNumber_);
    exchange_.setPlatformVersion(2, 99, 9, 9);
    exchange_.setExecutableHash(executableHash_);
    exchangePath_ = storagePath(config, "ExchangePath", "%1/exchange");
    exchange_.setStoragePath(exchangePath_);
    exchange_.setReportsPath(shiftSettings_.reportsPath);
    exchange_.setTextReportsPath(logPath_);
    exchange_.setBaseDataVersion(FileParser::baseDataMajorVersion(), FileParser::baseDataMinorVersion());
    exchange_.setAuthDataVersion(FileParser::authDataMajorVersion(), FileParser::authDataMinorVersion());
    exchange_.setImageDataVersion(FileParser::imgDataMajorVersion(), FileParser::imgDataMinorVersion());
    // Connected before loadStoredData, because that call already starts activations whose end
    // these watchers report.
    connect(dataActivationWatcher_, SIGNAL(finished()), this, SLOT(slotDataActivationFinished()));
    connect(dataParsingWatcher_, SIGNAL(finished()), this, SLOT(slotDataParsingFinished()));
    connect(&exchange_, SIGNAL(signalDataDownloaded(const QString &, int)), this,
            SLOT(slotDataLoaded(const QString &, int)));
    connect(&exchange_, SIGNAL(signalAlcoholMarkLockReceived(bool, const QString &)), this,
            SLOT(slotSetAlcoholMarkLocked(bool, const QString &)));
    connect(&exchange_, SIGNAL(signalNotifyReceived()), this, SLOT(slotNotifyReceived()));
    connect(&exchange_, SIGNAL(signalProductMarkLockReceived(bool, const QString &)), this,
            SLOT(slotProductMarkChecked(bool, const QString &)));
    connect(&exchange_, SIGNAL(signalMAXAgeVeridicationReceived(bool)), this, SLOT(slotMAXAgeVerifyResponce(bool)));
    // Listening starts only after the paths, versions and connections are set, so a message that
    // comes in at once finds its slot.
    exchange_.startListen();

    // 31. Data stored by the previous run.
    loadStoredData();
    // With the setting off the signal stays unconnected, and the printer's clock is not set from
    // the exchange. The default interval of 7200 seconds is two hours.
    if (syncTimeWithServer_) {
        exchange_.setSyncTime(true);
        exchange_.setMaxSyncInterval(toInt(config.getInt(cash, QStringLiteral("MaxSyncTimeIntervalSec"), 7200)));
        connect(&exchange_, SIGNAL(signalDateTimeSynchronized()), this, SLOT(slotSyncFiscalPrinterTime()));
    }

    // 32. The receipt left open by the previous run.
    chequePath_ = storagePath(config, "ChequePath", "%1/storage/cheque");
    QDir().mkpath(chequePath_);
    // The receipt already has its options, discount engine and connections, so restored lines meet
    // the same set-up as new ones. A failure is logged and start-up goes on.
    if (!receipt_->restoreFromFile(chequePath_))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Cheque storage init failed."), kInit);
    spaceChecker_.addPath(chequePath_);

    // 33 to 37. Integration modules (off in this build unless enabled).
    // Each module's hot key follows its switch, so it is set only once that is known.
    arifmetika_.setModuleEnabled(config.getBool(QStringLiteral("ARIFMETIKA"), QStringLiteral("Enabled"), false));
    setArifmetikaHotkeyFromSettings(config, arifmetika_.isEnabled());
    manzana_.setModuleEnabled(config.getBool(QStringLiteral("MANZANA"), QStringLiteral("Enabled"), false));
    setManzanaHotkeys(manzana_.isEnabled());
    loyalty_.setModuleEnabled(config.getBool(QStringLiteral("LOYALTY"), QStringLiteral("Enabled"), false));
    loymax_.setModuleEnabled(config.getBool(QStringLiteral("LOYMAX"), QStringLiteral("Enabled"), false));
    supra_.setModuleEnabled(config.getBool(QStringLiteral("SUPRA"), QStringLiteral("Enabled"), false));
    setSupraHotkeyFromSettings(config, supra_.isEnabled());
    // Has to follow the switches above, since it looks at each module's state once.
    connectModuleSignals();

    // 38. Interprocess channel.
    const QString ipc = QStringLiteral("INTERPROCESS");
    const QString peerAddress = config.getString(ipc, QStringLiteral("LocalserverAddress"), QStringLiteral("127.0.0.1"));
    const quint16 peerPort = quint16(config.getUInt(ipc, QStringLiteral("LocalServerPort"), 55005));
    ipcChannel_.setPeer(QHostAddress(peerAddress), peerPort);
    // The companion runs on this machine: the channel listens on that
    // configured address only (loopback by default), never on every address.
    ipcChannel_.setLocalAddress(QHostAddress(peerAddress));
    ipcChannel_.setPeerFilter(config.getBool(ipc, QStringLiteral("CashFilterAddress"), true));
    const quint16 cashPort = quint16(config.getUInt(ipc, QStringLiteral("CashPort"), 55006));
    // The port is bound last, when the peer, the local address and the filter are already in force
    // for the first message.
    if (!ipcChannel_.bindLocalPort(cashPort))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Interprocess channel init failed."), kInit);

    // 39. Card reader input.
    const QString reader = QStringLiteral("MSREADER");
    const bool readerDisabled = config.getBool(reader, QStringLiteral("DisableReader"), false);
    cardReader_.setDisabled(readerDisabled);
    // A disabled reader keeps its present format settings; none of the values below is read for
    // it.
    if (!readerDisabled) {
        cardReader_.setConvertLocale(config.getBool(reader, QStringLiteral("ConvertLocale"), true));
        cardReader_.setPrefix(config.getString(reader, QStringLiteral("CardPrefix"), QStringLiteral(";")));
        cardReader_.setSuffix(config.getString(reader, QStringLiteral("CardSuffix"), QStringLiteral("\\?")));
        cardReader_.setSeparator(config.getString(reader, QStringLiteral("CardSeparator"), QStringLiteral("=")));
    }

    // 40. Payment entry checks.
    changeCheck_.setRatio(toInt(config.getInt(cash, QStringLiteral("ChangeRatio"), 1)));
    const QString changeLimitText = config.getString(cash, QStringLiteral("ChangeLimit"), QStringLiteral("0.00"));
    const CashCurrency changeLimit = currencyFromText(changeLimitText);
    // A zero or negative limit is not passed on, so the check keeps the limit it has. The text is
    // tested as well as the value because "-500.00" would be read as 500.00.
    if (!isNegativeText(changeLimitText) && changeLimit.value() > 0)
        changeCheck_.setLimit(changeLimit);
    const QString cashPaymentMaxText = config.getString(cash, QStringLiteral("CashPaymentMax"), QStringLiteral("0"));
    // Here a negative text is stored as 0, unlike the change limit, which is left untouched.
    cashPaymentMax_ = isNegativeText(cashPaymentMaxText) ? CashCurrency(0) : currencyFromText(cashPaymentMaxText);

    // 41. Document store, its folders and what the documents carry.
    const QString reportSystem = QStringLiteral("REPORT_SYSTEM");
    docStorage_.setCashNumber(cashNumber_);
    disableXmlReport_ = config.getBool(reportSystem, QStringLiteral("DisableXmlReport"), false);
    // The XML reports have a folder of their own, apart from the shift's text reports.
    const QString xmlReportsPath =
        config.getString(reportSystem, QStringLiteral("ReportsPath"), QStringLiteral("%1/reports").arg(QStringLiteral(".")));
    // The store, the free-space check and the document search all get this one folder, so they
    // have to be changed together.
    docStorage_.setReportsPath(xmlReportsPath);
    spaceChecker_.addPath(xmlReportsPath);
    docQuery_.setReportsPath(xmlReportsPath);
    documentsPath_ = storagePath(config, "DocumentsPath", "%1/storage/documents");
    docStorage_.init(documentsPath_);
    spaceChecker_.addPath(documentsPath_);
    const bool useMongo = config.getBool(reportSystem, QStringLiteral("UseMongoServer"), true);
    docStorage_.setUseMongoServer(useMongo);
    // Kept in variables because the store and, further down, the document search must be given the
    // same database, collection and host.
    const QString databaseName = config.getString(reportSystem, QStringLiteral("DataBaseName"), QStringLiteral("vendra"));
    const QString collectionName = config.getString(reportSystem, QStringLiteral("CollectionName"), QStringLiteral("rep"));
    const QString mongoHost = config.getString(reportSystem, QStringLiteral("MongoHostName"), QStringLiteral("127.0.0.1"));
    docStorage_.setDataBaseName(databaseName);
    docStorage_.setCollectionName(collectionName);
    docStorage_.setMongoHostName(mongoHost);
    // Authentication and TLS of the report server, all off by default.
    MongoCredentials mongoCredentials;
    mongoCredentials.user = config.getString(reportSystem, QStringLiteral("MongoUser"), QString());
    mongoCredentials.password = config.getString(reportSystem, QStringLiteral("MongoPassword"), QString());
    mongoCredentials.tls = config.getBool(reportSystem, QStringLiteral("MongoTls"), false);
    mongoCredentials.tlsCaFile = config.getString(reportSystem, QStringLiteral("MongoTlsCaFile"), QString());
    docStorage_.setMongoCredentials(mongoCredentials);
    disableSalesInfo_ = config.getBool(reportSystem, QStringLiteral("DisableSalesInfo"), false);
    disableDiscountInfo_ = config.getBool(reportSystem, QStringLiteral("DisableDiscountInfo"), false);
    saveCardHash_ = config.getBool(reportSystem, QStringLiteral("SaveCardHash"), false);
    const QString unsent = storagePath(config, "UnsentStorage", "%1/unsent");
    docStorage_.setUnsentStorage(unsent);
    spaceChecker_.addPath(unsent);
    const QString unsentBad = storagePath(config, "UnsentBadStorage", "%1/unsent/bad");
    docStorage_.setUnsentBadStorage(unsentBad);
    spaceChecker_.addPath(unsentBad);
    docStorage_.setReserveReport(config.getBool(reportSystem, QStringLiteral("ReserveReport"), false));
    // The cap is applied in 64 bits before the cast, so a huge value cannot wrap: 365 gives 180,
    // and a missing setting gives 14.
    docStorage_.setReserveReportKeepDays(int(qMin<quint64>(config.getUInt(reportSystem, QStringLiteral("ReserveReportKeepDays"), 14), 180)));
    connect(&docStorage_, SIGNAL(signalZreportSent(const QString &, int)), this, SLOT(slotZreportSent(const QString &, int)));
    // Placed after the document number has its folder and the document store is initialised, and
    // before the store's maintenance starts.
    validateDocNumber(true);
    docStorage_.startMaintenance();
    // The document search works on the report server only.
    if (useMongo) {
        // With the server switched off the search object gets no settings and no connections, so
        // none of the slots below can be called by it.
        docQuery_.setDatabaseName(databaseName);
        docQuery_.setCollectionName(collectionName);
        docQuery_.setMongoHost(mongoHost);
        docQuery_.setMongoCredentials(mongoCredentials);
        docQuery_.setOperationTimeout(toInt(config.getInt(reportSystem, QStringLiteral("MongoOperationTimeout"), 3000)));
        connect(&docQuery_, SIGNAL(signalLoadDocumentReady(DocFacility::DocOperation)), this,
                SLOT(slotLoadDocument(DocFacility::DocOperation)));
        connect(&docQuery_, SIGNAL(signalNoConnectionToMongo()), this, SLOT(slotNoConnectionToMongo()));
        connect(&docQuery_, SIGNAL(signalProbablyNoConnectionToMongo()), this, SLOT(slotProbablyNoConnectionToMongo()));
    }

    // 42. Goods receipt head lines, empty ones dropped.
    goodsChequeHeader_.clear();
    // The keys end in 1 to 6. If only the first and third are set, the gap closes and the list
    // holds two lines in that order.
    for (int i = 1; i <= 6; ++i)
        goodsChequeHeader_.append(config.getString(QStringLiteral("CHEQUE"), QStringLiteral("GoodsChequeHeader%1").arg(i), QString()));
    goodsChequeHeader_.removeAll(QString());

    // 43, 44. EGAIS and Velmora (off in this build unless enabled).
    egais_.setReceipt(receipt_);
    const QString egais = QStringLiteral("EGAIS");
    // These setters take no value and only move a flag away from its starting state. VoidRollback
    // works the other way round: it is on unless the setting says no, hence the clearing call.
    if (config.getBool(egais, QStringLiteral("UseFnNumber"), false))
        egais_.setUseFnNumber();
    if (config.getBool(egais, QStringLiteral("EnableLocalCheck"), false))
        egais_.setLocalCheck();
    if (!config.getBool(egais, QStringLiteral("VoidRollback"), true))
        egais_.clearVoidRollback();
    egais_.setStoragePath(QStringLiteral("./storage/egais"));
    egais_.setHost(config.getString(egais, QStringLiteral("Host"), QStringLiteral("localhost")));
    egais_.setPort(toInt(config.getInt(egais, QStringLiteral("Port"), 8080)));
    egais_.setInn(config.getString(egais, QStringLiteral("INN"), QStringLiteral("0000000000")));
    egais_.setKpp(config.getString(egais, QStringLiteral("KPP"), QStringLiteral("000000000")));
    egais_.setShopAddress(config.getString(egais, QStringLiteral("ShopAddress"), tr("Адрес")));
    egais_.setShopName(config.getString(egais, QStringLiteral("ShopName"), tr("Магазин")));
    egais_.setOrganization(config.getString(egais, QStringLiteral("Organization"), tr("Организация")));
    egais_.setFsrarId(config.getString(egais, QStringLiteral("FSRAR_ID"), tr("FSRAR_ID")));
    // This option belongs to the receipt although its key is in the EGAIS section.
    receipt_->setPrintEgaisSlip(config.getBool(egais, QStringLiteral("PrintSlip"), true));
    velmora_.setModuleEnabled(config.getBool(QStringLiteral("VELMORA"), QStringLiteral("Enabled"), false));

    readMarkPatterns(config);
    readCustomerInn(config);

    // 47 to 50.
    config.dumpToFile(QStringLiteral("current.ini"));
    // A receipt whose close was handed to the printer before the stop waits
    // for the status answer, which tells whether the device registered it.
    const ClosedReceiptRecord::Entry closing = receipt_->closeRecord().entry();
    // All three tests are needed: the receipt has lines, the close record carries the uuid of this
    // very receipt, and the close got as far as the printer. Without the uuid test a record of an
    // earlier receipt could decide the fate of this one.
    closeResolutionPending_ = receipt_->itemCount() > 0 && closing.receiptUuid == receipt_->receiptUuid()
                              && closing.stage == ClosedReceiptRecord::HandedToPrinter;
    // One the printer ended but whose booking stopped halfway is finished
    // before anything else can touch it; that needs no device.
    if (receipt_->itemCount() > 0 && closing.receiptUuid == receipt_->receiptUuid()
        && closing.stage == ClosedReceiptRecord::Booked)
        resolveInterruptedClose();
    // Sent after closeResolutionPending_ is set, since the answer is what settles a pending close.
    queryPrinterStatus();
    // The scanner comes last, so no code arrives before the receipt, the stored data and an
    // interrupted close have been dealt with.
    scanner_.enable();
    return true;
}

// Connects only the modules that are on at this moment; one enabled later would stay without its
// signals. A second call would connect the same pairs again, and each signal would then run its
// slot twice.
void Cash::connectModuleSignals()
{
    if (arifmetika_.isEnabled()) {
        connect(&arifmetika_, SIGNAL(terminalInfoUpdated()), this, SLOT(slotUpdatedTerminalInfo()));
        connect(&arifmetika_, SIGNAL(registerPayment(const QString &, const Currency &, bool)), this,
                SLOT(registerServicePayment(const QString &, const Currency &, bool)));
        connect(&arifmetika_, SIGNAL(signalPaymentRemoved(const QString &)), this, SLOT(removeServicePayment(const QString &)));
        connect(&arifmetika_, SIGNAL(startSlipPrint(const QString &)), this, SLOT(startPrintArifmetikaSlip(const QString &)));
    }
    if (manzana_.isEnabled()) {
        // The nested template type is spelled alike in the signal and the slot, since Qt compares
        // the two argument lists as text.
        connect(&manzana_, SIGNAL(signalCommitBonusAmount(const QVector<manzana::ChequeItem<> > &, const QString &)), this,
                SLOT(slotCommitBonusAmount(const QVector<manzana::ChequeItem<> > &, const QString &)));
        // Loyalty, Loymax, Supra and the fiscal printer use this same slot for write errors, and
        // it receives only the text, so the sender has to be clear from the message.
        connect(&manzana_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    }
    if (loyalty_.isEnabled()) {
        connect(&loyalty_, SIGNAL(signalFinishNewBarcodeForDiscount(bool, const QString &, const QDateTime &, quint64)), this,
                SLOT(slotSetNewBarcodeForDiscount(bool, const QString &, const QDateTime &, quint64)));
        connect(&loyalty_, SIGNAL(signalFinishDiscountByBarcode(bool, int, int)), this,
                SLOT(slotSetDiscountByBarcode(bool, int, int)));
        connect(&loyalty_, SIGNAL(signalFinishRouletteSalePercent(bool, int, const QString &)), this,
                SLOT(slotSetRouletteSalePercent(bool, int, const QString &)));
        connect(&loyalty_, SIGNAL(signalFinishPayment(const Currency &)), this, SLOT(slotSetLoyaltyPayment(const Currency &)));
        connect(&loyalty_, SIGNAL(signalSetChequeText(const QString &)), this, SLOT(slotSetLoyaltyChequeText(const QString &)));
        connect(&loyalty_, SIGNAL(signalFinishMaxQtyFixingSale(bool, const QVector<loyalty::SaleGoodsInfo> &)), this,
                SLOT(slotSetLoyaltyMaxQty(bool, const QVector<loyalty::SaleGoodsInfo> &)));
        connect(&loyalty_, SIGNAL(signalFinishCanAddGiftCard(bool)), this, SLOT(slotCanAddGiftCard(bool)));
        connect(&loyalty_, SIGNAL(signalFinishAddGiftCards(bool, const QHash<QString, loyalty::GiftCardItem> &)), this,
                SLOT(slotAddGiftCards(bool, const QHash<QString, loyalty::GiftCardItem> &)));
        connect(&loyalty_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    }
    if (loymax_.isEnabled()) {
        connect(&loymax_, SIGNAL(signalFinishDirectDiscount(const Currency &)), this, SLOT(slotSetLoymaxDiscount(const Currency &)));
        connect(&loymax_, SIGNAL(signalFinishPayment(const Currency &)), this, SLOT(slotSetLoymaxPayment(const Currency &)));
        connect(&loymax_, SIGNAL(signalFinishRefund(const Currency &)), this, SLOT(slotSetLoymaxRefund(const Currency &)));
        connect(&loymax_, SIGNAL(signalSetChequeText(const QString &)), this, SLOT(slotSetLoymaxChequeText(const QString &)));
        connect(&loymax_, SIGNAL(signalCloseCheque()), this, SLOT(slotLoymaxCloseCheque()));
        connect(&loymax_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    }
    if (supra_.isEnabled()) {
        connect(&supra_, SIGNAL(signalFinishPayment(const Currency &)), this, SLOT(slotSetSupraPayment(const Currency &)));
        connect(&supra_, SIGNAL(signalSetChequeText(const QString &)), this, SLOT(slotSetSupraChequeText(const QString &)));
        connect(&supra_, SIGNAL(signalWriteError(const QString &)), this, SLOT(slotWriteErrorMessage(const QString &)));
    }
}

// Sets up the journal first, then the shift. cashNumber_ must be read beforehand, because both are
// given it. Each folder used here for the journal or the shift is also put under the free-space
// check.
void Cash::readStorageSection(ConfigFile &config)
{
    auto path = [&](const char *key, const char *fallback) { return storagePath(config, key, fallback); };
    // 5. Operations journal folder.
    logPath_ = path("LogPath", "%1/logstorage");
    journalSetDirectory(logPath_);
    // Until the next start, a switched-off journal writes no line at all.
    journalSetDisabled(config.getBool(QStringLiteral("REPORT_SYSTEM"), QStringLiteral("DisableLogReport"), false));
    spaceChecker_.addPath(logPath_);
    // 6. Shift storage.
    const QString shiftPath = path("ShiftPath", "%1/storage/shift");
    QDir().mkpath(shiftPath);
    if (!shift_.initStorage(shiftPath))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Shift storage init failed."), kInit);
    spaceChecker_.addPath(shiftPath);
    shift_.setCashNumber(cashNumber_);
    // The shift id becomes the prefix of the journal files, so the shift storage has to be opened
    // before this.
    journalSetFilePrefix(shift_.shiftId());
    // 7. Shift reports and rules.
    shiftSettings_.reportsPath = path("ReportsPath", "%1/reports");
    const QString shift = QStringLiteral("SHIFT");
    shiftSettings_.reportsExt = config.getString(shift, QStringLiteral("ReportsExt"), QStringLiteral("rep"));
    const QString idFormat = config.getString(shift, QStringLiteral("ShiftIdFormat"), QStringLiteral("yyMMdd"));
    // The default above covers a missing setting; this covers one that is present but empty, which
    // would give an empty shift id format.
    shiftSettings_.idFormat = idFormat.isEmpty() ? QStringLiteral("yyMMdd") : idFormat;
    // Values below 1 are ignored, so 0 or -5 leaves the interval shiftSettings_ already holds.
    const int midnight = toInt(config.getInt(shift, QStringLiteral("MidnightInterval"), 30));
    if (midnight >= 1)
        shiftSettings_.midnightInterval = midnight;
    shiftSettings_.durationHours = toInt(config.getInt(shift, QStringLiteral("ShiftDurationHour"), 24));
    // Zero is accepted here, unlike for the interval above; only a negative value leaves the
    // earlier one in place.
    const int warn = toInt(config.getInt(shift, QStringLiteral("SiftExceedWarnMinutes"), 10));
    if (warn >= 0)
        shiftSettings_.exceedWarnMinutes = warn;
    // The setting is in whole currency units and the field in hundredths: 50000 is kept as
    // 5000000.
    shiftSettings_.maxCashAmount = config.getInt(shift, QStringLiteral("SiftMaxCashAmount"), 0) * 100;
    shift_.setReportsPath(shiftSettings_.reportsPath);
    shift_.setReportsExt(shiftSettings_.reportsExt);
    shift_.setShiftIdFormat(shiftSettings_.idFormat);
    shift_.setMidnightInterval(shiftSettings_.midnightInterval);
    setShiftDurationHours(shiftSettings_.durationHours);
    setShiftExceedWarnMinutes(shiftSettings_.exceedWarnMinutes);
    // CashCurrency takes an int here, so the 64-bit amount is clamped first. The largest limit is
    // thus 2147483647 hundredths, or 21474836.47.
    shift_.setMaxCashAmount(CashCurrency(int(qBound<qint64>(INT_MIN, shiftSettings_.maxCashAmount, INT_MAX))));
    // The folder, id format, intervals and cash limit are set before loading, so the loaded shift
    // meets the configured rules.
    shift_.load();
    shiftSettings_.disableReport = config.getBool(shift, QStringLiteral("DisableReport"), false);
    shift_.setDisableReport(shiftSettings_.disableReport);
    // The cash number kept for the process-wide users (the journal).
    journalSetCashNumber(cashNumber_);
}

// Copies settings into members for later use; the only value passed on at once is the one-time
// code key. Some are needed later in the same start: cashMode_ is not among them, but
// syncTimeWithServer_ decides whether init connects the time signal.
void Cash::readCashSection(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 9. Flags, in the order of the settings table.
    refEnable_ = config.getBool(cash, QStringLiteral("RefEnable"), true);
    shiftCashierLogic_ = config.getBool(cash, QStringLiteral("ShiftCashierLogic"), true);
    cashierAutoLogin_ = config.getBool(cash, QStringLiteral("CashierAutoLogin"), false);
    // No built-in key: one-time codes stay off until the shop configures one.
    setOneTimeCodeKey(config.getString(QLatin1String(ONE_TIME_CODE_SECTION), QLatin1String(ONE_TIME_CODE_SETTING), QString()));
    enableZOnlyIfZeroCash_ = config.getBool(cash, QStringLiteral("EnableZOnlyIfZeroCash"), true);
    repeatWithSameQty_ = config.getBool(cash, QStringLiteral("RepeatWithSameQty"), false);
    inactivityInterval_ = toInt(config.getInt(cash, QStringLiteral("InactivityInterval"), 180));
    receiptOpenCheck_ = config.getBool(cash, QStringLiteral("ReceiptOpenCheck"), true);
    syncTimeWithServer_ = config.getBool(cash, QStringLiteral("SyncTimeWithServer"), false);
    // The one value here taken from the printer section and not from CASH.
    taxPassword_ = toInt(config.getInt(QStringLiteral("FISCAL_PRINTER"), QStringLiteral("TaxPassword"), 0));
    allowNonMarkedTobacco_ = config.getBool(cash, QStringLiteral("AllowNonMarkedTobacco"), false);
    useTobaccoMarkPrice_ = config.getBool(cash, QStringLiteral("UseTobaccoMarkPrice"), false);
    // On by default. When off, preRegisterChequeItem takes a scanned mark without comparing its
    // goods code with the product.
    compareBarcodeGtin_ = config.getBool(cash, QStringLiteral("CompareBarcodeGTIN"), true);
    onlineMarkCheck_ = config.getBool(cash, QStringLiteral("OnlineMarkCheck"), false);
    kktMarkCheck_ = config.getBool(cash, QStringLiteral("KKTMarkCheck"), true);
}

// The passwords are set before init opens the device. Widths, encoding, heading text and factory
// number are passed on even if opening fails, while the signals and command options below are set
// up only for an open printer.
void Cash::readFiscalPrinterSection(ConfigFile &config)
{
    // 12. Fiscal printer.
    const QString fp = QStringLiteral("FISCAL_PRINTER");
    const QString type = config.getString(fp, QStringLiteral("Type"), QStringLiteral("ESCPOS"));
    const QString device = config.getString(fp, QStringLiteral("Device"), QStringLiteral("COM1"));
    const QString model = config.getString(fp, QStringLiteral("Model"), QString());
    const int baudRate = toInt(config.getInt(fp, QStringLiteral("BaudRate"), 115200));
    const bool debug = config.getBool(fp, QStringLiteral("DebugProtocol"), false);
    // The text first: the Shtrih-M number's default is what the settings record keeps.
    fiscalPrinter_.setDevicePasswordText(config.getString(fp, QStringLiteral("DevicePassword"), QString()));
    fiscalPrinter_.setDevicePassword(FP_ShtrihExchange::devicePasswordSetting(config));
    // The result is kept and tested only after the layout settings, so these are in place in both
    // cases.
    const bool opened = fiscalPrinter_.init(type, model, device, baudRate, debug, QStringLiteral("."));
    // The default 0 means no override: only a positive number, such as 48, replaces the width the
    // printer object already has. The bold width below follows the same rule.
    const int width = toInt(config.getInt(fp, QStringLiteral("CharactersPerLine"), 0));
    if (width > 0)
        fiscalPrinter_.setMaxLineWidth(width);
    const int boldWidth = toInt(config.getInt(fp, QStringLiteral("CharactersPerLineBold"), 0));
    if (boldWidth > 0)
        fiscalPrinter_.setMaxBoldLineWidth(boldWidth);
    const QString encoding = config.getString(fp, QStringLiteral("Encoding"), QString());
    if (!encoding.isEmpty())
        fiscalPrinter_.setCodecName(encoding);
    fiscalPrinter_.setCliche(config.getString(fp, QStringLiteral("Cliche"), QString()));
    // Passes on the number from the shift loaded in readStorageSection, which is why that helper
    // has to run first.
    fiscalPrinter_.setShiftFactoryNumber(shift_.printerFactoryNumber());
    if (!opened) {
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Fiscal printer init failed."), kInit);
        return;
    }
    connect(&fiscalPrinter_, SIGNAL(setPrinterNotReadyMsg(const QString &)), this,
            SLOT(showPrinterNotReadyMessage(const QString &)));
    connect(&fiscalPrinter_, SIGNAL(cancelReceiptDone()), this, SLOT(cancelReceiptDone()));
    connect(&fiscalPrinter_, SIGNAL(endReceiptDone()), this, SLOT(endReceiptDone()));
    connect(&fiscalPrinter_, SIGNAL(printZreportDone()), this, SLOT(printZreportDone()));
    connect(&fiscalPrinter_, SIGNAL(signalAutoVoid()), this, SLOT(slotReceiptAutoVoid()));
    connect(&fiscalPrinter_, SIGNAL(setErrMessage(const QString &, int)), this,
            SLOT(slotFiscalPrinterError(const QString &, int)));
    // The critical error takes two hops: the printer's signal is repeated as a signal of Cash, and
    // that one is connected to the slot. Other objects can thus listen to Cash without knowing the
    // printer.
    connect(&fiscalPrinter_, SIGNAL(signalCriticalError(const QString &)), this,
            SIGNAL(signalFiscalPrinterCriticalError(const QString &)));
    connect(this, SIGNAL(signalFiscalPrinterCriticalError(const QString &)), this,
            SLOT(slotFiscalPrinterCriticalError(const QString &)));
    connect(&fiscalPrinter_, SIGNAL(signalCanAddProductsToCheque(bool)), this, SLOT(slotSetCanAddProducts(bool)));
    connect(&fiscalPrinter_, SIGNAL(signalShowMessage(const QString &)), this,
            SLOT(slotShowMessageAfterPaperRupture(const QString &)));
    // This form is checked by the compiler, unlike the text-based connections around it, so a
    // changed signature fails the build.
    connect(&fiscalPrinter_, &FiscalPrinter::signalWriteError, this, &Cash::slotWriteErrorMessage);

    // Clamped before it is narrowed to 16 bits: 70000 gives 65535, where a bare cast would give
    // 4464.
    fiscalPrinter_.setCommandDelayMs(quint16(qBound<qint64>(0, config.getInt(fp, QStringLiteral("CommandDelayMs"), 0), 65535)));
    // Option 1 is the command timeout in milliseconds; the default of 16000 is 16 seconds.
    fiscalPrinter_.setNumericOption(1, toInt(config.getInt(fp, QStringLiteral("CommandTimeoutMs"), 16000)));
    fiscalPrinter_.setPrintReports(config.getBool(fp, QStringLiteral("PrintReports"), true));
    fiscalPrinter_.setRestartAfterZ(config.getBool(fp, QStringLiteral("RestartAfterZ"), false));
    fiscalPrinter_.setFfdVersion(config.getString(fp, QStringLiteral("FFDVersion"), QStringLiteral("FFD_1_05")));
    const qint64 feed = config.getInt(fp, QStringLiteral("NonFiscalFeedLines"), 5);
    // A value outside 0 to 10 goes back to 5 and not to the nearest bound, so 12 gives 5 lines.
    fiscalPrinter_.setNonFiscalFeedLines(unsigned(feed >= 0 && feed <= 10 ? feed : 5));

    const QString ignore = QStringLiteral("FISCAL_IGNORE_SENSORS");
    // By default no sensor is ignored; each of these seven switches has to be turned on by itself.
    fiscalPrinter_.ignorePrinterCoverOpen(config.getBool(ignore, QStringLiteral("PrinterCoverOpen"), false));
    fiscalPrinter_.ignoreJournalNearEmpty(config.getBool(ignore, QStringLiteral("JournalNearEmpty"), false));
    fiscalPrinter_.ignoreReceiptNearEmpty(config.getBool(ignore, QStringLiteral("ReceiptNearEmpty"), false));
    fiscalPrinter_.ignoreHookControlPaper(config.getBool(ignore, QStringLiteral("HookControlPaper"), false));
    fiscalPrinter_.ignoreHookCheckPaper(config.getBool(ignore, QStringLiteral("HookCheckPaper"), false));
    fiscalPrinter_.ignoreNotExistControlPaper(config.getBool(ignore, QStringLiteral("NotExistControlPaper"), false));
    fiscalPrinter_.ignoreNotExistCheckPaper(config.getBool(ignore, QStringLiteral("NotExistCheckPaper"), false));
}

// Sets up the scanner, the customer display and the scales independently: a failure of one is
// logged and the others still start. A display of type NONE is skipped altogether, while scales of
// type NONE still go through init and are connected when that succeeds.
void Cash::readDeviceSections(ConfigFile &config)
{
    // 13. Scanner.
    const QString scanner = QStringLiteral("SCANNER");
    const QString scannerType = config.getString(scanner, QStringLiteral("Type"), QStringLiteral("KEYBOARD"));
    bool scannerReady = false;
    // A keyboard scanner has no port, so the device name is left empty and no line settings are
    // read for it.
    if (scannerType == QLatin1String("KEYBOARD")) {
        scannerReady = scanner_.setupScanner(QString(), scannerType);
    } else {
        scannerReady = scanner_.setupScanner(config.getString(scanner, QStringLiteral("Device"), QStringLiteral("COM2")), scannerType);
        // The line settings may follow the set-up because init enables the scanner only at its
        // very end.
        scanner_.setBaudRate(toInt(config.getInt(scanner, QStringLiteral("BaudRate"), 9600)));
        scanner_.setMode(config.getString(scanner, QStringLiteral("Mode"), QStringLiteral("8N1")));
        scanner_.setDecoderFlag(config.getBool(scanner, QStringLiteral("ExtraKeyboardScanner"), false));
    }
    if (scannerReady)
        connect(&scanner_, SIGNAL(signalNewScan()), this, SLOT(slotScanner()));
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Scanner init failed"), kInit);

    // 14. Customer display.
    const QString display = QStringLiteral("DISPLAY");
    const QString displayType = config.getString(display, QStringLiteral("Type"), QStringLiteral("NONE"));
    if (displayType != QLatin1String("NONE")) {
        // opened is used for two steps. After creation it says only that the type was accepted,
        // and the open() call in either branch replaces it with the final result.
        bool opened = lineDisplay_.createLineDisplay(displayType);
        if (opened) {
            if (displayType == QLatin1String("USBHID")) {
                lineDisplay_.setModel(config.getString(display, QStringLiteral("Model"), QStringLiteral("PD_2604")));
                // A USBHID display is opened with an empty device name; only its model comes from
                // the settings.
                opened = lineDisplay_.open(QString());
            } else {
                const QString device = config.getString(display, QStringLiteral("Device"), QStringLiteral("COM3"));
                // The model and its free settings belong to the plain types;
                // the named types set their model when they are built.
                if (displayType == QLatin1String("SERIAL") || displayType == QLatin1String("FILE")) {
                    const QString model = config.getString(display, QStringLiteral("Model"), QStringLiteral("CUSTOM"));
                    lineDisplay_.setModel(model);
                    // Code page, control sequences and size are read only for the CUSTOM model.
                    // For a named model these keys have no effect even if they are present.
                    if (model == QLatin1String("CUSTOM")) {
                        lineDisplay_.setCodec(config.getString(display, QStringLiteral("Encoding"), QStringLiteral("IBM 866")));
                        lineDisplay_.setInitSequence(config.getString(display, QStringLiteral("InitSequence"), QString()));
                        lineDisplay_.setClearSequence(config.getString(display, QStringLiteral("ClearSequence"), QString()));
                        lineDisplay_.setLinesNumber(toInt(config.getInt(display, QStringLiteral("LinesNumber"), 2)));
                        lineDisplay_.setCharactersPerLine(toInt(config.getInt(display, QStringLiteral("CharactersPerLine"), 20)));
                    }
                }
                // A FILE display takes the model settings above but no line parameters, since
                // those belong to a serial port.
                if (displayType == QLatin1String("SERIAL")) {
                    lineDisplay_.setBaudRate(toInt(config.getInt(display, QStringLiteral("BaudRate"), 9600)));
                    lineDisplay_.setMode(config.getString(display, QStringLiteral("Mode"), QStringLiteral("8N1")));
                    lineDisplay_.setTimeout(toInt(config.getInt(display, QStringLiteral("Timeout"), 500)));
                }
                // Opened last, so that model, sequences and line settings are in force for the
                // first text, which is the cash number shown below.
                opened = lineDisplay_.open(device);
            }
        }
        if (opened)
            showCustomerDisplayText(QStringLiteral("КАССА %1").arg(cashNumber_), true);
        else
            logMessage(kCategory, LOG_ERRR, QStringLiteral("Customer display init failed"), kInit);
    }

    // 15. Scales.
    const QString scales = QStringLiteral("WEIGHT_MACHINE");
    const QString scalesType = config.getString(scales, QStringLiteral("Type"), QStringLiteral("NONE"));
    bool scalesReady = false;
    if (scalesType == QLatin1String("NONE")) {
        scalesReady = weightMachine_.init(QString(), scalesType, 4800);
    } else {
        const QString device = config.getString(scales, QStringLiteral("Device"), QStringLiteral("COM4"));
        // The speed is read in this branch alone; scales of type NONE are given a fixed 4800 and
        // no device.
        scalesReady = weightMachine_.init(device, scalesType, toInt(config.getInt(scales, QStringLiteral("BaudRate"), 4800)));
    }
    if (scalesReady)
        connect(&weightMachine_, SIGNAL(weightReceived(const Quantity &)), this, SLOT(manualQuantity(const Quantity &)));
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Weight machine init failed"), kInit);
}

// Needs receipt_ to exist, because most values go straight into it. A few go to the printer or
// into members, and roundCashless_ is read here for the payment types that init sets up
// afterwards.
void Cash::readChequeSection(ConfigFile &config)
{
    const QString cheque = QStringLiteral("CHEQUE");
    const QString cash = QStringLiteral("CASH");
    // 17. Item checks and receipt options.
    static const char *const checks[] = {"NullQtyCheck", "NullPriceCheck", "FractalQtyCheck", "IntegralQtyCheck",
                                         "MaxAllowedQty", "ProhibitedQty", "CorrOnlyRegPortions"};
    // Runs parallel to the key list above, and the position in both is the option number:
    // MaxAllowedQty is option 4 with default 20, ProhibitedQty option 5 with 1000. Reordering one
    // list would give settings to the wrong options.
    static const int checkDefaults[] = {1, 1, 1, 1, 20, 1000, 0};
    // The 7 must match the length of both lists. Options 7 to 13 are set by number further down.
    for (int option = 0; option < 7; ++option)
        receipt_->setCheckOption(option, toInt(config.getInt(cheque, QLatin1String(checks[option]), checkDefaults[option])));
    retBackChequeOnReceiptPrint_ = config.getBool(cheque, QStringLiteral("RetBackChequeOnReceiptPrint"), false);
    receipt_->setCashNumber(cashNumber_);
    receipt_->setAllowFullDiscount(config.getBool(cash, QStringLiteral("AllowFullDiscountedCheque"), false));
    receipt_->setFixedChangeRound(false);
    receipt_->setUseSmartRound(config.getBool(cash, QStringLiteral("UseSmartRound"), false));
    verifyFiscalDocNumber_ = config.getBool(cash, QStringLiteral("VerifyFiscalDocNumber"), false);
    cashMode_ = screenMode(config.getString(cash, QStringLiteral("CashMode"), QStringLiteral("USUAL_SCREEN")));

    // 18. Change rounding.
    const QString change = QStringLiteral("CHANGE");
    const QString roundText = config.getString(change, QStringLiteral("RoundValue"), QStringLiteral("0.01"));
    const CashCurrency round = currencyFromText(roundText);
    // The value is in hundredths, so the limit of 100 is 1.00 and "5.00" is refused. The tests run
    // from left to right, so setRoundValue is called only for a text that passed the first two,
    // and it can still refuse by returning false.
    if (isNegativeText(roundText) || round.value() > 100 || !receipt_->setRoundValue(round)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Указано некорректное значение кратности округления суммы чека. Будет использовано "
                                  "значение по-умолчанию (0.01)."),
                   kInit);
        // One hundredth, the same 0.01 as the default text above.
        receipt_->setRoundValue(CashCurrency(1));
    }
    roundCashless_ = config.getBool(change, QStringLiteral("RoundCashless"), false);

    // 19. Printing options.
    receipt_->setCheckOption(9, toInt(config.getInt(cheque, QStringLiteral("PrintCorrectedItemsInCopy"), 1)));
    receipt_->setCheckOption(7, toInt(config.getInt(cheque, QStringLiteral("DisableCorrectionReport"), 0)));
    receipt_->setCheckOption(10, toInt(config.getInt(cheque, QStringLiteral("SkipCashierInHeader"), 0)));
    receipt_->setCheckOption(11, toInt(config.getInt(cheque, QStringLiteral("EmbeddedPaymentSlip"), 0)));
    receipt_->setCheckOption(13, toInt(config.getInt(cheque, QStringLiteral("EmbeddedManzanaSlip"), 0)));
    receipt_->setCheckOption(12, toInt(config.getInt(cheque, QStringLiteral("AddCodeToDescription"), 0)));
    receipt_->setCheckOption(8, toInt(config.getInt(cash, QStringLiteral("OpenDrawerOnCardPayment"), 0)));
    receipt_->setPrintMode(config.getString(cheque, QStringLiteral("PrintMode"), QStringLiteral("ALWAYS")));
    receipt_->setPrintRecCopyBarcode(config.getBool(cheque, QStringLiteral("PrintRecCopyBarcode"), false));

    // 20. Favourites hot keys.
    setFavoriteHotkeysFromSettings(config);

    // 21. Logos, document id and paper handling.
    const bool headLogo = config.getBool(cash, QStringLiteral("PrintHeaderLogo"), false);
    const int headStop = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStop"), 200));
    const int headStart = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStart"), 1));
    // The last argument chooses the place: 0 for the head logo here, 1 for the foot logo below.
    receipt_->setLogo(headStart, headStop, headLogo, 0);
    const bool footLogo = config.getBool(cash, QStringLiteral("PrintFooterLogo"), false);
    const int footStop = toInt(config.getInt(cash, QStringLiteral("FooterLogoStop"), 200));
    const int footStart = toInt(config.getInt(cash, QStringLiteral("FooterLogoStart"), 1));
    receipt_->setLogo(footStart, footStop, footLogo, 1);
    const bool idAsBarcode = config.getBool(cash, QStringLiteral("BarcodeReceiptID"), true);
    const bool idDisabled = config.getBool(cash, QStringLiteral("DisableReceiptID"), false);
    // The disabling flag goes first and the barcode flag second, the reverse of the order in which
    // they are read; as both are bool, a swap would compile.
    receipt_->setHeaderOptions(idDisabled, idAsBarcode);
    // These printer options are set even when the printer failed to open, since this helper does
    // not look at that result.
    fiscalPrinter_.setCutReceiptOnEnd(config.getBool(cash, QStringLiteral("CutReceiptOnEnd"), true));
    fiscalPrinter_.setIsCutterFail(config.getBool(cash, QStringLiteral("IsCutterFail"), false));
    fiscalPrinter_.setPrintClicheOnTop(config.getBool(cash, QStringLiteral("PrintClicheOnTop"), false));
    fiscalPrinter_.setUseUserInn(config.getBool(cash, QStringLiteral("UseUserINN"), false));

    // 22. Code templates.
    readBarcodeRules(config);
    cancelRestriction_ = config.getBool(cash, QStringLiteral("CancelRestriction"), false);

    // 23. Keyboard hot keys.
    setKeyboardHotkeysFromSettings(config);
}

// The built-in product pattern is added before the settings are read, so configured patterns add
// to it and do not replace it. Tobacco marks get no built-in pattern here. Numbers may have gaps:
// TobaccoPattern3 alone is still found.
void Cash::readMarkPatterns(ConfigFile &config)
{
    ProductMarkModule::addProductMarkPattern(builtInProductMarkPattern());
    const QString section = QStringLiteral("MARK_PATTERNS");
    for (int n = 1; n <= 10; ++n) {
        const QString product = config.getString(section, QStringLiteral("ProductPattern%1").arg(n), QString());
        if (!product.isEmpty())
            ProductMarkModule::addProductMarkPattern(product);
        const QString tobacco = config.getString(section, QStringLiteral("TobaccoPattern%1").arg(n), QString());
        if (!tobacco.isEmpty())
            ProductMarkModule::addTobaccoMarkPattern(tobacco);
    }
}

// The list is cleared before the switch is tested, so with the setting off it is empty and keeps
// no earlier customer.
void Cash::readCustomerInn(ConfigFile &config)
{
    const QString section = QStringLiteral("CUSTOMER_INN");
    customerInn_.clear();
    useCustomerInn_ = config.getBool(section, QStringLiteral("UseCustomerINN"), false);
    if (!useCustomerInn_)
        return;
    const QString name = config.getString(section, QStringLiteral("CustomerName"), QString());
    const QString inn = config.getString(section, QStringLiteral("CustomerINN"), QString());
    // One entry of two texts, the name first and the number second; readers must use the same
    // order. It is added even if both are empty.
    customerInn_.append(QStringList{name, inn});
}

// Links the models to live members through pointers. Registration changes pendingQuantity_,
// lastCode_ and infoText_ in place, and the header model reads them from there, so no copying is
// needed. The models are also given receipt_, so the function must run after the receipt is made
// and again if it is replaced.
void Cash::setupModels()
{
    chequeHeaderModel_->setSources(receipt_, &pendingQuantity_, &lastCode_, &infoText_);
    headerMapper_->setModel(chequeHeaderModel_);
    chequeItemModel_->setReceipt(receipt_);
    chequeProxyModel_->setSourceModel(chequeItemModel_);
    // The footer mapper is set on the item model and not on the proxy, so columns added to the
    // proxy from the settings do not shift its sections.
    footerMapper_->setModel(chequeItemModel_);
    // Created and connected once; a second call must not leave two selection models or two
    // connections behind.
    if (!chequeSelection_) {
        chequeSelection_ = new QItemSelectionModel(chequeProxyModel_, this);
        // The signal carries the new and the old index; Qt lets the slot take only the first.
        connect(chequeSelection_, SIGNAL(currentRowChanged(const QModelIndex &, const QModelIndex &)), this,
                SLOT(slotChequeIndexChanged(const QModelIndex &)));
    }
    // Takes addresses and not values, so the model follows a change of cashier made in the same
    // record. Both must stay in place as long as the model uses them.
    chequeUserModel_->setSources(&cashier_.cashier(), &cashierEntry_.name);
    userMapper_->setModel(chequeUserModel_);
    referenceModel_->setResultList(&referenceResult_);
    referenceProxyModel_->setSourceModel(referenceModel_);
}

// Brings in the data files left by the exchange. The number passed to parseFile tells the kinds
// apart: 1 for users, 0 for the goods base and its rules, 2 for pictures. A file that does not
// parse starts no activation, and the others are still tried.
void Cash::loadStoredData()
{
    if (fileParser_.parseFile(exchange_.authDataFilename(), 1)) {
        slotActivateData(ActivateUsers);
        // Kept right after the users' activation is started, because the activations below go
        // through the same slot and may give the watcher another future.
        startupUsersActivation_ = dataActivationWatcher_->future();
    }
    if (fileParser_.parseFile(exchange_.baseDataFilename(), 0)) {
        // The order of this list is the order in which the parts are activated: restrictions and
        // discounts are started before the goods.
        for (int kind : {ActivateFavourites, ActivateFormatScript, ActivateRestrictions, ActivateDiscounts,
                         ActivateGoods})
            slotActivateData(kind);
    }
    // The picture file is parsed in every screen mode because that call stands first; the
    // activation is left out for USUAL_SCREEN.
    if (fileParser_.parseFile(exchange_.imgDataFilename(), 2) && cashMode_ != QLatin1String("USUAL_SCREEN"))
        slotActivateData(ActivatePictures);
    // Connected last, so the activations above are direct calls, and requests from the queue reach
    // the slot only after them.
    connect(&dataActivationQueue_, SIGNAL(signalActivateData(int)), this, SLOT(slotActivateData(int)));
}

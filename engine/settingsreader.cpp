// Start-up: the settings pass, as an ordered table of steps; each step
// configures what its keys describe and asks the engine for its connections.

#include "engine/settingsreader.h"

#include "core/authcodetable.h"
#include "core/columnproxymodel.h"
#include "core/configfile.h"
#include "core/hotkeys.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "core/shiftdocnumber.h"
#include "core/spacechecker.h"
#include "core/typedamount.h"
#include "devices/linedisplayholder.h"
#include "devices/scanner.h"
#include "devices/weightmachine.h"
#include "engine/dataactivation.h"
#include "engine/deskframe.h"
#include "engine/deviceinput.h"
#include "engine/interprocesschannel.h"
#include "engine/login.h"
#include "engine/modulehooks.h"
#include "engine/modules/egaissteps.h"
#include "engine/modules/loyaltysteps.h"
#include "engine/modules/loymaxsteps.h"
#include "engine/modules/manzanasteps.h"
#include "engine/modules/servicepaymentsteps.h"
#include "engine/modules/suprasteps.h"
#include "engine/modules/velmorasteps.h"
#include "engine/cardsession.h"
#include "engine/paymententry.h"
#include "engine/printerstatus.h"
#include "engine/receiptbooking.h"
#include "engine/receiptclose.h"
#include "engine/registration.h"
#include "engine/salestate.h"
#include "engine/settingsread.h"
#include "engine/shiftreports.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrihexchange.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "receipt/shiftrecord.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/chequeusermodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDir>

using settingsread::isNegativeText;
using settingsread::readPort;
using settingsread::storagePath;
using settingsread::toInt;

namespace {

const QString kCategory = QStringLiteral("Cash");
const QString kInit = QStringLiteral("Cash::init");

// Settles CashMode to one of four names. The comparison is exact and case-sensitive, so
// "touch_screen" or a misspelt name gives USUAL_SCREEN, with no warning in the log.
QString screenMode(const QString &setting)
{
    static const char *const known[] = {"TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"};
    for (const char *mode : known) {
        if (setting == QLatin1String(mode))
            return setting;
    }
    return QStringLiteral("USUAL_SCREEN");
}

// The built-in product mark: 14 digits and three groups of 7, 4 and 4
// characters of the mark alphabet.
QString builtInProductMarkPattern()
{
    const QString c = QStringLiteral("[A-Za-z0-9\"!%&'*+,\\-./_:;=<>?]");
    // arg() replaces all three %1 in one call and does not scan the text it has put in, so the %
    // inside the character class does no harm. The pattern spans 14 + 7 + 4 + 4 = 29 characters.
    return QStringLiteral("\\d{14}%1{7}%1{4}%1{4}").arg(c);
}

// Holds the timing callback for the whole process, not for one reader, and is made on first use.
// The reference lets setStepTimes() replace it, while init() works on a copy.
SettingsReader::StepTimes &stepTimes()
{
    static SettingsReader::StepTimes times;
    return times;
}

// A module's switch, then its section only when the module is on.
template <class Steps>
bool readModule(Steps &steps, ConfigFile &config)
{
    const bool on = steps.readSwitch(config);
    if (on)
        steps.readSettings(config);
    // The switch goes back to the caller, so a module's hot key can be set by it without reading
    // the setting a second time.
    return on;
}

} // namespace

// Only takes the bundles apart and keeps their members; no setting is read, no device is opened
// and no wiring is asked for until init() runs. The connect callback is later called without a
// check, so it must hold a function: an empty std::function would throw at the first wiring.
SettingsReader::SettingsReader(DeskFrame &frame, SaleState &sale, Receipt &receipt, const Devices &devices,
                               const Stores &stores, const Views &views, const DeskOptions &desk, const Areas &areas,
                               const Modules &modules, std::function<void(Wiring)> connect)
    : frame_(frame), sale_(sale), receipt_(receipt), fiscalPrinter_(devices.fiscalPrinter),
      scanner_(devices.scanner), lineDisplay_(devices.lineDisplay), weightMachine_(devices.weightMachine),
      cashControl_(devices.cashControl), ipcChannel_(devices.interprocess), spaceChecker_(stores.spaceChecker),
      shift_(stores.shift), docNumber_(stores.docNumber), userStorage_(stores.users), catalogue_(stores.catalogue),
      salesStorage_(stores.salesStorage), docStorage_(stores.docStorage), docQuery_(stores.docQuery),
      exchange_(stores.exchange), chequeHeaderModel_(views.headerModel), headerMapper_(views.headerMapper),
      chequeItemModel_(views.itemModel), chequeProxyModel_(views.proxyModel), footerMapper_(views.footerMapper),
      chequeUserModel_(views.userModel), userMapper_(views.userMapper), referenceModel_(views.referenceModel),
      referenceProxyModel_(views.referenceProxyModel), desk_(desk), shiftReports_(areas.shiftReports),
      payment_(areas.payment), cardSession_(areas.cardSession), booking_(areas.booking),
      dataActivation_(areas.dataActivation),
      deviceInput_(areas.deviceInput), registration_(areas.registration), close_(areas.close),
      login_(areas.login), printerStatus_(areas.printerStatus), modules_(modules), connect_(std::move(connect))
{
}

// Loads up to three files into one ConfigFile and runs the steps on it one after another. A false
// from a step would end the start-up, yet each step here returns true: a printer, scanner or store
// that fails to open is logged and the desk starts without it. A new step should return false only
// where the desk cannot work at all.
bool SettingsReader::init(const QString &firstFile, const QString &secondFile, const QString &thirdFile)
{
    using Clock = std::chrono::steady_clock;
    // Copied once, so a callback replaced during the run does not affect this run. With no
    // callback set the clock is not read at all and the start times stay at their default value.
    const StepTimes times = stepTimes();
    const auto filesStarted = times ? Clock::now() : Clock::time_point();
    // 1. Settings; a missing or unreadable file contributes nothing.
    ConfigFile config(QStringLiteral("Windows-1251"));
    // The first name is passed on even when it is empty; the other two are optional and skipped
    // when empty. All files go into the same ConfigFile, so the steps need not know which one a
    // key came from.
    config.init(firstFile);
    if (!secondFile.isEmpty())
        config.init(secondFile);
    if (!thirdFile.isEmpty())
        config.init(thirdFile);
    if (times)
        times("readFiles", Clock::now() - filesStarted);

    // In the order the settings have always been read; a step that fails
    // ends the start-up.
    using Step = bool (SettingsReader::*)(ConfigFile &);
    // One signature for all steps, so that they fit a single table. A step that needs no setting,
    // such as connectReceipt(), still takes the ConfigFile.
    struct NamedStep
    {
        const char *name;
        Step step;
    };
// Makes the reported name and the method pointer from one word, so the two cannot drift apart when
// a step is renamed.
#define STEP(member) {#member, &SettingsReader::member}
    // The order carries dependencies that no signature shows. The cash number set by the first
    // step is used by the cash control, journal, receipt, exchange and document store;
    // readStorageSection() sets logPath_ for setupExchange(); readChequeSection() sets
    // roundCashless_ for readPaymentTypes(). Before moving a row, look for the members the step
    // reads and for the step that fills them.
    static const NamedStep steps[] = {
        STEP(readLogLevelAndNumber),
        STEP(setupCashControl),
        STEP(readFreeSpaceMinimum),
        STEP(readStorageSection),
        STEP(setupFormats),
        STEP(readCashSection),
        STEP(setupOwnStores),
        STEP(setupSalesTable),
        STEP(readFiscalPrinterSection),
        STEP(readDeviceSections),
        STEP(configureReceipt),
        STEP(readChequeSection),
        STEP(setupViews),
        STEP(readPaymentTypes),
        STEP(setupCardTerminals),
        STEP(connectReceipt),
        STEP(setupExchange),
        STEP(restoreStoredData),
        STEP(restoreOpenReceipt),
        STEP(setupModules),
        STEP(setupInterprocess),
        STEP(setupCardReader),
        STEP(readPaymentChecks),
        STEP(setupDocumentStore),
        STEP(readGoodsChequeHeader),
        STEP(setupEgaisAndVelmora),
        STEP(readMarkPatterns),
        STEP(readCustomerInn),
        STEP(finishStartUp),
    };
#undef STEP
    for (const NamedStep &step : steps) {
        const auto started = times ? Clock::now() : Clock::time_point();
        const bool done = (this->*step.step)(config);
        // Reported before the result is looked at, so a step that ends the start-up is timed as
        // well.
        if (times)
            times(step.name, Clock::now() - started);
        if (!done)
            return false;
    }
    return true;
}

// Must be called before init(), which takes its copy of the callback at the start. An empty
// function turns the timing off again.
void SettingsReader::setStepTimes(StepTimes times)
{
    stepTimes() = std::move(times);
}

bool SettingsReader::readLogLevelAndNumber(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 2. First, so the rest of the pass is logged at the configured level;
    // clamped in 64 bits so a huge value cannot wrap into a valid level.
    LogWriter::setLevel(
        int(qBound<qint64>(LOG_OFF, config.getInt(cash, QStringLiteral("LogLevel"), LOG_DEBG), LOG_DEBG)));
    // Narrowed by toInt(), so an oversized number ends at the int limit and does not wrap. Later
    // steps take the number from sale_ and do not read the key again, which keeps one value across
    // the desk.
    sale_.setCashNumber(toInt(config.getInt(cash, QStringLiteral("Number"), 1)));
    return true;
}

bool SettingsReader::setupCashControl(ConfigFile &config)
{
    // 3. Cash-control feed.
    const QString control = QStringLiteral("CASHCONTROL");
    cashControl_.createEngine(config.getString(control, QStringLiteral("Type"), QStringLiteral("NONE")));
    const QString controlAddress =
        config.getString(control, QStringLiteral("ServerAddress"), QStringLiteral("127.0.0.1"));
    // A setting of 70000 does not fit a port, so 21845 stays and a warning is logged.
    const quint16 controlPort = readPort(config, control, QStringLiteral("ServerPort"), 21845);
    cashControl_.setServer(controlAddress, controlPort);
    // The number comes from sale_, so readLogLevelAndNumber() has to run before this step.
    cashControl_.setCashNumber(sale_.cashNumber());
    cashControl_.setUseFRNumber(config.getBool(control, QStringLiteral("UseFRNumber"), true));
    return true;
}

bool SettingsReader::readFreeSpaceMinimum(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 4. Free-space minimum in MiB; 0 means the built-in 100 MiB.
    const quint64 minSpace = config.getUInt(cash, QStringLiteral("MinSpaceAvail"), 100);
    // The setting counts MiB and the checker is given bytes: 500 becomes 500 * 1048576 =
    // 524288000. The unsigned 64-bit factor keeps the product out of int arithmetic. A 0 does not
    // switch the minimum off.
    spaceChecker_.setMinimum(minSpace == 0 ? SpaceChecker::DEFAULT_MINIMUM : minSpace * 1048576ULL);
    return true;
}

// The setters take no object, so what they set holds for every amount and quantity in the program.
// They run before the receipt, its rounding and the stored data are dealt with, so those steps
// work under the configured formats and rounding method.
bool SettingsReader::setupFormats(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 8. Process-wide formats and rounding.
    CashCurrency::setFormat(config.getString(cash, QStringLiteral("CurrencyFormat"), QStringLiteral("%1.%2")));
    setRoundMethod(config.getString(cash, QStringLiteral("RoundMethod"), QStringLiteral("ROUND_45")));
    CashQuantity::setFormat(config.getString(cash, QStringLiteral("QuantityFormat"), QStringLiteral("%1.%2")));
    return true;
}

bool SettingsReader::setupOwnStores(ConfigFile &config)
{
    // 10. Own document number, user table and goods base.
    cashPath_ = storagePath(config, "CashPath", "%1/storage/state");
    // mkpath() also makes missing parent folders and succeeds when the folder is already there, so
    // a first start and a later one take the same path.
    QDir().mkpath(cashPath_);
    docNumber_.setStoragePath(cashPath_);
    spaceChecker_.addPath(cashPath_);
    // The user table is replaced, not emptied: a pointer to the old table taken earlier must not
    // be used after this step. Deleting a null pointer does nothing, so a table that was never
    // made is no special case. This and the clearing of the goods base come before
    // restoreStoredData(), so they cannot throw away what that step loads.
    delete userStorage_;
    userStorage_ = new AuthCodeTable;
    catalogue_.clear();
    return true;
}

bool SettingsReader::setupSalesTable(ConfigFile &config)
{
    // 11. Shift sales table.
    salesPath_ = storagePath(config, "SalesPath", "%1/storage/sales");
    // The folder is made before the storage is given it, so a first start does not hand over a
    // path that does not exist.
    QDir().mkpath(salesPath_);
    salesStorage_.init(salesPath_);
    spaceChecker_.addPath(salesPath_);
    return true;
}

// Runs before readChequeSection() and restoreOpenReceipt(), so the packing policy is in place
// before the receipt left open is restored.
bool SettingsReader::configureReceipt(ConfigFile &config)
{
    // 16. The receipt, made with the engine, takes its packing policy.
    close_.readVoidSettings(config);
    const int packing = toInt(config.getInt(QStringLiteral("CHEQUE"), QStringLiteral("ChequePackingPolicy"), 1));
    receipt_.setPackingPolicy(packing);
    return true;
}

// Joins the models to their sources first and then reads the view settings. The line numbers, font
// and footer options are only stored in desk_ here; nothing in this step acts on them.
bool SettingsReader::setupViews(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 24 to 26. Models.
    setupModels();
    const QString chequeView = QStringLiteral("CHEQUEVIEW");
    desk_.chequeLinesNumShow = config.getBool(chequeView, QStringLiteral("LinesNumShow"), false);
    desk_.chequeFontSize = toInt(config.getInt(chequeView, QStringLiteral("FontSize"), 11));
    desk_.chequeFooterShow = config.getBool(chequeView, QStringLiteral("FooterShow"), true);
    desk_.chequeMoveFooterUp = config.getBool(chequeView, QStringLiteral("MoveFooterUp"), false);
    desk_.validateChequeInput = config.getBool(cash, QStringLiteral("ValidateChequeInput"), true);
    // Both proxy models got their source model in setupModels() above, so the configured columns
    // are added to proxies that already have data behind them. The two calls differ only in
    // section and target: one for the receipt's view, one for the reference list.
    addColumnsFromSettings(config, QStringLiteral("CHEQUEVIEWMODEL"), chequeProxyModel_);
    addColumnsFromSettings(config, QStringLiteral("REFERENCEVIEWMODEL"), referenceProxyModel_);
    const QString referenceView = QStringLiteral("REFERENCEVIEW");
    desk_.referenceLinesNumShow = config.getBool(referenceView, QStringLiteral("LinesNumShow"), false);
    desk_.referenceFooterShow = config.getBool(referenceView, QStringLiteral("FooterShow"), true);
    desk_.referenceMoveFooterUp = config.getBool(referenceView, QStringLiteral("MoveFooterUp"), false);
    return true;
}

// roundCashless_ was read from the CHANGE section by readChequeSection(). Run earlier, this step
// would pass on a value that no setting had filled yet.
bool SettingsReader::readPaymentTypes(ConfigFile &config)
{
    // 27. Payment types and single payment.
    readPaymentTypeList(config, roundCashless_);
    return true;
}

// The wiring for card payment is asked for only when readCardTerminals() returns true; otherwise
// the step leaves the engine unconnected and still succeeds.
bool SettingsReader::setupCardTerminals(ConfigFile &config)
{
    // 28. Card terminals.
    if (cardSession_.readCardTerminals(config))
        connect_(Wiring::CardPayment);
    return true;
}

// Reads nothing, hence the unnamed parameter. Its place matters: the receipt's options are set
// before it, and restoreOpenReceipt() comes after it, so what the receipt reports while it is
// restored finds the engine connected.
bool SettingsReader::connectReceipt(ConfigFile &)
{
    // 29. Receipt.
    connect_(Wiring::Receipt);
    return true;
}

bool SettingsReader::setupExchange(ConfigFile &config)
{
    // 30. Back-office exchange.
    const QString network = QStringLiteral("NETWORK");
    exchange_.setMulticastAddress(
        config.getString(network, QStringLiteral("MulticastAddress"), QStringLiteral("239.0.0.222")));
    // Each of the three ports is checked on its own: one bad value falls back to its own default
    // and leaves the other two as configured.
    exchange_.setMulticastListenPort(readPort(config, network, QStringLiteral("MulticastListenPort"), 1941));
    exchange_.setMulticastOutPort(readPort(config, network, QStringLiteral("MulticastOutPort"), 1945));
    exchange_.setLocalServerAddress(
        config.getString(network, QStringLiteral("LocalServerAddress"), QStringLiteral("127.0.0.1")));
    exchange_.setLocalServerPort(readPort(config, network, QStringLiteral("LocalServerPort"), 9997));
    // The protocol carries no credential: only listed back offices are served.
    exchange_.setTrustedServerAddresses(
        config.getString(network, QStringLiteral("TrustedServerAddresses"), QString()));
    exchange_.setCashNumber(sale_.cashNumber());
    exchange_.setVersion(2, 99, 9, 9);
    exchange_.setExecutableHash(desk_.executableHash);
    exchangePath_ = storagePath(config, "ExchangePath", "%1/exchange");
    exchange_.setStoragePath(exchangePath_);
    // The folder was read by readShiftSettings() in readStorageSection(), and logPath_ below was
    // set in the same step, so the exchange cannot be set up before it.
    exchange_.setReportsPath(shiftReports_.shiftSettings().reportsPath);
    exchange_.setReportsTextPath(logPath_);
    // The versions are asked of FileParser, not written here as numbers, so the exchange states
    // the formats the parser itself names. Each of the three kinds of data has a major and a minor
    // number of its own.
    exchange_.setBaseDataSerializerMajor(FileParser::baseDataMajorVersion());
    exchange_.setBaseDataSerializerMinor(FileParser::baseDataMinorVersion());
    exchange_.setAuthDataSerializerMajor(FileParser::authDataMajorVersion());
    exchange_.setAuthDataSerializerMinor(FileParser::authDataMinorVersion());
    exchange_.setImgDataSerializerMajor(FileParser::imgDataMajorVersion());
    exchange_.setImgDataSerializerMinor(FileParser::imgDataMinorVersion());
    // The job ends and the exchange wiring are connected before startListen(), so nothing that
    // arrives once the exchange listens can come ahead of its handlers. Keep startListen() as the
    // last call of the step.
    dataActivation_.connectJobEnds();
    connect_(Wiring::Exchange);
    exchange_.startListen();
    return true;
}

// Comes after setupOwnStores(), which empties the tables, and after the exchange is set up,
// because the clock settings below are handed to it.
bool SettingsReader::restoreStoredData(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 31. Data stored by the previous run.
    dataActivation_.loadStoredData();
    // With the option off, the limit is not read, the exchange is told nothing and the clock
    // wiring is not made. The default limit of 7200 seconds is two hours.
    if (shiftReports_.syncTimeWithServer()) {
        exchange_.setSyncTimeWithServer(true);
        exchange_.setMaxSyncTimeInterval(
            toInt(config.getInt(cash, QStringLiteral("MaxSyncTimeIntervalSec"), 7200)));
        connect_(Wiring::ClockSync);
    }
    return true;
}

// The packing policy, item checks, rounding, models and wiring are in place by now, so the
// restored receipt meets the same rules as a new one. A failed restore is logged as critical, but
// the start goes on and the folder is still added to the space check.
bool SettingsReader::restoreOpenReceipt(ConfigFile &config)
{
    // 32. The receipt left open by the previous run.
    chequePath_ = storagePath(config, "ChequePath", "%1/storage/cheque");
    QDir().mkpath(chequePath_);
    if (!receipt_.restoreFromFile(chequePath_))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Cheque storage init failed."), kInit);
    spaceChecker_.addPath(chequePath_);
    return true;
}

// Reads five modules in a fixed order. The first and the last have a hot key, so readModule() runs
// as an argument there and its result decides the key; for the three between them the result is
// dropped.
bool SettingsReader::setupModules(ConfigFile &config)
{
    // 33 to 37. Integration modules (off in this build unless enabled).
    // Each module's hot key follows its switch, so it is set only once that is known.
    setArifmetikaHotkeyFromSettings(config, readModule(modules_.servicePayments, config));
    readModule(modules_.manzana, config);
    readModule(modules_.loyalty, config);
    readModule(modules_.loymax, config);
    setSupraHotkeyFromSettings(config, readModule(modules_.supra, config));
    // Called once, after all five modules above have read their switches and sections. EGAIS and
    // Velmora are read by a later step, so nothing here may count on their settings.
    modules_.hooks.connectResults();
    return true;
}

bool SettingsReader::setupInterprocess(ConfigFile &config)
{
    // 38. Interprocess channel.
    const QString ipc = QStringLiteral("INTERPROCESS");
    const QString peerAddress =
        config.getString(ipc, QStringLiteral("LocalserverAddress"), QStringLiteral("127.0.0.1"));
    const quint16 peerPort = readPort(config, ipc, QStringLiteral("LocalServerPort"), 55005);
    // QHostAddress does not look up host names: text such as "localhost" gives a null address, so
    // the setting must be a numeric address. The same text serves as the peer and as the listening
    // address below, so changing this one key moves both.
    ipcChannel_.setPeer(QHostAddress(peerAddress), peerPort);
    // The companion runs on this machine: the channel listens on that
    // configured address only (loopback by default), never on every address.
    ipcChannel_.setLocalAddress(QHostAddress(peerAddress));
    // The filter and both addresses are set before bindLocalPort(), so they already hold for the
    // first message that comes in.
    ipcChannel_.setPeerFilter(config.getBool(ipc, QStringLiteral("CashFilterAddress"), true));
    const quint16 cashPort = readPort(config, ipc, QStringLiteral("CashPort"), 55006);
    // A port that cannot be bound, for instance because another program holds it, is logged as
    // critical and the desk starts without the channel.
    if (!ipcChannel_.bindLocalPort(cashPort))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Interprocess channel init failed."), kInit);
    return true;
}

bool SettingsReader::setupCardReader(ConfigFile &config)
{
    // 39. Card reader input.
    deviceInput_.readSettings(config);
    return true;
}

bool SettingsReader::readPaymentChecks(ConfigFile &config)
{
    // 40. Payment entry checks.
    payment_.readPaymentChecks(config);
    return true;
}

// Sets up the store that keeps the documents and the query object that searches them. Both need
// the same reports folder, server switch, database, collection, host and credentials, so each
// value is read once and given to both. A setting changed for one of them alone would make the
// search look where nothing is written.
bool SettingsReader::setupDocumentStore(ConfigFile &config)
{
    // 41. Document store, its folders and what the documents carry.
    const QString reportSystem = QStringLiteral("REPORT_SYSTEM");
    docStorage_.setCashNumber(sale_.cashNumber());
    // Only recorded in desk_: the reports folder and the store are set up whether or not the XML
    // report is disabled.
    desk_.disableXmlReport = config.getBool(reportSystem, QStringLiteral("DisableXmlReport"), false);
    // The XML reports have a folder of their own, apart from the shift's text reports.
    const QString xmlReportsPath = config.getString(reportSystem, QStringLiteral("ReportsPath"),
                                                    QStringLiteral("%1/reports").arg(QStringLiteral(".")));
    docStorage_.setReportsPath(xmlReportsPath);
    spaceChecker_.addPath(xmlReportsPath);
    docQuery_.setReportsPath(xmlReportsPath);
    documentsPath_ = storagePath(config, "DocumentsPath", "%1/storage/documents");
    docStorage_.init(documentsPath_);
    spaceChecker_.addPath(documentsPath_);
    const bool useMongo = config.getBool(reportSystem, QStringLiteral("UseMongoServer"), true);
    docStorage_.setUseMongoServer(useMongo);
    // The query object learns of the switch in either case; when it is off, the block at the end
    // of the step does not run and the query gets no database, host or credentials.
    docQuery_.setUseServer(useMongo);
    const QString databaseName =
        config.getString(reportSystem, QStringLiteral("DataBaseName"), QStringLiteral("vendra"));
    const QString collectionName =
        config.getString(reportSystem, QStringLiteral("CollectionName"), QStringLiteral("rep"));
    const QString mongoHost =
        config.getString(reportSystem, QStringLiteral("MongoHostName"), QStringLiteral("127.0.0.1"));
    docStorage_.setDataBaseName(databaseName);
    docStorage_.setCollectionName(collectionName);
    docStorage_.setMongoHostName(mongoHost);
    // Authentication and TLS of the report server, all off by default.
    MongoCredentials mongoCredentials;
    mongoCredentials.user = config.getString(reportSystem, QStringLiteral("MongoUser"), QString());
    mongoCredentials.password = config.getString(reportSystem, QStringLiteral("MongoPassword"), QString());
    mongoCredentials.tls = config.getBool(reportSystem, QStringLiteral("MongoTls"), false);
    mongoCredentials.tlsCaFile = config.getString(reportSystem, QStringLiteral("MongoTlsCaFile"), QString());
    // Handed over as one structure, which the query receives unchanged further down when the
    // server is in use. A new field is therefore filled here once and reaches both.
    docStorage_.setMongoCredentials(mongoCredentials);
    shiftReports_.readSalesInfoSwitch(config);
    booking_.readSettings(config);
    const QString unsent = storagePath(config, "UnsentStorage", "%1/unsent");
    docStorage_.setUnsentStorage(unsent);
    spaceChecker_.addPath(unsent);
    // By default this folder, "./unsent/bad", lies inside the unsent folder, "./unsent". The two
    // keys are independent, so moving UnsentStorage alone leaves the bad documents in the old
    // place.
    const QString unsentBad = storagePath(config, "UnsentBadStorage", "%1/unsent/bad");
    docStorage_.setUnsentBadStorage(unsentBad);
    spaceChecker_.addPath(unsentBad);
    docStorage_.setReserveReport(config.getBool(reportSystem, QStringLiteral("ReserveReport"), false));
    // Capped while still 64 bits wide, so the cast to int cannot overflow: 1000 becomes 180, 14
    // stays 14 and 0 stays 0.
    docStorage_.setReserveReportKeepDays(
        int(qMin<quint64>(config.getUInt(reportSystem, QStringLiteral("ReserveReportKeepDays"), 14), 180)));
    // The folders, server data and credentials are all set by now. The wiring comes before the
    // number check and startMaintenance(), so whatever the store reports from then on reaches the
    // engine.
    connect_(Wiring::DocumentStore);
    printerStatus_.validateDocNumber(true);
    docStorage_.startMaintenance();
    // A search of the shift's report file needs no server, so what it loads
    // always reaches the engine; only the server side waits for the setting.
    connect_(Wiring::DocumentSearch);
    // The server side is wired last, once the query has its database, host, credentials and time
    // limit.
    if (useMongo) {
        docQuery_.setDataBaseName(databaseName);
        docQuery_.setCollectionName(collectionName);
        docQuery_.setMongoHostName(mongoHost);
        docQuery_.setMongoCredentials(mongoCredentials);
        docQuery_.setOperationTimeout(
            toInt(config.getInt(reportSystem, QStringLiteral("MongoOperationTimeout"), 3000)));
        connect_(Wiring::DocumentServer);
    }
    return true;
}

bool SettingsReader::readGoodsChequeHeader(ConfigFile &config)
{
    // 42. Goods receipt head lines, empty ones dropped.
    close_.readGoodsChequeHeader(config);
    return true;
}

bool SettingsReader::setupEgaisAndVelmora(ConfigFile &config)
{
    // 43, 44. EGAIS and Velmora (off in this build unless enabled).
    modules_.egais.readSettings(config);
    readModule(modules_.velmora, config);
    return true;
}

bool SettingsReader::finishStartUp(ConfigFile &config)
{
    // 47 to 50.
    config.dumpToFile(QStringLiteral("current.ini"));
    // The four portions of the close's settings (void, after-close, goods receipt head and
    // customer INN) have been read by earlier steps, and the receipt has been restored. Resumed
    // any sooner, the interrupted close would run under incomplete settings.
    close_.resumeInterruptedClose();
    shiftReports_.openCountedDocument();
    printerStatus_.queryPrinterStatus();
    // The scanner is set up early but enabled last, so no scan is taken while the receipt, the
    // modules or an interrupted close are still being put in order.
    scanner_.enable();
    return true;
}

// Gives the journal its folder first, then opens the shift storage, since the journal's file
// prefix is taken from the shift. The settings of the shift reports are read last. Many later
// steps lean on this one: setupExchange() uses the log and reports folders, and the fiscal printer
// gets the factory number kept by the shift.
bool SettingsReader::readStorageSection(ConfigFile &config)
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
    // The start goes on after a failure here; the log entry is the only sign of it in this step.
    if (!shift_.initStorage(shiftPath))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Shift storage init failed."), kInit);
    spaceChecker_.addPath(shiftPath);
    shift_.setCashNumber(sale_.cashNumber());
    // Has to follow initStorage(): before that call the shift has no storage to take its id from.
    journalSetFilePrefix(shift_.shiftId());
    // 7. Shift reports and rules; then the shift's saved state.
    shiftReports_.readShiftSettings(config);
    // The cash number kept for the process-wide users (the journal).
    journalSetCashNumber(sale_.cashNumber());
    return true;
}

// Several keys belong to objects that read them from the same ConfigFile themselves: the login,
// the shift reports and the registration. Only the settings without such an owner are read
// directly here. The calls alternate to keep the reading order, so a new key should go at its
// place in that order.
bool SettingsReader::readCashSection(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 9. Flags, in the order of the settings table.
    desk_.refEnable = config.getBool(cash, QStringLiteral("RefEnable"), true);
    sale_.setShiftCashierLogic(config.getBool(cash, QStringLiteral("ShiftCashierLogic"), true));
    login_.readSettings(config);
    // No built-in key: one-time codes stay off until the shop configures one.
    setOneTimeCodeKey(
        config.getString(QLatin1String(ONE_TIME_CODE_SECTION), QLatin1String(ONE_TIME_CODE_SETTING), QString()));
    shiftReports_.readZReportRule(config);
    registration_.readRepeatWithSameQty(config);
    desk_.inactivityInterval = toInt(config.getInt(cash, QStringLiteral("InactivityInterval"), 180));
    shiftReports_.readClockAndTaxPassword(config);
    registration_.readMarkChecks(config);
    return true;
}

// Opens the printer and then hands it the remaining settings. Those are set even when init()
// fails, so they are already in place if the device comes back later. The step succeeds either way
// and only logs the failure.
bool SettingsReader::readFiscalPrinterSection(ConfigFile &config)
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
    const bool opened = fiscalPrinter_.init(type, model, device, baudRate, debug, QStringLiteral("."));
    const int width = toInt(config.getInt(fp, QStringLiteral("CharactersPerLine"), 0));
    // 0, the default, or a negative number leaves the width the printer object already has; only a
    // positive setting replaces it. The bold width below is treated in the same way and does not
    // follow the normal width.
    if (width > 0)
        fiscalPrinter_.setMaxLineWidth(width);
    const int boldWidth = toInt(config.getInt(fp, QStringLiteral("CharactersPerLineBold"), 0));
    if (boldWidth > 0)
        fiscalPrinter_.setMaxBoldLineWidth(boldWidth);
    const QString encoding = config.getString(fp, QStringLiteral("Encoding"), QString());
    // An empty setting leaves the printer's own codec alone, so no encoding name needs to be
    // repeated here as a default.
    if (!encoding.isEmpty())
        fiscalPrinter_.setCodecName(encoding);
    fiscalPrinter_.setCliche(config.getString(fp, QStringLiteral("Cliche"), QString()));
    // The shift storage was opened in readStorageSection(), so the number is the one kept with the
    // shift.
    fiscalPrinter_.setShiftFactoryNumber(shift_.printerFactoryNumber());
    // A device that did not open may come back: the front opens it again
    // for each list, so its answers must find the engine listening.
    if (!opened)
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Fiscal printer init failed."), kInit);
    connect_(Wiring::FiscalPrinter);

    // Bounded before it is narrowed to 16 bits: 70000 becomes 65535, where a bare cast would give
    // 4464, and -5 becomes 0.
    fiscalPrinter_.setCommandDelayMs(
        quint16(qBound<qint64>(0, config.getInt(fp, QStringLiteral("CommandDelayMs"), 0), 65535)));
    fiscalPrinter_.setNumericOption(1, toInt(config.getInt(fp, QStringLiteral("CommandTimeoutMs"), 16000)));
    fiscalPrinter_.setPrintReports(config.getBool(fp, QStringLiteral("PrintReports"), true));
    fiscalPrinter_.setRestartAfterZ(config.getBool(fp, QStringLiteral("RestartAfterZ"), false));
    fiscalPrinter_.setFfdVersion(config.getString(fp, QStringLiteral("FFDVersion"), QStringLiteral("FFD_1_05")));
    const qint64 feed = config.getInt(fp, QStringLiteral("NonFiscalFeedLines"), 5);
    // Out of range means the default here, not the nearest limit: 12 gives 5 lines, not 10, and -1
    // gives 5 too. A setting of 0 is valid and means no feed.
    fiscalPrinter_.setNonFiscalFeedLines(unsigned(feed >= 0 && feed <= 10 ? feed : 5));

    const QString ignore = QStringLiteral("FISCAL_IGNORE_SENSORS");
    // All seven switches are off by default, so each sensor counts until the shop tells the desk
    // to ignore it.
    fiscalPrinter_.ignorePrinterCoverOpen(config.getBool(ignore, QStringLiteral("PrinterCoverOpen"), false));
    fiscalPrinter_.ignoreJournalNearEmpty(config.getBool(ignore, QStringLiteral("JournalNearEmpty"), false));
    fiscalPrinter_.ignoreReceiptNearEmpty(config.getBool(ignore, QStringLiteral("ReceiptNearEmpty"), false));
    fiscalPrinter_.ignoreHookControlPaper(config.getBool(ignore, QStringLiteral("HookControlPaper"), false));
    fiscalPrinter_.ignoreHookCheckPaper(config.getBool(ignore, QStringLiteral("HookCheckPaper"), false));
    fiscalPrinter_.ignoreNotExistControlPaper(
        config.getBool(ignore, QStringLiteral("NotExistControlPaper"), false));
    fiscalPrinter_.ignoreNotExistCheckPaper(config.getBool(ignore, QStringLiteral("NotExistCheckPaper"), false));
    return true;
}

// Sets up the scanner, the customer display and the scales, each on its own: a failure is logged
// as an error and the next device is still tried. The scanner and the scales are wired to the
// engine only when they are ready.
bool SettingsReader::readDeviceSections(ConfigFile &config)
{
    // 13. Scanner.
    const QString scanner = QStringLiteral("SCANNER");
    const QString scannerType = config.getString(scanner, QStringLiteral("Type"), QStringLiteral("KEYBOARD"));
    bool scannerReady = false;
    // A keyboard scanner has no port, so the device name is empty and the device, speed and mode
    // keys are not read.
    if (scannerType == QLatin1String("KEYBOARD")) {
        scannerReady = scanner_.setupScanner(QString(), scannerType);
    } else {
        scannerReady = scanner_.setupScanner(
            config.getString(scanner, QStringLiteral("Device"), QStringLiteral("COM2")), scannerType);
        // The speed, mode and decoder flag are given after setupScanner() and whatever it
        // returned; scannerReady alone decides about the wiring below.
        scanner_.setBaudRate(toInt(config.getInt(scanner, QStringLiteral("BaudRate"), 9600)));
        scanner_.setMode(config.getString(scanner, QStringLiteral("Mode"), QStringLiteral("8N1")));
        scanner_.setDecoderFlag(config.getBool(scanner, QStringLiteral("ExtraKeyboardScanner"), false));
    }
    if (scannerReady)
        connect_(Wiring::Scanner);
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Scanner init failed"), kInit);

    // 14. Customer display.
    const QString display = QStringLiteral("DISPLAY");
    const QString displayType = config.getString(display, QStringLiteral("Type"), QStringLiteral("NONE"));
    // With NONE no display object is made and nothing is logged, so a desk without a display
    // starts quietly.
    if (displayType != QLatin1String("NONE")) {
        // The same variable first tells whether the display was created and then whether it
        // opened, so a failure at either point ends in the one error message below.
        bool opened = lineDisplay_.createLineDisplay(displayType);
        if (opened) {
            if (displayType == QLatin1String("USBHID")) {
                lineDisplay_.setModel(
                    config.getString(display, QStringLiteral("Model"), QStringLiteral("PD_2604")));
                // The USB display is found without a device name, so the Device key is not read
                // for it.
                opened = lineDisplay_.open(QString());
            } else {
                const QString device = config.getString(display, QStringLiteral("Device"), QStringLiteral("COM3"));
                // The model and its free settings belong to the plain types;
                // the named types set their model when they are built.
                if (displayType == QLatin1String("SERIAL") || displayType == QLatin1String("FILE")) {
                    const QString model = config.getString(display, QStringLiteral("Model"), QStringLiteral("CUSTOM"));
                    lineDisplay_.setModel(model);
                    // Only CUSTOM takes its encoding, control sequences and size from the
                    // settings. For a named model these keys are not read, so setting them there
                    // has no effect.
                    if (model == QLatin1String("CUSTOM")) {
                        lineDisplay_.setCodec(
                            config.getString(display, QStringLiteral("Encoding"), QStringLiteral("IBM 866")));
                        lineDisplay_.setInitSequence(
                            config.getString(display, QStringLiteral("InitSequence"), QString()));
                        lineDisplay_.setClearSequence(
                            config.getString(display, QStringLiteral("ClearSequence"), QString()));
                        lineDisplay_.setLinesNumber(
                            toInt(config.getInt(display, QStringLiteral("LinesNumber"), 2)));
                        lineDisplay_.setCharactersPerLine(
                            toInt(config.getInt(display, QStringLiteral("CharactersPerLine"), 20)));
                    }
                }
                // A FILE display has no line speed, mode or timeout, so these are read for SERIAL
                // alone. They are set before open(), which then works with the configured port
                // settings.
                if (displayType == QLatin1String("SERIAL")) {
                    lineDisplay_.setBaudRate(toInt(config.getInt(display, QStringLiteral("BaudRate"), 9600)));
                    lineDisplay_.setMode(
                        config.getString(display, QStringLiteral("Mode"), QStringLiteral("8N1")));
                    lineDisplay_.setTimeout(toInt(config.getInt(display, QStringLiteral("Timeout"), 500)));
                }
                opened = lineDisplay_.open(device);
            }
        }
        // The greeting shows that the display works: for desk 5 it reads "КАССА 5". The number was
        // set by the first step of the pass.
        if (opened)
            frame_.showCustomerDisplayText(QStringLiteral("КАССА %1").arg(sale_.cashNumber()), true);
        else
            logMessage(kCategory, LOG_ERRR, QStringLiteral("Customer display init failed"), kInit);
    }

    // 15. Scales.
    const QString scales = QStringLiteral("WEIGHT_MACHINE");
    const QString scalesType = config.getString(scales, QStringLiteral("Type"), QStringLiteral("NONE"));
    bool scalesReady = false;
    // Unlike the display, scales of type NONE still go through init(), and its answer decides
    // whether they are wired. The port and speed are then fixed values, and no other key of the
    // section is read.
    if (scalesType == QLatin1String("NONE")) {
        scalesReady = weightMachine_.init(QString(), scalesType, 4800);
    } else {
        const QString device = config.getString(scales, QStringLiteral("Device"), QStringLiteral("COM4"));
        scalesReady = weightMachine_.init(device, scalesType,
                                                toInt(config.getInt(scales, QStringLiteral("BaudRate"), 4800)));
    }
    if (scalesReady)
        connect_(Wiring::Scales);
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Weight machine init failed"), kInit);
    return true;
}

bool SettingsReader::readChequeSection(ConfigFile &config)
{
    const QString cheque = QStringLiteral("CHEQUE");
    const QString cash = QStringLiteral("CASH");
    // 17. Item checks and receipt options.
    static const char *const checks[] = {"NullQtyCheck",  "NullPriceCheck", "FractalQtyCheck",    "IntegralQtyCheck",
                                         "MaxAllowedQty", "ProhibitedQty",  "CorrOnlyRegPortions"};
    // Runs parallel to the names above, and the position is the option number: MaxAllowedQty is
    // option 4 with default 20, ProhibitedQty option 5 with default 1000. The loop's bound of 7
    // must match both arrays. Numbers 7 to 13 are used further down, so an added name would
    // collide with option 7.
    static const int checkDefaults[] = {1, 1, 1, 1, 20, 1000, 0};
    for (int option = 0; option < 7; ++option)
        receipt_.setCheckOption(
            option, toInt(config.getInt(cheque, QLatin1String(checks[option]), checkDefaults[option])));
    close_.readAfterCloseSettings(config);
    receipt_.setCashNumber(sale_.cashNumber());
    receipt_.setAllowFullDiscount(config.getBool(cash, QStringLiteral("AllowFullDiscountedCheque"), false));
    // Not a setting: this rounding is switched off on every start, whatever the configuration
    // holds.
    receipt_.setFixedChangeRound(false);
    receipt_.setUseSmartRound(config.getBool(cash, QStringLiteral("UseSmartRound"), false));
    shiftReports_.readDocNumberCheck(config);
    desk_.cashMode = screenMode(config.getString(cash, QStringLiteral("CashMode"), QStringLiteral("USUAL_SCREEN")));

    // 18. Change rounding.
    const QString change = QStringLiteral("CHANGE");
    const QString roundText = config.getString(change, QStringLiteral("RoundValue"), QStringLiteral("0.01"));
    // The amount is held in hundredths, as CashCurrency(1) stands for 0.01 below. "0.50" gives 50
    // and goes on to setRoundValue(), while "5.00" gives 500 and is refused by the limit of 100,
    // which is 1.00.
    const CashCurrency round = currencyFromText(roundText);
    // The order matters: setRoundValue() both tests and stores, so it is reached only after the
    // sign and the limit have passed. The sign is tested on the text because the money reading
    // drops it: "-0.05" would otherwise pass as 5. It may still refuse a value within the limit.
    if (isNegativeText(roundText) || round.value() > 100 || !receipt_.setRoundValue(round)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Указано некорректное значение кратности округления суммы чека. Будет использовано "
                                  "значение по-умолчанию (0.01)."),
                   kInit);
        receipt_.setRoundValue(CashCurrency(1));
    }
    // Only kept here; readPaymentTypes() passes it on when it builds the list of payment types.
    roundCashless_ = config.getBool(change, QStringLiteral("RoundCashless"), false);

    // 19. Printing options.
    receipt_.setCheckOption(9, toInt(config.getInt(cheque, QStringLiteral("PrintCorrectedItemsInCopy"), 1)));
    receipt_.setCheckOption(7, toInt(config.getInt(cheque, QStringLiteral("DisableCorrectionReport"), 0)));
    receipt_.setCheckOption(10, toInt(config.getInt(cheque, QStringLiteral("SkipCashierInHeader"), 0)));
    receipt_.setCheckOption(11, toInt(config.getInt(cheque, QStringLiteral("EmbeddedPaymentSlip"), 0)));
    receipt_.setCheckOption(13, toInt(config.getInt(cheque, QStringLiteral("EmbeddedManzanaSlip"), 0)));
    receipt_.setCheckOption(12, toInt(config.getInt(cheque, QStringLiteral("AddCodeToDescription"), 0)));
    receipt_.setCheckOption(8, toInt(config.getInt(cash, QStringLiteral("OpenDrawerOnCardPayment"), 0)));
    receipt_.setPrintMode(config.getString(cheque, QStringLiteral("PrintMode"), QStringLiteral("ALWAYS")));
    receipt_.setPrintRecCopyBarcode(config.getBool(cheque, QStringLiteral("PrintRecCopyBarcode"), false));

    // 20. Favourites hot keys.
    setFavoriteHotkeysFromSettings(config);

    // 21. Logos, document id and paper handling.
    const bool headLogo = config.getBool(cash, QStringLiteral("PrintHeaderLogo"), false);
    const int headStop = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStop"), 200));
    const int headStart = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStart"), 1));
    // The last argument chooses the place: 0 for the header logo, 1 for the footer logo below. The
    // start comes before the stop in the call, although the stop is read first.
    receipt_.setLogo(headStart, headStop, headLogo, 0);
    const bool footLogo = config.getBool(cash, QStringLiteral("PrintFooterLogo"), false);
    const int footStop = toInt(config.getInt(cash, QStringLiteral("FooterLogoStop"), 200));
    const int footStart = toInt(config.getInt(cash, QStringLiteral("FooterLogoStart"), 1));
    receipt_.setLogo(footStart, footStop, footLogo, 1);
    const bool idAsBarcode = config.getBool(cash, QStringLiteral("BarcodeReceiptID"), true);
    const bool idDisabled = config.getBool(cash, QStringLiteral("DisableReceiptID"), false);
    // Both arguments are bool, so the compiler would not notice a swap: the first disables the
    // document id, the second prints it as a barcode. By default the id is on and a barcode.
    receipt_.setHeaderOptions(idDisabled, idAsBarcode);
    fiscalPrinter_.setCutReceiptOnEnd(config.getBool(cash, QStringLiteral("CutReceiptOnEnd"), true));
    fiscalPrinter_.setIsCutterFail(config.getBool(cash, QStringLiteral("IsCutterFail"), false));
    fiscalPrinter_.setPrintClicheOnTop(config.getBool(cash, QStringLiteral("PrintClicheOnTop"), false));
    fiscalPrinter_.setUseUserInn(config.getBool(cash, QStringLiteral("UseUserINN"), false));

    // 22. Code templates.
    readBarcodeRules(config);
    desk_.cancelRestriction = config.getBool(cash, QStringLiteral("CancelRestriction"), false);

    // 23. Keyboard hot keys.
    setKeyboardHotkeysFromSettings(config);
    return true;
}

// The built-in product pattern is always added, and configured ones come on top of it, not in its
// place. Tobacco marks get no built-in pattern here. The patterns are added through static calls,
// so they belong to the program, not to this reader.
bool SettingsReader::readMarkPatterns(ConfigFile &config)
{
    ProductMarkModule::addProductMarkPattern(builtInProductMarkPattern());
    const QString section = QStringLiteral("MARK_PATTERNS");
    // All ten numbers are tried and empty ones skipped, so gaps do no harm: ProductPattern3 is
    // found even when 1 and 2 are not set. A pattern numbered 11 is not read.
    for (int n = 1; n <= 10; ++n) {
        const QString product = config.getString(section, QStringLiteral("ProductPattern%1").arg(n), QString());
        if (!product.isEmpty())
            ProductMarkModule::addProductMarkPattern(product);
        const QString tobacco = config.getString(section, QStringLiteral("TobaccoPattern%1").arg(n), QString());
        if (!tobacco.isEmpty())
            ProductMarkModule::addTobaccoMarkPattern(tobacco);
    }
    return true;
}

bool SettingsReader::readCustomerInn(ConfigFile &config)
{
    close_.readCustomerInn(config);
    return true;
}

// Connects each model to its data before anything is shown. The sources come first and the
// selection wiring after them, so the engine is connected to models that are already joined up.
void SettingsReader::setupModels()
{
    registration_.setModelSources();
    // QDataWidgetMapper drops its existing mappings when it is given another model, so widgets
    // have to be mapped after this call. The same holds for the footer and user mappers below.
    headerMapper_.setModel(&chequeHeaderModel_);
    chequeItemModel_.setReceipt(&receipt_);
    chequeProxyModel_.setSourceModel(&chequeItemModel_);
    // The footer reads the item model itself, not the proxy, so columns added to the proxy do not
    // shift the sections the footer is mapped to.
    footerMapper_.setModel(&chequeItemModel_);
    connect_(Wiring::ChequeSelection);
    // The model is given addresses inside sale_, not copies. The cashier and the entry's name must
    // therefore stay at the same place for as long as the model uses them.
    chequeUserModel_.setSources(&sale_.cashier().cashier(), &sale_.cashierEntry().name);
    userMapper_.setModel(&chequeUserModel_);
    referenceProxyModel_.setSourceModel(&referenceModel_);
}

// Start-up: the settings pass, as an ordered table of steps, and the wiring
// of the devices, stores and modules.

#include "engine/settingsreader.h"

#include "core/authcodetable.h"
#include "core/columnproxymodel.h"
#include "core/configfile.h"
#include "core/hotkeys.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "core/typedamount.h"
#include "engine/cash.h"
#include "fiscal/fp_shtrihexchange.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/shiftrecord.h"
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/chequeusermodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QItemSelectionModel>

namespace {

const QString kCategory = QStringLiteral("Cash");
const QString kInit = QStringLiteral("Cash::init");

// The money settings refuse a negative value, while the typed-money reading
// drops a sign like any other character; so the sign is looked at first.
bool isNegativeText(const QString &text)
{
    return text.trimmed().startsWith(QLatin1Char('-'));
}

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
    return QStringLiteral("\\d{14}%1{7}%1{4}%1{4}").arg(c);
}

// A STORAGE folder; the defaults are formed from the storage root ".".
QString storagePath(ConfigFile &config, const char *key, const char *fallback)
{
    return config.getString(QStringLiteral("STORAGE"), QLatin1String(key),
                            QString::fromLatin1(fallback).arg(QStringLiteral(".")));
}

SettingsReader::StepTimes &stepTimes()
{
    static SettingsReader::StepTimes times;
    return times;
}

} // namespace

SettingsReader::SettingsReader(Cash &cash) : cash_(cash) {}

bool SettingsReader::init(const QString &firstFile, const QString &secondFile, const QString &thirdFile)
{
    using Clock = std::chrono::steady_clock;
    const StepTimes times = stepTimes();
    const auto filesStarted = times ? Clock::now() : Clock::time_point();
    // 1. Settings; a missing or unreadable file contributes nothing.
    ConfigFile config(QStringLiteral("Windows-1251"));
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
    struct NamedStep
    {
        const char *name;
        Step step;
    };
#define STEP(member) {#member, &SettingsReader::member}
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
        if (times)
            times(step.name, Clock::now() - started);
        if (!done)
            return false;
    }
    return true;
}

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
    cash_.sale_.setCashNumber(toInt(config.getInt(cash, QStringLiteral("Number"), 1)));
    return true;
}

bool SettingsReader::setupCashControl(ConfigFile &config)
{
    // 3. Cash-control feed.
    const QString control = QStringLiteral("CASHCONTROL");
    cash_.cashControl_.createEngine(config.getString(control, QStringLiteral("Type"), QStringLiteral("NONE")));
    const QString controlAddress =
        config.getString(control, QStringLiteral("ServerAddress"), QStringLiteral("127.0.0.1"));
    const quint16 controlPort = readPort(config, control, QStringLiteral("ServerPort"), 21845);
    cash_.cashControl_.setServer(controlAddress, controlPort);
    cash_.cashControl_.setCashNumber(cash_.sale_.cashNumber());
    cash_.cashControl_.setUseFRNumber(config.getBool(control, QStringLiteral("UseFRNumber"), true));
    return true;
}

bool SettingsReader::readFreeSpaceMinimum(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 4. Free-space minimum in MiB; 0 means the built-in 100 MiB.
    const quint64 minSpace = config.getUInt(cash, QStringLiteral("MinSpaceAvail"), 100);
    cash_.spaceChecker_.setMinimum(minSpace == 0 ? SpaceChecker::DEFAULT_MINIMUM : minSpace * 1048576ULL);
    return true;
}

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
    QDir().mkpath(cashPath_);
    cash_.docNumber_.setStoragePath(cashPath_);
    cash_.spaceChecker_.addPath(cashPath_);
    delete cash_.userStorage;
    cash_.userStorage = new AuthCodeTable;
    cash_.catalogue_.clear();
    return true;
}

bool SettingsReader::setupSalesTable(ConfigFile &config)
{
    // 11. Shift sales table.
    salesPath_ = storagePath(config, "SalesPath", "%1/storage/sales");
    QDir().mkpath(salesPath_);
    cash_.salesStorage_.init(salesPath_);
    cash_.spaceChecker_.addPath(salesPath_);
    return true;
}

bool SettingsReader::configureReceipt(ConfigFile &config)
{
    // 16. The receipt, made with the engine, takes its packing policy.
    cash_.close_.alwaysSoftVoid_ = config.getBool(QStringLiteral("CHEQUE"), QStringLiteral("AlwaysSoftVoid"), false);
    const int packing = toInt(config.getInt(QStringLiteral("CHEQUE"), QStringLiteral("ChequePackingPolicy"), 1));
    cash_.receipt_->setPackingPolicy(packing);
    return true;
}

bool SettingsReader::setupViews(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 24 to 26. Models.
    setupModels();
    const QString chequeView = QStringLiteral("CHEQUEVIEW");
    cash_.chequeViewLinesNumShow_ = config.getBool(chequeView, QStringLiteral("LinesNumShow"), false);
    cash_.chequeFontSize_ = toInt(config.getInt(chequeView, QStringLiteral("FontSize"), 11));
    cash_.chequeViewFooterShow_ = config.getBool(chequeView, QStringLiteral("FooterShow"), true);
    cash_.chequeViewMoveFooterUp_ = config.getBool(chequeView, QStringLiteral("MoveFooterUp"), false);
    cash_.validateChequeInput_ = config.getBool(cash, QStringLiteral("ValidateChequeInput"), true);
    addColumnsFromSettings(config, QStringLiteral("CHEQUEVIEWMODEL"), *cash_.chequeProxyModel_);
    addColumnsFromSettings(config, QStringLiteral("REFERENCEVIEWMODEL"), *cash_.referenceProxyModel_);
    const QString referenceView = QStringLiteral("REFERENCEVIEW");
    cash_.referenceViewLinesNumShow_ = config.getBool(referenceView, QStringLiteral("LinesNumShow"), false);
    cash_.referenceViewFooterShow_ = config.getBool(referenceView, QStringLiteral("FooterShow"), true);
    cash_.referenceViewMoveFooterUp_ = config.getBool(referenceView, QStringLiteral("MoveFooterUp"), false);
    return true;
}

bool SettingsReader::readPaymentTypes(ConfigFile &config)
{
    // 27. Payment types and single payment.
    readPaymentTypeList(config, roundCashless_);
    return true;
}

bool SettingsReader::setupCardTerminals(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 28. Card terminals.
    cash_.cardPayment_.init(config, cash_.sale_.cashNumber());
    if (cash_.cardPayment_.isEmpty()) {
        cash_.payment_.setPayJournalUploadOnZreport(false);
    } else {
        qRegisterMetaType<ScrnParams>("ScrnParams");
        QObject::connect(&cash_.cardPayment_, &CardPayment::signalShowScreen, &cash_, &Cash::slotSetExtScreen);
        QObject::connect(&cash_.cardPayment_, &CardPayment::signalHideScreen, &cash_, &Cash::slotHideExtScreen);
        QObject::connect(&cash_.cardPayment_, &CardPayment::signalProcesFinished, &cash_,
                         &Cash::slotCardPaymentFinished);
        QObject::connect(&cash_.cardPayment_, &CardPayment::startSlipPrint, &cash_, &Cash::startPrintCardSlip);
        QObject::connect(&cash_.cardPayment_, &CardPayment::signalApprovedOperation, &cash_,
                         &Cash::slotApprovedOperation);
        QObject::connect(&cash_.cardPayment_, &CardPayment::signalLateApproval, &cash_,
                         [this](const QString &text) { cash_.payment_.showLateApproval(text); });
        cash_.payment_.setPayJournalUploadOnZreport(
            config.getBool(cash, QStringLiteral("PayJournalUploadOnZreport"), true));
    }
    return true;
}

bool SettingsReader::connectReceipt(ConfigFile &)
{
    // 29. Receipt.
    QObject::connect(cash_.receipt_, &Receipt::signalShowMessage, &cash_, &Cash::slotShowMessage);
    QObject::connect(cash_.receipt_, &Receipt::signalAddChequeItem, &cash_, &Cash::slotAddChequeItem);
    return true;
}

bool SettingsReader::setupExchange(ConfigFile &config)
{
    // 30. Back-office exchange.
    const QString network = QStringLiteral("NETWORK");
    cash_.exchange_.setMulticastAddress(
        config.getString(network, QStringLiteral("MulticastAddress"), QStringLiteral("239.0.0.222")));
    cash_.exchange_.setMulticastListenPort(readPort(config, network, QStringLiteral("MulticastListenPort"), 1941));
    cash_.exchange_.setMulticastOutPort(readPort(config, network, QStringLiteral("MulticastOutPort"), 1945));
    cash_.exchange_.setLocalServerAddress(
        config.getString(network, QStringLiteral("LocalServerAddress"), QStringLiteral("127.0.0.1")));
    cash_.exchange_.setLocalServerPort(readPort(config, network, QStringLiteral("LocalServerPort"), 9997));
    // The protocol carries no credential: only listed back offices are served.
    cash_.exchange_.setTrustedServerAddresses(
        config.getString(network, QStringLiteral("TrustedServerAddresses"), QString()));
    cash_.exchange_.setCashNumber(cash_.sale_.cashNumber());
    cash_.exchange_.setVersion(2, 99, 9, 9);
    cash_.exchange_.setExecutableHash(cash_.executableHash_);
    exchangePath_ = storagePath(config, "ExchangePath", "%1/exchange");
    cash_.exchange_.setStoragePath(exchangePath_);
    cash_.exchange_.setReportsPath(cash_.shiftReports_.shiftSettings().reportsPath);
    cash_.exchange_.setReportsTextPath(logPath_);
    cash_.exchange_.setBaseDataSerializerMajor(FileParser::baseDataMajorVersion());
    cash_.exchange_.setBaseDataSerializerMinor(FileParser::baseDataMinorVersion());
    cash_.exchange_.setAuthDataSerializerMajor(FileParser::authDataMajorVersion());
    cash_.exchange_.setAuthDataSerializerMinor(FileParser::authDataMinorVersion());
    cash_.exchange_.setImgDataSerializerMajor(FileParser::imgDataMajorVersion());
    cash_.exchange_.setImgDataSerializerMinor(FileParser::imgDataMinorVersion());
    cash_.dataActivation_.connectJobEnds();
    QObject::connect(&cash_.exchange_, &exchange::Module::signalDataDownloaded, &cash_, &Cash::slotDataLoaded);
    QObject::connect(&cash_.exchange_, &exchange::Module::signalAlcoholMarkLockReceived, &cash_,
                     &Cash::slotSetAlcoholMarkLocked);
    QObject::connect(&cash_.exchange_, &exchange::Module::signalNotifyReceived, &cash_, &Cash::slotNotifyReceived);
    QObject::connect(&cash_.exchange_, &exchange::Module::signalProductMarkLockReceived, &cash_,
                     qOverload<bool, const QString &>(&Cash::slotProductMarkChecked));
    QObject::connect(&cash_.exchange_, &exchange::Module::signalMAXAgeVeridicationReceived, &cash_,
                     &Cash::slotMAXAgeVerifyResponce);
    cash_.exchange_.startListen();
    return true;
}

bool SettingsReader::restoreStoredData(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 31. Data stored by the previous run.
    loadStoredData();
    if (syncTimeWithServer_) {
        cash_.exchange_.setSyncTimeWithServer(true);
        cash_.exchange_.setMaxSyncTimeInterval(
            toInt(config.getInt(cash, QStringLiteral("MaxSyncTimeIntervalSec"), 7200)));
        QObject::connect(&cash_.exchange_, &exchange::Module::signalDateTimeSynchronized, &cash_,
                         &Cash::slotSyncFiscalPrinterTime);
    }
    return true;
}

bool SettingsReader::restoreOpenReceipt(ConfigFile &config)
{
    // 32. The receipt left open by the previous run.
    chequePath_ = storagePath(config, "ChequePath", "%1/storage/cheque");
    QDir().mkpath(chequePath_);
    if (!cash_.receipt_->restoreFromFile(chequePath_))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Cheque storage init failed."), kInit);
    cash_.spaceChecker_.addPath(chequePath_);
    return true;
}

bool SettingsReader::setupModules(ConfigFile &config)
{
    // 33 to 37. Integration modules (off in this build unless enabled).
    // Each module's hot key follows its switch, so it is set only once that is known.
    cash_.arifmetika_.setModuleEnabled(config.getBool(QStringLiteral("ARIFMETIKA"), QStringLiteral("Enabled"), false));
    if (cash_.arifmetika_.isEnabled())
        cash_.servicePaymentSteps_.readSettings(config);
    setArifmetikaHotkeyFromSettings(config, cash_.arifmetika_.isEnabled());
    cash_.manzana_.setModuleEnabled(config.getBool(QStringLiteral("MANZANA"), QStringLiteral("Enabled"), false));
    if (cash_.manzana_.isEnabled())
        cash_.manzanaSteps_.readSettings(config);
    cash_.loyalty_.setModuleEnabled(config.getBool(QStringLiteral("LOYALTY"), QStringLiteral("Enabled"), false));
    if (cash_.loyalty_.isEnabled())
        cash_.loyaltySteps_.readSettings(config);
    cash_.loymax_.setEnabled(config.getBool(QStringLiteral("LOYMAX"), QStringLiteral("Enabled"), false));
    if (cash_.loymax_.isEnabled())
        cash_.loymaxSteps_.readSettings(config);
    cash_.supra_.setEnabled(config.getBool(QStringLiteral("SUPRA"), QStringLiteral("Enabled"), false));
    if (cash_.supra_.isEnabled())
        cash_.supraSteps_.readSettings(config);
    setSupraHotkeyFromSettings(config, cash_.supra_.isEnabled());
    cash_.moduleHooks_.connectResults();
    return true;
}

int SettingsReader::toInt(qint64 value)
{
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

quint16 SettingsReader::readPort(ConfigFile &config, const QString &section, const QString &key, quint16 defaultPort)
{
    // A port outside 0-65535 would wrap to another port: the default stays.
    const qint64 value = config.getInt(section, key, defaultPort);
    if (value >= 0 && value <= 65535)
        return quint16(value);
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("%1/%2 = %3 is no port; %4 is used").arg(section, key).arg(value).arg(defaultPort), kInit);
    return defaultPort;
}

bool SettingsReader::setupInterprocess(ConfigFile &config)
{
    // 38. Interprocess channel.
    const QString ipc = QStringLiteral("INTERPROCESS");
    const QString peerAddress =
        config.getString(ipc, QStringLiteral("LocalserverAddress"), QStringLiteral("127.0.0.1"));
    const quint16 peerPort = readPort(config, ipc, QStringLiteral("LocalServerPort"), 55005);
    cash_.ipcChannel_.setPeer(QHostAddress(peerAddress), peerPort);
    // The companion runs on this machine: the channel listens on that
    // configured address only (loopback by default), never on every address.
    cash_.ipcChannel_.setLocalAddress(QHostAddress(peerAddress));
    cash_.ipcChannel_.setPeerFilter(config.getBool(ipc, QStringLiteral("CashFilterAddress"), true));
    const quint16 cashPort = readPort(config, ipc, QStringLiteral("CashPort"), 55006);
    if (!cash_.ipcChannel_.bindLocalPort(cashPort))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Interprocess channel init failed."), kInit);
    return true;
}

bool SettingsReader::setupCardReader(ConfigFile &config)
{
    // 39. Card reader input.
    const QString reader = QStringLiteral("MSREADER");
    const bool readerDisabled = config.getBool(reader, QStringLiteral("DisableReader"), false);
    cash_.cardReader_.setDisabled(readerDisabled);
    if (!readerDisabled) {
        cash_.cardReader_.setConvertLocale(config.getBool(reader, QStringLiteral("ConvertLocale"), true));
        cash_.cardReader_.setPrefix(config.getString(reader, QStringLiteral("CardPrefix"), QStringLiteral(";")));
        cash_.cardReader_.setSuffix(config.getString(reader, QStringLiteral("CardSuffix"), QStringLiteral("\\?")));
        cash_.cardReader_.setSeparator(config.getString(reader, QStringLiteral("CardSeparator"), QStringLiteral("=")));
    }
    return true;
}

bool SettingsReader::readPaymentChecks(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 40. Payment entry checks.
    cash_.payment_.changeCheck().setRatio(toInt(config.getInt(cash, QStringLiteral("ChangeRatio"), 1)));
    const QString changeLimitText = config.getString(cash, QStringLiteral("ChangeLimit"), QStringLiteral("0.00"));
    const CashCurrency changeLimit = currencyFromText(changeLimitText);
    if (!isNegativeText(changeLimitText) && changeLimit.value() > 0)
        cash_.payment_.changeCheck().setLimit(changeLimit);
    const QString cashPaymentMaxText = config.getString(cash, QStringLiteral("CashPaymentMax"), QStringLiteral("0"));
    cash_.payment_.setCashPaymentMax(isNegativeText(cashPaymentMaxText) ? CashCurrency(0)
                                                                          : currencyFromText(cashPaymentMaxText));
    return true;
}

bool SettingsReader::setupDocumentStore(ConfigFile &config)
{
    // 41. Document store, its folders and what the documents carry.
    const QString reportSystem = QStringLiteral("REPORT_SYSTEM");
    cash_.docStorage_.setCashNumber(cash_.sale_.cashNumber());
    cash_.disableXmlReport_ = config.getBool(reportSystem, QStringLiteral("DisableXmlReport"), false);
    // The XML reports have a folder of their own, apart from the shift's text reports.
    const QString xmlReportsPath = config.getString(reportSystem, QStringLiteral("ReportsPath"),
                                                    QStringLiteral("%1/reports").arg(QStringLiteral(".")));
    cash_.docStorage_.setReportsPath(xmlReportsPath);
    cash_.spaceChecker_.addPath(xmlReportsPath);
    cash_.docQuery_.setReportsPath(xmlReportsPath);
    documentsPath_ = storagePath(config, "DocumentsPath", "%1/storage/documents");
    cash_.docStorage_.init(documentsPath_);
    cash_.spaceChecker_.addPath(documentsPath_);
    const bool useMongo = config.getBool(reportSystem, QStringLiteral("UseMongoServer"), true);
    cash_.docStorage_.setUseMongoServer(useMongo);
    cash_.docQuery_.setUseServer(useMongo);
    const QString databaseName =
        config.getString(reportSystem, QStringLiteral("DataBaseName"), QStringLiteral("vendra"));
    const QString collectionName =
        config.getString(reportSystem, QStringLiteral("CollectionName"), QStringLiteral("rep"));
    const QString mongoHost =
        config.getString(reportSystem, QStringLiteral("MongoHostName"), QStringLiteral("127.0.0.1"));
    cash_.docStorage_.setDataBaseName(databaseName);
    cash_.docStorage_.setCollectionName(collectionName);
    cash_.docStorage_.setMongoHostName(mongoHost);
    // Authentication and TLS of the report server, all off by default.
    MongoCredentials mongoCredentials;
    mongoCredentials.user = config.getString(reportSystem, QStringLiteral("MongoUser"), QString());
    mongoCredentials.password = config.getString(reportSystem, QStringLiteral("MongoPassword"), QString());
    mongoCredentials.tls = config.getBool(reportSystem, QStringLiteral("MongoTls"), false);
    mongoCredentials.tlsCaFile = config.getString(reportSystem, QStringLiteral("MongoTlsCaFile"), QString());
    cash_.docStorage_.setMongoCredentials(mongoCredentials);
    cash_.shiftReports_.setDisableSalesInfo(config.getBool(reportSystem, QStringLiteral("DisableSalesInfo"), false));
    cash_.booking_.setDisableDiscountInfo(config.getBool(reportSystem, QStringLiteral("DisableDiscountInfo"), false));
    cash_.booking_.setSaveCardHash(config.getBool(reportSystem, QStringLiteral("SaveCardHash"), false));
    const QString unsent = storagePath(config, "UnsentStorage", "%1/unsent");
    cash_.docStorage_.setUnsentStorage(unsent);
    cash_.spaceChecker_.addPath(unsent);
    const QString unsentBad = storagePath(config, "UnsentBadStorage", "%1/unsent/bad");
    cash_.docStorage_.setUnsentBadStorage(unsentBad);
    cash_.spaceChecker_.addPath(unsentBad);
    cash_.docStorage_.setReserveReport(config.getBool(reportSystem, QStringLiteral("ReserveReport"), false));
    cash_.docStorage_.setReserveReportKeepDays(
        int(qMin<quint64>(config.getUInt(reportSystem, QStringLiteral("ReserveReportKeepDays"), 14), 180)));
    QObject::connect(&cash_.docStorage_, &DocumentStorage::signalZreportSent, &cash_, &Cash::slotZreportSent);
    cash_.validateDocNumber(true);
    cash_.docStorage_.startMaintenance();
    // A search of the shift's report file needs no server, so what it loads
    // always reaches the engine; only the server side waits for the setting.
    QObject::connect(&cash_.docQuery_, &DocQueryController::signalLoadDocumentReady, &cash_,
                     &Cash::slotLoadDocument);
    if (useMongo) {
        cash_.docQuery_.setDataBaseName(databaseName);
        cash_.docQuery_.setCollectionName(collectionName);
        cash_.docQuery_.setMongoHostName(mongoHost);
        cash_.docQuery_.setMongoCredentials(mongoCredentials);
        cash_.docQuery_.setOperationTimeout(
            toInt(config.getInt(reportSystem, QStringLiteral("MongoOperationTimeout"), 3000)));
        QObject::connect(&cash_.docQuery_, &DocQueryController::signalNoConnectionToMongo, &cash_,
                         &Cash::slotNoConnectionToMongo);
        QObject::connect(&cash_.docQuery_, &DocQueryController::signalProbablyNoConnectionToMongo, &cash_,
                         &Cash::slotProbablyNoConnectionToMongo);
    }
    return true;
}

bool SettingsReader::readGoodsChequeHeader(ConfigFile &config)
{
    // 42. Goods receipt head lines, empty ones dropped.
    cash_.close_.goodsChequeHeader_.clear();
    for (int i = 1; i <= 6; ++i)
        cash_.close_.goodsChequeHeader_.append(
            config.getString(QStringLiteral("CHEQUE"), QStringLiteral("GoodsChequeHeader%1").arg(i), QString()));
    cash_.close_.goodsChequeHeader_.removeAll(QString());
    return true;
}

bool SettingsReader::setupEgaisAndVelmora(ConfigFile &config)
{
    // 43, 44. EGAIS and Velmora (off in this build unless enabled).
    cash_.egaisSteps_.readSettings(config);
    cash_.velmora_.setEnabled(config.getBool(QStringLiteral("VELMORA"), QStringLiteral("Enabled"), false));
    if (cash_.velmora_.isEnabled())
        cash_.velmoraSteps_.readSettings(config);
    return true;
}

bool SettingsReader::finishStartUp(ConfigFile &config)
{
    // 47 to 50.
    config.dumpToFile(QStringLiteral("current.ini"));
    // A receipt whose close was handed to the printer before the stop waits
    // for the status answer, which tells whether the device registered it.
    const ClosedReceiptRecord::Entry closing = cash_.receipt_->closeRecord().entry();
    cash_.close_.closeResolutionPending_ = cash_.receipt_->itemCount() > 0
                                           && closing.receiptUuid == cash_.receipt_->receiptUuid()
                                           && closing.stage == ClosedReceiptRecord::HandedToPrinter;
    // One the printer ended but whose booking stopped halfway is finished
    // before anything else can touch it; that needs no device.
    if (cash_.receipt_->itemCount() > 0 && closing.receiptUuid == cash_.receipt_->receiptUuid()
        && closing.stage == ClosedReceiptRecord::Booked)
        cash_.resolveInterruptedClose();
    cash_.queryPrinterStatus();
    cash_.scanner_.enable();
    return true;
}

bool SettingsReader::readStorageSection(ConfigFile &config)
{
    auto path = [&](const char *key, const char *fallback) { return storagePath(config, key, fallback); };
    // 5. Operations journal folder.
    logPath_ = path("LogPath", "%1/logstorage");
    journalSetDirectory(logPath_);
    // Until the next start, a switched-off journal writes no line at all.
    journalSetDisabled(config.getBool(QStringLiteral("REPORT_SYSTEM"), QStringLiteral("DisableLogReport"), false));
    cash_.spaceChecker_.addPath(logPath_);
    // 6. Shift storage.
    const QString shiftPath = path("ShiftPath", "%1/storage/shift");
    QDir().mkpath(shiftPath);
    if (!cash_.shift_.initStorage(shiftPath))
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Shift storage init failed."), kInit);
    cash_.spaceChecker_.addPath(shiftPath);
    cash_.shift_.setCashNumber(cash_.sale_.cashNumber());
    journalSetFilePrefix(cash_.shift_.shiftId());
    // 7. Shift reports and rules.
    ShiftReports::ShiftSettings settings = cash_.shiftReports_.shiftSettings();
    settings.reportsPath = path("ReportsPath", "%1/reports");
    const QString shift = QStringLiteral("SHIFT");
    settings.reportsExt =
        config.getString(shift, QStringLiteral("ReportsExt"), QStringLiteral("rep"));
    const QString idFormat = config.getString(shift, QStringLiteral("ShiftIdFormat"), QStringLiteral("yyMMdd"));
    settings.idFormat = idFormat.isEmpty() ? QStringLiteral("yyMMdd") : idFormat;
    const int midnight = toInt(config.getInt(shift, QStringLiteral("MidnightInterval"), 30));
    if (midnight >= 1)
        settings.midnightInterval = midnight;
    settings.durationHours =
        toInt(config.getInt(shift, QStringLiteral("ShiftDurationHour"), 24));
    const int warn = toInt(config.getInt(shift, QStringLiteral("SiftExceedWarnMinutes"), 10));
    if (warn >= 0)
        settings.exceedWarnMinutes = warn;
    settings.maxCashAmount =
        config.getInt(shift, QStringLiteral("SiftMaxCashAmount"), 0) * 100;
    cash_.shift_.setReportsPath(settings.reportsPath);
    cash_.shift_.setReportsExt(settings.reportsExt);
    cash_.shift_.setShiftIdFormat(settings.idFormat);
    cash_.shift_.setMidnightInterval(settings.midnightInterval);
    setShiftDurationHours(settings.durationHours);
    setShiftExceedWarnMinutes(settings.exceedWarnMinutes);
    cash_.shift_.setMaxCashAmount(
        CashCurrency(int(qBound<qint64>(INT_MIN, settings.maxCashAmount, INT_MAX))));
    cash_.shift_.load();
    settings.disableReport = config.getBool(shift, QStringLiteral("DisableReport"), false);
    cash_.shiftReports_.setShiftSettings(settings);
    cash_.shift_.setDisableReport(settings.disableReport);
    // The cash number kept for the process-wide users (the journal).
    journalSetCashNumber(cash_.sale_.cashNumber());
    return true;
}

bool SettingsReader::readCashSection(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    // 9. Flags, in the order of the settings table.
    cash_.refEnable_ = config.getBool(cash, QStringLiteral("RefEnable"), true);
    cash_.sale_.setShiftCashierLogic(config.getBool(cash, QStringLiteral("ShiftCashierLogic"), true));
    cash_.cashierAutoLogin_ = config.getBool(cash, QStringLiteral("CashierAutoLogin"), false);
    // No built-in key: one-time codes stay off until the shop configures one.
    setOneTimeCodeKey(
        config.getString(QLatin1String(ONE_TIME_CODE_SECTION), QLatin1String(ONE_TIME_CODE_SETTING), QString()));
    cash_.shiftReports_.setEnableZOnlyIfZeroCash(config.getBool(cash, QStringLiteral("EnableZOnlyIfZeroCash"), true));
    cash_.registration_.repeatWithSameQty_ = config.getBool(cash, QStringLiteral("RepeatWithSameQty"), false);
    cash_.inactivityInterval_ = toInt(config.getInt(cash, QStringLiteral("InactivityInterval"), 180));
    cash_.login_.setReceiptOpenCheck(config.getBool(cash, QStringLiteral("ReceiptOpenCheck"), true));
    syncTimeWithServer_ = config.getBool(cash, QStringLiteral("SyncTimeWithServer"), false);
    cash_.shiftReports_.setSyncTimeWithServer(syncTimeWithServer_);
    cash_.shiftReports_.setTaxPassword(
        toInt(config.getInt(QStringLiteral("FISCAL_PRINTER"), QStringLiteral("TaxPassword"), 0)));
    cash_.registration_.allowNonMarkedTobacco_ = config.getBool(cash, QStringLiteral("AllowNonMarkedTobacco"), false);
    cash_.registration_.useTobaccoMarkPrice_ = config.getBool(cash, QStringLiteral("UseTobaccoMarkPrice"), false);
    cash_.registration_.compareBarcodeGtin_ = config.getBool(cash, QStringLiteral("CompareBarcodeGTIN"), true);
    cash_.sale_.setOnlineMarkCheck(config.getBool(cash, QStringLiteral("OnlineMarkCheck"), false));
    cash_.registration_.kktMarkCheck_ = config.getBool(cash, QStringLiteral("KKTMarkCheck"), true);
    return true;
}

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
    cash_.fiscalPrinter_.setDevicePasswordText(config.getString(fp, QStringLiteral("DevicePassword"), QString()));
    cash_.fiscalPrinter_.setDevicePassword(FP_ShtrihExchange::devicePasswordSetting(config));
    const bool opened = cash_.fiscalPrinter_.init(type, model, device, baudRate, debug, QStringLiteral("."));
    const int width = toInt(config.getInt(fp, QStringLiteral("CharactersPerLine"), 0));
    if (width > 0)
        cash_.fiscalPrinter_.setMaxLineWidth(width);
    const int boldWidth = toInt(config.getInt(fp, QStringLiteral("CharactersPerLineBold"), 0));
    if (boldWidth > 0)
        cash_.fiscalPrinter_.setMaxBoldLineWidth(boldWidth);
    const QString encoding = config.getString(fp, QStringLiteral("Encoding"), QString());
    if (!encoding.isEmpty())
        cash_.fiscalPrinter_.setCodecName(encoding);
    cash_.fiscalPrinter_.setCliche(config.getString(fp, QStringLiteral("Cliche"), QString()));
    cash_.fiscalPrinter_.setShiftFactoryNumber(cash_.shift_.printerFactoryNumber());
    // A device that did not open may come back: the front opens it again
    // for each list, so its answers must find the engine listening.
    if (!opened)
        logMessage(kCategory, LOG_CRIT, QStringLiteral("Fiscal printer init failed."), kInit);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::setPrinterNotReadyMsg, &cash_,
                     &Cash::showPrinterNotReadyMessage);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::cancelReceiptDone, &cash_, &Cash::cancelReceiptDone);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::endReceiptDone, &cash_, &Cash::endReceiptDone);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::printZreportDone, &cash_, &Cash::printZreportDone);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::signalAutoVoid, &cash_, &Cash::slotReceiptAutoVoid);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::setErrMessage, &cash_, &Cash::slotFiscalPrinterError);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::signalCriticalError, &cash_,
                     &Cash::signalFiscalPrinterCriticalError);
    QObject::connect(&cash_, &Cash::signalFiscalPrinterCriticalError, &cash_, &Cash::slotFiscalPrinterCriticalError);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::signalCanAddProductsToCheque, &cash_,
                     &Cash::slotSetCanAddProducts);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::signalShowMessage, &cash_,
                     &Cash::slotShowMessageAfterPaperRupture);
    QObject::connect(&cash_.fiscalPrinter_, &FiscalPrinter::signalWriteError, &cash_, &Cash::slotWriteErrorMessage);

    cash_.fiscalPrinter_.setCommandDelayMs(
        quint16(qBound<qint64>(0, config.getInt(fp, QStringLiteral("CommandDelayMs"), 0), 65535)));
    cash_.fiscalPrinter_.setNumericOption(1, toInt(config.getInt(fp, QStringLiteral("CommandTimeoutMs"), 16000)));
    cash_.fiscalPrinter_.setPrintReports(config.getBool(fp, QStringLiteral("PrintReports"), true));
    cash_.fiscalPrinter_.setRestartAfterZ(config.getBool(fp, QStringLiteral("RestartAfterZ"), false));
    cash_.fiscalPrinter_.setFfdVersion(config.getString(fp, QStringLiteral("FFDVersion"), QStringLiteral("FFD_1_05")));
    const qint64 feed = config.getInt(fp, QStringLiteral("NonFiscalFeedLines"), 5);
    cash_.fiscalPrinter_.setNonFiscalFeedLines(unsigned(feed >= 0 && feed <= 10 ? feed : 5));

    const QString ignore = QStringLiteral("FISCAL_IGNORE_SENSORS");
    cash_.fiscalPrinter_.ignorePrinterCoverOpen(config.getBool(ignore, QStringLiteral("PrinterCoverOpen"), false));
    cash_.fiscalPrinter_.ignoreJournalNearEmpty(config.getBool(ignore, QStringLiteral("JournalNearEmpty"), false));
    cash_.fiscalPrinter_.ignoreReceiptNearEmpty(config.getBool(ignore, QStringLiteral("ReceiptNearEmpty"), false));
    cash_.fiscalPrinter_.ignoreHookControlPaper(config.getBool(ignore, QStringLiteral("HookControlPaper"), false));
    cash_.fiscalPrinter_.ignoreHookCheckPaper(config.getBool(ignore, QStringLiteral("HookCheckPaper"), false));
    cash_.fiscalPrinter_.ignoreNotExistControlPaper(
        config.getBool(ignore, QStringLiteral("NotExistControlPaper"), false));
    cash_.fiscalPrinter_.ignoreNotExistCheckPaper(config.getBool(ignore, QStringLiteral("NotExistCheckPaper"), false));
    return true;
}

bool SettingsReader::readDeviceSections(ConfigFile &config)
{
    // 13. Scanner.
    const QString scanner = QStringLiteral("SCANNER");
    const QString scannerType = config.getString(scanner, QStringLiteral("Type"), QStringLiteral("KEYBOARD"));
    bool scannerReady = false;
    if (scannerType == QLatin1String("KEYBOARD")) {
        scannerReady = cash_.scanner_.setupScanner(QString(), scannerType);
    } else {
        scannerReady = cash_.scanner_.setupScanner(
            config.getString(scanner, QStringLiteral("Device"), QStringLiteral("COM2")), scannerType);
        cash_.scanner_.setBaudRate(toInt(config.getInt(scanner, QStringLiteral("BaudRate"), 9600)));
        cash_.scanner_.setMode(config.getString(scanner, QStringLiteral("Mode"), QStringLiteral("8N1")));
        cash_.scanner_.setDecoderFlag(config.getBool(scanner, QStringLiteral("ExtraKeyboardScanner"), false));
    }
    if (scannerReady)
        QObject::connect(&cash_.scanner_, &Scanner::signalNewScan, &cash_, &Cash::slotScanner);
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Scanner init failed"), kInit);

    // 14. Customer display.
    const QString display = QStringLiteral("DISPLAY");
    const QString displayType = config.getString(display, QStringLiteral("Type"), QStringLiteral("NONE"));
    if (displayType != QLatin1String("NONE")) {
        bool opened = cash_.lineDisplay_.createLineDisplay(displayType);
        if (opened) {
            if (displayType == QLatin1String("USBHID")) {
                cash_.lineDisplay_.setModel(
                    config.getString(display, QStringLiteral("Model"), QStringLiteral("PD_2604")));
                opened = cash_.lineDisplay_.open(QString());
            } else {
                const QString device = config.getString(display, QStringLiteral("Device"), QStringLiteral("COM3"));
                // The model and its free settings belong to the plain types;
                // the named types set their model when they are built.
                if (displayType == QLatin1String("SERIAL") || displayType == QLatin1String("FILE")) {
                    const QString model = config.getString(display, QStringLiteral("Model"), QStringLiteral("CUSTOM"));
                    cash_.lineDisplay_.setModel(model);
                    if (model == QLatin1String("CUSTOM")) {
                        cash_.lineDisplay_.setCodec(
                            config.getString(display, QStringLiteral("Encoding"), QStringLiteral("IBM 866")));
                        cash_.lineDisplay_.setInitSequence(
                            config.getString(display, QStringLiteral("InitSequence"), QString()));
                        cash_.lineDisplay_.setClearSequence(
                            config.getString(display, QStringLiteral("ClearSequence"), QString()));
                        cash_.lineDisplay_.setLinesNumber(
                            toInt(config.getInt(display, QStringLiteral("LinesNumber"), 2)));
                        cash_.lineDisplay_.setCharactersPerLine(
                            toInt(config.getInt(display, QStringLiteral("CharactersPerLine"), 20)));
                    }
                }
                if (displayType == QLatin1String("SERIAL")) {
                    cash_.lineDisplay_.setBaudRate(toInt(config.getInt(display, QStringLiteral("BaudRate"), 9600)));
                    cash_.lineDisplay_.setMode(
                        config.getString(display, QStringLiteral("Mode"), QStringLiteral("8N1")));
                    cash_.lineDisplay_.setTimeout(toInt(config.getInt(display, QStringLiteral("Timeout"), 500)));
                }
                opened = cash_.lineDisplay_.open(device);
            }
        }
        if (opened)
            cash_.showCustomerDisplayText(QStringLiteral("КАССА %1").arg(cash_.sale_.cashNumber()), true);
        else
            logMessage(kCategory, LOG_ERRR, QStringLiteral("Customer display init failed"), kInit);
    }

    // 15. Scales.
    const QString scales = QStringLiteral("WEIGHT_MACHINE");
    const QString scalesType = config.getString(scales, QStringLiteral("Type"), QStringLiteral("NONE"));
    bool scalesReady = false;
    if (scalesType == QLatin1String("NONE")) {
        scalesReady = cash_.weightMachine_.init(QString(), scalesType, 4800);
    } else {
        const QString device = config.getString(scales, QStringLiteral("Device"), QStringLiteral("COM4"));
        scalesReady = cash_.weightMachine_.init(device, scalesType,
                                                toInt(config.getInt(scales, QStringLiteral("BaudRate"), 4800)));
    }
    if (scalesReady)
        QObject::connect(&cash_.weightMachine_, &WeightMachine::weightReceived, &cash_, &Cash::manualQuantity);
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
    static const int checkDefaults[] = {1, 1, 1, 1, 20, 1000, 0};
    for (int option = 0; option < 7; ++option)
        cash_.receipt_->setCheckOption(
            option, toInt(config.getInt(cheque, QLatin1String(checks[option]), checkDefaults[option])));
    cash_.close_.retBackChequeOnReceiptPrint_ =
        config.getBool(cheque, QStringLiteral("RetBackChequeOnReceiptPrint"), false);
    cash_.receipt_->setCashNumber(cash_.sale_.cashNumber());
    cash_.receipt_->setAllowFullDiscount(config.getBool(cash, QStringLiteral("AllowFullDiscountedCheque"), false));
    cash_.receipt_->setFixedChangeRound(false);
    cash_.receipt_->setUseSmartRound(config.getBool(cash, QStringLiteral("UseSmartRound"), false));
    cash_.shiftReports_.setVerifyFiscalDocNumber(config.getBool(cash, QStringLiteral("VerifyFiscalDocNumber"), false));
    cash_.cashMode_ = screenMode(config.getString(cash, QStringLiteral("CashMode"), QStringLiteral("USUAL_SCREEN")));

    // 18. Change rounding.
    const QString change = QStringLiteral("CHANGE");
    const QString roundText = config.getString(change, QStringLiteral("RoundValue"), QStringLiteral("0.01"));
    const CashCurrency round = currencyFromText(roundText);
    if (isNegativeText(roundText) || round.value() > 100 || !cash_.receipt_->setRoundValue(round)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Указано некорректное значение кратности округления суммы чека. Будет использовано "
                                  "значение по-умолчанию (0.01)."),
                   kInit);
        cash_.receipt_->setRoundValue(CashCurrency(1));
    }
    roundCashless_ = config.getBool(change, QStringLiteral("RoundCashless"), false);

    // 19. Printing options.
    cash_.receipt_->setCheckOption(9, toInt(config.getInt(cheque, QStringLiteral("PrintCorrectedItemsInCopy"), 1)));
    cash_.receipt_->setCheckOption(7, toInt(config.getInt(cheque, QStringLiteral("DisableCorrectionReport"), 0)));
    cash_.receipt_->setCheckOption(10, toInt(config.getInt(cheque, QStringLiteral("SkipCashierInHeader"), 0)));
    cash_.receipt_->setCheckOption(11, toInt(config.getInt(cheque, QStringLiteral("EmbeddedPaymentSlip"), 0)));
    cash_.receipt_->setCheckOption(13, toInt(config.getInt(cheque, QStringLiteral("EmbeddedManzanaSlip"), 0)));
    cash_.receipt_->setCheckOption(12, toInt(config.getInt(cheque, QStringLiteral("AddCodeToDescription"), 0)));
    cash_.receipt_->setCheckOption(8, toInt(config.getInt(cash, QStringLiteral("OpenDrawerOnCardPayment"), 0)));
    cash_.receipt_->setPrintMode(config.getString(cheque, QStringLiteral("PrintMode"), QStringLiteral("ALWAYS")));
    cash_.receipt_->setPrintRecCopyBarcode(config.getBool(cheque, QStringLiteral("PrintRecCopyBarcode"), false));

    // 20. Favourites hot keys.
    setFavoriteHotkeysFromSettings(config);

    // 21. Logos, document id and paper handling.
    const bool headLogo = config.getBool(cash, QStringLiteral("PrintHeaderLogo"), false);
    const int headStop = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStop"), 200));
    const int headStart = toInt(config.getInt(cash, QStringLiteral("HeaderLogoStart"), 1));
    cash_.receipt_->setLogo(headStart, headStop, headLogo, 0);
    const bool footLogo = config.getBool(cash, QStringLiteral("PrintFooterLogo"), false);
    const int footStop = toInt(config.getInt(cash, QStringLiteral("FooterLogoStop"), 200));
    const int footStart = toInt(config.getInt(cash, QStringLiteral("FooterLogoStart"), 1));
    cash_.receipt_->setLogo(footStart, footStop, footLogo, 1);
    const bool idAsBarcode = config.getBool(cash, QStringLiteral("BarcodeReceiptID"), true);
    const bool idDisabled = config.getBool(cash, QStringLiteral("DisableReceiptID"), false);
    cash_.receipt_->setHeaderOptions(idDisabled, idAsBarcode);
    cash_.fiscalPrinter_.setCutReceiptOnEnd(config.getBool(cash, QStringLiteral("CutReceiptOnEnd"), true));
    cash_.fiscalPrinter_.setIsCutterFail(config.getBool(cash, QStringLiteral("IsCutterFail"), false));
    cash_.fiscalPrinter_.setPrintClicheOnTop(config.getBool(cash, QStringLiteral("PrintClicheOnTop"), false));
    cash_.fiscalPrinter_.setUseUserInn(config.getBool(cash, QStringLiteral("UseUserINN"), false));

    // 22. Code templates.
    readBarcodeRules(config);
    cash_.cancelRestriction_ = config.getBool(cash, QStringLiteral("CancelRestriction"), false);

    // 23. Keyboard hot keys.
    setKeyboardHotkeysFromSettings(config);
    return true;
}

bool SettingsReader::readMarkPatterns(ConfigFile &config)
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
    return true;
}

bool SettingsReader::readCustomerInn(ConfigFile &config)
{
    const QString section = QStringLiteral("CUSTOMER_INN");
    cash_.close_.customerInn_.clear();
    cash_.close_.useCustomerInn_ = config.getBool(section, QStringLiteral("UseCustomerINN"), false);
    if (!cash_.close_.useCustomerInn_)
        return true;
    const QString name = config.getString(section, QStringLiteral("CustomerName"), QString());
    const QString inn = config.getString(section, QStringLiteral("CustomerINN"), QString());
    cash_.close_.customerInn_.append(QStringList{name, inn});
    return true;
}

void SettingsReader::setupModels()
{
    cash_.chequeHeaderModel_->setSources(cash_.receipt_, &cash_.registration_.pendingQuantity_,
                                         &cash_.registration_.lastCode_, &cash_.sale_.infoText());
    cash_.headerMapper_->setModel(cash_.chequeHeaderModel_);
    cash_.chequeItemModel_->setReceipt(cash_.receipt_);
    cash_.chequeProxyModel_->setSourceModel(cash_.chequeItemModel_);
    cash_.footerMapper_->setModel(cash_.chequeItemModel_);
    if (!cash_.chequeSelection_) {
        cash_.chequeSelection_ = new QItemSelectionModel(cash_.chequeProxyModel_, &cash_);
        QObject::connect(cash_.chequeSelection_, &QItemSelectionModel::currentRowChanged, &cash_,
                         &Cash::slotChequeIndexChanged);
    }
    cash_.chequeUserModel_->setSources(&cash_.sale_.cashier().cashier(), &cash_.sale_.cashierEntry().name);
    cash_.userMapper_->setModel(cash_.chequeUserModel_);
    cash_.referenceModel_->setResultList(&cash_.registration_.referenceResult_);
    cash_.referenceProxyModel_->setSourceModel(cash_.referenceModel_);
}

void SettingsReader::loadStoredData()
{
    if (cash_.fileParser_.parseFile(cash_.exchange_.authDataFilename(), 1)) {
        cash_.slotActivateData(ActivateUsers);
        cash_.dataActivation_.rememberUsersActivation();
    }
    if (cash_.fileParser_.parseFile(cash_.exchange_.baseDataFilename(), 0)) {
        for (int kind :
             {ActivateFavourites, ActivateFormatScript, ActivateRestrictions, ActivateDiscounts, ActivateGoods})
            cash_.slotActivateData(kind);
    }
    if (cash_.fileParser_.parseFile(cash_.exchange_.imgDataFilename(), 2)
        && cash_.cashMode_ != QLatin1String("USUAL_SCREEN"))
        cash_.slotActivateData(ActivatePictures);
    cash_.dataActivation_.connectActivationQueue();
    cash_.dataActivation_.queueWaitingDeliveries();
}

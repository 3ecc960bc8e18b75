#pragma once

#include <QString>

#include <chrono>
#include <functional>

class Cash;
class ConfigFile;

// The start-up of the engine: the settings files read in order into one
// configuration, then one step after the other in the order the settings
// have always been read, each setting up what its keys configure and wiring
// it to the engine.
class SettingsReader
{
public:
    explicit SettingsReader(Cash &cash);

    bool init(const QString &firstFile, const QString &secondFile, const QString &thirdFile);

    // Told the name and the duration of each step of every later start-up
    // in this process (the reading of the files is "readFiles"), for
    // measuring where a start-up spends its time; an empty one stops it.
    using StepTimes = std::function<void(const char *step, std::chrono::steady_clock::duration taken)>;
    static void setStepTimes(StepTimes times);

    // Readers the modules' settings steps share.
    // A port setting; a value outside 0-65535 keeps the default, with a warning.
    static quint16 readPort(ConfigFile &config, const QString &section, const QString &key, quint16 defaultPort);
    // A number setting held to the range of int.
    static int toInt(qint64 value);

private:
    // The steps, in their order.
    bool readLogLevelAndNumber(ConfigFile &config);
    bool setupCashControl(ConfigFile &config);
    bool readFreeSpaceMinimum(ConfigFile &config);
    bool readStorageSection(ConfigFile &config);
    bool setupFormats(ConfigFile &config);
    bool readCashSection(ConfigFile &config);
    bool setupOwnStores(ConfigFile &config);
    bool setupSalesTable(ConfigFile &config);
    bool readFiscalPrinterSection(ConfigFile &config);
    bool readDeviceSections(ConfigFile &config);
    bool configureReceipt(ConfigFile &config);
    bool readChequeSection(ConfigFile &config);
    bool setupViews(ConfigFile &config);
    bool readPaymentTypes(ConfigFile &config);
    bool setupCardTerminals(ConfigFile &config);
    bool connectReceipt(ConfigFile &config);
    bool setupExchange(ConfigFile &config);
    bool restoreStoredData(ConfigFile &config);
    bool restoreOpenReceipt(ConfigFile &config);
    // The sections of the modules, each read by its module's steps only
    // when the module is enabled.
    bool setupModules(ConfigFile &config);
    bool setupInterprocess(ConfigFile &config);
    bool setupCardReader(ConfigFile &config);
    bool readPaymentChecks(ConfigFile &config);
    bool setupDocumentStore(ConfigFile &config);
    bool readGoodsChequeHeader(ConfigFile &config);
    bool setupEgaisAndVelmora(ConfigFile &config);
    bool readMarkPatterns(ConfigFile &config);
    bool readCustomerInn(ConfigFile &config);
    bool finishStartUp(ConfigFile &config);

    void setupModels();
    void loadStoredData();

    Cash &cash_;
    QString logPath_;
    QString cashPath_;
    QString salesPath_;
    QString exchangePath_;
    QString chequePath_;
    QString documentsPath_;
    bool roundCashless_ = false; // CHANGE/RoundCashless, for the payment types
    bool syncTimeWithServer_ = false;
};

#pragma once

#include <QString>

#include <chrono>
#include <functional>

class AuthCodeTable;
class CashControl;
class ChequeHeaderModel;
class ChequeItemModel;
class ChequeProxyModel;
class ChequeUserModel;
class ConfigFile;
class DataActivation;
class DeskFrame;
class DeviceInput;
class DocQueryController;
class DocumentStorage;
class EgaisSteps;
class FiscalPrinter;
class GoodsCatalogue;
class InterProcessChannel;
class LineDisplayHolder;
class Login;
class LoyaltySteps;
class LoymaxSteps;
class ManzanaSteps;
class ModuleHooks;
class CardSession;
class PaymentEntry;
class QDataWidgetMapper;
class Receipt;
class ReceiptBooking;
class ReceiptClose;
class ReferenceModel;
class ReferenceProxyModel;
class Registration;
class SalesStorage;
class SaleState;
class Scanner;
class ServicePaymentSteps;
class Shift;
class ShiftDocNumber;
class PrinterStatus;
class ShiftReports;
class SpaceChecker;
class SupraSteps;
class VelmoraSteps;
class WeightMachine;
namespace exchange {
class Module;
}

// The start-up of the engine: the settings files read in order into one
// configuration, then one step after the other in the order the settings
// have always been read, each setting up what its keys configure; an area
// configured by a step reads its own keys there.
class SettingsReader
{
public:
    // The connections a step makes to the engine's own slots (the receivers
    // the settings tables name), each made by the engine when the step asks.
    enum class Wiring {
        FiscalPrinter,   // the printer's answers, whether it opened or not
        Scanner,         // a scan, once the scanner is set up
        Scales,          // a weight, once the scales are
        CardPayment,     // the terminals' screens and ends, with at least one terminal
        Receipt,         // the receipt's messages and its added lines
        ChequeSelection, // the receipt view's current line (its selection made once)
        Exchange,        // data, locks, notices and age answers of the back office
        ClockSync,       // the clock set by the back office, when it is followed
        DocumentStore,   // the Z report sent by the document store
        DocumentSearch,  // documents the search loaded
        DocumentServer,  // the report server's connection trouble
    };

    struct Devices
    {
        FiscalPrinter &fiscalPrinter;
        Scanner &scanner;
        LineDisplayHolder &lineDisplay;
        WeightMachine &weightMachine;
        CashControl &cashControl;
        InterProcessChannel &interprocess;
    };
    // users: the user table, made anew here.
    struct Stores
    {
        SpaceChecker &spaceChecker;
        Shift &shift;
        ShiftDocNumber &docNumber;
        AuthCodeTable *&users;
        GoodsCatalogue &catalogue;
        SalesStorage &salesStorage;
        DocumentStorage &docStorage;
        DocQueryController &docQuery;
        exchange::Module &exchange;
    };
    // The receipt and reference models and the mappers of the receipt's
    // footer widgets.
    struct Views
    {
        ChequeHeaderModel &headerModel;
        QDataWidgetMapper &headerMapper;
        ChequeItemModel &itemModel;
        ChequeProxyModel &proxyModel;
        QDataWidgetMapper &footerMapper;
        ChequeUserModel &userModel;
        QDataWidgetMapper &userMapper;
        ReferenceModel &referenceModel;
        ReferenceProxyModel &referenceProxyModel;
    };
    // The desk's own options, handed to the window when one attaches, and
    // what the exchange reports of the program.
    struct DeskOptions
    {
        QString &cashMode;
        bool &refEnable;
        int &inactivityInterval;
        bool &cancelRestriction;
        int &chequeFontSize;
        bool &validateChequeInput;
        bool &chequeLinesNumShow;
        bool &chequeFooterShow;
        bool &chequeMoveFooterUp;
        bool &referenceLinesNumShow;
        bool &referenceFooterShow;
        bool &referenceMoveFooterUp;
        bool &disableXmlReport;
        const QString &executableHash;
    };
    // The areas a step configures.
    struct Areas
    {
        ShiftReports &shiftReports;
        PaymentEntry &payment;
        CardSession &cardSession;
        ReceiptBooking &booking;
        DataActivation &dataActivation;
        DeviceInput &deviceInput;
        Registration &registration;
        ReceiptClose &close;
        Login &login;
        PrinterStatus &printerStatus;
    };
    // The modules' engine sides, each reading its own section, and their hooks.
    struct Modules
    {
        ServicePaymentSteps &servicePayments;
        ManzanaSteps &manzana;
        LoyaltySteps &loyalty;
        LoymaxSteps &loymax;
        SupraSteps &supra;
        EgaisSteps &egais;
        VelmoraSteps &velmora;
        ModuleHooks &hooks;
    };

    // connect makes a step's connections.
    SettingsReader(DeskFrame &frame, SaleState &sale, Receipt &receipt, const Devices &devices,
                   const Stores &stores, const Views &views, const DeskOptions &desk, const Areas &areas,
                   const Modules &modules, std::function<void(Wiring)> connect);

    bool init(const QString &firstFile, const QString &secondFile, const QString &thirdFile);

    // Told the name and the duration of each step of every later start-up
    // in this process (the reading of the files is "readFiles"), for
    // measuring where a start-up spends its time; an empty one stops it.
    using StepTimes = std::function<void(const char *step, std::chrono::steady_clock::duration taken)>;
    static void setStepTimes(StepTimes times);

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

    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    FiscalPrinter &fiscalPrinter_;
    Scanner &scanner_;
    LineDisplayHolder &lineDisplay_;
    WeightMachine &weightMachine_;
    CashControl &cashControl_;
    InterProcessChannel &ipcChannel_;
    SpaceChecker &spaceChecker_;
    Shift &shift_;
    ShiftDocNumber &docNumber_;
    AuthCodeTable *&userStorage_;
    GoodsCatalogue &catalogue_;
    SalesStorage &salesStorage_;
    DocumentStorage &docStorage_;
    DocQueryController &docQuery_;
    exchange::Module &exchange_;
    ChequeHeaderModel &chequeHeaderModel_;
    QDataWidgetMapper &headerMapper_;
    ChequeItemModel &chequeItemModel_;
    ChequeProxyModel &chequeProxyModel_;
    QDataWidgetMapper &footerMapper_;
    ChequeUserModel &chequeUserModel_;
    QDataWidgetMapper &userMapper_;
    ReferenceModel &referenceModel_;
    ReferenceProxyModel &referenceProxyModel_;
    DeskOptions desk_;
    ShiftReports &shiftReports_;
    PaymentEntry &payment_;
    CardSession &cardSession_;
    ReceiptBooking &booking_;
    DataActivation &dataActivation_;
    DeviceInput &deviceInput_;
    Registration &registration_;
    ReceiptClose &close_;
    Login &login_;
    PrinterStatus &printerStatus_;
    Modules modules_;
    std::function<void(Wiring)> connect_;

    QString logPath_;
    QString cashPath_;
    QString salesPath_;
    QString exchangePath_;
    QString chequePath_;
    QString documentsPath_;
    bool roundCashless_ = false; // CHANGE/RoundCashless, for the payment types
};

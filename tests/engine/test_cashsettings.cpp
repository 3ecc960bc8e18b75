/*
 * Runs Cash::init() on small ini texts and checks what start-up makes of them. A typical test
 * writes a config, lets a fresh engine read it and then looks at the effective ini, at the log
 * with its order of reads, or at the getters of the objects that received the values. The log
 * level, the journal switch, the one-time code key and the payment types outlive a single engine,
 * so cases that touch them depend on what ran before and some put the old state back. The last
 * tests start a printer simulator first and follow the settings into the driver.
 */
#include "cashfixture.h"
#include "settingsexpect.h"
#include "support/fastshtrih.h"

#include "core/authcodetable.h"
#include "core/hotkeys.h"
#include "core/journal.h"
#include "engine/cash.h"
#include "fiscal/fp_shtrih.h"
#include "receipt/nodiscountengine.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QRegularExpression>

namespace {

class CashSettingsTest : public CashFixture
{
};

TEST_F(CashSettingsTest, EveryKeyReadAtStartUpIsWrittenWithItsDefault)
{
    Cash cash;
    // The test writes no config of its own, so the values compared below are the ones the engine
    // supplied.
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
    const QByteArray ini = currentIni();
    // Keys are looked up by their text and must be spelled as the engine spells them,
    // SiftExceedWarnMinutes and FractalQtyCheck included. Numbered rows are only sampled:
    // GoodsChequeHeader1 and 6, ProductPattern1 and TobaccoPattern10 stand for the rest.
    const Setting defaults[] = {
        {"CASH", "LogLevel", "7"}, {"CASH", "Number", "1"}, {"CASH", "MinSpaceAvail", "100"},
        {"CASH", "CurrencyFormat", "%1.%2"}, {"CASH", "RoundMethod", "ROUND_45"}, {"CASH", "QuantityFormat", "%1.%2"},
        {"CASH", "RefEnable", "1"}, {"CASH", "ShiftCashierLogic", "1"}, {"CASH", "CashierAutoLogin", "0"},
        {"CASH", "EnableZOnlyIfZeroCash", "1"}, {"CASH", "RepeatWithSameQty", "0"}, {"CASH", "InactivityInterval", "180"},
        {"CASH", "ReceiptOpenCheck", "1"}, {"CASH", "SyncTimeWithServer", "0"}, {"CASH", "AllowNonMarkedTobacco", "0"},
        {"CASH", "UseTobaccoMarkPrice", "0"}, {"CASH", "CompareBarcodeGTIN", "1"}, {"CASH", "OnlineMarkCheck", "0"},
        {"CASH", "KKTMarkCheck", "1"}, {"CASH", "AllowFullDiscountedCheque", "0"}, {"CASH", "UseSmartRound", "0"},
        {"CASH", "VerifyFiscalDocNumber", "0"}, {"CASH", "CashMode", "USUAL_SCREEN"},
        {"CASH", "OpenDrawerOnCardPayment", "0"}, {"CASH", "PrintHeaderLogo", "0"}, {"CASH", "HeaderLogoStop", "200"},
        {"CASH", "HeaderLogoStart", "1"}, {"CASH", "PrintFooterLogo", "0"}, {"CASH", "FooterLogoStop", "200"},
        {"CASH", "FooterLogoStart", "1"}, {"CASH", "BarcodeReceiptID", "1"}, {"CASH", "DisableReceiptID", "0"},
        {"CASH", "CutReceiptOnEnd", "1"}, {"CASH", "IsCutterFail", "0"}, {"CASH", "PrintClicheOnTop", "0"},
        {"CASH", "UseUserINN", "0"}, {"CASH", "CancelRestriction", "0"}, {"CASH", "ValidateChequeInput", "1"},
        {"CASH", "ChangeRatio", "1"}, {"CASH", "ChangeLimit", "0.00"}, {"CASH", "CashPaymentMax", "0"},
        {"SHIFT", "ReportsExt", "rep"}, {"SHIFT", "ShiftIdFormat", "yyMMdd"}, {"SHIFT", "MidnightInterval", "30"},
        {"SHIFT", "ShiftDurationHour", "24"}, {"SHIFT", "SiftExceedWarnMinutes", "10"},
        {"SHIFT", "SiftMaxCashAmount", "0"}, {"SHIFT", "DisableReport", "0"},
        {"STORAGE", "LogPath", "./logstorage"}, {"STORAGE", "ShiftPath", "./storage/shift"},
        {"STORAGE", "ReportsPath", "./reports"}, {"STORAGE", "CashPath", "./storage/state"},
        {"STORAGE", "SalesPath", "./storage/sales"}, {"STORAGE", "ExchangePath", "./exchange"},
        {"STORAGE", "ChequePath", "./storage/cheque"}, {"STORAGE", "DocumentsPath", "./storage/documents"},
        {"STORAGE", "UnsentStorage", "./unsent"}, {"STORAGE", "UnsentBadStorage", "./unsent/bad"},
        {"CHANGE", "RoundValue", "0.01"}, {"CHANGE", "RoundCashless", "0"},
        {"CHEQUE", "AlwaysSoftVoid", "0"}, {"CHEQUE", "ChequePackingPolicy", "1"}, {"CHEQUE", "NullQtyCheck", "1"},
        {"CHEQUE", "NullPriceCheck", "1"}, {"CHEQUE", "FractalQtyCheck", "1"}, {"CHEQUE", "IntegralQtyCheck", "1"},
        {"CHEQUE", "MaxAllowedQty", "20"}, {"CHEQUE", "ProhibitedQty", "1000"}, {"CHEQUE", "CorrOnlyRegPortions", "0"},
        {"CHEQUE", "RetBackChequeOnReceiptPrint", "0"}, {"CHEQUE", "PrintCorrectedItemsInCopy", "1"},
        {"CHEQUE", "DisableCorrectionReport", "0"}, {"CHEQUE", "SkipCashierInHeader", "0"},
        {"CHEQUE", "EmbeddedPaymentSlip", "0"}, {"CHEQUE", "EmbeddedManzanaSlip", "0"},
        {"CHEQUE", "AddCodeToDescription", "0"}, {"CHEQUE", "PrintMode", "ALWAYS"},
        {"CHEQUE", "PrintRecCopyBarcode", "0"}, {"CHEQUE", "GoodsChequeHeader1", ""}, {"CHEQUE", "GoodsChequeHeader6", ""},
        {"BarcodeRules", "EanValidation", "1"}, {"BarcodeRules", "RemoveLeadingZeroes", "1"},
        {"MARK_PATTERNS", "ProductPattern1", ""}, {"MARK_PATTERNS", "TobaccoPattern10", ""},
        {"CUSTOMER_INN", "UseCustomerINN", "0"},
        {"FISCAL_PRINTER", "TaxPassword", "0"}, {"FISCAL_PRINTER", "Type", "ESCPOS"}, {"FISCAL_PRINTER", "Device", "COM1"},
        {"FISCAL_PRINTER", "Model", ""}, {"FISCAL_PRINTER", "BaudRate", "115200"},
        {"FISCAL_PRINTER", "DebugProtocol", "0"}, {"FISCAL_PRINTER", "CharactersPerLine", "0"},
        {"FISCAL_PRINTER", "CharactersPerLineBold", "0"},
        {"PAYMENT", "Payment0", "Наличными, EMPTY"}, {"PAYMENT", "Payment1", ""}, {"PAYMENT", "SinglePayType", "1"},
    };
    expectEffective(ini, defaults);

    // Keys of blocks that were skipped are not written.
    for (const char *key : {"CustomerName", "CustomerINN"})
        EXPECT_TRUE(effective(ini, QStringLiteral("CUSTOMER_INN"), QLatin1String(key)).isNull()) << key;
    // This key hangs on CASH/SyncTimeWithServer, whose default 0 leaves it unread. The next one
    // needs a card terminal entry, and the defaults have none.
    EXPECT_TRUE(effective(ini, QStringLiteral("CASH"), QStringLiteral("MaxSyncTimeIntervalSec")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("CASH"), QStringLiteral("PayJournalUploadOnZreport")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("SCANNER"), QStringLiteral("Device")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("BarcodeRules"), QStringLiteral("BarcodeFormat0")).isNull())
        << "templates are read only when their section exists";
    for (const char *section : {"CARDPAYMENT", "CARDPAYMENT_1"})
        EXPECT_TRUE(effective(ini, QLatin1String(section), QStringLiteral("Type")).isNull())
            << "one payment type: no terminal section is read";
    EXPECT_EQ(effective(ini, QStringLiteral("FISCAL_PRINTER"), QStringLiteral("CommandTimeoutMs")), QStringLiteral("16000"))
        << "a printer that did not open may come back: its whole section is read";
    // init() returned true above although the printer did not open: the failure is logged as
    // critical, but start-up goes on to the end.
    EXPECT_TRUE(log().contains("; CRIT; Cash:Cash::init; Fiscal printer init failed.\n"));
}

TEST_F(CashSettingsTest, EgaisAndDocumentStoreKeysWithTheirDefaults)
{
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    const Setting defaults[] = {
        {"EGAIS", "UseFnNumber", "0"}, {"EGAIS", "EnableLocalCheck", "0"}, {"EGAIS", "VoidRollback", "1"},
        {"EGAIS", "Host", "localhost"}, {"EGAIS", "Port", "8080"}, {"EGAIS", "INN", "0000000000"},
        {"EGAIS", "KPP", "000000000"}, {"EGAIS", "ShopAddress", "Адрес"}, {"EGAIS", "ShopName", "Магазин"},
        {"EGAIS", "Organization", "Организация"}, {"EGAIS", "FSRAR_ID", "FSRAR_ID"}, {"EGAIS", "PrintSlip", "1"},
        {"REPORT_SYSTEM", "DisableXmlReport", "0"}, {"REPORT_SYSTEM", "ReportsPath", "./reports"},
        {"REPORT_SYSTEM", "DisableSalesInfo", "0"}, {"REPORT_SYSTEM", "DisableDiscountInfo", "0"},
        {"REPORT_SYSTEM", "SaveCardHash", "0"}, {"REPORT_SYSTEM", "UseMongoServer", "1"}, {"REPORT_SYSTEM", "DataBaseName", "vendra"},
        {"REPORT_SYSTEM", "CollectionName", "rep"}, {"REPORT_SYSTEM", "MongoHostName", "127.0.0.1"},
        {"REPORT_SYSTEM", "ReserveReport", "0"}, {"REPORT_SYSTEM", "ReserveReportKeepDays", "14"},
        {"REPORT_SYSTEM", "MongoOperationTimeout", "3000"},
    };
    expectEffective(ini, defaults);
    const egais::Module &egais = cash.egaisModule();
    EXPECT_TRUE(egais.voidRollback());
    EXPECT_EQ(egais.storage().path(), QStringLiteral("./storage/egais"));
    // The port has no getter of its own in this check; it is read back from the address that the
    // module builds out of its settings.
    EXPECT_EQ(egais.url().port(), 8080);
    EXPECT_EQ(cash.docStorage().reserveReportKeepDays(), 14);
    // The expected folder is the default of STORAGE/UnsentStorage, so the document store does not
    // depend on REPORT_SYSTEM alone.
    EXPECT_EQ(cash.docStorage().unsentPath(), QStringLiteral("./unsent"));
}

TEST_F(CashSettingsTest, EgaisAndDocumentStoreValuesReachTheirReceivers)
{
    struct Case
    {
        const char *config;
        // Days outside the range are moved to its nearer end instead of giving way to the default
        // 14: 0 becomes 1 and 365 becomes 180.
        int keepDays;
        // The ini value divided by 1000: 2500 arrives as 2.5. The second case leaves the key out,
        // so its default 3000 arrives as 3.0.
        double timeout;
        bool voidRollback;
    };
    const Case cases[] = {
        {"[REPORT_SYSTEM]\nReserveReportKeepDays=0\nMongoOperationTimeout=2500\n[EGAIS]\nVoidRollback=0\n", 1, 2.5, false},
        {"[REPORT_SYSTEM]\nReserveReportKeepDays=365\n[EGAIS]\nVoidRollback=1\n", 180, 3.0, true},
    };
    for (const Case &c : cases) {
        writeConfig(c.config);
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        EXPECT_EQ(cash.docStorage().reserveReportKeepDays(), c.keepDays) << c.config;
        EXPECT_DOUBLE_EQ(cash.docQuery().operationTimeout(), c.timeout) << c.config;
        EXPECT_EQ(cash.egaisModule().voidRollback(), c.voidRollback) << c.config;
    }
}

TEST_F(CashSettingsTest, WithoutTheReportServerTheStoreStillGetsItsDatabaseSettings)
{
    // The host is given although the server is switched off. The store must receive it all the
    // same, while the query object, which would use the server, is left without one.
    writeConfig("[REPORT_SYSTEM]\nUseMongoServer=0\nMongoHostName=10.0.0.5\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    EXPECT_EQ(cash.docStorage().mongoHost(), QStringLiteral("10.0.0.5"));
    // Qt treats a null and an empty QString as equal, so either of them passes.
    EXPECT_EQ(cash.docQuery().mongoHost(), QString());
}

TEST_F(CashSettingsTest, BadValuesKeepTheDefaults)
{
    // Several ways of being unusable are mixed here: words where a number or a 0/1 switch belongs,
    // zero or negative minutes, an empty format and a rounding step that is not accepted. A
    // refused key does not stop the reading of the others.
    writeConfig("[CASH]\nRefEnable=true\nCashierAutoLogin=yes\nInactivityInterval=soon\nNumber=x\n"
                "[SHIFT]\nMidnightInterval=0\nSiftExceedWarnMinutes=-3\nShiftIdFormat=\n"
                "[CHANGE]\nRoundValue=5.00\n");
    Cash cash;
    cash.init(QStringLiteral("config.ini"), QString(), QString());
    EXPECT_EQ(cash.cashNumber(), 1);
    EXPECT_EQ(cash.inactivityInterval(), 180);
    EXPECT_EQ(cash.shiftSettings().midnightInterval, 30);
    EXPECT_EQ(cash.shiftSettings().exceedWarnMinutes, 10);
    EXPECT_EQ(cash.shiftSettings().idFormat, QStringLiteral("yyMMdd"));
    const QByteArray ini = currentIni();
    // The effective ini must hold the default, not the refused text. CashierAutoLogin is the
    // telling one of the two: yes leaves it at 0, so a word does not switch anything on.
    EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("RefEnable")), QStringLiteral("1"));
    EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("CashierAutoLogin")), QStringLiteral("0"));
    EXPECT_TRUE(logText().contains(QStringLiteral("; WARN; Cash:Cash::init; Указано некорректное значение кратности "
                                                  "округления суммы чека. Будет использовано значение по-умолчанию (0.01).\n")));
}

TEST_F(CashSettingsTest, NetworkKeysReachTheExchange)
{
    struct Case
    {
        QByteArray config;
        QString group;
        int listen;
        int out;
        QString local;
        int localPort;
    };
    // An empty config gives the defaults. The second case sets all five keys and only the port
    // 70000 is refused, so one bad value leaves its four neighbours in force.
    const Case cases[] = {
        {"", QStringLiteral("239.0.0.222"), 1941, 1945, QStringLiteral("127.0.0.1"), 9997},
        {"[NETWORK]\nMulticastAddress=239.1.2.3\nMulticastListenPort=2000\nMulticastOutPort=2001\n"
         "LocalServerAddress=10.0.0.5\nLocalServerPort=70000\n",
         QStringLiteral("239.1.2.3"), 2000, 2001, QStringLiteral("10.0.0.5"), 9997},
    };
    for (const Case &c : cases) {
        writeConfig(c.config);
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        EXPECT_EQ(cash.exchangeModule().multicast().groupAddress().toString(), c.group);
        EXPECT_EQ(cash.exchangeModule().multicast().listenPort(), c.listen);
        EXPECT_EQ(cash.exchangeModule().multicast().outPort(), c.out);
        EXPECT_EQ(cash.exchangeModule().localServerAddress(), c.local);
        EXPECT_EQ(cash.exchangeModule().localServerPort(), c.localPort) << "a port above 65535 keeps the default";
    }
}

TEST_F(CashSettingsTest, TrustedBackOfficesReachTheNotifyServer)
{
    // The middle entry is not an address. It is dropped by itself: the list is not thrown away,
    // and the two good entries keep their order.
    writeConfig("[NETWORK]\nTrustedServerAddresses=10.0.0.7,not-an-address,10.0.0.8\n");
    Cash cash;
    cash.init(QStringLiteral("config.ini"), QString(), QString());
    const QList<QHostAddress> trusted = cash.exchangeModule().notifyServer().trustedServers();
    // An ASSERT, because the at() calls below need both entries to exist.
    ASSERT_EQ(trusted.size(), 2);
    EXPECT_EQ(trusted.at(0).toString(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(trusted.at(1).toString(), QStringLiteral("10.0.0.8"));
}

TEST_F(CashSettingsTest, ConfiguredValuesReachTheirReceivers)
{
    // Good values and refused ones stand side by side, and commas and points both serve as decimal
    // mark. The two ReportsPath keys differ on purpose, so that a mix-up of their receivers shows.
    writeConfig("[CASH]\nNumber=7\nMinSpaceAvail=0\nChangeLimit=300,00\nChangeRatio=0\nCashPaymentMax=5000.00\n"
                "[SHIFT]\nSiftMaxCashAmount=150\n[STORAGE]\nReportsPath=./shiftrep\n[REPORT_SYSTEM]\nReportsPath=./xmlrep\n"
                "[CHANGE]\nRoundCashless=1\n[PAYMENT]\nPayment1=Карта, remainder, 5\n"
                "[CHEQUE]\nGoodsChequeHeader1=Shop\nGoodsChequeHeader2=\nGoodsChequeHeader3=Street 1\n"
                "[CUSTOMER_INN]\nUseCustomerINN=1\nCustomerName=Buyer\nCustomerINN=7701234567\n");
    // The second file holds a single key. Everything else must still come from config.ini, so the
    // files are merged key by key.
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("local.ini")), "[CASH]\nNumber=8\n"));
    Cash cash;
    cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(cash.cashNumber(), 8) << "local.ini overrides config.ini";
    // MinSpaceAvail=0 is not taken as "no minimum": the built-in one applies. ChangeRatio=0 is
    // likewise replaced by 1 further down.
    EXPECT_EQ(cash.spaceChecker().minimum(), SpaceChecker::DEFAULT_MINIMUM);
    // Money is kept in hundredths: 300,00 becomes 30000 and 5000.00 becomes 500000.
    EXPECT_EQ(cash.changeCheck().limit().value(), 30000);
    EXPECT_EQ(cash.changeCheck().ratio(), 1);
    EXPECT_EQ(cash.cashPaymentMax().value(), 500000);
    // The setting is written in whole units and stored in hundredths, so 150 becomes 15000.
    EXPECT_EQ(cash.shiftSettings().maxCashAmount, 15000);
    // The shift's text reports and the document store's XML reports keep their own folders.
    EXPECT_EQ(cash.shiftSettings().reportsPath, QStringLiteral("./shiftrep"));
    EXPECT_EQ(cash.docQuery().reportsPath(), QStringLiteral("./xmlrep"));
    // The free-space check follows the folder of the document store. The folder of the shift
    // reports is not watched once the two differ.
    EXPECT_TRUE(cash.spaceChecker().paths().contains(QStringLiteral("./xmlrep")));
    EXPECT_FALSE(cash.spaceChecker().paths().contains(QStringLiteral("./shiftrep")));
    // CHANGE/RoundCashless gives the cashless types their rounding flag.
    ASSERT_EQ(paymentTypeCount(), 2);
    // The argument is the row, not the code. Payment1 is split at its commas into name, kind and
    // code, so row 1 gets code 5 and the kind remainder, which is accepted in lower case.
    EXPECT_EQ(paymentTypeCode(1), 5);
    EXPECT_EQ(paymentTypeKind(1), int(PayType::PB_REMAINDER));
    EXPECT_TRUE(paymentTypeFlag(1));
    // The empty GoodsChequeHeader2 is left out, so the header closes up to two lines instead of
    // keeping a blank one.
    EXPECT_EQ(cash.goodsChequeHeader(), (QStringList{QStringLiteral("Shop"), QStringLiteral("Street 1")}));
    ASSERT_EQ(cash.customerInn().size(), 1);
    EXPECT_EQ(cash.customerInn().first(), (QStringList{QStringLiteral("Buyer"), QStringLiteral("7701234567")}));
    const QByteArray ini = currentIni();
    // The effective ini shows the merged value, and the receipt below must carry the same 8. A
    // receipt set up before local.ini was applied would still hold 7.
    EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("Number")), QStringLiteral("8"));
    EXPECT_EQ(effective(ini, QStringLiteral("CUSTOMER_INN"), QStringLiteral("CustomerINN")), QStringLiteral("7701234567"));
    ASSERT_NE(cash.receipt(), nullptr);
    EXPECT_EQ(cash.receipt()->cashNumber(), 8);
}

TEST_F(CashSettingsTest, JournalSwitchFollowsTheReportSystemSetting)
{
    const struct
    {
        const char *config;
        bool disabled;
    } cases[] = {{"", false}, {"[REPORT_SYSTEM]\nDisableLogReport=1\n", true}, {"[REPORT_SYSTEM]\nDisableLogReport=yes\n", false}};
    for (const auto &c : cases) {
        writeConfig(c.config);
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
        // The case with yes directly follows the one that switched the journal off. It expects
        // false, so init() has to clear a switch left on by an earlier engine, not merely set it.
        EXPECT_EQ(journalIsDisabled(), c.disabled) << c.config;
    }
    // The switch is not part of a Cash object and would stay as the last case left it for the
    // tests that run later in this process.
    journalSetDisabled(false);
}

TEST_F(CashSettingsTest, DevicePasswordReachesTheFiscalFront)
{
    Cash defaults;
    defaults.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    // The password is kept in two forms. Without the key the number falls back to its default,
    // while the text stays empty and so tells that nothing was configured.
    EXPECT_EQ(defaults.fiscalPrinter().devicePassword(), 30u);
    EXPECT_TRUE(defaults.fiscalPrinter().devicePasswordText().isEmpty()); // no default for the text form
    EXPECT_EQ(effective(currentIni(), QStringLiteral("FISCAL_PRINTER"), QStringLiteral("DevicePassword")), QStringLiteral("30"));

    writeConfig("[FISCAL_PRINTER]\nDevicePassword=1234\n");
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(configured.fiscalPrinter().devicePassword(), 1234u);
    // With the key present, one setting fills both forms.
    EXPECT_EQ(configured.fiscalPrinter().devicePasswordText(), QStringLiteral("1234"));
}

TEST_F(CashSettingsTest, OneTimeCodeKeyIsTakenButNeverLogged)
{
    writeConfig("[CASH]\nOneTimeCodeKey=K3y!9xQz\n");
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(oneTimeCodeKey(), QStringLiteral("K3y!9xQz"));
    EXPECT_FALSE(logText().contains(QStringLiteral("K3y!9xQz")));
    // The log still tells that the key was read, with its value masked, so the line above does not
    // pass merely because nothing was logged.
    EXPECT_TRUE(logText().contains(QStringLiteral("OneTimeCodeKey = ***")));

    // The key from the first engine is still stored at this point. The last check therefore also
    // proves that a start without the setting clears it.
    writeConfig("");
    Cash plain;
    plain.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_TRUE(oneTimeCodeKey().isEmpty()) << "no built-in key: one-time codes are off";
}

TEST_F(CashSettingsTest, NegativeOrZeroChangeLimitLeavesTheRuleOff)
{
    // A limit of 0 is how the rule is switched off, so a zero, a negative sum and an empty value
    // must all end there.
    for (const char *limit : {"0", "-5.00", ""}) {
        // The QByteArray has to come first: two plain character pointers cannot be joined with a
        // plus sign.
        writeConfig(QByteArray("[CASH]\nChangeLimit=") + limit + "\n");
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        EXPECT_EQ(cash.changeCheck().limit().value(), 0) << limit;
    }
}

TEST_F(CashSettingsTest, NegativeMoneySettingsStayRefusedThoughTheReadingDropsTheSign)
{
    struct Case
    {
        const char *config;
        // Expected sums in hundredths. 5 000,50 gives 500050, with the inner space skipped, and
        // 300 руб. gives 30000, with the word ignored. 21474836.48 would be 2147483648, one more
        // than a 32-bit int holds, so it is the smallest sum that must turn into 0.
        int changeLimit, cashPaymentMax;
    };
    const Case cases[] = {
        {"[CASH]\nChangeLimit= -300,00\nCashPaymentMax=-5000\n", 0, 0},
        {"[CASH]\nChangeLimit=300 руб.\nCashPaymentMax=5 000,50\n", 30000, 500050},
        // Past the 32-bit range a text gives 0: no limit rather than a wrapped one.
        {"[CASH]\nChangeLimit=99999999999\nCashPaymentMax=21474836.48\n", 0, 0},
    };
    for (const Case &c : cases) {
        writeConfig(c.config);
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        // For the first case the outcome has to be 0 and not 30000. If only the digits counted, a
        // negative entry would switch on a limit of 300,00 that the setting does not ask for.
        EXPECT_EQ(cash.changeCheck().limit().value(), c.changeLimit) << c.config;
        EXPECT_EQ(cash.cashPaymentMax().value(), c.cashPaymentMax) << c.config;
    }
}

TEST_F(CashSettingsTest, StartUpBuildsTheReceiptModelsAndTheCloseCommand)
{
    // The test sets nothing itself, so the models and the command have to be there without any key
    // being configured.
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    ASSERT_NE(cash.receipt(), nullptr);
    ASSERT_NE(cash.catalogue(), nullptr);
    ASSERT_NE(cash.userTable(), nullptr);
    EXPECT_TRUE(cash.hasInterprocessCommand(1));
    EXPECT_TRUE(cash.isScannerEnabled());
}

TEST_F(CashSettingsTest, SectionsAreReadInTheOrderOfTheStartUpSteps)
{
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QStringList order = readOrder(logText());
    // One key per step (or per row where the rows of one step matter).
    const char *const steps[] = {
        "CASH/LogLevel", "CASH/Number", "CASHCONTROL/Type", "CASH/MinSpaceAvail", "STORAGE/LogPath",
        "STORAGE/ShiftPath", "STORAGE/ReportsPath", "SHIFT/ReportsExt", "SHIFT/DisableReport", "CASH/CurrencyFormat",
        "CASH/RoundMethod", "CASH/QuantityFormat", "CASH/RefEnable", "CASH/SyncTimeWithServer",
        "FISCAL_PRINTER/TaxPassword", "CASH/KKTMarkCheck", "STORAGE/CashPath", "STORAGE/SalesPath",
        "FISCAL_PRINTER/Type", "FISCAL_PRINTER/Cliche", "SCANNER/Type", "DISPLAY/Type", "WEIGHT_MACHINE/Type",
        "CHEQUE/AlwaysSoftVoid", "CHEQUE/ChequePackingPolicy", "CHEQUE/CorrOnlyRegPortions", "CASH/CashMode",
        "CHANGE/RoundValue", "CHANGE/RoundCashless", "CHEQUE/PrintCorrectedItemsInCopy",
        "CASH/OpenDrawerOnCardPayment", "CHEQUE/PrintRecCopyBarcode", "KEYBOARD/FavoritesModifiers",
        "CASH/PrintHeaderLogo", "CASH/UseUserINN", "BarcodeRules/EanValidation", "CASH/CancelRestriction",
        "KEYBOARD/TOTAL", "CHEQUEVIEW/LinesNumShow", "CHEQUEVIEW/FontSize", "CHEQUEVIEW/MoveFooterUp",
        "CASH/ValidateChequeInput", "REFERENCEVIEW/LinesNumShow", "PAYMENT/Payment0", "PAYMENT/SinglePayType",
        "STORAGE/ExchangePath", "STORAGE/ChequePath", "ARIFMETIKA/Enabled", "SUPRA/Enabled", "INTERPROCESS/CashPort",
        "MSREADER/DisableReader", "CASH/ChangeRatio", "CASH/CashPaymentMax", "REPORT_SYSTEM/DisableXmlReport",
        "REPORT_SYSTEM/ReportsPath", "STORAGE/DocumentsPath", "REPORT_SYSTEM/UseMongoServer",
        "REPORT_SYSTEM/SaveCardHash", "STORAGE/UnsentBadStorage", "REPORT_SYSTEM/ReserveReportKeepDays", "CHEQUE/GoodsChequeHeader1",
        "CHEQUE/GoodsChequeHeader6", "EGAIS/Host", "MARK_PATTERNS/ProductPattern1", "CUSTOMER_INN/UseCustomerINN",
    };
    int previous = -1;
    for (const char *step : steps) {
        // indexOf() finds the first read, so a key that is read again later is judged by its
        // earliest position.
        const int at = order.indexOf(QLatin1String(step));
        ASSERT_GE(at, 0) << step << " was not read";
        EXPECT_GT(at, previous) << step << " is read too early";
        // The bar is not lowered by a key that came too early. With positions 5, 2 and 4 both the
        // 2 and the 4 are reported; taking over the 2 would let the 4 pass.
        previous = qMax(previous, at);
    }
    // The free-space check takes the folders in the order of the STORAGE rows.
    EXPECT_EQ(cash.spaceChecker().paths(),
              (QStringList{QStringLiteral("./logstorage"), QStringLiteral("./storage/shift"), QStringLiteral("./storage/state"),
                           QStringLiteral("./storage/sales"), QStringLiteral("./storage/cheque"), QStringLiteral("./reports"),
                           QStringLiteral("./storage/documents"), QStringLiteral("./unsent"), QStringLiteral("./unsent/bad")}));
    // Modules off: their hot keys are empty and KEYBOARD/ARIFMETIKA, SUPRA are not read.
    EXPECT_TRUE(hotkeyText(31).isEmpty());
    EXPECT_TRUE(hotkeyText(32).isEmpty());
    // ARIFMETIKA/Enabled and SUPRA/Enabled are among the steps above, so both sections were
    // visited and found switched off. Only the hot keys that depend on them are missing.
    EXPECT_FALSE(order.contains(QStringLiteral("KEYBOARD/ARIFMETIKA")));
    EXPECT_FALSE(order.contains(QStringLiteral("KEYBOARD/SUPRA")));
}

TEST_F(CashSettingsTest, EdgeValuesOfTheCashAndChangeSections)
{
    struct Case
    {
        const char *config;
        // -5 ends at LOG_OFF, not at the default, so a level below the range is raised to its
        // lower end. 9 gives LOG_DEBG, the same as with no level set.
        int logLevel;
        // Names are matched with their case: touch_screen falls back to USUAL_SCREEN, while
        // TOUCH_SCREEN is accepted.
        const char *cashMode;
        int roundValue; // kopecks
        // Goes with a refused step. 0, 5.00 and -0.05 each fall back to 1 and expect the warning;
        // 1,00 is taken as 100 without one.
        bool roundWarning;
    };
    const Case cases[] = {
        {"", LOG_DEBG, "USUAL_SCREEN", 1, false},
        {"[CASH]\nLogLevel=9\nCashMode=touch_screen\n[CHANGE]\nRoundValue=0\n", LOG_DEBG, "USUAL_SCREEN", 1, true},
        {"[CASH]\nLogLevel=3\nCashMode=TOUCH_SCREEN_1\n[CHANGE]\nRoundValue=1,00\n", 3, "TOUCH_SCREEN_1", 100, false},
        {"[CASH]\nCashMode=ZK2W_SCREEN\n[CHANGE]\nRoundValue=5.00\n", LOG_DEBG, "ZK2W_SCREEN", 1, true},
        {"[CASH]\nLogLevel=-5\nCashMode=TOUCH_SCREEN\n[CHANGE]\nRoundValue=-0.05\n", LOG_OFF, "TOUCH_SCREEN", 1, true},
    };
    const QString warning = QStringLiteral("Указано некорректное значение кратности округления суммы чека.");
    for (const Case &c : cases) {
        writeConfig(c.config);
        // The level belongs to the whole process. It is opened fully before each case so that a
        // quiet setting of the case before cannot hide messages.
        LogWriter::setLevel(LOG_DEBG);
        // The log keeps growing over the cases, so the new warnings are counted as the difference
        // to this number.
        const int warningsBefore = logText().count(warning);
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        EXPECT_EQ(LogWriter::level(), c.logLevel) << c.config;
        EXPECT_EQ(cash.cashMode(), QLatin1String(c.cashMode)) << c.config;
        const DiscountEngine *engine = cash.receipt()->discountEngine();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->roundValue(), c.roundValue) << c.config;
        // The last case refuses its step but also turns logging off, so its warning cannot be
        // found in the log. The count is checked only where a warning can get through.
        if (c.logLevel >= LOG_WARN)
            EXPECT_EQ(logText().count(warning) - warningsBefore, c.roundWarning ? 1 : 0) << c.config;
        // Without this the last case would leave LOG_OFF behind for the tests that follow.
        LogWriter::setLevel(LOG_DEBG);
    }
}

TEST_F(CashSettingsTest, ClockSyncIntervalIsReadOnlyWhenTheClockFollowsTheServer)
{
    struct Case
    {
        const char *config;
        const char *written; // null: the key is not read
        // What the exchange uses, which can differ from the ini: 50000 stays written there, but
        // the exchange keeps 7200. The first case also gives 7200, as its 600 is not even read.
        int interval;
    };
    const Case cases[] = {
        {"[CASH]\nMaxSyncTimeIntervalSec=600\n", nullptr, 7200},
        {"[CASH]\nSyncTimeWithServer=1\n", "7200", 7200},
        {"[CASH]\nSyncTimeWithServer=1\nMaxSyncTimeIntervalSec=600\n", "600", 600},
        {"[CASH]\nSyncTimeWithServer=1\nMaxSyncTimeIntervalSec=50000\n", "50000", 7200},
    };
    for (const Case &c : cases) {
        writeConfig(c.config);
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        const QString written = effective(currentIni(), QStringLiteral("CASH"), QStringLiteral("MaxSyncTimeIntervalSec"));
        // The two outcomes need different checks. A null QString equals an empty one when
        // compared, so only isNull() can tell a key that was not read from one with an empty
        // value.
        if (c.written)
            EXPECT_EQ(written, QLatin1String(c.written)) << c.config;
        else
            EXPECT_TRUE(written.isNull()) << c.config;
        EXPECT_EQ(cash.exchangeModule().maxSyncTimeInterval(), c.interval) << c.config;
    }
}

TEST_F(CashSettingsTest, TerminalSectionsAreReadForEveryCashlessType)
{
    struct Case
    {
        const char *config;
        const char *section; // the section read, or null for none
        // A section that must stay unread. Where one section is found, this is the other form of
        // its name, with or without the code, so the test shows that only one of the two is used.
        const char *otherSection;
        // It decides about PayJournalUploadOnZreport as well: without an entry that key stays out
        // of the ini. In the third case a section is read and there is still no entry; in the
        // fourth, code 0 gives neither.
        bool empty; // no terminal entry at all
    };
    // The payment-type table is process-wide: every case names the same type.
    // A card type with a code and no section of its own still has its entry
    // (holding no engine), so its terminal functions are offered.
    const Case cases[] = {
        {"[PAYMENT]\nPayment1=Карта, EMPTY, 3\n", nullptr, "CARDPAYMENT_3", false},
        {"[PAYMENT]\nPayment1=Карта, EMPTY, 3\n[CARDPAYMENT_3]\nTimeout=5\n", "CARDPAYMENT_3", "CARDPAYMENT", false},
        {"[PAYMENT]\nPayment1=Карта, EMPTY, 3\n[CARDPAYMENT]\nTimeout=5\n", "CARDPAYMENT", "CARDPAYMENT_3", true},
        {"[PAYMENT]\nPayment1=Карта, EMPTY, 0\n", nullptr, "CARDPAYMENT_0", true},
    };
    for (const Case &c : cases) {
        writeConfig(c.config);
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        const QByteArray ini = currentIni();
        if (c.section) {
            // The config gives only Timeout. Disabled and Type can appear with their defaults only
            // if the engine went through this section.
            EXPECT_EQ(effective(ini, QLatin1String(c.section), QStringLiteral("Disabled")), QStringLiteral("0")) << c.config;
            EXPECT_EQ(effective(ini, QLatin1String(c.section), QStringLiteral("Type")), QStringLiteral("NONE")) << c.config;
        }
        EXPECT_TRUE(effective(ini, QLatin1String(c.otherSection), QStringLiteral("Type")).isNull()) << c.config;
        EXPECT_EQ(cash.cardPayment().isEmpty(), c.empty) << c.config;
        // The day close with the Z report is a setting of desks with terminals.
        EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("PayJournalUploadOnZreport")).isNull(), c.empty)
            << c.config;
    }
}

// Start-up against the Shtrih-M simulator, so the printer opens and the rest
// of its section and FISCAL_IGNORE_SENSORS are read.
class CashSettingsWithPrinterTest : public CashFixture
{
protected:
    // An override replaces the SetUp() of the base class, so that one has to be called by name. If
    // the ASSERT fails here, gtest skips the test body and no engine is started without a
    // simulator.
    void SetUp() override
    {
        CashFixture::SetUp();
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
    }
    // Starts the engine on the port of the simulator and returns once the printer is quiet. extra
    // is put right after the Device line, so its first keys belong to FISCAL_PRINTER until it
    // opens a section of its own. A failed ASSERT leaves only this helper, not the calling test.
    void startWith(Cash &cash, const QByteArray &extra)
    {
        writeConfig(QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8()
                    + "\n" + extra);
        // Has to come before init(), which is where the printer is opened.
        useFastShtrihDriver(cash.fiscalPrinter());
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        // Let the start-up status query finish before the engine goes.
        ASSERT_TRUE(testsupport::waitFor([&] {
            // The test runs no event loop of its own, so the wait has to process the events, or
            // work queued for this thread would not get done.
            QCoreApplication::processEvents();
            return !cash.fiscalPrinter().isBusy() && !cash.fiscalPrinter().isReadinessRunning();
        }, 20000));
    }

    // As a member of the fixture it outlives the engines, which are local to the test bodies.
    ShtrihSimulator sim;
};

TEST_F(CashSettingsWithPrinterTest, OpenedPrinterKeysWithTheirDefaults)
{
    Cash cash;
    startWith(cash, QByteArray());
    // Comes first and stops the test, since the table below describes a printer that did open.
    ASSERT_FALSE(logText().contains(QStringLiteral("Fiscal printer init failed.")));
    const QByteArray ini = currentIni();
    const Setting defaults[] = {
        {"FISCAL_PRINTER", "Type", "SHTRIHM"}, {"FISCAL_PRINTER", "BaudRate", "115200"},
        {"FISCAL_PRINTER", "DebugProtocol", "0"}, {"FISCAL_PRINTER", "CharactersPerLine", "0"},
        {"FISCAL_PRINTER", "CharactersPerLineBold", "0"}, {"FISCAL_PRINTER", "Encoding", ""},
        {"FISCAL_PRINTER", "Cliche", ""}, {"FISCAL_PRINTER", "CommandDelayMs", "0"},
        {"FISCAL_PRINTER", "CommandTimeoutMs", "16000"}, {"FISCAL_PRINTER", "PrintReports", "1"},
        {"FISCAL_PRINTER", "RestartAfterZ", "0"}, {"FISCAL_PRINTER", "FFDVersion", "FFD_1_05"},
        {"FISCAL_PRINTER", "NonFiscalFeedLines", "5"}, {"FISCAL_IGNORE_SENSORS", "PrinterCoverOpen", "0"},
        {"FISCAL_IGNORE_SENSORS", "JournalNearEmpty", "0"}, {"FISCAL_IGNORE_SENSORS", "ReceiptNearEmpty", "0"},
        {"FISCAL_IGNORE_SENSORS", "HookControlPaper", "0"}, {"FISCAL_IGNORE_SENSORS", "HookCheckPaper", "0"},
        {"FISCAL_IGNORE_SENSORS", "NotExistControlPaper", "0"}, {"FISCAL_IGNORE_SENSORS", "NotExistCheckPaper", "0"},
    };
    expectEffective(ini, defaults);
}

TEST_F(CashSettingsWithPrinterTest, OpenedPrinterValuesReachTheDriver)
{
    struct Case
    {
        const char *config;
        // Feed lines are accepted up to 10; 11 and -1 both give 5. An empty or lower-case
        // FFDVersion falls back to FFD_1_05, and a timeout that is not a number gives 16000.
        int timeoutMs, feedLines, ffd, width; // 48: the model's own width, 0 is not handed over
        // One bit for each sensor to be ignored: the two keys set to 1 in the second case add up
        // to 0x201. The third case sets two keys as well, but only one bit arrives.
        quint32 ignored;
    };
    const Case cases[] = {
        {"CommandTimeoutMs=soon\nNonFiscalFeedLines=11\nFFDVersion=\nCharactersPerLine=0\n", 16000, 5, FFD_1_05, 48, 0},
        {"CommandTimeoutMs=5000\nNonFiscalFeedLines=10\nFFDVersion=FFD_1_2\nCharactersPerLine=36\n"
         "[FISCAL_IGNORE_SENSORS]\nPrinterCoverOpen=1\nNotExistCheckPaper=1\n",
         5000, 10, FFD_1_2, 36, 0x201},
        {"NonFiscalFeedLines=-1\nFFDVersion=ffd_1_2\n[FISCAL_IGNORE_SENSORS]\nReceiptNearEmpty=yes\nHookCheckPaper=2\n",
         16000, 5, FFD_1_05, 48, 0x40},
    };
    for (const Case &c : cases) {
        // A new engine for each case, gone at the end of the pass, because all of them connect to
        // the same simulator.
        Cash cash;
        startWith(cash, c.config);
        // The cast gives null if the driver is not an FP_Shtrih, so the check after it covers the
        // choice of driver as well as the getters used below.
        auto *driver = dynamic_cast<FP_Shtrih *>(cash.fiscalPrinter().driver());
        ASSERT_NE(driver, nullptr) << c.config;
        EXPECT_EQ(driver->commandTimeoutMs(), c.timeoutMs) << c.config;
        EXPECT_EQ(driver->nonFiscalFeedLines(), c.feedLines) << c.config;
        EXPECT_EQ(driver->ffdVersion(), c.ffd) << c.config;
        EXPECT_EQ(driver->storedMaxLineWidth(), c.width) << c.config;
        EXPECT_EQ(driver->ignoredSensors(), c.ignored) << c.config;
    }
}

} // namespace

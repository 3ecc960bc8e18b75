#include "cashfixture.h"

#include "core/authcodetable.h"
#include "core/journal.h"
#include "engine/cash.h"
#include "receipt/receipt.h"

#include <QRegularExpression>

namespace {

// The "key = value" line of a section in current.ini, or a null text.
QString effective(const QByteArray &ini, const QString &section, const QString &key)
{
    const QString text = QString::fromUtf8(ini);
    const int start = text.indexOf(QStringLiteral("\n[%1]\n").arg(section));
    if (start < 0)
        return QString();
    const int end = text.indexOf(QStringLiteral("\n["), start + 1);
    const QString body = text.mid(start, end < 0 ? -1 : end - start);
    const QRegularExpression line(QStringLiteral("\n%1 = ([^\n]*)").arg(QRegularExpression::escape(key)));
    const QRegularExpressionMatch m = line.match(body);
    return m.hasMatch() ? m.captured(1) : QString();
}

class CashSettingsTest : public CashFixture
{
};

TEST_F(CashSettingsTest, EveryKeyReadAtStartUpIsWrittenWithItsDefault)
{
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
    const QByteArray ini = currentIni();
    const struct
    {
        const char *section, *key, *value;
    } defaults[] = {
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
    for (const auto &d : defaults)
        EXPECT_EQ(effective(ini, QLatin1String(d.section), QLatin1String(d.key)), QString::fromUtf8(d.value))
            << d.section << "/" << d.key;

    // Keys of blocks that were skipped are not written.
    for (const char *key : {"CustomerName", "CustomerINN"})
        EXPECT_TRUE(effective(ini, QStringLiteral("CUSTOMER_INN"), QLatin1String(key)).isNull()) << key;
    EXPECT_TRUE(effective(ini, QStringLiteral("CASH"), QStringLiteral("MaxSyncTimeIntervalSec")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("CASH"), QStringLiteral("PayJournalUploadOnZreport")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("SCANNER"), QStringLiteral("Device")).isNull());
    EXPECT_TRUE(effective(ini, QStringLiteral("FISCAL_PRINTER"), QStringLiteral("CommandTimeoutMs")).isNull())
        << "no printer opened, so the rest of its section is not read";
    EXPECT_TRUE(log().contains("; CRIT; Cash:Cash::init; Fiscal printer init failed.\n"));
}

TEST_F(CashSettingsTest, EgaisAndDocumentStoreKeysWithTheirDefaults)
{
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    const struct
    {
        const char *section, *key, *value;
    } defaults[] = {
        {"EGAIS", "UseFnNumber", "0"}, {"EGAIS", "EnableLocalCheck", "0"}, {"EGAIS", "VoidRollback", "1"},
        {"EGAIS", "Host", "localhost"}, {"EGAIS", "Port", "8080"}, {"EGAIS", "INN", "0000000000"},
        {"EGAIS", "KPP", "000000000"}, {"EGAIS", "ShopAddress", "Адрес"}, {"EGAIS", "ShopName", "Магазин"},
        {"EGAIS", "Organization", "Организация"}, {"EGAIS", "FSRAR_ID", "FSRAR_ID"}, {"EGAIS", "PrintSlip", "1"},
        {"REPORT_SYSTEM", "UseMongoServer", "1"}, {"REPORT_SYSTEM", "DataBaseName", "vendra"},
        {"REPORT_SYSTEM", "CollectionName", "rep"}, {"REPORT_SYSTEM", "MongoHostName", "127.0.0.1"},
        {"REPORT_SYSTEM", "ReserveReport", "0"}, {"REPORT_SYSTEM", "ReserveReportKeepDays", "14"},
        {"REPORT_SYSTEM", "MongoOperationTimeout", "3000"},
    };
    for (const auto &d : defaults)
        EXPECT_EQ(effective(ini, QLatin1String(d.section), QLatin1String(d.key)), QString::fromUtf8(d.value))
            << d.section << "/" << d.key;
    const egais::Module::Settings &egais = cash.egaisModule().settings();
    EXPECT_TRUE(egais.voidRollback);
    EXPECT_EQ(egais.storagePath, QStringLiteral("./storage/egais"));
    EXPECT_EQ(egais.port, 8080);
    EXPECT_EQ(cash.docStorage().reserveKeepDays(), 14);
    EXPECT_EQ(cash.docStorage().unsentPath(), QStringLiteral("./unsent"));
}

TEST_F(CashSettingsTest, EgaisAndDocumentStoreValuesReachTheirReceivers)
{
    struct Case
    {
        const char *config;
        int keepDays;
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
        EXPECT_EQ(cash.docStorage().reserveKeepDays(), c.keepDays) << c.config;
        EXPECT_DOUBLE_EQ(cash.docQuery().operationTimeout(), c.timeout) << c.config;
        EXPECT_EQ(cash.egaisModule().settings().voidRollback, c.voidRollback) << c.config;
    }
}

TEST_F(CashSettingsTest, WithoutTheReportServerTheStoreStillGetsItsDatabaseSettings)
{
    writeConfig("[REPORT_SYSTEM]\nUseMongoServer=0\nMongoHostName=10.0.0.5\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    EXPECT_EQ(cash.docStorage().mongoHost(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(cash.docQuery().mongoHost(), QString());
}

TEST_F(CashSettingsTest, BadValuesKeepTheDefaults)
{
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
    EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("RefEnable")), QStringLiteral("1"));
    EXPECT_EQ(effective(ini, QStringLiteral("CASH"), QStringLiteral("CashierAutoLogin")), QStringLiteral("0"));
    EXPECT_TRUE(logText().contains(QStringLiteral("; WARN; Cash:Cash::init; Указано некорректное значение кратности "
                                                  "округления суммы чека. Будет использовано значение по-умолчанию (0.01).\n")));
}

TEST_F(CashSettingsTest, ConfiguredValuesReachTheirReceivers)
{
    writeConfig("[CASH]\nNumber=7\nMinSpaceAvail=0\nChangeLimit=300,00\nChangeRatio=0\nCashPaymentMax=5000.00\n"
                "[SHIFT]\nSiftMaxCashAmount=150\n"
                "[CHEQUE]\nGoodsChequeHeader1=Shop\nGoodsChequeHeader2=\nGoodsChequeHeader3=Street 1\n"
                "[CUSTOMER_INN]\nUseCustomerINN=1\nCustomerName=Buyer\nCustomerINN=7701234567\n");
    ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("local.ini")), "[CASH]\nNumber=8\n"));
    Cash cash;
    cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(cash.cashNumber(), 8) << "local.ini overrides config.ini";
    EXPECT_EQ(cash.spaceChecker().minimum(), SpaceChecker::DEFAULT_MINIMUM);
    EXPECT_EQ(cash.changeCheck().limit().value(), 30000);
    EXPECT_EQ(cash.changeCheck().ratio(), 1);
    EXPECT_EQ(cash.cashPaymentMax().value(), 500000);
    EXPECT_EQ(cash.shiftSettings().maxCashAmount, 15000);
    EXPECT_EQ(cash.goodsChequeHeader(), (QStringList{QStringLiteral("Shop"), QStringLiteral("Street 1")}));
    ASSERT_EQ(cash.customerInn().size(), 1);
    EXPECT_EQ(cash.customerInn().first(), (QStringList{QStringLiteral("Buyer"), QStringLiteral("7701234567")}));
    const QByteArray ini = currentIni();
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
        EXPECT_EQ(journalIsDisabled(), c.disabled) << c.config;
    }
    journalSetDisabled(false);
}

TEST_F(CashSettingsTest, DevicePasswordReachesTheFiscalFront)
{
    Cash defaults;
    defaults.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(defaults.fiscalPrinter().devicePassword(), 30u);
    EXPECT_EQ(effective(currentIni(), QStringLiteral("FISCAL_PRINTER"), QStringLiteral("DevicePassword")), QStringLiteral("30"));

    writeConfig("[FISCAL_PRINTER]\nDevicePassword=1234\n");
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(configured.fiscalPrinter().devicePassword(), 1234u);
}

TEST_F(CashSettingsTest, OneTimeCodeKeyIsTakenButNeverLogged)
{
    writeConfig("[CASH]\nOneTimeCodeKey=K3y!9xQz\n");
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(oneTimeCodeKey(), QStringLiteral("K3y!9xQz"));
    EXPECT_FALSE(logText().contains(QStringLiteral("K3y!9xQz")));
    EXPECT_TRUE(logText().contains(QStringLiteral("OneTimeCodeKey = ***")));

    writeConfig("");
    Cash plain;
    plain.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_TRUE(oneTimeCodeKey().isEmpty()) << "no built-in key: one-time codes are off";
}

TEST_F(CashSettingsTest, NegativeOrZeroChangeLimitLeavesTheRuleOff)
{
    for (const char *limit : {"0", "-5.00", ""}) {
        writeConfig(QByteArray("[CASH]\nChangeLimit=") + limit + "\n");
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        EXPECT_EQ(cash.changeCheck().limit().value(), 0) << limit;
    }
}

TEST_F(CashSettingsTest, StartUpBuildsTheReceiptModelsAndTheCloseCommand)
{
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    ASSERT_NE(cash.receipt(), nullptr);
    ASSERT_NE(cash.catalogue(), nullptr);
    ASSERT_NE(cash.userTable(), nullptr);
    EXPECT_TRUE(cash.hasInterprocessCommand(1));
    EXPECT_TRUE(cash.isScannerEnabled());
}

} // namespace

// The option catalogue against a full start: every key the desk reads and
// writes to current.ini is described in the catalogue, except those the
// back office's editor does not list.
#include "cashfixture.h"

#include "core/referenceoptions.h"
#include "engine/cash.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Keys the desk reads that the catalogue does not list.
const struct
{
    // Matched without regard to case, so the spelling here need not follow the one in current.ini:
    // BARCODERULES also covers a section written as BarcodeRules.
    const char *section;
    std::initializer_list<const char *> keys;
} kUnlisted[] = {
    {"CASH", {"AllowNonMarkedTobacco", "UseTobaccoMarkPrice", "CompareBarcodeGTIN", "OnlineMarkCheck", "KKTMarkCheck", "UseSmartRound", "VerifyFiscalDocNumber", "UseUserINN", "ValidateChequeInput", "CashPaymentMax"}},
    {"STORAGE", {"ExchangePath"}},
    {"CHANGE", {"RoundCashless"}},
    {"CHEQUE", {"SkipCashierInHeader", "EmbeddedPaymentSlip", "EmbeddedManzanaSlip", "AddCodeToDescription", "PrintMode", "PrintRecCopyBarcode"}},
    {"BARCODERULES", {"RemoveLeadingZeroes"}},
    {"MARK_PATTERNS", {"ProductPattern1", "ProductPattern2", "ProductPattern3", "ProductPattern4", "ProductPattern5", "ProductPattern6", "ProductPattern7", "ProductPattern8", "ProductPattern9", "ProductPattern10", "TobaccoPattern1", "TobaccoPattern2", "TobaccoPattern3", "TobaccoPattern4", "TobaccoPattern5", "TobaccoPattern6", "TobaccoPattern7", "TobaccoPattern8", "TobaccoPattern9", "TobaccoPattern10"}},
    {"CUSTOMER_INN", {"UseCustomerINN", "CustomerName", "CustomerINN"}},
    {"FISCAL_PRINTER", {"CharactersPerLine", "CharactersPerLineBold", "Encoding", "CommandDelayMs", "PrintReports", "RestartAfterZ", "FFDVersion", "NonFiscalFeedLines"}},
    {"REPORT_SYSTEM", {"SaveCardHash", "ReserveReport", "ReserveReportKeepDays", "MongoOperationTimeout"}},
    {"EGAIS", {"UseFnNumber", "EnableLocalCheck", "VoidRollback", "Host", "Port", "INN", "KPP", "ShopAddress", "ShopName", "Organization", "FSRAR_ID", "PrintSlip"}},
    {"ARIFMETIKA", {"Timeout"}},
    {"MANZANA", {"ControlServerAddress", "ControlServerPort", "UnsentKeepDays"}},
    {"LOYMAX", {"PrintSlip"}},
    {"VELMORA", {"Enabled", "URL", "Username", "Password"}},
    {"KEYBOARD", {"FavoritesModifiers", "CUSTOMER_ADDRESS"}},
    {"CARDPAYMENT", {"ConfigFilePath"}},
};

// True exempts the key from the catalogue check. Both names must match in the same row, so
// PrintSlip is exempt under EGAIS and LOYMAX but not under any other section.
bool unlisted(const QString &section, const QString &key)
{
    for (const auto &s : kUnlisted) {
        if (section.compare(QLatin1String(s.section), Qt::CaseInsensitive) != 0)
            continue;
        // The scan goes on after a row whose section matched but whose keys did not, so a section
        // may be split over several rows.
        for (const char *k : s.keys) {
            if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// One option, kept as the text of the XML. Nothing is converted, so "False" and "0" are different
// defaults, and a missing attribute reads as an empty string.
struct Entry
{
    QString type;
    QString defaultValue;
    // "min..max" as text, with an end left blank when its attribute is missing: a minimum of 180
    // alone gives "180..". It stays empty when the option has no range element.
    QString range;
    // The allowed values in document order; the comparison in the tests depends on that order.
    QStringList list;
};

// (GROUP/KEY upper-cased) -> entry.
QMap<QString, Entry> readCatalogue()
{
    QMap<QString, Entry> entries;
    QFile file(referenceOptionsResource());
    // An unreadable resource gives an empty map, which the callers' assertions on size or presence
    // turn into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString group;
    QString option;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // The group holds until the next group starts, since end elements are skipped. Options
        // therefore have to follow their own group's start directly, not come after a nested
        // group.
        if (xml.name() == QLatin1String("group")) {
            group = a.value(QLatin1String("name")).toString();
        } else if (xml.name() == QLatin1String("option")) {
            // Upper-casing makes the lookup independent of the XML's spelling: group "Cash" with
            // option "Number" becomes CASH/NUMBER. The option name is kept for the range and value
            // elements that follow.
            option = (group + '/' + a.value(QLatin1String("name"))).toUpper();
            // Creates the entry even if the option has no attributes. A repeated option overwrites
            // type and default, but its values are appended to the earlier ones.
            Entry &entry = entries[option];
            entry.type = a.value(QLatin1String("type")).toString();
            entry.defaultValue = a.value(QLatin1String("default")).toString();
        } else if (xml.name() == QLatin1String("range")) {
            entries[option].range = a.value(QLatin1String("min")) + QStringLiteral("..") + a.value(QLatin1String("max"));
        } else if (xml.name() == QLatin1String("value")) {
            // Moves the reader to the closing tag of the value. A child element inside it raises a
            // reader error, which empties the whole result below.
            entries[option].list << xml.readElementText();
        }
    }
    // A document broken halfway yields nothing rather than a plausible part of the catalogue.
    if (xml.hasError())
        entries.clear();
    return entries;
}

// (section, key) of every "key = value" line of current.ini.
QList<QPair<QString, QString>> iniKeys(const QByteArray &ini)
{
    // A list, so repeated keys stay and the order is that of the file. Keys before the first
    // section header get an empty section.
    QList<QPair<QString, QString>> keys;
    QString section;
    // Only the first " = " separates: "A = b = c" gives the key A. Lines without the spaces around
    // the sign are passed over.
    for (const QString &line : QString::fromUtf8(ini).split('\n')) {
        if (line.startsWith('[') && line.endsWith(']'))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1String(" = ")))
            keys << qMakePair(section, line.section(QLatin1String(" = "), 0, 0));
    }
    return keys;
}

class ReferenceOptionsTest : public CashFixture
{
};

TEST_F(ReferenceOptionsTest, EveryKeyOfAFullStartIsCatalogued)
{
    // Many devices and modules are switched on together because the check can only cover keys that
    // this start writes to current.ini.
    writeConfig("[CASH]\nSyncTimeWithServer=1\n"
                "[FISCAL_PRINTER]\nType=ESCPOS\nModel=TEST\nDevice=printer.prn\n"
                "[SCANNER]\nType=NONE\n"
                "[DISPLAY]\nType=SERIAL\nDevice=/nonexistent/display\n"
                "[WEIGHT_MACHINE]\nType=Mercury_315\nDevice=/nonexistent/scales\n"
                "[BarcodeRules]\nBarcodeFormat0=22CCCCCQQQQQ\n"
                "[CHEQUEVIEWMODEL]\nField0=KEYCODE\n"
                "[REFERENCEVIEWMODEL]\nField0=KEYCODE\n"
                "[PAYMENT]\nPayment1=Карта, , 1\n"
                "[CARDPAYMENT]\nType=SB_PILOT\n"
                "[CUSTOMER_INN]\nUseCustomerINN=1\n"
                "[ARIFMETIKA]\nEnabled=1\n[MANZANA]\nEnabled=1\n[LOYALTY]\nEnabled=1\n"
                "[LOYMAX]\nEnabled=1\n[SUPRA]\nEnabled=1\n");
    const QMap<QString, Entry> catalogue = readCatalogue();
    ASSERT_GT(catalogue.size(), 250);
    {
        // The block destroys the desk before current.ini is read, so the check sees the file as it
        // stands after shutdown.
        Cash cash;
        ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
    }
    const auto keys = iniKeys(currentIni());
    // Without this floor, an empty or short current.ini would let the loop below pass having
    // checked little or nothing.
    ASSERT_GT(keys.size(), 250) << "not a full start";
    const QSet<QString> types{QStringLiteral("int"), QStringLiteral("uint"), QStringLiteral("bool"),
                              QStringLiteral("text"), QStringLiteral("list")};
    for (const auto &key : keys) {
        if (unlisted(key.first, key.second))
            continue;
        const QString name = (key.first + '/' + key.second).toUpper();
        EXPECT_TRUE(catalogue.contains(name)) << name.toStdString();
        // For a missing key value() returns a blank entry without inserting it, so its empty type
        // fails here as well and one missing key reports twice.
        EXPECT_TRUE(types.contains(catalogue.value(name).type)) << name.toStdString();
    }
}

TEST_F(ReferenceOptionsTest, TheCataloguesOwnDefaultsTypesRangesAndLists)
{
    const QMap<QString, Entry> catalogue = readCatalogue();
    const struct
    {
        // Names are upper case because the map lookup is case-sensitive. An empty string stands
        // for an absent attribute or range.
        const char *name, *type, *defaultValue, *range;
        QStringList list;
    } cases[] = {
        {"CASH/NUMBER", "int", "1", "1..99", {}},
        {"CASH/OPENDRAWERONCARDPAYMENT", "bool", "False", "", {}},
        {"CASH/CASHMODE", "text", "USUAL_SCREEN", "", {"USUAL_SCREEN", "TOUCH_SCREEN"}},
        {"CASH/CHANGELIMIT", "text", "0", "", {}},
        {"SHIFT/SIFTMAXCASHAMOUNT", "int", "0", "", {}},
        {"STORAGE/SHIFTPATH", "text", "./storage/shift", "", {}},
        {"CHEQUE/NULLQTYCHECK", "bool", "True", "", {}},
        {"CHEQUE/CHEQUEPACKINGPOLICY", "int", "1", "", {"0", "1", "2"}},
        {"FISCAL_PRINTER/TAXPASSWORD", "uint", "0", "", {}},
        {"FISCAL_PRINTER/TYPE", "text", "TEST", "", {"TEST", "SHTRIHM", "FELIX", "POSPRINT", "PIRIT", "ESCPOS"}},
        {"DISPLAY/MODEL", "text", "", "", {}},
        {"DISPLAY/BAUDRATE", "int", "4800", "", {}},
        {"MSREADER/CARDSUFFIX", "text", "\\?", "", {}},
        {"INTERPROCESS/LOCALSERVERADDRESS", "text", "127.0.0.1", "", {}},
        {"INTERPROCESS/CASHFILTERADDRESS", "bool", "False", "", {}},
        {"SUPRA/ADDRESS", "text", "127.0.0.1", "", {}},
        {"KEYBOARD/BEEP", "text", "Shift+F3", "", {}},
        {"PAYMENT/PAYMENT0", "list", "Наличными, EMPTY", "", {}},
        {"CARDPAYMENT/TIMEOUT", "uint", "180", "180..", {}},
        {"CARDPAYMENT/TYPE", "text", "NONE", "", {"NONE", "TRSYS", "SB_PILOT"}},
        {"CARDPAYMENT/USETERMINALWINDOW", "bool", "False", "", {}},
        {"CARDPAYMENT/EXTPROCESSFILENAME", "text", "./sb_pilot", "", {}},
        {"STORAGE/UPDATEFILENAME", "text", "Update.vnx", "", {}},
        {"MAINTENANCE/DISABLEMAINTENANCE", "bool", "", "", {}},
    };
    for (const auto &c : cases) {
        // Stops at a missing option, as value() would otherwise compare a blank entry.
        ASSERT_TRUE(catalogue.contains(QLatin1String(c.name))) << c.name;
        const Entry e = catalogue.value(QLatin1String(c.name));
        EXPECT_EQ(e.type, QLatin1String(c.type)) << c.name;
        // Decoded as UTF-8 because the default of PAYMENT/PAYMENT0 is Cyrillic; the other columns
        // are plain ASCII.
        EXPECT_EQ(e.defaultValue, QString::fromUtf8(c.defaultValue)) << c.name;
        EXPECT_EQ(e.range, QLatin1String(c.range)) << c.name;
        EXPECT_EQ(e.list, c.list) << c.name;
    }
    // A sample of the kUnlisted keys. The first test skips those keys altogether, so it would not
    // notice one that had entered the catalogue.
    for (const char *absent : {"CASH/USESMARTROUND", "EGAIS/HOST", "STORAGE/EXCHANGEPATH", "VELMORA/URL"})
        EXPECT_FALSE(catalogue.contains(QLatin1String(absent))) << absent;
}

} // namespace

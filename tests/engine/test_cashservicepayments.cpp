// The engine's side of the service payments: the ARIFMETIKA settings, the
// payment slip, the payment lines and the forced payment type.

#include "cashfixture.h"
#include "settingsexpect.h"
#include "shtrihenginefixture.h"

#include "engine/cash.h"
#include "engine/serviceslip.h"
#include "receipt/receipt.h"

namespace {

class CashServiceSettingsTest : public CashFixture
{
};

// Kept in the order in which the engine reads the keys. The first test walks the array and wants
// rising positions in the log, so a new key belongs at its place in that order, not simply at the
// end.
const char *const kArifmetikaKeys[] = {
    "Enabled",       "PhoneRegExp",         "BarcodeRegExp",   "CardRegExp",    "EnableServerAuthValidation",
    "Servers",       "CertificatePassword", "CertificatePath", "SyncPeriodMin", "Timeout",
    "ChangeRoundValue", "PrintSlip",        "StoragePath",     "TerminalId",
};

TEST_F(CashServiceSettingsTest, EnabledSectionIsReadInOrderWithTheHotKeyAfterIt)
{
    writeConfig("[ARIFMETIKA]\nEnabled=1\nCertificatePassword=geheim-17\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));

    const QByteArray ini = currentIni();
    const Setting defaults[] = {
        {"ARIFMETIKA", "SyncPeriodMin", "60"},          {"ARIFMETIKA", "Timeout", "10000"},
        {"ARIFMETIKA", "ChangeRoundValue", "50.00"},    {"ARIFMETIKA", "PrintSlip", "ALWAYS"},
        {"ARIFMETIKA", "StoragePath", "./storage/arifmetika"}, {"ARIFMETIKA", "TerminalId", "0"},
    };
    expectEffective(ini, defaults);

    const QString log = logText();
    const QStringList order = readOrder(log);
    // indexOf() gives -1 for a key that was not read. Starting at -1 with a strict comparison lets
    // a first key at position 0 pass and still stops at a missing one.
    int previous = -1;
    for (const char *key : kArifmetikaKeys) {
        const int at = order.indexOf(QStringLiteral("ARIFMETIKA/%1").arg(QLatin1String(key)));
        ASSERT_GT(at, previous) << key;
        previous = at;
    }
    EXPECT_GT(order.indexOf(QStringLiteral("KEYBOARD/ARIFMETIKA")), previous);
    EXPECT_LT(order.indexOf(QStringLiteral("KEYBOARD/ARIFMETIKA")), order.indexOf(QStringLiteral("MANZANA/Enabled")));
    EXPECT_FALSE(log.contains(QStringLiteral("geheim-17")));
    EXPECT_EQ(cash.arifmetikaModule().printSlipMode(), 2);
}

TEST_F(CashServiceSettingsTest, DisabledModuleReadsNoOtherKey)
{
    // Servers and TerminalId are in the config, yet must come back null below: the effective
    // settings show what the engine read, not what the file holds. Enabled is left out, as it has
    // to be read to find the module switched off.
    writeConfig("[ARIFMETIKA]\nEnabled=0\nServers=127.0.0.1\nTerminalId=5\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    for (const char *key : kArifmetikaKeys) {
        if (qstrcmp(key, "Enabled") != 0)
            EXPECT_TRUE(effective(ini, QStringLiteral("ARIFMETIKA"), QLatin1String(key)).isNull()) << key;
    }
}

TEST(ServiceSlipTest, TitleIsCentredInStars)
{
    // The name has 10 letters. Width 32 leaves 22, so 11 stars on each side; width 13 leaves 3,
    // split 1 and 2.
    EXPECT_EQ(ServiceSlip::title(32), QString(11, QLatin1Char('*')) + QStringLiteral("Daduvudire")
                                          + QString(11, QLatin1Char('*')));
    // An odd rest puts the extra star on the right.
    EXPECT_EQ(ServiceSlip::title(13), QStringLiteral("*Daduvudire**"));
    EXPECT_EQ(ServiceSlip::title(0), QStringLiteral("Daduvudire"));
}

TEST(ServiceSlipTest, LinesAreCutAtThePrinterWidth)
{
    // The time is fixed so that the date line is known. It has 16 characters, which just fits
    // width 16 and at width 12 breaks after 07.03.2026 0.
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5));
    const struct
    {
        QString slip;
        int width;
        // Each line ends with a newline, the last one too. A NUL character is dropped from the
        // slip: ab, NUL and c come out as abc.
        QString expected;
    } cases[] = {
        {QStringLiteral("abcdefghijklmnop"), 16,
         QStringLiteral("***Daduvudire***\n07.03.2026 09:05\nabcdefghijklmnop\n")},
        {QStringLiteral("abcdefghijklmnopq"), 16,
         QStringLiteral("***Daduvudire***\n07.03.2026 09:05\nabcdefghijklmnop\nq\n")},
        // Empty parts are kept; the date line itself is cut too.
        {QStringLiteral("a\n\nb"), 12, QStringLiteral("*Daduvudire*\n07.03.2026 0\n9:05\na\n\nb\n")},
        // No width known: nothing is cut, the title stands bare.
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"), 0,
         QStringLiteral("Daduvudire\n07.03.2026 09:05\nabcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\n")},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), 0, QStringLiteral("Daduvudire\n07.03.2026 09:05\nabc\n")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServiceSlip::text(c.slip, c.width, at), c.expected) << c.slip.toStdString() << " " << c.width;
}

class CashServiceLinesTest : public ShtrihEngineFixture
{
protected:
    QByteArray extraConfig() const override { return QByteArray("[ARIFMETIKA]\nEnabled=1\n"); }
    // Service payments are told from goods by section 2; the names come back in receipt order.
    QStringList serviceLines()
    {
        QStringList names;
        for (const ReceiptItem &item : receipt().items())
            if (item.section == 2)
                names << item.goods.name;
        return names;
    }
};

TEST_F(CashServiceLinesTest, PaymentsBecomeLinesAndTheLastRemovalClearsTheForcedPaymentType)
{
    cash->registerServicePayment(QStringLiteral("Связь 79001234567"), CashCurrency(10000), false);
    settle();
    cash->registerServicePayment(QStringLiteral("Свет 123"), CashCurrency(25050), false);
    settle();
    ASSERT_EQ(serviceLines(), (QStringList{QStringLiteral("Связь 79001234567"), QStringLiteral("Свет 123")}));
    EXPECT_EQ(receipt().receiptTotal(0), CashCurrency(35050));

    // Service payments are paid in cash.
    ASSERT_EQ(receipt().servicePaymentPosition(), 0);

    // Payments are removed by the name of their line. With one of two gone the forced position
    // stays 0; it falls to -1 only with the last one, since 0 is itself a valid position.
    cash->removeServicePayment(QStringLiteral("Свет 123"));
    EXPECT_EQ(serviceLines(), QStringList{QStringLiteral("Связь 79001234567")});
    EXPECT_EQ(receipt().servicePaymentPosition(), 0);
    cash->removeServicePayment(QStringLiteral("Связь 79001234567"));
    EXPECT_TRUE(serviceLines().isEmpty());
    EXPECT_EQ(receipt().servicePaymentPosition(), -1);
    EXPECT_EQ(receipt().socialState(), -1);
}

TEST_F(CashServiceLinesTest, ReturnLinesGoOnlyIntoAnEmptyReceipt)
{
    // A goods line makes the receipt non-empty, which is why the return must be refused. The true
    // passed as last argument below marks the payment as a return.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    settle();
    const int before = receipt().itemCount();
    cash->registerServicePayment(QStringLiteral("Возврат платежа"), CashCurrency(10000), true);
    settle();
    EXPECT_EQ(receipt().itemCount(), before);
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Возврат платежей возможен только в пустом чеке. Закройте или аннулируйте текущий чек."));
    EXPECT_TRUE(logText().contains(QStringLiteral("return line refused, the payment stays registered")));
}

TEST_F(CashServiceLinesTest, SlipIsPrintedAtTheDeviceWidth)
{
    const int w = cash->fiscalPrinter().getMaxLineWidth();
    // The title has 10 letters, so from width 12 on it gets a star on both sides.
    ASSERT_GT(w, 11);
    // exact fills a line to the last character and must stay whole; longer has one more, so its z
    // moves to a line of its own.
    const QString exact(w, QLatin1Char('x'));
    const QString longer = QString(w, QLatin1Char('y')) + QStringLiteral("z");
    cash->startPrintArifmetikaSlip(exact + QStringLiteral("\n") + longer);
    ASSERT_TRUE(printerIdle());
    settle();
    const QStringList lines = printed();
    const int title = lines.indexOf(ServiceSlip::title(w));
    ASSERT_GE(title, 0) << lines.join(QLatin1Char('|')).toStdString();
    // Five lines are needed from the title on: the title, the date, the x line, the y line and the
    // z.
    ASSERT_GE(lines.size(), title + 5);
    EXPECT_EQ(lines.at(title + 2), exact);
    EXPECT_EQ(lines.at(title + 3), QString(w, QLatin1Char('y')));
    EXPECT_EQ(lines.at(title + 4), QStringLiteral("z"));
}

} // namespace

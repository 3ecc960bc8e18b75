// The LOYALTY settings section: its keys and defaults, their order around
// the module's connections, and a section that stays unread while off.

#include "cashfixture.h"
#include "settingsexpect.h"

#include "engine/cash.h"
#include "loyalty/loyaltymodule.h"
#include "loyalty/modulestorage.h"

namespace {

using CashLoyaltySettingsTest = CashFixture;

// The order of the entries is part of the check: the first test wants each key logged later than
// the one before it, so a new key has to stand here where init reads it.
const char *const kLoyaltyKeys[] = {"Enabled", "URL", "POS", "ConnTimeout", "SendTimeout", "RecvTimeout",
                                    "StoragePath"};

TEST_F(CashLoyaltySettingsTest, EnabledSectionIsReadInOrderWithItsDefaults)
{
    writeConfig("[LOYALTY]\nEnabled=1\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const Setting defaults[] = {
        {"LOYALTY", "Enabled", "1"},        {"LOYALTY", "URL", ""},
        {"LOYALTY", "POS", ""},             {"LOYALTY", "ConnTimeout", "5000"},
        {"LOYALTY", "SendTimeout", "5000"}, {"LOYALTY", "RecvTimeout", "8000"},
        {"LOYALTY", "StoragePath", "./storage/loyalty"},
    };
    expectEffective(currentIni(), defaults);
    const QStringList order = readOrder(logText());
    int previous = order.indexOf(QStringLiteral("MANZANA/Enabled"));
    // indexOf gives -1 for a key that was not read. Without this check a missing MANZANA section
    // would leave previous at -1, and a LOYALTY key found anywhere would pass as later.
    ASSERT_GE(previous, 0);
    for (const char *key : kLoyaltyKeys) {
        const int at = order.indexOf(QStringLiteral("LOYALTY/%1").arg(QLatin1String(key)));
        ASSERT_GT(at, previous) << key;
        previous = at;
    }
    // previous now holds the place of StoragePath, so the whole section has to be read before
    // LOYMAX begins.
    EXPECT_GT(order.indexOf(QStringLiteral("LOYMAX/Enabled")), previous);
    EXPECT_TRUE(cash.loyaltyModule().isEnabled());
}

TEST_F(CashLoyaltySettingsTest, DisabledModuleReadsNoOtherKey)
{
    // URL is set on purpose: its null below then comes from the switched-off module, not from a
    // key left out of the configuration.
    writeConfig("[LOYALTY]\nEnabled=0\nURL=http://127.0.0.1:1/\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    for (const char *key : kLoyaltyKeys) {
        // Null is asked for and not just empty, because an enabled section reports URL and POS as
        // empty strings.
        if (qstrcmp(key, "Enabled") != 0)
            EXPECT_TRUE(effective(ini, QStringLiteral("LOYALTY"), QLatin1String(key)).isNull()) << key;
    }
    EXPECT_FALSE(cash.loyaltyModule().isEnabled());
}

// The results are connected before the storage opens, and only once.
TEST_F(CashLoyaltySettingsTest, StorageWriteErrorsReachTheEngineOnce)
{
    writeConfig("[LOYALTY]\nEnabled=1\nStoragePath=./loyaltystore/loyalty\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    emit cash.loyaltyModule().signalWriteError(QStringLiteral("/nowhere/loyalty"));
    // A count of 0 would mean an unconnected signal, 2 a doubled connection.
    EXPECT_EQ(logText().count(QStringLiteral("Error: write to /nowhere/loyalty failed.")), 1);
}

} // namespace

// The SUPRA and VELMORA settings sections: their keys in order with their
// defaults, and sections left unread while their module is off.

#include "cashfixture.h"
#include "settingsexpect.h"

#include "core/hotkeys.h"
#include "engine/cash.h"
#include "receipt/receipt.h"

#include "support/httppeer.h"

namespace {

class SupraVelmoraSettingsTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        // Hotkeys are held outside the Cash object, so they are reset before and after each test;
        // otherwise a key set by one desk would show up in the next test.
        hotkeyDefaults();
    }
    void TearDown() override
    {
        hotkeyDefaults();
        CashFixture::TearDown();
    }
    // The keys of the list, read one after the other.
    static void expectOrder(const QStringList &order, const QStringList &keys)
    {
        // indexOf gives -1 for a key that was never read, so starting at -1 makes the same check
        // catch a missing key and one out of order. Positions 3, 5, 9 pass, while 3, 5, 4 fail at
        // the third key. Other keys may lie between those listed.
        int previous = -1;
        for (const QString &key : keys) {
            const int at = order.indexOf(key);
            ASSERT_GT(at, previous) << key.toStdString();
            previous = at;
        }
    }
};

TEST_F(SupraVelmoraSettingsTest, SupraSectionIsReadInOrderWithItsDefaults)
{
    writeConfig("[SUPRA]\nEnabled=1\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    // Only Enabled is written, so the other values are defaults. The module's hotkey belongs to
    // the list too, as it is read after the section.
    const Setting defaults[] = {
        {"SUPRA", "Enabled", "1"},        {"SUPRA", "Address", ""},  {"SUPRA", "Port", "0"},
        {"SUPRA", "Timeout", "10000"},    {"SUPRA", "PosCode", ""},  {"SUPRA", "StoragePath", "./storage/supra"},
        {"KEYBOARD", "SUPRA", "Shift+F7"},
    };
    expectEffective(currentIni(), defaults);
    expectOrder(readOrder(logText()),
                {"LOYMAX/Enabled", "SUPRA/Enabled", "SUPRA/Address", "SUPRA/Port", "SUPRA/Timeout", "SUPRA/PosCode",
                 "SUPRA/StoragePath", "KEYBOARD/SUPRA"});
    EXPECT_TRUE(cash.supraModule().isEnabled());
    EXPECT_EQ(cash.supraModule().client().timeout(), 10000);
    EXPECT_TRUE(cash.receipt()->isSupraConfigured());
    // Slot 32 holds the SUPRA hotkey; it stays empty while the module is off, as the next test
    // checks.
    EXPECT_EQ(hotkeyText(32), QStringLiteral("Shift+F7"));
}

TEST_F(SupraVelmoraSettingsTest, DisabledSectionsStayUnread)
{
    // Address and URL are given values on purpose: their absence from the read order then shows
    // that the sections were skipped, not that the keys were missing.
    writeConfig("[SUPRA]\nEnabled=0\nAddress=10.0.0.1\n[VELMORA]\nEnabled=0\nURL=http://127.0.0.1:1\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QStringList order = readOrder(logText());
    EXPECT_TRUE(order.contains(QStringLiteral("SUPRA/Enabled")));
    EXPECT_TRUE(order.contains(QStringLiteral("VELMORA/Enabled")));
    EXPECT_FALSE(order.contains(QStringLiteral("SUPRA/Address")));
    EXPECT_FALSE(order.contains(QStringLiteral("VELMORA/URL")));
    EXPECT_FALSE(cash.supraModule().isEnabled());
    EXPECT_FALSE(cash.velmoraClient().isEnabled());
    EXPECT_FALSE(cash.receipt()->isSupraConfigured());
    EXPECT_TRUE(hotkeyText(32).isEmpty());
}

TEST_F(SupraVelmoraSettingsTest, VelmoraAsksForItsTokenAtStartUpEvenWithoutCredentials)
{
    // Declared before cash, so it is destroyed after it and the client never outlives its host.
    testsupport::HttpPeer peer;
    writeConfig("[VELMORA]\nEnabled=1\nURL=" + peer.url().toUtf8() + "\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    expectOrder(readOrder(logText()), {"VELMORA/Enabled", "VELMORA/URL", "VELMORA/Username", "VELMORA/Password"});
    // The request arrives only as events are processed, and first() must not be called on an empty
    // list.
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer.requests.isEmpty(); }, 5000));
    EXPECT_EQ(peer.requests.first().path(), QByteArray("/web/authentication/token.php"));
    // With no name and password the credentials are a lone colon, so the header reads Basic Og==.
    EXPECT_EQ(peer.requests.first().header("Authorization"), "Basic " + QByteArray(":").toBase64());
}

TEST_F(SupraVelmoraSettingsTest, TheDefaultVelmoraUrlReachesNothing)
{
    writeConfig("[VELMORA]\nEnabled=1\nUsername=desk\nPassword=geheim-7\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const Setting defaults[] = {{"VELMORA", "URL", "localhost"}};
    expectEffective(currentIni(), defaults);
    // The default is a bare host name. The client sends no request for it, yet init still
    // succeeds.
    EXPECT_EQ(cash.velmoraClient().exchangeStatus(), 0) << "no token request without a scheme";
    EXPECT_TRUE(logText().contains(QStringLiteral("Token request not sent")));
    // A distinctive password makes the search through the log reliable: the note about the unsent
    // request must not carry it.
    EXPECT_FALSE(logText().contains(QStringLiteral("geheim-7")));
}

} // namespace

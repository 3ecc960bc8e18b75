// The MANZANA settings section: its keys, their order around the module's
// connections, and a section that stays unread while the module is off.

#include "cashfixture.h"
#include "settingsexpect.h"

#include "core/hotkeys.h"
#include "engine/cash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUdpSocket>

namespace {

// Starts a Cash from small INI texts with a MANZANA section and checks the outcome from three
// sides: the effective settings, the order of reads taken from the log, and what the object behind
// manzanaModule() then does. Each test writes the configuration first and only then builds a Cash
// and calls init, because the settings under test are those init finds. One key list serves both
// the enabled and the disabled case. The last tests go past the settings to real UDP datagrams and
// to the number of signal connections.
class CashManzanaSettingsTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        // The tests compare hot keys 33 and 34 with exact texts, so each must start from the
        // default table and not from bindings an earlier init may have left.
        hotkeyDefaults();
    }
};

// The order of the entries matters: the first test requires each key to be read later than the one
// before it here. A new key belongs at the position where it is read.
const char *const kManzanaKeys[] = {
    "Enabled", "OfflineHeader", "OfflineMessage", "URL", "OrgName", "RequestPrefix", "Organization", "Unit", "POS",
    "Username", "Password", "Realm", "ConnTimeout", "SendTimeout", "RecvTimeout", "StoragePath",
    "ControlServerAddress", "ControlServerPort", "UnsentDelay", "UnsentKeepDays",
};

TEST_F(CashManzanaSettingsTest, EnabledSectionIsReadInOrderWithItsDefaults)
{
    writeConfig("[MANZANA]\nEnabled=1\nPassword=geheim-42\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));

    const QByteArray ini = currentIni();
    const Setting defaults[] = {
        {"MANZANA", "Enabled", "1"}, {"MANZANA", "OfflineHeader", ""}, {"MANZANA", "URL", ""},
        {"MANZANA", "Realm", ""}, {"MANZANA", "ConnTimeout", "5000"}, {"MANZANA", "SendTimeout", "5000"},
        {"MANZANA", "RecvTimeout", "8000"}, {"MANZANA", "StoragePath", "./storage/manzana"},
        {"MANZANA", "ControlServerAddress", ""}, {"MANZANA", "ControlServerPort", "3852"},
        {"MANZANA", "UnsentDelay", "300"}, {"MANZANA", "UnsentKeepDays", "7"},
    };
    expectEffective(ini, defaults);

    const QString log = logText();
    const QStringList order = readOrder(log);
    // indexOf gives -1 for an absent entry, so the assertion below must come before previous is
    // used as a lower bound.
    int previous = order.indexOf(QStringLiteral("ARIFMETIKA/Enabled"));
    ASSERT_GE(previous, 0);
    for (const char *key : kManzanaKeys) {
        // A key that was not read gives -1, which is never above previous, so one assertion
        // catches both a missing key and a misplaced one.
        const int at = order.indexOf(QStringLiteral("MANZANA/%1").arg(QLatin1String(key)));
        ASSERT_GT(at, previous) << key;
        previous = at;
    }
    // After the loop previous is the position of UnsentKeepDays, so LOYALTY has to begin after the
    // whole section.
    EXPECT_GT(order.indexOf(QStringLiteral("LOYALTY/Enabled")), previous);
    EXPECT_FALSE(log.contains(QStringLiteral("geheim-42")));
    EXPECT_TRUE(log.contains(QStringLiteral("Password = ***")));

    EXPECT_EQ(hotkeyText(33), QStringLiteral("Shift+F10"));
    EXPECT_EQ(hotkeyText(34), QStringLiteral("Shift+F11"));
    // delay() is the key times 1000: the default 300 gives 300000.
    EXPECT_EQ(cash.manzanaModule().unsent().delay(), 300 * 1000);
}

TEST_F(CashManzanaSettingsTest, DisabledModuleReadsNoOtherKeyAndLeavesItsHotKeys)
{
    writeConfig("[MANZANA]\nEnabled=0\nURL=http://127.0.0.1:1/\nControlServerAddress=127.0.0.1\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    EXPECT_EQ(effective(ini, QStringLiteral("MANZANA"), QStringLiteral("Enabled")), QStringLiteral("0"));
    for (const char *key : kManzanaKeys) {
        // QString tells null from empty, so this asks for no value at all, not for a blank one.
        if (qstrcmp(key, "Enabled") != 0)
            EXPECT_TRUE(effective(ini, QStringLiteral("MANZANA"), QLatin1String(key)).isNull()) << key;
    }
    EXPECT_EQ(hotkeyText(33), QStringLiteral("Shift+F10"));
    // Key 33 has the same text in both cases; only key 34 shows that the disabled module left the
    // table alone.
    EXPECT_EQ(hotkeyText(34), QStringLiteral("Ctrl+Shift+1"));
    // The file does name a control address, so the 0 comes from the module being off.
    EXPECT_EQ(cash.manzanaModule().sendControlMessage(QStringLiteral("{}")), 0);
}

TEST_F(CashManzanaSettingsTest, ControlServerGetsTheDatagramsWithTheCashNumber)
{
    QUdpSocket receiver;
    // Port 0 lets the system pick a free port. The bind has to precede writeConfig, which puts the
    // chosen number into ControlServerPort.
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    writeConfig(QStringLiteral("[CASH]\nNumber=17\n[MANZANA]\nEnabled=1\nControlServerAddress=127.0.0.1\n"
                               "ControlServerPort=%1\nUnsentDelay=60\n")
                    .arg(receiver.localPort())
                    .toUtf8());
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    EXPECT_EQ(cash.manzanaModule().unsent().delay(), 60 * 1000);

    cash.manzanaModule().sendIdentificationReject();
    QElapsedTimer clock;
    clock.start();
    while (!receiver.hasPendingDatagrams() && clock.elapsed() < 5000)
        receiver.waitForReadyRead(100);
    ASSERT_TRUE(receiver.hasPendingDatagrams());
    // readDatagram discards what does not fit, so the buffer takes the size of the waiting
    // datagram first.
    QByteArray datagram(int(receiver.pendingDatagramSize()), '\0');
    receiver.readDatagram(datagram.data(), datagram.size());
    const QJsonObject message = QJsonDocument::fromJson(datagram).object();
    EXPECT_EQ(message.value(QStringLiteral("Cash")).toInt(), 17) << datagram.constData();
    EXPECT_EQ(message.value(QStringLiteral("Decision")).toString(), QStringLiteral("Reject"));
}

TEST_F(CashManzanaSettingsTest, EmptyControlAddressSendsNothingWhateverThePort)
{
    writeConfig("[MANZANA]\nEnabled=1\nControlServerPort=4000\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    EXPECT_EQ(cash.manzanaModule().sendControlMessage(QStringLiteral("{}")), 0);
}

TEST_F(CashManzanaSettingsTest, ModuleResultsAreConnectedOnceThoughAllModulesAreConnectedAfterTheSections)
{
    writeConfig("[MANZANA]\nEnabled=1\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    // Emitting the signal by hand counts its connections: a second one to the same handler would
    // log the line twice.
    emit cash.manzanaModule().signalWriteError(QStringLiteral("/nowhere/manzana"));
    EXPECT_EQ(logText().count(QStringLiteral("Error: write to /nowhere/manzana failed.")), 1);
}

} // namespace

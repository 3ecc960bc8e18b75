// The facade: which engine runs, which document number the events carry,
// how each operation reaches its record, and that without an engine or
// without a valid server nothing happens.

#include "cashcontrol/cashcontrol.h"
#include "support/cashcontrolpeer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Peer = testsupport::CashControlPeer;

CashControl::Context context()
{
    CashControl::Context c;
    c.cashierNumber = 7;
    c.cashierName = QStringLiteral("Иванова");
    c.ownNumber = 12;
    c.fiscalNumber = 345;
    c.itemCount = 2;
    return c;
}

TEST(CashControlEngineChoice, TheTypeIsComparedExactly)
{
    struct Case
    {
        const char *type;
        bool result;
        int engineType; // 0: no engine
    };
    const Case cases[] = {
        {"NONE", true, 0},       {"PRISM", true, 1}, {"INTELLECT", true, 2}, {"prism", false, 0},
        {"Intellect", false, 0}, {"", false, 0},     {"PRISM ", false, 0},
    };
    for (const Case &c : cases) {
        CashControl control;
        // An engine made before is replaced whatever the type.
        ASSERT_TRUE(control.createEngine(QStringLiteral("INTELLECT")));
        control.setCashNumber(4);
        EXPECT_EQ(control.createEngine(QLatin1String(c.type)), c.result) << c.type;
        EXPECT_EQ(control.hasEngine() ? control.engine()->engineType() : 0, c.engineType) << c.type;
        EXPECT_EQ(control.cashNumber(), 4) << c.type;
    }
}

TEST(CashControlEngineChoice, WithoutAnEngineNothingIsSentAndEveryEventIsFalse)
{
    Peer peer;
    CashControl control;
    EXPECT_EQ(control.cashNumber(), 1);
    EXPECT_FALSE(control.useFRNumber());
    ASSERT_TRUE(control.createEngine(QStringLiteral("NONE")));
    EXPECT_FALSE(control.setServer(QStringLiteral("127.0.0.1"), peer.port()));
    const CashControl::Context c = context();
    EXPECT_FALSE(control.notifyEnterCashier(c, QStringLiteral("0.00")));
    EXPECT_FALSE(control.notifyEnterAdmin(c));
    EXPECT_FALSE(control.notifyCloseCheque(c, QStringLiteral("1.00")));
    EXPECT_FALSE(control.notifyDrawerOpen(c, QStringLiteral("1.00"), true));
    EXPECT_FALSE(control.notifyChequeEnd(c));
    EXPECT_TRUE(peer.staysQuiet());
}

TEST(CashControlDocumentNumber, OnlyAPrismFeedCarriesThePrintersNumber)
{
    Peer peer;
    {
        CashControl control;
        ASSERT_TRUE(control.createEngine(QStringLiteral("PRISM")));
        ASSERT_TRUE(control.setServer(QStringLiteral("127.0.0.1"), peer.port()));
        control.setUseFRNumber(true);
        EXPECT_TRUE(control.useFRNumber());
        ASSERT_TRUE(control.notifyOpenCheque(context(), QStringLiteral("1.00")));
        ASSERT_TRUE(peer.waitForCount(1));
        EXPECT_EQ(Peer::prismFields(peer.datagrams.last()).value(5).trimmed(), QStringLiteral("345"));
        control.setUseFRNumber(false);
        ASSERT_TRUE(control.notifyOpenCheque(context(), QStringLiteral("1.00")));
        ASSERT_TRUE(peer.waitForCount(2));
        EXPECT_EQ(Peer::prismFields(peer.datagrams.last()).value(5).trimmed(), QStringLiteral("12"));
    }
    {
        CashControl control;
        ASSERT_TRUE(control.createEngine(QStringLiteral("INTELLECT")));
        ASSERT_TRUE(control.setServer(QStringLiteral("127.0.0.1"), peer.port()));
        control.setUseFRNumber(true);
        EXPECT_FALSE(control.useFRNumber());
        ASSERT_TRUE(control.notifyOpenCheque(context(), QStringLiteral("1.00")));
        ASSERT_TRUE(peer.waitForCount(3));
        EXPECT_TRUE(Peer::intellectLine(peer.datagrams.last()).contains(QStringLiteral(";CheckNumber=12")));
    }
    {
        // The flag set before there is an engine is not kept.
        CashControl control;
        control.setUseFRNumber(true);
        ASSERT_TRUE(control.createEngine(QStringLiteral("PRISM")));
        EXPECT_FALSE(control.useFRNumber());
    }
}

// Each operation with distinct texts: the record it becomes and where its
// texts land (Prism fields joined by "|", padding taken off).
TEST(CashControlOperations, EachOperationReachesItsRecordWithItsTextsInOrder)
{
    Peer peer;
    CashControl control;
    ASSERT_TRUE(control.createEngine(QStringLiteral("PRISM")));
    ASSERT_TRUE(control.setServer(QStringLiteral("127.0.0.1"), peer.port()));
    control.setCashNumber(5);
    const CashControl::Context c = context();
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), d = QStringLiteral("d"), e = QStringLiteral("e"),
                  f = QStringLiteral("f"), g = QStringLiteral("g"), h = QStringLiteral("h");
    struct Case
    {
        const char *operation;
        std::function<bool()> send;
        const char *record;
    };
    const QList<Case> cases{
        {"notifyEnterCashier", [&] { return control.notifyEnterCashier(c, a); }, "3|7|Иванова|12|2|||||||a||||"},
        {"notifyEnterAdmin", [&] { return control.notifyEnterAdmin(c); }, "203|7|Иванова|12||||||||||||"},
        {"notifyOpenCheque", [&] { return control.notifyOpenCheque(c, a); }, "4|7|Иванова|12|2|||||||a||||"},
        {"notifyAddGoods", [&] { return control.notifyAddGoods(c, a, b, d, e, f, g, h); },
         "6|7|Иванова|12|2|a|b|d|e|f|g|h||||"},
        {"notifyAddGoodsByTypedBarcode", [&] { return control.notifyAddGoodsByTypedBarcode(c, a, b, d, e, f, g, h); },
         "66|7|Иванова|12|2|a|b|d|e|f|g|h||||"},
        {"notifyCorrection", [&] { return control.notifyCorrection(c, a, b, d, e, f, g, h); },
         "9|7|Иванова|12|2|a|b|d|e|f|g|h||||"},
        {"notifyDiscount", [&] { return control.notifyDiscount(c, a, b); }, "52|7|Иванова|12|2|||||||a||||b"},
        {"notifySubtotalCash", [&] { return control.notifySubtotalCash(c, a); }, "26|7|Иванова|12|2|||||||a||||"},
        {"notifyChange", [&] { return control.notifyChange(c, a, b); }, "50|7|Иванова|12|2||||||a|b||||"},
        {"notifyPaymentCash", [&] { return control.notifyPaymentCash(c, a, b); }, "37|7|Иванова|12|2||||||a|b||||"},
        {"notifyPaymentCashless", [&] { return control.notifyPaymentCashless(c, a); }, "38|7|Иванова|12|2|||||||a||||"},
        {"notifyDrawerOpen", [&] { return control.notifyDrawerOpen(c, a, true); }, "40|7|Иванова|12|2|||||||a||||"},
        {"notifyCloseCheque", [&] { return control.notifyCloseCheque(c, a); }, "5|7|Иванова|12|2|||||||a||||"},
        {"notifyCloseReturnCheque", [&] { return control.notifyCloseReturnCheque(c, a); },
         "47|7|Иванова|12|2|||||||a||||"},
        {"notifyAnnulation", [&] { return control.notifyAnnulation(c, a); }, "25|7|Иванова|12|2|||||||a||||"},
        {"notifyCashOut", [&] { return control.notifyCashOut(c, a, b); }, "41|7|Иванова|12|2||||||a|b||||"},
        {"notifyDiscountCard", [&] { return control.notifyDiscountCard(c, a, b); }, "35|7|Иванова|12|2|||||||a|||b|"},
        {"notifyUnknownCode", [&] { return control.notifyUnknownCode(c, QString(), b); },
         "111|7|Иванова|12|2||b|||||||||"},
        {"notifyScannedCode", [&] { return control.notifyScannedCode(c, a); }, "62|7|Иванова|12|2|a||||||||||"},
        {"notifyChequeEnd", [&] { return control.notifyChequeEnd(c); }, "39|7|Иванова|12|2|||||||||||"},
    };
    for (const Case &k : cases) {
        const int before = peer.datagrams.size();
        EXPECT_TRUE(k.send()) << k.operation;
        ASSERT_TRUE(peer.waitForCount(before + 1)) << k.operation;
        EXPECT_EQ(Peer::prismLine(peer.datagrams.last()), QStringLiteral("KKM|5|") + QString::fromUtf8(k.record))
            << k.operation;
    }
    EXPECT_FALSE(control.notifyScannedGoods(c, a, QString(), QString(), b, d)) << "no engine has that record";
    EXPECT_TRUE(peer.staysQuiet());
}

TEST(CashControlServer, AnInvalidAddressMakesEverySendFail)
{
    for (const char *type : {"PRISM", "INTELLECT"}) {
        CashControl control;
        ASSERT_TRUE(control.createEngine(QLatin1String(type)));
        EXPECT_TRUE(control.setServer(QStringLiteral("cash-control.invalid"), 21845)) << type;
        EXPECT_FALSE(control.notifyEnterCashier(context(), QStringLiteral("0.00"))) << type;
        EXPECT_FALSE(control.notifyCloseCheque(context(), QStringLiteral("1.00"))) << type;
    }
}

} // namespace

// The tagged-text feed as its server reads it: one transaction block per
// event with the time of the event, values written as they are.

#include "cashcontrol/intellect.h"
#include "support/cashcontrolpeer.h"

#include <QTextCodec>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kName = QStringLiteral("Иванова");
const QString kBarcode = QStringLiteral("4601234567893");
const QString kTotal = QStringLiteral("170.80");

// The block a server receives for cashier 7 "Иванова" on 21.12.26 at 9:05:07.
QString block(const char *number, const char *function, const char *lines)
{
    return QStringLiteral("<TransactionBlock>\n"
                          "<TransactionDate>21.12.26</TransactionDate>\n"
                          "<TransactionTime>9:05:07</TransactionTime>\n")
           + QStringLiteral("<FunctionNumber>%1</FunctionNumber>\n<FunctionName>%2</FunctionName>\n")
                 .arg(QLatin1String(number), QLatin1String(function))
           + QStringLiteral("<UserNumber>7</UserNumber>\n<UserName>Иванова</UserName>\n") + QString::fromUtf8(lines)
           + QStringLiteral("</TransactionBlock>\n");
}

class IntellectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(intellect.setServer(QStringLiteral("127.0.0.1"), peer.port()));
        intellect.setClock([] { return QDateTime(QDate(2026, 12, 21), QTime(9, 5, 7)); });
    }
    QString sendOne(const std::function<bool(Intellect &)> &send)
    {
        const int before = peer.datagrams.size();
        EXPECT_TRUE(send(intellect));
        EXPECT_TRUE(peer.waitForCount(before + 1));
        return testsupport::CashControlPeer::text(peer.datagrams.value(before));
    }

    testsupport::CashControlPeer peer;
    Intellect intellect;
};

TEST_F(IntellectTest, ACashierLoginIsEightLines)
{
    EXPECT_EQ(intellect.engineType(), 2);
    const QString received = sendOne([](Intellect &e) { return e.enterCashier(3, 7, kName, 42, 2, kTotal); });
    EXPECT_EQ(received, QStringLiteral("<TransactionBlock>\n"
                                       "<TransactionDate>21.12.26</TransactionDate>\n"
                                       "<TransactionTime>9:05:07</TransactionTime>\n"
                                       "<FunctionNumber>3</FunctionNumber>\n"
                                       "<FunctionName>EnterCashier</FunctionName>\n"
                                       "<UserNumber>7</UserNumber>\n"
                                       "<UserName>Иванова</UserName>\n"
                                       "</TransactionBlock>\n"));
    const auto lines = testsupport::CashControlPeer::intellectLines(peer.datagrams.last());
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(6), qMakePair(QStringLiteral("UserName"), kName));
}

TEST_F(IntellectTest, EveryEventIsOneBlockWithItsLines)
{
    struct Golden
    {
        const char *operation;
        std::function<bool(Intellect &)> send;
        QString expected;
    };
    const char *item = "<CheckNumber>42</CheckNumber>\n<Barcode>4601234567893</Barcode>\n<Item_Code>1001</Item_Code>\n"
                       "<Item_Name>Молоко</Item_Name>\n<Item_Price>89.90</Item_Price>\n"
                       "<Item_Count>2.000</Item_Count>\n<Item_Total>179.80</Item_Total>\n<Sum>170.80</Sum>\n";
    const char *sum = "<CheckNumber>42</CheckNumber>\n<Sum>170.80</Sum>\n";
    const char *check = "<CheckNumber>42</CheckNumber>\n";
    const QList<Golden> goldens{
        {"enterAdmin", [](Intellect &e) { return e.enterAdmin(3, 7, kName, 42); }, block("203", "EnterAdmin", "")},
        {"openCheque", [](Intellect &e) { return e.openCheque(3, 7, kName, 42, 2, kTotal); },
         block("4", "OpenCheque", check)},
        {"openReturnCheque", [](Intellect &e) { return e.openReturnCheque(3, 7, kName, 42, 2, kTotal); },
         block("46", "OpenReturnCheque", check)},
        {"closeCheque", [](Intellect &e) { return e.closeCheque(3, 7, kName, 42, 2, kTotal); },
         block("5", "CloseCheque", sum)},
        {"closeReturnCheque", [](Intellect &e) { return e.closeReturnCheque(3, 7, kName, 42, 2, kTotal); },
         block("47", "CloseReturnCheque", sum)},
        {"addGoods",
         [](Intellect &e) {
             return e.addGoods(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"), QStringLiteral("Молоко"),
                               QStringLiteral("89.90"), QStringLiteral("2.000"), QStringLiteral("179.80"), kTotal);
         },
         block("6", "AddGoods", item)},
        {"correction",
         [](Intellect &e) {
             return e.correction(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"), QStringLiteral("Молоко"),
                                 QStringLiteral("89.90"), QStringLiteral("2.000"), QStringLiteral("179.80"), kTotal);
         },
         block("9", "Correction", item)},
        {"annulation", [](Intellect &e) { return e.annulation(3, 7, kName, 42, 2, kTotal); },
         block("25", "Annulation", check)},
        {"subtotalCash", [](Intellect &e) { return e.subtotalCash(3, 7, kName, 42, 2, kTotal); },
         block("26", "SubtotalCash", sum)},
        {"receiptEvent27 has no function name",
         [](Intellect &e) { return e.receiptEvent27(3, 7, kName, 42, 2, kTotal); }, block("27", "", sum)},
        {"paymentCash",
         [](Intellect &e) { return e.paymentCash(3, 7, kName, 42, 2, QStringLiteral("200.00"), kTotal); },
         block("37", "PaymentCash",
               "<CheckNumber>42</CheckNumber>\n<Item_Total>200.00</Item_Total>\n<Sum>170.80</Sum>\n")},
        {"paymentCashless", [](Intellect &e) { return e.paymentCashless(3, 7, kName, 42, 2, kTotal); },
         block("38", "PaymentCashless", sum)},
        {"openBox", [](Intellect &e) { return e.openBox(3, 7, kName, 42, 2, kTotal, false); },
         block("40", "OpenBox", sum)},
        {"chequeChange",
         [](Intellect &e) { return e.chequeChange(3, 7, kName, 42, 2, QStringLiteral("29.20"), kTotal); },
         block("50", "Change", "<CheckNumber>42</CheckNumber>\n<Item_Total>29.20</Item_Total>\n")},
        {"cashOut",
         [](Intellect &e) { return e.cashOut(3, 7, kName, 42, 0, QStringLiteral("500.00"), QStringLiteral("0.00")); },
         block("41", "CashOut", "<CheckNumber>42</CheckNumber>\n<Item_Total>500.00</Item_Total>\n")},
        {"receiptDiscount",
         [](Intellect &e) { return e.receiptDiscount(3, 7, kName, 42, 2, kTotal, QStringLiteral("9.00")); },
         block("52", "Discount", "<CheckNumber>42</CheckNumber>\n<DiscSum>9.00</DiscSum>\n")},
        {"discountCard",
         [](Intellect &e) { return e.discountCard(3, 7, kName, 42, 2, kTotal, QStringLiteral("CARD-0042")); },
         block("35", "DiscountCard", "<CheckNumber>42</CheckNumber>\n<CardNumber>CARD-0042</CardNumber>\n")},
    };
    for (const Golden &g : goldens)
        EXPECT_EQ(sendOne(g.send), g.expected) << g.operation;
}

TEST_F(IntellectTest, TheCodesTheTypedBarcodeTheFactorGoodsAndTheReceiptEndSendNothing)
{
    EXPECT_FALSE(intellect.unknownCode(3, 7, kName, 42, 2, kBarcode, QString()));
    EXPECT_FALSE(intellect.unknownCode(3, 7, kName, 42, 2, QString(), QStringLiteral("ABC")));
    EXPECT_FALSE(intellect.scannedCode(3, 7, kName, 42, 2, kBarcode));
    EXPECT_FALSE(intellect.addGoodsByTypedBarcode(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"),
                                                  QStringLiteral("Молоко"), QStringLiteral("89.90"),
                                                  QStringLiteral("1.000"), QStringLiteral("89.90"), kTotal));
    EXPECT_FALSE(intellect.scannedGoods(3, 7, kName, 42, 2, kBarcode, QString(), QString(), QStringLiteral("50.00"),
                                        QStringLiteral("6.000")));
    EXPECT_FALSE(intellect.chequeEnd(3, 7, kName, 42, 2));
    EXPECT_TRUE(peer.staysQuiet());
}

TEST_F(IntellectTest, MarkupAndPlaceholdersGoOutUnchangedInTheirOwnLines)
{
    const QString received = sendOne([](Intellect &e) {
        return e.addGoods(3, 7, QStringLiteral("%1 Иванова"), 42, 1, QStringLiteral("%1"), QStringLiteral("%2"),
                          QStringLiteral("Сок <яблоко> & %1%2"), QStringLiteral("10.00"), QStringLiteral("1.000"),
                          QStringLiteral("10.00"), QStringLiteral("10.00"));
    });
    EXPECT_EQ(testsupport::CashControlPeer::intellectLine(peer.datagrams.last()),
              QStringLiteral("FunctionNumber=6;FunctionName=AddGoods;UserNumber=7;UserName=%1 Иванова;CheckNumber=42;"
                             "Barcode=%1;Item_Code=%2;Item_Name=Сок <яблоко> & %1%2;Item_Price=10.00;"
                             "Item_Count=1.000;Item_Total=10.00;Sum=10.00"));
    EXPECT_TRUE(received.endsWith(QStringLiteral("<Sum>10.00</Sum>\n</TransactionBlock>\n")));
}

TEST_F(IntellectTest, TheBlockIsSentInIbm866)
{
    sendOne([](Intellect &e) { return e.enterAdmin(3, 7, QStringLiteral("Ёж"), 42); });
    EXPECT_TRUE(peer.datagrams.last().contains(QByteArray("<UserName>\xF0\xA6</UserName>\n")));
}

TEST_F(IntellectTest, TheTimeHasNoLeadingZeroAndTheDateTwoDigitsEach)
{
    intellect.setClock([] { return QDateTime(QDate(2027, 1, 2), QTime(23, 0, 9)); });
    EXPECT_EQ(intellect.blockHeader(),
              QStringLiteral("<TransactionBlock>\n<TransactionDate>02.01.27</TransactionDate>\n"
                             "<TransactionTime>23:00:09</TransactionTime>\n"));
}

TEST_F(IntellectTest, TheFunctionTableKeepsItsDisplayTexts)
{
    EXPECT_EQ(intellect.functionTable.size(), 17);
    EXPECT_EQ(intellect.functionTable.value(38),
              qMakePair(QStringLiteral("PaymentCashless"), QStringLiteral("Оплата безналичная")));
    EXPECT_EQ(intellect.functionLines(35),
              QStringLiteral("<FunctionNumber>35</FunctionNumber>\n<FunctionName>DiscountCard</FunctionName>\n"));
}

TEST(IntellectServer, AnAddressThatDoesNotParseIsTakenAndEverySendFails)
{
    Intellect intellect;
    EXPECT_TRUE(intellect.setServer(QStringLiteral("999.1.1.1"), 21845));
    EXPECT_FALSE(intellect.enterCashier(1, 7, kName, 1, 0, QStringLiteral("0.00")));
}

} // namespace

// The fixed-width feed as its server reads it: one 262-byte record per
// event, every field at its offset, cut or padded to its width.

#include "cashcontrol/prism.h"
#include "support/cashcontrolpeer.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kName = QStringLiteral("Иванова");
const QString kBarcode = QStringLiteral("4601234567893");

struct Golden
{
    const char *operation;
    std::function<bool(Prism &)> send;
    QString code;
    QMap<int, QString> fields; // by field number from 1; over the common ones
};

// Cash 3, cashier 7, document 42, two items.
QList<Golden> goldens()
{
    auto item = [](QString code) {
        return QMap<int, QString>{{8, kBarcode},
                                  {9, QStringLiteral("1001")},
                                  {10, QStringLiteral("Молоко")},
                                  {11, QStringLiteral("89.90")},
                                  {12, QStringLiteral("2.000")},
                                  {13, QStringLiteral("179.80")},
                                  {14, QStringLiteral("170.80")},
                                  {3, code}};
    };
    const QString total = QStringLiteral("170.80");
    return {
        {"enterCashier", [=](Prism &p) { return p.enterCashier(3, 7, kName, 42, 2, total); }, "3", {{14, total}}},
        {"enterAdmin", [](Prism &p) { return p.enterAdmin(3, 7, kName, 42); }, "203", {{7, QString()}}},
        {"openCheque", [=](Prism &p) { return p.openCheque(3, 7, kName, 42, 2, total); }, "4", {{14, total}}},
        {"openReturnCheque",
         [=](Prism &p) { return p.openReturnCheque(3, 7, kName, 42, 2, total); },
         "46",
         {{14, total}}},
        {"closeCheque", [=](Prism &p) { return p.closeCheque(3, 7, kName, 42, 2, total); }, "5", {{14, total}}},
        {"closeReturnCheque",
         [=](Prism &p) { return p.closeReturnCheque(3, 7, kName, 42, 2, total); },
         "47",
         {{14, total}}},
        {"addGoods",
         [=](Prism &p) {
             return p.addGoods(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"), QStringLiteral("Молоко"),
                               QStringLiteral("89.90"), QStringLiteral("2.000"), QStringLiteral("179.80"), total);
         },
         "6", item("6")},
        {"correction",
         [=](Prism &p) {
             return p.correction(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"), QStringLiteral("Молоко"),
                                 QStringLiteral("89.90"), QStringLiteral("2.000"), QStringLiteral("179.80"), total);
         },
         "9", item("9")},
        {"addGoodsByTypedBarcode",
         [=](Prism &p) {
             return p.addGoodsByTypedBarcode(3, 7, kName, 42, 2, kBarcode, QStringLiteral("1001"),
                                             QStringLiteral("Молоко"), QStringLiteral("89.90"), QStringLiteral("2.000"),
                                             QStringLiteral("179.80"), total);
         },
         "66", item("66")},
        {"annulation", [=](Prism &p) { return p.annulation(3, 7, kName, 42, 2, total); }, "25", {{14, total}}},
        {"subtotalCash", [=](Prism &p) { return p.subtotalCash(3, 7, kName, 42, 2, total); }, "26", {{14, total}}},
        {"receiptEvent27", [=](Prism &p) { return p.receiptEvent27(3, 7, kName, 42, 2, total); }, "27", {{14, total}}},
        {"paymentCash",
         [=](Prism &p) { return p.paymentCash(3, 7, kName, 42, 2, QStringLiteral("200.00"), total); },
         "37",
         {{13, QStringLiteral("200.00")}, {14, total}}},
        {"paymentCashless",
         [=](Prism &p) { return p.paymentCashless(3, 7, kName, 42, 2, total); },
         "38",
         {{14, total}}},
        {"openBox with the receipt",
         [=](Prism &p) { return p.openBox(3, 7, kName, 42, 2, total, true); },
         "40",
         {{14, total}}},
        {"openBox without a document",
         [](Prism &p) { return p.openBox(3, 7, kName, 42, 2, QStringLiteral("0.00"), false); },
         "40",
         {{6, QStringLiteral("0")}, {7, QString()}, {14, QStringLiteral("0.00")}}},
        {"chequeChange",
         [=](Prism &p) { return p.chequeChange(3, 7, kName, 42, 2, QStringLiteral("29.20"), total); },
         "50",
         {{13, QStringLiteral("29.20")}, {14, total}}},
        {"cashOut",
         [](Prism &p) { return p.cashOut(3, 7, kName, 42, 0, QStringLiteral("500.00"), QStringLiteral("0.00")); },
         "41",
         {{7, QStringLiteral("0")}, {13, QStringLiteral("500.00")}, {14, QStringLiteral("0.00")}}},
        {"receiptDiscount",
         [=](Prism &p) { return p.receiptDiscount(3, 7, kName, 42, 2, total, QStringLiteral("9.00")); },
         "52",
         {{14, total}, {18, QStringLiteral("9.00")}}},
        {"discountCard",
         [=](Prism &p) { return p.discountCard(3, 7, kName, 42, 2, total, QStringLiteral("CARD-0042")); },
         "35",
         {{14, total}, {17, QStringLiteral("CARD-0042")}}},
        {"unknownCode as a barcode",
         [](Prism &p) { return p.unknownCode(3, 7, kName, 42, 2, kBarcode, QString()); },
         "112",
         {{8, kBarcode}}},
        {"unknownCode as a code",
         [](Prism &p) { return p.unknownCode(3, 7, kName, 42, 2, QString(), QStringLiteral("ABC-17")); },
         "111",
         {{9, QStringLiteral("ABC-17")}}},
        {"scannedCode", [](Prism &p) { return p.scannedCode(3, 7, kName, 42, 2, kBarcode); }, "62", {{8, kBarcode}}},
        {"chequeEnd", [](Prism &p) { return p.chequeEnd(3, 7, kName, 42, 2); }, "39", {}},
    };
}

class PrismTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(prism.setServer(QStringLiteral("127.0.0.1"), peer.port())); }

    // Every field of the record against its expected text at its width.
    static void expectFields(const QByteArray &datagram, const QString &code, const QMap<int, QString> &own,
                             const char *operation)
    {
        ASSERT_EQ(datagram.size(), 262) << operation;
        QMap<int, QString> expected{
            {1, QStringLiteral("KKM")}, {2, QStringLiteral("3")}, {3, code}, {4, QStringLiteral("7")}, {5, kName},
            {6, QStringLiteral("42")},  {7, QStringLiteral("2")}};
        for (auto it = own.begin(); it != own.end(); ++it)
            expected[it.key()] = it.value();
        const QStringList fields = testsupport::CashControlPeer::prismFields(datagram);
        ASSERT_EQ(fields.size(), 18) << operation;
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(fields.at(i), expected.value(i + 1).leftJustified(fields.at(i).size(), QLatin1Char(' ')))
                << operation << ": field " << i + 1;
    }
    QByteArray sendOne(const std::function<bool(Prism &)> &send)
    {
        const int before = peer.datagrams.size();
        EXPECT_TRUE(send(prism));
        EXPECT_TRUE(peer.waitForCount(before + 1));
        return peer.datagrams.value(before);
    }

    testsupport::CashControlPeer peer;
    Prism prism;
};

TEST_F(PrismTest, EveryEventIsOneRecordWithItsFieldsInPlace)
{
    EXPECT_EQ(prism.engineType(), 1);
    for (const Golden &g : goldens()) {
        const QByteArray datagram = sendOne(g.send);
        expectFields(datagram, g.code, g.fields, g.operation);
    }
}

TEST_F(PrismTest, TheWholeRecordByteForByte)
{
    const QByteArray datagram = sendOne([](Prism &p) {
        return p.paymentCash(1, 305419896, QStringLiteral("Ann"), 9, 1, QStringLiteral("100.00"),
                             QStringLiteral("89.90"));
    });
    const QByteArray expected = QByteArray("KKM") + "1     " + "37  " + "305419896           "
                                + QByteArray("Ann").leftJustified(30, ' ') + "9         " + "1  "
                                + QByteArray(13 + 30 + 30 + 15 + 15, ' ') + "100.00         " + "89.90          "
                                + QByteArray(3 + 20 + 15 + 15, ' ');
    EXPECT_EQ(datagram, expected);
}

TEST_F(PrismTest, TheFactorGoodsSendNothing)
{
    EXPECT_FALSE(prism.scannedGoods(3, 7, kName, 42, 2, kBarcode, QString(), QString(), QStringLiteral("50.00"),
                                    QStringLiteral("6.000")));
    EXPECT_TRUE(peer.staysQuiet());
}

TEST_F(PrismTest, LongValuesAreCutToTheirFieldAndNumbersAreUnsigned)
{
    struct Case
    {
        const char *what;
        std::function<bool(Prism &)> send;
        int field;
        QString expected;
    };
    const QString name31 = QStringLiteral("Константинопольская-Задунайская");
    ASSERT_EQ(name31.size(), 31);
    const QList<Case> cases{
        {"a 31-character cashier name keeps its first 30",
         [&](Prism &p) { return p.enterCashier(3, 7, name31, 42, 2, QStringLiteral("0.00")); }, 5, name31.left(30)},
        {"an item count of 1000 keeps its first three digits",
         [](Prism &p) { return p.chequeEnd(3, 7, kName, 42, 1000); }, 7, QStringLiteral("100")},
        {"a long unknown barcode keeps 13 characters",
         [](Prism &p) { return p.unknownCode(3, 7, kName, 42, 2, QStringLiteral("46012345678901234"), QString()); }, 8,
         QStringLiteral("4601234567890")},
        {"a long unknown code keeps 30 characters",
         [](Prism &p) { return p.unknownCode(3, 7, kName, 42, 2, QString(), QString(40, QLatin1Char('7'))); }, 9,
         QString(30, QLatin1Char('7'))},
        {"the largest cashier number fills its field", [](Prism &p) { return p.enterAdmin(3, 4294967295u, kName, 42); },
         4, QStringLiteral("4294967295")},
        {"a negative cash number goes out as its unsigned equivalent, cut",
         [](Prism &p) { return p.enterAdmin(-1, 7, kName, 42); }, 2, QStringLiteral("429496")},
        {"a negative money text is written as passed",
         [](Prism &p) { return p.closeReturnCheque(3, 7, kName, 42, 2, QStringLiteral("-5.00")); }, 14,
         QStringLiteral("-5.00")},
    };
    for (const Case &c : cases) {
        const QStringList fields = testsupport::CashControlPeer::prismFields(sendOne(c.send));
        ASSERT_EQ(fields.size(), 18) << c.what;
        EXPECT_EQ(fields.at(c.field - 1).trimmed(), c.expected) << c.what;
    }
}

TEST_F(PrismTest, CyrillicGoesOutAsSingleIbm866Bytes)
{
    const QByteArray datagram = sendOne([](Prism &p) {
        return p.addGoods(3, 7, QStringLiteral("Ёж"), 42, 1, kBarcode, QStringLiteral("1001"), QStringLiteral("Молоко"),
                          QStringLiteral("89.90"), QStringLiteral("1.000"), QStringLiteral("89.90"),
                          QStringLiteral("89.90"));
    });
    ASSERT_EQ(datagram.size(), 262);
    EXPECT_EQ(datagram.mid(33, 3), QByteArray("\xF0\xA6 ", 3)) << "Ё and ж in code page 866";
    EXPECT_EQ(datagram.mid(119, 6), QByteArray("\x8C\xAE\xAB\xAE\xAA\xAE", 6));
}

// A character outside the BMP is two UTF-16 units but one byte on the wire.
TEST_F(PrismTest, ACharacterOutsideTheBmpTakesOnePlace)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    ASSERT_EQ(smile.size(), 2);
    // The cashier name has 30 code points with the emoji last; the goods name
    // 31 with the emoji 30th, so the cut keeps it whole.
    const QString name = QString(29, QLatin1Char('N')) + smile;
    const QString goods = QStringLiteral("Сок") + QString(26, QLatin1Char('a')) + smile + QStringLiteral("z");
    const QByteArray datagram = sendOne([&](Prism &p) {
        return p.addGoods(3, 7, name, 42, 1, kBarcode, QStringLiteral("1001"), goods, QStringLiteral("89.90"),
                          QStringLiteral("1.000"), QStringLiteral("89.90"), QStringLiteral("89.90"));
    });
    ASSERT_EQ(datagram.size(), 262);
    EXPECT_EQ(datagram.mid(33, 30), QByteArray(29, 'N') + '?');
    EXPECT_EQ(datagram.mid(63, 10), QByteArray("42        "));
    EXPECT_EQ(datagram.mid(119, 30), QByteArray("\x91\xAE\xAA", 3) + QByteArray(26, 'a') + '?');
    EXPECT_EQ(datagram.mid(149, 15), QByteArray("89.90          "));
    EXPECT_EQ(datagram.mid(194, 15), QByteArray("89.90          "));

    const QByteArray shortName = sendOne([&](Prism &p) {
        return p.closeCheque(3, 7, QStringLiteral("Ив") + smile + QStringLiteral("нова"), 42, 1,
                             QStringLiteral("89.90"));
    });
    ASSERT_EQ(shortName.size(), 262);
    EXPECT_EQ(shortName.mid(33, 30), QByteArray("\x88\xA2?\xAD\xAE\xA2\xA0", 7) + QByteArray(23, ' '));
    EXPECT_EQ(shortName.mid(63, 3), QByteArray("42 "));
}

TEST_F(PrismTest, APlaceholderInATextArrivesUnchangedAndTakesNoOtherPlace)
{
    const QByteArray datagram = sendOne([](Prism &p) {
        return p.addGoods(3, 7, QStringLiteral("%1 Иванова"), 42, 1, QStringLiteral("%1"), QStringLiteral("%2"),
                          QStringLiteral("%1%2 сок"), QStringLiteral("10.00"), QStringLiteral("1.000"),
                          QStringLiteral("10.00"), QStringLiteral("10.00"));
    });
    const QStringList fields = testsupport::CashControlPeer::prismFields(datagram);
    ASSERT_EQ(fields.size(), 18);
    EXPECT_EQ(fields.at(4).trimmed(), QStringLiteral("%1 Иванова"));
    EXPECT_EQ(fields.at(7).trimmed(), QStringLiteral("%1"));
    EXPECT_EQ(fields.at(8).trimmed(), QStringLiteral("%2"));
    EXPECT_EQ(fields.at(9).trimmed(), QStringLiteral("%1%2 сок"));
    EXPECT_EQ(fields.at(10).trimmed(), QStringLiteral("10.00"));
}

TEST(PrismServer, AnAddressThatDoesNotParseIsTakenAndEverySendFails)
{
    Prism prism;
    EXPECT_TRUE(prism.setServer(QStringLiteral("not-an-address"), 21845));
    EXPECT_FALSE(prism.enterCashier(1, 7, kName, 1, 0, QStringLiteral("0.00")));
    EXPECT_FALSE(prism.chequeEnd(1, 7, kName, 1, 0));
}

} // namespace

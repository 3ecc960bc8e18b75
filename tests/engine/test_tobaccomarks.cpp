// The tobacco mark's own price: the minimum price of the goods base and the
// two ways the desk turns the mark's price into the sale price.

#include "enginefixture.h"

#include "receipt/goodscatalogue.h"

namespace {

// The position in this string is the digit's value, so the order is part of the encoding: 'A' is
// 0, 'a' is 26, '?' is 79. It must keep exactly 80 characters to match the base used in
// packMark().
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"%&'*+-./_,:;=<>?");

// A pack mark carrying the maximum retail price (kopecks) in its four
// base-80 characters.
QString packMark(const QString &gtin14, qint32 kopecks)
{
    // The loop takes the lowest digit first and prepends it, which leaves the highest digit in
    // front. 15000 gives the digits 0, 2, 27, 40 and so "ACbo"; 0 gives "AAAA". Four digits reach
    // 80^4 - 1 = 40959999 kopecks, and anything higher loses its top digits.
    QString price;
    for (int i = 0; i < 4; ++i) {
        price.prepend(kAlphabet.at(kopecks % 80));
        kopecks /= 80;
    }
    // 14 characters of GTIN, 7 of serial, 4 of price and 4 of tail make 29, so the price starts at
    // offset 21.
    return gtin14 + QStringLiteral("abc-xyz") + price + QStringLiteral("Zz9?");
}

class TobaccoMarkTest : public EngineFixture
{
protected:
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base goods stay in, because expectTheNextCodeRegisters() sells the milk, which is
        // not added here.
        EngineFixture::fillGoods(goods);
        ProductMatch cigarettes = product(QStringLiteral("6006"), QStringLiteral("Сигареты"), 17000);
        cigarettes.goods.productType = 3;
        cigarettes.goods.minimumPrice = CashCurrency(15000);
        goods.addProduct(cigarettes);
        // The third argument is the number of pieces behind the barcode: 1 for the pack, 10 for
        // the block, 0 for one with no factor.
        goods.addBarcode(QStringLiteral("6006"), packBarcode(), 1, false);
        goods.addBarcode(QStringLiteral("6006"), blockBarcode(), 10, false);
        goods.addBarcode(QStringLiteral("6006"), looseBarcode(), 0, false);
    }
    static QString packBarcode() { return ean13(QStringLiteral("460222333444")); }
    static QString blockBarcode() { return ean13(QStringLiteral("460222333999")); }
    static QString looseBarcode() { return ean13(QStringLiteral("460222333111")); }
    static QString mark(qint32 kopecks) { return packMark(QStringLiteral("04602223334449"), kopecks); }

    // The cigarettes scanned by the barcode, then the mark handed over as
    // the mark screen does once it has closed.
    void sell(const QString &barcode, const QString &packMark)
    {
        window->state = FSM_CHEQUE;
        // Old messages and calls are dropped so that the checks after sell() see this sale alone.
        // A failed ASSERT in here leaves sell(), not the test that called it.
        window->messages.clear();
        window->calls.clear();
        cash->productCode(barcode);
        ASSERT_TRUE(cash->isRegistrationPending());
        ASSERT_TRUE(window->calls.contains(QStringLiteral("tobaccoMark")));
        window->state = FSM_CHEQUE;
        cash->slotTobaccoMarkEntered(packMark);
    }
    // The queue goes on after whatever happened to the mark.
    void expectTheNextCodeRegisters()
    {
        // Counted relative to now, since the cigarettes may or may not have been added before.
        const int before = receipt().itemCount();
        window->state = FSM_CHEQUE;
        EXPECT_TRUE(cash->productCode(milkBarcode()));
        ASSERT_EQ(receipt().itemCount(), before + 1);
        EXPECT_EQ(receipt().items().last().goods.code, QStringLiteral("1001"));
    }
};

// The limit is inclusive: 14999 is refused against a minimum of 15000, and 15000 is sold. A mark
// price of 0 counts as no price and is not compared.
TEST_F(TobaccoMarkTest, AMarkBelowTheMinimumPriceIsRefusedAndOneAtItIsSold)
{
    struct Case
    {
        const char *name;
        qint32 markPrice;
        bool sold;
    };
    const Case cases[] = {
        {"one kopeck below", 14999, false},
        {"at the minimum", 15000, true},
        {"above it", 17000, true},
        {"no price in the mark", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ended by selling milk, which would otherwise show up in itemCodes().
        receipt().reset();
        sell(packBarcode(), mark(c.markPrice));
        // The desk asks when it has two prices to offer. Until it is answered the item is not in
        // the receipt, so the answer has to come before the checks.
        if (window->calls.contains(QStringLiteral("salePrice")))
            cash->slotSetSalePrice(0); // the base price
        if (c.sold) {
            ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("6006")});
            EXPECT_EQ(receipt().items().first().productMark, mark(c.markPrice));
            EXPECT_TRUE(window->messages.isEmpty());
        } else {
            EXPECT_TRUE(itemCodes().isEmpty());
            ASSERT_EQ(window->messages.size(), 1);
            EXPECT_EQ(window->messages.first().text,
                      QStringLiteral("Максимальная розничная цена из марки: 149.99 меньше, чем\nминимальная цена товара "
                                     "в товарной базе: 150.00.\nДобавление такого товара в чек невозможно."));
            EXPECT_TRUE(logText().contains(QStringLiteral("Максимальная розничная цена из марки: 149.99 меньше, чем")));
        }
        EXPECT_FALSE(cash->isRegistrationPending());
        expectTheNextCodeRegisters();
    }
}

// With a base price of 17000 and a mark price of 16500 nothing is registered until a choice is
// made. Choice 0 is the base price and choice 1 the mark's.
TEST_F(TobaccoMarkTest, WithoutTheMarkPriceSettingTheMarksPriceIsOfferedBesideTheBasePrice)
{
    sell(packBarcode(), mark(16500));
    ASSERT_TRUE(window->calls.contains(QStringLiteral("salePrice"))) << "two prices to choose from";
    EXPECT_TRUE(itemCodes().isEmpty());
    cash->slotSetSalePrice(1);
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("6006")});
    EXPECT_EQ(receipt().items().first().goods.price.value(), 16500);
}

TEST_F(TobaccoMarkTest, AMarkThatIsNoTobaccoMarkSkipsThePriceCheck)
{
    // 19 characters instead of the 29 packMark() builds. The mark is logged as invalid, yet the
    // goods are sold at the base price.
    sell(packBarcode(), QStringLiteral("0460222333444912345"));
    EXPECT_TRUE(logText().contains(QStringLiteral("Tobacco mark is not valid")));
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("6006")});
    EXPECT_EQ(receipt().items().first().goods.price.value(), 17000);
}

class TobaccoMarkPriceTest : public TobaccoMarkTest
{
protected:
    // The mark's price now replaces the question about the price, and an empty mark is let
    // through.
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\nUseTobaccoMarkPrice=1\nAllowNonMarkedTobacco=1\n";
    }
};

// 150000 on the mark is divided by the barcode's factor: 150000 / 10 = 15000 a piece for the
// block. A factor of 0 acts as 1, so the price stays whole.
TEST_F(TobaccoMarkPriceTest, TheMarksPriceIsSharedOverThePiecesOfItsBarcode)
{
    struct Case
    {
        const char *name;
        QString barcode;
        qint64 price;
    };
    const Case cases[] = {
        {"a block of ten", blockBarcode(), 15000},
        {"a pack", packBarcode(), 150000},
        {"a barcode without a factor", looseBarcode(), 150000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        sell(c.barcode, mark(150000));
        EXPECT_FALSE(window->calls.contains(QStringLiteral("salePrice"))) << "one price only";
        ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("6006")});
        EXPECT_EQ(receipt().items().first().goods.price.value(), c.price);
    }
}

// With no mark there is no mark price to use, so the base price of 17000 stands even with
// UseTobaccoMarkPrice on.
TEST_F(TobaccoMarkPriceTest, AnEmptyMarkIsSoldWhenUnmarkedTobaccoIsAllowed)
{
    sell(packBarcode(), QString());
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("6006")});
    EXPECT_TRUE(receipt().items().first().productMark.isEmpty());
    EXPECT_EQ(receipt().items().first().goods.price.value(), 17000);
}

// The refusal is silent, with no message, but the pending registration must still be dropped or
// the next code would be held up.
TEST_F(TobaccoMarkTest, AnEmptyMarkSellsNothingWhenUnmarkedTobaccoIsNotAllowed)
{
    sell(packBarcode(), QString());
    EXPECT_TRUE(itemCodes().isEmpty());
    EXPECT_TRUE(window->messages.isEmpty());
    EXPECT_FALSE(cash->isRegistrationPending());
    expectTheNextCodeRegisters();
}

} // namespace

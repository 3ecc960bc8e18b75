/*
 * Checks a page that offers the prices of a product as buttons. setProduct builds them from the
 * price entries, leaving out those with a negative offered price, and gives a button two numbers:
 * the key of its entry in the property "index" and its position in the property "key". Digits,
 * Enter and clicks all end in one signal that carries the key of the entry. The two numbers part
 * company after a skipped entry, which is what most expected values here turn on.
 */
#include "ui/dialogs/salepricewidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/cataloguefixture.h"
#include "ui/escapecounter.h"
#include "ui/widgets/dblhtextlabel.h"
#include "shownpage.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Thirteen price-table entries, keys 0 to 12; the entry of key 3 is not
// offered (negative third value), so twelve buttons; the entry of key 1 is
// offered below its price.
GoodsRecord twelvePrices()
{
    // QMap is ordered by key, and the buttons follow that order.
    QMap<qint32, PriceVariant> prices;
    for (int key = 0; key <= 12; ++key)
        prices.insert(key, cataloguefixture::variant(10000 + key * 100, 10000 + key * 100));
    // Replaces the 101.00 set by the loop: a price of 100.00 offered at 90.00, which gives a
    // caption with both amounts.
    prices[1] = cataloguefixture::variant(10000, 9000);
    prices[3] = cataloguefixture::variant(20000, -1);
    return GoodsRecord(QStringLiteral("777"), QStringLiteral("Товар с ценами"), prices, PerCent(2000), 0, 0, QString());
}

class PricePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hotkeyDefaults();
        ASSERT_TRUE(showActive(page, QSize(600, 700)));
    }

    QStringList headers() const
    {
        QStringList list;
        for (DblHTextLabel *b : page.buttons())
            list << b->header();
        return list;
    }

    SalePriceWidget page;
};

TEST_F(PricePage, TwelveOfferedEntriesGiveTwelveButtonsTenWithDigits)
{
    ASSERT_TRUE(page.setProduct(twelvePrices()));
    ASSERT_EQ(page.buttons().size(), 12);
    // The digits run out after ten buttons, the tenth taking 0.
    EXPECT_EQ(headers(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "", ""}));
    // The skipped entry uses up no digit: "4" is the entry of key 4.
    EXPECT_EQ(page.buttons().at(3)->property("index").toInt(), 4);
    // The position counts from 0 over the buttons that exist. Entries 0, 1, 2 and 4 come first, so
    // position 3 has digit 4 and entry key 4.
    EXPECT_EQ(page.buttons().at(3)->property("key").toInt(), 3);
    EXPECT_EQ(page.buttons().at(0)->text(), QStringLiteral("100.00"));
    EXPECT_EQ(page.buttons().at(1)->text(), QStringLiteral("90.00 (100.00)")) << "offered below its price";
    EXPECT_EQ(page.currentButton(), 0);
    EXPECT_TRUE(page.buttons().at(0)->hasFrame());
    EXPECT_FALSE(page.buttons().at(1)->hasFrame());
    EXPECT_TRUE(page.buttons().at(0)->labelBold());
    EXPECT_EQ(page.buttons().at(0)->labelPointSize(), 14);
    EXPECT_EQ(page.buttons().at(0)->headerPointSize(), 16);
}

TEST_F(PricePage, ADigitEmitsTheKeyOfItsEntry)
{
    ASSERT_TRUE(page.setProduct(twelvePrices()));
    // New buttons of a shown page appear with the next turn of the event loop.
    QCoreApplication::processEvents();
    QSignalSpy chosen(&page, &SalePriceWidget::signalPriceSelected);
    // Digit 4 means the fourth button, whose entry has key 4. Digit 0 means the tenth, at position
    // 9, and the skipped key 3 makes that entry 10; digit 1 is entry 0.
    QTest::keyClick(&page, Qt::Key_4);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
    EXPECT_EQ(page.currentButton(), 3);
    QTest::keyClick(&page, Qt::Key_0);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 10);
    QTest::keyClick(&page, Qt::Key_1);
    EXPECT_EQ(chosen.at(2).at(0).toInt(), 0);
}

TEST_F(PricePage, UpAndDownWrapAndEnterOrAClickChooses)
{
    ASSERT_TRUE(page.setProduct(twelvePrices()));
    QSignalSpy chosen(&page, &SalePriceWidget::signalPriceSelected);
    QTest::keyClick(&page, Qt::Key_Up);
    EXPECT_EQ(page.currentButton(), 11) << "Up on the first wraps to the last";
    EXPECT_TRUE(page.buttons().at(11)->hasFrame());
    EXPECT_FALSE(page.buttons().at(0)->hasFrame());
    QTest::keyClick(&page, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 12) << "the last button has no digit but Enter reaches it";
    QTest::keyClick(&page, Qt::Key_Down);
    EXPECT_EQ(page.currentButton(), 0) << "Down on the last wraps to the first";
    QTest::keyClick(&page, Qt::Key_Down);
    EXPECT_EQ(page.currentButton(), 1);

    // A click makes the button current and chooses it in one go, with no Enter. Position 10 holds
    // entry 11.
    QTest::mouseClick(page.buttons().at(10), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 11);
    EXPECT_EQ(page.currentButton(), 10);
}

TEST_F(PricePage, AProductWithoutOfferedEntriesIsRefusedAndOneEntryDoesNotMove)
{
    GoodsRecord none = cataloguefixture::bread();
    none.prices[0].shownPrice = CashCurrency(-1);
    // Filled first, so that the refusal below has old buttons to remove.
    ASSERT_TRUE(page.setProduct(twelvePrices()));
    EXPECT_FALSE(page.setProduct(none));
    EXPECT_TRUE(page.buttons().isEmpty()) << "the old buttons are gone";
    QSignalSpy chosen(&page, &SalePriceWidget::signalPriceSelected);
    // With no buttons left, choosing must do nothing instead of reaching for a current one.
    page.slotSelect();
    EXPECT_EQ(chosen.count(), 0);

    ASSERT_TRUE(page.setProduct(cataloguefixture::bread()));
    ASSERT_EQ(page.buttons().size(), 1);
    // With a single button, a step in either direction wraps round to the same one, which keeps
    // its frame.
    page.slotNext();
    page.slotPrevious();
    EXPECT_EQ(page.currentButton(), 0);
    EXPECT_TRUE(page.buttons().at(0)->hasFrame());

    EscapeCounter escapes;
    page.installEventFilter(&escapes);
    page.slotBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

TEST_F(PricePage, TheCoffeeOfTheFixtureOffersItsThreePrices)
{
    ASSERT_TRUE(page.setProduct(cataloguefixture::coffee()));
    QStringList texts;
    for (DblHTextLabel *b : page.buttons())
        texts << b->text();
    // The third entry is offered below its price, so the full price follows in brackets.
    EXPECT_EQ(texts, QStringList({"1200.00", "1100.00", "900.00 (1000.00)"}));
}

} // namespace

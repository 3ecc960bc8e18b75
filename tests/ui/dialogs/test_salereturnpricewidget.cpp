/*
 * Drives the sale return price page with key events and keypad slots, and checks what it shows and
 * which prices it emits. The fixture shows one page per test, gives it the cheese product and
 * activates it, after which the price line holds the keyboard. The bool parameter goes to the
 * page's constructor: true builds the page with a keypad, false without one, and each test runs
 * for both.
 */
#include "ui/dialogs/salereturnpricewidget.h"

#include "ui/dialogs/cataloguefixture.h"
#include "ui/escapecounter.h"
#include "ui/widgets/numpadwidget.h"
#include "shownpage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

class ReturnPricePage : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // QSignalSpy stores signal arguments as QVariant by their meta type, so Currency is
        // registered before a test creates its spy.
        qRegisterMetaType<Currency>("Currency");
        // The window has to be shown and active first, since hasFocus() is false in an inactive
        // window. A failure here ends SetUp and gtest then skips the test body.
        ASSERT_TRUE(showActive(page, QSize(800, 600)));
        page.setProduct(cataloguefixture::cheese());
        page.activate();
    }

    SaleReturnPriceWidget page{nullptr, GetParam()};
};

TEST_P(ReturnPricePage, ShowsTheGoodsAndTakesTheTypedPrice)
{
    EXPECT_EQ(page.codeText(), QStringLiteral("2002"));
    EXPECT_EQ(page.nameText(), QStringLiteral("Сыр Российский весовой"));
    EXPECT_EQ(page.currentPriceText(), QStringLiteral("450.00"));
    EXPECT_EQ(QWidget::keyboardGrabber(), page.priceLine());
    EXPECT_TRUE(page.priceLine()->hasFocus());

    QSignalSpy prices(&page, &SaleReturnPriceWidget::setProductPrice);
    QTest::keyClicks(page.priceLine(), QStringLiteral("123,4"));
    QTest::keyClick(page.priceLine(), Qt::Key_Return);
    ASSERT_EQ(prices.count(), 1);
    // The comma works as the decimal separator and a single fraction digit counts as tenths:
    // "123,4" is 123.40, or 12340 kopecks.
    EXPECT_EQ(prices.at(0).at(0).value<Currency>(), CashCurrency(12340));
    EXPECT_TRUE(page.priceLine()->text().isEmpty());

    // Nothing typed, or zero: nothing is sent and the page stays.
    QTest::keyClick(page.priceLine(), Qt::Key_Return);
    QTest::keyClicks(page.priceLine(), QStringLiteral("0.00"));
    QTest::keyClick(page.priceLine(), Qt::Key_Return);
    EXPECT_EQ(prices.count(), 1);
    EXPECT_TRUE(page.priceLine()->text().isEmpty());

    page.deactivate();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_P(ReturnPricePage, ThePatternTakesSevenWholeDigitsAndTwoFractionDigits)
{
    struct Case
    {
        const char *text;
        QValidator::State state;
    };
    // The refused texts are Invalid, not Intermediate, because a line edit drops a keystroke only
    // when the result would be Invalid.
    const Case cases[] = {
        {"", QValidator::Acceptable},        {"1234567", QValidator::Acceptable},
        {"1234567.89", QValidator::Acceptable}, {"12,5", QValidator::Acceptable},
        {".5", QValidator::Acceptable},      {"12345678", QValidator::Invalid},
        {"1.234", QValidator::Invalid},      {"1..2", QValidator::Invalid},
        {"-5", QValidator::Invalid},         {"1a", QValidator::Invalid},
        {"123456789", QValidator::Invalid},  {"12,", QValidator::Acceptable},
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(page.priceLine()->validator()->validate(text, pos), c.state) << c.text;
    }
    QTest::keyClicks(page.priceLine(), QStringLiteral("12345678"));
    EXPECT_EQ(page.priceLine()->text(), QStringLiteral("1234567")) << "the eighth digit is not taken";
    // The comma and two nines fit the pattern; the third nine would make three fraction digits and
    // is dropped.
    QTest::keyClicks(page.priceLine(), QStringLiteral(",999"));
    EXPECT_EQ(page.priceLine()->text(), QStringLiteral("1234567,99"));
}

TEST_P(ReturnPricePage, TheTouchKeypadTypesSendsAndGoesBack)
{
    // The page without a keypad only has to report null; the rest would dereference it.
    if (!GetParam()) {
        EXPECT_EQ(page.keypad(), nullptr);
        return;
    }
    ASSERT_NE(page.keypad(), nullptr);
    QSignalSpy prices(&page, &SaleReturnPriceWidget::setProductPrice);
    page.slotChangeCurrentNumber(QStringLiteral("15.50"));
    EXPECT_EQ(page.priceLine()->text(), QStringLiteral("15.50"));
    page.keypad()->slotDone();
    ASSERT_EQ(prices.count(), 1);
    EXPECT_EQ(prices.at(0).at(0).value<Currency>(), CashCurrency(1550));
    EXPECT_TRUE(page.priceLine()->text().isEmpty()) << "the keypad's cleared text does not stay";

    EscapeCounter escapes;
    page.installEventFilter(&escapes);
    page.keypad()->slotBack();
    // The Escape is posted, not sent, so it is counted only once the event queue has been
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

INSTANTIATE_TEST_SUITE_P(UsualAndTouch, ReturnPricePage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Touch" : "Usual"; });

} // namespace

/*
 * Checks a page that confirms a refund. setRefund gives it the amount, the info text and the
 * choice of card or cash; the total key or its button then sends that choice on by signal.
 * Confirming leaves the content in place until setRefund replaces it or clear empties it, while
 * cancelling goes out as an Escape and confirms nothing.
 */
#include "ui/dialogs/saleretcloserecwidget.h"

#include "core/hotkeys.h"
#include "ui/escapecounter.h"
#include "shownpage.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RefundClosePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hotkeyDefaults();
        ASSERT_TRUE(showActive(page, QSize(800, 600)));
    }
    // Keeps a total key set by one test from reaching the next.
    void TearDown() override { hotkeyDefaults(); }

    SaleRetCloseRecWidget page;
};

TEST_F(RefundClosePage, CashAgainstCardDecidesTheCaptionAndWhatTheTotalKeySends)
{
    struct Case
    {
        bool toCard;
        const char *way;
    };
    const Case cases[] = {{true, "На карту"}, {false, "К выдаче наличными"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        // One page takes both cases in turn, so the second also shows that the card choice of the
        // first does not stick.
        page.setRefund(CashCurrency(123456), QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"), c.toCard);
        EXPECT_EQ(page.wayText(), QString::fromUtf8(c.way));
        EXPECT_EQ(page.amountText(), QStringLiteral("1234.56"));
        EXPECT_EQ(page.infoText(), QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"));
        // A new spy for each case: the two signals are the key press and the click of this case
        // alone.
        QSignalSpy confirmed(&page, &SaleRetCloseRecWidget::signalPrintSaleRet);
        QTest::keyClick(&page, Qt::Key_F2);
        page.totalButton()->click();
        ASSERT_EQ(confirmed.count(), 2);
        EXPECT_EQ(confirmed.at(0).at(0).toBool(), c.toCard);
        EXPECT_EQ(confirmed.at(1).at(0).toBool(), c.toCard);
    }
}

TEST_F(RefundClosePage, TheConfiguredTotalKeyConfirmsAndCancelGoesBack)
{
    setHotkeyText(19, QStringLiteral("F9"));
    // The fixture's page was already built when the key changed, so the test creates one that
    // starts out with F9.
    SaleRetCloseRecWidget configured;
    ASSERT_TRUE(showActive(configured));
    configured.setRefund(CashCurrency(5000), QStringLiteral("Печать чека возврата продажи"), true);
    QSignalSpy confirmed(&configured, &SaleRetCloseRecWidget::signalPrintSaleRet);
    QTest::keyClick(&configured, Qt::Key_F9);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_TRUE(confirmed.at(0).at(0).toBool());
    EXPECT_EQ(configured.amountText(), QStringLiteral("50.00")) << "the page keeps its content";
    EXPECT_GE(configured.totalButton()->minimumHeight(), 60);

    EscapeCounter escapes;
    configured.installEventFilter(&escapes);
    configured.cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    // Still the one signal from F9; cancelling added none.
    EXPECT_EQ(confirmed.count(), 1);

    configured.clear();
    EXPECT_TRUE(configured.amountText().isEmpty());
    EXPECT_TRUE(configured.infoText().isEmpty());
}

} // namespace

// A card swiped on the keyboard reader while the real main window shows the
// receipt: the keys go through the window's receipt line to the engine,
// which gives the receipt the card, and the window drops the swipe's keys.

#include "ui/windowfixture.h"

#include "carddiscount.h"

#include "ui/chequewidget_usualscreen.h"
#include "ui/widgets/chequeheader.h"

#include <QLineEdit>
#include <QTest>

namespace {

class WindowSwipeTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        startDesk();
        login();
        ASSERT_TRUE(installCardDiscount(*cash->receipt(), QStringLiteral("4000123456789")));
        addMilk();
    }
    // The usual screen's receipt line, where a keyboard reader types.
    QLineEdit *line() const
    {
        auto *screen = dynamic_cast<ChequeWidget_UsualScreen *>(window->chequeScreen());
        return screen ? screen->chequeHeader()->codeEdit() : nullptr;
    }
};

TEST_F(WindowSwipeTest, ASwipeTypedIntoTheReceiptLineGivesTheReceiptItsCard)
{
    ASSERT_NE(line(), nullptr);
    QTest::keyClicks(line(), QStringLiteral(";4000123456789=2512101?"));
    settle();
    EXPECT_EQ(cash->receipt()->cardNumber(), QStringLiteral("4000123456789"));
    EXPECT_EQ(cash->infoText(), QStringLiteral("Карта"));
    EXPECT_GT(cash->receipt()->receiptDiscount().value(), 0);
    EXPECT_TRUE(line()->text().isEmpty()) << "the swipe's keys are no code";
    EXPECT_EQ(cash->receipt()->items().size(), 1) << "nothing was registered from the keys";

    // Typing goes on as before.
    QTest::keyClicks(line(), QStringLiteral("46"));
    EXPECT_EQ(line()->text(), QStringLiteral("46"));
}

} // namespace

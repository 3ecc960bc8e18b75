#include "enginefixture.h"

#include "recordingdisplay.h"

namespace {

// A card terminal section names an engine type this build cannot create.
class MissingTerminalTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n"
               "[CARDPAYMENT]\nType=TRSYS\n";
    }
};

TEST_F(MissingTerminalTest, ACardPaymentIsRefusedRatherThanTakenByHand)
{
    ASSERT_TRUE(cash->cardPayment().isMissingEngine(1));
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.first().text.contains(QStringLiteral("Банковская карта"))) << window->messages.first().text.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("processPayment 89.90 FAILED")));
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(cash->modeGuard().mode(), int(CashModeGuard::PASSIVE)) << "no close was started";
}

class CustomerDisplayTest : public EngineFixture
{
};

TEST_F(CustomerDisplayTest, CentredTextIsPaddedToTheMiddleOfTheLine)
{
    QStringList lines;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&lines));
    cash->showCustomerDisplayText(QStringLiteral("ИТОГ"), true);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("        ИТОГ"));
    lines.clear();
    cash->showCustomerDisplayText(QStringLiteral("ОЧЕНЬ ДЛИННАЯ СТРОКА ТЕКСТА"), true);
    EXPECT_EQ(lines.first().size(), 20);
}

} // namespace

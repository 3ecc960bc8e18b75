#include "ui/closechequewidget.h"

#include "receipt/paymenttypes.h"
#include "ui/widgets/flattextlabel.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The payment-type table only grows, so a desk with cash alone is a program
// of its own.
TEST(CloseChequeCashOnly, AShortAmountIsClearedWithoutAMessage)
{
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    ASSERT_EQ(paymentTypeCount(), 1);
    ASSERT_TRUE(isSinglePayType());
    CloseChequeWidget screen;
    QSignalSpy ends(&screen, &CloseChequeWidget::endReceipt);
    screen.setPaymentSums(CashCurrency(12345), CashCurrency(0), CashCurrency(0), -1);

    screen.amountLine()->setText(QStringLiteral("100"));
    screen.addPayment();
    EXPECT_EQ(screen.payment().total(), CashCurrency());
    EXPECT_TRUE(screen.messageLine()->text().isEmpty());
    EXPECT_EQ(ends.count(), 0);

    // Up and Down have nowhere to go.
    screen.toNext();
    EXPECT_EQ(screen.currentIndex(), 0);

    screen.amountLine()->setText(QStringLiteral("123.45"));
    screen.addPayment();
    EXPECT_EQ(screen.messageLine()->text(), QStringLiteral("Всего получено : 123.45;  сдача : 0.00"));
    EXPECT_EQ(ends.count(), 1);
}

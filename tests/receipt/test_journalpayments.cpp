#include "receipt/journalpayments.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <gtest/gtest.h>

namespace {

TEST(JournalPayments, TwelveFieldsWhateverTheNumberOfTypes)
{
    addPaymentType(QStringLiteral("Наличные"), 0, 0, false);
    addPaymentType(QStringLiteral("Карта"), 1, 3, false);
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(10000));
    payments.setAmount(1, CashCurrency(2550));
    const QString text = journalPaymentsText(payments);
    EXPECT_EQ(text, QStringLiteral("0;;100.00;3;;25.50;;;;;;"));
    EXPECT_EQ(text.split(QLatin1Char(';')).size(), 12);
}

} // namespace

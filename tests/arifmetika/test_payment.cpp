// A payment's sums and its three texts.

#include "arifmetika/payment.h"

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

// Builds a payment of 500.00 with a fee of 12.50. The property marked for printing comes second,
// after one that is not, so a slip showing only "ИНН" proves that properties are filtered by
// forPrint rather than taken by position.
Payment samplePayment(bool feeIncluded)
{
    Provider provider;
    provider.id = QStringLiteral("501");
    provider.name = QStringLiteral("Энергосбыт");
    provider.accountFieldName = QStringLiteral("Лицевой счёт");
    provider.isFeeIncluded = feeIncluded;
    ProviderExtraProperty shown;
    shown.name = QStringLiteral("ИНН");
    shown.data = QStringLiteral("7701");
    shown.forPrint = true;
    ProviderExtraProperty hidden;
    hidden.name = QStringLiteral("скрыто");
    hidden.data = QStringLiteral("x");
    provider.extraProperties = {hidden, shown};
    ProviderCategory category;
    category.id = QStringLiteral("3");
    category.description = QStringLiteral("ЖКХ");
    PaymentTemplate t;
    TemplateExtraProperty period;
    period.name = QStringLiteral("Период");
    period.data = QStringLiteral("05.2024");
    period.forPrint = true;
    t.extraProperties = {period};
    // The constructor takes the amount in roubles as a double, while CashCurrency counts
    // hundredths, so 1250 below is 12.50.
    Payment p(QStringLiteral("123456"), provider, category, t, 500.0);
    p.fee = CashCurrency(1250);
    p.paymentId = 77;
    return p;
}

// With the fee on top, the payer hands over 500.00 + 12.50 = 512.50 and the full 500.00 is
// credited.
TEST(PaymentText, SlipOfAFeeOnTop)
{
    EXPECT_EQ(samplePayment(false).slipText(Payment::SlipDocument),
              QStringLiteral("\nИНН: 7701"
                             "\nПериод: 05.2024"
                             "\nЛицевой счёт: 123456"
                             "\nСумма платежа: 512.50"
                             "\nКомиссия: 12.50"
                             "\nК зачислению: 500.00"
                             "\n \nНастоящим подтверждаю правильность реквизитов платежа и выражаю согласие с "
                             "условиями его проведения"
                             "\n \nПодпись клиента: _______________"));
}

// With the fee included, the payer hands over just the 500.00 and 500.00 - 12.50 = 487.50 is
// credited. The header comes first, and the fee line changes its wording.
TEST(PaymentText, ReceiptLineOfAFeeIncluded)
{
    EXPECT_EQ(samplePayment(true).slipText(Payment::ReceiptLine),
              QStringLiteral("Энергосбыт 123456\n501\nЭнергосбыт\n3\nЖКХ\n123456"
                             "\n№ операции: 77"
                             "\nИНН: 7701"
                             "\nПериод: 05.2024"
                             "\nЛицевой счёт: 123456"
                             "\nСумма платежа: 500.00"
                             "\nВ т.ч. комиссия: 12.50"
                             "\nК зачислению: 487.50"));
}

TEST(PaymentText, ReturnLineIsTheHeaderAlone)
{
    Payment p = samplePayment(false);
    // An id of -1 is printed as it stands; the operation line is not left out for a payment
    // without a number.
    p.paymentId = -1;
    const QString text = p.slipText(Payment::ReturnLine);
    EXPECT_EQ(text, QStringLiteral("Энергосбыт 123456\n501\nЭнергосбыт\n3\nЖКХ\n123456\n№ операции: -1"));
    // Seven parts also mean that no line feed ends the text, since a trailing one would add an
    // empty eighth part.
    EXPECT_EQ(text.split(QLatin1Char('\n')).size(), 7);
}

TEST(PaymentText, NothingPrintableAndNoFee)
{
    Payment p = samplePayment(false);
    p.provider.extraProperties.clear();
    p.paymentTemplate.extraProperties.clear();
    p.fee = CashCurrency();
    // An unset fee still gets its line, printed as 0.00, and with no printable properties the
    // account line follows directly without a blank line between.
    EXPECT_TRUE(p.slipText(Payment::SlipDocument).startsWith(QStringLiteral("\nЛицевой счёт: 123456\nСумма платежа: 500.00\nКомиссия: 0.00\n")));
    EXPECT_TRUE(p.slipText(Payment::ReceiptLine).contains(QStringLiteral("№ операции: 77\nЛицевой счёт: 123456\n")));
}

TEST(PaymentText, AHeaderFieldHoldingAPlaceholderStaysAsTyped)
{
    Payment p = samplePayment(false);
    // If the header were filled by successive QString::arg() calls, a "%5" inside the name would
    // be taken for a marker and replaced by a later field. The name has to come out unchanged in
    // both places where it is printed.
    p.provider.name = QStringLiteral("Газ %5");
    EXPECT_TRUE(p.slipText(Payment::ReturnLine).startsWith(QStringLiteral("Газ %5 123456\n501\nГаз %5\n")));
}

TEST(Payment, AChoiceStartsUncreatedAndPricesTheFeeForItsAmount)
{
    const Payment p = samplePayment(true);
    const Payment fresh(QStringLiteral("1"), p.provider, p.category, p.paymentTemplate, 0.29);
    EXPECT_EQ(fresh.paymentId, -1);
    // The conversion has to round to the nearest hundredth, because cutting the fraction off would
    // store 28.
    EXPECT_EQ(fresh.amount, CashCurrency(29)) << "0.29 is 28.999... roubles x 100";
    EXPECT_EQ(fresh.feeQuery.providerId, QStringLiteral("501"));
    EXPECT_TRUE(fresh.feeQuery.isFeeIncluded);
    EXPECT_FALSE(fresh.stateReceived || fresh.registered);
    EXPECT_EQ(fresh.state.state, -1);

    Payment changed = fresh;
    changed.setAmount(CashCurrency(123456));
    // setAmount() has to refresh the fee query too, or the fee would be asked for the old sum. The
    // query holds roubles, so 123456 hundredths become 1234.56.
    EXPECT_DOUBLE_EQ(changed.feeQuery.amount, 1234.56);
}

} // namespace

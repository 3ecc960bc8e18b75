// Money fields of documents are written as money texts.

#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

#include <gtest/gtest.h>

namespace {

// Covers the XML text of a receipt first, then the payment entries a report keeps in memory.
TEST(DocumentXmlTest, MoneyFieldsAreWrittenAsMoneyTexts)
{
    ReceiptDocument receipt(QStringLiteral("260101"), 1, 1, 2, 3, QString(), ReportSystem::DK_SALE, QString(),
                            QDateTime(), QString());
    // The amount is a whole number of hundredths: -1205 becomes "-12.05". This value tests the
    // sign and the zero in front of the 5; 8990 below tests that the last zero of "89.90" stays.
    receipt.setSubTotal(CashCurrency(-1205));
    receipt.addPayment(QStringLiteral("Наличными"), CashCurrency(8990), 0, QString(), QString(), QString(), QString());
    const QString xml = receipt.toXmlString();
    EXPECT_TRUE(xml.contains(QStringLiteral("subtotal=\"-12.05\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("amt=\"89.90\""))) << xml.toStdString();

    ReportDocument report(QStringLiteral("260101"), 1, 4, 4, ReportSystem::DK_ZREPORT, QString(), QDateTime(),
                          QString());
    report.addSalesPayment(QStringLiteral("Банковская карта"), CashCurrency(3000), 2, 1, 2);
    report.addRefundPayment(QStringLiteral("Наличными"), CashCurrency(500), 1, 0, 1);
    ASSERT_EQ(report.salesPayments().count(), 1);
    const DocPaymentEntry sale = report.salesPayments().entries().first();
    // The entry gives back the same 3000 that was passed in; the decimal point appears only in the
    // written text.
    EXPECT_EQ(sale.amount().value(), 3000);
    EXPECT_EQ(sale.count(), 2);
    EXPECT_EQ(sale.sectionId(), 2);
    // addSalesPayment() is given none of these four texts, so the entry must hold them empty.
    for (const QString &empty : {sale.paymentReference(), sale.customerReceipt(), sale.authCode(), sale.cardNumber()})
        EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(report.refundPayments().count(), 1);
    EXPECT_EQ(report.type.value(), int(ReportSystem::DK_ZREPORT));
}

} // namespace

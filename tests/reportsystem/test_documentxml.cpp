// Money fields of documents are written as money texts.

#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentXmlTest, MoneyFieldsAreWrittenAsMoneyTexts)
{
    ReceiptDocument receipt(QStringLiteral("sale"), QString(), 1, QStringLiteral("260101"), 1, 2, 3, QString(),
                            QDateTime(), QString());
    receipt.setField(QStringLiteral("subtotal"), QVariant::fromValue(CashCurrency(-1205)));
    receipt.addPayment(DocPayment::entry(QStringLiteral("Наличными"), CashCurrency(8990), 0, 0, 0));
    const QString xml = receipt.xmlText();
    EXPECT_TRUE(xml.contains(QStringLiteral("subtotal=\"-12.05\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("amt=\"89.90\""))) << xml.toStdString();

    ReportDocument report(QStringLiteral("260101"), 1, 4, 4, 5, QString(), QDateTime(), QString());
    report.addSalesPayment(QStringLiteral("Банковская карта"), CashCurrency(3000), 2, 1, 2);
    report.addRefundPayment(QStringLiteral("Наличными"), CashCurrency(500), 1, 0, 1);
    ASSERT_EQ(report.salesPayments().size(), 1);
    const DocRecord sale = report.salesPayments().first();
    EXPECT_EQ(sale.money(QStringLiteral("amt")).value(), 3000);
    EXPECT_EQ(sale.value(QStringLiteral("count")).toInt(), 2);
    EXPECT_EQ(sale.value(QStringLiteral("sectionid")).toInt(), 2);
    for (const char *empty : {"payref", "receipt", "authcode", "card"})
        EXPECT_TRUE(sale.contains(QLatin1String(empty)) && sale.value(QLatin1String(empty)).toString().isEmpty()) << empty;
    EXPECT_EQ(report.refundPayments().size(), 1);
    EXPECT_EQ(report.typeCode(), 5);
}

} // namespace

#pragma once

#include "shtrihenginefixture.h"

#include "reportsystem/receiptdocument.h"

#include <functional>

// The engine with a card terminal: what the printer printed, the end of a
// card operation and the messages the cashier saw.
class CardDeskFixture : public ShtrihEngineFixture
{
protected:
    // Milk on a new receipt, its 89.90 started on the card terminal.
    void payByCard()
    {
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        ASSERT_TRUE(printerIdle());
        PaymentSet payments;
        payments.setAmount(1, CashCurrency(8990));
        cash->prepareReceiptProcessing(payments);
        ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    }
    // Until the card payment is booked, with its slip ("ОПЛАТА КАРТОЙ",
    // "КОПИЯ КАССИРА") printed and the approval shown.
    void cardPaymentBooked()
    {
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == 1;
        }, 20000)) << logText().right(4000).toStdString();
        ASSERT_TRUE(cardOperationOver());
        const QStringList lines = printed();
        EXPECT_TRUE(lines.contains(QStringLiteral("ОПЛАТА КАРТОЙ"))) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("КОПИЯ КАССИРА")));
        EXPECT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА")));
    }
    // A sale paid in cash, then the Z report, until the terminal has been
    // asked for its day close.
    void zReportAfterACashSale(const std::function<bool()> &closeAsked)
    {
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        ASSERT_TRUE(printerIdle());
        ASSERT_NO_FATAL_FAILURE(payInCashAndBook(8990));
        cash->queryPrinterStatus();
        ASSERT_TRUE(printerIdle());
        sim.setMoneyRegister(241, 0);
        ASSERT_TRUE(cash->processZreport()) << logText().right(2000).toStdString();
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return closeAsked();
        }, 20000)) << logText().right(3000).toStdString();
    }
    // A sale return of the 89.90 item refunded to the card, booked.
    void refundASaleReturn()
    {
        ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
        receipt().setReceiptType(1);
        ASSERT_TRUE(cash->processCardRefund(1));
        EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_REFUND));
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == 1;
        }, 20000)) << logText().right(4000).toStdString();
        ASSERT_TRUE(cardOperationOver());
        const auto *document = lastDocument<ReceiptDocument>();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->payments().amountAt(0).value(), 8990);
    }
    // Until the card operation is over on the engine's side.
    bool cardOperationOver()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->cardOperationMode() == int(Cash::MD_PASSIVE) && !cash->cardPayment().inProcess()
                   && !cash->fiscalPrinter().isBusy();
        }, 20000);
    }
    bool messageShown(const QString &part)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            for (const auto &m : window->messages) {
                if (m.title.contains(part) || m.text.contains(part))
                    return true;
            }
            return false;
        }, 20000);
    }
};

// The shift's sums by section and payment code, rebuilt from the stored
// receipt documents.

#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

#include <gtest/gtest.h>

namespace {

// Builds receipts in memory, adds them to a DocumentStorage and checks the sums and counts that
// collectReportPayments puts into a ReportPayments table, read back by section and payment code.
// Amounts are whole numbers in hundredths, so 100000 stands for a line of 1000. The receipts
// differ only in what a test passes in: they all carry the same shift, numbers and empty times.
// The last test also books into a table directly, without a storage.
struct Line
{
    int sum;
    bool adj;
};

struct Pay
{
    int code;
    int amount;
};

ReceiptDocument *receiptDocument(bool refund, const QList<Line> &lines, int discount, const QList<Pay> &payments,
                                 int services = 0, bool cancelled = false)
{
    auto *document = new ReceiptDocument(QStringLiteral("260101"), 1, 1, 1, 1, QString(),
                                         refund ? ReportSystem::DK_REFUND : ReportSystem::DK_SALE, QString(), QDateTime(),
                                         QString());
    for (const Line &line : lines) {
        document->addItem(DocReceiptItem(QDateTime(), QString(), QString(), CashCurrency(), CashCurrency(),
                                         CashQuantity(1000), CashCurrency(line.sum), CashCurrency(), PerCent(),
                                         CashCurrency(), CashCurrency(), CashCurrency(), QString(), line.adj, false,
                                         QString(), QString(), QString(), CashCurrency(), CashCurrency(),
                                         CashCurrency(), QString()));
    }
    // With services left at 0 the receipt holds goods only; otherwise the tests expect this sum in
    // section 2.
    if (services != 0)
        document->addService(ReceiptService(QDateTime(), CashCurrency(services), QStringLiteral("ARIFMETIKA"), 0, 2,
                                            QString(), QString(), QString(), QString(), QString(), QString(), QString()));
    document->setDiscountTotal(CashCurrency(discount));
    for (const Pay &pay : payments)
        document->addPayment(QStringLiteral("x"), CashCurrency(pay.amount), pay.code, QString(), QString(), QString(),
                             QString());
    document->setCancelled(cancelled);
    return document;
}

TEST(ReportPaymentsTest, OnePaymentIsSplitBySectionSeveralGoIntoSectionOne)
{
    DocumentStorage storage;
    ReportPayments table;

    // Lines 1000 and 500, a correction line of 200, a discount of 100, cash.
    storage.addDocument(receiptDocument(false, {{100000, false}, {50000, false}, {20000, true}}, 10000, {{0, 120000}}));
    storage.collectReportPayments(table);
    // 100000 + 50000 - 20000 for the correction line - 10000 discount = 120000, the same as the
    // cash paid.
    EXPECT_EQ(table.saleSum(1, 0).value(), 120000);
    EXPECT_EQ(table.saleCount(1, 0), 1);

    // Goods and a service payment paid in one way: each section on its own.
    storage.addDocument(receiptDocument(false, {{30000, false}}, 0, {{1, 35000}}, 5000));
    // The same amounts paid in two ways: the payments go into section 1.
    storage.addDocument(receiptDocument(false, {{30000, false}}, 0, {{0, 20000}, {1, 15000}}, 5000));
    // A refund; a cancelled sale that counts for nothing.
    storage.addDocument(receiptDocument(true, {{8990, false}}, 0, {{1, 8990}}));
    // Were it counted, its 77700 would show in section 1, code 0, checked below.
    storage.addDocument(receiptDocument(false, {{77700, false}}, 0, {{0, 77700}}, 0, true));
    // Collecting again into the same table starts it afresh: the first receipt's 120000 is
    // expected once, not twice.
    storage.collectReportPayments(table);
    EXPECT_EQ(table.saleSum(1, 0).value(), 120000 + 20000);
    EXPECT_EQ(table.saleCount(1, 0), 2);
    // 30000 is the goods part of the receipt paid in one way, 15000 the code 1 payment of the one
    // paid in two.
    EXPECT_EQ(table.saleSum(1, 1).value(), 30000 + 15000);
    EXPECT_EQ(table.saleCount(1, 1), 2);
    // Only the receipt with a single payment puts its service here; the other one's 5000 is
    // already inside its payments in section 1.
    EXPECT_EQ(table.saleSum(2, 1).value(), 5000);
    EXPECT_EQ(table.saleSum(2, 0).value(), 0);
    EXPECT_EQ(table.refundSum(1, 1).value(), 8990);
    EXPECT_EQ(table.refundCount(1, 1), 1);
}

TEST(ReportPaymentsTest, OnlyTheReceiptsSinceTheLastZReportCount)
{
    DocumentStorage storage;
    storage.addDocument(receiptDocument(false, {{40000, false}}, 0, {{0, 40000}}));
    // Both ordinary receipts bear the same numbers, so only their place before or after this
    // report tells them apart.
    storage.addDocument(new ReportDocument(QStringLiteral("260101"), 1, 2, 2, ReportSystem::DK_ZREPORT, QString(), QDateTime(),
                                           QString()));
    storage.addDocument(receiptDocument(false, {{1500, false}}, 0, {{0, 1500}}));
    // A discount above the lines leaves nothing to book.
    storage.addDocument(receiptDocument(false, {{1000, false}}, 2000, {{0, 0}}));
    ReportPayments table;
    storage.collectReportPayments(table);
    EXPECT_EQ(table.saleSum(1, 0).value(), 1500);
    // 1000 - 2000 is below zero, so that receipt adds neither a sum nor a count; booking it would
    // give 500 and 2.
    EXPECT_EQ(table.saleCount(1, 0), 1);
}

TEST(ReportPaymentsTest, AnyPaymentCodeHasItsCellsAndNothingIsBookedOutsideTheSections)
{
    // A payment type may be configured with any fiscal code, 4 and above too.
    for (const int code : {0, 3, 4, 5, 7}) {
        // A new storage and table for each code, so no sum is left over from the code before.
        DocumentStorage storage;
        storage.addDocument(receiptDocument(false, {{1000, false}}, 0, {{code, 1000}}));
        ReportPayments table;
        storage.collectReportPayments(table);
        EXPECT_EQ(table.saleSum(1, code).value(), 1000) << code;
        EXPECT_EQ(table.saleCount(1, code), 1) << code;
        EXPECT_EQ(table.saleSum(1, code + 1).value(), 0) << "a code never met reads 0";
        EXPECT_EQ(table.saleSum(17, code).value(), 0);
        EXPECT_EQ(table.saleSum(0, code).value(), 0);
    }
    ReportPayments table;
    // Sections 0 and 17 lie outside the table: booking there is dropped without an error, and
    // reading gives 0.
    table.addSale(17, 0, CashCurrency(5));
    table.addRefund(0, 0, CashCurrency(5));
    EXPECT_EQ(table.saleSum(17, 0).value(), 0);
    EXPECT_EQ(table.refundCount(0, 0), 0);
}

} // namespace

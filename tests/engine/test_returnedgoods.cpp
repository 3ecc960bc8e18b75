// What earlier refunds took of a sale, line by line, when a sale sold one
// good on several lines: each refund line goes back to the line of its
// price, and lines alike are taken as a scan on the return takes them.

#include "engine/returnedgoods.h"

#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kShift = QStringLiteral("260101");
const QString kSaleId = QStringLiteral("260101030001");

// One line of goods 1001: unit price, quantity in thousandths and the
// line's discount; its net unit price follows from them.
struct Line
{
    int price;
    int qty;
    int discount;
};

DocReceiptItem itemOf(const Line &l)
{
    const int sum = int(qint64(l.price) * l.qty / 1000);
    return DocReceiptItem(QDateTime(QDate(2026, 1, 1), QTime(10, 0)), QStringLiteral("1001"), QString(),
                          CashCurrency(l.price), CashCurrency(l.price - int(qint64(l.discount) * 1000 / l.qty)),
                          CashQuantity(l.qty), CashCurrency(sum), CashCurrency(sum - l.discount), PerCent(2000),
                          CashCurrency(), CashCurrency(l.discount), CashCurrency(), QStringLiteral("Молоко"), false,
                          false, QString(), QString(), QString(), CashCurrency(), CashCurrency(), CashCurrency(),
                          QString());
}

struct Case
{
    friend void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }
    const char *name;
    int format;                          // the sale document's format number
    std::vector<Line> sale;              // its lines in order
    std::vector<std::vector<Line>> refunds; // each earlier refund's lines that gave something back
    std::vector<int> returned;           // what each sale line has returned, thousandths
};

class ReturnedGoodsTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(ReturnedGoodsTest, EachRefundLineGoesBackToTheSaleLineItWasTakenFrom)
{
    const Case &c = GetParam();
    testsupport::ScratchDir dir;
    DocumentStorage store;
    store.setCashNumber(3);
    store.setReportsPath(dir.file(QStringLiteral("reports")));
    store.init(dir.file(QStringLiteral("state/documents")));
    store.setUseMongoServer(false);
    int number = 2;
    for (const std::vector<Line> &lines : c.refunds) {
        auto *refund = new ReceiptDocument(kShift, 3, number, number, 0, QStringLiteral("refund-%1").arg(number),
                                           ReportSystem::DK_REFUND, QString(),
                                           QDateTime(QDate(2026, 1, 1), QTime(11, number)), QString());
        refund->setReference(kSaleId);
        // A refund keeps every line of its sale; those it gave nothing of hold 0.
        refund->addItem(DocReceiptItem());
        for (const Line &l : lines)
            refund->addItem(itemOf(l));
        store.addDocument(refund);
        ++number;
    }
    DocQueryController query;
    query.setReportsPath(dir.file(QStringLiteral("other")));
    ReturnedGoods returned;
    QString error;
    ASSERT_TRUE(returned.collect(query, store, kSaleId, &error)) << error.toStdString();

    QVector<DocReceiptItem> sale;
    for (const Line &l : c.sale)
        sale.append(itemOf(l));
    QVector<CashQuantity> expected;
    for (int q : c.returned)
        expected.append(CashQuantity(q));
    EXPECT_EQ(returned.perLine(sale, c.format), expected) << c.name;
}

const Case kCases[] = {
    // Two prices: the dearer line refunded stays refunded, either way round.
    {"dearer line last", 0, {{1000, 1000, 0}, {10000, 1000, 0}}, {{{10000, 1000, 0}}}, {0, 1000}},
    {"dearer line first", 0, {{10000, 1000, 0}, {1000, 1000, 0}}, {{{10000, 1000, 0}}}, {1000, 0}},
    {"both lines, one refund each", 0, {{1000, 1000, 0}, {10000, 1000, 0}},
     {{{10000, 1000, 0}}, {{1000, 1000, 0}}}, {1000, 1000}},
    // A price chosen per line, one of them twice: the line of the refunded
    // quantity, the last first, as the scan takes it.
    {"price choice", 0, {{5000, 2000, 0}, {6000, 1000, 0}, {5000, 1000, 0}},
     {{{5000, 1000, 0}}, {{6000, 1000, 0}}}, {0, 1000, 1000}},
    {"price choice, more than a line holds", 0, {{5000, 2000, 0}, {6000, 1000, 0}, {5000, 1000, 0}},
     {{{5000, 3000, 0}}}, {2000, 0, 1000}},
    // A line discount: the discounted line is returned at its net price
    // where the document says so (format 1); at the price (format 0) the
    // two lines are alike and the last goes first.
    {"line discount, net prices", 1, {{10000, 1000, 1000}, {10000, 1000, 0}}, {{{9000, 1000, 0}}}, {1000, 0}},
    {"line discount, the undiscounted line", 1, {{10000, 1000, 0}, {10000, 1000, 1000}}, {{{10000, 1000, 0}}},
     {1000, 0}},
    {"line discount, prices alike", 0, {{10000, 1000, 1000}, {10000, 1000, 0}}, {{{10000, 1000, 0}}}, {0, 1000}},
    // Parts of one line.
    {"two parts of one line", 0, {{1000, 3000, 0}}, {{{1000, 1000, 0}}, {{1000, 1000, 0}}}, {2000}},
    // A refund at a price no line has still counts against the good.
    {"no line of its price", 0, {{1000, 1000, 0}, {10000, 1000, 0}}, {{{7700, 1000, 0}}}, {0, 1000}},
};

INSTANTIATE_TEST_SUITE_P(Lines, ReturnedGoodsTest, ::testing::ValuesIn(kCases));

} // namespace

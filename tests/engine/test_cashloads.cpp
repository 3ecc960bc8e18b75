// Receipts rebuilt from a stored document: full and partial returns,
// correction receipts and copies, and the refund payment of a sale return.

#include "shtrihenginefixture.h"

#include "core/cashcontroller.h"
#include "receipt/receiptcodes.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/receiptdocument.h"

namespace {

// One line of the stored sale. Prices are in hundredths and quantities in thousandths: 8990 is
// 89.90 and 2000 is two pieces.
struct StoredLine
{
    QString key;
    QString barcode;
    int price;
    int priceDiscounted;
    int quantity;
    bool adjust;
    bool adjusted;
    QString productMark;
};

// Puts a stored document straight into the document query and then triggers the load slot, so the
// tests cover what happens from the loaded document to the receipt, without a search.
class LoadsTest : public ShtrihEngineFixture
{
protected:
    // A stored sale: milk, an unknown good, a corrected line and a marked line;
    // paid 300.00 in cash with a discount of 20.00 from a sub-total of 320.00.
    ReceiptDocument *storedSale(int format) const
    {
        auto *document = new ReceiptDocument(QStringLiteral("261227"), 1, 7, 12, 30, QStringLiteral("guid-7"),
                                             ReportSystem::DK_SALE, QStringLiteral("00000000000000000001"),
                                             QDateTime(QDate(2026, 12, 27), QTime(10, 0)), QStringLiteral("1.0"));
        document->format.setValue(format);
        // The first line is the one whose two prices differ, 89.90 and 80.00, which lets a test
        // tell which of them was taken. The third has the adjust flag set, and the last carries a
        // product mark.
        const StoredLine lines[] = {
            {QStringLiteral("1001"), milkBarcode(), 8990, 8000, 2000, false, false, QString()},
            {QStringLiteral("9999"), QString(), 5000, 5000, 1000, false, false, QString()},
            {QStringLiteral("3003"), QString(), 5000, 5000, 1000, true, false, QString()},
            {QStringLiteral("1001"), QString(), 8990, 8990, 1000, false, false, QStringLiteral("010460123456789021ABC")},
        };
        for (const StoredLine &l : lines) {
            document->addItem(DocReceiptItem(QDateTime::currentDateTime(), l.key, l.barcode, CashCurrency(l.price),
                                             CashCurrency(l.priceDiscounted), CashQuantity(l.quantity), CashCurrency(),
                                             CashCurrency(), PerCent(2000), CashCurrency(), CashCurrency(),
                                             CashCurrency(), QStringLiteral("Товар ") + l.key, l.adjust, l.adjusted,
                                             QString(), QString(), QString(), CashCurrency(), CashCurrency(),
                                             CashCurrency(), l.productMark));
        }
        document->setSubTotal(CashCurrency(32000));
        document->setDiscountTotal(CashCurrency(2000));
        document->addPayment(QStringLiteral("Наличными"), CashCurrency(30000), 0, QString(), QString(), QString(),
                             QString());
        return document;
    }
    // The operation decides what becomes of the document: 0 is a copy, 1 a full return, 2 a
    // partial return and 4 a correction receipt. settle() lets the work started by the slot finish
    // before the caller looks at the receipt.
    void load(int operation, int format = 1)
    {
        cash->docQuery().setLoadedDocument(storedSale(format));
        cash->slotLoadDocument(DocFacility::DocOperation(operation));
        settle();
    }
    // Raw quantities in receipt order, in thousandths, so that a whole receipt can be compared in
    // one check.
    QList<int> quantities()
    {
        QList<int> out;
        for (const ReceiptItem &item : receipt().items())
            out << int(item.quantity.value());
        return out;
    }
};

TEST_F(LoadsTest, AReturnByReceiptCopiesTheLinesThatWereSold)
{
    struct Case
    {
        int operation;
        int receiptType;
        QList<int> quantities;
    };
    // The corrected line is left out; the marked line comes with quantity 0.
    const Case cases[] = {{1, RT_FULL_RETURN, {2000, 1000, 0}}, {2, RT_PARTIAL_RETURN, {0, 0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        // Empties what the previous round loaded; otherwise the second return would meet the lines
        // of the first.
        receipt().reset();
        load(c.operation);
        EXPECT_EQ(quantities(), c.quantities);
        EXPECT_EQ(receipt().receiptType(), c.receiptType);
        // Three of the four stored lines count as sold in both kinds of return. A partial return
        // starts with all its quantities at 0 but still keeps these source lines.
        EXPECT_EQ(receipt().refundSourceLines().size(), 3);
        // Made of the values given to the document: 261227, then 1 padded to 01 and 7 padded to
        // 0007.
        EXPECT_EQ(receipt().sourceDocumentId(), QStringLiteral("261227010007"));
        EXPECT_TRUE(cash->saleReturnMode());
        // The load uses the document up: none is left behind for a second load.
        EXPECT_FALSE(cash->docQuery().hasLoadedDocument());
        // 9999 is not in the catalogue and still gets its line, so a good deleted since the sale
        // can be returned.
        EXPECT_EQ(itemCodes(), QStringList({QStringLiteral("1001"), QStringLiteral("9999"), QStringLiteral("1001")}));
    }
}

TEST_F(LoadsTest, TheStoredFormatDecidesWhichPriceALineTakes)
{
    // Format 1 takes the discounted price of the first line, 80.00; format 0, loaded below, takes
    // the plain price of 89.90.
    load(1, 1);
    // first() must not be called on an empty list, so a load that brought no lines has to end the
    // test here.
    ASSERT_GE(receipt().items().size(), 1);
    EXPECT_EQ(receipt().items().first().goods.price, CashCurrency(8000));
    receipt().reset();
    load(1, 0);
    ASSERT_GE(receipt().items().size(), 1);
    EXPECT_EQ(receipt().items().first().goods.price, CashCurrency(8990));
}

TEST_F(LoadsTest, ACorrectionReceiptTakesEveryLineAndTheCashPaid)
{
    load(4);
    EXPECT_EQ(receipt().receiptType(), RT_INCOME_CORRECTION);
    EXPECT_EQ(receipt().itemCount(), 4) << "corrected lines too";
    // The reason date is the day of the stored sale, not the day of the correction.
    EXPECT_EQ(receipt().correctionReasonDate(), QDate(2026, 12, 27));
    // The fiscal sign has to be set before the confirmation, because the message built there shows
    // it. The payment type in that message comes from the cash payment in the stored document.
    cash->setCorrectionParams(QStringLiteral("1234567890"));
    cash->confirmCorrectionCheque();
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.last().title, QStringLiteral("Чек коррекции"));
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Тип оплаты: Наличные")));
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Фискальный признак: 1234567890")));
}

TEST_F(LoadsTest, ACopyPrintsAndLeavesTheReceiptEmpty)
{
    // The simulator's list keeps growing through the test, so the copy is recognised by comparison
    // with the count taken before it.
    const int lines = sim.printedLines().size();
    load(0);
    // Printing goes on after load() returns; the lines may be counted only when the printer has
    // finished.
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_GT(sim.printedLines().size(), lines);
    EXPECT_FALSE(cash->docQuery().hasLoadedDocument());
}

TEST_F(LoadsTest, ARefundToANonCashTypeWithoutTerminalTakesTheWholeTotal)
{
    load(1);
    window->calls.clear();
    // Type 1 is not cash. The recorded call has the form total, text, type, and its final 1 is the
    // type passed here; the amount is the whole receipt total.
    cash->chooseRefundPayment(1);
    EXPECT_TRUE(window->calls.contains(QStringLiteral("refundChoice:%1|Для печати чека возврата продажи нажмите ИТОГ|1")
                                           .arg(receipt().receiptTotal(0).toString())))
        << window->calls.join(' ').toStdString();
    EXPECT_EQ(window->events.last(), CashController::CE_REFUND_CARD_FINISHED);
}

TEST_F(LoadsTest, ACashRefundReadsTheDrawerAndWarnsWhenItIsShort)
{
    load(1);
    window->calls.clear();
    cash->queryPrinterStatus();
    ASSERT_TRUE(printerIdle());
    // Only starts the close of the return: the printer has to become idle and the pending events
    // have to run before the window gets the refund choice checked below.
    ASSERT_TRUE(cash->prepareSaleRetClose());
    ASSERT_TRUE(printerIdle());
    settle();
    // The text holds %1 twice and one arg() call fills both places, so the total appears as the
    // amount and again inside the warning. The final 0 marks cash.
    const QString total = receipt().receiptTotal(0).toString();
    EXPECT_TRUE(window->calls.contains(
        QStringLiteral("refundChoice:%1|Для покрытия суммы чека (%1) в кассе не хватает наличности. Текущая "
                       "наличность в кассе 0.00|0")
            .arg(total)))
        << window->calls.join(' ').toStdString();
    EXPECT_EQ(window->events.last(), CashController::CE_REFUND_CASH_CHOSEN);
}

} // namespace

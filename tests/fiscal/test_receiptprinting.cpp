/*
 * Registers goods, prints through the receipt and compares the printer commands that were queued,
 * mostly as whole sequences in which order matters as much as content. The helpers build the
 * opening and the closing that fiscal documents share, so a change in the common layout is made
 * there once. Other tests make the fake device refuse a command, or restore a second receipt from
 * the state file, to check that a close is queued whole or not at all and that a closed receipt
 * does not come back as open. The close record on disk links these: it passes from handed to the
 * printer, through booked, to done. clearTasks() separates two printouts within one test.
 */
#include "receiptprintfixture.h"

#include "support/logcapture.h"
#include "core/basestoring.h"
#include "receipt/closedreceiptrecord.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The fiscal document's opening as the fixture's receipt prints it.
QStringList saleHead(const QString &openDocument = QStringLiteral("openDocument(0,007 Иванова)"),
                     bool withDocumentId = true)
{
    // The document id in the barcode is the shift, the cash number in two digits and the document
    // number in four: 261227, 01 and 0012. The line above it shows the document number in six
    // digits.
    QStringList out{"wait4finishPrinting()", "printCliche()", openDocument,
                    "printLine_(---------------------------1.2.3)", "printLine_(Касса:  1)",
                    "printLine_(Смена: 261227)", "printLine_(Чек №: 000012)", "printLine_(Кассир: Иванова)"};
    // Refunds pass false: their heading carries no id barcode.
    if (withDocumentId)
        out << "printBarcode(261227010012)";
    out << "printLine_(--------------------------------)";
    return out;
}

QStringList fiscalEnd(const QString &total, int type, const QString &payments)
{
    // The total is what is owed and the payments are what was handed over, so the two differ when
    // change is given: 196.00 against 200.00 in the first test. The type is 0 for a sale and 1 for
    // a refund, although a refund opens its document with 2.
    return {QStringLiteral("testReceiptTotal(%1,%2)").arg(total).arg(type),
            QStringLiteral("getFiscalReceiptNumber(%1)").arg(type),
            QStringLiteral("endFiscalDocument(%1,,)").arg(payments), "closeDocument(true)", "cutReceipt()"};
}

// 10 % in hundredths of a percent.
const qint32 Vat10 = 1000;

} // namespace

TEST_F(ReceiptPrintTest, SaleGoldenSequenceAndCloseRecord)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000));
    // The two flags show up separately in the item command: without VAT the fourth argument is 4
    // instead of 2, and weight goods have 1 instead of 0 after the empty mark. The sum is 2 *
    // 35.50 + 1.250 * 100.00 = 196.00.
    ASSERT_TRUE(reg(goods("2002", "Сыр весовой", 10000, GoodsRecord::WeightGoods | GoodsRecord::NoVat), 1250));
    ASSERT_TRUE(receipt.closeCheque(cash(20000), &front, QStringList(), false));

    QStringList expected{"resetPrinter()", "openDrawer(0)"};
    expected << saleHead();
    expected << "printRecItem(Молоко,35.50,2.000,2,1,1,,0,0,)"
             << "printRecItem(Сыр весовой,100.00,1.250,4,1,1,,1,0,)"
             << "printLine_(ПОДЫТОГ                  =196.00)";
    expected << fiscalEnd("196.00", 0, "200.00,0.00,0.00,0.00,0.00") << "setDocumentPrintOn()";
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(front.progressEnabled);
    EXPECT_TRUE(receipt.isPrintingStarted());
    EXPECT_EQ(receipt.enteredPayments(), cash(20000));

    // The record of the close is on disk, apart from the state file.
    ClosedReceiptRecord onDisk;
    // A separate object on the same folder reads what was really written, not what the receipt
    // holds in memory.
    onDisk.setFolder(stateDir.path() + QStringLiteral("/cheque"));
    ASSERT_TRUE(onDisk.hasEntry());
    const ClosedReceiptRecord::Entry e = onDisk.entry();
    EXPECT_EQ(e.receiptUuid, receipt.receiptUuid());
    EXPECT_EQ(e.documentId, QStringLiteral("261227010012"));
    EXPECT_EQ(e.documentNumber, 12);
    EXPECT_EQ(e.receiptType, 0);
    // The device's counter as it stood at the close. The correction report further down prints 18,
    // one more, as the number of the document.
    EXPECT_EQ(e.deviceDocumentCounter, 17);
    EXPECT_EQ(e.stage, int(ClosedReceiptRecord::HandedToPrinter));

    // The engine books it, then resets the receipt: the record keeps the
    // closed receipt's id, marked done.
    const QString closedUuid = receipt.receiptUuid();
    ASSERT_TRUE(receipt.closeRecord().advance(ClosedReceiptRecord::Booked));
    receipt.reset();
    // The second object must read the file again to see the stages written since.
    onDisk.load();
    EXPECT_EQ(onDisk.entry().receiptUuid, closedUuid);
    EXPECT_EQ(onDisk.entry().stage, int(ClosedReceiptRecord::Done));
    // The reset also ends the printing state, which would otherwise refuse the next close.
    EXPECT_FALSE(receipt.isPrintingStarted());
}

TEST_F(ReceiptPrintTest, RefundGoldenSequence)
{
    // The last argument is the kind of registration: 0 sells, 1 corrects a sale, 2 returns and 3
    // corrects a return.
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000, 2));
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));

    QStringList expected{"resetPrinter()", "openDrawer(0)"};
    expected << saleHead("openDocument(2,007 Иванова)", false);
    // The refund command has fewer arguments than the item command of a sale, so the two expected
    // texts cannot be made from each other by changing the name.
    expected << "printRecRefund(Молоко,35.50,1.000,2,1,1,,0)" << "printLine_(ПОДЫТОГ                   =35.50)";
    expected << fiscalEnd("35.50", 1, "35.50,0.00,0.00,0.00,0.00") << "setDocumentPrintOn()";
    EXPECT_EQ(commands(), expected);
}

TEST_F(ReceiptPrintTest, MixedPaymentClosesWithTheApprovedSet)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000));
    PaymentSet approved;
    approved.setAmount(0, CashCurrency(2000));
    approved.setAmount(1, CashCurrency(5100));
    // 20.00 in cash and 51.00 by card make the 71.00 due. The approved set must be in place before
    // the close, which then prints it and keeps it as the entered payments.
    ASSERT_TRUE(receipt.setApproved(approved));
    receipt.setCheckOption(8, 1); // CASH/OpenDrawerOnCardPayment
    // The payment screen's amounts give way to what the terminal approved.
    ASSERT_TRUE(receipt.closeCheque(cash(9999), &front, QStringList(), false));

    QStringList expected{"resetPrinter()", "openDrawer(0)"};
    expected << saleHead();
    expected << "printRecItem(Молоко,35.50,2.000,2,1,1,,0,0,)" << "printLine_(ПОДЫТОГ                   =71.00)";
    // The first openDrawer(0) belongs to the cash part. The option for card payments adds the
    // second one, after the cut.
    expected << fiscalEnd("71.00", 0, "20.00,51.00,0.00,0.00,0.00") << "openDrawer(0)" << "setDocumentPrintOn()";
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(receipt.enteredPayments(), approved);
}

TEST_F(ReceiptPrintTest, CardOnlyReceiptOpensNoDrawer)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    PaymentSet card;
    card.setAmount(1, CashCurrency(3550));
    ASSERT_TRUE(receipt.setApproved(card));
    ASSERT_TRUE(receipt.closeCheque(card, &front, QStringList(), false));
    // The drawer option for card payments is not set here; with no cash in the payment nothing
    // opens the drawer.
    EXPECT_FALSE(commands().contains(QStringLiteral("openDrawer(0)")));
}

TEST_F(ReceiptPrintTest, MarkedGoodsOnAnAtolPrinterAreCheckedBeforeTheDocument)
{
    driverType = FPT_ATOL;
    front.init(QStringLiteral("SHTRIHM"), QStringLiteral("MODEL"), QStringLiteral("/dev/ttyS0"), 115200, false,
               printerDir.path());
    front.setMaxLineWidth(32);
    // With a document reported as open, a void is expected before each mark check, after the shift
    // has been opened.
    fake->documentOpen = true;
    ASSERT_TRUE(reg(goods("3003", "Сигареты", 15000, 0, Vat10), 1000, 0, "0104600000000001215abc"));
    ASSERT_TRUE(reg(goods("3003", "Сигареты", 15000, 0, Vat10), 1000, 0, "0104600000000002215def"));
    ASSERT_TRUE(receipt.closeCheque(cash(30000), &front, QStringList(), false));

    // Each mark is checked by the device before the fiscal document opens.
    QStringList expected{"resetPrinter()", "openDrawer(0)", "wait4finishPrinting()", "printCliche()",
                         "openShift()", "printRecVoid()",
                         "checkProductMark(0104600000000001215abc,007 Иванова,0,1000)",
                         "openShift()", "printRecVoid()",
                         "checkProductMark(0104600000000002215def,007 Иванова,0,1000)"};
    // The first two commands of the usual opening, the wait and the heading, already stand before
    // the mark checks, so they are skipped here.
    expected << saleHead().mid(2);
    // The same goods registered twice stay two lines of 1.000, because each carries its own mark.
    expected << "printRecItem(Сигареты,150.00,1.000,2,1,1,0104600000000001215abc,0,0,)"
             << "printRecItem(Сигареты,150.00,1.000,2,1,1,0104600000000002215def,0,0,)"
             << "printLine_(ПОДЫТОГ                  =300.00)";
    expected << fiscalEnd("300.00", 0, "300.00,0.00,0.00,0.00,0.00") << "setDocumentPrintOn()";
    EXPECT_EQ(commands(), expected);
}

TEST_F(ReceiptPrintTest, CorrectionInARefundPrintsOnlyWhatIsStillReturned)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 3000, 2));
    // Three returned less one corrected leaves 2.000, printed as a single refund line: 2 * 35.50 =
    // 71.00.
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000, 3));
    ASSERT_TRUE(receipt.closeCheque(cash(7100), &front, QStringList(), false));

    QStringList expected{"resetPrinter()", "openDrawer(0)"};
    expected << saleHead("openDocument(2,007 Иванова)", false);
    expected << "printRecRefund(Молоко,35.50,2.000,2,1,1,,0)" << "printLine_(ПОДЫТОГ                   =71.00)";
    expected << fiscalEnd("71.00", 1, "71.00,0.00,0.00,0.00,0.00") << "setDocumentPrintOn()";
    EXPECT_EQ(commands(), expected);
}

TEST_F(ReceiptPrintTest, SaleWithACorrectionIsFollowedByTheCorrectionReport)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 3000));
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000, 1));
    ASSERT_TRUE(reg(goods("2002", "Сыр", 10000, GoodsRecord::WeightGoods, Vat10), 1000));
    ASSERT_TRUE(reg(goods("2002", "Сыр", 10000, GoodsRecord::WeightGoods, Vat10), 250, 0));
    ASSERT_TRUE(reg(goods("2002", "Сыр", 10000, GoodsRecord::WeightGoods, Vat10), 250, 1));
    // What stays sold is 2 * 35.50 + 1.000 * 100.00 = 171.00, since the extra 0.250 of cheese is
    // registered and then taken back.
    ASSERT_TRUE(receipt.closeCheque(cash(17100), &front, QStringList(), false));

    QStringList all = commands();
    // The fiscal document ends with the last setDocumentPrintOn(), so the report starts right
    // after it. If the command is missing, -1 + 1 gives 0 and the assertion below stops the test.
    const int report = all.lastIndexOf(QStringLiteral("setDocumentPrintOn()")) + 1;
    ASSERT_GT(report, 0);
    QStringList tail = all.mid(report);
    // Guards the access to entry 10, the line with the time.
    ASSERT_GT(tail.size(), 10);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^printLine_\\(Время: \\d\\d:\\d\\d:\\d\\d   \\d\\d\\.\\d\\d\\.\\d{4}\\)$"))
                    .match(tail.at(10))
                    .hasMatch())
        << tail.at(10);
    // The clock makes this line different at each run. Its form has been checked above, so a fixed
    // text takes its place and the rest can be compared as a whole.
    tail[10] = QStringLiteral("(time)");
    // The report lists the corrected amounts, not the sold ones: 35.50 + 0.250 * 100.00 = 60.50. A
    // quantity of one piece prints the sum alone, while the weight line shows quantity and price.
    EXPECT_EQ(tail, QStringList({"wait4finishPrinting()",
                                 "printCliche()",
                                 "openDocument(-1,)",
                                 "feedPaper(2,2)",
                                 "printLine_(      ОТЧЕТ ПО КОРРЕКЦИЯМ)",
                                 "printLine_(---------------------------1.2.3)",
                                 "printLine_(Касса:  1)",
                                 "printLine_(Смена: 261227)",
                                 "printLine_(Чек №: 000012)",
                                 "printLine_(Кассир: Иванова)",
                                 "(time)",
                                 "printLine_(Номер документа на ФР: 18)",
                                 "printLine_(--------------------------------)",
                                 "feedPaper(1,2)",
                                 "printLine_(  1001 Молоко)",
                                 "printLine_(                          =35.50)",
                                 "printLine_(Ставка НДС 10%)",
                                 "printLine_(  2002 Сыр)",
                                 "printLine_(           0.250 X 100.00 =25.00)",
                                 "printLine_(Ставка НДС 10%)",
                                 "feedPaper(1,2)",
                                 "printLine_(ИТОГО НА СУММУ            =60.50)",
                                 "feedPaper(3,2)",
                                 "closeDocument(true)",
                                 "cutReceipt()"}));
}

TEST_F(ReceiptPrintTest, CancelGoldenSequence)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000));
    ASSERT_TRUE(receipt.cancelCheque(&front));

    // A cancel prints the heading and the goods like a sale, but it opens no drawer and sends no
    // total check or payments. The document ends in a void instead of a fiscal close.
    QStringList expected{"resetPrinter()"};
    expected << saleHead();
    expected << "printRecItem(Молоко,35.50,2.000,2,1,1,,0,0,)" << "printLine_(ПОДЫТОГ                   =71.00)"
             << "getFiscalReceiptNumber(0)" << "printRecVoid()" << "cutReceipt()";
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(receipt.isPrintingStarted());
    EXPECT_TRUE(front.progressEnabled);
    // A cancel is no close: no record is left for it.
    EXPECT_FALSE(QFile::exists(receipt.closeRecord().path()));
}

TEST_F(ReceiptPrintTest, GoodsReceiptAndCopyGoldenSequences)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000));
    ASSERT_TRUE(reg(goods("2002", "Сыр", 10000, GoodsRecord::WeightGoods, Vat10), 1250));
    // Filled by hand: heading and totals come from the arguments, and only the goods lines come
    // from the receipt. That is how the copy below can show a discount the receipt does not have.
    GoodsChequeHeader h;
    h.shiftId = QStringLiteral("261227");
    h.cashNumber = 1;
    h.documentNumber = 12;
    h.cashierName = QStringLiteral("Иванова");
    h.title = QStringLiteral("ПРОДАЖА");
    h.dateTime = QDateTime(QDate(2026, 12, 27), QTime(14, 5));
    h.deviceDocumentNumber = 18;
    const QStringList items{"printLine_(  1001 Молоко)", "printLine_(                2 X 35.50 =71.00)",
                            "printLine_(Ставка НДС 10%)", "printLine_(  2002 Сыр)",
                            "printLine_(          1.250 X 100.00 =125.00)", "printLine_(Ставка НДС 10%)",
                            "printLine_(ПОДЫТОГ                  =196.00)"};

    // The empty second text is not skipped: it prints as the blank line after the first.
    ASSERT_TRUE(receipt.printGoodsCheque(h, GoodsChequeTotals(CashCurrency(19600), CashCurrency(0), CashCurrency(0)),
                                         &front, QStringList{"ООО Ромашка", ""}));
    QStringList goodsCheque{"wait4finishPrinting()",
                            "printCliche()",
                            "openDocument(-1,)",
                            "feedPaper(2,2)",
                            "printLine_(          ТОВАРНЫЙ ЧЕК)",
                            "printLine_(27.12.26 14:05     №261227010012)",
                            "printLine_(ИНН: 007701234567)",
                            "printLine_(ООО Ромашка)",
                            "printLine_()",
                            "feedPaper(1,2)",
                            "printLine_(Наименование  Кол-во  Цена  Сумма)"};
    goodsCheque << items;
    // Bold lines are laid out for 16 characters, half the usual 32: four letters, five spaces and
    // seven characters for the sum.
    goodsCheque << QStringList{"feedPaper(1,2)",
                               "feedPaper(1,2)",
                               "printBoldLine_(ИТОГ     =196.00)",
                               "printLine_(Отпустил:)",
                               "printLine_(Кассир                   Иванова)",
                               "printLine_(--------------------------------)",
                               "printLine_(            ПОДПИСЬ)",
                               "feedPaper(2,2)",
                               "printLine_(                   М. П.)",
                               "feedPaper(3,2)",
                               "closeDocument(true)",
                               "cutReceipt()"};
    EXPECT_EQ(commands(), goodsCheque);

    front.clearTasks();
    // The amounts are the sum, the discount and the rounding. 196.00 - 6.00 = 190.00 is due and
    // 100.00 + 100.00 was paid, so the copy must work out 10.00 in change.
    const GoodsChequeTotals paid(CashCurrency(19600), CashCurrency(600), CashCurrency(0),
                                 {qMakePair(10000, QStringLiteral("Наличные")), qMakePair(10000, QStringLiteral("Карта"))});
    ASSERT_TRUE(receipt.printChequeCopy(h, paid, &front));
    QStringList copy{"wait4finishPrinting()",
                     "printCliche()",
                     "openDocument(-1,)",
                     "printLine_(     НЕФИСКАЛЬНЫЙ ДОКУМЕНТ)",
                     "feedPaper(1,2)",
                     "printLine_(           КОПИЯ ЧЕКА)",
                     "feedPaper(1,2)",
                     "printLine_(---------------------------1.2.3)",
                     "printLine_(Касса:  1)",
                     "printLine_(Смена: 261227)",
                     "printLine_(Чек №: 000012)",
                     "printLine_(Кассир: Иванова)",
                     "printLine_(Номер документа на ФР: 18)",
                     "printLine_(--------------------------------)",
                     "feedPaper(1,2)",
                     "printLine_(27.12.26 14:05)",
                     "printLine_(ПРОДАЖА)"};
    copy << items;
    copy << QStringList{"feedPaper(1,2)",
                        "printLine_(СКИДКА                     =6.00)",
                        "feedPaper(1,2)",
                        "printBoldLine_(ИТОГ     =190.00)",
                        "printLine_( Наличные                =100.00)",
                        "printLine_( Карта                   =100.00)",
                        "printLine_(СДАЧА                     =10.00)",
                        "feedPaper(3,2)",
                        "closeDocument(true)",
                        "cutReceipt()"};
    EXPECT_EQ(commands(), copy);

    // With CHEQUE/PrintRecCopyBarcode the copy carries the id built from its header.
    front.clearTasks();
    receipt.setPrintRecCopyBarcode(true);
    // Five digits do not fit the four in the id, so only the last four go in: 10012 gives the same
    // barcode as 12 would.
    h.documentNumber = 10012;
    ASSERT_TRUE(receipt.printChequeCopy(h, paid, &front));
    EXPECT_TRUE(commands().contains(QStringLiteral("printBarcode(261227010012)")));
}

TEST_F(ReceiptPrintTest, CopyListsCorrectionsOnlyWhenAsked)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000));
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000, 1));
    receipt.setCheckOption(9, 1); // CHEQUE/PrintCorrectedItemsInCopy on
    ASSERT_TRUE(receipt.printItemLines(&front, true));
    EXPECT_EQ(commands().filter(QStringLiteral("СТОРНО")).size(), 1);
    // With the option on, the sold lines and the correction are all listed with their quantity and
    // price. With it off, one line remains for what is still sold: 2 - 1 = 1.
    EXPECT_EQ(commands().filter(QStringLiteral("X 35.50")).size(), 3);

    front.clearTasks();
    receipt.setCheckOption(9, 0);
    ASSERT_TRUE(receipt.printItemLines(&front, true));
    EXPECT_EQ(commands().filter(QStringLiteral("СТОРНО")).size(), 0);
    EXPECT_EQ(commands().filter(QStringLiteral("X 35.50")), QStringList({"printLine_(                1 X 35.50 =35.50)"}));
}

// One heading: the printer and document it is printed for, and the lines expected between the
// version line and the separator.
struct HeaderCase
{
    int width;
    unsigned documentNumber;
    bool copyMode;
    // 0 means no device number, and then no line for it.
    int deviceNumber;
    int receiptType;
    // Leaves out the line with the document id.
    bool suppress;
    QStringList lines;
};

class HeaderLayout : public ReceiptPrintTest, public ::testing::WithParamInterface<HeaderCase>
{
};

TEST_P(HeaderLayout, PrintsTheExpectedLines)
{
    const HeaderCase c = GetParam();
    front.setMaxLineWidth(c.width);
    receipt.setReceiptType(c.receiptType);
    // In these cases the id is expected as a text line, where the receipts above have a barcode.
    receipt.setHeaderOptions(false, false);
    ASSERT_TRUE(receipt.internalPrintChequeHeader(QStringLiteral("261227"), 1, c.documentNumber, QStringLiteral("Иванова"),
                                                  &front, c.suppress, c.deviceNumber, c.copyMode, false));
    QStringList lines = commands();
    // Both ends are cut off by position, so the heading must keep the version line first and the
    // separator last.
    lines.removeFirst(); // version line
    lines.removeLast();  // separator
    EXPECT_EQ(lines, c.lines);
}

// Cash, shift and number joined with three spaces take 9 + 3 + 13 + 3 + 13 = 41 characters: one
// line at a width of 42, three lines at 32. Type 1 has no id line, nor has a suppressed one.
// Number 10012 prints as 010012 in the heading but goes into the id as 0012.
INSTANTIATE_TEST_SUITE_P(
    Receipt, HeaderLayout,
    ::testing::Values(
        HeaderCase{32, 12, false, 0, 0, false,
                   {"printLine_(Касса:  1)", "printLine_(Смена: 261227)", "printLine_(Чек №: 000012)",
                    "printLine_(Кассир: Иванова)", "printLine_(Чек: 261227010012)"}},
        HeaderCase{42, 12, false, 0, 0, false,
                   {"printLine_(Касса:  1   Смена: 261227   Чек №: 000012)", "printLine_(Кассир: Иванова)",
                    "printLine_(Чек: 261227010012)"}},
        HeaderCase{42, 12, false, 0, 1, false,
                   {"printLine_(Касса:  1   Смена: 261227   Чек №: 000012)", "printLine_(Кассир: Иванова)"}},
        HeaderCase{42, 12, false, 0, 0, true,
                   {"printLine_(Касса:  1   Смена: 261227   Чек №: 000012)", "printLine_(Кассир: Иванова)"}},
        HeaderCase{42, 10012, true, 0, 0, false,
                   {"printLine_(Касса:  1   Смена: 261227   Чек №: 010012)", "printLine_(Кассир: Иванова)",
                    "printLine_(Чек: 261227010012)"}},
        HeaderCase{42, 12, true, 345, 0, true,
                   {"printLine_(Касса:  1   Смена: 261227   Чек №: 000012)", "printLine_(Кассир: Иванова)",
                    "printLine_(Номер документа на ФР: 345)"}}),
    [](const ::testing::TestParamInfo<HeaderCase> &info) {
        // GoogleTest needs unique names of letters, digits and underscores. Fields at zero or
        // false add nothing, giving names such as Width42CopyDevice345Suppressed. The document
        // number is not part of the name, so two cases that differ only in that would clash.
        const HeaderCase &c = info.param;
        std::string name = "Width" + std::to_string(c.width);
        if (c.receiptType)
            name += "Type" + std::to_string(c.receiptType);
        if (c.copyMode)
            name += "Copy";
        if (c.deviceNumber)
            name += "Device" + std::to_string(c.deviceNumber);
        if (c.suppress)
            name += "Suppressed";
        return name;
    });

TEST_F(ReceiptPrintTest, QueuingFailureDropsTheJobAndLeavesNoRecord)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // This command comes near the end of the document, so most of the receipt is already queued
    // when it is refused. All of that has to go, or the printer would start a document that has no
    // close.
    fake->refused.insert(QStringLiteral("endFiscalDocument"));
    EXPECT_FALSE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(front.progressEnabled);
    EXPECT_FALSE(receipt.isPrintingStarted());
    EXPECT_FALSE(QFile::exists(receipt.closeRecord().path()));

    // The receipt stays open and can be closed once the printer can queue.
    fake->refused.clear();
    EXPECT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    EXPECT_TRUE(QFile::exists(receipt.closeRecord().path()));
}

TEST_F(ReceiptPrintTest, CancelThatCannotBeQueuedLeavesAnEmptyQueue)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // The void comes after the heading and the goods, so the failure again finds a queue that is
    // partly filled.
    fake->refused.insert(QStringLiteral("printRecVoid"));
    EXPECT_FALSE(receipt.cancelCheque(&front));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(receipt.isPrintingStarted());
    fake->refused.clear();
    EXPECT_TRUE(receipt.cancelCheque(&front));
}

TEST_F(ReceiptPrintTest, AnItemLineThatCannotBeQueuedFailsTheClose)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // Refuses a command from the middle of the document. The result of each goods line has to
    // reach closeCheque, not just that of the final command.
    fake->refused.insert(QStringLiteral("printRecItem"));
    EXPECT_FALSE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    EXPECT_EQ(front.taskCount(), 0);
}

TEST_F(ReceiptPrintTest, AServicePaymentLineThatCannotBeQueuedFailsTheClose)
{
    // Seven lines in one name: the first becomes the goods name on the device, and the last, with
    // the account, is printed as plain text.
    GoodsRecord service = goods("arifmetika", "Оплата связи\n2\n3\n4\n5\n6\nЛицевой счёт 42", 50000);
    ASSERT_TRUE(reg(service, 1000));
    // The code sends the goods to section 2, which is also the fifth argument of the item command
    // below. Ordinary goods have 1 there.
    ASSERT_EQ(receipt.itemAt(0).section, 2);
    ASSERT_TRUE(receipt.closeCheque(cash(50000), &front, QStringList(), false));
    const QStringList all = commands();
    EXPECT_TRUE(all.contains(QStringLiteral("printRecItem(Оплата связи,500.00,1.000,4,2,4,,0,0,)")));
    EXPECT_TRUE(all.contains(QStringLiteral("printLine_(Лицевой счёт 42)")));
    EXPECT_TRUE(all.contains(QStringLiteral("printLine_(ПОДЫТОГ ПО УСЛУГАМ       =500.00)")));

    // The first close went through, so the job has to be ended before a second close can get as
    // far as the refused command. Otherwise it would fail for the wrong reason.
    receipt.reloadFormatterScript();
    front.clearTasks();
    fake->refused.insert(QStringLiteral("printRecItem"));
    EXPECT_FALSE(receipt.closeCheque(cash(50000), &front, QStringList(), false));
    EXPECT_EQ(front.taskCount(), 0);
}

TEST_F(ReceiptPrintTest, AServicePaymentsReturnLineIsARefundOnTheDevice)
{
    GoodsRecord service = goods("arifmetika", "Оплата связи\n2\n3\n4\n5\n6\nЛицевой счёт 42", 50000);
    ASSERT_TRUE(reg(service, 1000, 2));
    ASSERT_TRUE(receipt.closeCheque(cash(50000), &front, QStringList(), false));
    const QStringList all = commands();
    EXPECT_TRUE(all.contains(QStringLiteral("openDocument(2,007 Иванова)"))) << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("printRecRefund(Оплата связи,500.00,1.000,4,2,4,,0)")))
        << all.join('\n').toStdString();
    // The opening bracket belongs to the search text: without it, printRecItemVoid would match as
    // well.
    EXPECT_TRUE(all.filter(QStringLiteral("printRecItem(")).isEmpty()) << "the payment is paid out, not sold";
}

TEST_F(ReceiptPrintTest, ShortPaymentAndSecondCloseAreRefused)
{
    LogCapture log;
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // One kopeck short is enough to refuse, and it happens before anything is queued. The rounding
    // amount counts towards the payment, which is why the log line names it.
    EXPECT_FALSE(receipt.closeCheque(cash(3549), &front, QStringList(), false));
    EXPECT_EQ(log.matching({"Receipt::closeCheque", "Payment total : 35.49 + changeRound: 0.00 is less then Receipt total : 35.50"})
                  .size(),
              1);
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_FALSE(receipt.isPrintingStarted());

    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    // Remembered so that the check below shows that the refused calls neither added to the queued
    // receipt nor dropped it.
    const int queued = front.taskCount();
    EXPECT_FALSE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    EXPECT_FALSE(receipt.cancelCheque(&front));
    EXPECT_EQ(log.matching({"Receipt::closeCheque", "printing already started"}).size(), 1);
    EXPECT_EQ(log.matching({"Receipt::cancelCheque", "printing already started"}).size(), 1);
    EXPECT_EQ(front.taskCount(), queued);
    EXPECT_FALSE(receipt.closeCheque(cash(3550), nullptr, QStringList(), false));
}

TEST_F(ReceiptPrintTest, NoPaperModeSwitchesPrintingOffAroundTheReceipt)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    receipt.setPrintMode(QStringLiteral("NOADRESS"));
    receipt.setCustomerAddress(QStringLiteral("buyer@example.com"));
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    const QStringList all = commands();
    // Printing goes off before the printer reset that comes first in other receipts, and on again
    // as the last command, so nothing of the receipt falls outside the pair.
    EXPECT_EQ(all.first(), QStringLiteral("setDocumentPrintOff()"));
    EXPECT_EQ(all.last(), QStringLiteral("setDocumentPrintOn()"));
    // The customer's address takes the place after the five payment amounts, which is empty in
    // other receipts.
    EXPECT_TRUE(all.contains(QStringLiteral("endFiscalDocument(35.50,0.00,0.00,0.00,0.00,buyer@example.com,)")));
}

TEST_F(ReceiptPrintTest, PromotionTextsStandBetweenStarLines)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // Set in the wrong order on purpose: the texts come out in the order of their keys, not of the
    // calls.
    receipt.setChequeMessage(ReceiptMessageKey(2, 0), QStringList{"Вторая"});
    receipt.setChequeMessage(ReceiptMessageKey(1, 0), QStringList{"Первая", "строка"});
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    const QStringList all = commands();
    const QString stars = QStringLiteral("printLine_(%1)").arg(QString(32, QLatin1Char('*')));
    const int from = all.indexOf(stars);
    ASSERT_GE(from, 0);
    // Neighbouring texts share the star line between them, so two texts have three star lines and
    // not four.
    EXPECT_EQ(all.mid(from, 6), QStringList({stars, "printLine_(Первая)", "printLine_(строка)", stars,
                                             "printLine_(Вторая)", stars}));
}

TEST_F(ReceiptPrintTest, GoodsReceiptAfterTheSaleCarriesTheNextDeviceNumber)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // The final argument asks for the goods receipt, and the list holds its extra heading lines.
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList{"a", "b", "c", "d", "e", "f"}, true));
    const QStringList all = commands();
    const int title = all.indexOf(QStringLiteral("printLine_(          ТОВАРНЫЙ ЧЕК)"));
    ASSERT_GT(title, all.indexOf(QStringLiteral("setDocumentPrintOn()")));
    // The title is followed by the date line and the tax number, so the extra lines start three
    // below it. All six must be there, in order.
    EXPECT_EQ(all.mid(title + 3, 6), QStringList({"printLine_(a)", "printLine_(b)", "printLine_(c)", "printLine_(d)",
                                                  "printLine_(e)", "printLine_(f)"}));
}

TEST_F(ReceiptPrintTest, SlipsPrintAsTheirOwnDocumentsOrInsideTheReceipt)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // No slips at all is a failure, but a slip of nothing except line breaks counts as printed and
    // queues nothing.
    EXPECT_FALSE(receipt.printSlips(&front, QStringList(), false));
    EXPECT_TRUE(receipt.printSlips(&front, QStringList{"\r\n\n\r"}, false));
    EXPECT_EQ(front.taskCount(), 0);

    EXPECT_TRUE(receipt.printSlips(&front, QStringList{"Оплата картой\r\nОДОБРЕНО"}, false));
    EXPECT_EQ(commands(), QStringList({"resetPrinter()", "openDocument(-1,)", "printLine_(Оплата картой)",
                                       "printLine_(ОДОБРЕНО)", "feedPaper(3,2)", "closeDocument(true)", "cutReceipt()"}));

    // CHEQUE/EmbeddedPaymentSlip: the first slip goes after the receipt's footer.
    front.clearTasks();
    receipt.setCheckOption(11, 1);
    // The slip is stored under key (0, 0) to be printed with the receipt, so the call succeeds
    // with an empty queue. With true as the last argument the slip is printed at once, whatever
    // the option says.
    EXPECT_TRUE(receipt.printSlips(&front, QStringList{"Слип\nОДОБРЕНО"}, false));
    EXPECT_EQ(front.taskCount(), 0);
    EXPECT_EQ(receipt.chequeMessages().value(ReceiptMessageKey(0, 0)), QStringList({"Слип", "ОДОБРЕНО"}));
    EXPECT_TRUE(receipt.printSlips(&front, QStringList{"Слип"}, true));
    EXPECT_TRUE(commands().contains(QStringLiteral("printLine_(Слип)")));
}

TEST_F(ReceiptPrintTest, ASlipIsBoundedBeforeItIsQueued)
{
    LogCapture log;
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // A line of 100 KB, on the printer's width as far as it is kept.
    const QString line(100000, QLatin1Char('x'));
    ASSERT_TRUE(receipt.printSlips(&front, QStringList{QStringLiteral("ОДОБРЕНО\n") + line}, false));
    const QStringList printed = commands().filter(QStringLiteral("printLine_("));
    // The slip is cut first and its lines after that. Of 65536 characters the first line and its
    // line feed take 9, leaving 65527, the number in the log. That line is cut to 4096 and printed
    // in 4096 / 32 = 128 pieces, plus the first line.
    ASSERT_EQ(printed.size(), 1 + 4096 / 32);
    EXPECT_EQ(printed.first(), QStringLiteral("printLine_(ОДОБРЕНО)"));
    EXPECT_EQ(printed.last(), QStringLiteral("printLine_(") + QString(32, QLatin1Char('x')) + QLatin1Char(')'));
    EXPECT_EQ(log.matching({QStringLiteral("slip line of 65527 characters cut to 4096")}).size(), 1);

    // A slip of many lines is cut to 64 KiB, inside the receipt as well.
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("строка %1").arg(i, 4, 10, QLatin1Char('0'));
    receipt.setCheckOption(11, 1);
    ASSERT_TRUE(receipt.printSlips(&front, QStringList{lines.join(QLatin1Char('\n'))}, false));
    const QStringList kept = receipt.chequeMessages().value(ReceiptMessageKey(0, 0));
    // 10000 lines of 11 characters and 9999 line feeds are 119999 characters. The bound keeps 5461
    // whole lines of 12, which is 65532, and four characters of the next, hence the one more.
    EXPECT_EQ(kept.size(), 65536 / 12 + 1) << "eleven characters and the line feed a line";
    EXPECT_EQ(kept.first(), QStringLiteral("строка 0000"));
    EXPECT_EQ(log.matching({QStringLiteral("slip of 119999 characters cut to 65536")}).size(), 1);
}

TEST_F(ReceiptPrintTest, TheSlipsOfOneOperationAreBoundedInNumberAndInAll)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    // One call of printSlips with slips of equal size, and how many of them may come out.
    struct Case
    {
        const char *name;
        int slips;
        int chars; // of each slip
        int printed;
        const char *logged; // the one line of what was dropped; none when nothing was
    };
    // The first case goes over the number of slips: 2000 - 8 = 1992 are dropped. The last goes
    // over the total: two slips are 120000 characters and a third would make 180000, above 131072.
    // At 60000 characters a slip is still below its own bound of 65536, so none is cut.
    const Case cases[] = {
        {"a file split into 2000 slips", 2000, 40, Receipt::kMaxSlips,
         "1992 of 2000 slips not printed: at most 8 slips and 131072 characters an operation"},
        {"as many as are printed", Receipt::kMaxSlips, 40, Receipt::kMaxSlips, nullptr},
        {"three slips near their own bound", 3, 60000, 2,
         "1 of 3 slips not printed: at most 8 slips and 131072 characters an operation"},
    };
    for (const Case &c : cases) {
        // A fresh capture for each case, so that a line logged by the one before is not counted
        // again.
        LogCapture log;
        front.clearTasks();
        QStringList slips;
        // Lines of 39 characters and a line feed.
        const QString line = QString(39, QLatin1Char('a')) + QLatin1Char('\n');
        for (int i = 0; i < c.slips; ++i)
            slips << line.repeated(c.chars / 40);
        // Asks for printing as separate documents, so each printed slip ends in its own cut and
        // counting the cuts counts the slips.
        ASSERT_TRUE(receipt.printSlips(&front, slips, true)) << c.name;
        EXPECT_EQ(commands().filter(QStringLiteral("cutReceipt(")).size(), c.printed) << c.name;
        const QStringList dropped = log.matching({QStringLiteral("slips not printed")});
        // The first check allows one message in all and the second requires its exact text, so a
        // message for each dropped slip would fail.
        if (c.logged) {
            EXPECT_EQ(dropped.size(), 1) << c.name;
            EXPECT_EQ(log.matching({QLatin1String(c.logged)}).size(), 1) << c.name;
        } else
            EXPECT_TRUE(dropped.isEmpty()) << c.name;
    }
}

TEST_F(ReceiptPrintTest, LoyaltySlipsFollowTheReceipt)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    receipt.setSupraSlipHeading(QStringLiteral("SUPRA"));
    receipt.setSupraChequeText(QStringLiteral("Баланс 10\n\nНачислено 1"));
    receipt.setLoymaxChequeText(QStringLiteral("Бонусы начислены"));
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    const QStringList all = commands();
    // Embedded in the fiscal document before the sub-total, and again as a slip of its own.
    EXPECT_EQ(all.filter(QStringLiteral("Бонусы начислены")).size(), 1);
    EXPECT_EQ(all.filter(QStringLiteral("Начислено 1")).size(), 2);
    // The text occurs twice, first inside the fiscal document. Searching from the end finds the
    // one in the separate slip.
    const int slip = all.lastIndexOf(QStringLiteral("printLine_(Баланс 10)"));
    ASSERT_GT(slip, all.indexOf(QStringLiteral("endFiscalDocument(35.50,0.00,0.00,0.00,0.00,,)")));
    // The blank line in the text is left out of the slip. The total is added below the text, and
    // the slip ends before setDocumentPrintOn(), so it falls under the same print switch as the
    // receipt.
    EXPECT_EQ(all.mid(slip - 1, 8),
              QStringList({"printLine_(             SUPRA              )", "printLine_(Баланс 10)", "printLine_(Начислено 1)",
                           "printBoldLine_(ИТОГ      =35.50)", "feedPaper(3,2)", "closeDocument(true)", "cutReceipt()",
                           "setDocumentPrintOn()"}));
}

TEST_F(ReceiptPrintTest, EgaisAndManzanaSlips)
{
    // An empty text is still printed, as a document with one blank line, and the call succeeds.
    receipt.setManzanaSlip(QString());
    ASSERT_TRUE(receipt.printManzanaSlip(&front));
    EXPECT_EQ(commands(), QStringList({"wait4finishPrinting()", "printCliche()", "openDocument(-1,)", "printLine_()",
                                       "feedPaper(3,2)", "closeDocument(true)", "cutReceipt()"}));
    front.clearTasks();
    receipt.setEgaisSlip(QStringLiteral("EGAIS\nhttps://check.example/a/0123456789abc"));
    ASSERT_TRUE(receipt.printEgaisSlip(&front));
    // The address line is broken at 32 characters with nothing inserted, and the last five go on a
    // line of their own. Unlike the slip above, this one has no printCliche().
    EXPECT_EQ(commands(), QStringList({"wait4finishPrinting()", "openDocument(-1,)", "feedPaper(1,2)",
                                       "printLine_(EGAIS)", "printLine_(https://check.example/a/01234567)", "printLine_(89abc)",
                                       "feedPaper(3,2)", "closeDocument(true)", "cutReceipt()"}));
    EXPECT_FALSE(receipt.printEgaisSlip(nullptr));
}

TEST_F(ReceiptPrintTest, CorrectionLineInARefundIsAStorno)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 2000, 2));
    // A copy, changed and printed directly. A close would not show this line, because it offsets
    // corrections against the returned goods first.
    ReceiptItem correction = receipt.itemAt(0);
    correction.flags |= ReceiptItem::CorrectionLine;
    EXPECT_TRUE(receipt.printRecItem(&front, correction));
    EXPECT_EQ(commands(), QStringList({"printRecItemVoid(Молоко,35.50,2.000,2,1)"}));
}

TEST_F(ReceiptPrintTest, OlderStateOfAClosedReceiptIsNeverOfferedAsOpen)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    const QString closed = receipt.receiptUuid();
    // The newest state generation is lost; the one before still holds the receipt.
    BaseStoring store;
    ASSERT_TRUE(store.setName(receipt.stateFilePath()));
    const QString newest = store.dataFileName(store.currentGeneration());
    QByteArray bytes = testsupport::readAll(newest);
    // Flipping one bit damages the newest generation without changing its length, so that
    // restoring has to fall back to the one before.
    bytes[5] = char(bytes[5] ^ 0x01);
    ASSERT_TRUE(testsupport::writeAll(newest, bytes));

    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(receipt.stateFilePath()));
    EXPECT_EQ(restored.itemCount(), 0);
    // The older state shows the receipt as open, but the close record on disk still names its id
    // as closed. The restored receipt must therefore be empty and have a new id.
    EXPECT_NE(restored.receiptUuid(), closed);
}

// A receipt type, the command that opens its document, and whether correction data goes with it.
struct DocumentKindCase
{
    int receiptType;
    const char *openDocument;
    bool correctionData;
};

class DocumentKind : public ReceiptPrintTest, public ::testing::WithParamInterface<DocumentKindCase>
{
};

TEST_P(DocumentKind, ReceiptTypeChoosesTheDocumentAndItsData)
{
    const DocumentKindCase c = GetParam();
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    receipt.setReceiptType(c.receiptType);
    // The correction data is set for all the types, so only the type decides whether it is sent.
    receipt.setCorrectionReasonDate(QDate(2026, 12, 1));
    receipt.setCorrectedDocumentSign(QStringLiteral("3849506172"));
    // A cancel lays the receipt out exactly as a close would.
    ASSERT_TRUE(receipt.cancelCheque(&front));
    const QStringList all = commands();
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.openDocument))) << c.receiptType;
    const QStringList correction{"sendCorrectionType(0)", "sendCorrectionReasonDate(01.12.2026)",
                                 "sendCorrectedDocFP(3849506172)"};
    const int at = all.indexOf(correction.first());
    if (c.correctionData) {
        ASSERT_GE(at, 0);
        // The three commands stand together right before the sub-total, so they come after the
        // goods lines.
        EXPECT_EQ(all.mid(at, 4), correction + QStringList{"printLine_(ПОДЫТОГ                   =35.50)"});
    } else {
        EXPECT_EQ(at, -1);
    }
}

std::string documentKindName(const ::testing::TestParamInfo<DocumentKindCase> &info)
{
    // Indexed by receipt type, so a new case with a higher type needs its name added here first.
    // Type 1 has a name but no case.
    const char *names[] = {"Sale", "SaleReturn", "FullReturn", "PartialReturn", "IncomeCorrection", "RefundCorrection"};
    return names[info.param.receiptType];
}

// Types 2 and 3 open the same document as a refund. The correction types have the sale and refund
// codes plus 128: 0 becomes 128 and 2 becomes 130.
INSTANTIATE_TEST_SUITE_P(Receipt, DocumentKind,
                         ::testing::Values(DocumentKindCase{0, "openDocument(0,007 Иванова)", false},
                                           DocumentKindCase{2, "openDocument(2,007 Иванова)", false},
                                           DocumentKindCase{3, "openDocument(2,007 Иванова)", false},
                                           DocumentKindCase{4, "openDocument(128,007 Иванова)", true},
                                           DocumentKindCase{5, "openDocument(130,007 Иванова)", true}),
                         documentKindName);

TEST_F(ReceiptPrintTest, BookedReceiptIsNotOfferedAgainAfterACrashBeforeTheReset)
{
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    ASSERT_TRUE(receipt.closeCheque(cash(3550), &front, QStringList(), false));
    {
        // Handed to the printer only: the device decides, so the receipt stays.
        Receipt restored(nullptr, 1, nullptr);
        // Restoring next to the live receipt stands in for a restart: the state file and the close
        // record on disk are all the new object has to go by.
        ASSERT_TRUE(restored.restoreFromFile(receipt.stateFilePath()));
        EXPECT_EQ(restored.itemCount(), 1);
    }
    // Moves the record alone. The state file keeps the goods, so each restore below differs only
    // by the stage it finds.
    ASSERT_TRUE(receipt.closeRecord().advance(ClosedReceiptRecord::Booked));
    {
        // Booked but stopped before its items reached the sales table: the
        // items stay for the engine to finish that at start.
        Receipt restored(nullptr, 1, nullptr);
        ASSERT_TRUE(restored.restoreFromFile(receipt.stateFilePath()));
        EXPECT_EQ(restored.itemCount(), 1);
        EXPECT_EQ(restored.receiptUuid(), receipt.receiptUuid());
    }
    // The reset reached the record but not the state file.
    ASSERT_TRUE(receipt.closeRecord().advance(ClosedReceiptRecord::Done));
    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(receipt.stateFilePath()));
    EXPECT_EQ(restored.itemCount(), 0);
    EXPECT_NE(restored.receiptUuid(), receipt.receiptUuid());
}

TEST_F(ReceiptPrintTest, NoPrinterPrintsNothingAndAnswersFalse)
{
    // One item is registered so that the calls have something to print and itemAt(0) is valid.
    ASSERT_TRUE(reg(goods("1001", "Молоко", 3550, 0, Vat10), 1000));
    const GoodsChequeHeader header;
    const GoodsChequeTotals totals;
    EXPECT_FALSE(receipt.cancelCheque(nullptr));
    EXPECT_FALSE(receipt.printCheque(nullptr, false));
    EXPECT_FALSE(receipt.printRecItem(nullptr, receipt.itemAt(0)));
    EXPECT_FALSE(receipt.printGoodsCheque(header, totals, nullptr, QStringList()));
    EXPECT_FALSE(receipt.printChequeCopy(header, totals, nullptr));
    EXPECT_FALSE(receipt.printItemLines(nullptr, true));
    EXPECT_FALSE(receipt.printCorrectionReport(nullptr));
    EXPECT_FALSE(receipt.printReceiptDiscountLine(nullptr));
    EXPECT_FALSE(receipt.printSlips(nullptr, QStringList{"slip"}, true));
    EXPECT_FALSE(receipt.printManzanaSlip(nullptr));
    EXPECT_FALSE(receipt.printLoyaltySlip(nullptr, false));
    // None of the refused calls may mark printing as started, since that would block the next real
    // close.
    EXPECT_FALSE(receipt.isPrintingStarted());
}

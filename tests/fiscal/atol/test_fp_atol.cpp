// What the ATOL driver's operations put into a command list: frame, answer
// check and its data, fail action, library method and typed parameters.

#include "atolcommandtext.h"

#include "fiscal/atol/atolframes.h"
#include "fiscal/atol/fp_atol.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Op = std::function<bool(FP_Atol &, FiscalCommandList &)>;

// One operation and what it must leave behind: the commands, one text line each as
// atolCommandTexts() writes them, and the value it returns. An empty expected list is a real
// demand, that the operation adds no command.
struct Case {
    const char *name;
    Op op;
    QStringList expected;
    bool result = true;
};

// The expected line of one command; params in the order the line lists them.
QString cmd(const QByteArray &frame, const char *check, int fail, int method, const QString &params = QString())
{
    // The frame and the check name go in through one arg() call, the numbers after it. Parameters
    // are appended at the end, past any arg(), so a percent sign in a name or mark is not taken
    // for a placeholder.
    QString s = QStringLiteral("%1 %2 fail=%3 m=%4")
                    .arg(QString::fromLatin1(frame.toHex(' ')), QLatin1String(check))
                    .arg(fail)
                    .arg(method);
    if (!params.isEmpty())
        s += QLatin1Char(' ') + params;
    return s;
}

// The status query that opens or closes many of the lists below. The defaults describe the
// unchecked form; a caller names a check such as IsOpenDocument, or another query number for
// 65587, when the answer decides whether the list goes on.
QString status(int fail = CFA_STOP, const char *check = "Empty", int query = 0)
{
    return cmd(atolFrameStatus(0), check, fail, AMC_QUERY_DATA, QStringLiteral("i65587=%1").arg(query));
}

// No separator here, unlike the frames in cmd(): a byte parameter appears in its line as one
// unbroken run after the y.
QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Works on the driver alone: operations fill a command list and nothing is sent, so neither a
// front nor a register is needed. dir must stay ahead of driver, whose two paths are built from
// it.
struct FpAtolTest : ::testing::Test
{
    testsupport::ScratchDir dir;
    FP_Atol driver{false, dir.file(QStringLiteral("fiscal")), dir.file(QStringLiteral("fp_atol"))};

    // Gives each case a new list but the same driver. Whatever a case sets, such as line width,
    // model or storage number, is still there for the next one, so the order of a table matters.
    void run(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            FiscalCommandList list;
            EXPECT_EQ(c.op(driver, list), c.result) << c.name;
            EXPECT_EQ(atolCommandTexts(list), c.expected) << c.name;
        }
    }
};

const QString kMark = QStringLiteral("0104600000000001215abc");

} // namespace

// Pins the command lists of a receipt from opening to close, void and cash movements. The frame
// describes a step in the ATOL protocol, the method with its parameters describes the library call
// for it; both are compared because they come from the same arguments but use different units.
TEST_F(FpAtolTest, ReceiptOperations)
{
    const CashCurrency none;
    const QString longName = QString(70, QChar(0x416)); // 70 × "Ж"
    // The library takes money and quantity as real numbers: 4550 hundredths become 45.5 and 1000
    // thousandths become 1.
    const QString itemTail = QStringLiteral("d65632=45.5 d65633=1 d65570=0 s65631=Хлеб");
    const QString markInts = QStringLiteral("i65826=0 i65846=1 i65852=0 i65886=0");
    const QString industry = hexOf(FP_Atol::industryRequisite(QStringLiteral("ПРОБА")));
    // In the owner text, everything before the first & is 1021, and the text from there to the
    // next & is 1203, left out when empty. Types 0 and 1 become 65545 = 1 and 2, each after a
    // login; type 4 opens a service document without one. Types 2, 3, 5 and 6 add nothing yet
    // still return true.
    const std::vector<Case> cases = {
        {"sale, name followed by &",
         [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 0, QStringLiteral("Иванова&")); },
         {cmd(atolFrameStatus(0), "Empty", CFA_STOP, AMC_OPERATOR_LOGIN, "s1021=Иванова"),
          cmd(atolFrameOpenReceipt(0, 0), "Empty", CFA_CONTINUE, AMC_OPEN_RECEIPT, "i65545=1")}},
        {"return, text starting with &",
         [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 1, QStringLiteral("&770100000001&x")); },
         {cmd(atolFrameStatus(0), "Empty", CFA_STOP, AMC_OPERATOR_LOGIN, "s1021= s1203=770100000001"),
          cmd(atolFrameOpenReceipt(0, 1), "Empty", CFA_CONTINUE, AMC_OPEN_RECEIPT, "i65545=2")}},
        {"owner text without &",
         [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 0, QStringLiteral("Петров П.")); },
         {cmd(atolFrameStatus(0), "Empty", CFA_STOP, AMC_OPERATOR_LOGIN, "s1021=Петров П."),
          cmd(atolFrameOpenReceipt(0, 0), "Empty", CFA_CONTINUE, AMC_OPEN_RECEIPT, "i65545=1")}},
        {"service document",
         [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 4, QStringLiteral("Иванова")); },
         {cmd(atolFrameOpenReceipt(0, 4), "Empty", CFA_CONTINUE, AMC_BEGIN_NONFISCAL_DOCUMENT)}},
        {"document 2", [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 2, QStringLiteral("И")); }, {}},
        {"document 3", [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 3, QStringLiteral("И")); }, {}},
        {"correction 5", [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 5, QStringLiteral("И")); }, {}},
        {"correction 6", [](FP_Atol &d, FiscalCommandList &l) { return d.openDocument(l, 6, QStringLiteral("И")); }, {}},
        {"item without mark or industry value",
         [](FP_Atol &d, FiscalCommandList &l) {
             return d.printRecItem(l, QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 1, 1, 7, QString(),
                                   0, 0, QString());
         },
         {status(), cmd(atolFrameItem(0, QStringLiteral("Хлеб"), 4550, 1000, 1, 1), "Empty", CFA_CONTINUE,
                        AMC_REGISTRATION, "i65569=13 i65851=0 " + itemTail)}},
        {"weighed 1.5 kg at 10 %",
         [](FP_Atol &d, FiscalCommandList &l) {
             // The 1 after the empty mark turns 65851 into 11; with 0 or 2 in that place the other
             // lines keep 0.
             return d.printRecItem(l, QStringLiteral("Сыр"), CashCurrency(80000), CashQuantity(1500), 2, 3, 0, QString(),
                                   1, 0, QString());
         },
         {status(), cmd(atolFrameItem(0, QStringLiteral("Сыр"), 80000, 1500, 2, 3), "Empty", CFA_CONTINUE,
                        AMC_REGISTRATION, "i65569=2 i65851=11 d65632=800 d65633=1.5 d65570=0 s65631=Сыр")}},
        {"marked item with industry value at 0 %",
         [](FP_Atol &d, FiscalCommandList &l) {
             // Byte parameters come last, the industry block of 1260 before the mark in 65760. VAT
             // type 3 gives 65569 = 5.
             return d.printRecItem(l, QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 3, 1, 0, kMark, 2,
                                   0, QStringLiteral("ПРОБА"));
         },
         {status(), cmd(atolFrameItem(0, QStringLiteral("Хлеб"), 4550, 1000, 3, 1), "Empty", CFA_CONTINUE,
                        AMC_REGISTRATION,
                        "i65569=5 i65851=0 " + markInts + " " + itemTail + " y1260=" + industry + " y65760="
                            + hexOf(kMark.toLatin1()))}},
        {"name longer than the frame's 64 characters, VAT type outside 1..4",
         [longName](FP_Atol &d, FiscalCommandList &l) {
             // Only the frame is cut: it carries 64 characters, while 65631 keeps all 70. VAT type
             // 9 gets 65569 = 13, the same as type 1.
             return d.printRecItem(l, longName, CashCurrency(100), CashQuantity(1000), 9, 1, 0, QString(), 0, 0,
                                   QString());
         },
         {status(), cmd(atolFrameItem(0, longName.left(64), 100, 1000, 9, 1), "Empty", CFA_CONTINUE, AMC_REGISTRATION,
                        "i65569=13 i65851=0 d65632=1 d65633=1 d65570=0 s65631=" + longName)}},
        {"refund: marked, without VAT, never an industry block",
         [](FP_Atol &d, FiscalCommandList &l) {
             // printRecRefund() has no argument for an industry value, which is why no 1260 stands
             // among its parameters. VAT type 4 gives 65569 = 6.
             return d.printRecRefund(l, QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 4, 1, 0, kMark, 0);
         },
         {status(), cmd(atolFrameItem(0, QStringLiteral("Хлеб"), 4550, 1000, 4, 1), "Empty", CFA_CONTINUE,
                        AMC_REGISTRATION,
                        "i65569=6 i65851=0 " + markInts + " " + itemTail + " y65760=" + hexOf(kMark.toLatin1()))}},
        {"item void prints the name and keeps a storno with no library call",
         [](FP_Atol &d, FiscalCommandList &l) {
             // The printed name is ten characters shorter than the line: a width of 48 cuts forty
             // N to 38. The storno stays in the list as a frame with AMC_NONE, so the library gets
             // no call for it.
             d.setMaxLineWidth(48);
             return d.printRecItemVoid(l, QString(40, QLatin1Char('N')), CashCurrency(4550), CashQuantity(2000), 1, 3);
         },
         {cmd(atolFrameText(0, QString(38, QLatin1Char('N'))), "Empty", CFA_CONTINUE, AMC_PRINT_TEXT,
              "s65536=" + QString(38, QLatin1Char('N'))),
          cmd(atolFrameStorno(0, 4550, 2000, 3), "Empty", CFA_CONTINUE, AMC_NONE)}},
        {"receipt discount goes with the total",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printReceiptDiscount(l, QStringLiteral("Скидка")); }, {}},
        {"payments (0, 500, 0, 120)",
         [](FP_Atol &d, FiscalCommandList &l) {
             // endFiscalDocument() takes no sums, so they must be set first. Zero sums are skipped
             // and the rest keep their place: the second and fourth go out as 2 and 4 in the frame
             // but as codes 1 and 3 in 65564, with 500 and 120 as 5 and 1.2. The total stands
             // ahead of the payments, and the check that the document closed comes after the
             // close.
             d.setReceiptPayments(CashCurrency(0), CashCurrency(500), CashCurrency(0), CashCurrency(120));
             return d.endFiscalDocument(l, QString(), QString());
         },
         {status(CFA_STOP, "IsOpenDocument"), cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_RECEIPT_TOTAL),
          cmd(atolFramePayment(0, 2, 500), "Empty", CFA_CONTINUE, AMC_PAYMENT, "i65564=1 d65565=5"),
          cmd(atolFramePayment(0, 4, 120), "Empty", CFA_CONTINUE, AMC_PAYMENT, "i65564=3 d65565=1.2"),
          cmd(atolFrameClose(0, 1, 0), "Empty", CFA_CONTINUE, AMC_CLOSE_RECEIPT),
          cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_CHECK_DOCUMENT_CLOSED), status()}},
        {"receipt void",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printRecVoid(l); },
         {status(CFA_STOP, "IsOpenDocument"), cmd(atolFrameCancel(0), "Empty", CFA_CONTINUE, AMC_CANCEL_RECEIPT)}},
        {"printer reset",
         [](FP_Atol &d, FiscalCommandList &l) { return d.resetPrinter(l); },
         {status(CFA_STOP, "IsOpenDocument"), cmd(atolFrameCancel(0), "Empty", CFA_CONTINUE, AMC_CANCEL_RECEIPT)}},
        {"service document end",
         [](FP_Atol &d, FiscalCommandList &l) { return d.closeDocument(l, true); },
         {status(CFA_STOP, "IsOpenDocument"),
          cmd(atolFrameClose(0, 1, 0), "Empty", CFA_CONTINUE, AMC_END_NONFISCAL_DOCUMENT, "b65721=0"), status()}},
        {"receipt total test",
         [](FP_Atol &d, FiscalCommandList &l) { return d.testReceiptTotal(l, CashCurrency(12345), 0); },
         {status(CFA_STOP, "IsTotalRegisterWrong(12345)", 15),
          cmd(atolFrameCancel(0), "Empty", CFA_CONTINUE, AMC_CANCEL_RECEIPT)}},
        {"checked cancel is a status query",
         [none](FP_Atol &d, FiscalCommandList &l) { return d.cancelReceiptChecked(l, none, false); }, {status()}},
        {"cash in",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printRecCashIn(l, CashCurrency(150050)); },
         {cmd(atolFrameCashIn(0, 150050), "Empty", CFA_STOP, AMC_CASH_INCOME, "d65613=1500.5")}},
        {"cash out",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printRecCashOut(l, CashCurrency(2000)); },
         {cmd(atolFrameCashOut(0, 2000), "Empty", CFA_STOP, AMC_CASH_OUTCOME, "d65613=20")}},
    };
    // In the receipt total test the cancel is part of the list either way. The
    // IsTotalRegisterWrong check in front of it decides at run time: with equal sums the list
    // stops there and the receipt stays open.
    run(cases);
}

TEST_F(FpAtolTest, IndustryRequisiteIsFourRecordsOfTagLengthAndText)
{
    // Tag and length each take two bytes, low byte first: 0a 00 announces ten bytes of text. The
    // argument goes into the last record alone, in IBM 866, where Ж1 is 86 31, so its length is 2.
    EXPECT_EQ(FP_Atol::industryRequisite(QStringLiteral("Ж1")),
              testsupport::hex("ee 04 03 00 30 33 30"
                               " ef 04 0a 00 32 31 2e 31 31 2e 32 30 32 33"
                               " f0 04 04 00 31 39 34 34"
                               " f1 04 02 00 86 31"));
}

TEST_F(FpAtolTest, ShiftReportsAndQueries)
{
    RegisterCache cache;
    const std::vector<Case> cases = {
        {"status", [](FP_Atol &d, FiscalCommandList &l) { return d.requestStatus(l); }, {status()}},
        {"readiness before the storage number is known",
         [](FP_Atol &d, FiscalCommandList &l) { return d.getPrinterReady(l); },
         {status(CFA_CONTINUE), cmd(atolFrameFnQuery(0), "Empty", CFA_CONTINUE, AMC_FN_QUERY_DATA, "i65622=2")}},
        {"waiting for the print is the readiness",
         [](FP_Atol &d, FiscalCommandList &l) { return d.wait4finishPrinting(l); },
         {status(CFA_CONTINUE), cmd(atolFrameFnQuery(0), "Empty", CFA_CONTINUE, AMC_FN_QUERY_DATA, "i65622=2")}},
        {"readiness once the storage number is known",
         [](FP_Atol &d, FiscalCommandList &l) {
             // A known number makes the second query of the readiness check unnecessary. It stays
             // in the driver from here on, so the two cases that expect that query have to come
             // first.
             d.atolState().fnNumber = QStringLiteral("9960440300012345");
             return d.getPrinterReady(l);
         },
         {status(CFA_CONTINUE)}},
        {"shift opening",
         [](FP_Atol &d, FiscalCommandList &l) { return d.openShift(l, QStringLiteral("Иванова")); },
         {status(CFA_STOP, "IsShiftOpened"), cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_OPEN_SHIFT)}},
        {"X report",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printXReport(l, QStringLiteral("Иванова")); },
         {cmd(atolFrameReport(0, 1), "Empty", CFA_CONTINUE, AMC_REPORT, "i65546=1"), status()}},
        {"Z report",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printZReport(l, QStringLiteral("Иванова")); },
         {cmd(atolFrameZReport(0), "Empty", CFA_CONTINUE, AMC_REPORT, "i65546=0"), status()}},
        {"cash in the drawer into the cache",
         [&cache](FP_Atol &d, FiscalCommandList &l) { return d.getCashDiscountTotals(l, cache, 0); },
         {cmd(atolFrameRegister(0, 10, 0, 0), "GetTotalRegister(4)", CFA_CONTINUE, AMC_QUERY_DATA, "i65587=1")}},
        {"cash register",
         [](FP_Atol &d, FiscalCommandList &l) { return d.requestCashRegister(l); },
         {cmd(atolFrameCashQuery(0), "Empty", CFA_CONTINUE, AMC_QUERY_DATA, "i65587=1")}},
        {"last fiscal document",
         [](FP_Atol &d, FiscalCommandList &l) { return d.getFiscalReceiptNumber(l, 0); },
         {cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_FN_QUERY_DATA, "i65622=5")}},
        {"money register has no library call",
         [](FP_Atol &d, FiscalCommandList &l) { return d.requestMoneyRegister(l, 0, true); }, {}},
        {"device type has no library call",
         [](FP_Atol &d, FiscalCommandList &l) { return d.requestDeviceType(l); }, {}},
    };
    // The X and Z reports differ in the frame and in 65546, 1 against 0. Both end with a status
    // query, from which the driver learns whether the shift is still open.
    run(cases);
}

namespace {

// The fixed part of the shift totals around the payment queries.
QStringList shiftTotals(const QStringList &payments)
{
    const QString fn = QStringLiteral("i65622=18 i65545=%1 i65816=0");
    // The sums of both receipt types, 1 for sales and 2 for refunds, come first and carry
    // CFA_REPEAT, unlike the payment and count queries after them, which carry CFA_CONTINUE.
    QStringList out{
        cmd(atolFrameRegister(0, 1, 1, 0), "GetTotalRegister(2)", CFA_REPEAT, AMC_FN_QUERY_DATA, fn.arg(1)),
        cmd(atolFrameRegister(0, 1, 2, 0), "GetTotalRegister(3)", CFA_REPEAT, AMC_FN_QUERY_DATA, fn.arg(2))};
    out << payments;
    out << cmd(atolFrameRegister(0, 6, 1, 0), "GetOperationRegister(13)", CFA_CONTINUE, AMC_FN_QUERY_DATA, fn.arg(1))
        << cmd(atolFrameRegister(0, 6, 2, 0), "GetOperationRegister(14)", CFA_CONTINUE, AMC_FN_QUERY_DATA, fn.arg(2))
        << status();
    return out;
}

// The expected query for one payment type. The register frame numbers the types from 1, so it
// holds code + 1, while 65564 takes the code itself. kind names the total that receives the answer
// and is worked out from the index, not the code.
QString paymentQuery(int receiptType, int code, int kind)
{
    return cmd(atolFrameRegister(0, 3, quint8(receiptType), quint8(code + 1)),
               QStringLiteral("GetTotalRegister(%1)").arg(kind).toLatin1().constData(), CFA_CONTINUE, AMC_QUERY_DATA,
               QStringLiteral("i65587=7 i65545=%1 i65564=%2").arg(receiptType).arg(code));
}

} // namespace

TEST_F(FpAtolTest, ShiftTotalsQueryEachPaymentTypeByItsCode)
{
    // Cash (code 0), then two types whose codes are not their indexes.
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    // With codes equal to indexes the test could not tell which of the two is sent. Карта has
    // index 1 and code 2, so its sale query asks for code 2 but lands in total 5 + 1 = 6, and its
    // refund query in 9 + 1 = 10.
    addPaymentType(QStringLiteral("Карта"), 0, 2, false);
    addPaymentType(QStringLiteral("Сертификат"), 0, 1, false);
    driver.atolState().shiftStatistics = {{250, 1, 2, 3}};
    RegisterCache cache;
    FiscalCommandList list;
    ASSERT_TRUE(driver.getShiftTotalizers(list, cache));
    EXPECT_EQ(atolCommandTexts(list),
              shiftTotals({paymentQuery(1, 0, 5), paymentQuery(1, 2, 6), paymentQuery(1, 1, 7), paymentQuery(2, 0, 9),
                           paymentQuery(2, 2, 10), paymentQuery(2, 1, 11)}));
    // The rounding total needs no query: it is the first stored statistic, 250, and is in the
    // cache as soon as the list has been built.
    EXPECT_EQ(cache.changeRoundTotal.value(), 250);
    EXPECT_TRUE(cache.roundingRead);
}

TEST_F(FpAtolTest, ShiftTotalsLeaveOutTypesTheRecordCannotHoldAndNameThem)
{
    LogCapture log;
    // The table is process-wide: names already added are updated in place.
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Карта"), 0, 1, false);
    addPaymentType(QStringLiteral("Сертификат"), 0, 7, false); // code outside 0..3
    addPaymentType(QStringLiteral("Кредит"), 0, 1, false);     // code already taken
    addPaymentType(QStringLiteral("Наличными"), 0, 0, false);  // the built-in cash entry
    addPaymentType(QStringLiteral("Безналичные"), 0, 3, false); // a fifth type
    // Six calls leave five entries, because Наличными is the name the cash entry already has.
    ASSERT_EQ(paymentTypeCount(), 5);
    RegisterCache cache;
    FiscalCommandList list;
    ASSERT_TRUE(driver.getShiftTotalizers(list, cache));
    EXPECT_EQ(atolCommandTexts(list), shiftTotals({paymentQuery(1, 0, 5), paymentQuery(1, 1, 6), paymentQuery(2, 0, 9),
                                                   paymentQuery(2, 1, 10)}));
    // Each left-out type is named in one warning only, though it is missing from both the sale and
    // the refund queries.
    for (const char *name : {"Сертификат", "Кредит", "Безналичные"})
        EXPECT_EQ(log.matching({"WARN", "FP_Atol::getShiftTotalizers", QString::fromUtf8(name)}).size(), 1) << name;
    EXPECT_TRUE(log.matching({"FP_Atol::getShiftTotalizers", "Карта"}).isEmpty());
}

TEST_F(FpAtolTest, ModelPrintingMarksAndSlots)
{
    const QString emptyLine = cmd(atolFrameText(0, QString()), "Empty", CFA_CONTINUE, AMC_PRINT_TEXT, "s65536=");
    // The width of 10, then 4, and the model switched halfway stay with the driver for the cases
    // after them.
    const std::vector<Case> cases = {
        {"line cut to the line width",
         [](FP_Atol &d, FiscalCommandList &l) {
             d.setMaxLineWidth(10);
             return d.printLine_(l, QStringLiteral("Строка длиннее ширины"));
         },
         {cmd(atolFrameText(0, QStringLiteral("Строка дли")), "Empty", CFA_CONTINUE, AMC_PRINT_TEXT,
              "s65536=Строка дли")}},
        {"bold line prints as a plain line",
         [](FP_Atol &d, FiscalCommandList &l) {
             // The bold line is cut by the width just set, 4, and uses the same frame and method
             // as the plain one.
             d.setMaxLineWidth(4);
             return d.printBoldLine_(l, QStringLiteral("ИТОГО"));
         },
         {cmd(atolFrameText(0, QStringLiteral("ИТОГ")), "Empty", CFA_CONTINUE, AMC_PRINT_TEXT, "s65536=ИТОГ")}},
        {"feed 0", [](FP_Atol &d, FiscalCommandList &l) { return d.feedPaper(l, 0, 2); }, {}},
        {"feed -1", [](FP_Atol &d, FiscalCommandList &l) { return d.feedPaper(l, -1, 2); }, {}},
        {"feed 3",
         [](FP_Atol &d, FiscalCommandList &l) { return d.feedPaper(l, 3, 2); },
         {emptyLine, emptyLine, emptyLine}},
        {"EAN-13 on the first model: a text frame",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printBarcode(l, QStringLiteral("460123456789")); },
         {cmd(atolFrameText(0, QStringLiteral("4601234567893")), "Empty", CFA_CONTINUE, AMC_PRINT_BARCODE,
              "i65577=1 i65538=1 b65578=1 s65576=460123456789")}},
        {"EAN-13 on the second model: a barcode frame",
         [](FP_Atol &d, FiscalCommandList &l) {
             // The model changes the frame alone; the library call is the same as before. The
             // check digit 3 is added only for the frame, since 65576 still holds the twelve
             // digits.
             d.initModel(QStringLiteral("FPRINT_22PTK"));
             return d.printBarcode(l, QStringLiteral("460123456789"));
         },
         {cmd(atolFrameBarcode(0, QStringLiteral("4601234567893")), "Empty", CFA_CONTINUE, AMC_PRINT_BARCODE,
              "i65577=1 i65538=1 b65578=1 s65576=460123456789")}},
        {"QR code: module size always 5",
         [](FP_Atol &d, FiscalCommandList &l) { return d.printQrCode(l, QStringLiteral("t=20261227"), 3, 2); },
         {cmd(atolFrameText(0, QStringLiteral("t=20261227")), "Empty", CFA_CONTINUE, AMC_PRINT_BARCODE,
              "i65577=11 i65538=1 i65574=5 s65576=t=20261227")}},
        {"beep", [](FP_Atol &d, FiscalCommandList &l) { return d.beep(l); },
         {cmd(atolFrameBeep(0), "Empty", CFA_CONTINUE, AMC_BEEP)}},
        {"drawer", [](FP_Atol &d, FiscalCommandList &l) { return d.openDrawer(l, 0); },
         {cmd(atolFrameDrawer(0), "Empty", CFA_CONTINUE, AMC_OPEN_DRAWER)}},
        {"mark check",
         [](FP_Atol &d, FiscalCommandList &l) {
             // An earlier validation is cancelled before the new one begins. The mark travels as
             // text here, whereas a registration line carries it as bytes. Neither the operator's
             // name nor the quantity of 1000 appears in the expected commands.
             int quantity = 1000;
             return d.checkProductMark(l, kMark, QStringLiteral("Иванова"), 2, quantity);
         },
         {cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_CANCEL_MARKING_CODE_VALIDATION),
          cmd(atolFrameStatus(0), "Empty", CFA_CONTINUE, AMC_BEGIN_MARKING_CODE_VALIDATION,
              "i65826=256 i65846=1 i65852=0 b65871=0 s65760=" + kMark)}},
        {"mark accepted: a status query",
         [](FP_Atol &d, FiscalCommandList &l) { return d.acceptProductMark(l, 1); }, {status()}},
        {"extra command 116", [](FP_Atol &d, FiscalCommandList &l) { return d.extraCommand116(l, 3); }, {}},
        {"extra command 117", [](FP_Atol &d, FiscalCommandList &l) { return d.extraCommand117(l); }, {}},
    };
    run(cases);
}

TEST_F(FpAtolTest, OperationsWithoutCommandsAnswerTheirFixedResult)
{
    const QDate day(2026, 12, 27);
    // The list must stay empty for each of these; what differs is the answer. Up to the print
    // switches the result is true, so a caller can go on as if the step were done; from the tax
    // password on it is false.
    const std::vector<Case> cases = {
        {"cut", [](FP_Atol &d, FiscalCommandList &l) { return d.cutReceipt(l); }, {}},
        {"restart", [](FP_Atol &d, FiscalCommandList &l) { return d.restartKKT(l); }, {}},
        {"time", [](FP_Atol &d, FiscalCommandList &l) { return d.setTime(l, QTime(10, 0)); }, {}},
        {"date", [day](FP_Atol &d, FiscalCommandList &l) { return d.setDate(l, day); }, {}},
        {"sync", [](FP_Atol &d, FiscalCommandList &l) { return d.syncFnDocumentState(l, "И", CashCurrency(1), CashCurrency(2)); }, {}},
        {"code 128", [](FP_Atol &d, FiscalCommandList &l) { return d.printCode128(l, "123"); }, {}},
        {"font line", [](FP_Atol &d, FiscalCommandList &l) { return d.printFontLine(l, 8, "x"); }, {}},
        {"cliche", [](FP_Atol &d, FiscalCommandList &l) { return d.printCliche(l); }, {}},
        {"graphics ex", [](FP_Atol &d, FiscalCommandList &l) { return d.printGraphicsEx(l, 1, 2); }, {}},
        {"identification mark", [](FP_Atol &d, FiscalCommandList &l) { return d.addIdentificationMark(l, kMark, 1); }, {}},
        {"sectoral data", [](FP_Atol &d, FiscalCommandList &l) { return d.setSectoralData(l, "x"); }, {}},
        {"print on", [](FP_Atol &d, FiscalCommandList &l) { return d.setDocumentPrintOn(l); }, {}},
        {"print off", [](FP_Atol &d, FiscalCommandList &l) { return d.setDocumentPrintOff(l); }, {}},
        {"tax password", [](FP_Atol &d, FiscalCommandList &l) { return d.fetchTaxPassword(l); }, {}, false},
        {"money register 2", [](FP_Atol &d, FiscalCommandList &l) { return d.requestMoneyRegister2(l, 1); }, {}, false},
        {"operation register", [](FP_Atol &d, FiscalCommandList &l) { return d.requestOperationRegister(l, 1); }, {}, false},
        {"header line", [](FP_Atol &d, FiscalCommandList &l) { return d.printHeaderLine(l, "x", 1); }, {}, false},
        {"graphics", [](FP_Atol &d, FiscalCommandList &l) { return d.loadGraphics(l, 1, "x") || d.printGraphics(l, 1, 2); }, {}, false},
        {"graphics ext", [](FP_Atol &d, FiscalCommandList &l) { return d.loadGraphicsExt(l, 1, "x"); }, {}, false},
        {"subtotal", [](FP_Atol &d, FiscalCommandList &l) { return d.printSubtotal(l); }, {}, false},
        {"period reports",
         [day](FP_Atol &d, FiscalCommandList &l) {
             // Joined with || so that one case covers both: the second call runs only if the first
             // returned false, and a single true would fail the case.
             return d.printShiftPeriodFiscalReport(l, 1) || d.printDatePeriodFiscalReport(l, 1, day, day, 0);
         }, {}, false},
        {"correction data",
         [day](FP_Atol &d, FiscalCommandList &l) {
             return d.sendCorrectionType(l, 1) || d.sendCorrectionReasonDate(l, day) || d.sendCorrectedDocFP(l, "1");
         }, {}, false},
        {"restart of a list", [](FP_Atol &d, FiscalCommandList &l) { return d.restartQueue(l); }, {}, false},
        {"storage status and number",
         [](FP_Atol &d, FiscalCommandList &l) { return d.requestFnStatus(l) || d.requestFnNumber(l); }, {}, false},
        {"TLV data", [](FP_Atol &d, FiscalCommandList &l) { return d.sendTlvData(l, 1008, "a@b"); }, {}, false},
    };
    run(cases);
    EXPECT_FALSE(driver.isCapable());
    EXPECT_FALSE(driver.hasCapability95(0, 0) || driver.hasCapability96(0, 0));
    EXPECT_EQ(driver.checkSensors(), 0);
    EXPECT_EQ(driver.maxReceiptItems(), kMaxReceiptItems);
    EXPECT_EQ(kMaxReceiptItems, 80);
}

TEST_F(FpAtolTest, GettersAnswerFromTheLastStatus)
{
    // A reference into the driver, so the assignments below act like a status answer and the
    // getters need no query.
    AtolDeviceState &s = driver.atolState();
    EXPECT_EQ(driver.printerType(), 6);
    // Only shift state 1 counts as open; 2 does not, and it does not make isShiftOver24h() true
    // either. Document types 1 and 20 both count as an open document.
    const struct { int shift, document; bool open, documentOpen; } cases[] = {
        {0, 0, false, false}, {1, 1, true, true}, {2, 0, false, false}, {1, 20, true, true}};
    for (const auto &c : cases) {
        s.shiftState = c.shift;
        s.documentType = c.document;
        EXPECT_EQ(driver.isShiftOpen(), c.open) << c.shift;
        EXPECT_EQ(driver.isDocumentOpen(), c.documentOpen) << c.document;
        EXPECT_FALSE(driver.isShiftOver24h());
    }
    int first = -5, last = -5;
    EXPECT_TRUE(driver.getYearRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    QDate from(2026, 1, 1), to(2026, 2, 1);
    EXPECT_FALSE(driver.getDateRange(from, to));
    char valid = 1;
    EXPECT_EQ(driver.getModeFlags(valid), 0);

    s.markCheckResult = 15;
    // Only the remote result is filled from the state; the other four values add up to 0.
    const MarkCheckStatus mark = driver.markCheckResult();
    EXPECT_EQ(mark.remoteMarkCheckResult(), 15);
    EXPECT_EQ(mark.localMarkCheckResult() + mark.localMarkCheckReason() + mark.recognizedMarkType()
                  + mark.remoteMarkCheckCode(),
              0);
}

TEST_F(FpAtolTest, Ean13CheckDigit)
{
    // The digit brings the weighted sum to a multiple of ten, with weights 1 and 3 in turn:
    // 460123456789 gives 24 + 3 × 31 = 117, so 3. The two inputs that are not twelve digits long
    // get a plain 0 instead: 12345 would otherwise sum to 27 and end in 3.
    const struct { const char *in, *out; } cases[] = {
        {"460123456789", "4601234567893"}, {"000000000000", "0000000000000"}, {"400638133393", "4006381333931"},
        {"12345", "123450"}, {"", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(FP_Atol::withEan13Digit(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(FpAtolTest, ModelTableAndItsWarnings)
{
    // The order of the rows matters: the two refused models are expected to leave code 1 and the
    // widths 48 and 24 from the row before. Names are compared with case, so felix_rk is refused
    // and the warnings list the accepted names.
    const struct {
        const char *model;
        bool ok;
        int code, width, bold;
        QStringList warnings;
    } cases[] = {
        {"FELIX_RK", true, 0, 32, 18, {}},
        {"FPRINT_22PTK", true, 1, 48, 24, {}},
        {"felix_rk", false, 1, 48, 24,
         {"Указана неизвестная модель: \"felix_rk\"",
          "Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"ATOL\":", "FELIX_RK",
          "FPRINT_22PTK"}},
        {"", false, 1, 48, 24,
         {"Не указана модель ККТ.", "Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"ATOL\":",
          "FELIX_RK", "FPRINT_22PTK"}},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(driver.initModel(QString::fromUtf8(c.model)), c.ok) << c.model;
        // A refused model keeps what the last accepted one set.
        EXPECT_EQ(driver.modelCode(), c.code) << c.model;
        EXPECT_EQ(driver.storedMaxLineWidth(), c.width) << c.model;
        EXPECT_EQ(driver.storedMaxBoldLineWidth(), c.bold) << c.model;
        QStringList warnings;
        // Cuts each log line down to its message: the function name is 18 characters long and one
        // more separates it from the text.
        for (const QString &line : log.matching({"WARN", "FP_Atol::initModel"}))
            warnings << line.mid(line.indexOf(QStringLiteral("FP_Atol::initModel")) + 19).trimmed();
        EXPECT_EQ(warnings, c.warnings) << c.model;
    }
}

TEST_F(FpAtolTest, CashVoidWatchEndsAfterSevenErrorFreeReports)
{
    EXPECT_FALSE(driver.isCashVoidWatched());
    driver.connectCashVoidWatch();
    driver.connectCashVoidWatch(); // a second void while watching counts once
    EXPECT_TRUE(driver.isCashVoidWatched());
    // errorState() without an argument reports no error. Six such reports are one short of the
    // end, so the watch must still be on.
    for (int i = 0; i < 6; ++i)
        driver.errorState();
    EXPECT_EQ(driver.cashVoidWatchCount(), 6);
    emit driver.errorState(true); // an error restarts the count
    EXPECT_EQ(driver.cashVoidWatchCount(), 0);
    // The count starts from zero again, so six more reports do not end the watch although twelve
    // have come in all.
    for (int i = 0; i < 6; ++i)
        driver.errorState();
    EXPECT_TRUE(driver.isCashVoidWatched());
    // The seventh in a row ends the watch and clears the count.
    driver.errorState();
    EXPECT_FALSE(driver.isCashVoidWatched());
    EXPECT_EQ(driver.cashVoidWatchCount(), 0);
    driver.errorState(); // disconnected: nothing counts any more
    emit driver.errorState(true);
    EXPECT_EQ(driver.cashVoidWatchCount(), 0);
    EXPECT_FALSE(driver.isCashVoidWatched());
}

TEST_F(FpAtolTest, AuxValuesAreTheStoredStatisticsAndTheirResetWritesZeros)
{
    // Four different numbers show which is which: auxValue1() to auxValue3() read the second to
    // the fourth, and the first has no getter among them.
    driver.atolState().shiftStatistics = {{11, 22, 33, 44}};
    driver.storeShiftStatistics();
    // A second driver on the same paths can know the numbers only from what storeShiftStatistics()
    // wrote.
    FP_Atol again(false, dir.file(QStringLiteral("fiscal")), dir.file(QStringLiteral("fp_atol")));
    EXPECT_EQ(again.auxValue1(), 22);
    EXPECT_EQ(again.auxValue2(), 33);
    EXPECT_EQ(again.auxValue3(), 44);

    again.resetAuxValues();
    EXPECT_EQ(again.auxValue1() + again.auxValue2() + again.auxValue3(), 0);
    // Zeros in the object would not be enough: a third driver shows that they were written as
    // well, and for all four values, the first included.
    FP_Atol third(false, dir.file(QStringLiteral("fiscal")), dir.file(QStringLiteral("fp_atol")));
    EXPECT_EQ(third.atolState().shiftStatistics, (std::array<qint32, 4>{{0, 0, 0, 0}}));
}

/*
 * Checks the FiscalPrinter front by calling its operations and comparing the commands that reach
 * its task queue with exact label strings. Most tests build a FrontFixture, whose front is the
 * object under test and whose fake plays the driver. A name put into fake->refused makes the
 * driver turn that command down; a name in buildsNone makes it accept but yield no command. Queued
 * items also book amounts in the fake's registers, so some tests read both. Tasks pile up until
 * clearTasks(), so an expected count includes what the same fixture queued earlier.
 */
#include "frontfixture.h"
#include "support/logcapture.h"

#include "fiscal/registercache.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <gtest/gtest.h>

namespace {

const int kTypes[] = {FPT_ESCPOS, FPT_SHTRIH, FPT_MERCURY, FPT_POSPRINT, FPT_PIRIT, FPT_ATOL};

// The argument is in kopecks: rub(10000) shows up as 100.00 in the task labels.
CashCurrency rub(qint32 kopecks)
{
    return CashCurrency(kopecks);
}

} // namespace

TEST(FiscalOperations, DocumentKindMapOfEachPrinterType)
{
    // Expected driver code per kind 0..6 and one unknown kind; "-" = nothing queued.
    struct Row {
        int type;
        // Position i belongs to kinds[i] in the loop below, so the eighth entry is the answer to
        // kind 9. "-1" is a code really sent to the driver and differs from "-", where no task
        // appears. For example, kind 1 goes out as 2 on FPT_SHTRIH and as 3 on FPT_PIRIT.
        QStringList codes;
    };
    const Row rows[] = {
        {FPT_ESCPOS, {"0", "1", "-1", "-1", "-1", "-", "-", "-"}},
        {FPT_SHTRIH, {"0", "2", "-1", "-1", "-1", "128", "130", "-"}},
        {FPT_MERCURY, {"0", "1", "2", "3", "-1", "-", "-", "-"}},
        {FPT_POSPRINT, {"0", "1", "2", "3", "4", "-", "-", "-"}},
        {FPT_PIRIT, {"2", "3", "4", "5", "1", "-", "-", "-"}},
        {FPT_ATOL, {"0", "1", "2", "3", "4", "5", "6", "9"}},
    };
    for (const Row &row : rows) {
        // The printer type is fixed when the fixture is built, so each row needs its own.
        FrontFixture f(row.type);
        const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 9};
        for (int i = 0; i < 8; ++i) {
            // The queue is not cleared between kinds. Only growth since this point shows that the
            // call queued something, and then last() is its task.
            const int before = f.front.taskCount();
            // An unsupported kind is still a success: the call returns true and simply leaves the
            // queue alone.
            EXPECT_TRUE(f.front.openDocument(kinds[i], "Кассир", "")) << row.type << " kind " << kinds[i];
            const QString got = f.front.taskCount() == before ? QStringLiteral("-")
                                                              : FakeFiscal::labels(f.front.tasks().last()).first();
            const QString want = row.codes[i] == "-" ? QStringLiteral("-")
                                                     : QStringLiteral("openDocument(%1,Кассир)").arg(row.codes[i]);
            EXPECT_EQ(got, want) << "type " << row.type << " kind " << kinds[i];
        }
    }
}

TEST(FiscalOperations, CashierTextWithTaxpayerNumber)
{
    // With the setting on, FPT_SHTRIH joins name&number and FPT_PIRIT joins number&name, while the
    // other two types tested send the bare name. With it off, the number is dropped on the first
    // two as well.
    struct Case {
        int type;
        bool useInn;
        QString expected;
    };
    const Case cases[] = {
        {FPT_SHTRIH, true, "Петрова А.&770123456789"}, {FPT_PIRIT, true, "770123456789&Петрова А."},
        {FPT_ATOL, true, "Петрова А."},                {FPT_ESCPOS, true, "Петрова А."},
        {FPT_SHTRIH, false, "Петрова А."},             {FPT_PIRIT, false, "Петрова А."},
    };
    for (const Case &k : cases) {
        FrontFixture f(k.type);
        f.front.setUseUserInn(k.useInn);
        ASSERT_TRUE(f.front.printZReport("Петрова А.", "770123456789"));
        ASSERT_TRUE(f.front.openDocument(FDK_SALE, "Петрова А.", "770123456789"));
        // Both labels are indexed below, so a wrong count has to stop the test here.
        ASSERT_EQ(f.front.taskCount(), 2);
        EXPECT_EQ(f.taskLabels()[0], QStringLiteral("printZReport(%1)").arg(k.expected)) << k.type << k.useInn;
        // Only the end is compared, because the document code at the front of the label differs
        // between printer types.
        EXPECT_TRUE(f.taskLabels()[1].endsWith("," + k.expected + ")")) << f.taskLabels()[1];
    }
}

TEST(FiscalOperations, CutRules)
{
    // On FPT_SHTRIH a cut needs cutOnEnd or force, and a broken cutter turns it into a wait for
    // the printing to finish. FPT_ESCPOS queues the cut even with both flags off and the cutter
    // marked as broken. FPT_POSPRINT and FPT_PIRIT queue nothing even when forced.
    struct Case {
        int type;
        bool cutOnEnd;
        bool cutterFail;
        bool force;
        bool refuseWait;
        QString expected; // queued task, or empty
    };
    const Case cases[] = {
        {FPT_SHTRIH, true, false, false, false, "cutReceipt()"},
        {FPT_SHTRIH, false, false, false, false, ""},
        {FPT_SHTRIH, false, false, true, false, "cutReceipt()"},
        {FPT_SHTRIH, true, true, false, false, "wait4finishPrinting()"},
        {FPT_SHTRIH, true, true, false, true, ""},
        {FPT_ATOL, false, false, true, false, "cutReceipt()"},
        {FPT_ESCPOS, false, true, false, false, "cutReceipt()"},
        {FPT_POSPRINT, true, false, true, false, ""},
        {FPT_PIRIT, true, false, true, false, ""},
    };
    for (const Case &k : cases) {
        FrontFixture f(k.type);
        f.front.setCutReceiptOnEnd(k.cutOnEnd);
        f.front.setIsCutterFail(k.cutterFail);
        if (k.refuseWait)
            f.fake->refused << "wait4finishPrinting";
        // The result is true in each row, including those that queue nothing and the one where the
        // wait is refused.
        EXPECT_TRUE(f.front.cutReceipt(k.force)) << k.type;
        // An empty expectation has to become an empty list; QStringList("") would hold one empty
        // string and not match an empty queue.
        EXPECT_EQ(f.taskLabels(), k.expected.isEmpty() ? QStringList() : QStringList(k.expected))
            << k.type << k.cutOnEnd << k.cutterFail << k.force;
    }
}

TEST(FiscalOperations, CloseDocumentNeverCutsWithABrokenCutterAndToleratesRefusal)
{
    // The caller asks for a cut both times. The first call is queued with the flag turned to false
    // because of the broken cutter; the second is refused, adds no task and still returns true.
    // The single label therefore comes from the first call.
    FrontFixture f;
    f.front.setIsCutterFail(true);
    ASSERT_TRUE(f.front.closeDocument(true));
    f.fake->refused << "closeDocument";
    EXPECT_TRUE(f.front.closeDocument(true));
    EXPECT_EQ(f.taskLabels(), QStringList({"closeDocument(false)"}));
}

TEST(FiscalOperations, PaymentSlotsFromPaymentTypeCodes)
{
    // Types: 0 cash (code 0), 1 card (code 1), 2 certificate (code 1), 3 bonus (code 7).
    addPaymentType(QStringLiteral("Наличные"), PayType::PB_REMAINDER, 0, false);
    addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_REMAINDER, 1, false);
    addPaymentType(QStringLiteral("Сертификат"), PayType::PB_EMPTY, 1, false);
    addPaymentType(QStringLiteral("Бонусы"), PayType::PB_EMPTY, 7, false);
    // Amounts below are set by position in the payment type list, so the test is only valid if
    // these four are the whole list.
    ASSERT_EQ(paymentTypeCount(), 4);

    FrontFixture f;
    PaymentSet paid;
    // A PaymentSet is indexed by payment type, while the driver gets four slots indexed by payment
    // code. Types 1 and 2 share code 1, so slot 1 receives 50.00 + 25.00 = 75.00.
    paid.setAmount(0, rub(10000));
    paid.setAmount(1, rub(5000));
    paid.setAmount(2, rub(2500));
    ASSERT_TRUE(f.front.endFiscalDocument(paid, rub(37), "buyer@example.com", "7701234567"));
    // The two code-1 types are paid together; the code-7 type holds nothing and is skipped.
    EXPECT_EQ(f.taskLabels(),
              QStringList({"endFiscalDocument(100.00,75.00,0.00,0.00,0.37,buyer@example.com,7701234567)"}));
    // The slot sums must also reach the driver as receipt payments, since the registers are booked
    // from them when the receipt closes.
    EXPECT_EQ(f.fake->receiptPayments()[1], rub(7500));

    LogCapture log;
    // Code 7 has no slot among the four. Once that type holds money the whole call fails, the
    // queue stays at the one earlier task, and a critical log line gives the type's name, the
    // amount and the code.
    paid.setAmount(3, rub(100));
    EXPECT_FALSE(f.front.endFiscalDocument(paid, rub(0), "", ""));
    EXPECT_EQ(f.front.taskCount(), 1);
    EXPECT_EQ(log.matching({"CRIT", "FiscalPrinter::endFiscalDocument", "Бонусы", "1.00", " 7 "}).size(), 1)
        << log.lines().join('\n');
}

TEST(FiscalOperations, QueuedItemsAreBookedInTheirSection)
{
    FrontFixture f;
    // Quantities are in thousandths: 10.00 x 1.500 books 15.00. Section 3 of the item is index 2
    // in the registers, which count from 0.
    ASSERT_TRUE(f.front.printRecItem("Сыр", rub(1000), CashQuantity(1500), 1, 3, 1, "", 0, 0, ""));
    EXPECT_EQ(f.fake->registers().pending(2), rub(1500));
    // The void takes 10.00 x 0.500 = 5.00 off the pending 15.00 of the same section.
    ASSERT_TRUE(f.front.printRecItemVoid("Сыр", rub(1000), CashQuantity(500), 1, 3));
    EXPECT_EQ(f.fake->registers().pending(2), rub(1000));
    // A refund line in a sale receipt is not booked; a refused line books nothing.
    ASSERT_TRUE(f.front.printRecRefund("Хлеб", rub(4000), CashQuantity(1000), 1, 1, 1, "", 0));
    f.fake->refused << "printRecItem";
    EXPECT_FALSE(f.front.printRecItem("Вода", rub(5000), CashQuantity(1000), 1, 1, 1, "", 0, 0, ""));
    EXPECT_EQ(f.fake->registers().pending(0), rub(0));
    // Booking and queuing are separate: the refund line is sent to the driver although it was not
    // booked, while the refused item appears in neither place.
    EXPECT_EQ(f.taskLabels(), QStringList({"printRecItem(Сыр,10.00,1.500,1,3,1,,0,0,)", "printRecItemVoid(Сыр,10.00,0.500,1,3)",
                                           "printRecRefund(Хлеб,40.00,1.000,1,1,1,,0)"}));
}

TEST(FiscalOperations, FiscalOpenDropsABookingLeftByARefusedClose)
{
    FrontFixture f;
    ASSERT_TRUE(f.front.openDocument(FDK_SALE, "Кассир", ""));
    ASSERT_TRUE(f.front.printRecItem("Сыр", rub(1000), CashQuantity(1000), 1, 1, 1, "", 0, 0, ""));
    // The close was refused; the cashier prints a slip, then a new receipt.
    ASSERT_TRUE(f.front.openDocument(FDK_NON_FISCAL, "", ""));
    // Opening a non-fiscal document leaves the pending sale of 10.00 untouched.
    EXPECT_EQ(f.fake->registers().pending(0), rub(1000));
    ASSERT_TRUE(f.front.openDocument(FDK_REFUND, "Кассир", ""));
    // The pending sale must be gone before the first refund line arrives. Otherwise the store
    // would still be in a sale and would ignore the refund, as in the test above.
    EXPECT_EQ(f.fake->registers().pendingKind(), FiscalRegisterStore::PendingNone);
    ASSERT_TRUE(f.front.printRecRefund("Хлеб", rub(4000), CashQuantity(1000), 1, 1, 1, "", 0));
    // Exactly 40.00: nothing of the old 10.00 is mixed in.
    EXPECT_EQ(f.fake->registers().pending(0), rub(4000));
    EXPECT_EQ(f.fake->registers().pendingKind(), FiscalRegisterStore::PendingRefund);
}

TEST(FiscalOperations, ToleratedAndRequiredRefusals)
{
    // op must be the command name the fake looks up in refused and buildsNone, and call must lead
    // to that same command. tolerant is the result expected when the driver refuses: true means
    // the caller carries on as if the command had worked.
    struct Case {
        QString op;
        std::function<bool(FiscalPrinter &)> call;
        bool tolerant;
    };
    const Case cases[] = {
        {"printQrCode", [](FiscalPrinter &p) { return p.printQrCode("t", 5, 0); }, true},
        {"acceptProductMark", [](FiscalPrinter &p) { return p.acceptProductMark(1); }, true},
        {"setSectoralData", [](FiscalPrinter &p) { return p.setSectoralData("x"); }, true},
        {"setDocumentPrintOn", [](FiscalPrinter &p) { return p.setDocumentPrintOn(); }, true},
        {"setDocumentPrintOff", [](FiscalPrinter &p) { return p.setDocumentPrintOff(); }, true},
        {"sendCorrectionType", [](FiscalPrinter &p) { return p.sendCorrectionType(0); }, true},
        {"sendCorrectionReasonDate", [](FiscalPrinter &p) { return p.sendCorrectionReasonDate(QDate(2026, 3, 1)); }, true},
        {"sendCorrectedDocFP", [](FiscalPrinter &p) { return p.sendCorrectedDocFP("123"); }, true},
        {"checkProductMark", [](FiscalPrinter &p) { return p.checkProductMark("010", "К", 1, 1000); }, true},
        {"printRecCashIn", [](FiscalPrinter &p) { return p.printRecCashIn(CashCurrency(100)); }, true},
        {"printRecCashOut", [](FiscalPrinter &p) { return p.printRecCashOut(CashCurrency(100)); }, true},
        {"beep", [](FiscalPrinter &p) { return p.beep(); }, false},
        {"printBarcode", [](FiscalPrinter &p) { return p.printBarcode("460000000000"); }, false},
        {"printXReport", [](FiscalPrinter &p) { return p.printXReport("К"); }, false},
        {"feedPaper", [](FiscalPrinter &p) { return p.feedPaper(2, 2); }, false},
        {"testReceiptTotal", [](FiscalPrinter &p) { return p.testReceiptTotal(CashCurrency(5), 0); }, false},
        {"printDatePeriodFiscalReport",
         [](FiscalPrinter &p) { return p.printDatePeriodFiscalReport(1, QDate(2026, 1, 1), QDate(2026, 2, 1), 0); }, false},
    };
    for (const Case &k : cases) {
        // The table fits the fixture's default printer type. Elsewhere one call can queue more:
        // checkProductMark gives three tasks on FPT_ATOL and printRecCashOut two on FPT_POSPRINT.
        FrontFixture f;
        EXPECT_TRUE(k.call(f.front)) << k.op;
        EXPECT_EQ(f.front.taskCount(), 1) << k.op;
        // Emptying the queue lets the zero counts below speak for the refused call and the empty
        // one alone.
        f.front.clearTasks();
        f.fake->refused << k.op;
        // Tolerance shows only in the return value; a refused command leaves no task in either
        // case.
        EXPECT_EQ(k.call(f.front), k.tolerant) << k.op;
        EXPECT_EQ(f.front.taskCount(), 0) << k.op;
        // A driver that builds no commands queues no empty task.
        f.fake->refused.clear();
        f.fake->buildsNone << k.op;
        EXPECT_TRUE(k.call(f.front)) << k.op;
        EXPECT_EQ(f.front.taskCount(), 0) << k.op;
    }
}

TEST(FiscalOperations, WithoutADriverNothingIsQueued)
{
    // No driver is attached. That is stricter than a refusal: printQrCode, closeDocument and
    // printRecCashIn tolerate a refusing driver but return false here.
    FiscalPrinter front;
    RegisterCache cache;
    PaymentSet paid;
    EXPECT_FALSE(front.beep());
    EXPECT_FALSE(front.printQrCode("t", 5, 0));
    EXPECT_FALSE(front.closeDocument(true));
    EXPECT_FALSE(front.cutReceipt(true));
    EXPECT_FALSE(front.openDocument(FDK_SALE, "К", ""));
    EXPECT_FALSE(front.printRecCashIn(CashCurrency(1)));
    EXPECT_FALSE(front.endFiscalDocument(paid, CashCurrency(), "", ""));
    EXPECT_FALSE(front.getShiftTotalizers(cache));
    EXPECT_FALSE(front.printCliche(true));
    EXPECT_FALSE(front.printMarkupLine("x", false, 0, ' '));
    EXPECT_FALSE(front.printBoldText("x", false, 0, ' '));
    EXPECT_FALSE(front.startIfReadyPrint());
    EXPECT_FALSE(front.startIfCondition());
    // beginDocument is the exception in this list: it succeeds without a driver, and it queues
    // nothing either.
    EXPECT_TRUE(front.beginDocument(12));
    EXPECT_EQ(front.taskCount(), 0);
}

TEST(FiscalOperations, PosprintSpecialCases)
{
    FrontFixture f(FPT_POSPRINT, "POSPRINT");
    // Beep is accepted on this type without producing a task.
    EXPECT_TRUE(f.front.beep());
    EXPECT_EQ(f.front.taskCount(), 0);
    // A cash movement here is followed by closing the document, with the cut flag passed as true.
    EXPECT_TRUE(f.front.printRecCashOut(rub(5000)));
    EXPECT_EQ(f.taskLabels(), QStringList({"printRecCashOut(50.00)", "closeDocument(true)"}));
    f.front.clearTasks();
    f.fake->refused << "closeDocument";
    EXPECT_TRUE(f.front.printRecCashIn(rub(5000))); // closeDocument tolerates the refusal
    // With the close refused, the cash task stays queued alone and the call still succeeds.
    EXPECT_EQ(f.taskLabels(), QStringList({"printRecCashIn(50.00)"}));
}

TEST(FiscalOperations, AtolMarkCheckOpensTheShiftAndVoidsFirst)
{
    FrontFixture f(FPT_ATOL, "ATOL");
    // The order matters: the shift is opened and any open receipt voided before the mark is
    // checked. The quantity reaches the label as the raw 1500 thousandths.
    ASSERT_TRUE(f.front.checkProductMark("0104600000000000", "1 Иванов", 1, CashQuantity(1500)));
    EXPECT_EQ(f.taskLabels(),
              QStringList({"openShift()", "printRecVoid()", "checkProductMark(0104600000000000,1 Иванов,1,1500)"}));
    f.front.clearTasks();
    // Both preparatory commands are optional. When the driver refuses them they are left out, and
    // the check itself is still queued.
    f.fake->refused << "openShift" << "printRecVoid";
    ASSERT_TRUE(f.front.checkProductMark("0104600000000000", "1 Иванов", 1, 1000));
    EXPECT_EQ(f.taskLabels(), QStringList({"checkProductMark(0104600000000000,1 Иванов,1,1000)"}));

    // The default type gets the bare check without the two preparatory tasks.
    FrontFixture shtrih;
    ASSERT_TRUE(shtrih.front.checkProductMark("0104600000000000", "1 Иванов", 2, 1000));
    EXPECT_EQ(shtrih.front.taskCount(), 1);
}

TEST(FiscalOperations, ClicheAtTopOrAfterTheCut)
{
    FrontFixture f;
    // The two calls complement each other. With the setting off, printCliche(false) does nothing
    // and printClicheIfEnabled() prints; with it on, the roles swap. Both return true when they
    // skip, so a caller can use both and get one cliche.
    f.front.setPrintClicheOnTop(false);
    EXPECT_TRUE(f.front.printCliche(false));
    EXPECT_EQ(f.front.taskCount(), 0);
    EXPECT_TRUE(f.front.printClicheIfEnabled());
    EXPECT_EQ(f.taskLabels(), QStringList({"printCliche()"}));

    FrontFixture top;
    top.front.setPrintClicheOnTop(true);
    EXPECT_TRUE(top.front.printClicheIfEnabled());
    EXPECT_EQ(top.front.taskCount(), 0);
    EXPECT_TRUE(top.front.printCliche(false));
    EXPECT_EQ(top.taskLabels(), QStringList({"printCliche()"}));
}

TEST(FiscalOperations, EscposPrintsTheClicheLinesAsMarkup)
{
    FrontFixture f(FPT_ESCPOS, "ESCPOS");
    // The width drives the centring: the second line has 6 characters, so 10 - 6 = 4 spaces are
    // split 2 and 2. The first line has 11 characters and is still sent whole.
    f.front.setMaxLineWidth(10);
    f.front.setPrintClicheOnTop(false);
    f.front.setCliche(QStringLiteral("ООО Ромашка\\n<center>ИНН 77"));
    EXPECT_TRUE(f.front.printCliche(false));
    EXPECT_EQ(f.taskLabels(), QStringList({"printLine_(ООО Ромашка)", "printLine_(  ИНН 77  )"}));
}

TEST(FiscalOperations, SettingsHandedToTheDriver)
{
    FrontFixture f;
    struct FeedCase {
        unsigned value;
        int stored;
    };
    // Values over 10 are not clamped but replaced by 5: 11 becomes 5 while 10 is kept.
    // unsigned(-1) stands for a negative setting, which wraps to a huge number and ends at 5 too.
    for (const FeedCase &k : {FeedCase{11, 5}, FeedCase{10, 10}, FeedCase{0, 0}, FeedCase{unsigned(-1), 5}}) {
        f.front.setNonFiscalFeedLines(k.value);
        EXPECT_EQ(f.front.nonFiscalFeedLines(), k.stored) << k.value;
    }
    // The name is matched by exact case. Only FFD_1_2 gives 4; the lower-case spelling, another
    // version and no name fall back to 2.
    const std::pair<const char *, int> ffd[] = {{"FFD_1_2", 4}, {"ffd_1_2", 2}, {"FFD_1_05", 2}, {"", 2}};
    for (const auto &k : ffd) {
        f.front.setFfdVersion(k.first);
        EXPECT_EQ(f.front.ffdVersion(), k.second) << k.first;
    }
    f.front.ignorePrinterCoverOpen(true);
    f.front.ignoreJournalNearEmpty(true);
    f.front.ignoreReceiptNearEmpty(true);
    f.front.ignoreHookControlPaper(true);
    f.front.ignoreHookCheckPaper(true);
    f.front.ignoreNotExistControlPaper(true);
    f.front.ignoreNotExistCheckPaper(true);
    // Each switch adds its own bit to one mask. The exact comparison also requires that bits 2, 16
    // and 128 stay clear.
    EXPECT_EQ(f.fake->ignoredSensors(), 1u | 4u | 8u | 32u | 64u | 256u | 512u);
    f.front.setCodecName("");
    EXPECT_EQ(f.fake->codec(), nullptr);
    f.front.setCodecName("KOI8-R");
    // The codec was null just before, so a non-null one here was found by the new name.
    ASSERT_NE(f.fake->codec(), nullptr);
    f.front.setShiftFactoryNumber(99);
    EXPECT_EQ(f.fake->shiftFactoryNumber(), 99);
}

TEST(FiscalOperations, ClicheSplitsAtBackslashN)
{
    FiscalPrinter front;
    // In these literals \\n is two characters, a backslash and an n, and only that pair splits. A
    // real newline stays inside its line. Empty parts are kept, so a trailing pair adds an empty
    // last line.
    const std::pair<QString, QStringList> cases[] = {
        {"ООО Ромашка\\nг. Москва", {"ООО Ромашка", "г. Москва"}},
        {"один\nдва", {"один\nдва"}},
        {"строка\\n", {"строка", ""}},
        {"a\\n\\nb", {"a", "", "b"}},
    };
    for (const auto &k : cases) {
        front.setCliche(k.first);
        EXPECT_EQ(front.clicheLines(), k.second) << k.first;
    }
}

TEST(FiscalOperations, StateQueriesWithAndWithoutADriver)
{
    FiscalPrinter none;
    // Starts at a value the call should not leave behind, so the 0 checked below proves that
    // getModeFlags wrote it.
    char valid = 5;
    QDate a, b;
    EXPECT_EQ(none.printerType(), -1);
    EXPECT_EQ(none.checkSensors(), 2);
    EXPECT_EQ(none.lastErrorText(), QStringLiteral("Фискальный принтер не инициализирован"));
    EXPECT_FALSE(none.isShiftOpen());
    EXPECT_FALSE(none.isFiscalized());
    EXPECT_FALSE(none.getDateRange(a, b));
    EXPECT_EQ(none.getModeFlags(valid), 0);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(none.getFactoryNumber(), -1);
    EXPECT_EQ(none.factoryNumberText(), QString());
    EXPECT_TRUE(none.printReports());
    // Without a driver the answer is true; the fake driver below answers false, which shows that
    // the driver's own value is used once there is one.
    EXPECT_TRUE(none.restartAfterZ());
    EXPECT_EQ(none.ffdVersion(), 2);
    EXPECT_EQ(none.getMaxLineWidth(), 0);
    EXPECT_EQ(none.markCheckResult().remoteMarkCheckResult(), 0);
    EXPECT_EQ(none.getCurrencyRegister(), rub(0));

    FrontFixture f;
    // The number is padded with zeros to 20 digits, the longest an unsigned 64-bit value can need.
    EXPECT_EQ(f.front.factoryNumberText(), QStringLiteral("00000000000000123456"));
    f.fake->factoryNumber = -1;
    // The driver's -1 is printed as unsigned, giving 2^64 - 1, which fills all 20 digits without
    // padding.
    EXPECT_EQ(f.front.factoryNumberText(), QStringLiteral("18446744073709551615"));
    EXPECT_EQ(f.front.getModeFlags(valid), 77);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(f.front.getCounterValue(), 41);
    EXPECT_FALSE(f.front.restartAfterZ());
    EXPECT_EQ(f.front.auxValue1(), 0);
}

TEST(FiscalOperations, ResetAfterZClearsTheRegisterCopy)
{
    FrontFixture f;
    ASSERT_TRUE(f.front.printRecItem("Сыр", rub(1000), CashQuantity(1000), 1, 1, 1, "", 0, 0, ""));
    // The payments must be in place before the close finishes, because the booking divides the
    // pending 10.00 by them. Here all of it is paid with code 0.
    f.fake->setReceiptPayments(rub(1000), rub(0), rub(0), rub(0));
    f.fake->finishCloseReceipt(false);
    EXPECT_EQ(f.front.registerSum(1, 0), rub(1000));
    EXPECT_EQ(f.front.registerCount(1, 0), 1);
    f.front.resetAuxValues();
    // Both the single register and the total over sections must return to zero, so that the next
    // shift does not start with old sums.
    EXPECT_EQ(f.front.registerSum(1, 0), rub(0));
    EXPECT_EQ(f.front.registerTotal(0), rub(0));
}

TEST(FiscalOperations, CashVoidStateIsFollowedOnAtolOnly)
{
    FrontFixture atol(FPT_ATOL, "ATOL");
    atol.front.watchCashVoidState();
    // The subscription is looked up in the fake's list of calls, not in the task queue. contains()
    // leaves room for other calls made during setup.
    EXPECT_TRUE(atol.fake->calls.contains("connectCashVoidWatch()"));
    FrontFixture shtrih;
    shtrih.front.watchCashVoidState();
    EXPECT_FALSE(shtrih.fake->calls.contains("connectCashVoidWatch()"));
}

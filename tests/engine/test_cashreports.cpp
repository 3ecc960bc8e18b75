// The shift's reports and cash movements on the Shtrih-M simulator: X and
// Z reports with their slip, journal line and document, the zero-cash rule,
// and cash in and cash out booked once the device printed them.

#include "shtrihenginefixture.h"

#include "quietterminal.h"

#include "core/cashcontroller.h"
#include "core/textlayout.h"
#include "receipt/shift.h"
#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/reportdocument.h"

#include <QTextCodec>

namespace {

// The simulator's money register for the cash in the drawer, in hundredths. Tests set it directly
// to choose how much cash the desk finds there.
constexpr int kCashRegister = 241;
constexpr int kCashInCommand = 0x50;

// Shared steps for the tests below. A test that needs an open shift calls openShift() first and
// counts documents from receiptDocuments. Operations go through run(), unless the test expects a
// refusal or has to look at the desk while the printer still works.
class ReportsTest : public ShtrihEngineFixture
{
protected:
    // A shift is open once it holds a receipt: one sold for cash.
    void openShift()
    {
        // A failed assertion ends only this helper, not the test that called it; a caller that
        // must stop too wraps the call in ASSERT_NO_FATAL_FAILURE. Scanning alone stores no
        // document, the payment of 89.90 does.
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        ASSERT_TRUE(printerIdle());
        ASSERT_EQ(cash->docStorage().documentCount(), 0);
        ASSERT_NO_FATAL_FAILURE(payInCashAndBook(8990));
        ASSERT_TRUE(cash->shift().isOpen());
        // The printer counts as busy after a receipt until the next status query.
        cash->queryPrinterStatus();
        ASSERT_TRUE(printerIdle());
        settle();
        // The baseline for later counts: after a Z report the store holds 1 + 1 = 2 documents.
        receiptDocuments = 1;
        // Emptied so that a test can expect an exact number of messages from its own steps.
        window->messages.clear();
    }
    int receiptDocuments = 0;
    // Runs an operation and lets the printer finish it.
    void run(bool started)
    {
        // The operation is called while the argument is evaluated, so it has already started or
        // been refused when this body begins. The end of the log then tells why a start failed.
        ASSERT_TRUE(started) << logText().right(2000).toStdString();
        ASSERT_TRUE(printerIdle());
        settle();
    }
};

TEST_F(ReportsTest, AnXReportPrintsItsSlipAndStoresOneDocument)
{
    // Read before the report, because a finished document moves the number on: the stored document
    // keeps this one and the desk shows the next.
    const unsigned number = cash->docNumber().value();
    const int width = cash->fiscalPrinter().getMaxLineWidth();
    run(cash->processXreport());

    EXPECT_EQ(sim.xReports(), 1);
    const auto *document = lastDocument<ReportDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.value(), 4);
    EXPECT_EQ(document->documentNumber(), int(number));
    EXPECT_EQ(document->firstUserName(), QStringLiteral("Иванова"));
    EXPECT_EQ(cash->docNumber().value(), number + 1);
    EXPECT_EQ(journalLines(QStringLiteral("XREPORT")).size(), 1);
    // A guard left in a mode would go on refusing other operations, opening the drawer among them.
    EXPECT_TRUE(cash->modeGuard().isPassive());

    // The slip at the simulator's 48 columns: version rule, the header block
    // on one line with gaps of (48 - 38) / 2 blanks, cashier, operator, rule, figures.
    ASSERT_EQ(width, 48);
    const QString rule(48, QLatin1Char('-'));
    const QStringList slip = {rule,
                              QStringLiteral("Касса:  1     Смена: %1     Документ: %2")
                                  .arg(cash->shift().shiftId())
                                  .arg(number, 6, 10, QLatin1Char('0')),
                              QStringLiteral("Кассир  :"),
                              QStringLiteral("Оператор: Иванова"),
                              rule,
                              QStringLiteral("СКИДКИ                                     =0.00"),
                              QStringLiteral("ОКРУГЛЕНИЯ                                 =0.00"),
                              QStringLiteral("СУММА СКИДОК                               =0.00")};
    const QStringList lines = printed();
    // The slip is located by its header line, since the dashed rule above it occurs more than
    // once. The position must be above 0 because the comparison starts one line earlier.
    const int at = lines.indexOf(slip.at(1));
    ASSERT_GT(at, 0) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(at - 1, slip.size()), slip);
}

// A slip narrower than the header block: the three header parts on lines of
// their own, the figures justified to the 32 columns.
TEST_F(ReportsTest, AnXReportSlipAtThirtyTwoColumns)
{
    cash->fiscalPrinter().setMaxLineWidth(32);
    ASSERT_EQ(cash->fiscalPrinter().getMaxLineWidth(), 32);
    const unsigned number = cash->docNumber().value();
    run(cash->processXreport());
    EXPECT_EQ(sim.xReports(), 1);

    const QString rule(32, QLatin1Char('-'));
    // The value's own length is taken off first: 32 - 5 leaves 27 columns for the name and its
    // blanks, so every figure ends at the right edge.
    const auto figure = [](const QString &name) {
        const QString value = QStringLiteral("=0.00");
        return name.leftJustified(32 - value.size()) + value;
    };
    const QStringList slip = {rule,
                              QStringLiteral("Касса:  1"),
                              QStringLiteral("Смена: %1").arg(cash->shift().shiftId()),
                              QStringLiteral("Документ: %1").arg(number, 6, 10, QLatin1Char('0')),
                              QStringLiteral("Кассир  :"),
                              QStringLiteral("Оператор: Иванова"),
                              rule,
                              figure(QStringLiteral("СКИДКИ")),
                              figure(QStringLiteral("ОКРУГЛЕНИЯ")),
                              figure(QStringLiteral("СУММА СКИДОК"))};
    const QStringList lines = printed();
    const int at = lines.indexOf(slip.at(1));
    ASSERT_GT(at, 0) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.mid(at - 1, slip.size()), slip) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(journalLines(QStringLiteral("XREPORT")).size(), 1);
}

TEST_F(ReportsTest, AnXReportWithAnOpenReceiptIsRefusedAndQueuesNothing)
{
    // The scanned item leaves an unpaid receipt open, which is what blocks the report.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    EXPECT_FALSE(cash->processXreport());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Снятие X отчета")));
    EXPECT_EQ(cash->fiscalPrinter().taskCount(), 0);
    EXPECT_EQ(sim.xReports(), 0);
}

TEST_F(ReportsTest, AZReportWithNoCashClosesTheShiftOnce)
{
    openShift();
    // The sale left 89.90 in the drawer, and a Z report is refused while cash is there, so the
    // register is emptied by hand.
    sim.setMoneyRegister(kCashRegister, 0);
    const unsigned number = cash->docNumber().value();
    run(cash->processZreport());

    EXPECT_EQ(sim.zReports(), 1);
    EXPECT_FALSE(cash->shift().isOpen());
    const auto *document = lastDocument<ReportDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.value(), 5);
    EXPECT_EQ(cash->docStorage().documentCount(), receiptDocuments + 1);
    EXPECT_EQ(journalLines(QStringLiteral("ZREPORT")).size(), 1);
    EXPECT_EQ(cash->docNumber().value(), number + 1);
    // The device's Z-report-done signal after the list ended finds the shift closed.
    cash->printZreportDone();
    // Still one report on top of the receipt: a repeated signal must not book the close of the
    // shift twice.
    EXPECT_EQ(cash->docStorage().documentCount(), receiptDocuments + 1);
    EXPECT_EQ(journalLines(QStringLiteral("ZREPORT")).size(), 1);
}

TEST_F(ReportsTest, AZReportWithCashInTheDrawerIsRefused)
{
    openShift();
    sim.setMoneyRegister(kCashRegister, 10000);
    window->messages.clear();
    // Called without run(), which would take a refusal for a failed start. The refusal is judged
    // by its effects once the printer is idle: no report on the device, the shift still open, no
    // new document and the guard released.
    cash->processZreport();
    ASSERT_TRUE(printerIdle());
    settle();

    EXPECT_EQ(sim.zReports(), 0);
    EXPECT_TRUE(cash->shift().isOpen());
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности"));
    EXPECT_EQ(cash->docStorage().documentCount(), receiptDocuments);
    EXPECT_TRUE(cash->modeGuard().isPassive());
}

TEST_F(ReportsTest, ACashInIsBookedOnceTheDevicePrintedIt)
{
    openShift();
    // Emptied so that the "openBox" expected below comes from this cash-in and not from the sale.
    feed.clear();
    run(cash->processCashIn(CashCurrency(50000)));

    const auto *document = lastDocument<CashInOutDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.value(), 2);
    EXPECT_EQ(document->amount(), CashCurrency(50000));
    EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(50000));
    EXPECT_EQ(journalLines(QStringLiteral("CASHIN")).size(), 1);
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("openBox")});
    EXPECT_TRUE(window->events.contains(CashController::CE_CANCEL));
    // The device's count agrees with the desk: 89.90 from the sale plus 500.00 makes 589.90.
    EXPECT_EQ(sim.moneyRegister(kCashRegister), 8990 + 50000);
}

TEST_F(ReportsTest, AFailedCashInWritesNoLineAndNoDocument)
{
    openShift();
    feed.clear();
    // The operation starts and opens the drawer, but the device fails the command that takes the
    // money. Document, journal line and day total must then stay as they were, since they are
    // written only after the device has printed.
    sim.failCommand(kCashInCommand, 0x50);
    cash->processCashIn(CashCurrency(50000));
    ASSERT_TRUE(printerIdle());
    settle();

    EXPECT_EQ(cash->docStorage().documentCount(), receiptDocuments);
    EXPECT_TRUE(journalLines(QStringLiteral("CASHIN")).isEmpty());
    EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency());
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("openBox")}) << "the drawer opened at the start";
}

TEST_F(ReportsTest, ACashOutShowsTheDrawerFirstAndThenTakesTheMoney)
{
    openShift();
    sim.setMoneyRegister(kCashRegister, 100000);
    window->calls.clear();
    cash->prepareCashOut();
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_TRUE(window->calls.contains(QStringLiteral("prepareCashOut:1000.00:0"))) << window->calls.join(' ').toStdString();

    run(cash->processCashOut(CashCurrency(50000)));
    const auto *document = lastDocument<CashInOutDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.value(), 3);
    EXPECT_EQ(cash->shift().dayTotals().cashOutSum, CashCurrency(50000));
    EXPECT_EQ(journalLines(QStringLiteral("CASHOUT")).size(), 1);
    // The sum read before the payout may not be used again: 1000.00 is out of date once 500.00 has
    // left the drawer.
    EXPECT_FALSE(cash->cashTotals().cashRead) << "the drawer changed";
}

TEST_F(ReportsTest, NothingMovesForAZeroAmountOrABusyPrinter)
{
    // A zero amount is turned down without a message, unlike the busy printer below.
    EXPECT_FALSE(cash->processCashIn(CashCurrency()));
    EXPECT_TRUE(window->messages.isEmpty());
    sim.setMoneyRegister(kCashRegister, 10000);
    // Started without run(), which would wait until the printer is idle and leave nothing to
    // refuse.
    ASSERT_TRUE(cash->processXreport());
    // While the report prints, a cash-out is refused.
    EXPECT_FALSE(cash->processCashOut(CashCurrency(100)));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text, QStringLiteral("Дождитесь завершения работы фискального регистратора"));
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(sim.xReports(), 1);

    // Once it has printed, the cash-out is taken.
    EXPECT_TRUE(cash->isFiscalPrinterIdle());
    run(cash->processCashOut(CashCurrency(100)));
    // The list was not cleared in between, so a count still at 1 shows that the accepted cash-out
    // raised no message.
    EXPECT_EQ(window->messages.size(), 1);
    const auto *document = lastDocument<CashInOutDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->amount(), CashCurrency(100));
    EXPECT_EQ(cash->shift().dayTotals().cashOutSum, CashCurrency(100));
}

TEST_F(ReportsTest, OnlyTheShiftCashierWithTheRightOpensTheDrawer)
{
    constexpr int kOpenDrawerCommand = 0x28;
    // No receipt yet: the shift has no cashier, so nobody is its cashier.
    EXPECT_FALSE(cash->openDrawer());
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.last().text, QStringLiteral("Открытие денежного ящика разрешено только кассиру смены"));
    window->answerMessage(false);
    ASSERT_TRUE(printerIdle());

    openShift();
    // Counted from here, so drawer commands sent during openShift() do not matter.
    const int before = sim.countReceived(kOpenDrawerCommand);
    feed.clear();
    ASSERT_TRUE(cash->openDrawer());
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.countReceived(kOpenDrawerCommand), before + 1);
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("openBox")});

    cash->logOut();
    // The shift stays open across the change of login, yet the drawer is refused to the new user.
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    window->messages.clear();
    EXPECT_FALSE(cash->openDrawer());
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Открытие денежного ящика")));
    // Every attempt leaves one line, refused ones included, in the order made: before the shift
    // had a cashier, by the shift's cashier, and after the second login.
    const QStringList lines = journalLines(QStringLiteral("DRAWER"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("FAIL")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("SUCC")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("FAIL")));
}

TEST_F(ReportsTest, TheDrawerStaysShutWhileAnOperationHoldsTheGuard)
{
    openShift();
    // Occupies the guard as a running X report would, without printing one. Nothing else would
    // release it, so the test sets it back to passive at the end.
    ASSERT_TRUE(cash->modeGuard().enterXReport());
    EXPECT_FALSE(cash->openDrawer());
    EXPECT_TRUE(logText().contains(QStringLiteral("Can't open drawer, operation isn't finished")));
    cash->modeGuard().setPassive();
}

class DocNumberCheckTest : public ReportsTest
{
protected:
    QByteArray extraConfig() const override { return "[CASH]\nVerifyFiscalDocNumber=1\n"; }
};

TEST_F(DocNumberCheckTest, ADeviceCounterTheStoreDoesNotKnowIsShownAndMarked)
{
    openShift();
    ASSERT_TRUE(cash->verifyKktDocnum()) << "the counter of the receipt just stored";
    // A document the store never saw moves the device's counter on.
    ASSERT_TRUE(cash->fiscalPrinter().printXReport(QStringLiteral("service")));
    // The report was queued on the printer directly, past processXreport(), so the device counts a
    // document while the desk stores none. Nothing prints until startTasks() sets the queue going.
    run(cash->fiscalPrinter().startTasks());
    cash->queryPrinterStatus();
    ASSERT_TRUE(printerIdle());
    settle();
    // A receipt has to be open, because the mismatch is marked on it as well as shown to the
    // cashier.
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    window->messages.clear();
    EXPECT_FALSE(cash->verifyKktDocnum());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.last().text.startsWith(
        QStringLiteral("Обнаружено несоответствие номера последнего закрытого документа.")));
    EXPECT_EQ(window->messages.last().mask, 3);
    EXPECT_TRUE(receipt().docNumberMismatch());
}

class FiscalReportTest : public ReportsTest
{
protected:
    // Without this password the report by dates is refused before anything is sent, so tests that
    // need to get past that check use this fixture.
    QByteArray extraConfig() const override { return "[FISCAL_PRINTER]\nTaxPassword=123456\n"; }
};

TEST_F(FiscalReportTest, TheDeskGoesOnOnceTheReportByDatesHasPrinted)
{
    constexpr int kFiscalReportCommand = 0x66;
    // Not wrapped in run(), so the busy state can be seen before the printer finishes.
    ASSERT_TRUE(cash->startPrintFiscalReport(QDate(2026, 1, 1), QDate(2026, 3, 1)));
    EXPECT_FALSE(cash->isFiscalPrinterIdle()) << "the report prints";
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(sim.countReceived(kFiscalReportCommand), 1);
    EXPECT_TRUE(cash->isFiscalPrinterIdle());
    window->messages.clear();
    run(cash->processCashIn(CashCurrency(10000)));
    EXPECT_TRUE(window->messages.isEmpty());
}

// The chosen dates refused: the cashier reads why, and nothing is sent.
TEST_F(ReportsTest, TheReportByDatesWithoutTheTaxPasswordSaysSo)
{
    constexpr int kFiscalReportCommand = 0x66;
    window->messages.clear();
    EXPECT_FALSE(cash->startPrintFiscalReport(QDate(2026, 1, 1), QDate(2026, 3, 1)));
    settle();
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Не задан пароль налогового инспектора (FISCAL_PRINTER/TaxPassword). "
                             "Снятие фискального отчета невозможно"));
    EXPECT_EQ(window->messages.last().mask, 0);
    // The refusal happens at the desk: the device receives no command, and the printer is not left
    // marked as busy.
    EXPECT_EQ(sim.countReceived(kFiscalReportCommand), 0);
    EXPECT_TRUE(cash->isFiscalPrinterIdle());
}

TEST_F(FiscalReportTest, TheReportByDatesInAnOpenShiftSaysSo)
{
    constexpr int kFiscalReportCommand = 0x66;
    // openShift() clears the messages at its end, so the single one counted below is the refusal.
    // The macro stops the test if the shift did not open, since the open shift is the very reason
    // to refuse.
    ASSERT_NO_FATAL_FAILURE(openShift());
    EXPECT_FALSE(cash->startPrintFiscalReport(QDate(2026, 1, 1), QDate(2026, 3, 1)));
    settle();
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Смена открыта. Операция Снятие фискального отчета невозможна"));
    EXPECT_EQ(sim.countReceived(kFiscalReportCommand), 0);
}

class NarrowFiscalReportTest : public ReportsTest
{
protected:
    // The width comes from the configuration here instead of setMaxLineWidth(), so the test first
    // checks that the 32 was taken over.
    QByteArray extraConfig() const override
    {
        return "[FISCAL_PRINTER]\nTaxPassword=123456\nCharactersPerLine=32\n";
    }
};

// On a 32-column printer the report's 33-character title takes two lines, neither cut.
TEST_F(NarrowFiscalReportTest, TheTitleIsPrintedWhole)
{
    ASSERT_EQ(cash->fiscalPrinter().getMaxLineWidth(), 32);
    run(cash->startPrintFiscalReport(QDate(2026, 1, 1), QDate(2026, 3, 1)));
    // The device's lines as printed: its text field ends at the first NUL.
    QStringList lines;
    for (const QByteArray &line : sim.printedLines())
        lines << QTextCodec::codecForName("Windows-1251")->toUnicode(line.left(line.indexOf('\0')));
    // The title breaks at a blank: 29 characters stay on this line, centred with (32 - 29) / 2 = 1
    // blank before them, and the last word moves down whole.
    const int title = lines.indexOf(QStringLiteral(" ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ"));
    ASSERT_GE(title, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // Past the end of the list value() gives an empty string, so a missing second line fails the
    // comparison instead of asserting inside Qt.
    EXPECT_EQ(lines.value(title + 1).trimmed(), QStringLiteral("ДАТ"));
    for (const QString &line : lines)
        EXPECT_LE(line.size(), 32) << line.toStdString();
}

class DayCloseRefusedTest : public ReportsTest
{
protected:
    // With this setting the Z report goes on to the day close of the card terminal.
    QByteArray extraConfig() const override { return "[CASH]\nPayJournalUploadOnZreport=1\n"; }
    void beforeInit() override
    {
        ReportsTest::beforeInit();
        cash->cardPayment().addEngine(1, new QuietTerminal);
    }
};

TEST_F(DayCloseRefusedTest, ADayCloseThatDoesNotStartLeavesNoOperation)
{
    openShift();
    sim.setMoneyRegister(kCashRegister, 0);
    run(cash->processZreport());
    // The shift closes even though the terminal's day close did not start. The card mode must be
    // passive again, or the desk would wait for the end of something that never began.
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_FALSE(cash->shift().isOpen());
}

// A terminal whose day close starts and never ends by itself.
class DayClosingTerminal : public QuietTerminal
{
public:
    // True reports the day close as started. Nothing here signals its end, so the desk stays in
    // MD_CLOSEDAY until the test calls finishPrintNonFiscalDoc() itself.
    bool finishDay() override { return true; }
};

class DayCloseRestartTest : public ReportsTest
{
protected:
    QByteArray extraConfig() const override
    {
        return "[FISCAL_PRINTER]\nRestartAfterZ=1\n[CASH]\nPayJournalUploadOnZreport=1\n";
    }
    void beforeInit() override
    {
        ReportsTest::beforeInit();
        cash->cardPayment().addEngine(1, new DayClosingTerminal);
    }
};

TEST_F(DayCloseRestartTest, ThePrinterRestartAfterTheDayCloseWaitsOnATimer)
{
    openShift();
    sim.setMoneyRegister(kCashRegister, 0);
    run(cash->processZreport());
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_CLOSEDAY));
    cash->setPrinterRestartWait(300);
    // The log line written when the method ends. Missing right after the call and present later,
    // it shows that the call returned early and the rest ran from the timer.
    const QString exitLine = QStringLiteral("; DEBG; Cash:Cash::finishPrintNonFiscalDoc; exit");

    cash->finishPrintNonFiscalDoc(0);
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_TRUE(window->messages.last().text.startsWith(QStringLiteral("ККТ будет перезагружен!")));
    EXPECT_FALSE(logText().contains(exitLine)) << "the rest waits for the timer";
    EXPECT_FALSE(cash->isFiscalPrinterIdle());

    // A Qt timer fires only while events are processed, so each try pumps the event loop; sleeping
    // alone would never let the restart wait run out.
    EXPECT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return logText().contains(exitLine);
    }, 5000));
}

} // namespace

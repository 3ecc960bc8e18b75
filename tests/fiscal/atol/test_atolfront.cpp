// The ATOL driver behind the real fiscal front and the receipt's close, on
// the fptr10 stand-in: what the register was asked and what it holds.

#include "testatolexchange.h"

#include "core/roundmethod.h"
#include "fiscal/atol/fp_atol.h"
#include "fiscal/fiscalprinter.h"
#include "fiscal/registercache.h"
#include "platform/fptr10/fptr10control.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>

namespace {

using fptr10sim::Param;
using fptr10sim::Task;

// Gives the first parameter with this id, or null when the call had none, which is how tests prove
// that something was not sent. The pointer leads into the task passed in, so it must not outlive
// that task; with a temporary from tasksOf() it holds only to the end of the expression.
const Param *param(const Task &task, int id)
{
    for (const Param &p : task.params) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// Copies the matching calls in journal order, so the result stays usable after clearJournal(). It
// sees only what was recorded since the last clear.
std::vector<Task> tasksOf(const std::string &method)
{
    std::vector<Task> out;
    for (const Task &t : fptr10sim::journal()) {
        if (t.method == method)
            out.push_back(t);
    }
    return out;
}

bool called(const std::string &method)
{
    return !tasksOf(method).empty();
}

// Runs receipts through the front and the ATOL driver down to the simulated register. Tests queue
// operations, call runTasks() to carry them out, then compare the journal, the device state and
// the driver's registers. The scratch directories are declared first because the log path is built
// from one of them, and so they are destroyed last.
struct AtolFrontTest : ::testing::Test
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir stateDir;
    QString taskLog = dir.file(QStringLiteral("atol-tasks.jsonl"));
    FiscalPrinter front;
    // Null until front.init() runs the creator below. The fixture uses it to call the driver
    // directly and never deletes it.
    FP_Atol *driver = nullptr;
    Receipt receipt{nullptr, 1, nullptr};
    QStringList errors;
    int receiptsEnded = 0;
    int autoVoids = 0;

    void SetUp() override
    {
        fptr10sim::reset();
        setRoundMethod(ROUND_45);
        addPaymentType(cashPaymentTypeName(), PayType::PB_REMAINDER, 0, false);
        addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
        // The creator must be in place before init(), which calls it; this is the only point where
        // the test gets hold of the concrete driver.
        front.setDriverCreator(QStringLiteral("ATOL"), [this](bool debug, const QString &fiscal, const QString &own) {
            driver = new FP_Atol(debug, fiscal, own);
            driver->setMarkPollInterval(2);
            return static_cast<AbstractFiscal *>(driver);
        });
        ASSERT_TRUE(front.init(QStringLiteral("ATOL"), QString(), taskLog, 115200, false, dir.path()));
        ASSERT_NE(driver, nullptr);
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &t, int) { errors << t; });
        QObject::connect(&front, &FiscalPrinter::endReceiptDone, [this] { ++receiptsEnded; });
        QObject::connect(&front, &FiscalPrinter::signalAutoVoid, [this] { ++autoVoids; });
        ASSERT_TRUE(receipt.restoreFromFile(stateDir.path() + QStringLiteral("/cheque")));
        receipt.setCashier(CashierRecord(QStringLiteral("Иванова"), 7, QString()), QStringLiteral("007"));
        receipt.setCashNumber(1);
        receipt.setShiftId(QStringLiteral("261227"));
        receipt.setDocumentNumber(1);
        // The register answers the first status query before any sale.
        ASSERT_TRUE(front.getPrinterReady());
        ASSERT_TRUE(runTasks());
        // Drops the calls of the first status query, so tests count only their own. The task log
        // file is not touched by this.
        fptr10sim::clearJournal();
    }
    void TearDown() override
    {
        // Work left in the global thread pool has to finish before the simulated register is reset
        // under it.
        QThreadPool::globalInstance()->waitForDone();
        fptr10sim::reset();
    }

    // Starts the queued tasks and waits until the front is idle.
    bool runTasks()
    {
        if (!front.startTasks())
            return false;
        // Events must be processed while waiting, or signals queued from another thread would not
        // be delivered to objects here. Both conditions are needed: the front and the driver each
        // report their own work.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !front.isBusy() && !driver->isRunning();
        }, 10000);
    }

    static GoodsRecord goods(const QString &code, const QString &name, qint32 price, qint32 flags = 0)
    {
        GoodsRecord g;
        g.code = code;
        g.name = name;
        g.price = CashCurrency(price);
        g.flags = flags;
        g.vatRate = PerCent(2000);
        return g;
    }
    // Prices are in hundredths and quantities in thousandths, so 2000 of an item at 4550 make
    // 9100. Operation 0 sells and 2 returns; an empty mark or industry value means the line has
    // none.
    bool reg(const GoodsRecord &g, qint32 quantity, int operation = 0, const QString &mark = QString(),
             const QString &industry = QString())
    {
        return receipt.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation, false,
                                    false, QString(), mark, -1, 0, industry);
    }
    static PaymentSet pay(qint32 cash, qint32 card = 0)
    {
        PaymentSet p;
        p.setAmount(0, CashCurrency(cash));
        p.setAmount(1, CashCurrency(card));
        return p;
    }
    // If the receipt refuses to close, no tasks are started and the result is false.
    bool close(const PaymentSet &payments)
    {
        return receipt.closeCheque(payments, &front, QStringList(), false) && runTasks();
    }
};

const QString kMark = QStringLiteral("0104600000000001215abc");

} // namespace

TEST_F(AtolFrontTest, SaleWithWeighedMarkedAndIndustryItemsPaidInCashAndByCard)
{
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 2000));
    ASSERT_TRUE(reg(goods("2002", "Сыр весовой", 80000, GoodsRecord::WeightGoods), 1500));
    ASSERT_TRUE(reg(goods("3003", "Сигареты", 15000), 1000, 0, kMark));
    ASSERT_TRUE(reg(goods("4004", "Лекарство", 30000), 1000, 0, QString(), QStringLiteral("ЛП-001")));
    // 45.50 × 2, 800.00 × 1.5, 150.00 and 300.00 make 174100; with 100000 in cash, 74100 is left
    // for the card.
    const int total = 9100 + 120000 + 15000 + 30000;
    const int documents = fptr10sim::deviceState().documentNumber;
    ASSERT_TRUE(close(pay(100000, total - 100000)));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The cashier logs in before the receipt opens.
    const std::vector<std::string> methods = fptr10sim::journalMethods();
    // A method missing from the journal gets the index past the last entry, so an absent login
    // fails the comparison too.
    const auto at = [&](const char *m) { return std::find(methods.begin(), methods.end(), m) - methods.begin(); };
    EXPECT_LT(at("operator_login"), at("open_receipt"));
    ASSERT_EQ(tasksOf("operator_login").size(), 1u);
    EXPECT_EQ(param(tasksOf("operator_login")[0], 1021)->text, L"007 Иванова");
    EXPECT_EQ(param(tasksOf("operator_login")[0], 1203), nullptr);

    // Four lines: the weighed one in kilograms, the marked one with its
    // code, the industry one with its block.
    const std::vector<Task> lines = tasksOf("registration");
    ASSERT_EQ(lines.size(), 4u);
    // Parameter 65851 tells the lines apart: 0 for the bread, 11 for the cheese with the
    // WeightGoods flag.
    EXPECT_EQ(param(lines[0], 65851)->number, 0);
    EXPECT_DOUBLE_EQ(param(lines[1], 65633)->real, 1.5);
    EXPECT_EQ(param(lines[1], 65851)->number, 11);
    ASSERT_NE(param(lines[2], 65760), nullptr);
    EXPECT_EQ(param(lines[2], 65760)->bytes, kMark.toStdString());
    EXPECT_EQ(param(lines[2], 1260), nullptr);
    ASSERT_NE(param(lines[3], 1260), nullptr);
    EXPECT_EQ(QByteArray::fromStdString(param(lines[3], 1260)->bytes),
              FP_Atol::industryRequisite(QStringLiteral("ЛП-001")));
    EXPECT_EQ(param(lines[3], 65760), nullptr);

    // Paid by code, closed, checked; the register holds the receipt.
    const std::vector<Task> payments = tasksOf("payment");
    ASSERT_EQ(payments.size(), 2u);
    // 65564 is the payment code and 65565 the sum as a real number in whole currency units: 100000
    // becomes 1000.0.
    EXPECT_EQ(param(payments[0], 65564)->number, 0);
    EXPECT_DOUBLE_EQ(param(payments[0], 65565)->real, 1000.0);
    EXPECT_EQ(param(payments[1], 65564)->number, 1);
    EXPECT_DOUBLE_EQ(param(payments[1], 65565)->real, (total - 100000) / 100.0);
    ASSERT_EQ(tasksOf("receipt_total").size(), 1u);
    EXPECT_DOUBLE_EQ(param(tasksOf("receipt_total")[0], 65613)->real, total / 100.0);
    EXPECT_TRUE(called("check_document_closed"));
    const fptr10sim::DeviceState s = fptr10sim::deviceState();
    EXPECT_EQ(s.documentType, 0);
    EXPECT_EQ(s.documentNumber, documents + 2) << "the shift opened with the receipt";
    // The key is receipt type and payment code: {1, 0} is cash on a sale, {1, 1} the card on a
    // sale.
    EXPECT_EQ((s.paymentSums.at({1, 0})), 100000);
    EXPECT_EQ((s.paymentSums.at({1, 1})), total - 100000);
    EXPECT_EQ(s.fnSums.at(1), total);

    // The close is booked once in the driver's registers and reported.
    EXPECT_EQ(receiptsEnded, 1);
    EXPECT_EQ(front.registerTotal(0).value(), 100000);
    EXPECT_EQ(front.registerTotal(1).value(), total - 100000);
    EXPECT_FALSE(front.isDocumentOpen());

    // Every call is in the task log, one JSON line each.
    const QList<QByteArray> logLines = testsupport::readAll(taskLog).split('\n');
    // The newline after the last entry leaves an empty piece, hence the minus one. The log may
    // hold more than the journal, because the calls made in SetUp() were cleared from the journal
    // only.
    EXPECT_GE(logLines.size() - 1, int(fptr10sim::journal().size()));
}

// Operation 2 on the item is what makes the receipt a return; nothing in the close names it. The
// device then files the money under type 2 and the driver in its refund registers, apart from the
// sales.
TEST_F(AtolFrontTest, RefundOpensAReturnReceiptAndBooksItAsOne)
{
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000, 2));
    ASSERT_TRUE(close(pay(4550)));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_EQ(tasksOf("open_receipt").size(), 1u);
    EXPECT_EQ(param(tasksOf("open_receipt")[0], 65545)->number, 2);
    ASSERT_EQ(tasksOf("registration").size(), 1u);
    EXPECT_EQ(param(tasksOf("registration")[0], 1260), nullptr);
    const fptr10sim::DeviceState s = fptr10sim::deviceState();
    EXPECT_EQ((s.paymentSums.at({2, 0})), 4550);
    EXPECT_EQ(s.fnCounts.at(2), 1);
    EXPECT_EQ(receiptsEnded, 1);
    EXPECT_EQ(front.refundRegisterTotal(0).value(), 4550);
}

// The mismatch comes first because it ends with the receipt cancelled. The equal case leaves its
// receipt open, so another openDocument() after it would meet an open document.
TEST_F(AtolFrontTest, TotalMismatchAsksForAnAutoVoidAndCancelsTheDeviceReceipt)
{
    // A 45.50 line on the register, tested against the expected total.
    const struct { int expected; bool mismatch; } cases[] = {{9100, true}, {4550, false}};
    for (const auto &c : cases) {
        fptr10sim::clearJournal();
        const int voidsBefore = autoVoids;
        ASSERT_TRUE(front.openDocument(0, QStringLiteral("Иванова"), QString()));
        ASSERT_TRUE(front.printRecItem(QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 1, 1, 0,
                                       QString(), 0, 0, QString()));
        ASSERT_TRUE(front.testReceiptTotal(CashCurrency(c.expected), 0));
        ASSERT_TRUE(runTasks());
        EXPECT_EQ(autoVoids - voidsBefore, c.mismatch ? 1 : 0) << c.expected;
        EXPECT_EQ(called("cancel_receipt"), c.mismatch) << c.expected;
        // Equal sums leave the receipt open.
        EXPECT_EQ(fptr10sim::deviceState().documentType, c.mismatch ? 0 : 1) << c.expected;
    }
}

TEST_F(AtolFrontTest, ACloseTheRegisterLeavesOpenIsCancelledAndReported)
{
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000));
    // Has to be set before the close, as it applies to the next document. The results of
    // closeCheque() and runTasks() are not asserted; the test looks at the outcome instead: no
    // close counted, nothing booked, the device receipt gone.
    fptr10sim::leaveNextDocumentOpen();
    receipt.closeCheque(pay(4550), &front, QStringList(), false);
    runTasks();
    EXPECT_EQ(receiptsEnded, 0);
    EXPECT_TRUE(errors.join('\n').contains(QStringLiteral("Ошибка при закрытии документа, документ был аннулирован")));
    EXPECT_EQ(fptr10sim::deviceState().documentType, 0);
    EXPECT_EQ(front.registerTotal(0).value(), 0);
}

TEST_F(AtolFrontTest, CashInAndOutMoveTheDrawer)
{
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(150000)));
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(40050)));
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(errors.isEmpty());
    // 1500.00 in less 400.50 out leaves 1099.50, which the device holds as a real number and the
    // cache as 109950.
    EXPECT_DOUBLE_EQ(fptr10sim::deviceState().drawerCash, 1099.5);
    // The query takes the cache by reference and fills it while the tasks run, so the cache has to
    // live until runTasks() returns.
    RegisterCache cache;
    ASSERT_TRUE(front.getCashDiscountTotals(cache, 0));
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(cache.cashRead);
    EXPECT_EQ(cache.cashInDrawer.value(), 109950);
    EXPECT_EQ(front.getCurrencyRegister().value(), 109950);
    const std::vector<Task> moves = tasksOf("cash_income");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(param(moves[0], 65613)->real, 1500.0);
}

TEST_F(AtolFrontTest, XThenZReportCloseTheShift)
{
    // A cash-in on a fresh register opens the shift, which gives the Z report something to close.
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(100)));
    ASSERT_TRUE(runTasks());
    ASSERT_EQ(fptr10sim::deviceState().shiftState, 1);
    fptr10sim::clearJournal();
    ASSERT_TRUE(front.printXReport(QStringLiteral("Иванова")));
    ASSERT_TRUE(runTasks());
    ASSERT_EQ(tasksOf("report").size(), 1u);
    EXPECT_EQ(param(tasksOf("report")[0], 65546)->number, 1);
    EXPECT_TRUE(front.isShiftOpen());

    ASSERT_TRUE(front.printZReport(QStringLiteral("Иванова"), QString()));
    ASSERT_TRUE(runTasks());
    // The journal was not cleared after the X report, so the Z report is the second entry. 65546
    // is 1 for X and 0 for Z.
    ASSERT_EQ(tasksOf("report").size(), 2u);
    EXPECT_EQ(param(tasksOf("report")[1], 65546)->number, 0);
    EXPECT_EQ(fptr10sim::deviceState().shiftState, 0);
    EXPECT_FALSE(front.isShiftOpen()) << "the status query after the report";
}

TEST_F(AtolFrontTest, ShiftOpeningRunsOnlyWhenTheShiftIsNotOpen)
{
    for (const int shiftState : {0, 2, 1}) {
        fptr10sim::DeviceState s = fptr10sim::deviceState();
        s.shiftState = shiftState;
        fptr10sim::setDeviceState(s);
        fptr10sim::clearJournal();
        FiscalCommandList list;
        ASSERT_TRUE(driver->openShift(list, QString()));
        ASSERT_TRUE(driver->startQueue(list));
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !driver->isRunning();
        }, 5000));
        EXPECT_EQ(called("open_shift"), shiftState != 1) << shiftState;
    }
}

TEST_F(AtolFrontTest, MarkCheckAcceptedAndRefused)
{
    fptr10sim::setMarkingValidation(2, 0, std::wstring(), 15);
    ASSERT_TRUE(front.checkProductMark(kMark, QStringLiteral("Иванова"), 1, 1000));
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(called("accept_marking_code"));
    EXPECT_EQ(front.markCheckResult().remoteMarkCheckResult(), 15);

    fptr10sim::clearJournal();
    // After a refusal the result has to fall back to 0 instead of keeping the 15 of the mark
    // before, and the text of the validation has to come out through setErrMessage.
    fptr10sim::setMarkingValidation(1, 402, L"Код маркировки не найден", 0);
    ASSERT_TRUE(front.checkProductMark(kMark, QStringLiteral("Иванова"), 1, 1000));
    runTasks();
    EXPECT_FALSE(called("accept_marking_code"));
    EXPECT_TRUE(errors.join('\n').contains(QStringLiteral("Код маркировки не найден")));
    EXPECT_EQ(front.markCheckResult().remoteMarkCheckResult(), 0);
}

TEST_F(AtolFrontTest, ShiftTotalsReachTheRegisterCache)
{
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 2000));
    ASSERT_TRUE(close(pay(5000, 4100)));
    // Moves the first receipt's record on to Booked and empties the receipt, so that the same
    // object can take the refund.
    ASSERT_TRUE(receipt.closeRecord().advance(ClosedReceiptRecord::Booked));
    receipt.reset();
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000, 2));
    // Refunded to the card, so the 5000 taken in cash stay in the drawer.
    ASSERT_TRUE(close(pay(0, 4550)));
    ASSERT_EQ(receiptsEnded, 2);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    RegisterCache cache;
    ASSERT_TRUE(front.getShiftTotalizers(cache));
    ASSERT_TRUE(front.getCashDiscountTotals(cache, 0));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(cache.salesRegisters[0].value(), 9100);
    EXPECT_EQ(cache.refundRegisters[0].value(), 4550);
    EXPECT_EQ(cache.salesPaymentSet.amount(0).value(), 5000);
    EXPECT_EQ(cache.salesPaymentSet.amount(1).value(), 4100);
    EXPECT_EQ(cache.refundsPaymentSet.amount(0).value(), 0);
    EXPECT_EQ(cache.refundsPaymentSet.amount(1).value(), 4550);
    EXPECT_EQ(cache.salesCount, 1);
    EXPECT_EQ(cache.refundsCount, 1);
    EXPECT_TRUE(cache.cashRead);
    EXPECT_EQ(cache.cashInDrawer.value(), 5000);
}

TEST_F(AtolFrontTest, CashVoidWatchFollowsAReceiptVoid)
{
    ASSERT_TRUE(front.openDocument(0, QStringLiteral("Иванова"), QString()));
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(called("cancel_receipt"));
    EXPECT_FALSE(driver->isCashVoidWatched());
    // A void by itself starts no watch; this call does. One state signal without an error then
    // counts as one.
    front.watchCashVoidState();
    EXPECT_TRUE(driver->isCashVoidWatched());
    driver->errorState();
    EXPECT_EQ(driver->cashVoidWatchCount(), 1);
}

// Installs a driver that lacks the connectCashVoidWatch slot, so the front cannot start the watch.
// That must leave exactly one error line in the log, naming both the front's method and the slot.
TEST(AtolFront, AWatchOnADriverWithoutTheSlotIsLoggedAsAnError)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    FiscalPrinter front;
    front.setDriverCreator(QStringLiteral("ATOL"), [](bool debug, const QString &fiscal, const QString &own) {
        return static_cast<AbstractFiscal *>(new TestAtolExchange(debug, fiscal, own));
    });
    ASSERT_TRUE(front.init(QStringLiteral("ATOL"), QString(), dir.file(QStringLiteral("tasks")), 115200, false,
                           dir.path()));
    front.watchCashVoidState();
    EXPECT_EQ(log.matching({"ERRR", "FiscalPrinter::watchCashVoidState", "connectCashVoidWatch"}).size(), 1);
}

// A printer port that hangs up: the simulator program killed mid-receipt.

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/posprint/fp_posprint.h"
#include "fiscal/posprint/posprintcommands.h"
#include "support/simulatorprogram.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sys/resource.h>

namespace {

// User plus system time of the whole process, all threads included. Only the difference of two
// readings is of use: it tells a quiet wait from a busy loop.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Each item is one piece at 1.00, so the cash paid is 100 x items, for example 6000 for 60 items.
// setReceiptPayments() takes no list: the sums are handed to the driver itself, before
// endFiscalDocument() is queued.
void fillReceipt(FP_Posprint &driver, FiscalCommandList &list, int items)
{
    driver.openDocument(list, PDT_SALE, QString());
    for (int i = 0; i < items; ++i)
        driver.printRecItem(list, QStringLiteral("Item %1").arg(i), CashCurrency(100), CashQuantity(1000), 1, 1, 1,
                            QString(), 0, 0, QString());
    driver.setReceiptPayments(CashCurrency(100 * items), CashCurrency(), CashCurrency(), CashCurrency());
    driver.endFiscalDocument(list, QString(), QString());
    driver.closeDocument(list, true);
}

} // namespace

TEST(PosprintHangUp, AKilledPrinterEndsTheReceiptOnceAndTheNextPrintsOnANewOne)
{
    testsupport::ScratchDir dir;
    const QString link = dir.path() + QStringLiteral("/posprint");
    SimulatorProgram program(QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/posprintsim/posprintsim"), link);
    ASSERT_TRUE(program.start(20));
    FP_Posprint driver(false, dir.path());
    FP_PosprintExchange::Timings t;
    t.queueTickMs = 20;
    t.silenceMs = 60000; // only the hang-up may end the list
    driver.setTimings(t);
    ASSERT_TRUE(driver.init(link, 115200));

    FiscalCommandList list;
    // Sixty items keep the list running well past the 300 ms after which the program is killed, so
    // the hang-up falls in the middle of the receipt.
    fillReceipt(driver, list, 60);
    QSignalSpy finished(&driver, &AbstractFiscal::queueFinished);
    QSignalSpy errors(&driver, QOverload<const QString &, int>::of(&AbstractFiscal::setErrMessage));
    QSignalSpy closed(&driver, &AbstractFiscal::signalCloseReceiptDone);
    ASSERT_TRUE(driver.startQueue(list));
    // A condition that is never true turns waitFor() into a plain wait of the given time.
    testsupport::waitFor([] { return false; }, 300);
    program.kill();
    ASSERT_TRUE(testsupport::waitFor([&] { return errors.count() > 0; }, 5000));
    EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromUtf8("Таймаут при выполнении операции"));
    EXPECT_FALSE(driver.isPortOpen());

    const double before = cpuSeconds();
    testsupport::waitFor([] { return false; }, 1000);
    // A dead port that was still being watched could wake the event loop without end. Less than
    // 0.3 s of processor time in a second of waiting shows that it is left alone.
    EXPECT_LT(cpuSeconds() - before, 0.3);
    EXPECT_EQ(errors.count(), 1);
    // The lost list is reported by the one error only: neither the end of the queue nor a closed
    // receipt may be signalled for it.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(closed.count(), 0);

    // The program comes back under the same link, and the driver opens the port again by itself:
    // init() is not called a second time.
    ASSERT_TRUE(program.start(0));
    FiscalCommandList next;
    fillReceipt(driver, next, 2);
    ASSERT_TRUE(driver.startQueue(next));
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 5000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(driver.isPortOpen());
}

TEST(PosprintHangUp, APortThatDoesNotOpenEndsTheListWithInitsText)
{
    testsupport::ScratchDir dir;
    FP_Posprint driver(false, dir.path());
    EXPECT_FALSE(driver.init(dir.path() + QStringLiteral("/missing"), 115200));
    FiscalCommandList list;
    driver.beep(list);
    QSignalSpy finished(&driver, &AbstractFiscal::queueFinished);
    // Starting succeeds even without a port; the failure arrives through queueFinished, so the spy
    // has to be in place first.
    ASSERT_TRUE(driver.startQueue(list));
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 2000));
    // A little more time, so that a second report of the same failure would be counted.
    testsupport::waitFor([] { return false; }, 100);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QEC_DEVICE_NOT_OPEN));
    // Only the beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(finished.at(0).at(1).toString().startsWith(QString::fromUtf8("Невозможно открыть устройство для записи: ")));
}

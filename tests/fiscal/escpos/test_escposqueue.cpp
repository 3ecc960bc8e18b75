// The driver's queue on a serial line: a pseudo-terminal whose far end
// records the bytes, stalls or vanishes; the list ends it reports to the
// fiscal front.

#include "escposfixture.h"

#include "escpossim/escpossimulator.h"
#include "fiscal/escpos/command.h"
#include "fiscal/escpos/escposbytes.h"
#include "fiscal/fiscalprinter.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QTest>

#include <QElapsedTimer>
#include <QRegExp>

#include <ctime>

using testsupport::hex;

namespace {

// Returns the CPU time used by the whole process, all threads together, in seconds. Two readings
// around a wait, held against the wall clock, tell a driver that sleeps from one that polls in a
// tight loop: both take the same wall time, but the second burns CPU throughout.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Joins a real front and a real driver to the simulated printer. A test either hands a list
// straight to the driver or queues tasks through the front. In both cases the outcome is read from
// the finished spy, while errors and done show what the front passed on.
class EscposQueueTest : public EscposDriverTest
{
protected:
    // Given to the driver as numeric option 1. It has to stay well above the pauses the tests make
    // while a list is still meant to be alive (100 ms, about 120 ms) and well below their waits
    // for its end (3000 to 5000 ms).
    static constexpr int kTimeoutMs = 600;

    // The order matters. The terminal must exist before front.init() is given its link path, and
    // the creator must be registered before init() asks for a driver by that name. The driver
    // pointer and the spy on it can be set up only after that.
    void SetUp() override
    {
        ASSERT_TRUE(printer.start(dir.file(QStringLiteral("ttyPRN")))) << printer.errorString().toStdString();
        front.setDriverCreator(QStringLiteral("ESCPOS"), [](bool debug, const QString &fiscal, const QString &own) {
            return static_cast<AbstractFiscal *>(new escpos::Fiscal(debug, fiscal, own));
        });
        ASSERT_TRUE(front.init(QStringLiteral("ESCPOS"), QStringLiteral("BIXOLON_SRP150"), printer.linkPath(), 115200,
                               false, dir.path()));
        front.setNumericOption(1, kTimeoutMs);
        // The cast holds because the creator registered above builds an escpos::Fiscal for this
        // driver name.
        driver = static_cast<escpos::Fiscal *>(front.driver());
        finished = std::make_unique<QSignalSpy>(driver, &AbstractFiscal::queueFinished);
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &t, int) { errors << t; });
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int c) { done << c; });
    }

    // Wraps one command around each byte array, in the given order. An empty array becomes a
    // command without bytes, which the cut test relies on.
    static FiscalCommandList list(const QList<QByteArray> &commands)
    {
        FiscalCommandList l;
        for (const QByteArray &c : commands)
            l.appendCommand(new escpos::Command<>(c));
        return l;
    }
    // Waits for one more end than had been seen when it was called. An end reported before the
    // call does not count, so call it right after startQueue(), before the event loop runs.
    bool waitEnd(int ms = 5000)
    {
        const int before = finished->size();
        return testsupport::waitFor([&] { return finished->size() > before; }, ms);
    }
    // Usable only once an end has been reported, since last() needs a non-empty spy. Argument 0 of
    // the signal is the code, argument 1 the text.
    int lastCode() const { return finished->last().at(0).toInt(); }
    QString lastText() const { return finished->last().at(1).toString(); }

    // A sale receipt of 100.00 whose lines are built and whose booking waits for the cut.
    void pendingSale()
    {
        // Both lists here are built for their effect on the driver's counters and then dropped
        // unsent. The tests send lists of their own, so the expected bytes hold nothing of this
        // sale.
        FiscalCommandList items;
        // The price is in hundredths and the quantity in thousandths: 10000 with 1000 is one piece
        // at 100.00.
        driver->printRecItem(items, QStringLiteral("Хлеб"), CashCurrency(10000), CashQuantity(1000), 4, 1, 1,
                             QString(), 0, 0, QString());
        // The first of the four amounts covers the whole sale, and it is the one that ends up in
        // the drawer: cashInDrawer reads 10000 once the cut has gone out.
        driver->setReceiptPayments(CashCurrency(10000), CashCurrency(0), CashCurrency(0), CashCurrency(0));
        FiscalCommandList close;
        ASSERT_TRUE(driver->endFiscalDocument(close, QString(), QString()));
        ASSERT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingSaleReceipt);
    }
    // Compares with exactly one, so a sale booked twice reads as not booked as well.
    bool booked() const { return driver->counters().totalSaleReceipts == 1; }

    // Members are destroyed in reverse order, so the spy goes before the front, and the front
    // before the terminal it writes to.
    EscposSimulator printer;
    FiscalPrinter front;
    escpos::Fiscal *driver = nullptr;
    std::unique_ptr<QSignalSpy> finished;
    QStringList errors;
    QList<int> done;
    LogCapture log;
};

TEST_F(EscposQueueTest, CommandsGoOutInOrderAsEachIsReportedWrittenInFull)
{
    // Larger than the terminal's buffers: the far end takes them slowly and
    // the port reports each command in several parts.
    QList<QByteArray> commands;
    // A different letter for each command makes a swap, a gap or a repeat show up in the final
    // comparison. The twelve come to 12 * 8192 = 98304 bytes.
    for (int i = 0; i < 12; ++i)
        commands << QByteArray(8192, char('a' + i));
    commands << QByteArray(9000, 'z'); // cut to the write buffer
    // Stalling comes before the start, so the far end reads nothing until the test has seen that
    // the list is still running.
    printer.setStalled(true);
    FiscalCommandList l = list(commands);
    ASSERT_TRUE(driver->startQueue(l));
    QTest::qWait(100);
    // After 100 ms of the 600 ms timeout the list must be neither finished nor failed.
    EXPECT_TRUE(finished->isEmpty());
    printer.setStalled(false);
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(lastText(), QString());
    QByteArray expected;
    for (int i = 0; i < 12; ++i)
        expected += commands.at(i);
    // The last command has 9000 bytes, but only kWriteBufferSize of them are expected at the far
    // end, and the list still ends with code 0.
    expected += QByteArray(escpos::Exchange::kWriteBufferSize, 'z');
    // The end of the list means that the port took the bytes, not that the far end has read them,
    // so the arrival is waited for separately.
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().size() >= expected.size(); }, 3000));
    EXPECT_EQ(printer.received(), expected);
}

TEST_F(EscposQueueTest, TheCutBooksTheDocumentAndAListWithoutOneDoesNot)
{
    pendingSale();
    // Two plain lines end with code 0, yet the sale stays pending: success of a list alone books
    // nothing, and a later list can still carry the cut.
    FiscalCommandList withoutCut = list({escposTextLine("x"), escposTextLine("y")});
    ASSERT_TRUE(driver->startQueue(withoutCut));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), 0);
    EXPECT_FALSE(booked());
    EXPECT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingSaleReceipt);

    // Booked as the cut goes out, once, whatever follows it.
    FiscalCommandList withCut = list({escposTextLine("x"), QByteArray(), escposCut(), QByteArray(), escposTextLine("z"),
                                      escposCut()});
    ASSERT_TRUE(driver->startQueue(withCut));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), 0);
    EXPECT_TRUE(booked());
    // The list holds two cuts but the counter stands at 1. The first cut used up the pending sale
    // and left PendingNone, so the second had nothing to book.
    EXPECT_EQ(driver->counters().documentCounter, 1);
    EXPECT_EQ(driver->counters().cashInDrawer.value(), 10000);
    EXPECT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingNone);
    // The commands without bytes were passed over.
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().endsWith("z\n" + escposCut()); }, 3000));
    // Compares everything received since the start, the first list included, so a byte sent for an
    // empty command would show.
    EXPECT_EQ(printer.received(), QByteArray("x\ny\n") + "x\n" + escposCut() + "z\n" + escposCut());
}

TEST_F(EscposQueueTest, AVanishedPrinterEndsTheListOnceWithoutBookingAndWithoutSpinning)
{
    pendingSale();
    // The tasks go through the front here, so the test also covers how the front drops its queue
    // and reports the error.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(front.printLine_(QStringLiteral("line"), false));
    ASSERT_TRUE(front.cutReceipt(true));
    printer.vanish();
    // Starting succeeds even though the far end is gone; the failure arrives later through
    // queueFinished.
    ASSERT_TRUE(front.startTasks());

    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(finished->wait(3000));
    EXPECT_EQ(lastCode(), QEC_WRITE_FAILED);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Ошибка записи в устройство: "))) << lastText().toStdString();
    QTest::qWait(300); // nothing more comes of the dead line
    const double cpu = processCpuSeconds() - cpu0;
    // The limit is a tenth of the wall time. With 300 ms elapsed that is 0.1 * 300 / 1000 = 0.03 s
    // of CPU, which a loop spinning on the dead descriptor would exceed.
    EXPECT_LT(cpu, 0.1 * double(wall.elapsed()) / 1000.0);
    EXPECT_EQ(finished->size(), 1);
    // The front puts its own prefix before the driver's text and passes it on once for the whole
    // list, not once per dropped task.
    EXPECT_EQ(errors, QStringList{QStringLiteral("Ошибка : ") + lastText()});
    EXPECT_TRUE(front.tasks().isEmpty()); // the rest was dropped
    EXPECT_TRUE(done.isEmpty());
    EXPECT_FALSE(front.isBusy());
    EXPECT_FALSE(booked());
    // A failed list also discards the pending sale. Otherwise the cut of some later document would
    // book a sale that was not printed.
    EXPECT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingNone);

    // While it is unplugged the next list cannot open it.
    FiscalCommandList next = list({escposInitialize()});
    // A device that cannot be opened does not make startQueue() return false; the refusal comes as
    // the end of the list with its own code.
    ASSERT_TRUE(driver->startQueue(next));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), QEC_DEVICE_NOT_OPEN);
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Невозможно открыть устройство для записи: ")));

    // Plugged in again (a new terminal behind the same name): the next receipt prints whole.
    ASSERT_TRUE(printer.start(printer.linkPath()));
    // The sale has to be built again because the failure dropped the first one. The front is not
    // initialised again: the driver reopens the line by itself for the next list.
    pendingSale();
    FiscalCommandList receipt = list({escposTextLine("ИТОГ"), escposCut()});
    ASSERT_TRUE(driver->startQueue(receipt));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), 0);
    EXPECT_TRUE(booked());
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().endsWith(escposCut()); }, 3000));
    EXPECT_EQ(printer.received(), QByteArray("ИТОГ\n") + escposCut());
}

TEST_F(EscposQueueTest, AStalledPrinterEndsTheListAtTheCommandTimeoutWithTheBytesWritten)
{
    pendingSale();
    // Far more lines than the terminal's buffers hold.
    for (int i = 0; i < 4000; ++i)
        ASSERT_TRUE(front.printLine_(QString(32, QLatin1Char('a')), false));
    // Each task is 32 letters and a line feed, so 4000 of them make 132000 bytes.
    printer.setStalled(true);
    ASSERT_TRUE(front.startTasks());
    // The line is full once the tasks stop moving on (for a while: a loaded
    // machine may pause between two of them).
    int last = -1;
    // Counts successive polls that found the same number of tasks. Polls are at least 40 ms apart,
    // so three in a row mean roughly 120 ms without progress, short enough that the 600 ms timeout
    // has not yet ended the list.
    int stillFor = 0;
    ASSERT_TRUE(testsupport::waitFor([&] {
        const int now = front.tasks().size();
        stillFor = now == last ? stillFor + 1 : 0;
        last = now;
        QTest::qWait(40);
        return stillFor >= 3;
    }, 10000));
    // Tasks must be left over, or the buffers swallowed everything and there is no stall to time
    // out.
    ASSERT_GT(last, 0);

    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // The spy's wait() sees only signals emitted after it begins, so the search for the standstill
    // above has to finish before the timeout strikes.
    ASSERT_TRUE(finished->wait(5000));
    const double cpu = processCpuSeconds() - cpu0;
    EXPECT_LT(cpu, 0.1 * double(wall.elapsed()) / 1000.0);
    EXPECT_EQ(lastCode(), QEC_WRITE_TIMEOUT);
    // 33 is the length of one command, 32 letters plus the line feed. The captured number tells
    // how much of the command in progress the port had taken, so it must be less than 33.
    QRegExp text(QStringLiteral("Ошибка записи в устройство: записано (\\d+) из 33 байт команды"));
    ASSERT_TRUE(text.exactMatch(lastText())) << lastText().toStdString();
    EXPECT_LT(text.cap(1).toInt(), 33);
    QTest::qWait(200);
    EXPECT_EQ(finished->last().at(0).toInt(), QEC_WRITE_TIMEOUT);
    EXPECT_EQ(errors, QStringList{QStringLiteral("Ошибка : ") + lastText()});
    EXPECT_TRUE(front.tasks().isEmpty());
    EXPECT_FALSE(booked());
    EXPECT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingNone);

    // The next document opens the line again and never goes out behind the abandoned rest.
    printer.setStalled(false);
    // Gives the far end time to read what the terminal still held. Cleared after that, the record
    // contains just what the next document sends.
    QTest::qWait(100);
    printer.clearReceived();
    FiscalCommandList next = list({escposTextLine("X"), escposCut()});
    ASSERT_TRUE(driver->startQueue(next));
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(lastCode(), 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return printer.received().endsWith(escposCut()); }, 3000));
    EXPECT_EQ(printer.received(), QByteArray("X\n") + escposCut());
}

TEST_F(EscposQueueTest, DeviceThatDoesNotOpenAtInitIsLoggedAndRefused)
{
    escpos::Fiscal d(false, dir.file(QStringLiteral("f")), dir.file(QStringLiteral("c")));
    // The model is chosen first, then the device is opened, the order in which the checks below
    // expect their results.
    ASSERT_TRUE(d.initModel(QStringLiteral("CUSTOM")));
    EXPECT_FALSE(d.init(dir.file(QStringLiteral("nothing-here")), 9600));
    // The rate is kept although the device did not open: 9600 reads back as 2.
    EXPECT_EQ(d.baudPair().configured, 2);
    EXPECT_EQ(log.matching({QStringLiteral("; ERRR; escpos::Exchange::initSerial; Невозможно открыть устройство для "
                                           "записи: ")})
                  .size(),
              1);
    FiscalCommandList empty;
    // An empty list is refused at once by the return value, unlike a failed open, which is
    // reported as the end of a started list.
    EXPECT_FALSE(d.startQueue(empty));
    EXPECT_EQ(log.matching({QStringLiteral("escpos::Exchange::startQueue; startQueue FAILED : size = 0")}).size(), 1);
}

} // namespace

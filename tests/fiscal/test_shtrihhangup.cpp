// A printer port that hangs up: the device behind it is gone (adapter
// unplugged or powered off; here the simulator program killed outright).

#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrih.h"
#include "support/logcapture.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "shtrihlinkfixture.h"
#include "support/simulatorprogram.h"

#include <QEventLoop>
#include <QFile>
#include <QSerialPort>
#include <QTimer>

#include <ctime>

namespace {

constexpr int kAnswerDelayMs = 5;

class ShtrihHangUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addPaymentType(cashPaymentTypeName(), 0, 0, false);
        ASSERT_TRUE(program.start(kAnswerDelayMs));
        front.setDriverCreator(QStringLiteral("SHTRIHM"), [this](bool debug, const QString &folder, const QString &) {
            driver = new FP_Shtrih(debug, folder);
            FP_ShtrihExchange::Timings t;
            t.queueTickMs = 20;
            t.waitWindowMs = 3000; // longer than the test waits: the hang-up ends the list, not the silence
            t.minCommandTimeoutMs = 3000;
            t.pauseMs = 5;
            driver->setTimings(t);
            return static_cast<AbstractFiscal *>(driver);
        });
        ASSERT_TRUE(front.init(QStringLiteral("SHTRIHM"), QStringLiteral("SHTRIH_M_01F"), devicePath, 115200, false,
                               dir.path()));
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int code) { done << code; });
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &text, int) { errors << text; });
        QObject::connect(&front, &FiscalPrinter::signalCriticalError, [this](const QString &text) { critical << text; });
        QObject::connect(&front, &FiscalPrinter::endReceiptDone, [this] { ++closed; });
        ASSERT_TRUE(front.getPrinterReady());
        ASSERT_TRUE(front.startIfReadyPrint());
        ASSERT_TRUE(waitEnd(0));
        ASSERT_EQ(done, QList<int>{0});
        done.clear();
    }

    bool queueReceipt(int items)
    {
        bool ok = front.openDocument(FDK_SALE, QString::fromUtf8("Иванова И.И."), QString());
        for (int i = 0; i < items; ++i)
            ok = front.printRecItem(QString::fromUtf8("Хлеб %1").arg(i), CashCurrency(4550), CashQuantity(1000), 1, 1,
                                    1, QString(), 0, 0, QString())
                 && ok;
        PaymentSet paid;
        paid.setAmount(0, CashCurrency(4550 * items));
        return front.endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
    }

    // Waits until the run ends one way or the other.
    bool waitEnd(int errorsBefore)
    {
        return testsupport::waitFor([&] { return !done.isEmpty() || errors.size() > errorsBefore; }, 20000);
    }

    testsupport::ScratchDir dir;
    const QString devicePath = dir.file(QStringLiteral("ttyFR"));
    SimulatorProgram program{QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/shtrihsim/shtrihsim"), devicePath};
    FiscalPrinter front;
    FP_Shtrih *driver = nullptr;
    QList<int> done;
    QStringList errors;
    QStringList critical;
    int closed = 0;
};

} // namespace

TEST_F(ShtrihHangUp, KilledDeviceEndsTheReceiptOnceAndTheNextPrintsWhenItIsBack)
{
    LogCapture log;
    // Killed during the sale: a few lists (readiness, opening, items) are through.
    QSignalSpy lists(driver, &AbstractFiscal::queueFinished);
    ASSERT_TRUE(queueReceipt(20));
    ASSERT_TRUE(front.startIfReadyPrint());
    ASSERT_TRUE(testsupport::waitFor([&] { return lists.size() >= 4; }, 20000));
    program.kill();

    ASSERT_TRUE(waitEnd(0));
    // The wait that follows costs no processor time and brings no second end.
    const double cpuBefore = testsupport::processCpuMs();
    QElapsedTimer wall;
    wall.start();
    testsupport::idleFor(1500);
    const double cpu = testsupport::processCpuMs() - cpuBefore;
    EXPECT_LT(cpu, 0.1 * double(wall.elapsed())) << cpu << " ms of CPU in " << wall.elapsed() << " ms";
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(errors, QStringList{QString::fromUtf8("Ошибка : Таймаут при выполнении операции")});
    ASSERT_EQ(critical.size(), 1);
    EXPECT_TRUE(critical.first().startsWith(QString::fromUtf8("Нет связи с фискальным принтером.")));
    EXPECT_FALSE(driver->isPortOpen());
    EXPECT_TRUE(driver->isPortHungUp());
    EXPECT_FALSE(front.isBusy());
    EXPECT_EQ(front.taskCount(), 0);

    // While the device is away (its node gone, as an unplugged adapter's;
    // the dead terminal's number may already serve someone else) the next
    // receipt cannot open it and says so.
    ASSERT_TRUE(QFile::remove(devicePath));
    ASSERT_TRUE(queueReceipt(1));
    ASSERT_TRUE(front.startIfReadyPrint());
    ASSERT_TRUE(waitEnd(1));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.last().startsWith(QString::fromUtf8("Ошибка : Невозможно открыть устройство для записи: ")))
        << errors.last().toStdString();
    EXPECT_FALSE(front.isBusy());
    EXPECT_EQ(front.taskCount(), 0);

    // Back behind the same device path: the next receipt prints.
    ASSERT_TRUE(program.start(kAnswerDelayMs));
    ASSERT_TRUE(queueReceipt(2));
    ASSERT_TRUE(front.startIfReadyPrint());
    ASSERT_TRUE(waitEnd(2));
    EXPECT_EQ(done, QList<int>{0}) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(driver->isPortOpen());
    EXPECT_FALSE(driver->isPortHungUp());
    EXPECT_EQ(log.matching({QStringLiteral("opened again")}).size(), 1);
}

// The list that cannot open the port ends after startQueue has returned, so
// the caller sees its start accepted and then its end, as for any list.
TEST_F(ShtrihLinkTest, PortThatDoesNotOpenAgainEndsTheListAfterTheStart)
{
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    sim.stop(); // the terminal is gone
    ASSERT_TRUE(testsupport::waitFor([&] { return ex->isPortHungUp(); }, 5000));
    EXPECT_FALSE(ex->isPortOpen());
    EXPECT_EQ(errors->size(), 0); // no list was running

    const int before = finished->size();
    FiscalCommandList l = list({cmd(shtrihCommand11(P))});
    ASSERT_TRUE(ex->startQueue(l));
    EXPECT_EQ(finished->size(), before);
    ASSERT_TRUE(testsupport::waitFor([&] { return finished->size() > before; }, 5000));
    ASSERT_EQ(finished->size(), before + 1);
    EXPECT_EQ(lastCode(), int(QEC_DEVICE_NOT_OPEN));
    // The system's own reason, not the text the port's close leaves behind.
    QSerialPort probe(sim.portName());
    ASSERT_FALSE(probe.open(QIODevice::ReadWrite));
    EXPECT_EQ(lastText(), QString::fromUtf8("Невозможно открыть устройство для записи: ") + probe.errorString());
    EXPECT_FALSE(lastText().contains(QStringLiteral("not open"))) << lastText().toStdString();
    EXPECT_TRUE(ex->isPortHungUp());
}

// The close after a model that cannot be detected is deliberate: the port
// stays closed for every later list until the program is set up again.
TEST_F(ShtrihLinkTest, UnknownModelCloseIsNotReopened)
{
    sim.setModel(99, QString::fromUtf8("НЕИЗВЕСТНАЯ"));
    ASSERT_TRUE(run(list({cmd(shtrihCommandFC())})));
    ASSERT_FALSE(ex->isPortOpen());
    EXPECT_FALSE(ex->isPortHungUp());
    const int bodies = sim.receivedBodies().size();
    ASSERT_TRUE(runUntil(list({cmd(shtrihCommand11(P))}), FP_ShtrihExchange::QS_LINK_LOST));
    EXPECT_FALSE(ex->isPortOpen());
    EXPECT_EQ(sim.receivedBodies().size(), bodies);
}

// A desk on the Shtrih-M simulator killed (SIGKILL) once the device has
// executed its cash-in or cash-out, before the desk heard of it: at the
// restart the device's document number tells it was done, and the movement
// is booked once under its own number, never reused by the next document.

#include "cashfixture.h"
#include "fakewindow.h"
#include "support/demodesk.h"
#include "support/fastshtrih.h"

#include "core/journal.h"
#include "engine/cash.h"
#include "receipt/counteddocumentrecord.h"
#include "receipt/receipt.h"
#include "reportsystem/basedocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTextCodec>
#include <QThreadPool>

#include <memory>

namespace {

struct MovementCase
{
    const char *operation;
    int command;          // the device's command of the movement
    const char *journalKind;
    int documentType;     // the stored document's type
    qint64 drawerBefore;  // the device's cash before
    qint64 drawerAfter;
};

void PrintTo(const MovementCase &c, std::ostream *os)
{
    *os << c.operation;
}

class ShtrihMovementKillTest : public CashFixture, public ::testing::WithParamInterface<MovementCase>
{
protected:
    static constexpr int kCashRegister = 241;

    void SetUp() override
    {
        CashFixture::SetUp();
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        QByteArray config = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
        const int start = config.indexOf("[FISCAL_PRINTER]");
        const int end = config.indexOf("\n[", start + 1);
        ASSERT_GE(start, 0);
        config.replace(start, end - start + 1,
                       "[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=" + sim.portName().toUtf8() + "\n");
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), config));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    // The desk runs the movement and is killed the moment the device has
    // executed it; the simulator answers from this process meanwhile.
    void runKilledDesk(const MovementCase &c)
    {
        QProcess desk;
        desk.setWorkingDirectory(m_dir.path());
        desk.start(QStringLiteral(VENDRA_KILLDESK),
                   {m_dir.path(), QStringLiteral("none"), QString::fromLatin1(c.operation)});
        ASSERT_TRUE(desk.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        while (desk.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (sim.countReceived(c.command) > 0) {
                desk.kill();
                break;
            }
        }
        ASSERT_TRUE(desk.waitForFinished(10000));
        ASSERT_EQ(desk.exitStatus(), QProcess::CrashExit)
            << "exit " << desk.exitCode() << ": " << desk.readAllStandardError().toStdString();
        ASSERT_EQ(sim.countReceived(c.command), 1);
    }
    void restart()
    {
        window.reset();
        cash.reset();
        cash = std::make_unique<Cash>();
        useFastShtrihDriver(cash->fiscalPrinter());
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        ASSERT_TRUE(printerIdle());
        settle();
        ASSERT_TRUE(printerIdle());
    }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, testsupport::kDeviceMs);
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    bool countedDocumentNoted() const
    {
        CountedDocumentRecord record;
        record.open(QFileInfo(cash->receipt()->closeRecord().path()).absolutePath());
        return record.hasEntry();
    }
    void expectBookedOnce(int deviceNumber)
    {
        const MovementCase &c = GetParam();
        int documents = 0;
        for (int i = 0; i < cash->docStorage().documentCount(); ++i) {
            const BaseDocument *d = cash->docStorage().documentAt(i);
            if (d->type.value() == c.documentType) {
                ++documents;
                EXPECT_EQ(d->totalDocNum.value(), deviceNumber) << "the number the device gave it";
            }
        }
        EXPECT_EQ(documents, 1) << logText().right(3000).toStdString();
        EXPECT_EQ(testsupport::readAll(journalFilePath()).count(QByteArray(c.journalKind) + ';'), 1);
        EXPECT_EQ(sim.moneyRegister(kCashRegister), c.drawerAfter);
        EXPECT_FALSE(countedDocumentNoted());
    }

    ShtrihSimulator sim;
    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};

TEST_P(ShtrihMovementKillTest, KilledOnceTheDeviceExecutedItItIsBookedOnceAtTheRestart)
{
    const MovementCase &c = GetParam();
    sim.setMoneyRegister(kCashRegister, c.drawerBefore);
    ASSERT_NO_FATAL_FAILURE(runKilledDesk(c));
    const int deviceNumber = sim.documentNumber();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce(deviceNumber));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce(deviceNumber));
}

INSTANTIATE_TEST_SUITE_P(Movements, ShtrihMovementKillTest,
                         ::testing::Values(MovementCase{"cashin", 0x50, "CASHIN", 2, 0, 12424},
                                           MovementCase{"cashout", 0x51, "CASHOUT", 3, 10000, 5000}),
                         [](const ::testing::TestParamInfo<MovementCase> &info) {
                             return std::string(info.param.operation);
                         });

} // namespace

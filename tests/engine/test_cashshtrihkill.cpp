// A desk on the Shtrih-M simulator killed (SIGKILL) once the device has
// executed its cash-in or cash-out, before the desk heard of it: at the
// restart the device's document number tells it was done, and the movement
// is booked once under its own number, never reused by the next document.

#include "killdeskfixture.h"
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

class ShtrihMovementKillTest : public KillDeskFixture, public ::testing::WithParamInterface<MovementCase>
{
protected:
    static constexpr int kCashRegister = 241;

    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        setUpDemo("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=" + sim.portName().toUtf8() + "\n");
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

    void restartOnSimulator()
    {
        ASSERT_NO_FATAL_FAILURE(restart([](Cash &desk) { useFastShtrihDriver(desk.fiscalPrinter()); }));
    }

    ShtrihSimulator sim;
};

TEST_P(ShtrihMovementKillTest, KilledOnceTheDeviceExecutedItItIsBookedOnceAtTheRestart)
{
    const MovementCase &c = GetParam();
    sim.setMoneyRegister(kCashRegister, c.drawerBefore);
    ASSERT_NO_FATAL_FAILURE(runKilledDesk(c));
    const int deviceNumber = sim.documentNumber();
    ASSERT_NO_FATAL_FAILURE(restartOnSimulator());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce(deviceNumber));
    ASSERT_NO_FATAL_FAILURE(restartOnSimulator());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce(deviceNumber));
}

INSTANTIATE_TEST_SUITE_P(Movements, ShtrihMovementKillTest,
                         ::testing::Values(MovementCase{"cashin", 0x50, "CASHIN", 2, 0, 12424},
                                           MovementCase{"cashout", 0x51, "CASHOUT", 3, 10000, 5000}),
                         [](const ::testing::TestParamInfo<MovementCase> &info) {
                             return std::string(info.param.operation);
                         });

} // namespace

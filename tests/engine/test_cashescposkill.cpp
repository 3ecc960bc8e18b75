// A desk on the demo configuration killed (SIGKILL) just after its receipt's
// cut reached the ESC/POS test printer's file, or just after the receipt's
// last text line did: at the restart the receipt is found registered, is
// booked once and never prints again.

#include "cashfixture.h"
#include "fakewindow.h"
#include "printerwaits.h"
#include "support/processnote.h"
#include "support/demodesk.h"

#include "core/journal.h"
#include "engine/cash.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThreadPool>

#include <memory>

namespace {

class EscposCutKillTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")),
                                          testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"))));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    QByteArray paper() const { return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))); }
    // The killdesk run with its arguments: it has to end by its own kill.
    void runKilledDesk(const QStringList &arguments, const QByteArray &said)
    {
        QProcess desk;
        desk.setWorkingDirectory(m_dir.path());
        desk.start(QStringLiteral(VENDRA_KILLDESK), QStringList{m_dir.path()} + arguments);
        testsupport::notePid(desk);
        ASSERT_TRUE(desk.waitForFinished(60000));
        ASSERT_EQ(desk.exitStatus(), QProcess::CrashExit)
            << "exit " << desk.exitCode() << ": " << desk.readAllStandardError().toStdString();
        ASSERT_EQ(desk.readAllStandardOutput(), said);
    }
    void restart()
    {
        cash = std::make_unique<Cash>();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        ASSERT_TRUE(printerIdle(*cash));
        settle();
        ASSERT_TRUE(printerIdle(*cash));
    }
    // Counted by the register and booked by the desk, each once.
    void expectBookedOnce()
    {
        const auto *driver = dynamic_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver());
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->counters().totalSaleReceipts, 1) << logText().right(3000).toStdString();
        EXPECT_EQ(driver->counters().cashInDrawer.value(), 8990);
        EXPECT_EQ(cash->docStorage().documentCount(), 1);
        EXPECT_EQ(cash->receipt()->itemCount(), 0) << "the receipt is not open again to be paid twice";
        EXPECT_EQ(testsupport::readAll(journalFilePath()).count("RECEND;"), 1) << "one journal end of receipt";
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};

TEST_F(EscposCutKillTest, AReceiptKilledAtItsCutIsCountedAndBookedOnceAfterTheRestart)
{
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({}, "cut\n"));
    // The restart empties the printer's file: what the killed desk printed is kept here.
    const QByteArray beforeRestart = paper();
    ASSERT_EQ(beforeRestart.count("\x1dV"), 1);
    ASSERT_EQ(beforeRestart.count(QByteArray("ПРОДАЖА")), 1);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    const QByteArray afterRestart = paper();
    EXPECT_EQ(beforeRestart.count("\x1dV") + afterRestart.count("\x1dV"), 1);
}

// The whole text is on paper, the cut is not: the register counted the
// receipt before its closing lines went out, so the restart books it
// without printing it again.
TEST_F(EscposCutKillTest, AReceiptKilledAfterItsLastLineIsCountedAndNotPrintedAgain)
{
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("lastline")}, "lastline\n"));
    const QByteArray beforeRestart = paper();
    ASSERT_EQ(beforeRestart.count(QByteArray("ПРОДАЖА")), 1);
    ASSERT_EQ(beforeRestart.count(QByteArray("Молоко 3,2% 1 л")), 1);
    ASSERT_EQ(beforeRestart.count("\x1dV"), 0) << "killed before the cut";

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    const QByteArray afterRestart = paper();
    EXPECT_EQ(afterRestart.count(QByteArray("ПРОДАЖА")), 0) << "the receipt's text is on paper once";
    EXPECT_EQ(afterRestart.count(QByteArray("Молоко")), 0);
}

} // namespace

// A desk on the demo configuration killed (SIGKILL) just after its receipt's
// cut reached the ESC/POS test printer's file, just after the receipt's
// last text line did, or at its total: at the restart the receipt is found
// registered, is booked once, never prints again and its copy prints once.

#include "killdeskfixture.h"
#include "support/processnote.h"

#include "core/journal.h"
#include "engine/cash.h"
#include "fiscal/escpos/escposcounters.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/counteddocumentrecord.h"
#include "receipt/receipt.h"
#include "reportsystem/receiptdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QProcess>
#include <QThreadPool>

#include <memory>

namespace {

class EscposCutKillTest : public KillDeskFixture
{
protected:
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
            << "exit " << desk.exitCode() << ": " << desk.readAllStandardError().toStdString() << deskLog();
        ASSERT_EQ(desk.readAllStandardOutput(), "ready\n" + said);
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
    // The desk cannot tell how far the paper got: the restart prints the
    // receipt's copy, never the fiscal receipt again.
    const QByteArray afterRestart = paper();
    EXPECT_EQ(afterRestart.count(QByteArray("КОПИЯ ЧЕКА")), 1);
    EXPECT_EQ(afterRestart.count("\x1dV"), 1);
    EXPECT_EQ(afterRestart.count(QByteArray("№0001")), 0);
}

// The whole text is on paper, the cut is not: the register counted the
// receipt before its closing lines went out, so the restart books it
// without printing it again; only its copy prints.
TEST_F(EscposCutKillTest, AReceiptKilledAfterItsLastLineIsCountedAndOnlyItsCopyPrinted)
{
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("lastline")}, "lastline\n"));
    const QByteArray beforeRestart = paper();
    ASSERT_EQ(beforeRestart.count(QByteArray("ПРОДАЖА")), 1);
    ASSERT_EQ(beforeRestart.count(QByteArray("Молоко 3,2% 1 л")), 1);
    ASSERT_EQ(beforeRestart.count("\x1dV"), 0) << "killed before the cut";

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    const QByteArray afterRestart = paper();
    EXPECT_EQ(afterRestart.count(QByteArray("№0001")), 0) << "the fiscal receipt is on paper once";
    EXPECT_EQ(afterRestart.count(QByteArray("КОПИЯ ЧЕКА")), 1);
    EXPECT_EQ(afterRestart.count(QByteArray("Молоко")), 1) << "in the copy";
}

// Killed at the total line: the register counted the receipt, the paper
// stops short of its payment, numbers and cut. The restart books it once,
// prints its copy whole once and tells the cashier, with the change.
TEST_F(EscposCutKillTest, AReceiptKilledAtItsTotalIsBookedOnceAndItsCopyPrinted)
{
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("total")}, "total\n"));
    const QByteArray beforeRestart = paper();
    ASSERT_EQ(beforeRestart.count(QByteArray("ИТОГ")), 1);
    ASSERT_EQ(beforeRestart.count(QByteArray("ПРОДАЖА")), 0) << "killed before the receipt's number";
    ASSERT_EQ(beforeRestart.count("\x1dV"), 0);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    const QByteArray afterRestart = paper();
    EXPECT_EQ(afterRestart.count(QByteArray("КОПИЯ ЧЕКА")), 1);
    EXPECT_EQ(afterRestart.count(QByteArray("Молоко 3,2% 1 л")), 1);
    EXPECT_EQ(afterRestart.count("\x1dV"), 1) << "the copy is whole, cut once";
    const QString shown = QStringLiteral("Чек зарегистрирован в ККТ, но напечатан не полностью.\n"
                                         "Напечатана копия чека.\nСдача: 10.10");
    int told = 0;
    for (const FakeWindow::Message &m : window->messages)
        told += m.text == shown ? 1 : 0;
    EXPECT_EQ(told, 1) << logText().right(3000).toStdString();

    // Another restart prints nothing more.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    EXPECT_EQ(paper().count(QByteArray("КОПИЯ ЧЕКА")), 0);
}

// The register at its last number: the receipt killed after its last line
// printed #0000, and the restart books it as 0, the number on its paper.
TEST_F(EscposCutKillTest, AReceiptKilledAtTheRegistersWrapIsBookedUnderItsPrintedNumber)
{
    {
        EscposCounters counters(m_dir.file(QStringLiteral("storage/fp_escpos")));
        counters.documentCounter = 9999;
        ASSERT_TRUE(counters.save());
    }
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("lastline")}, "lastline\n"));
    ASSERT_TRUE(paper().contains("#0000"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->totalDocNum.value(), 0);
}

// A document other than a sale killed at its cut: the register counted it
// as the cut went out; the restart books it once from the record noted
// before its list, and a second restart books nothing more.
struct CutDocumentCase
{
    const char *operation;
    const char *journalKind; // the journal's line of the document
    int documentType;        // the stored document's type
    qint32 drawerBefore;     // the register's cash before
    qint32 drawerAfter;
};

void PrintTo(const CutDocumentCase &c, std::ostream *os)
{
    *os << c.operation;
}

class EscposDocumentKillTest : public EscposCutKillTest, public ::testing::WithParamInterface<CutDocumentCase>
{
protected:
    int journalLines() const
    {
        return testsupport::readAll(journalFilePath()).count(QByteArray(GetParam().journalKind) + ';');
    }
    int documentsOfType() const
    {
        int n = 0;
        for (int i = 0; i < cash->docStorage().documentCount(); ++i)
            n += cash->docStorage().documentAt(i)->type.value() == GetParam().documentType ? 1 : 0;
        return n;
    }
    void expectBookedOnce()
    {
        const auto *driver = dynamic_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver());
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->counters().cashInDrawer.value(), GetParam().drawerAfter);
        EXPECT_EQ(documentsOfType(), 1) << logText().right(3000).toStdString();
        EXPECT_EQ(journalLines(), 1);
        EXPECT_FALSE(countedDocumentNoted());
    }
};

TEST_P(EscposDocumentKillTest, KilledAtItsCutItIsBookedOnceAfterTheRestart)
{
    const CutDocumentCase &c = GetParam();
    if (c.drawerBefore != 0) {
        EscposCounters counters(m_dir.file(QStringLiteral("storage/fp_escpos")));
        counters.cashInDrawer = CashCurrency(c.drawerBefore);
        ASSERT_TRUE(counters.save());
    }
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("cut"), QString::fromLatin1(c.operation)}, "cut\n"));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(expectBookedOnce());
}

INSTANTIATE_TEST_SUITE_P(Documents, EscposDocumentKillTest,
                         ::testing::Values(CutDocumentCase{"cashin", "CASHIN", 2, 0, 12424},
                                           CutDocumentCase{"cashout", "CASHOUT", 3, 10000, 5000},
                                           CutDocumentCase{"z", "ZREPORT", 5, 0, 0}),
                         [](const ::testing::TestParamInfo<CutDocumentCase> &info) {
                             return std::string(info.param.operation);
                         });

// Killed before its cut, the cash-in was not counted: the restart drops
// what was noted, and nothing is booked.
TEST_F(EscposCutKillTest, ACashInKilledBeforeItsCutIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(
        runKilledDesk({QStringLiteral("text:ВНЕСЕНИЕ"), QStringLiteral("cashin")}, "text:ВНЕСЕНИЕ\n"));
    ASSERT_EQ(paper().count("\x1dV"), 0);
    ASSERT_NO_FATAL_FAILURE(restart());
    const auto *driver = dynamic_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->counters().cashInDrawer.value(), 0);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(testsupport::readAll(journalFilePath()).count("CASHIN;"), 0);
    EXPECT_FALSE(countedDocumentNoted());
    EXPECT_TRUE(logText().contains(QStringLiteral("was not counted by the device"))) << logText().right(2000).toStdString();
}

// A void killed at its cut: voided on the register, and after the restart
// voided on the desk too, booked once, never open to be paid again.
TEST_F(EscposCutKillTest, AVoidKilledAtItsCutEndsTheReceiptAsVoidedOnce)
{
    ASSERT_NO_FATAL_FAILURE(runKilledDesk({QStringLiteral("cut"), QStringLiteral("void")}, "cut\n"));
    ASSERT_TRUE(paper().contains("ЧЕК АННУЛИРОВАН"));
    ASSERT_NO_FATAL_FAILURE(restart());
    const auto *driver = dynamic_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver());
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->counters().totalVoidedReceipts, 1);
    EXPECT_EQ(driver->counters().totalSaleReceipts, 0);
    EXPECT_EQ(cash->receipt()->itemCount(), 0) << logText().right(3000).toStdString();
    ASSERT_EQ(cash->docStorage().documentCount(), 1);
    EXPECT_TRUE(cash->docStorage().documentAt(0)->isCancelled());
    EXPECT_EQ(testsupport::readAll(journalFilePath()).count("RECVOID;"), 1);
    EXPECT_FALSE(countedDocumentNoted());

    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(cash->docStorage().documentCount(), 1);
    EXPECT_EQ(testsupport::readAll(journalFilePath()).count("RECVOID;"), 1);
}

} // namespace

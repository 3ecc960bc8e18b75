// A desk on the demo configuration paying by card, killed (SIGKILL) the
// moment the card's slip reached the ESC/POS test printer's file: at the
// restart the receipt is found paid by card and its close books it once;
// the gateway prints the slips it stored, the other terminals keep none and
// the cashier is told so.

#include "cashfixture.h"
#include "fakewindow.h"
#include "printerwaits.h"
#include "support/cardstandins.h"
#include "support/demodesk.h"
#include "support/emvgatestandin.h"
#include "support/trposxstandin.h"

#include "engine/cash.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThreadPool>

#include <memory>

namespace {

// Compared with the window's message in full, so any change of the desk's wording has to be made
// here too.
const char kLost[] = "Слип операции по карте не напечатан: работа кассы была прервана после одобрения. Копию слипа "
                     "можно напечатать на платежном терминале.";

struct SlipKill
{
    const char *name;
    const char *type; // the demo's terminal section's Type
    bool (*install)(const QByteArray &script);
    const char *script;
    QStringList (*requests)();
    // 0 also means that the cashier must get the kLost message; any other number means no such
    // message.
    int slipsAfterRestart; // the slips printed by the restarted desk
};

// The table holds plain function pointers, so a helper that needs further arguments is wrapped in
// a function of the common signature.
bool installTrSys(const QByteArray &script) { return testsupport::installTrposx(script); }
QStringList trsysRequests() { return testsupport::trposxJournal(QStringLiteral("REQUEST")); }
QStringList egateRequests() { return testsupport::emvgateJournal(QStringLiteral("REQUEST")); }
bool installSberbank(const QByteArray &script)
{
    return testsupport::installCardStandIn(QStringLiteral("sb_pilot"), QStringLiteral("pilot"), QStringLiteral("sb_pilot"),
                                           script);
}
QStringList sberbankRequests() { return testsupport::cardStandInJournal(QStringLiteral("pilot"), QStringLiteral("ARGS")); }

const SlipKill kKills[] = {
    {"TrSys", "TRSYS", installTrSys,
     "[PUR]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\n"
     "Slip=ОПЛАТА КАРТОЙ\\nПОКУПАТЕЛЬ====CUT====ОПЛАТА КАРТОЙ\\nКОПИЯ КАССИРА\n",
     trsysRequests, 0},
    {"Sberbank", "SB_PILOT", installSberbank, "o1.response=0,ОДОБРЕНО\no1.slip=ОПЛАТА КАРТОЙ\\1КОПИЯ КАССИРА\n",
     sberbankRequests, 0},
    // The gateway gives one slip, printed for the customer and the cashier.
    {"Egate", "EGATE", testsupport::installEmvgate, "Response.1=\"0\"\"ОДОБРЕНО\"\nSlip.1=ОПЛАТА КАРТОЙ\\nЧек 17\n",
     egateRequests, 2},
};

class CardSlipKillTest : public CashFixture, public ::testing::WithParamInterface<SlipKill>
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        QByteArray config = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
        // replace() does nothing when the text is not found, and the test would then run on the
        // wrong terminal unnoticed. The line is therefore checked for first.
        ASSERT_TRUE(config.contains("\nType=TRSYS\n"));
        config.replace("\nType=TRSYS\n", QByteArray("\nType=") + GetParam().type + '\n');
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), config));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
        ASSERT_TRUE(GetParam().install(GetParam().script));
    }
    // The window goes first, as it was built on the desk. The pool is then drained so that none of
    // its jobs is running when the desk is destroyed.
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    // Reads the file anew on each call, so the caller gets what has been printed up to that
    // moment.
    QByteArray paper() const { return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))); }
    // The desk runs as a process of its own, because SIGKILL would otherwise end the test program
    // too.
    void runKilledDesk()
    {
        QProcess desk;
        desk.setWorkingDirectory(m_dir.path());
        desk.start(QStringLiteral(VENDRA_KILLDESK), QStringList{m_dir.path(), QStringLiteral("slip")});
        // False both when the desk did not start and when it is still running after 60 seconds.
        ASSERT_TRUE(desk.waitForFinished(60000));
        // CrashExit shows that a signal ended the desk. A normal exit would mean that it was never
        // killed, and its error output is added to the failure.
        ASSERT_EQ(desk.exitStatus(), QProcess::CrashExit)
            << "exit " << desk.exitCode() << ": " << desk.readAllStandardError().toStdString();
        // The exact output shows that the desk got as far as the slip and reported nothing after
        // it.
        ASSERT_EQ(desk.readAllStandardOutput(), QByteArray("ready\nslip\n"));
    }
    // Opens the desk again inside the test process, on the files the killed one left behind, so
    // receipt, payment and slips can come only from what was stored there.
    void restart()
    {
        cash = std::make_unique<Cash>();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        ASSERT_TRUE(printerIdle(*cash));
        settle();
    }
    // A pool job may post events and an event may start another job, so the two are handled in
    // turn over five rounds instead of once.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    // Counts the messages instead of looking for one, so that a repeated message would show as
    // well.
    int lostSlipMessages() const
    {
        int n = 0;
        for (const FakeWindow::Message &m : window->messages)
            n += m.text == QString::fromUtf8(kLost) ? 1 : 0;
        return n;
    }

    // Declared before window, so that even without TearDown the window would be destroyed ahead of
    // the desk.
    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};

TEST_P(CardSlipKillTest, TheCloseAfterTheRestartPrintsTheKeptSlipsOrSaysTheyAreLost)
{
    const SlipKill &t = GetParam();
    // An ASSERT inside a helper only leaves that helper; this wrapper makes the test itself stop
    // there.
    ASSERT_NO_FATAL_FAILURE(runKilledDesk());
    const QByteArray beforeRestart = paper();
    // The slip must be on paper and the receipt not yet: this is the gap between approval and
    // receipt that the test is about.
    ASSERT_GE(beforeRestart.count(QByteArray("ОПЛАТА КАРТОЙ")), 1);
    ASSERT_EQ(beforeRestart.count(QByteArray("ПРОДАЖА")), 0) << "killed before the receipt";
    ASSERT_EQ(t.requests().size(), 1);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(cash->receipt()->itemCount(), 1);
    ASSERT_TRUE(cash->receipt()->hasNonCashPayment()) << "the approval came back with the receipt";
    // As the subtotal key does with a receipt already paid by card.
    cash->preProcessCloseCheque(cash->receipt()->activePaymentSet());
    // The close prints and books in the background, so the document is waited for before it is
    // read.
    ASSERT_TRUE(documentsStored(*cash, 1)) << logText().right(4000).toStdString();
    ASSERT_TRUE(printerIdle(*cash));
    settle();

    const auto *receipt = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(receipt, nullptr);
    ASSERT_EQ(receipt->payments().count(), 1);
    // The index is the payment type, 1 for the card, and the amount is in kopecks, 8990 for 89.90.
    EXPECT_EQ(receipt->payments().indexAt(0), 1) << "paid by card";
    EXPECT_EQ(receipt->payments().amountAt(0).value(), 8990);
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
    // Still the single request made before the kill: the close used the stored approval.
    EXPECT_EQ(t.requests().size(), 1) << "the card is charged once";

    const QByteArray afterRestart = paper();
    EXPECT_EQ(afterRestart.count(QByteArray("ПРОДАЖА")), 1);
    // The paper before the restart held at least one slip, yet 0 is expected here for two of the
    // terminals: the restarted desk's file holds just its own printing.
    EXPECT_EQ(afterRestart.count(QByteArray("ОПЛАТА КАРТОЙ")), t.slipsAfterRestart);
    // Exactly one message when no slip could be printed, and none when the slips came out.
    EXPECT_EQ(lostSlipMessages(), t.slipsAfterRestart == 0 ? 1 : 0);
    // Without a slip indexOf gives -1, which would pass the comparison and prove nothing, so the
    // order is checked only where slips are expected.
    if (t.slipsAfterRestart != 0) {
        EXPECT_LT(afterRestart.indexOf(QByteArray("ОПЛАТА КАРТОЙ")), afterRestart.indexOf(QByteArray("ПРОДАЖА")))
            << "the slips come before the receipt, as in the sale";
    }

    // Printed, the slips are no longer kept for a later close.
    QStringList left;
    EXPECT_FALSE(cash->cardPayment().getReceipts(left)) << left.join(QLatin1Char('|')).toStdString();
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Terminals, CardSlipKillTest, ::testing::ValuesIn(kKills),
                         [](const ::testing::TestParamInfo<SlipKill> &info) { return std::string(info.param.name); });

} // namespace

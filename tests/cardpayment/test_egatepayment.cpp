#include "cardpayment/egatepayment.h"
#include "support/emvgatestandin.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QByteArray kApproved = "Response=\"0\"\"ОДОБРЕНО\"\nSlip=Оплата\\nЧек 0042\\nИТОГ 150.00\n";

// Members are destroyed in reverse order, so the spies go before the engine, and the log and the
// scratch directory outlive both.
class EgateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests use relative paths such as emvgate/go, so they work only while the scratch
        // directory is current.
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override
    {
        // A script with Hold=go blocks its request until this file exists. Writing it before the
        // engine is destroyed lets a request still held come to its end, even when a test stopped
        // early at a failed assertion.
        testsupport::writeAll(QStringLiteral("emvgate/go"), "go");
        engine.reset();
        QDir::setCurrent(m_saved);
    }
    bool start(const QByteArray &script, int cashNumber = 1)
    {
        if (!testsupport::installEmvgate(script))
            return false;
        return restart(cashNumber);
    }
    // A new engine on the files as they are.
    bool restart(int cashNumber = 1)
    {
        // The assignment builds the new engine first and then destroys the old one, both before
        // init() is called. Whatever the old engine does in its destructor is therefore done by
        // the time the new one learns its paths.
        engine = std::make_unique<EgatePayment>();
        if (!engine->init(QStringLiteral("emvgate/emvgate.cfg"),
                          QFileInfo(QStringLiteral("emvgate")).absoluteFilePath() + QStringLiteral("/emvgatessl.dll")))
            return false;
        engine->setCashNumber(cashNumber);
        // The spies are made anew for each engine, so their counts start at zero after a restart,
        // and signals sent during init() are not counted.
        slipPrints = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::startSlipPrint);
        approvals = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalApprovedOperation);
        finishes = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalFinished);
        screens = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalShowScreen);
        return true;
    }
    // Takes startSlipPrint as the end of an operation, declined and failed ones included. The
    // number is the total since the engine was made, so a second operation is awaited with
    // ended(2); ended() would return at once on the first one's signal.
    bool ended(int n = 1)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return slipPrints->count() >= n;
        }, 5000);
    }
    // Request lines as the gateway got them, after the handle and the mode.
    static QStringList requests()
    {
        QStringList out;
        for (const QString &line : testsupport::emvgateJournal(QStringLiteral("REQUEST")))
            out << line.section(QLatin1Char(' '), 1);
        return out;
    }
    int resultCode()
    {
        QString text;
        // A start value that no test expects as a code, so a getResult() that left the code alone
        // would show up.
        int code = -99;
        engine->getResult(text, &code);
        return code;
    }
    QStringList slips()
    {
        QStringList list;
        engine->getReceipts(list);
        return list;
    }
    // Needs at least one screen shown since the engine was made, because last() may not be called
    // on an empty spy.
    ScrnParams lastScreen() const { return screens->last().first().value<ScrnParams>(); }

    LogCapture log;
    testsupport::ScratchDir m_dir;
    QString m_saved;
    std::unique_ptr<EgatePayment> engine;
    std::unique_ptr<QSignalSpy> slipPrints;
    std::unique_ptr<QSignalSpy> approvals;
    std::unique_ptr<QSignalSpy> finishes;
    std::unique_ptr<QSignalSpy> screens;
};

struct RequestCase
{
    const char *what;
    std::function<bool(EgatePayment &)> start;
    const char *request;
};

TEST_F(EgateTest, EachOperationSendsItsRequestLine)
{
    // In the request line the second number is the cash number, 2 here as given to start(), and
    // the third is the operation code: 1 payment, 2 void, 3 refund, 4 close of day and so on.
    // Money operations add the amount in hundredths and the receipt number, so 150.00 for receipt
    // 17 ends in "1 15000 17". The other operations send no amount at all.
    const RequestCase cases[] = {
        {"payment", [](EgatePayment &e) { return e.processPayment(CashCurrency(15000), 17); }, "15 2 1 15000 17"},
        {"refund", [](EgatePayment &e) { return e.processRefund(CashCurrency(500), 18); }, "15 2 3 500 18"},
        {"void", [](EgatePayment &e) { return e.processVoid(CashCurrency(700), 99); }, "15 2 2 700 99"},
        {"close of day", [](EgatePayment &e) { return e.finishDay(); }, "15 2 4"},
        {"working key", [](EgatePayment &e) { return e.openDay(); }, "15 2 5"},
        {"short report", [](EgatePayment &e) { return e.reportShort(); }, "15 2 33"},
        {"full report", [](EgatePayment &e) { return e.reportFull(); }, "15 2 34"},
        {"parameters", [](EgatePayment &e) { return e.loadParams(); }, "15 2 35"},
        {"software", [](EgatePayment &e) { return e.loadSoft(); }, "15 2 36"},
    };
    ASSERT_TRUE(start(kApproved, 2));
    int n = 0;
    for (const RequestCase &c : cases) {
        ASSERT_TRUE(c.start(*engine)) << c.what;
        // The counter runs on through the loop because one engine, with one set of spies, serves
        // all the cases.
        ASSERT_TRUE(ended(++n)) << c.what;
        EXPECT_EQ(requests().value(n - 1), QLatin1String(c.request)) << c.what;
        EXPECT_EQ(lastScreen().title, QStringLiteral("Пожалуйста, подождите")) << c.what;
    }
    // The script does not hold the session back, so each of the nine requests opens its own and
    // INIT appears nine times.
    EXPECT_EQ(testsupport::emvgateJournal(QStringLiteral("INIT")).size(), n) << "a session per request";
}

TEST(EgateResponse, TheFirstFieldDecides)
{
    // The text is cut at the quotes, empty pieces are skipped, and the first piece left is trimmed
    // and compared as text. So ""0"x" is approved by its 0, while "05" is not, being a different
    // string from "0". A piece holding only a blank still counts as the first one, which is why "
    // ""0" is declined although a 0 follows.
    const std::pair<const char *, bool> cases[] = {
        {"\"0\"\"ОК\"", true},   {"\"3\"", true},        {"\"20\"", true},     {"\"959\"x", true},
        {"\"\"0\"x\"", true},    {"\" 0 \"", true},      {"0", true},          {"\"05\"", false},
        {"\"1\"", false},        {"\"21\"", false},      {"\"958\"", false},   {"\"ERROR\"\"0\"", false},
        {"", false},             {"\"\"\"\"", false},    {"\" \"\"0\"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EgatePayment::isApproved(QString::fromUtf8(c.first)), c.second) << c.first;
}

TEST(EgateResponse, TheReceiptNumberFollowsChek)
{
    // Leading zeros go, so 0042 gives 42. The word needs something in front of it: at the very
    // start of the text it is not found. 0 stands for no number, as when a letter follows the
    // word.
    EXPECT_EQ(EgatePayment::receiptNumberOf(QStringLiteral("Оплата\nЧек 0042\nИТОГ")), 42);
    EXPECT_EQ(EgatePayment::receiptNumberOf(QStringLiteral("x Чек 7")), 7);
    EXPECT_EQ(EgatePayment::receiptNumberOf(QStringLiteral("Чек 5\n")), 0) << "at the very start";
    EXPECT_EQ(EgatePayment::receiptNumberOf(QStringLiteral("x Чек N12\n")), 0);
    EXPECT_EQ(EgatePayment::receiptNumberOf(QStringLiteral("нет номера")), 0);
}

TEST_F(EgateTest, AnApprovedPaymentGivesTwoSlipsAndTheReceiptNumber)
{
    ASSERT_TRUE(start(kApproved));
    ASSERT_TRUE(engine->processPayment(CashCurrency(15000), 17));
    ASSERT_TRUE(ended());
    // Result codes in these tests: 0 is approved, 1 is declined, 2 is the time limit reached.
    EXPECT_EQ(resultCode(), 0);
    ASSERT_EQ(approvals->count(), 1);
    EXPECT_EQ(approvals->first().first().toInt(), 15000);
    const QString slip = QStringLiteral("Оплата\nЧек 0042\nИТОГ 150.00");
    // A payment yields the same slip twice, whereas a report yields it once.
    EXPECT_EQ(slips(), (QStringList{slip, slip}));
    EXPECT_EQ(engine->receiptNumber(), 42);
    EXPECT_FALSE(log.text().contains(QStringLiteral("ИТОГ 150.00"))) << "slips stay out of the log";
    EXPECT_FALSE(log.text().contains(QStringLiteral("ОДОБРЕНО"))) << "so does the response past its code";
    const QStringList stored = QDir(QStringLiteral("emvgate")).entryList({QStringLiteral("_*")}, QDir::Files);
    EXPECT_GE(stored.size(), 2) << "a data file and an index";
    for (const QString &name : stored) {
        // In Qt's permission flags 0x0070 are the group's rights and 0x0007 everybody else's, so
        // the mask demands that only the owner can open the stored slips.
        EXPECT_EQ(QFile::permissions(QStringLiteral("emvgate/") + name) & 0x0077, 0) << name.toStdString();
    }
}

TEST_F(EgateTest, AReportHasOneSlipAndNoSlipOffersTheResponse)
{
    // Operation 33, the short report, is approved and has a slip; operation 4, the close of day,
    // is declined and has none, so its response text is offered for printing instead.
    ASSERT_TRUE(start("Response.33=\"0\"\nSlip.33=Отчёт\nResponse.4=\"1\"\"ОТКАЗ\"\n"));
    ASSERT_TRUE(engine->reportShort());
    ASSERT_TRUE(ended());
    EXPECT_EQ(slips(), QStringList{QStringLiteral("Отчёт")});
    ASSERT_TRUE(engine->finishDay());
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(resultCode(), 1);
    EXPECT_EQ(slips(), QStringList{QStringLiteral("\"1\"\"ОТКАЗ\"")});
    // The one approval is the report's: approvals are signalled for operations without money too,
    // and the declined close adds none.
    EXPECT_EQ(approvals->count(), 1);
}

TEST_F(EgateTest, AnErrorCodeDeclines)
{
    // The first field decides, so the 0 after ERROR must not turn this into an approval.
    ASSERT_TRUE(start("Response=\"ERROR\"\"0\"\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 1);
    EXPECT_EQ(approvals->count(), 0);
}

TEST_F(EgateTest, ASessionNotReleasedIsReused)
{
    // Release=0 keeps the session open after the first request. The second one then has to go
    // through it, which leaves a single INIT in the journal for two operations.
    ASSERT_TRUE(start(kApproved + "Release=0\n"));
    ASSERT_TRUE(engine->finishDay());
    ASSERT_TRUE(ended());
    ASSERT_TRUE(engine->openDay());
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(testsupport::emvgateJournal(QStringLiteral("INIT")).size(), 1);
    EXPECT_FALSE(log.matching({QStringLiteral("Session is already open")}).isEmpty());
}

TEST_F(EgateTest, WithoutASessionTheEndComesAfterTheStartReturned)
{
    ASSERT_TRUE(start("NoSession=1\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    // The start returns true and the failure is reported only from the event loop. A caller that
    // sets up its waiting state after the start would otherwise miss the end.
    EXPECT_EQ(slipPrints->count(), 0) << "not inside the starting call";
    ASSERT_TRUE(ended());
    // There is an error text but no result: hasResult() tells a terminal's answer from an
    // operation that never reached the gateway.
    EXPECT_FALSE(engine->hasResult());
    QString text;
    engine->getResult(text, nullptr);
    EXPECT_EQ(text, QStringLiteral("Ошибка инициализации: "));
    EXPECT_TRUE(requests().isEmpty());
}

TEST_F(EgateTest, ARequestRunningRefusesAnother)
{
    ASSERT_TRUE(start(kApproved + "Hold=go\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    EXPECT_TRUE(engine->inProcess());
    // The refused call is dropped, not queued: after the first request ends the journal still
    // holds one line.
    EXPECT_FALSE(engine->finishDay());
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("emvgate/go"), "go"));
    ASSERT_TRUE(ended());
    EXPECT_FALSE(engine->inProcess());
    EXPECT_EQ(requests().size(), 1);
}

TEST_F(EgateTest, OnlyAnApprovedMoneyOperationHandsItsAmountOn)
{
    // The payment, code 1, is declined and the close of day, code 4, is approved. If the engine
    // kept 8990 from the payment, the approval of the close would hand it on as money received.
    ASSERT_TRUE(start("Response.1=\"51\"\"ОТКАЗ\"\nResponse.4=\"0\"\"СВЕРКА\"\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(8990), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 1);
    // The day close, once straight and once from the service menu.
    ASSERT_TRUE(engine->finishDay());
    ASSERT_TRUE(ended(2));
    ASSERT_TRUE(engine->processService(0));
    // Item 0 of the service menu is the close of day, so this reaches the same operation through
    // the dialogue's answer instead of finishDay().
    engine->userGuiFinished(0, QString(), PayScreen::SAS_ITEM);
    ASSERT_TRUE(ended(3));
    EXPECT_EQ(resultCode(), 0);
    for (const QList<QVariant> &approval : *approvals)
        EXPECT_EQ(approval.first().toInt(), 0) << "the declined payment's amount is gone";
}

TEST_F(EgateTest, AnUnansweredRequestEndsForTheDeskAndALateApprovalIsTold)
{
    ASSERT_TRUE(start(kApproved + "Hold=go\n"));
    EXPECT_EQ(engine->operationLimit(), CardPaymentEngine::kOperationLimitMs);
    // Must come before the operation starts. The gateway is held by the script, so the end awaited
    // below can come only from this limit of 200 ms.
    engine->setOperationLimit(200);
    QSignalSpy late(engine.get(), &CardPaymentEngine::signalLateApproval);
    ASSERT_TRUE(engine->processPayment(CashCurrency(15000), 17));
    ASSERT_TRUE(ended());
    EXPECT_TRUE(engine->hasResult());
    EXPECT_EQ(resultCode(), 2);
    QString text;
    engine->getResult(text, nullptr);
    EXPECT_EQ(text, QStringLiteral("Превышено максимальное время ожидания ответа терминала. Проверьте терминал."));
    // Two states part here. inProcess() follows the desk's operation and falls at the limit;
    // isBusy() follows the call into the gateway and stays true until that returns.
    EXPECT_FALSE(engine->inProcess()) << "the desk may take another payment";
    EXPECT_TRUE(engine->isBusy()) << "but not on this terminal yet";
    EXPECT_TRUE(slips().isEmpty());

    // The gateway still works on it: nothing new reaches it.
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 18));
    EXPECT_FALSE(engine->finishDay());
    EXPECT_FALSE(engine->processService(0));
    EXPECT_EQ(requests().size(), 1);

    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("emvgate/go"), "go"));
    ASSERT_TRUE(late.wait(5000));
    // The message is built from the amount asked for, 15000 shown as 150.00, and from the number
    // found in the late slip, 0042 read as 42.
    EXPECT_EQ(late.first().first().toString(),
              QStringLiteral("Терминал одобрил операцию на сумму 150.00 (чек 42) после окончания ожидания. В кассе она не "
                             "учтена: проверьте терминал."));
    EXPECT_EQ(log.matching({QStringLiteral("CRIT"), QStringLiteral("approved after the desk's time limit")}).size(), 1);
    EXPECT_EQ(slipPrints->count(), 1) << "the desk's operation ended once";
    // The late approval travels by its own signal only. The desk has already closed the operation
    // as unanswered, so the usual approval signal would credit the amount to whatever receipt is
    // open by then.
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_EQ(testsupport::emvgateJournal(QStringLiteral("RELEASE")).size(), 1) << "its session is released";
    EXPECT_FALSE(engine->isBusy());

    // With the gateway free again the same engine takes the next payment. The go file is still
    // there, so this request is not held.
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 18));
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(resultCode(), 0);
}

TEST_F(EgateTest, AShutdownDuringARequestLeavesTheThreadBehind)
{
    ASSERT_TRUE(start(kApproved + "Hold=go\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    // Waits until the gateway has the request, so that the engine is destroyed while its thread is
    // inside the library call.
    ASSERT_TRUE(testsupport::waitFor([] { return !requests().isEmpty(); }, 5000));
    // Bounds how long the destructor waits for the thread; after 100 ms it logs the fact and gives
    // up.
    engine->setShutdownWait(100);
    engine.reset();
    // Frees the abandoned thread and gives it 200 ms to finish while the scratch directory still
    // exists.
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("emvgate/go"), "go"));
    testsupport::idleFor(200);
    EXPECT_FALSE(log.matching({QStringLiteral("request still running at shutdown")}).isEmpty());
}

// An item of 0 or more is a choice from the menu; -1 with a text is a number typed in; -1 without
// a text is a cancelled screen.
struct AnswerCase
{
    int item;
    const char *text;
    const char *request; // null: the dialogue is left
};

TEST_F(EgateTest, TheServiceMenuAnswersRunTheirRequests)
{
    ASSERT_TRUE(start(kApproved));
    ASSERT_TRUE(engine->processService(0));
    const ScrnParams menu = lastScreen();
    EXPECT_EQ(menu.title, QStringLiteral("Выберите операцию"));
    EXPECT_EQ(menu.menuItems, (QStringList{"Сверка", "Запрос рабочего ключа", "Загрузка параметров", "Загрузка ПО",
                                           "Краткий отчёт", "Полный отчёт", "Отмена по номеру", "Назад"}));
    // 9 is the title, 1, plus the menu, 8.
    EXPECT_EQ(menu.visibleBlocks, 9);
    // Menu places and operation codes do not run in parallel: item 1 sends 5 while item 2 sends
    // 35. A typed number becomes a void, code 2, with the amount 1 and that number as its receipt.
    // 99999999999 passes the input pattern but does not fit a 32-bit int, and goes out as 0.
    const AnswerCase cases[] = {
        {0, "", "15 1 4"},       {1, "", "15 1 5"},          {2, "", "15 1 35"},
        {3, "", "15 1 36"},      {4, "", "15 1 33"},         {5, "", "15 1 34"},
        {-1, "123", "15 1 2 1 123"}, {-1, "99999999999", "15 1 2 1 0"},
        {7, "", nullptr},        {-1, "", nullptr},
    };
    int ends = 0;
    int left = 0;
    for (const AnswerCase &c : cases) {
        engine->userGuiFinished(c.item, QLatin1String(c.text), PayScreen::SAS_ITEM);
        if (c.request) {
            ASSERT_TRUE(ended(++ends)) << c.item << c.text;
            EXPECT_EQ(requests().last(), QLatin1String(c.request)) << c.item << c.text;
        } else {
            // Leaving the dialogue, by the last item or by a cancel, sends signalFinished and no
            // request. The count also shows that the requests run before it did not send that
            // signal.
            EXPECT_EQ(finishes->count(), ++left) << c.item << c.text;
        }
    }
    // Item 6 neither sends a request nor ends the dialogue: it puts up a second screen asking for
    // the receipt number.
    engine->userGuiFinished(6, QString(), PayScreen::SAS_ITEM);
    const ScrnParams number = lastScreen();
    EXPECT_EQ(number.title, QStringLiteral("Введите номер"));
    EXPECT_EQ(number.inputLabel, QStringLiteral("Номер чека"));
    EXPECT_EQ(number.inputText, QStringLiteral("0"));
    EXPECT_EQ(number.inputPattern, QStringLiteral("[0-9]{1,12}"));
    EXPECT_EQ(number.visibleBlocks, 5);
    EXPECT_EQ(requests().size(), ends);
}

TEST_F(EgateTest, SlipsNotPrintedSurviveACrashAndARestart)
{
    ASSERT_TRUE(start(kApproved));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    // A crash: the engine never ends, so only what it put on the disk counts.
    (void)engine.release();
    // release() gave the pointer up without running the destructor, so nothing is saved on the way
    // out and init() finds only what was written when the operation ended.
    ASSERT_TRUE(restart());
    EXPECT_EQ(slips().size(), 2) << "saved at once, not at shutdown";
    // This time the previous engine is destroyed properly, and its shutdown must neither lose the
    // slips nor store them twice.
    ASSERT_TRUE(restart());
    EXPECT_EQ(slips().size(), 2) << "a normal shutdown";
    // The report that printing is done is what removes the stored slips; reading them with
    // getReceipts() does not.
    engine->slipPrintFinished();
    ASSERT_TRUE(restart());
    EXPECT_TRUE(slips().isEmpty()) << "printed slips are gone";
}

} // namespace

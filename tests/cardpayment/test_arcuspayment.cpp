#include "processenginefixture.h"

#include "cardpayment/arcuspayment.h"


namespace {

const char kApproved[] = "output=0\\n2\\n3\\n4\\n5\\nОдобрено\ncheq=Чек\n";

struct ArcusTool
{
    static constexpr const char *built = "arcus_tool";
    static constexpr const char *dir = "arcus";
    static constexpr const char *file = "CommandLineTool.exe";
};

class ArcusTest : public ProcessEngineFixture<ArcusPayment, ArcusTool>
{
protected:
    void SetUp() override
    {
        ProcessEngineFixture::SetUp();
        engine->setStringParameter(1, QStringLiteral("CommandLineTool.exe"));
    }
};

TEST_F(ArcusTest, EachOperationRunsTheToolWithItsSwitches)
{
    expectOperationRuns(
        {
            {"payment", [](ArcusPayment &e) { return e.processPayment(CashCurrency(1000), 5); }, "/o1 /c643 /a1000"},
            {"refund", [](ArcusPayment &e) { return e.processRefund(CashCurrency(15000), 5); }, "/o3 /c643 /a15000"},
            {"void", [](ArcusPayment &e) { return e.processVoid(CashCurrency(700), 99); }, "/o2 /c643 /a700"},
            {"close of day", [](ArcusPayment &e) { return e.finishDay(); }, "/o12 /c643 /a0"},
            {"service", [](ArcusPayment &e) { return e.processService(4); }, "/o98 /c643 /a0"},
        },
        kApproved, QDir::currentPath());
}

struct DecisionCase
{
    const char *what;
    bool refund;
    const char *scenario;
    int code;
    const char *text;
    int approvals;
    int runs;
    QStringList slips;
};

TEST_F(ArcusTest, TheFilesDecideAndAPaymentWithoutThemIsVoided)
{
    const char *voided = "Произведена автоаннуляция последней операции";
    const char *notVoided = "Не удалось отменить операцию на терминале. Проверьте терминал.";
    const DecisionCase cases[] = {
        {"approved", false, kApproved, 0, "Одобрено", 1, 1, {"Чек"}},
        {"response file alone", false, "rc=0\\n\ncheq=Чек\n", 0, "0\n", 1, 1, {"Чек"}},
        {"05 declines", false, "output=05\\n\\n\\n\\n\\nОтказ\ncheq=Чек\n", 1, "Отказ", 0, 1, {"Чек"}},
        {"an error code declines", false, "output=ERROR\\n\\n\\n\\n\\nСбой\ncheq=Чек\n", 1, "Сбой", 0, 1, {"Чек"}},
        {"a declined code needs no void", false, "o1.output=ERROR\\n\\n\\n\\n\\nСбой\n", 1, "Сбой", 0, 1, {}},
        {"empty data file with a slip", false, "output=\ncheq=Чек\n", 1, "", 0, 1, {"Чек"}},
        {"empty data file without a slip", false, "o1.output=\no2.output=0\no2.cheq=Отмена\n", 1, voided, 0, 2, {}},
        {"approved without a slip", false, "o1.output=0\no2.output=0\no2.cheq=Отмена\n", 1, voided, 0, 2, {}},
        {"no files", false, "o2.output=0\n", 1, voided, 0, 2, {}},
        {"the void declined", false, "o1.output=0\no2.output=7\\n\\n\\n\\n\\nНет\n", 1, notVoided, 0, 2, {}},
        // A payment run ended by a signal: whatever it wrote, it is voided.
        {"killed after an approval", false, "o1.output=0\no1.cheq=Чек\no1.signal=9\no2.output=0\n", 1, voided, 0, 2, {}},
        {"killed, the void exits 1", false, "o1.signal=9\no2.output=0\no2.exit=1\n", 1, notVoided, 0, 2, {}},
        {"killed, the void writes nothing", false, "o1.signal=9\n", 1, notVoided, 0, 2, {}},
        {"killed, the void killed too", false, "signal=9\noutput=0\n", 1, notVoided, 0, 2, {}},
        {"no files, the void writes nothing", false, "", 1, notVoided, 0, 2, {}},
        {"a refund killed is declined", true, "output=0\ncheq=Чек\nsignal=15\n", 1,
         "Процесс эквайринга аварийно завершился!", 0, 1, {}},
        {"exit code 1", false, "exit=1\noutput=0\ncheq=Чек\n", 1, "Процесс эквайринга аварийно завершился!", 0, 1, {}},
        {"a refund without a slip", true, "output=0\n", 0, "", 1, 1, {}},
        {"a refund without files", true, "", 1, "", 0, 1, {}},
    };
    for (const DecisionCase &c : cases) {
        ASSERT_TRUE(install(c.scenario)) << c.what;
        slipPrints->clear();
        approvals->clear();
        ASSERT_TRUE(c.refund ? engine->processRefund(CashCurrency(1000), 1) : engine->processPayment(CashCurrency(1000), 1))
            << c.what;
        ASSERT_TRUE(ended()) << c.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(slipPrints->count(), 1) << c.what << ": one end for the host";
        EXPECT_EQ(resultCode(), c.code) << c.what;
        EXPECT_EQ(resultText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(approvals->count(), c.approvals) << c.what;
        if (c.approvals)
            EXPECT_EQ(approvals->first().first().toInt(), 1000) << c.what;
        EXPECT_EQ(runs().size(), c.runs) << c.what;
        if (c.runs == 2)
            EXPECT_EQ(runs().value(1), QStringLiteral("/o2 /c643 /a0")) << c.what;
        EXPECT_EQ(slips(), c.slips) << c.what;
        engine->slipPrintFinished();
    }
}

TEST_F(ArcusTest, AVoidThatCannotStartEndsTheOperation)
{
    ASSERT_TRUE(install("output=0\nvanish=1\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(1000), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 1);
    EXPECT_EQ(resultText(), QStringLiteral("Не удалось отменить операцию на терминале. Проверьте терминал."));
    EXPECT_TRUE(engine->hasResult());
    EXPECT_EQ(approvals->count(), 0);
}

TEST_F(ArcusTest, PrintedFilesTakeTheirPrevNames)
{
    ASSERT_TRUE(install("rc=0\\n\ncheq=Чек\n"));
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("rc_prev.out"), "older"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(1000), 1));
    ASSERT_TRUE(ended());
    EXPECT_TRUE(QFile::exists(QStringLiteral("rc.out")));
    engine->slipPrintFinished();
    EXPECT_TRUE(slips().isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("rc.out")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("cheq.out")));
    EXPECT_EQ(testsupport::readAll(QStringLiteral("rc_prev.out")), QByteArray("0\n"));
    EXPECT_TRUE(QFile::exists(QStringLiteral("receipt_prev.out")));
}

TEST_F(ArcusTest, FilesOfAnUnprintedRunAreNeverReadAsTheNext)
{
    ASSERT_TRUE(install(""));
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("output.dat"), "0\n\n\n\n\nold"));
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("cheq.out"), "old slip"));
    engine->setStringParameter(5, QStringLiteral("koi8-r"));
    EXPECT_EQ(slips(), QStringList{QStringLiteral("old slip")}) << "offered until the next operation";
    ASSERT_TRUE(engine->processRefund(CashCurrency(1000), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 1);
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_TRUE(slips().isEmpty());
    EXPECT_EQ(testsupport::readAll(QStringLiteral("output_prev.dat")), QByteArray("0\n\n\n\n\nold"));
    EXPECT_EQ(testsupport::readAll(QStringLiteral("receipt_prev.out")), QByteArray("old slip"));
}

TEST_F(ArcusTest, AToolThatCannotStartFailsTheOperation)
{
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 1));
    EXPECT_FALSE(engine->inProcess());
    EXPECT_FALSE(engine->hasResult());
    QCoreApplication::processEvents();
    EXPECT_EQ(slipPrints->count(), 0);
    EXPECT_EQ(screens->count(), 0);
    EXPECT_FALSE(log.matching({QStringLiteral("process is not running, error")}).isEmpty());
}

TEST_F(ArcusTest, AnAbortedToolDeclines)
{
    ASSERT_TRUE(install("o1.output=0\no1.cheq=Чек\no1.hang=term\no2.output=0\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 1)) << "one operation at a time";
    ASSERT_TRUE(testsupport::waitFor([] { return !runs().isEmpty(); }, 5000));
    engine->abortProcess();
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 1);
    EXPECT_EQ(resultText(), QStringLiteral("Произведена автоаннуляция последней операции"));
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("/o1 /c643 /a100"), QStringLiteral("/o2 /c643 /a0")}))
        << "the payment the tool may have made is voided";
}

TEST_F(ArcusTest, AToolThatNeverEndsIsEndedByTheOperationLimit)
{
    EXPECT_EQ(engine->watchdogInterval(), CardPaymentEngine::kOperationLimitMs);
    engine->setWatchdogInterval(300);
    engine->setKillDelay(300);
    struct Case
    {
        const char *what;
        bool refund;
        const char *scenario;
        const char *text;
        int runs;
    };
    const Case cases[] = {
        {"a payment is voided", false, "o1.hang=term\no2.output=0\n", "Произведена автоаннуляция последней операции", 2},
        {"a payment whose void hangs too", false, "hang=ignore\n",
         "Не удалось отменить операцию на терминале. Проверьте терминал.", 2},
        {"a refund is declined", true, "hang=term\n",
         "Превышено максимальное время выполнения, процесс завершён принудительно. Проверьте терминал.", 1},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(install(c.scenario)) << c.what;
        slipPrints->clear();
        ASSERT_TRUE(c.refund ? engine->processRefund(CashCurrency(100), 1) : engine->processPayment(CashCurrency(100), 1))
            << c.what;
        ASSERT_TRUE(ended(1, 20000)) << c.what;
        EXPECT_EQ(resultCode(), 1) << c.what;
        EXPECT_EQ(resultText(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(runs().size(), c.runs) << c.what;
        EXPECT_EQ(approvals->count(), 0) << c.what;
        EXPECT_FALSE(engine->inProcess()) << c.what;
        engine->slipPrintFinished();
    }
}

} // namespace

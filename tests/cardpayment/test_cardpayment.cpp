#include "recordingengine.h"

#include "cardpayment/cardpayment.h"
#include "core/configfile.h"
#include "receipt/paymenttypes.h"
#include "cardpayment/egatepayment.h"
#include "cardpayment/sberbankpayment.h"
#include "cardpayment/trsyspayment.h"
#include "support/cardstandins.h"
#include "support/emvgatestandin.h"
#include "support/logcapture.h"
#include "support/testsupport.h"
#include "support/trposxstandin.h"

#include <QCoreApplication>
#include <QDir>

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The payment-type table with cash and the card codes given.
void setCardCodes(const QList<int> &codes)
{
    resetPaymentTypes();
    addPaymentType(QStringLiteral("Наличными"), 0, 0, false);
    int n = 1;
    for (int code : codes)
        addPaymentType(QStringLiteral("Карта %1").arg(n++), 1, code, false);
}

class CardPaymentTest : public ::testing::Test
{
protected:
    void TearDown() override { resetPaymentTypes(); }
    // Starts the facade on these settings; the effective values land in m_dump.
    void start(CardPayment &facade, const QByteArray &ini)
    {
        const QString path = m_dir.file(QStringLiteral("config.ini"));
        ASSERT_TRUE(testsupport::writeAll(path, ini));
        ConfigFile config(QStringLiteral("UTF-8"));
        ASSERT_TRUE(config.init(path));
        facade.init(config, 3);
        ASSERT_TRUE(config.dumpToFile(m_dir.file(QStringLiteral("current.ini"))));
        m_dump = QString::fromUtf8(testsupport::readAll(m_dir.file(QStringLiteral("current.ini"))));
    }

    // The working folder too: a TrSys engine makes "./trsys" as it is built.
    testsupport::ScratchWorkingDir m_dir;
    QString m_dump;
};

struct SettingsCase
{
    const char *what;
    QList<int> codes;
    const char *ini;
    bool empty;
    QList<int> missing; // codes whose terminal counts as missing
    QList<int> present; // codes that do not
    const char *notRead; // a section whose keys were never read, or null
};

TEST_F(CardPaymentTest, SettingsDecideTheTable)
{
    // No terminal library is in this folder: a TRSYS engine cannot start.
    const SettingsCase cases[] = {
        {"only cash", {}, "[CARDPAYMENT]\nType=TRSYS\n", true, {}, {1}, "CARDPAYMENT"},
        {"type in lower case", {1}, "[CARDPAYMENT]\nType=trsys\n", true, {}, {1}, nullptr},
        {"single section, failed engine", {1, 4}, "[CARDPAYMENT]\nType=TRSYS\n", true, {1, 4, 9}, {}, nullptr},
        {"single section wins", {2}, "[CARDPAYMENT]\nType=NONE\n[CARDPAYMENT_2]\nType=TRSYS\n", true, {}, {2},
         "CARDPAYMENT_2"},
        {"disabled", {2}, "[CARDPAYMENT_2]\nType=TRSYS\nDisabled=1\n", false, {}, {2}, nullptr},
        {"no section: an entry holding none", {2}, "", false, {}, {2}, "CARDPAYMENT_2"},
        {"a type of the other engines", {2, 3}, "[CARDPAYMENT_2]\nType=EGATE\n[CARDPAYMENT_3]\nType=NONE\n", false,
         {2}, {3}, nullptr},
        {"code 0 is skipped", {0}, "[CARDPAYMENT_0]\nType=TRSYS\n", true, {}, {0}, "CARDPAYMENT_0"},
    };
    for (const SettingsCase &c : cases) {
        setCardCodes(c.codes);
        CardPayment facade;
        start(facade, c.ini);
        EXPECT_EQ(facade.isEmpty(), c.empty) << c.what;
        for (int code : c.missing)
            EXPECT_TRUE(facade.isMissingEngine(code)) << c.what << " code " << code;
        for (int code : c.present)
            EXPECT_FALSE(facade.isMissingEngine(code)) << c.what << " code " << code;
        if (c.notRead) {
            EXPECT_FALSE(m_dump.contains(QLatin1String(c.notRead) + QLatin1Char(']'))) << c.what << m_dump.toStdString();
        }
        for (int code : c.codes)
            EXPECT_EQ(facade.engineForCode(code), nullptr) << c.what;
        EXPECT_TRUE(facade.findChildren<CardPaymentEngine *>().isEmpty()) << c.what << ": a failed engine is deleted";
    }
}

TEST_F(CardPaymentTest, CallsGoToTheTerminalNamed)
{
    CardPayment facade;
    auto *one = new RecordingEngine(QStringLiteral("one"));
    auto *two = new RecordingEngine(QStringLiteral("two"));
    facade.addEngine(1, one);
    facade.addEngine(2, two);
    EXPECT_EQ(one->parent(), &facade);
    EXPECT_TRUE(facade.processPayment(CashCurrency(10000), 12, 1));
    EXPECT_TRUE(facade.processRefund(CashCurrency(500), 13, 2));
    QStringList slips;
    EXPECT_TRUE(facade.getReceipts(slips));
    EXPECT_EQ(slips, QStringList{QStringLiteral("two")}) << "the current engine is the last one selected";
    EXPECT_TRUE(facade.processVoid(CashCurrency(500), 77, 1));
    EXPECT_TRUE(facade.finishDay(2));
    EXPECT_TRUE(facade.processService(4, 1));
    facade.userGuiFinished(1, QString(), PayScreen::SAS_ITEM, 2);
    EXPECT_EQ(one->calls, (QStringList{QStringLiteral("pay 100.00 12"), QStringLiteral("void 5.00 77"),
                                       QStringLiteral("service 4")}));
    EXPECT_EQ(two->calls, (QStringList{QStringLiteral("refund 5.00 13"), QStringLiteral("finishDay"),
                                       QStringLiteral("answer 1  2")}));
}

TEST_F(CardPaymentTest, AnUnknownNumberFindsTheOnlyTerminalButNotOneOfSeveral)
{
    CardPayment facade;
    auto *one = new RecordingEngine;
    facade.addEngine(1, one);
    EXPECT_EQ(facade.engineForCode(7), one);
    EXPECT_TRUE(facade.selectTerminal(7));
    EXPECT_TRUE(facade.processPayment(CashCurrency(100), 1, 7));
    facade.addEngine(2, new RecordingEngine);
    EXPECT_EQ(facade.engineForCode(7), nullptr);
    EXPECT_FALSE(facade.selectTerminal(7));
    EXPECT_FALSE(facade.processPayment(CashCurrency(100), 1, 7));
    EXPECT_EQ(one->calls.size(), 1);
}

TEST_F(CardPaymentTest, WithoutACurrentEngineEveryCallIsNeutral)
{
    CardPayment facade;
    EXPECT_TRUE(facade.isEmpty());
    EXPECT_FALSE(facade.selectTerminal(1));
    EXPECT_FALSE(facade.processPayment(CashCurrency(100), 1, 1));
    EXPECT_FALSE(facade.processRefund(CashCurrency(100), 1, 1));
    EXPECT_FALSE(facade.processVoid(CashCurrency(100), 1, 1));
    EXPECT_FALSE(facade.finishDay(1));
    EXPECT_FALSE(facade.processService(0, 1));
    facade.userGuiFinished(0, QString(), PayScreen::SAS_ITEM, 1);
    EXPECT_FALSE(facade.inProcess());
    QString text = QStringLiteral("kept");
    int code = 42;
    EXPECT_FALSE(facade.getResult(text, &code));
    EXPECT_EQ(text, QStringLiteral("kept"));
    EXPECT_EQ(code, 42);
    QStringList slips{QStringLiteral("kept")};
    EXPECT_FALSE(facade.getReceipts(slips));
    EXPECT_EQ(facade.transactionId(), 0);
    EXPECT_TRUE(facade.cardHash().isEmpty());
    facade.slipPrintFinished();
    facade.reset();
}

TEST_F(CardPaymentTest, OneEngineUnderTwoCodesLivesWhileAnEntryHoldsIt)
{
    CardPayment facade;
    QPointer<RecordingEngine> shared = new RecordingEngine;
    facade.addEngine(2, shared);
    facade.addEngine(3, shared);
    QSignalSpy finished(&facade, &CardPayment::signalProcesFinished);
    emit shared->signalFinished();
    EXPECT_EQ(finished.count(), 1) << "connected once";
    facade.addEngine(2, new RecordingEngine);
    ASSERT_FALSE(shared.isNull()) << "code 3 still holds it";
    EXPECT_EQ(facade.engineForCode(3), shared.data());
    facade.addEngine(3, new RecordingEngine);
    EXPECT_TRUE(shared.isNull());
}

TEST_F(CardPaymentTest, TheEngineSignalsComeOutOfTheFacade)
{
    CardPayment facade;
    auto *engine = new RecordingEngine;
    facade.addEngine(1, engine);
    QSignalSpy finished(&facade, &CardPayment::signalProcesFinished);
    QSignalSpy shown(&facade, &CardPayment::signalShowScreen);
    QSignalSpy hidden(&facade, &CardPayment::signalHideScreen);
    QSignalSpy slips(&facade, &CardPayment::startSlipPrint);
    QSignalSpy approved(&facade, &CardPayment::signalApprovedOperation);
    ScrnParams screen;
    screen.title = QStringLiteral("Т");
    emit engine->signalShowScreen(screen);
    emit engine->signalHideScreen();
    emit engine->signalFinished();
    emit engine->startSlipPrint();
    emit engine->signalApprovedOperation(990);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).value<ScrnParams>().title, QStringLiteral("Т"));
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(slips.count(), 1);
    ASSERT_EQ(approved.count(), 1);
    EXPECT_EQ(approved.at(0).at(0).toInt(), 990);
}

TEST_F(CardPaymentTest, EntriesAddedBeforeTheStartAreKept)
{
    setCardCodes({2, 3});
    CardPayment facade;
    auto *engine = new RecordingEngine;
    facade.addEngine(2, engine);
    start(facade, "[CARDPAYMENT_2]\nType=TRSYS\n[CARDPAYMENT_3]\nType=TRSYS\n");
    EXPECT_EQ(facade.engineForCode(2), engine);
    EXPECT_FALSE(facade.isMissingEngine(2));
    EXPECT_TRUE(facade.isMissingEngine(3)) << "no library here";
    EXPECT_FALSE(m_dump.contains(QStringLiteral("CARDPAYMENT_2]"))) << "an entry there is not built again";
}

TEST_F(CardPaymentTest, InTheSingleSectionModeOneEngineServesEveryCode)
{
    setCardCodes({1, 5});
    CardPayment facade;
    auto *engine = new RecordingEngine;
    facade.addEngine(1, engine);
    start(facade, "[CARDPAYMENT]\nType=TRSYS\n");
    for (int code : {1, 5, 8}) {
        EXPECT_EQ(facade.engineForCode(code), engine) << code;
        EXPECT_FALSE(facade.isMissingEngine(code)) << code;
    }
}

// With the terminal library in the working folder.
class TrSysFacadeTest : public CardPaymentTest
{
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::installTrposx("[*]\nResponse=Approve=Y\n")); }
    LogCapture log;
};

TEST_F(TrSysFacadeTest, ATrSysTerminalGetsItsSettings)
{
    setCardCodes({1});
    CardPayment facade;
    start(facade, "[CARDPAYMENT]\nType=TRSYS\nTimeout=60\n");
    auto *engine = qobject_cast<TrSysPayment *>(facade.engineForCode(1));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->parent(), &facade);
    EXPECT_EQ(engine->controller().timeout(), 180000) << "60 s is raised to the minimum";
    QSignalSpy ended(&facade, &CardPayment::startSlipPrint);
    ASSERT_TRUE(facade.processPayment(CashCurrency(100), 1, 1));
    ASSERT_TRUE(ended.wait(5000));
    EXPECT_TRUE(testsupport::trposxJournal(QStringLiteral("REQUEST")).value(0).contains(QStringLiteral("ECRnumber=03")));
}

TEST_F(TrSysFacadeTest, ASecondTrSysSectionSharesTheFirstEngine)
{
    setCardCodes({2, 3});
    CardPayment facade;
    start(facade, "[CARDPAYMENT_2]\nType=TRSYS\n[CARDPAYMENT_3]\nType=TRSYS\n");
    ASSERT_NE(facade.engineForCode(2), nullptr);
    EXPECT_EQ(facade.engineForCode(3), facade.engineForCode(2));
    EXPECT_EQ(facade.findChildren<TrSysPayment *>().size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("CARDPAYMENT_3: one TRSYS terminal per desk")}).size(), 1);
}

// The engines that run an outside program, in a working folder of their own.
class ProcessFacadeTest : public CardPaymentTest
{
};

struct ProcessSettingsCase
{
    const char *what;
    const char *ini;
    const char *program;   // the stand-in's name
    const char *dir;       // where it is placed
    const char *file;      // as what
    const char *scenario;
    const char *args;      // what it was run with
    QStringList effective; // lines of the effective settings
};

TEST_F(ProcessFacadeTest, TheProgramEnginesGetTheirSettingsAndDefaults)
{
    const ProcessSettingsCase cases[] = {
        {"Sberbank defaults", "[CARDPAYMENT]\nType=SB_PILOT\n", "sb_pilot", "pilot", "sb_pilot", "response=0,OK\n",
         "1 100 0",
         {"Timeout = 300", "UseTerminalWindow = 0", "ExtProcessFilename = ./sb_pilot", "ExtProcessPathName = pilot",
          "ResponceFilename = e", "ReceiptFilename = p", "CodecName = koi8-r"}},
        {"Sberbank settings",
         "[CARDPAYMENT]\nType=SB_PILOT\nExtProcessFilename=./bankprog\nExtProcessPathName=bank\n"
         "ResponceFilename=answer\nReceiptFilename=slips\nCodecName=Windows-1251\n",
         "sb_pilot", "bank", "bankprog",
         "response=0,Одобрено\ncodec=Windows-1251\nresponsefile=answer\nslipfile=slips\n", "1 100 0", {}},
        {"Arcus defaults", "[CARDPAYMENT]\nType=ARCUS\n", "arcus_tool", "arcus", "CommandLineTool.exe",
         "output=0\ncheq=slip\n", "/o1 /c643 /a100",
         {"UseTerminalWindow = 0", "ExtProcessFilename = CommandLineTool.exe", "ExtProcessPathName = arcus",
          "ResponceFilename = rc.out", "ReceiptFilename = cheq.out", "CodecName = koi8-r"}},
        {"Arcus settings",
         "[CARDPAYMENT]\nType=ARCUS\nExtProcessFilename=tool\nExtProcessPathName=term\n", "arcus_tool", "term",
         "tool", "rc=0\ncheq=slip\n", "/o1 /c643 /a100", {}},
    };
    for (const ProcessSettingsCase &c : cases) {
        setCardCodes({1});
        ASSERT_TRUE(testsupport::installCardStandIn(QLatin1String(c.program), QLatin1String(c.dir),
                                                    QLatin1String(c.file), c.scenario));
        CardPayment facade;
        start(facade, c.ini);
        ASSERT_NE(facade.engineForCode(1), nullptr) << c.what;
        EXPECT_EQ(facade.engineForCode(1)->parent(), &facade) << c.what;
        for (const QString &line : c.effective)
            EXPECT_TRUE(m_dump.contains(line)) << c.what << ": " << line.toStdString();
        QSignalSpy ended(&facade, &CardPayment::startSlipPrint);
        ASSERT_TRUE(facade.processPayment(CashCurrency(100), 1, 1)) << c.what;
        ASSERT_TRUE(ended.wait(10000)) << c.what;
        EXPECT_EQ(testsupport::cardStandInJournal(QLatin1String(c.dir), QStringLiteral("ARGS")),
                  QStringList{QLatin1String(c.args)})
            << c.what;
        QString text;
        int code = -99;
        facade.getResult(text, &code);
        EXPECT_EQ(code, 0) << c.what << ": the files were read where the settings say";
    }
}

TEST_F(ProcessFacadeTest, TheSberbankTimeoutAndWindowReachTheEngine)
{
    setCardCodes({1});
    CardPayment facade;
    start(facade, "[CARDPAYMENT]\nType=SB_PILOT\nTimeout=30\nUseTerminalWindow=1\n");
    auto *engine = qobject_cast<SberBankPayment *>(facade.engineForCode(1));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->watchdogInterval(), 180000);
    EXPECT_TRUE(engine->terminalWindow());
    EXPECT_FALSE(facade.isMissingEngine(1));
}

TEST_F(ProcessFacadeTest, WithoutATimeoutKeyTheProgramsRunWithinTheOperationLimit)
{
    const struct
    {
        const char *ini;
        int watchdogMs;
    } cases[] = {
        {"[CARDPAYMENT]\nType=SB_PILOT\n", 300000},
        {"[CARDPAYMENT]\nType=SB_PILOT\nTimeout=0\n", 0},
        {"[CARDPAYMENT]\nType=SB_PILOT\nTimeout=600\n", 600000},
        {"[CARDPAYMENT]\nType=ARCUS\n", 300000},
    };
    for (const auto &c : cases) {
        setCardCodes({1});
        CardPayment facade;
        start(facade, c.ini);
        auto *engine = qobject_cast<ProgramCardPayment *>(facade.engineForCode(1));
        ASSERT_NE(engine, nullptr) << c.ini;
        EXPECT_EQ(engine->watchdogInterval(), c.watchdogMs) << c.ini;
    }
}

TEST_F(ProcessFacadeTest, AnEgateTerminalGetsItsConfigurationAndTheCashNumber)
{
    const std::pair<const char *, const char *> cases[] = {
        {"[CARDPAYMENT]\nType=EGATE\n", "emvgate"},
        {"[CARDPAYMENT]\nType=EGATE\nConfigFilePath=gw/gate.cfg\n", "gw"},
    };
    for (const auto &c : cases) {
        setCardCodes({1});
        ASSERT_TRUE(testsupport::installEmvgate("Response=\"0\"\n"));
        const QString folder = QLatin1String(c.second);
        if (folder != QLatin1String("emvgate")) {
            QDir().mkpath(folder);
            QFile::remove(folder + QStringLiteral("/emvgatessl.dll"));
            ASSERT_TRUE(QFile::copy(QStringLiteral("emvgate/emvgatessl.dll"), folder + QStringLiteral("/emvgatessl.dll")));
            ASSERT_TRUE(QFile::rename(QStringLiteral("emvgate/emvgate.cfg"), folder + QStringLiteral("/gate.cfg")));
        }
        CardPayment facade;
        start(facade, c.first);
        ASSERT_NE(qobject_cast<EgatePayment *>(facade.engineForCode(1)), nullptr) << c.first;
        QSignalSpy ended(&facade, &CardPayment::startSlipPrint);
        ASSERT_TRUE(facade.finishDay(1));
        ASSERT_TRUE(ended.wait(5000));
        const QStringList lines = QString::fromUtf8(testsupport::readAll(folder + QStringLiteral("/journal.txt")))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                      .filter(QStringLiteral("REQUEST"));
        ASSERT_EQ(lines.size(), 1) << c.first;
        EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" 15 3 4"))) << lines.first().toStdString();
    }
    EXPECT_TRUE(m_dump.contains(QStringLiteral("ConfigFilePath = gw/gate.cfg")));
}

TEST_F(ProcessFacadeTest, AnEgateSectionWithoutItsLibraryIsAMissingTerminal)
{
    setCardCodes({1});
    CardPayment facade;
    start(facade, "[CARDPAYMENT]\nType=EGATE\n");
    EXPECT_TRUE(facade.isMissingEngine(1));
    EXPECT_TRUE(m_dump.contains(QStringLiteral("ConfigFilePath = emvgate/emvgate.cfg")));
}

} // namespace

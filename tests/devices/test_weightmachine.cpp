#include "core/logwriter.h"
#include "devices/weightmachine.h"
#include "scalessim/scalessimulator.h"

#include "support/testsupport.h"


#include <gtest/gtest.h>

namespace {

using testsupport::hex;
using testsupport::waitFor;

struct ModelCase
{
    const char *type;
    ScalesSimulator::Model model;
    QByteArray requests; // what reaches the scale for one weight
    int baud;
    QSerialPort::Parity parity;
};

const ModelCase kModels[] = {
    {"Mercury_315", ScalesSimulator::Mercury315, hex("03"), 4800, QSerialPort::EvenParity},
    {"CAS_ER_jr", ScalesSimulator::CasErJr, hex("05 11"), 9600, QSerialPort::NoParity},
    {"ACLAS_PS1X", ScalesSimulator::AclasPs1x, hex("05 11"), 9600, QSerialPort::NoParity},
};

class WeightMachineTest : public ::testing::TestWithParam<ModelCase>
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
        sim.reset(new ScalesSimulator(GetParam().model));
        ASSERT_TRUE(sim->start());
        sim->setWeight(1234);
        // The set speed is kept but never reaches the port.
        ASSERT_TRUE(scales.init(sim->portName(), QString::fromLatin1(GetParam().type), 115200));
        QObject::connect(&scales, &WeightMachine::weightReceived, [this](const Quantity &q) { weights.append(q.value()); });
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    QByteArray log() const { return testsupport::readAll(LogWriter::filePath()); }
    bool waitWeights(int n, int ms = 2000)
    {
        return waitFor([&] { return weights.size() >= n; }, ms);
    }
    bool waitTimerError(int n)
    {
        return waitFor([&] { return log().count("WeightMachine timer error") >= n; }, 2500);
    }

    testsupport::ScratchDir m_dir;
    std::unique_ptr<ScalesSimulator> sim;
    WeightMachine scales;
    QList<qint32> weights;
};

TEST_P(WeightMachineTest, AsksWithTheModelsBytesAndDeliversTheWeight)
{
    EXPECT_EQ(scales.port().baudRate(), GetParam().baud);
    EXPECT_EQ(scales.driver()->storedBaudRate(), 19);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitWeights(1));
    EXPECT_EQ(weights, QList<qint32>{1234});
    EXPECT_EQ(sim->requests(), GetParam().requests);
    EXPECT_FALSE(scales.isOpen());
    EXPECT_FALSE(scales.isWaitingForReply());
    EXPECT_TRUE(log().contains("WeightMachine get weight: 1.234"));
    EXPECT_TRUE(log().contains("WeightMachine sendToPort"));
}

TEST_P(WeightMachineTest, AReplySplitOverReadsIsGathered)
{
    sim->setWeight(12345);
    sim->setSplitReply(3, 60);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitWeights(1));
    testsupport::idleFor(100);
    EXPECT_EQ(weights, QList<qint32>{12345});
}

TEST_P(WeightMachineTest, APartialReplyLeftByARequestThatTimedOutIsNotReadByTheNext)
{
    sim->setNextReply(ScalesSimulator::weightReply(GetParam().model, 9999).left(4));
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitTimerError(1));
    EXPECT_TRUE(weights.isEmpty());
    sim->setWeight(2500);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitWeights(1));
    EXPECT_EQ(weights, QList<qint32>{2500});
}

TEST_P(WeightMachineTest, AMissingReplyEndsInOneTimerErrorAndTheCashierCanAskAgain)
{
    sim->setSilent(true);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitTimerError(1));
    testsupport::idleFor(GetParam().model == ScalesSimulator::AclasPs1x ? 1100 : 500);
    EXPECT_EQ(log().count("WeightMachine timer error"), 1) << "the reply timer repeats";
    EXPECT_TRUE(weights.isEmpty());
    sim->setSilent(false);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitWeights(1));
}

TEST_P(WeightMachineTest, ALateReplyIsStillRead)
{
    const int timeout = scales.driver()->timeoutMs();
    sim->setAnswerDelay(timeout + 100);
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitFor([&] { return weights.size() >= 1; }, 4 * timeout + 1000));
    EXPECT_GE(log().count("WeightMachine timer error"), 1);
    EXPECT_EQ(weights.first(), 1234);
}

TEST_P(WeightMachineTest, ARepeatedRequestReplacesTheRunningOne)
{
    sim->setSilent(true);
    scales.sendGetWeightPriceCMD();
    scales.sendGetWeightPriceCMD();
    ASSERT_TRUE(waitTimerError(1));
    testsupport::idleFor(scales.driver()->timeoutMs() + 100);
    EXPECT_EQ(log().count("WeightMachine timer error"), 1);
}

TEST_P(WeightMachineTest, AHungUpScaleIsClosedOnceAndOpenedByTheNextRequest)
{
    sim->setSilent(true);
    scales.sendGetWeightPriceCMD();
    sim->hangUp();
    ASSERT_TRUE(waitFor([&] { return !scales.isOpen(); }, 2000));
    const double cpuBefore = testsupport::processCpuMs();
    testsupport::idleFor(200);
    EXPECT_LT(testsupport::processCpuMs() - cpuBefore, 100.0);
    EXPECT_EQ(log().count("is lost"), 1);
    scales.sendGetWeightPriceCMD();
    EXPECT_TRUE(log().contains("WeightMachine: Fail to open port: " + sim->portName().toUtf8()));
}

INSTANTIATE_TEST_SUITE_P(Models, WeightMachineTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ModelCase> &info) { return std::string(info.param.type); });

class WeightMachineRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    QByteArray log() const { return testsupport::readAll(LogWriter::filePath()); }
    testsupport::ScratchDir m_dir;
};

struct ReplyCase
{
    const char *name;
    ScalesSimulator::Model model;
    const char *type;
    QByteArray reply;
    int grams; // -1: no weight
    int splitAt = 0; // the reply's first read ends here (0: one read)
};

TEST_F(WeightMachineRepliesTest, RepliesAsTheScalesSendThem)
{
    const ReplyCase cases[] = {
        {"mercury digits least first", ScalesSimulator::Mercury315, "Mercury_315", hex("05 04 03 02 01 00"), 12345},
        {"mercury five bytes", ScalesSimulator::Mercury315, "Mercury_315", hex("05 04 03 02 01"), -1},
        {"mercury byte above nine", ScalesSimulator::Mercury315, "Mercury_315", hex("05 04 0a 02 01 00"), -1},
        {"cas blank one point two three four", ScalesSimulator::CasErJr, "CAS_ER_jr",
         QByteArray("\x01\x02S  1.234kg\x00\x03\x04", 15), 1234},
        {"cas thirteen bytes", ScalesSimulator::CasErJr, "CAS_ER_jr", QByteArray("\x01\x02S  1.234kg\x00", 13), -1},
        {"cas minus in the sign position", ScalesSimulator::CasErJr, "CAS_ER_jr",
         ScalesSimulator::weightReply(ScalesSimulator::CasErJr, -1234), -1},
        {"cas minus in the weight text", ScalesSimulator::CasErJr, "CAS_ER_jr",
         QByteArray("\x01\x02S -1.234kg\x00\x03\x04", 15), -1},
        // A later read opening with a check byte of 06 is reply, not a prompt.
        {"cas read opening with 06", ScalesSimulator::CasErJr, "CAS_ER_jr", QByteArray("\x01\x02S  1.234kg\x06\x03", 14),
         1234, 12},
        {"aclas zero one point two three four", ScalesSimulator::AclasPs1x, "ACLAS_PS1X", QByteArray("\x01\x02S 01.234kg"),
         1234},
        {"aclas no number", ScalesSimulator::AclasPs1x, "ACLAS_PS1X", QByteArray("\x01\x02S ab.cdekg"), 0},
        {"aclas nine bytes", ScalesSimulator::AclasPs1x, "ACLAS_PS1X", QByteArray("\x01\x02S 01.23"), -1},
    };
    for (const ReplyCase &c : cases) {
        ScalesSimulator sim(c.model);
        ASSERT_TRUE(sim.start());
        sim.setNextReply(c.reply);
        sim.setSplitReply(c.splitAt, 60);
        WeightMachine scales;
        ASSERT_TRUE(scales.init(sim.portName(), QString::fromLatin1(c.type), 4800));
        QList<qint32> weights;
        QObject::connect(&scales, &WeightMachine::weightReceived, [&](const Quantity &q) { weights.append(q.value()); });
        scales.sendGetWeightPriceCMD();
        if (c.grams < 0) {
            testsupport::idleFor(scales.driver()->timeoutMs() + 100);
            EXPECT_TRUE(weights.isEmpty()) << c.name;
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !weights.isEmpty(); }, 2000)) << c.name;
        EXPECT_EQ(weights.first(), c.grams) << c.name;
    }
    EXPECT_TRUE(log().contains("is not a digit"));
    EXPECT_TRUE(log().contains("negative weight -1.234 is not taken"));
}

TEST_F(WeightMachineRepliesTest, NoneAndUnknownTypesAndAPortThatDoesNotOpen)
{
    WeightMachine scales;
    EXPECT_TRUE(scales.init(QString(), QStringLiteral("NONE"), 4800));
    EXPECT_EQ(scales.driver(), nullptr);
    scales.sendGetWeightPriceCMD();
    EXPECT_TRUE(log().contains("WeightMachine: Fail to open port: "));

    EXPECT_FALSE(scales.init(QStringLiteral("/dev/null"), QStringLiteral("mercury_315"), 4800));
    EXPECT_TRUE(log().contains("WeightMachine mercury_315 isn`t supported"));

    const QString missing = m_dir.file(QStringLiteral("ttyScale"));
    EXPECT_FALSE(scales.init(missing, QStringLiteral("Mercury_315"), 4800));
    EXPECT_TRUE(log().contains("Fail to open port: " + missing.toUtf8()));
}

} // namespace

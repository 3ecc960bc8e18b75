// The simulator itself: its pacing and its standalone program.

#include "shtrihlinkfixture.h"

#include <QCoreApplication>
#include <QProcess>

TEST_F(ShtrihLinkTest, SimulatorPacesItsLineToTheBaudRate)
{
    ShtrihSimulator slow;
    slow.setBaudRate(9600);
    ASSERT_TRUE(slow.start());
    ASSERT_TRUE(ex->init(slow.portName(), 9600));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(shtrihCommandFC())})));
    EXPECT_EQ(lastCode(), 0);
    // ENQ, NAK, frame, ACK, answer, ACK per command: some 90 bytes at 1.04 ms each.
    EXPECT_GT(slow.bytesIn() + slow.bytesOut(), 80);
    EXPECT_GE(double(clock.elapsed()), 0.95 * slow.wireTimeMs());
}

TEST_F(ShtrihLinkTest, StandaloneSimulatorServesItsTerminal)
{
    const QString program = QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/shtrihsim/shtrihsim");
    QProcess process;
    process.start(program, {QStringLiteral("--baud"), QStringLiteral("115200"), QStringLiteral("--model"),
                            QString::fromUtf8("7:ШТРИХ-МИНИ-01Ф")});
    ASSERT_TRUE(process.waitForStarted(5000)) << program.toStdString();
    ASSERT_TRUE(testsupport::waitFor([&] { return process.canReadLine(); }, 5000));
    const QString port = QString::fromLocal8Bit(process.readLine()).trimmed();
    ASSERT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();

    ASSERT_TRUE(ex->init(port, 115200));
    ASSERT_TRUE(run(list({cmd(shtrihCommandFC()), cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(ex->deviceState().deviceName, QString::fromUtf8("ШТРИХ-МИНИ-01Ф"));
    EXPECT_EQ(ex->initModelCalls, QStringList{QStringLiteral("SHTRIH_MINI_01F")});
    EXPECT_EQ(ex->deviceState().factoryNumber, 12345678);

    process.terminate();
    EXPECT_TRUE(process.waitForFinished(5000));
}

// The handshake against the simulator, with each fault it can inject.

#include "support/logcapture.h"
#include "shtrihlinkfixture.h"

using testsupport::hex;

// Each command costs one ENQ, one frame and one ACK for its answer, hence three of each. The list
// as a whole reports its end once, not once per command.
TEST_F(ShtrihLinkTest, ThreeCommandsEndWithOneSuccess)
{
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(shtrihCommand13(P)), cmd(shtrihCommandFC())})));
    ASSERT_EQ(finished->size(), 1);
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(lastText(), QString::fromUtf8("Ошибок нет"));
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x11, 0x13, 0xFC}));
    EXPECT_EQ(sim.enqCount(), 3);
    // The last ACK may still be on the line when the list reports its end.
    EXPECT_TRUE(testsupport::waitFor([&] { return sim.acksReceived() == 3; }, 1000));
    EXPECT_EQ(ex->deviceState().ecrMode, 4);
    EXPECT_EQ(ex->linkState(), 0);
    // Nothing more is sent once the list is over.
    QTest::qWait(100);
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(sim.enqCount(), 3);
}

TEST_F(ShtrihLinkTest, OldAnswerIsAcknowledgedAndDroppedThenTheFrameGoesWithoutEnq)
{
    // The simulator holds an answer left from before and offers it on the first ENQ. Storing it
    // would put a foreign amount into the money register, so it must be acknowledged without being
    // parsed into the state.
    sim.setOldAnswer(0x1A, 0); // would look like a money register answer
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.enqCount(), 1);
    // One ACK is for the leftover answer and one for the answer to 0x11.
    EXPECT_TRUE(testsupport::waitFor([&] { return sim.acksReceived() == 2; }, 1000));
    EXPECT_EQ(sim.receivedCommands(), QList<int>{0x11});
    EXPECT_FALSE(ex->deviceState().hasMoneyRegister());
}

TEST_F(ShtrihLinkTest, OldZReportAnswerCompletesTheZReport)
{
    QSignalSpy z(ex.get(), &AbstractFiscal::signalZReportDone);
    // A leftover answer to 0x41 is the exception to plain dropping: it shows that the Z report
    // finished, so the signal has to be raised even though this list did not send the command.
    sim.setOldAnswer(0x41, 0);
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    EXPECT_EQ(z.size(), 1);
    EXPECT_EQ(lastCode(), 0);
}

TEST_F(ShtrihLinkTest, NakToTheFrameResendsIt)
{
    LogCapture log;
    // Two refusals mean three transmissions of the same frame after a single ENQ. Each refusal
    // leaves one log line.
    sim.nakNextFrames(2);
    ASSERT_TRUE(run(list({cmd(shtrihCommand13(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.countReceived(0x13), 1); // the NAKed copies were not executed
    EXPECT_EQ(sim.enqCount(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("sent CMD : 0x13 : NAK responce Communication error")}).size(), 2);
}

TEST_F(ShtrihLinkTest, GarbledAnswerIsRejectedAndTakenAgainWithoutExecutingTwice)
{
    LogCapture log;
    sim.setShiftOpen(true);
    sim.corruptNextAnswers(1);
    // A sale shows a double execution most clearly, since a frame sent again would add a second
    // item. After the NAK only the stored answer may be fetched, so the simulator still counts one
    // 0x80.
    ASSERT_TRUE(run(list({cmd(shtrihCommand80(P, CashQuantity(1000), CashCurrency(500), 1, 0, "X"))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.countReceived(0x80), 1);
    ASSERT_TRUE(sim.receiptOpen());
    EXPECT_EQ(sim.openReceipt().items.size(), 1);
    EXPECT_EQ(sim.naksReceived(), 1);
    EXPECT_EQ(sim.enqCount(), 2); // NAK, then ENQ for the answer again
    EXPECT_EQ(log.matching({QStringLiteral("Communication error"), QStringLiteral("recv CMD")}).size(), 1);
}

TEST_F(ShtrihLinkTest, NoiseBeforeControlBytesAndAnswersIsDropped)
{
    // None of the noise bytes is STX, ACK, NAK or ENQ, so the reader can skip them until a byte
    // with a meaning arrives. Model number 250 at the end shows that the answer behind the noise
    // was read from its proper start.
    sim.setNoiseBeforeReplies(hex("FF 00 33"), 3);
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(shtrihCommandFC())})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(sim.receivedCommands(), (QList<int>{0x11, 0xFC}));
    EXPECT_EQ(ex->deviceState().modelNumber, 250);
}

TEST_F(ShtrihLinkTest, SilentDeviceLosesTheLink)
{
    LogCapture log;
    sim.setSilent(true);
    // A planted value: the 0 expected below shows that losing the link resets the device state, so
    // counters from before the loss are not taken for current ones.
    ex->deviceState().documentNumber = 77;
    // run() returns true here although the link was lost. It tells only that the list ended, so
    // the outcome has to be checked through queueState() and the signals.
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    EXPECT_EQ(ex->queueState(), FP_ShtrihExchange::QS_LINK_LOST);
    // A lost link is reported through the error signal in place of the finished signal, not in
    // addition to it.
    EXPECT_EQ(finished->size(), 0);
    ASSERT_EQ(errors->size(), 1);
    EXPECT_EQ(errors->at(0).at(0).toString(), QString::fromUtf8("Таймаут при выполнении операции"));
    EXPECT_EQ(errors->at(0).at(1).toInt(), 6000);
    ASSERT_EQ(critical->size(), 1);
    EXPECT_EQ(critical->at(0).at(0).toString(),
              QString::fromUtf8("Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы "
                                "принтера и что принтер включён."));
    EXPECT_EQ(ex->deviceState().documentNumber, 0);
    EXPECT_EQ(log.matching({QStringLiteral("Communication Timeout (1000 ms)")}).size(), 1);
    // The link stays given up until the next list.
    QTest::qWait(1200);
    EXPECT_EQ(critical->size(), 1);

    sim.setSilent(false);
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
}

TEST_F(ShtrihLinkTest, LineThatRefusesEveryFrameIsGivenUp)
{
    // A NAK is still a reply, so the silence timeout cannot be relied on to end this. The repeats
    // need a bound of their own, and at most 11 refusals are accepted here.
    sim.nakNextFrames(1000);
    ASSERT_TRUE(run(list({cmd(shtrihCommand13(P))}), 2000));
    EXPECT_EQ(ex->queueState(), FP_ShtrihExchange::QS_LINK_LOST);
    EXPECT_EQ(critical->size(), 1);
    EXPECT_LE(sim.nakSent(), 11);
}

TEST_F(ShtrihLinkTest, AnswersThatAlwaysArriveGarbledAreGivenUp)
{
    sim.corruptNextAnswers(1000);
    ASSERT_TRUE(run(list({cmd(shtrihCommand13(P))}), 2000));
    EXPECT_EQ(ex->queueState(), FP_ShtrihExchange::QS_LINK_LOST);
    // Every repeat asks for the answer again and does not send the frame, so even a hopeless line
    // executes the command once.
    EXPECT_EQ(sim.countReceived(0x13), 1);
}

TEST_F(ShtrihLinkTest, SlowCommandWithinTheCommandTimeoutIsNoLostLink)
{
    // The delay of 1500 ms lies between the 1000 ms window and the 2500 ms command timeout that
    // the fixture sets as its floor.
    sim.setCommandDelayMs(0x40, 1500); // longer than the wait window, within the command timeout
    ASSERT_TRUE(run(list({cmd(shtrihCommand13(P)), cmd(shtrihCommand40(P))})));
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(critical->size(), 0);
    // The window reads 1000 ms again after the list, so the patience shown to a slow command does
    // not carry over to later ones.
    EXPECT_EQ(ex->waitWindowMs(), 1000);
}

TEST_F(ShtrihLinkTest, PauseBeforeReportIsNoSilence)
{
    // Starts from the timings in force and changes the pause alone, which keeps the short test
    // values for the rest.
    FP_ShtrihExchange::Timings t = ex->timings();
    t.pauseMs = 1200; // longer than the wait window
    ex->setTimings(t);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(list({cmd(shtrihCommand40(P))})));
    // Proves that the pause really took place. Without it the absence of a critical error would
    // say nothing about how the pause is treated.
    EXPECT_GE(clock.elapsed(), 1200);
    EXPECT_EQ(lastCode(), 0);
    EXPECT_EQ(critical->size(), 0);
    EXPECT_EQ(sim.xReports(), 1);
}

TEST_F(ShtrihLinkTest, ShortAnswerEndsTheListAsFailed)
{
    LogCapture log;
    // The cut answer reports no error but is shorter than a status must be. The list fails with
    // its own code, 0x13 is not sent, and factoryNumber stays at -1 because no field is taken from
    // a partial answer.
    sim.truncateAnswerOf(0x11, 20);
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(P)), cmd(shtrihCommand13(P))})));
    EXPECT_EQ(lastCode(), int(QEC_SHORT_ANSWER));
    EXPECT_FALSE(lastText().isEmpty());
    EXPECT_EQ(sim.countReceived(0x13), 0);
    EXPECT_EQ(ex->deviceState().factoryNumber, -1);
    EXPECT_FALSE(log.matching({QStringLiteral("short answer"), QStringLiteral("0x11")}).isEmpty());
}

TEST_F(ShtrihLinkTest, AnswerWithoutErrorByteEndsTheListAsFailed)
{
    // With the error byte missing there is nothing to say that the command succeeded, so this ends
    // with the same code as short data and not as a success.
    sim.truncateAnswerOf(0xFF01, 0);
    ASSERT_TRUE(run(list({cmd(shtrihCommandFF01(P))})));
    EXPECT_EQ(lastCode(), int(QEC_SHORT_ANSWER));
}

TEST_F(ShtrihLinkTest, SettingsOfThePortAndTimeouts)
{
    ex->setCommandTimeoutMs(500);
    EXPECT_EQ(ex->commandTimeoutMs(), 2500); // the test's floor instead of 16000
    TestShtrihExchange fresh(false, dir.path());
    EXPECT_EQ(fresh.commandTimeoutMs(), 16000);
    // A timeout below the floor of 16000 is raised to it, so 5000 becomes 16000, while 30000 is
    // kept.
    struct { int ms; int inForce; } cases[] = {{5000, 16000}, {30000, 30000}, {16000, 16000}};
    for (const auto &c : cases) {
        fresh.setCommandTimeoutMs(c.ms);
        EXPECT_EQ(fresh.commandTimeoutMs(), c.inForce) << c.ms;
    }
    ShtrihSimulator other;
    ASSERT_TRUE(other.start());
    // 14400 and 1200 are not in the speed table and get index 6, the same as 115200. Each init
    // after the first runs on an object that has already been set up.
    struct { int baud; int index; } speeds[] = {{2400, 0}, {57600, 5}, {14400, 6}, {1200, 6}, {115200, 6}};
    for (const auto &s : speeds) {
        ASSERT_TRUE(fresh.init(other.portName(), s.baud));
        EXPECT_EQ(fresh.baudIndex(), s.index) << s.baud;
    }
}

TEST_F(ShtrihLinkTest, PortThatCannotBeOpened)
{
    LogCapture log;
    TestShtrihExchange other(false, dir.path());
    EXPECT_FALSE(other.init(dir.file(QStringLiteral("no-such-tty")), 115200));
    // Only the fixed beginning of the message is matched, because the system's own reason follows
    // it.
    EXPECT_EQ(log.matching({QString::fromUtf8("Невозможно открыть устройство для записи: ")}).size(), 1);
}

// Runs the fixture with debug on, which the tests of the "WRITTEN to port" and "READ from port"
// lines below depend on.
class ShtrihDumpTest : public ShtrihLinkTest
{
protected:
    bool debug() const override { return true; }
};

TEST_F(ShtrihDumpTest, DumpsNeverShowThePassword)
{
    LogCapture log;
    // Four different bytes make the password recognisable in a dump. It travels low byte first, so
    // the search below looks for the bytes in reversed order, and in every log line, not only in
    // the dumps.
    ex->setDevicePassword(0x11223344);
    sim.setPassword(0x11223344);
    ASSERT_TRUE(run(list({cmd(shtrihCommand11(0x11223344)), cmd(shtrihCommandFF01(0x11223344)),
                          cmd(shtrihCommand64(0x11223344)), cmd(shtrihCommandFC())})));
    EXPECT_EQ(lastCode(), 0);
    const QStringList written = log.matching({QStringLiteral("WRITTEN to port:")});
    ASSERT_FALSE(written.isEmpty());
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("44 33 22 11"))) << line.toStdString();
    // The length 05 covers the code and four password bytes. The fifth mask hides the check byte.
    EXPECT_EQ(log.matching({QStringLiteral("WRITTEN to port: 02 05 11 ** ** ** ** **")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("WRITTEN to port: 02 06 FF 01 ** ** ** ** **")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("WRITTEN to port: 02 01 FC FD")}).size(), 1);
}

// The check byte is the XOR of the length and the body: shown next to the
// rest of the frame it gives the XOR of the password bytes, so a password
// below 256 (the default 30) would be read off whole. Frames are dumped as
// the port takes them, so every split into two writes is tried.
TEST(ShtrihDumpLine, PasswordAndCheckByteMaskedInEveryPartialWrite)
{
    struct Case {
        QByteArray frame;
        QString whole; // the dump line of the frame written at once
    };
    const Case cases[] = {
        {shtrihCommand11(30), QStringLiteral("W: 02 05 11 ** ** ** ** **")},
        {shtrihCommand13(0x11223344), QStringLiteral("W: 02 05 13 ** ** ** ** **")},
        {shtrihCommandFF01(30), QStringLiteral("W: 02 06 FF 01 ** ** ** ** **")},
        {shtrihCommandFEF3(7), QStringLiteral("W: 02 06 FE F3 ** ** ** ** **")},
        {shtrihCommandFC(), QStringLiteral("W: 02 01 FC FD")}, // no password, nothing to hide
    };
    for (const Case &k : cases) {
        const char *f = k.frame.constData();
        const int n = k.frame.size();
        // The arguments after the prefix are the bytes just written and their count, then the
        // whole frame and its size, then the offset of those bytes in the frame. The offset tells
        // which of them fall under the mask.
        EXPECT_EQ(FP_ShtrihExchange::protocolDumpLine(QStringLiteral("W"), f, n, f, n, 0), k.whole);
        for (int split = 1; split < n; ++split) {
            const QString first = FP_ShtrihExchange::protocolDumpLine(QStringLiteral("W"), f, split, f, n, 0);
            const QString rest =
                FP_ShtrihExchange::protocolDumpLine(QStringLiteral("W"), f + split, n - split, f, n, split);
            // mid(2) drops the "W:" of the second line and keeps its leading space, so the two
            // parts join into the whole line. Split at 3, the first frame gives "W: 02 05 11" and
            // " ** ** ** ** **".
            EXPECT_EQ(first + rest.mid(2), k.whole) << split;
        }
    }
    // Bytes of no request frame (control bytes, answers) are shown as they are.
    const QByteArray answer = QByteArray::fromHex("0203110022");
    // The offset -1 says that the bytes are not part of the frame passed along. Nothing is masked
    // then, even though the code 0x11 is the same.
    EXPECT_EQ(FP_ShtrihExchange::protocolDumpLine(QStringLiteral("R"), answer.constData(), answer.size(),
                                                  shtrihCommand11(30).constData(), 8, -1),
              QStringLiteral("R: 02 03 11 00 22"));
}

TEST_F(ShtrihDumpTest, AnswersToTheDumpRequestsAreNotDumped)
{
    LogCapture log;
    ASSERT_TRUE(run(list({cmd(shtrihCommand01(P, 1)), cmd(shtrihCommand02(P)), cmd(shtrihCommand11(P))})));
    EXPECT_EQ(lastCode(), 0);
    for (const QString &line : log.matching({QStringLiteral("READ from port:")})) {
        EXPECT_FALSE(line.contains(QStringLiteral(" 02 ")) && line.contains(QStringLiteral(" 01 00 ")) && line.contains(QStringLiteral("FF FF FF")))
            << line.toStdString();
    }
    // The status answer in the same list is still dumped (code 11, error 00, operator 1E), so
    // leaving out the dump answers does not silence the reads after them.
    EXPECT_FALSE(log.matching({QStringLiteral("READ from port:"), QStringLiteral(" 11 00 1E")}).isEmpty());
}

#include "processenginefixture.h"

#include "cardpayment/sberbankpayment.h"

#include <QElapsedTimer>
#include <QTextCodec>


namespace {

// Passed to the fixture as a template argument. The tests below find the program's files in the
// folder named by dir and start the program as ./sb_pilot.
struct SberbankProgram
{
    static constexpr const char *built = "sb_pilot";
    static constexpr const char *dir = "pilot";
    static constexpr const char *file = "sb_pilot";
};

class SberBankTest : public ProcessEngineFixture<SberBankPayment, SberbankProgram>
{
};

TEST_F(SberBankTest, EachOperationRunsTheProgramWithItsCodeAndAmount)
{
    // The program gets an operation code, the amount in hundredths and a 0. The receipt numbers 5
    // and 99 and the service argument 4 do not reach the command line, and operations without
    // money pass 0 as the amount.
    expectOperationRuns(
        {
            {"payment", [](SberBankPayment &e) { return e.processPayment(CashCurrency(1000), 5); }, "1 1000 0"},
            {"refund", [](SberBankPayment &e) { return e.processRefund(CashCurrency(15000), 5); }, "3 15000 0"},
            {"void", [](SberBankPayment &e) { return e.processVoid(CashCurrency(700), 99); }, "13 700 0"},
            {"close of day", [](SberBankPayment &e) { return e.finishDay(); }, "7 0 0"},
            {"service", [](SberBankPayment &e) { return e.processService(4); }, "11 0 0"},
        },
        "response=0,OK\n", QDir(QStringLiteral("pilot")).absolutePath());
}

TEST_F(SberBankTest, TheTerminalWindowRunsTheProgramInXterm)
{
    testsupport::XtermStandIn xterm(QStringLiteral("bin"));
    ASSERT_TRUE(install("response=0,OK\n"));
    // Numeric parameter 1 switches the terminal window on. What follows -e is the program with the
    // same three arguments as in a direct run.
    engine->setNumericParameter(1, 1);
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(xterm.arguments(),
              (QStringList{"-fa", "DejaVu Sans Mono", "-en", "KOI8-R", "-e", "./sb_pilot", "1", "100", "0"}));
    EXPECT_EQ(runs(), QStringList{QStringLiteral("1 100 0")}) << "xterm ran the program";
    EXPECT_EQ(resultCode(), 0);
}

TEST_F(SberBankTest, AnApprovalGivesTextSlipsHashAndTheAmount)
{
    // In the script \n is a line break in the file and \1 the slip separator. The first line gives
    // code 0 and the text between the first two commas, its blanks trimmed and shrunk to one; the
    // x after the second comma is dropped. The eleventh line gives the card hash, tidied the same
    // way to "AB CD".
    ASSERT_TRUE(install("response=0,  ОДОБРЕНО   код  1234 ,x\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n  AB  CD \\n12\n"
                        "slip=\\1Чек 1\\1Чек 2\\1\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(25050), 3));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 0);
    EXPECT_EQ(resultText(), QStringLiteral("ОДОБРЕНО код 1234"));
    EXPECT_EQ(engine->cardHash(), QStringLiteral("AB CD"));
    ASSERT_EQ(approvals->count(), 1);
    EXPECT_EQ(approvals->first().first().toInt(), 25050);
    // The separators at both ends produce no empty slips.
    EXPECT_EQ(slips(), (QStringList{QStringLiteral("Чек 1"), QStringLiteral("Чек 2")}));
    engine->slipPrintFinished();
    EXPECT_TRUE(slips().isEmpty());
}

struct ResponseCase
{
    const char *what;
    const char *text;
    int code;
    const char *responseText;
    const char *hash;
};

TEST(SberBankResponse, TheFirstLineAndTheEleventhAreRead)
{
    // The code counts only when a comma follows it, so a bare 0 is -1 and not an approval. It is
    // read as a number, which makes 05 equal to 5, and anything that is no number becomes -1.
    // Empty lines count towards the eleventh, and CR, LF and CR LF each end one line.
    const ResponseCase cases[] = {
        {"approved", "0,Одобрено", 0, "Одобрено", ""},
        {"declined", "5,Отказ", 5, "Отказ", ""},
        {"leading zero", "05,Отказ", 5, "Отказ", ""},
        {"blanks round the code", " 0 ,x", 0, "x", ""},
        {"no comma", "0", -1, "", ""},
        {"two commas", "0,between,after", 0, "between", ""},
        {"not a number declines", "ERROR,Сбой связи", -1, "Сбой связи", ""},
        {"empty code declines", ",text", -1, "text", ""},
        {"empty file", "", -1, "", ""},
        {"eleven lines, CR LF", "0,a\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\nHASH", 0, "a", "HASH"},
        {"empty lines count", "0,a\n\n\n\n\n\n\n\n\n\nH", 0, "a", "H"},
        {"ten lines: no hash", "0,a\n2\n3\n4\n5\n6\n7\n8\n9\n10", 0, "a", ""},
        {"CR alone", "0,a\r2\r3\r4\r5\r6\r7\r8\r9\r10\rH", 0, "a", "H"},
    };
    for (const ResponseCase &c : cases) {
        const SberBankPayment::Response r = SberBankPayment::parseResponseText(QString::fromUtf8(c.text));
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.text, QString::fromUtf8(c.responseText)) << c.what;
        EXPECT_EQ(r.cardHash, QString::fromUtf8(c.hash)) << c.what;
    }
}

TEST(SberBankResponse, SlipsAreSplitAtU0001WithoutEmptyOnes)
{
    const QChar sep(0x0001);
    EXPECT_EQ(SberBankPayment::splitSlips(QStringLiteral("a") + sep + QStringLiteral("b")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Only empty pieces are dropped; a line break or a blank inside a slip is kept as it is.
    EXPECT_EQ(SberBankPayment::splitSlips(QString(sep) + QStringLiteral("a\n") + sep + sep + QStringLiteral(" b") + sep),
              (QStringList{QStringLiteral("a\n"), QStringLiteral(" b")}));
    EXPECT_TRUE(SberBankPayment::splitSlips(QString()).isEmpty());
}

TEST_F(SberBankTest, AnErrorCodeDeclinesWithItsText)
{
    // QString::toInt() yields 0 for a text that is no number, and 0 is the approval code. The
    // parser therefore has to give -1 for ERROR.
    ASSERT_TRUE(install("response=ERROR,Нет связи\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(1000), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), -1);
    EXPECT_EQ(resultText(), QStringLiteral("Нет связи"));
    EXPECT_EQ(approvals->count(), 0) << "an error text never closes the receipt as paid";
}

TEST_F(SberBankTest, TheFilesAreDecodedWithTheCodecSet)
{
    ASSERT_TRUE(install("codec=Windows-1251\nresponse=0,Одобрено\nslip=Чек\n"));
    // Parameter 5 names the codec for reading both files; the script's codec line makes the
    // program write in the same one.
    engine->setStringParameter(5, QStringLiteral("Windows-1251"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultText(), QStringLiteral("Одобрено"));
    EXPECT_EQ(slips(), QStringList{QStringLiteral("Чек")});
    // The script installed next names no codec, and its text still reads correctly through the
    // fallback.
    engine->setStringParameter(5, QStringLiteral("no-such-codec"));
    ASSERT_TRUE(install("response=0,Одобрено\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended(2));
    EXPECT_EQ(resultText(), QStringLiteral("Одобрено")) << "an unknown codec is koi8-r";
}

TEST_F(SberBankTest, NoFilesDeclineAndStaleOnesAreNeverRead)
{
    ASSERT_TRUE(install(""));
    // Leftovers of an earlier run, e being the response and p the slips. The program writes
    // nothing this time, so if e were not removed before the start, its 0 would pass as an
    // approval of this refund.
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("pilot/e"), "0,old\n"));
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("pilot/p"), "old slip"));
    ASSERT_TRUE(engine->processRefund(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), -1);
    EXPECT_TRUE(resultText().isEmpty());
    EXPECT_TRUE(slips().isEmpty());
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("pilot/e")));
}

TEST_F(SberBankTest, AProgramThatCannotStartFailsTheOperation)
{
    ASSERT_TRUE(install(""));
    engine->setStringParameter(1, QStringLiteral("./no_such_program"));
    // The failure is told by the return value alone: no screen, no result and no end signal, so a
    // caller must not wait for one.
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 1));
    EXPECT_FALSE(engine->inProcess());
    EXPECT_FALSE(engine->hasResult());
    // Gives a queued signal the chance to arrive before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(slipPrints->count(), 0);
    EXPECT_EQ(screens->count(), 0);
    EXPECT_FALSE(log.matching({QStringLiteral("opcode=PAYMENT process error=")}).isEmpty());
    engine->setStringParameter(1, QStringLiteral("./sb_pilot"));
    ASSERT_TRUE(install("response=0,OK\n"));
    EXPECT_TRUE(engine->processPayment(CashCurrency(100), 1)) << "an earlier failure does not stick";
    ASSERT_TRUE(ended());
}

TEST(SberBankWatchdog, TheTimeoutIsBounded)
{
    // Seconds in, milliseconds out. Values from 1 to 180 give the minimum of 180000, larger ones
    // are taken as they are, and 0 or less gives 0.
    const std::pair<int, int> cases[] = {{30, 180000}, {1, 180000}, {180, 180000}, {0, 0}, {-5, 0}, {600, 600000}};
    for (const auto &c : cases) {
        SberBankPayment engine;
        engine.setNumericParameter(2, c.first);
        EXPECT_EQ(engine.watchdogInterval(), c.second) << c.first;
    }
}

TEST_F(SberBankTest, TheWatchdogEndsAHangingProgram)
{
    // The program writes no response and hangs until it is asked to terminate, so the result below
    // is the watchdog's own.
    ASSERT_TRUE(install("hang=term\n"));
    engine->setWatchdogInterval(200);
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 2);
    EXPECT_EQ(resultText(),
              QStringLiteral("Превышено максимальное время выполнения, процесс завершён принудительно. Проверьте терминал."));
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_FALSE(engine->inProcess());
}

TEST_F(SberBankTest, TheProgramsOutputGoesNowhereAndItsFilesAreReadToAMebibyte)
{
    // A response of 0,OK padded past the bound, and a slip of 3 MiB.
    ASSERT_TRUE(install(QByteArray("response=0,OK\\n") + QByteArray(int(ProgramCardPayment::kMaxFileBytes), 'x')
                        + "\nslip=" + QByteArray(3 << 20, 's') + "\n"));
    // The response is the bound plus the five bytes of its first line, so only padding is cut off.
    // The slip of 3145728 bytes is cut to the bound.
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended(1, 20000));
    EXPECT_EQ(journal("OUT"), QStringList{QStringLiteral("/dev/null")});
    EXPECT_EQ(journal("ERR"), QStringList{QStringLiteral("/dev/null")});
    EXPECT_EQ(resultCode(), 0) << "the response's first line is within the bound";
    ASSERT_EQ(slips().size(), 1);
    // Bytes and characters agree here because the slip is plain ASCII.
    EXPECT_EQ(slips().first().size(), ProgramCardPayment::kMaxFileBytes);
    // Both files are over the bound, and each is reported once.
    EXPECT_EQ(log.matching({QStringLiteral("bytes: the rest is not read")}).size(), 2) << "one line a file";
}

TEST_F(SberBankTest, AnApprovalWrittenBeforeTheWatchdogFiredStands)
{
    ASSERT_TRUE(install("response=0,Одобрено\nslip=Чек\nhang=term\n"));
    // Long enough for the program to write both files before it is stopped. The engine reads them
    // after the forced end as well, and code 0 found there replaces the watchdog's 2.
    engine->setWatchdogInterval(1500);
    ASSERT_TRUE(engine->processPayment(CashCurrency(4200), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 0) << "the card is charged";
    ASSERT_EQ(approvals->count(), 1);
    EXPECT_EQ(approvals->first().first().toInt(), 4200);
    EXPECT_EQ(slips(), QStringList{QStringLiteral("Чек")});
}

TEST_F(SberBankTest, AProgramDeafToTheTerminateRequestIsKilled)
{
    // The program leaves a decline behind and ignores the terminate request. Unlike an approval,
    // the 5 does not replace the watchdog's code.
    ASSERT_TRUE(install("response=5,Отказ\nhang=ignore\n"));
    // The watchdog leaves the stand-in time to start and turn deaf even on a
    // loaded machine. Qt's timers may fire up to 5 % early, so a program that
    // obeyed the request would end by 4.2 s; a deaf one only after the kill
    // delay, 4.75 s at the earliest.
    engine->setWatchdogInterval(4000);
    engine->setKillDelay(1000);
    QElapsedTimer clock;
    // Started before the payment, so the time measured covers the watchdog and the kill delay in
    // full.
    clock.start();
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    // 4600 ms lies between the two bounds, 4.2 s and 4.75 s, so it tells a killed program from one
    // that obeyed.
    EXPECT_GE(clock.elapsed(), 4600);
    EXPECT_EQ(resultCode(), 2) << "a decline keeps the watchdog's result";
    EXPECT_FALSE(engine->inProcess());
}

TEST_F(SberBankTest, AnAbortEndsTheOperationByItsFiles)
{
    ASSERT_TRUE(install("hang=ignore\n"));
    engine->setKillDelay(200);
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 1)) << "one operation at a time";
    // Waits for the program's own record of its run, so that the abort meets a running program and
    // not one still starting.
    ASSERT_TRUE(testsupport::waitFor([] { return !runs().isEmpty(); }, 5000));
    QElapsedTimer clock;
    clock.start();
    engine->abortProcess();
    ASSERT_TRUE(ended());
    // Kept under the kill delay of 200 ms, since the timer may fire a little early.
    EXPECT_GE(clock.elapsed(), 150) << "deaf to the request, killed";
    // An abort sets no code of its own: the program left no response, and a missing file reads as
    // -1, not as the watchdog's 2.
    EXPECT_EQ(resultCode(), -1);
}

} // namespace

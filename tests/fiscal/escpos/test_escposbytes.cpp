// Golden bytes of every command the ESC/POS driver sends, through the print
// operations the front calls, and the model table.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>
#include "escposfixture.h"

#include "fiscal/escpos/escposbytes.h"
#include "support/logcapture.h"
#include "fiscal/serial/fiscaldebugdump.h"

#include <functional>

using testsupport::hex;

namespace {

using Operation = std::function<bool(escpos::Fiscal &, FiscalCommandList &)>;

// One row of the golden table: the operation runs on a driver of the given model, and its list
// must match the commands one for one. Bytes that are right but split differently between commands
// still fail. The name only labels a failure.
struct GoldenCase
{
    const char *name;
    const char *model;
    Operation operation;
    QList<QByteArray> commands;
};

class EscposBytesTest : public EscposDriverTest
{
};

// Covers refusals and fallbacks as well as plain output. The operations return true in all rows,
// even where the model has no QR code and only 1b 40 is queued, so the bytes are what tells the
// outcomes apart.
TEST_F(EscposBytesTest, PrintOperationsSendTheirGoldenBytes)
{
    const QByteArray data100(100, 'x');
    // Several rows pin what happens to arguments out of range. QR sizes 4 and 10 are sent as
    // given, while 0 and 11 both become 05; levels 1 and 3 become 31 and 33, while 7 and -1 fall
    // back to 30. EAN-13 text of 6 digits is padded with zeros on the left to 12, 15 digits are
    // cut to the first 13, and 12 digits go out without a check digit added.
    const QList<GoldenCase> cases = {
        {"initialise", "BIXOLON_SRP150", [](escpos::Fiscal &f, FiscalCommandList &l) { return f.initPrinterCommand(l); },
         {hex("1b 40")}},
        {"initialise with character set", "AXIOHM_A798",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.resetPrinter(l); }, {hex("1b 40"), hex("1b 52 07")}},
        {"feed", "BIXOLON_SRP150", [](escpos::Fiscal &f, FiscalCommandList &l) { return f.feedPaper(l, 3, 2); },
         {hex("20 1b 64 03")}},
        {"cut", "BIXOLON_SRP150", [](escpos::Fiscal &f, FiscalCommandList &l) { return f.cutReceipt(l); },
         {hex("1d 56 42 00")}},
        {"drawer", "BIXOLON_SRP150", [](escpos::Fiscal &f, FiscalCommandList &l) { return f.openDrawer(l, 0); },
         {hex("1b 70 00 3c 78")}},
        {"line", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printLine_(l, QStringLiteral("AB")); },
         {hex("41 42 0a")}},
        {"bold line in IBM 866", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBoldLine_(l, QStringLiteral("ИТОГ")); },
         {hex("1b 21 20 88 92 8e 83 0a 1b 21 00")}},
        {"double size line", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBigLine(l, QStringLiteral("ИТОГ")); },
         {hex("1b 21 30 88 92 8e 83 0a 1b 21 00")}},
        {"font line ignores the font", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printFontLine(l, 7, QStringLiteral("A")); },
         {hex("41 0a")}},
        {"code 128 as a text line", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printCode128(l, QStringLiteral("12")); },
         {hex("31 32 0a")}},
        {"QR code", "AXIOHM_A798",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printQrCode(l, QStringLiteral("AB"), 4, 1); },
         {hex("1d 28 6b 04 00 31 41 32 00"), hex("1d 28 6b 03 00 31 43 04"), hex("1d 28 6b 03 00 31 45 31"),
          hex("1d 28 6b 05 00 31 50 30 41 42"), hex("1d 28 6b 03 00 31 51 30")}},
        {"QR code size 0 and level 3", "AXIOHM_A798",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printQrCode(l, QStringLiteral("A"), 0, 3); },
         {hex("1d 28 6b 04 00 31 41 32 00"), hex("1d 28 6b 03 00 31 43 05"), hex("1d 28 6b 03 00 31 45 33"),
          hex("1d 28 6b 04 00 31 50 30 41"), hex("1d 28 6b 03 00 31 51 30")}},
        {"QR code size 11 and level 7", "AXIOHM_A798",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printQrCode(l, QStringLiteral("A"), 11, 7); },
         {hex("1d 28 6b 04 00 31 41 32 00"), hex("1d 28 6b 03 00 31 43 05"), hex("1d 28 6b 03 00 31 45 30"),
          hex("1d 28 6b 04 00 31 50 30 41"), hex("1d 28 6b 03 00 31 51 30")}},
        {"QR code 100 bytes and level -1", "AXIOHM_A798",
         [data100](escpos::Fiscal &f, FiscalCommandList &l) {
             // 100 data bytes plus the 3 bytes 31 50 30 make 103, which is the 67 00 in the store
             // command below.
             return f.printQrCode(l, QString::fromLatin1(data100), 10, -1);
         },
         {hex("1d 28 6b 04 00 31 41 32 00"), hex("1d 28 6b 03 00 31 43 0a"), hex("1d 28 6b 03 00 31 45 30"),
          hex("1d 28 6b 67 00 31 50 30") + data100, hex("1d 28 6b 03 00 31 51 30")}},
        {"QR code on a printer without it", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printQrCode(l, QStringLiteral("AB"), 5, 0); },
         {hex("1b 40")}},
        {"EAN-13 of 12 digits", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBarcode(l, QStringLiteral("460123456789")); },
         {hex("1b 61 01 1d 68 51 1d 6b 02") + "460123456789" + '\0' + "460123456789\n"}},
        {"EAN-13 of 13 digits", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBarcode(l, QStringLiteral("4601234567893")); },
         {hex("1b 61 01 1d 68 51 1d 6b 02") + "4601234567893" + '\0' + "4601234567893\n"}},
        {"EAN-13 of 6 digits", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBarcode(l, QStringLiteral("123456")); },
         {hex("1b 61 01 1d 68 51 1d 6b 02") + "000000123456" + '\0' + "000000123456\n"}},
        {"EAN-13 of 15 digits", "BIXOLON_SRP150",
         [](escpos::Fiscal &f, FiscalCommandList &l) { return f.printBarcode(l, QStringLiteral("123456789012345")); },
         {hex("1b 61 01 1d 68 51 1d 6b 02") + "1234567890123" + '\0' + "1234567890123\n"}},
    };
    for (const GoldenCase &c : cases) {
        // A new driver per row keeps the model and state of one case out of the next, though all
        // of them share this test's scratch directory.
        auto driver = makeDriver(QLatin1String(c.model));
        FiscalCommandList list;
        EXPECT_TRUE(c.operation(*driver, list)) << c.name;
        EXPECT_EQ(commandBytes(list), c.commands) << c.name;
    }
}

// The store command goes to the printer in one write of the exchange: data
// that would not fit is refused whole rather than cut.
TEST_F(EscposBytesTest, AQrCodeHoldsWhatOneCommandCarries)
{
    const int most = escpos::Fiscal::kMaxQrData;
    // The bytes before the data and the largest data together fill the write buffer exactly. The
    // limit of 8184 and the 8 bytes in front of it give 8192, so a change to the header or the
    // buffer has to move the limit too.
    ASSERT_EQ(most + kEscposQrStoreHeader, escpos::Exchange::kWriteBufferSize);
    auto driver = makeDriver(QStringLiteral("AXIOHM_A798"));
    {
        LogCapture log;
        FiscalCommandList list;
        const QByteArray data(most, '7');
        EXPECT_TRUE(driver->printQrCode(list, QString::fromLatin1(data), 4, 1));
        const QList<QByteArray> commands = commandBytes(list);
        // Stops here on a wrong count, since the next check reads the fourth command.
        ASSERT_EQ(commands.size(), 5);
        const int length = most + 3; // cn, fn and m
        // The length goes low byte first: 8184 + 3 = 8187 is 0x1FFB, sent as fb 1f.
        EXPECT_EQ(commands.at(3), hex("1d 28 6b") + char(length & 0xFF) + char(length >> 8) + hex("31 50 30") + data);
        EXPECT_TRUE(log.matching({QStringLiteral("not printed")}).isEmpty());
    }
    LogCapture log;
    FiscalCommandList list;
    // One byte over the limit. The call still returns true, so the empty list and the log line are
    // the only signs that no code will be printed.
    EXPECT_TRUE(driver->printQrCode(list, QString(most + 1, QLatin1Char('7')), 4, 1));
    EXPECT_EQ(list.size(), 0) << "no code, and no part of one";
    EXPECT_EQ(log.matching({QStringLiteral("QR code of 8185 bytes not printed: at most 8184 fit one command")}).size(), 1);
    FiscalCommandList far;
    // 70000 + 3 taken modulo 65536 is 4467, which would look like a length that fits. The size
    // therefore has to be checked before it is squeezed into two bytes.
    EXPECT_TRUE(driver->printQrCode(far, QString(70000, QLatin1Char('7')), 4, 1));
    EXPECT_EQ(far.size(), 0) << "nor past the length field's wrap";
}

// The alignment command comes before the print mode, and 0 is sent like any other value rather
// than treated as absent. The mode is reset after the line feed, but the alignment is not.
TEST_F(EscposBytesTest, BuildersWithAnAlignmentSendIt)
{
    EXPECT_EQ(escposTextLine("A", 1), hex("1b 61 01 41 0a"));
    EXPECT_EQ(escposDoubleWidthLine("A", 2), hex("1b 61 02 1b 21 20 41 0a 1b 21 00"));
    EXPECT_EQ(escposDoubleSizeLine("A", 0), hex("1b 61 00 1b 21 30 41 0a 1b 21 00"));
}

// Bold lines are double width, so a model's bold limit is half its normal one, for example 42 and
// 21. The widths are checked both as reported and as applied to printed lines.
TEST_F(EscposBytesTest, ModelsSetTheirWidthsAndLinesAreCutToThem)
{
    struct Case { const char *model; int normal; int bold; };
    const Case cases[] = {{"TEST", 32, 16},          {"CUSTOM", 32, 16},         {"BIXOLON_SRP150", 32, 16},
                          {"BIXOLON_SRP350III", 42, 21}, {"BIXOLON_SRP352III", 48, 24}, {"AXIOHM_A798", 44, 22}};
    // Longer than the widest line in the table, 48, so the cut shows on all the models.
    const QString fifty = QString(50, QLatin1Char('a'));
    for (const Case &c : cases) {
        auto driver = makeDriver(QLatin1String(c.model));
        EXPECT_EQ(driver->getMaxLineWidth(), c.normal) << c.model;
        EXPECT_EQ(driver->getMaxBoldLineWidth(), c.bold) << c.model;
        FiscalCommandList list;
        driver->printLine_(list, fifty);
        driver->printBoldLine_(list, fifty);
        EXPECT_EQ(commandBytes(list).at(0), QByteArray(c.normal, 'a') + '\n') << c.model;
        EXPECT_EQ(commandBytes(list).at(1), hex("1b 21 20") + QByteArray(c.bold, 'a') + hex("0a 1b 21 00")) << c.model;
    }
    // The test model prints UTF-8.
    auto test = makeDriver(QStringLiteral("TEST"));
    FiscalCommandList list;
    test->printLine_(list, QStringLiteral("Хлеб"));
    // The four Cyrillic letters take 8 bytes here, where IBM 866 would use 4.
    EXPECT_EQ(commandBytes(list).at(0), QStringLiteral("Хлеб\n").toUtf8());
}

TEST_F(EscposBytesTest, ThePreviewOfTheTestModelFitsTheScreenItStandsOn)
{
    // Setting the TEST model is what opens the preview window, so the driver has to exist before
    // the search below.
    auto test = makeDriver(QStringLiteral("TEST"));
    QWidget *preview = nullptr;
    // The window is found by its title alone; renaming it makes the assertion after the loop fail.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QStringLiteral("Чековая лента"))
            preview = w;
    ASSERT_NE(preview, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Its last lines, where each new one is shown, must be on the screen.
    EXPECT_TRUE(area.contains(QRect(preview->pos(), preview->size()))) << preview->height() << " on " << area.height();
}

TEST_F(EscposBytesTest, UnknownOrMissingModelIsRefusedWithTheAllowedValues)
{
    const QStringList allowed = {QStringLiteral("TEST"), QStringLiteral("CUSTOM"), QStringLiteral("BIXOLON_SRP150"),
                                 QStringLiteral("BIXOLON_SRP350III"), QStringLiteral("BIXOLON_SRP352III"),
                                 QStringLiteral("AXIOHM_A798")};
    struct Case { QString model; QString first; };
    // Names are matched with case, so "test" is refused although "TEST" is allowed. An empty name
    // gets its own message instead of being quoted as unknown.
    const Case cases[] = {{QStringLiteral("xyz"), QStringLiteral("Указана неизвестная модель: \"xyz\"")},
                          {QString(), QStringLiteral("Не указана модель ККТ.")},
                          {QStringLiteral("test"), QStringLiteral("Указана неизвестная модель: \"test\"")}};
    for (const Case &c : cases) {
        LogCapture log;
        // An empty name makes the fixture skip initModel, whose success it would otherwise expect;
        // the refused call is then made directly.
        auto driver = makeDriver(QString());
        EXPECT_FALSE(driver->initModel(c.model));
        EXPECT_EQ(driver->model(), escpos::Exchange::ModelNone);
        QStringList warnings;
        // Taking the line from its fourth field on drops the three leading log fields and keeps
        // the message whole, even if it contains "; " itself.
        for (const QString &line : log.matching({QStringLiteral("; WARN; escpos::Fiscal::initModel; ")}))
            warnings << line.section(QStringLiteral("; "), 3);
        // Order counts: the reason, then the heading, then the allowed models, one warning each.
        const QStringList expected =
            QStringList{c.first, QStringLiteral("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании "
                                                "типа \"ESCPOS\":")}
            + allowed;
        EXPECT_EQ(warnings, expected) << c.model.toStdString();
    }
}

// Texts for the preview are emitted while the queue runs, not while the list is built. That is why
// the signal is still silent after all the print calls and filled only once the queue has
// finished.
TEST_F(EscposBytesTest, PreviewTextsOfThePrintOperations)
{
    auto driver = makeDriver(QStringLiteral("TEST"));
    ASSERT_TRUE(driver->init(dir.file(QStringLiteral("printer.prn")), 115200));
    QStringList shown;
    QObject::connect(driver.get(), &escpos::Fiscal::signalVisualize, [&](const QString &t) { shown << t; });
    // Attached before the queue starts; wait() succeeds only on a signal that arrives after it is
    // entered.
    QSignalSpy finished(driver.get(), &AbstractFiscal::queueFinished);
    FiscalCommandList list;
    driver->printLine_(list, QStringLiteral("a<b"));
    driver->printBoldLine_(list, QStringLiteral("ИТОГ"));
    driver->printBarcode(list, QStringLiteral("460123456789"));
    driver->printQrCode(list, QStringLiteral("x"), 5, 0);
    driver->cutReceipt(list);
    driver->feedPaper(list, 1, 2);
    // Paper the printer has not been given is not shown, and a list dropped
    // unprinted never shows.
    FiscalCommandList dropped;
    driver->printLine_(dropped, QStringLiteral("never printed"));
    EXPECT_EQ(shown, QStringList());
    ASSERT_TRUE(driver->startQueue(list));
    ASSERT_TRUE(finished.wait(5000));
    // Six operations give five texts, as the feed shows nothing. The "<" is escaped because the
    // preview takes HTML, the barcode shows the computed check digit 3 that the printer bytes
    // leave out, and the cut is a row of 32 tildes, the line width of this model.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("a&lt;b<br>"), QStringLiteral("<b>ИТОГ</b><br>"),
                                  QStringLiteral("|||||||||||||||<br>|||||||||||||||<br>|4601234567893|<br>"),
                                  QStringLiteral("=QRCODE=<br>"), QString(32, QLatin1Char('~')) + QStringLiteral("<br>")}));
    ASSERT_NE(driver->visualizer(), nullptr);
    EXPECT_FALSE(driver->visualizer()->plainText().contains(QStringLiteral("never printed")));
}

// Digits are weighted 1 and 3 in turn. For 460123456789 that is 24 + 3 * 31 = 117, and 3 more
// reach the next multiple of ten. A sum already on a multiple of ten gives 0, not 10. Text of 11
// or 13 digits also gives 0, so the result alone does not tell a wrong length from a true 0.
TEST_F(EscposBytesTest, Ean13CheckDigitOfTwelveDigitsOnly)
{
    struct Case { const char *text; int digit; };
    const Case cases[] = {{"460123456789", 3}, {"400638133393", 1}, {"000000000000", 0}, {"46012345678", 0},
                          {"4601234567893", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(escpos::Fiscal::ean13CheckDigit(QLatin1String(c.text)), c.digit) << c.text;
}

TEST_F(EscposBytesTest, DebugDumpIsWrittenOnlyWithTheDebugFlag)
{
    const char bytes[] = {0x02, 0x31, 0x03};
    EXPECT_EQ(fiscalDebugText(QStringLiteral("WRITTEN to port"), bytes, 3), QStringLiteral("WRITTEN to port: 02 31 03"));
    // An empty label drops the colon but keeps the space before the first byte.
    EXPECT_EQ(fiscalDebugText(QString(), bytes, 3), QStringLiteral(" 02 31 03"));
    // 0xFF must come out as two digits, which a sign-extended char would not do.
    EXPECT_EQ(fiscalDebugText(QStringLiteral("x"), "\xff\x0a", 2), QStringLiteral("x: FF 0A"));
    for (const bool debug : {true, false}) {
        LogCapture log;
        auto driver = makeDriver(QStringLiteral("CUSTOM"), debug);
        // The result is the length passed in, 3, with or without the flag; only the log line
        // depends on it.
        EXPECT_EQ(fiscalDebugDump(*driver, QStringLiteral("WRITTEN to port"), bytes, 3), 3);
        EXPECT_EQ(log.matching({QStringLiteral("; DEBG; FISCAL_DEBUG; WRITTEN to port: 02 31 03")}).size(),
                  debug ? 1 : 0);
    }
}

} // namespace

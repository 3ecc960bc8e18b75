/*
 * Feeds small JavaScript layouts to ChequeFormatter and compares the receipt lines it returns and
 * the messages it logs. The script helper builds a full set of entry points around the few bodies
 * a test cares about, and the fixture sends the program log to a scratch folder where log() reads
 * it back. The tests go from normal layouts, through scripts refused at load, to errors and
 * endless loops in a running call. In the failing cases the formatter is expected to give no lines
 * rather than part of a layout.
 */
#include "core/logwriter.h"
#include "receipt/chequeformatter.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextCodec>

#include <gtest/gtest.h>

namespace {

// A script defining all six entry points; the given bodies replace the
// defaults (which return null).
QString script(const QMap<QString, QString> &bodies, const QString &extra = QString())
{
    QString text = extra;
    for (const char *name : {"formatCliche", "formatHeader", "formatBeforeGoods", "formatGoods", "formatAfterGoods",
                             "formatFooter"}) {
        const QString n = QString::fromLatin1(name);
        // Both placeholders are filled in one arg() call, so a %1 inside a body would not be
        // replaced a second time. A body without a line break leaves its function on a single
        // line, which the tests that count or remove lines rely on.
        text += QStringLiteral("function %1(f) { %2 }\n").arg(n, bodies.value(n, QStringLiteral("return null;")));
    }
    return text;
}

// Googletest builds a new fixture object for each test, so each one starts with its own scratch
// folder and no log from its predecessor.
class ChequeFormatterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(dir.path());
        LogWriter::setProgramName(QStringLiteral("t"));
        LogWriter::setLevel(LOG_DEBG);
    }
    // The name is set through a static call and would otherwise carry over into whatever test runs
    // next.
    void TearDown() override { LogWriter::setProgramName(QString()); }
    // The program log is written in Windows-1251.
    QString log() const
    {
        return QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(dir.file(QStringLiteral("t.log"))));
    }

    testsupport::ScratchDir dir;
};

TEST_F(ChequeFormatterTest, DefaultScriptGivesNoLines)
{
    // Checked first so that the empty results below cannot be put down to an absent script.
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(ChequeFormatter::kDefaultScriptPath)));
    ChequeFormatter formatter;
    const ChequeFields fields{{QStringLiteral("name"), QStringLiteral("x")}};
    EXPECT_TRUE(formatter.formatBeforeGoods(fields).isEmpty());
    EXPECT_TRUE(formatter.formatGoods(fields).isEmpty());
    EXPECT_TRUE(formatter.formatAfterGoods(fields).isEmpty());
    EXPECT_TRUE(formatter.formatFooter(fields).isEmpty());
    // The fixture logs at debug level, so this also shows that a null result is not reported as an
    // error.
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
}

TEST_F(ChequeFormatterTest, SampleScriptOnTheDefaultHelpers)
{
    ChequeFormatter formatter;
    // The bodies call formatLine, expand, justifyLeft and truncateLine and read charactersPerLine
    // and styleName without defining them; these come from the formatter's engine.
    ASSERT_TRUE(formatter.loadScript(script({
        {QStringLiteral("formatBeforeGoods"),
         QStringLiteral("return formatLine('ЧЕК ' + f.number, charactersPerLine, false, 'center', '*').join('\\n');")},
        {QStringLiteral("formatGoods"),
         QStringLiteral("return formatLine(f.name, 10, true, 'right')"
                        ".concat([expand(f.quantity + ' x ' + f.price, '=' + f.amount)]).join('\\n');")},
        {QStringLiteral("formatAfterGoods"), QStringLiteral("return expand('ИТОГ', f.total, charactersPerLine, '.');")},
        {QStringLiteral("formatFooter"),
         QStringLiteral("return justifyLeft(styleName, 8, '-') + '|\\n' + truncateLine('Спасибо за покупку', 7) + "
                        "'\\n' + formatLine('ab').join('') + '|' + expand('long left text', 'right text', 12);")},
    })));
    // Set after loading on purpose: the functions read the width when they are called, so the new
    // value applies without a reload.
    formatter.setCharactersPerLine(20);

    // The text has 8 characters, so a width of 20 leaves 12 stars, 6 on either side.
    EXPECT_EQ(formatter.formatBeforeGoods({{QStringLiteral("number"), QStringLiteral("0042")}}),
              QStringList{QStringLiteral("******ЧЕК 0042******")});
    // The name has 22 characters and is wrapped at 10 into pieces of 10, 10 and 2, the last pushed
    // right by 8 blanks. The second part is 9 + 6 characters, so expand puts 5 blanks between them
    // to reach 20.
    EXPECT_EQ(formatter.formatGoods({{QStringLiteral("name"), QStringLiteral("Молоко пастеризованное")},
                                     {QStringLiteral("quantity"), QStringLiteral("2")},
                                     {QStringLiteral("price"), QStringLiteral("45.50")},
                                     {QStringLiteral("amount"), QStringLiteral("91.00")}}),
              (QStringList{QStringLiteral("Молоко пас"), QStringLiteral("теризованн"), QStringLiteral("        ое"),
                           QStringLiteral("2 x 45.50     =91.00")}));
    // 4 + 5 characters of text leave 11 dots to fill the 20.
    EXPECT_EQ(formatter.formatAfterGoods({{QStringLiteral("total"), QStringLiteral("91.00")}}),
              QStringList{QStringLiteral("ИТОГ...........91.00")});
    // The style name has 7 characters and gets one dash to reach 8. formatLine without a width
    // uses the current 20, hence 18 blanks after "ab". The two texts given to expand need 24
    // characters against a width of 12; they are not cut but joined with one blank.
    EXPECT_EQ(formatter.formatFooter({}),
              (QStringList{QStringLiteral("DEFAULT-|"), QStringLiteral("Спасибо"),
                           QStringLiteral("ab                  |long left text right text")}));
}

TEST_F(ChequeFormatterTest, ResultsSplitIntoLines)
{
    ChequeFormatter formatter;
    // A kind that matches none of these branches falls off the end of the function, which in
    // JavaScript returns undefined.
    ASSERT_TRUE(formatter.loadScript(script({{QStringLiteral("formatGoods"), QStringLiteral(
        "if (f.kind == 'two') return 'a\\nb';"
        "if (f.kind == 'empty') return '';"
        "if (f.kind == 'trailing') return 'a\\n\\nb\\n';"
        "if (f.kind == 'null') return null;"
        "if (f.kind == 'width') return String(charactersPerLine);"
        "if (f.kind == 'fields') return f.a + '/' + f.b;")}})));
    struct Case
    {
        // Null stands for no lines, while undefined is turned into text and printed as a line. A
        // line break at the end counts as a separator, so 'a\n\nb\n' gives four lines, the last
        // one blank. The width case shows the value in force before any call to
        // setCharactersPerLine, 32.
        const char *kind;
        QStringList lines;
    } cases[] = {
        {"two", {QStringLiteral("a"), QStringLiteral("b")}},
        {"empty", {QString()}},
        {"trailing", {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        {"null", {}},
        {"none", {QStringLiteral("undefined")}},
        {"width", {QStringLiteral("32")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatter.formatGoods({{QStringLiteral("kind"), QString::fromLatin1(c.kind)}}), c.lines) << c.kind;
    }
    // The map's keys become properties of the argument f, and Cyrillic values come through
    // unchanged.
    EXPECT_EQ(formatter.formatGoods({{QStringLiteral("kind"), QStringLiteral("fields")},
                                     {QStringLiteral("a"), QStringLiteral("1")},
                                     {QStringLiteral("b"), QStringLiteral("два")}}),
              QStringList{QStringLiteral("1/два")});
    formatter.setCharactersPerLine(48);
    EXPECT_EQ(formatter.formatGoods({{QStringLiteral("kind"), QStringLiteral("width")}}),
              QStringList{QStringLiteral("48")});
}

TEST_F(ChequeFormatterTest, RejectedScriptsLeaveTheDefaultLayout)
{
    QMap<QString, QString> five{{QStringLiteral("formatGoods"), QStringLiteral("return 'x';")}};
    QString fiveFunctions = script(five);
    // script() defines all six functions, so the footer is cut out again. The pattern stops at the
    // end of the line, which is enough because the default body holds no line break.
    fiveFunctions.remove(QRegExp(QStringLiteral("function formatFooter[^\\n]*\\n")));
    {
        // Built with the script, so no earlier script supplies the sixth function.
        ChequeFormatter formatter(nullptr, fiveFunctions);
        // formatGoods is present and would return 'x'; no lines here means that one absent
        // function makes the formatter drop the script as a whole.
        EXPECT_TRUE(formatter.formatGoods({}).isEmpty());
        const QString text = log();
        // The absent function is named once, and the next check makes sure no other function is
        // reported with it.
        EXPECT_EQ(text.count(QStringLiteral("ChequeFormatter::initExternalMethod; Скрипт не имеет функции formatFooter.")), 1)
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Скрипт не имеет функции")), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("Используется стандартное форматирование.")));
    }
    struct Case
    {
        QString text;
        QString logged;
    } cases[] = {
        {QStringLiteral("function formatGoods(f) {\n  return 'x';\n"),
         QStringLiteral("ChequeFormatter::loadScriptPrivate; Ошибка выполнения загруженного скрипта.\n")},
        {script(five, QStringLiteral("var a = 1;\nvar b = 2;\nretrun a;\n")),
         QStringLiteral("Ошибка выполнения загруженного скрипта. Cтрока 3: SyntaxError")},
        {script(five, QStringLiteral("\nthrow new Error('bad');\n")),
         QStringLiteral("Ошибка выполнения загруженного скрипта. Cтрока 2: Error: bad")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        ChequeFormatter formatter;
        // Removed after the formatter is built and before the load, so neither messages from
        // construction nor those of the previous case can satisfy the checks below.
        QFile::remove(dir.file(QStringLiteral("t.log")));
        EXPECT_FALSE(formatter.loadScript(c.text)) << c.text.toStdString();
        EXPECT_TRUE(formatter.formatGoods({}).isEmpty()) << c.text.toStdString();
        const QString text = log();
        EXPECT_TRUE(text.contains(c.logged)) << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("ChequeFormatter:ChequeFormatter::loadScript; Используется стандартное форматирование.")));
    }
}

TEST_F(ChequeFormatterTest, ScriptErrorsDuringACallGiveNoLines)
{
    ChequeFormatter formatter;
    ASSERT_TRUE(formatter.loadScript(script({
        {QStringLiteral("formatGoods"), QStringLiteral("\nreturn undefinedName + 1;")},
        {QStringLiteral("formatFooter"), QStringLiteral("return justifyLeft('abcdef', 4);")},
        {QStringLiteral("formatAfterGoods"), QStringLiteral("return justifyLeft('abcde', 4);")},
    })));
    EXPECT_TRUE(formatter.formatGoods({}).isEmpty());
    // Six characters in a width of 4 make justifyLeft fail, and the error costs this call its
    // lines.
    EXPECT_TRUE(formatter.formatFooter({}).isEmpty());
    // One character over the width still passes.
    EXPECT_EQ(formatter.formatAfterGoods({}), QStringList{QStringLiteral("abcde")});
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "ChequeFormatter:ChequeFormatter::formatPrivate; Ошибка выполнения функции formatGoods(). Cтрока 5: "
        "ReferenceError")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ошибка выполнения функции formatFooter(). Cтрока")));
    // The engine is usable again after an error.
    EXPECT_EQ(formatter.formatAfterGoods({}), QStringList{QStringLiteral("abcde")});
}

// The loops stand outside any entry point and so run while the script loads. They cover plain
// loops, two functions calling each other without end, and an array that keeps growing.
TEST_F(ChequeFormatterTest, LoopingLoadIsAbortedAndRejected)
{
    for (const char *loop : {"while (true) {}", "for (;;);", "function f() { f2(); } function f2() { f(); } f();",
                             "var a = []; while (true) a.push(a.length);"}) {
        ChequeFormatter formatter;
        // The first limit, in milliseconds, is for loading and the second for a call, as the 100
        // and 50 in the logged messages show.
        formatter.setTimeLimits(100, 50);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(formatter.loadScript(script({{QStringLiteral("formatGoods"), QStringLiteral("return 'x';")}},
                                                 QString::fromLatin1(loop))))
            << loop;
        // The bound is far above the 100 ms limit, so a slow machine does not fail the test; it
        // catches a load that is not stopped in reasonable time.
        EXPECT_LT(timer.elapsed(), 10000) << loop;
        EXPECT_TRUE(formatter.formatGoods({}).isEmpty()) << loop;
    }
    // One timeout message in the shared log is enough, since the endless recursion may also end by
    // exhausting the stack.
    EXPECT_TRUE(log().contains(QStringLiteral("превышено время выполнения 100 мс")));
}

TEST_F(ChequeFormatterTest, LoopingCallIsAbortedAndTheJobSkipsTheScript)
{
    ChequeFormatter formatter;
    formatter.setTimeLimits(1000, 50);
    // formatGoods loops only when the field loop is '1', so the same loaded script can be seen
    // working, hanging and working again.
    ASSERT_TRUE(formatter.loadScript(script({
        {QStringLiteral("formatGoods"), QStringLiteral("if (f.loop == '1') for (;;) {} return 'line';")},
        {QStringLiteral("formatFooter"), QStringLiteral("return 'footer';")},
    })));
    EXPECT_EQ(formatter.formatGoods({}), QStringList{QStringLiteral("line")});
    EXPECT_TRUE(formatter.formatGoods({{QStringLiteral("loop"), QStringLiteral("1")}}).isEmpty());
    EXPECT_TRUE(formatter.isSkippingCalls());
    // After the timeout even harmless calls give nothing, the footer included, so a hanging script
    // costs a print job one time limit and not one per call.
    EXPECT_TRUE(formatter.formatGoods({}).isEmpty());
    EXPECT_TRUE(formatter.formatFooter({}).isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral(
        "ChequeFormatter::formatPrivate; Ошибка выполнения функции formatGoods(): превышено время выполнения 50 мс.")))
        << log().toStdString();

    // A new job lifts the skipping. The script was never unloaded, so both functions answer again
    // without another loadScript.
    formatter.beginPrintJob();
    EXPECT_EQ(formatter.formatFooter({}), QStringList{QStringLiteral("footer")});
    EXPECT_EQ(formatter.formatGoods({}), QStringList{QStringLiteral("line")});
}

TEST_F(ChequeFormatterTest, ConstructedWithAScript)
{
    // No loadScript call follows: a script passed to the constructor is in force at once.
    ChequeFormatter formatter(nullptr, script({{QStringLiteral("formatGoods"), QStringLiteral("return 'own';")}}));
    EXPECT_EQ(formatter.formatGoods({}), QStringList{QStringLiteral("own")});
}

} // namespace

// The display holder, the display types, codecs, sequences and the file display.
#include "devices/filedisplay.h"
#include "devices/linedisplayholder.h"
#include "devices/serialdisplay.h"
#include "devices/usbhiddisplay.h"
#include "support/testsupport.h"

#include <QTextCodec>

#include <gtest/gtest.h>

using testsupport::hex;

namespace {

// Builds the expected bytes with Qt's own codec, not with the display's encode. IBM866 gives one
// byte a character, so a text padded to 20 characters makes exactly 20 bytes.
QByteArray ibm866(const QString &text)
{
    return QTextCodec::codecForName("IBM866")->fromUnicode(text);
}

// A new holder owns no display, and its calls answer instead of failing. The line calls give 0
// here, while a display whose port is lost gives -1, so a caller can tell the two states apart.
TEST(LineDisplayHolderTest, WithoutADisplayEveryCallAnswersFalseOrZero)
{
    LineDisplayHolder holder;
    EXPECT_FALSE(holder.hasDisplay());
    EXPECT_EQ(holder.displayState(), 0);
    EXPECT_EQ(holder.showLine(QStringLiteral("КАССА 1")), 0);
    EXPECT_EQ(holder.showLines(QStringLiteral("a"), QStringLiteral("b")), 0);
    EXPECT_FALSE(holder.open(QStringLiteral("COM3")));
    EXPECT_FALSE(holder.setModel(QStringLiteral("CUSTOM")));
    EXPECT_FALSE(holder.setCodec(QStringLiteral("IBM 866")));
    EXPECT_FALSE(holder.setInitSequence(QStringLiteral("0c")));
    EXPECT_FALSE(holder.setClearSequence(QStringLiteral("0c")));
    EXPECT_FALSE(holder.setLinesNumber(2));
    EXPECT_FALSE(holder.setCharactersPerLine(20));
    EXPECT_FALSE(holder.setBaudRate(9600));
    EXPECT_FALSE(holder.setMode(QStringLiteral("8N1")));
    EXPECT_FALSE(holder.setTimeout(500));
}

TEST(LineDisplayHolderTest, EachTypeBuildsItsDisplayWithItsModel)
{
    enum Kind { None, File, Serial, Usb };
    struct Case
    {
        const char *type;
        Kind kind;
        int model;
    };
    const Case cases[] = {
        {"NONE", None, 0},
        {"FILE", File, file::Display().model()},
        {"SERIAL", Serial, serial::Custom},
        {"USBHID", Usb, usbhid::Custom},
        {"POSIFLEXUSB", Usb, usbhid::PD_2604},
        {"FIRICH_FV2029", Serial, serial::FV_2029},
        {"CD_7220", Serial, serial::CD_7220},
        {"NCR_5975", Serial, serial::NCR_5975},
        {"PD_2200", Serial, serial::PD_2200},
        {"IBM", Serial, serial::IBM},
        {"ZK2W", Serial, serial::ZK2W},
        {"pd_2200", None, 0}, // compared exactly
        {"OU_2029", None, 0}, // a model, not a type
        {"", None, 0},
    };
    for (const Case &c : cases) {
        LineDisplayHolder holder;
        holder.setDisplay(std::make_unique<file::Display>()); // a former display is replaced
        const bool built = holder.createLineDisplay(QLatin1String(c.type));
        EXPECT_EQ(built, c.kind != None) << c.type;
        // For a refused type this also shows that the former display is gone: createLineDisplay
        // leaves the holder empty and does not keep the file display set above.
        EXPECT_EQ(holder.hasDisplay(), built) << c.type;
        AbstractLineDisplay *d = holder.display();
        if (c.kind == File) {
            // The cast is the check of the class, as dynamic_cast answers nullptr for any other
            // one. The ASSERT has to stand before f is used; when it fails it ends the whole test,
            // so later rows are not tried.
            auto *f = dynamic_cast<file::Display *>(d);
            ASSERT_NE(f, nullptr) << c.type;
            EXPECT_EQ(f->model(), c.model) << c.type;
        } else if (c.kind == Serial) {
            auto *s = dynamic_cast<serial::Display *>(d);
            ASSERT_NE(s, nullptr) << c.type;
            EXPECT_EQ(s->model(), c.model) << c.type;
        } else if (c.kind == Usb) {
            auto *u = dynamic_cast<usbhid::Display *>(d);
            ASSERT_NE(u, nullptr) << c.type;
            EXPECT_EQ(u->model(), c.model) << c.type;
        }
    }
}

TEST(LineDisplayTest, ACodecIsAnyNameTheLookupKnowsElseIbm866)
{
    struct Case
    {
        const char *name;
        const char *kept;
        const char *shown; // "Ж" through the codec in use
    };
    // The three codecs give Ж three different bytes, so the last column proves which one is in
    // use. A known name is kept as it was written, alias and letter case included, while an
    // unknown or empty one is replaced by IBM 866.
    const Case cases[] = {
        {"KOI8-R", "KOI8-R", "\xF6"},
        {"IBM 866", "IBM 866", "\x86"},
        {"Windows-1251", "Windows-1251", "\xC6"},
        {"windows-1251", "windows-1251", "\xC6"},
        {"cp866", "cp866", "\x86"}, // an alias
        {"No such codec", "IBM 866", "\x86"},
        {"", "IBM 866", "\x86"},
    };
    for (const Case &c : cases) {
        file::Display d;
        d.setCodec(QString::fromLatin1(c.name));
        EXPECT_EQ(d.codecName(), QByteArray(c.kept)) << c.name;
        // The qualified call runs the base class's encode, whatever file::Display may declare
        // under the same name.
        EXPECT_EQ(d.AbstractLineDisplay::encode(QStringLiteral("Ж")), QByteArray(c.shown)) << c.name;
    }
}

TEST(LineDisplayTest, SequencesAreHexPairsWithAnythingElseSkipped)
{
    struct Case
    {
        const char *text;
        QByteArray bytes;
    };
    // Digits are gathered across the skipped characters and paired afterwards, in either letter
    // case. In 1B40,0c the comma drops out and leaves 1B, 40 and 0c. A text without a hex digit
    // gives an empty sequence.
    const Case cases[] = {
        {"1b 40 02", hex("1b 40 02")},
        {"1B40,0c", hex("1b 40 0c")},
        {"0x1b", hex("01")}, // the x is skipped, a lone last digit makes no byte
        {"", QByteArray()},
        {"zz", QByteArray()},
    };
    for (const Case &c : cases) {
        file::Display d;
        d.setInitSequence(QString::fromLatin1(c.text));
        d.setClearSequence(QString::fromLatin1(c.text));
        EXPECT_EQ(d.initSequence(), c.bytes) << c.text;
        EXPECT_EQ(d.clearSequence(), c.bytes) << c.text;
    }
}

// Each test gets its own folder, so no file is left over from another test. bytes() reads the file
// while the display is still open, so what a call wrote must have reached the file by the time the
// call returns.
class FileDisplayTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.file(QStringLiteral("display.txt")); }
    QByteArray bytes() const { return testsupport::readAll(path()); }

    testsupport::ScratchDir m_dir;
};

TEST_F(FileDisplayTest, CustomWithAClearSequenceAppendsItBeforeEachGroupOfLines)
{
    ASSERT_TRUE(testsupport::writeAll(path(), "old contents\n"));
    LineDisplayHolder holder;
    ASSERT_TRUE(holder.createLineDisplay(QStringLiteral("FILE")));
    ASSERT_TRUE(holder.setModel(QStringLiteral("CUSTOM")));
    // Both sequences are set before open, because open itself sends the init sequence.
    holder.setClearSequence(QStringLiteral("0c"));
    holder.setInitSequence(QStringLiteral("1b 40"));
    ASSERT_TRUE(holder.open(path()));
    EXPECT_EQ(bytes(), hex("1b 40")) << "the file is emptied, then the init sequence";

    // Two lines of 20 characters, each with its line feed, make 42. The clear byte goes to the
    // file but is left out of the count.
    EXPECT_EQ(holder.showLines(QStringLiteral("ИТОГ"), QStringLiteral("= 100.00")), 42);
    // One text still gives a group of two lines: the second is written blank, so nothing of the
    // former group stays on show.
    EXPECT_EQ(holder.showLine(QStringLiteral("КАССА 1")), 21 + 21);
    const QByteArray line1 = ibm866(QStringLiteral("ИТОГ").leftJustified(20)) + '\n';
    const QByteArray line2 = QByteArray("= 100.00").leftJustified(20) + '\n';
    const QByteArray line3 = ibm866(QStringLiteral("КАССА 1").leftJustified(20)) + '\n';
    const QByteArray blank = QByteArray(20, ' ') + '\n';
    EXPECT_EQ(bytes(), hex("1b 40") + '\x0c' + line1 + line2 + '\x0c' + line3 + blank);
}

TEST_F(FileDisplayTest, OnlyTheCustomModelIsAccepted)
{
    file::Display d;
    EXPECT_FALSE(d.setModel(QStringLiteral("PD_2200")));
    // A refusal does not keep the former model: model() answers -1 until an accepted name sets it
    // again.
    EXPECT_EQ(d.model(), -1);
    EXPECT_TRUE(d.setModel(QStringLiteral("CUSTOM")));
    EXPECT_EQ(d.model(), 0);
}

TEST_F(FileDisplayTest, AFileThatCannotBeOpenedIsRefused)
{
    file::Display d;
    EXPECT_FALSE(d.open(m_dir.file(QStringLiteral("no/such/folder/display.txt"))));
}

TEST_F(FileDisplayTest, TextsArePaddedOrCutAndCannotCarryControlBytes)
{
    struct Case
    {
        const char *text;
        QByteArray line;
    };
    // Ё and ё become Е and е before encoding. Control characters are each replaced by one blank
    // and not removed, so the third text keeps its 13 characters and gets 7 blanks of padding.
    const Case cases[] = {
        {"Ёлка ёж", ibm866(QStringLiteral("Елка еж").leftJustified(20))},
        {"1234567890123456789012345", "12345678901234567890"},
        // A goods name can neither end the file's line nor send a command.
        {"Tea\nCoffee\x1b@\x7f", QByteArray("Tea Coffee @ ").leftJustified(20)},
        {"", QByteArray(20, ' ')},
    };
    for (const Case &c : cases) {
        file::Display d;
        // Opening empties the file, so bytes() holds this row's line alone although the rows share
        // one path. With no model or sequences set, neither init nor clear bytes are expected.
        ASSERT_TRUE(d.open(path()));
        d.setLinesNumber(1);
        EXPECT_EQ(d.showLines({QString::fromUtf8(c.text)}), 21) << c.text;
        EXPECT_EQ(bytes(), c.line + '\n') << c.text;
    }
}

TEST_F(FileDisplayTest, TheLinesAndWidthComeFromTheSettings)
{
    file::Display d;
    d.setLinesNumber(3);
    d.setCharactersPerLine(5);
    ASSERT_TRUE(d.open(path()));
    // Three lines of 5 characters and a line feed make 18. The first text is cut to abcde, and the
    // third line, which has no text, is filled with blanks.
    EXPECT_EQ(d.showLines({QStringLiteral("abcdefg"), QStringLiteral("x")}), 18);
    EXPECT_EQ(bytes(), QByteArray("abcde\nx    \n     \n"));
}

} // namespace

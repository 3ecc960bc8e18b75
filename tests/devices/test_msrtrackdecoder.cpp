/*
 * Feeds made-up key events to MsrTrackDecoder and checks how many tracks complete and which card
 * number comes out. typeText turns a string into key events and counts the calls of feedKey that
 * answer true; the swipe table and the single tests all go through it. A decoder gathers
 * characters from one event to the next, so the order of typing matters, and each test builds its
 * own decoder to start from empty input. Sentinels, separator and layout conversion are set before
 * typing begins.
 */
#include "devices/msrtrackdecoder.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Types text as the reader does: one press (and release) a character; '\n'
// is the Return key.
int typeText(MsrTrackDecoder &decoder, const QString &text, bool releasesToo = true)
{
    int completed = 0;
    for (QChar c : text) {
        // Qt's key codes for Latin letters and digits equal the upper-case character code, so b is
        // sent as 0x42, which is Qt::Key_B, with the typed letter kept in the event's text.
        const int key = c == QLatin1Char('\n') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        const QString typed = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        // Presses and releases go into the same count, so a decoder that acted on both would not
        // give the single track the tests expect.
        completed += decoder.feedKey(&press) ? 1 : 0;
        if (releasesToo) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            completed += decoder.feedKey(&release) ? 1 : 0;
        }
    }
    return completed;
}

// One swipe and its expected result. A row whose typed text is nullptr has its text built in the
// test from tracks.
struct SwipeCase
{
    const char *name;
    const char *typed;
    const char *prefix; // nullptr: the engine's default ";"
    const char *suffix; // nullptr: the default "\?"
    bool convertLocale;
    bool disabled;
    int tracks;
    const char *card;
};

// In the first row the text between the sentinels is 1234567=89, and the part before the separator
// is the card number. Sentinels are matched against the characters as typed: with conversion on, ж
// and a comma still do not count as ; and ?, and have to be set as prefix and suffix. After Return
// the rest, 567=89?, has no prefix and gives nothing.
const SwipeCase kSwipes[] = {
    {"defaults", ";1234567=89?", nullptr, nullptr, true, false, 1, "1234567"},
    {"no separator gives the whole track", ";12345678?", nullptr, nullptr, true, false, 1, "12345678"},
    {"russian layout unmatched sentinels", "ж1234567=89,", nullptr, nullptr, true, false, 0, ""},
    {"russian layout matching sentinels", "жФЫВ1234=89,", "ж", ",", true, false, 1, "ASD1234"},
    {"russian letters kept without convert", "жФЫВ1234=89,", "ж", ",", false, false, 1, "ФЫВ1234"},
    {"five characters ignored", ";12345?", nullptr, nullptr, true, false, 0, ""},
    {"eighty characters accepted", nullptr, nullptr, nullptr, true, false, 1, nullptr},
    {"eighty one characters ignored", nullptr, nullptr, nullptr, true, false, 0, ""},
    {"return mid swipe drops it", ";1234\n567=89?", nullptr, nullptr, true, false, 0, ""},
    {"text before the prefix is cut", "abc;7654321=1?", nullptr, nullptr, true, false, 1, "7654321"},
    {"disabled reader takes nothing", ";1234567=89?", nullptr, nullptr, true, true, 0, ""},
    {"a swipe after a dropped one", ";123?;7777777=1?", nullptr, nullptr, true, false, 1, "7777777"},
};

class SwipeTest : public ::testing::TestWithParam<SwipeCase>
{
};

TEST_P(SwipeTest, TypedKeysGiveTheCardNumber)
{
    const SwipeCase &c = GetParam();
    QString typed = c.typed ? QString::fromUtf8(c.typed) : QString();
    QString card = c.card ? QString::fromUtf8(c.card) : QString();
    if (!c.typed) {
        // The two long rows differ in tracks alone: 1 stands for the accepted length of 80 and 0
        // for the refused 81. Without a separator the whole body is the card number.
        const int length = c.tracks ? 80 : 81;
        const QString body = QString(length, QLatin1Char('5'));
        typed = QLatin1Char(';') + body + QLatin1Char('?');
        card = c.tracks ? body : QString();
    }
    MsrTrackDecoder decoder(false);
    decoder.setDisabled(c.disabled);
    decoder.setConvertLocale(c.convertLocale);
    decoder.setPrefix(c.prefix ? QString::fromUtf8(c.prefix) : QStringLiteral(";"));
    // The string holds a backslash and a question mark, yet a typed ? alone ends the track: the
    // backslash is an escape and not a character of the swipe.
    decoder.setSuffix(c.suffix ? QString::fromUtf8(c.suffix) : QStringLiteral("\\?"));
    decoder.setSeparator(QStringLiteral("="));
    EXPECT_EQ(typeText(decoder, typed), c.tracks);
    if (c.tracks) {
        EXPECT_EQ(decoder.cardNumber(), card);
    }
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTest, ::testing::ValuesIn(kSwipes),
                         [](const ::testing::TestParamInfo<SwipeCase> &info) {
                             // GoogleTest takes only letters and digits in these names, and they
                             // must differ. Blanks are dropped and the next letter is raised, so
                             // "no separator" becomes NoSeparator; a new row's name should hold
                             // nothing but letters, digits and blanks.
                             std::string name;
                             bool up = true;
                             for (const char *p = info.param.name; *p; ++p) {
                                 if (*p == ' ') {
                                     up = true;
                                     continue;
                                 }
                                 name += up ? char(std::toupper(*p)) : *p;
                                 up = false;
                             }
                             return name;
                         });

TEST(MsrTrackDecoder, StartsWithTheReadersOwnSentinels)
{
    MsrTrackDecoder decoder(false);
    EXPECT_EQ(decoder.prefix(), QStringLiteral("%"));
    EXPECT_EQ(decoder.suffix(), QStringLiteral("\\?"));
    EXPECT_EQ(decoder.separator(), QStringLiteral("="));
    EXPECT_FALSE(decoder.convertLocale());
    EXPECT_EQ(typeText(decoder, QStringLiteral("%B4000001234=99?")), 1);
    EXPECT_EQ(decoder.cardNumber(), QStringLiteral("B4000001234"));
}

TEST(MsrTrackDecoder, ABuiltForReleasesDecoderCountsOnlyReleasesAndOtherEventsAreIgnored)
{
    MsrTrackDecoder decoder(true);
    QEvent focus(QEvent::FocusIn);
    EXPECT_FALSE(decoder.feedKey(&focus));
    EXPECT_FALSE(decoder.feedKey(nullptr));
    // Each character arrives as a press and a release. If both were taken, the track would hold
    // its digits doubled and the number below would not match.
    EXPECT_EQ(typeText(decoder, QStringLiteral("%1234567?")), 1);
    EXPECT_EQ(decoder.cardNumber(), QStringLiteral("1234567"));
}

TEST(MsrTrackDecoder, ConvertLayoutMapsEveryRussianKeyToItsLatinOne)
{
    MsrTrackDecoder decoder(false);
    decoder.setPrefix(QStringLiteral(";"));
    decoder.setConvertLocale(true);
    // Punctuation alone is left: only a Russian letter shows the layout.
    ASSERT_EQ(typeText(decoder, QStringLiteral(";.,/№12?")), 1);
    // These six characters complete a track, while five are ignored in the swipe table. With no
    // Russian letter among them, even № stays as typed.
    EXPECT_EQ(decoder.convertLayout(), QStringLiteral(".,/№12"));
    // The engine takes the number of each track, which starts the input afresh.
    decoder.cardNumber();
    ASSERT_EQ(typeText(decoder, QStringLiteral(";ёЁхъ.Б№?")), 1);
    // The Russian letters now settle the layout for the whole track, so the dot becomes / and №
    // becomes #, which were left alone above.
    EXPECT_EQ(decoder.convertLayout(), QStringLiteral("`~[]/<#"));
}

} // namespace

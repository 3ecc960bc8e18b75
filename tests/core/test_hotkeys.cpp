/*
 * Tests the hotkey table, which maps action indexes to texts holding one or more key sequences,
 * and its two ways in: setting a text directly and reading the KEYBOARD section of a configuration
 * file. Texts are split into sequences on lookup, and key presses are turned into sequences that
 * can be compared with them. The table is shared by the whole process, so the fixture puts the
 * initial texts back around each test.
 */
#include "core/configfile.h"
#include "core/hotkeys.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

namespace {

QList<QKeySequence> seqs(std::initializer_list<const char *> texts)
{
    QList<QKeySequence> out;
    // Portable text keeps the expected sequences independent of the system's language.
    for (const char *t : texts)
        out << QKeySequence::fromString(QString::fromLatin1(t), QKeySequence::PortableText);
    return out;
}

class HotkeysTest : public ::testing::Test
{
protected:
    void SetUp() override { hotkeyDefaults(); }
    // Repeated after the test because the table outlives it and other tests in the process would
    // see the changes.
    void TearDown() override { hotkeyDefaults(); }

    // Runs the start-up pass over a KEYBOARD section with the given lines.
    void load(const QString &lines, bool arifmetika, bool supra, bool manzana)
    {
        const QString path = dir.file(QStringLiteral("config.ini"));
        // A failed ASSERT in here leaves only load(), not the test that called it. The lines must
        // stay plain ASCII to read the same in Latin-1 and Windows-1251.
        ASSERT_TRUE(testsupport::writeAll(path, QStringLiteral("[KEYBOARD]\n%1").arg(lines).toLatin1()));
        ConfigFile config(QStringLiteral("Windows-1251"));
        ASSERT_TRUE(config.init(path));
        setHotkeysFromSettings(config, arifmetika, supra, manzana);
    }

    testsupport::ScratchDir dir;
};

TEST_F(HotkeysTest, InitialTable)
{
    const struct { int index; const char *text; } cases[] = {
        {0, "Shift+F3"},  {2, "Escape"},     {7, "Enter,Return"}, {8, "*"},             {22, "Ctrl+1"},
        {23, "Ctrl+2"},   {29, "Ctrl+8"},    {30, "Shift+F8"},    {31, "Shift+F7"},     {32, "Shift+F10"},
        {33, "Shift+F10"}, {34, "Ctrl+Shift+1"}, {35, "Ctrl+Shift+2"}, {42, "Ctrl+Shift+9"}, {43, "Ctrl+Shift+0"},
        {44, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hotkeyText(c.index), QString::fromLatin1(c.text)) << c.index;
    // The last index, 44, starts out empty, so the loop stops one short of it.
    for (int i = 0; i < HOTKEY_COUNT - 1; ++i)
        EXPECT_FALSE(hotkeyText(i).isEmpty()) << i;
}

TEST_F(HotkeysTest, TextsSplitIntoSequences)
{
    // Commas separate the sequences, blanks and tabs around them do not count, and empty pieces
    // are dropped: ",, Ctrl + Shift + 5 ," leaves one sequence.
    const struct { const char *text; QList<QKeySequence> expect; } cases[] = {
        {"Shift+F7, Ctrl+F2", seqs({"Shift+F7", "Ctrl+F2"})},
        {"Enter,Return", seqs({"Enter", "Return"})},
        {"F5,", seqs({"F5"})},
        {",, Ctrl + Shift + 5 ,", seqs({"Ctrl+Shift+5"})},
        {"\tAlt+F4\n", seqs({"Alt+F4"})},
        {"", {}},
    };
    for (const auto &c : cases) {
        setHotkeyText(3, QString::fromLatin1(c.text));
        EXPECT_EQ(hotkeysForAction(3), c.expect) << c.text;
    }
    EXPECT_EQ(hotkeysForAction(44), QList<QKeySequence>());
}

TEST_F(HotkeysTest, IndexesOutsideTheTable)
{
    setHotkeyText(45, QStringLiteral("F9"));
    // Converted to unsigned, -1 becomes the largest value, so this tests the upper bound far
    // beyond the table.
    setHotkeyText(unsigned(-1), QStringLiteral("F9"));
    EXPECT_TRUE(hotkeysForAction(45).isEmpty());
    EXPECT_TRUE(hotkeysForAction(-1).isEmpty());
    // The refused texts must not have landed in some other entry either.
    for (int i = 0; i < HOTKEY_COUNT; ++i)
        EXPECT_NE(hotkeyText(i), QStringLiteral("F9")) << i;
}

TEST_F(HotkeysTest, KeyPressesToSequences)
{
    // A modifier pressed alone gives no sequence. The keypad flag is dropped, so 5 on the keypad
    // equals the plain 5, while the keypad's Enter remains a different key from Return.
    const struct { int key; Qt::KeyboardModifiers mods; QKeySequence expect; } cases[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, QKeySequence()},
        {Qt::Key_Control, Qt::ControlModifier, QKeySequence()},
        {Qt::Key_Alt, Qt::AltModifier, QKeySequence()},
        {Qt::Key_Meta, Qt::MetaModifier, QKeySequence()},
        {Qt::Key_unknown, Qt::NoModifier, QKeySequence()},
        {Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_5)},
        {Qt::Key_5, Qt::KeypadModifier, QKeySequence(Qt::Key_5)},
        {Qt::Key_Enter, Qt::KeypadModifier, QKeySequence(Qt::Key_Enter)},
        {Qt::Key_F4, Qt::AltModifier | Qt::MetaModifier, QKeySequence(Qt::ALT | Qt::META | Qt::Key_F4)},
    };
    for (const auto &c : cases) {
        const QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(keySequenceFromEvent(press), c.expect) << c.key;
    }
    const QKeyEvent ctrl6(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier);
    // Ties both sides together: a real key press compares equal to what the table holds for an
    // action.
    EXPECT_EQ(hotkeysForAction(3), QList<QKeySequence>{keySequenceFromEvent(ctrl6)});
}

TEST_F(HotkeysTest, SettingsPassWithModulesOff)
{
    load(QStringLiteral("FavoritesModifiers = Alt\nTOTAL = F12\nARIFMETIKA = F9\n"), false, false, false);
    // The settings pass puts the ten favourites at 35 to 44, digits 1 to 9 and then 0, so index 35
    // changes from Ctrl+Shift+2 to Alt+1 and index 44 is filled for the first time.
    EXPECT_EQ(hotkeyText(35), QStringLiteral("Alt+1"));
    EXPECT_EQ(hotkeyText(43), QStringLiteral("Alt+9"));
    EXPECT_EQ(hotkeyText(44), QStringLiteral("Alt+0"));
    EXPECT_EQ(hotkeysForAction(44), seqs({"Alt+0"}));
    EXPECT_EQ(hotkeyText(19), QStringLiteral("F12"));
    EXPECT_EQ(hotkeyText(22), QStringLiteral("Alt+F6")); // the setting's default, not the initial text
    // Both entries are emptied when their modules are off, even though the file has a line for
    // ARIFMETIKA.
    EXPECT_TRUE(hotkeysForAction(31).isEmpty());
    EXPECT_TRUE(hotkeysForAction(32).isEmpty());
    EXPECT_EQ(hotkeyText(33), QStringLiteral("Shift+F10"));
    // The entry just before the favourites keeps its initial text here, and changes to Shift+F11
    // when the modules are on.
    EXPECT_EQ(hotkeyText(34), QStringLiteral("Ctrl+Shift+1"));
    EXPECT_EQ(hotkeyText(23), QStringLiteral("Ctrl+2"));
}

TEST_F(HotkeysTest, SettingsPassWithModulesOn)
{
    load(QStringLiteral("SUPRA = Ctrl+F9\n"), true, true, true);
    // Without a FavoritesModifiers line the modifier is Ctrl, not the Ctrl+Shift of the initial
    // table.
    EXPECT_EQ(hotkeyText(35), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(hotkeyText(44), QStringLiteral("Ctrl+0"));
    EXPECT_EQ(hotkeyText(31), QStringLiteral("Shift+F8"));
    EXPECT_EQ(hotkeyText(32), QStringLiteral("Ctrl+F9"));
    EXPECT_EQ(hotkeyText(33), QStringLiteral("Shift+F10"));
    EXPECT_EQ(hotkeyText(34), QStringLiteral("Shift+F11"));
    // Each listed setting must reach its own entry; two settings with different defaults sharing
    // an index would fail here.
    for (const HotkeySetting &s : hotkeySettings())
        EXPECT_EQ(hotkeyText(s.index), QString::fromLatin1(s.defaultText)) << s.key;
    EXPECT_EQ(hotkeySettings().size(), 23);
}

} // namespace

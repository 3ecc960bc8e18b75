/*
 * Keeps the key texts of the cashier actions in one process-wide table and turns them into key
 * sequences on request. The table starts from built-in texts, and the settings functions then
 * overwrite single entries through setHotkeyText. Texts are stored unparsed; hotkeysForAction
 * parses them at each call, so a changed entry takes effect at the next lookup.
 * keySequenceFromEvent builds the matching form from a key press. Access to the table is not
 * locked.
 */
#include "core/hotkeys.h"

#include "core/configfile.h"

#include <QKeyEvent>
#include <QRegExp>
#include <QStringList>

namespace {

QStringList initialTexts()
{
    // Position is the action's index, so a text inserted or dropped here shifts the ones after it.
    // This block fills 0 to 22.
    QStringList t = {
        QStringLiteral("Shift+F3"),     QStringLiteral("Alt+F4"),       QStringLiteral("Escape"),
        QStringLiteral("Ctrl+F6"),      QStringLiteral("Shift+F6"),     QStringLiteral("Alt+F7"),
        QStringLiteral("F11"),          QStringLiteral("Enter,Return"), QStringLiteral("*"),
        QStringLiteral("Shift+F9"),     QStringLiteral("Alt+F2"),       QStringLiteral("Shift+F2"),
        QStringLiteral("Ctrl+F2"),      QStringLiteral("F1"),           QStringLiteral("F4"),
        QStringLiteral("Alt+F5"),       QStringLiteral("Shift+F1"),     QStringLiteral("F3"),
        QStringLiteral("F5"),           QStringLiteral("F2"),           QStringLiteral("Enter,Return"),
        QStringLiteral("F6"),           QStringLiteral("Ctrl+1"),
    };
    for (int i = 2; i <= 8; ++i) // 23 to 29
        t << QStringLiteral("Ctrl+%1").arg(i);
    t << QStringLiteral("Shift+F8")      // 30
      << QStringLiteral("Shift+F7")      // 31
      << QStringLiteral("Shift+F10")     // 32
      << QStringLiteral("Shift+F10")     // 33
      << QStringLiteral("Ctrl+Shift+1"); // 34
    for (int i = 2; i <= 9; ++i)         // 35 to 42
        t << QStringLiteral("Ctrl+Shift+%1").arg(i);
    t << QStringLiteral("Ctrl+Shift+0") // 43
      << QString();                     // 44
    Q_ASSERT(t.size() == HOTKEY_COUNT);
    return t;
}

QStringList &table()
{
    static QStringList t = initialTexts();
    return t;
}

} // namespace

void hotkeyDefaults()
{
    table() = initialTexts();
}

void setHotkeyText(unsigned index, const QString &text)
{
    // A negative id passed through setHotKey turns into a huge unsigned number and is dropped here
    // too.
    if (index >= unsigned(HOTKEY_COUNT))
        return;
    table()[int(index)] = text;
}

QString hotkeyText(int index)
{
    if (unsigned(index) >= unsigned(HOTKEY_COUNT))
        return QString();
    return table().at(index);
}

QList<QKeySequence> hotkeysForAction(int index)
{
    QList<QKeySequence> out;
    if (unsigned(index) >= unsigned(HOTKEY_COUNT))
        return out;
    static const QRegExp blanks(QStringLiteral("\\s"));
    // "Enter,Return" gives two sequences, and "F1,,F2" also gives two because empty parts are
    // skipped. Since the comma separates, it cannot itself be named as a key by its character.
    const QStringList parts = table().at(index).split(QLatin1Char(','), Qt::SkipEmptyParts, Qt::CaseSensitive);
    for (QString part : parts) {
        // Blanks go before parsing, so "Ctrl + F6" reads the same as "Ctrl+F6".
        part.remove(blanks);
        // Settings are written with English key names whatever the locale.
        out << QKeySequence::fromString(part, QKeySequence::PortableText);
    }
    return out;
}

QKeySequence keySequenceFromEvent(const QKeyEvent &event)
{
    const int key = event.key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt
        || key == Qt::Key_unknown)
        return QKeySequence();
    // QKeySequence compares the key and its modifier bits as one number, so a leftover keypad bit
    // would keep the press from equalling a sequence parsed from the table.
    const int modifiers = int(event.modifiers()
                              & (Qt::ShiftModifier | Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier));
    // F6 pressed with Control gives the same value as the parsed text "Ctrl+F6".
    return QKeySequence(key | modifiers);
}

const QVector<HotkeySetting> &hotkeySettings()
{
    static const QVector<HotkeySetting> settings = {
        {0, "BEEP", "Shift+F3"},
        {1, "CLOSE", "Alt+F4"},
        {2, "CANCEL", "Escape"},
        {3, "CASH_IN", "Ctrl+F6"},
        {4, "CASH_OUT", "Shift+F6"},
        {5, "DRAWER", "Alt+F7"},
        {6, "LOGON", "F11"},
        {7, "PROD_CODE", "Enter,Return"},
        {8, "QTY", "*"},
        {9, "WM_GET_QTY", "Shift+F9"},
        {10, "REC_ADJUST", "Alt+F2"},
        {11, "REC_COPY", "Shift+F2"},
        {12, "REC_VOID", "Ctrl+F2"},
        {13, "REFERENCE", "F1"},
        {14, "REPEAT", "F4"},
        {15, "REPORTS", "Alt+F5"},
        {16, "SALE_RETURN", "Shift+F1"},
        {17, "STATUS", "F3"},
        {18, "SUBTOTAL", "F5"},
        {19, "TOTAL", "F2"},
        {20, "YES", "Enter,Return"},
        {21, "PRINT_GOODS", "F6"},
        {22, "CUSTOMER_ADDRESS", "Alt+F6"},
    };
    return settings;
}

void setFavoriteHotkeysFromSettings(ConfigFile &config)
{
    const QString modifiers = config.getString(QStringLiteral("KEYBOARD"), QStringLiteral("FavoritesModifiers"), QStringLiteral("Ctrl"));
    // With the modifier Ctrl, n = 1 puts "Ctrl+1" in entry 35, and n = 10 puts "Ctrl+0" in entry
    // 44, as 10 % 10 is 0.
    for (int n = 1; n <= 10; ++n) // favourite 10 takes the digit 0
        setHotkeyText(unsigned(34 + n), QStringLiteral("%1+%2").arg(modifiers).arg(n % 10));
}

void setKeyboardHotkeysFromSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("KEYBOARD");
    // The target comes from the entry's own index, not from its place in the list.
    for (const HotkeySetting &s : hotkeySettings())
        setHotkeyText(unsigned(s.index),
                      config.getString(section, QString::fromLatin1(s.key), QString::fromLatin1(s.defaultText)));
}

void setArifmetikaHotkeyFromSettings(ConfigFile &config, bool enabled)
{
    // With the module off the setting is not read, and the empty text makes hotkeysForAction
    // return no sequences, so the built-in text of this entry does not stay active.
    setHotkeyText(31, enabled ? config.getString(QStringLiteral("KEYBOARD"), QStringLiteral("ARIFMETIKA"), QStringLiteral("Shift+F8"))
                              : QString());
}

void setSupraHotkeyFromSettings(ConfigFile &config, bool enabled)
{
    setHotkeyText(32, enabled ? config.getString(QStringLiteral("KEYBOARD"), QStringLiteral("SUPRA"), QStringLiteral("Shift+F7"))
                              : QString());
}

void setManzanaHotkeys(bool enabled)
{
    // There is no else branch: switched off, entries 33 and 34 keep the texts they already had,
    // unlike the two module keys above, which are emptied.
    if (enabled) {
        setHotkeyText(33, QStringLiteral("Shift+F10"));
        setHotkeyText(34, QStringLiteral("Shift+F11"));
    }
}

void setHotkeysFromSettings(ConfigFile &config, bool arifmetikaEnabled, bool supraEnabled, bool manzanaEnabled)
{
    // The steps write separate entries (35 to 44, 0 to 22, 31, 32, then 33 and 34), so none
    // overwrites another's result. Entries 23 to 30 are not touched, and nothing is reset first;
    // hotkeyDefaults does that.
    setFavoriteHotkeysFromSettings(config);
    setKeyboardHotkeysFromSettings(config);
    setArifmetikaHotkeyFromSettings(config, arifmetikaEnabled);
    setSupraHotkeyFromSettings(config, supraEnabled);
    setManzanaHotkeys(manzanaEnabled);
}

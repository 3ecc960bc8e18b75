#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QVector>

class ConfigFile;
class QKeyEvent;

// The program-wide table of 45 key texts, one per keyboard action of the
// cashier screens. A text may hold several key sequences separated by ",".
enum { HOTKEY_COUNT = 45 };

// Restores the 45 initial texts.
void hotkeyDefaults();
// Index above 44 is ignored.
void setHotkeyText(unsigned index, const QString &text);
inline void setHotKey(int id, const QString &keys) { setHotkeyText(unsigned(id), keys); }
QString hotkeyText(int index);

// The key sequences of one action, in the order of its text; empty for an
// index outside 0..44 or an empty text.
QList<QKeySequence> hotkeysForAction(int index);

// One-key sequence of a key press with its Shift, Meta, Control and Alt bits;
// empty for a lone modifier key or an unknown key. The keypad bit is dropped,
// so a keypad digit matches the main one.
QKeySequence keySequenceFromEvent(const QKeyEvent &event);

// A table entry that the KEYBOARD settings section fills: its index, the
// setting key and the default used when the key is absent.
struct HotkeySetting
{
    int index;
    const char *key;
    const char *defaultText;
};
// Entries 0 to 22, in index order.
const QVector<HotkeySetting> &hotkeySettings();

// The start-up pass over the KEYBOARD section: the favourites (35 to 44) from
// FavoritesModifiers, then 0 to 22, then the module keys 31 and 32 (empty
// when their module is off) and, only with Manzana on, its fixed keys 33, 34.
void setHotkeysFromSettings(ConfigFile &config, bool arifmetikaEnabled, bool supraEnabled, bool manzanaEnabled);
// The same pass in the pieces that start-up runs at different points, each
// module key only once its module's switch is known.
void setFavoriteHotkeysFromSettings(ConfigFile &config);
void setKeyboardHotkeysFromSettings(ConfigFile &config);
void setArifmetikaHotkeyFromSettings(ConfigFile &config, bool enabled);
void setSupraHotkeyFromSettings(ConfigFile &config, bool enabled);
void setManzanaHotkeys(bool enabled);

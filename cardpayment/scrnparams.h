#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace PayScreen {
// How the cashier answered a terminal screen: cancelled (Escape in the
// menu, Return on an empty input), a text entered, or a menu item chosen.
enum ScreenAnswerSign { SAS_CANCEL = 0, SAS_TEXT = 1, SAS_ITEM = 2 };
} // namespace PayScreen

// One screen of the terminal dialog, as an engine asks for it.
struct ScrnParams
{
    // Bits of visibleBlocks.
    enum Block { BlockTitle = 1, BlockLines = 2, BlockInput = 4, BlockMenu = 8 };

    QString title;
    // Item n is chosen by the digit n; an empty text hides its item.
    QStringList menuItems;
    // Empty lines are not shown.
    QStringList textLines;
    QString inputLabel;
    // Shown selected.
    QString inputText;
    // The whole input must match it; empty: anything.
    QString inputPattern;
    // Password characters.
    bool echoMode = false;
    int visibleBlocks = BlockTitle | BlockLines;
    // The engine's thread waits for the answer; the dialog does not read it.
    bool awaitsAnswer = false;
};

Q_DECLARE_METATYPE(ScrnParams)
Q_DECLARE_METATYPE(PayScreen::ScreenAnswerSign)

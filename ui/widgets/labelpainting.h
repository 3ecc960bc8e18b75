#pragma once

#include <QRect>
#include <QWidget>

// What the self-painted labels share: the frame rectangle (half the pen
// inside the widget, the right and bottom edges one pixel in) and the text
// flags (single line, '&' marks a mnemonic).
namespace labelpainting {

inline QRect frameRect(const QWidget &widget, int frame)
{
    const int h = frame / 2;
    return widget.rect().adjusted(h, h, -h - 1, -h - 1);
}

inline int textFlags(Qt::Alignment alignment, bool wordWrap)
{
    return int(alignment) | Qt::TextSingleLine | Qt::TextShowMnemonic | (wordWrap ? Qt::TextWordWrap : 0);
}

inline QFont withWeight(QFont font, bool bold)
{
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

inline QFont withPointSize(QFont font, int size)
{
    font.setPointSize(size);
    return font;
}

} // namespace labelpainting

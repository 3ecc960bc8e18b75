#pragma once

#include "ui/dialogs/touchbutton.h"
#include "ui/widgets/flattextlabel.h"

#include <QBoxLayout>
#include <QFont>
#include <QPalette>

// The look the dialog screens share: bold captions and titles of 20 points,
// titles on the palette's Mid colour.
namespace dialoglook {

// The cashier's code-entry key (KEYBOARD PROD_CODE), which also confirms a choice.
enum { HotkeyProdCode = 7 };

inline QFont boldFont(QFont font, int pointSize)
{
    font.setBold(true);
    font.setPointSize(pointSize);
    return font;
}

inline FlatTextLabel *boldLine(const QString &text, QWidget *parent, int frame = 1)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBold(true);
    label->setPointSize(20);
    label->setFrame(frame);
    return label;
}

inline FlatTextLabel *titleLine(const QString &text, QWidget *parent, int frame = 1)
{
    FlatTextLabel *label = boldLine(text, parent, frame);
    label->setBackBrush(parent->palette().brush(QPalette::Active, QPalette::Mid));
    return label;
}

// A touch button placed in a screen's button row.
inline QPushButton *addTouchButton(const QString &text, int stretch, QBoxLayout *row, QWidget *parent)
{
    QPushButton *button = makeTouchButton(text, parent);
    row->addWidget(button, stretch);
    return button;
}

} // namespace dialoglook

#pragma once

#include "ui/widgets/flattextlabel.h"

#include <QBoxLayout>
#include <QFont>
#include <QPalette>
#include <QPushButton>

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

// A button of the touch layouts' row: at least 60 pixels high, never taking
// the focus from the screen's input line.
inline QPushButton *addTouchButton(const QString &text, int stretch, QBoxLayout *row, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(60);
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button, stretch);
    return button;
}

} // namespace dialoglook

#pragma once

#include <QPushButton>

// A button of the touch layouts: at least 60 pixels high, a finger-sized
// bold text, and never the keyboard focus (the page's input keeps it).
inline QPushButton *makeTouchButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(60);
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(14);
    button->setFont(font);
    return button;
}

#pragma once

#include <QCoreApplication>
#include <QKeyEvent>

// The "back" of the touch screens: an Escape key press posted to the screen
// itself, so the window's cancel handling leaves it as the cancel key would.
inline void postEscapeKeyPress(QObject *screen)
{
    QCoreApplication::postEvent(screen, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

// Counts the Escape presses that reach the object it filters: the "back" of
// the touch screens posts one to the screen itself.
class EscapeCounter : public QObject
{
public:
    int count = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

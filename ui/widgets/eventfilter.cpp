/*
 * Sends navigation key presses to one of two targets by key alone, whichever watched object they
 * came from. A target that is unset or destroyed leaves the key to normal delivery.
 */
#include "ui/widgets/eventfilter.h"

#include <QKeyEvent>

namespace arifmetika {

EventFilter::EventFilter(QObject *parent) : QObject(parent) {}

void EventFilter::setHorizontalTarget(QObject *target)
{
    horizontal = target;
}

void EventFilter::setVerticalTarget(QObject *target)
{
    vertical = target;
}

bool EventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        switch (key) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // event() is called directly because a send through the application would run this
            // filter again if it is installed on the target, and the same key would come back here
            // without end.
            if (vertical)
                return vertical->event(event);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (horizontal)
                return horizontal->event(event);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace arifmetika

/*
 * Hands key presses between an input and a table by calling the other one's event() from the
 * filter. The owner calls setTargets() and installs the object as filter on both; a press is
 * redirected when it comes from one of them, suits the other and the other still exists.
 */
#include "ui/widgets/edittableeventsdispatcher.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

bool isTableKey(int key)
{
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool isInputKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

EditTableEventsDispatcher::EditTableEventsDispatcher(QObject *parent)
    : QObject(parent)
{
}

// The targets are held weakly: once one is destroyed its pointer reads null and keys stay where
// they were pressed.
void EditTableEventsDispatcher::setTargets(QObject *input, QAbstractItemView *table)
{
    m_input = input;
    m_table = table;
}

bool EditTableEventsDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || !event || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // A plain QObject pointer, because event() is public there but protected in QAbstractItemView.
    QObject *target = nullptr;
    if (watched == m_input && m_table && isTableKey(key))
        target = m_table;
    else if (watched == m_table && m_input && isInputKey(key))
        target = m_input;
    if (!target)
        return QObject::eventFilter(watched, event);
    // The result also decides the delivery: true ends it here, false lets the watched object have
    // the key as well.
    emit refresh();
    // Straight to the target's own handling, past its filters: the filter
    // is installed on both, so a filtered send would bounce back.
    return target->event(event);
}

/*
 * Forwards raise and activate requests to Qt's own window calls, ignoring a null window, through a
 * service pointer that can be swapped atomically.
 */
#include "platform/windowfocus.h"

#include <QWidget>

#include <atomic>

namespace platform {

namespace {

class SystemWindowFocus : public WindowFocus
{
public:
    void raise(QWidget *window) override
    {
        if (window)
            window->raise();
    }
    void activate(QWidget *window) override
    {
        if (window)
            window->activateWindow();
    }
};

SystemWindowFocus g_systemFocus;
std::atomic<WindowFocus *> g_focus{&g_systemFocus};

} // namespace

WindowFocus &windowFocus()
{
    return *g_focus.load();
}

void setWindowFocus(WindowFocus *focus)
{
    // A replacement must stay alive until it is itself replaced.
    g_focus.store(focus ? focus : &g_systemFocus);
}

} // namespace platform

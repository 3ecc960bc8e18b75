#pragma once

class QWidget;

// Bringing a top-level window to the front and giving it the keyboard focus
// (SetForegroundWindow and SetFocus on Windows). The program goes through
// windowFocus(), so tests put a counting fake in its place.
namespace platform {

class WindowFocus
{
public:
    virtual ~WindowFocus() = default;
    // Raises the window above the others.
    virtual void raise(QWidget *window) = 0;
    // Makes it the active window, the one that gets the keys.
    virtual void activate(QWidget *window) = 0;
};

// The process-wide focus service: the window system's unless replaced.
WindowFocus &windowFocus();
// Replaces it (nullptr puts the real one back); the caller keeps ownership.
void setWindowFocus(WindowFocus *focus);

} // namespace platform

#pragma once

#include "core/cashcontrollerwindow.h"
#include "ui/windowparts.h"

class CashMainWidget;
class QWidget;

// The main window's screen stack: which screen shows a state, and what
// entering and leaving a screen does.
class ScreenStack
{
public:
    ScreenStack(CashMainWidget &window, const WindowParts &parts);

    // Adds a screen and returns its index; the stack sizes it to the window.
    int add(QWidget *screen);
    // Every screen but the card terminal's and the modules', in the order
    // of their indexes.
    void addScreens();

    // The stack index of a state's screen (module screens: 0 until hosted).
    int indexOfState(CashStateId state) const;
    int currentStateId() const;
    bool isItemEntryScreen() const;

    // Shows the screen of a state, then resets what that state starts anew.
    void showState(CashStateId state);
    // Shows the screen at an index: the current one is left, the new one
    // entered; an index outside the stack is ignored.
    void show(int index);
    void enter(int index);
    void leave(int index);
    // The module screen hosted at that index, or null.
    QWidget *hostedModuleScreen(int index) const;

private:
    CashMainWidget &window;
    const WindowParts p;
};

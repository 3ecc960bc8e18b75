#pragma once

#include "core/cashcurrency.h"
#include "core/cashstateid.h"

// What the screen state machine tells the main window.
class CashControllerWindow
{
public:
    virtual ~CashControllerWindow() = default;

    // Brings the screen of the state to the front.
    virtual void setCurrentIndexNum(CashStateId state) = 0;
    // The state whose screen is in front (0 when none matches).
    virtual int currentStateId() const = 0;
    virtual void restrictionExit() = 0;
    virtual void setCloseChequeLocked(bool locked) = 0;
    // 0 makes the cash in/out screen a cash-in screen, 1 a cash-out screen.
    virtual void setCashInOutType(int type) = 0;
    virtual void prepareCashOut(const CashCurrency &amount, bool clear) = 0;
    virtual void setProgressRange(int maximum, int minimum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual bool isExternalAuthMode() const = 0;
    // Runs the message screen's stored continuation.
    virtual void messageExit() = 0;
    virtual void resetDocumentSearch() = 0;
};

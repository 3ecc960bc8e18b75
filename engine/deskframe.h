#pragma once

#include "cashcontrol/cashcontrol.h"
#include "engine/cashwindow.h"

#include <QString>

#include <initializer_list>

// What an area of the engine may ask of the desk as a whole: the window,
// the messages, the login label, the customer display, the receipt's
// header and cashier views and the cash-control context. The engine
// implements it; a test hands an area a recording one.
class DeskFrame
{
public:
    // A button of the message screen. A button left out keeps what the
    // window shows on it.
    struct MessageButton
    {
        MessageButton(int number, bool visible, const QString &key = QString(), const QString &label = QString())
            : number(number), visible(visible), key(key), label(label)
        {
        }
        int number;
        bool visible;
        QString key;
        QString label;
    };
    using Buttons = std::initializer_list<MessageButton>;

    virtual ~DeskFrame() = default;

    // --- the window ---
    // The attached main window, or the inert one that shows nothing.
    virtual CashWindow &window() const = 0;
    virtual bool hasWindow() const = 0;

    // --- messages ---
    // The message screen: the buttons named, a title, a text, the mask of
    // the visible buttons and the handler of its end (none: the window's
    // default end).
    virtual void showMessageBox(const QString &title, const QString &text, int mask, Buttons buttons,
                                CashWindow::MessageHandler handler = nullptr) = 0;
    // Button 2 "Отмена" / "Продолжить" only.
    virtual void showRefusal(const QString &title, const QString &text) = 0;
    virtual void showStandardMessage(const QString &title, const QString &text) = 0;
    // The engine's message box: the printer operation in progress is
    // abandoned first.
    virtual void showMessage(const QString &text) = 0;
    // A critical state of the printer, reported as the printer reports its own.
    virtual void showPrinterCriticalError(const QString &text) = 0;
    // The write failure and the lack of disk space end the program.
    virtual void showWriteErrorMessage(const QString &path) = 0;
    virtual void showNoSpaceMessage() = 0;
    virtual int closeApplication() = 0;
    // Shown and logged once there is a window: a warning with button 2 only.
    virtual void showWarning(const QString &text) = 0;
    // The login screen's label, shown for ms milliseconds.
    virtual void showLoginLabel(const QString &text, int ms) = 0;

    // --- the customer display ---
    virtual void showCustomerDisplayText(const QString &text, bool centred) = 0;

    // --- the receipt views ---
    virtual void refreshHeaderView() = 0;
    virtual void refreshUserView() = 0;

    // --- the cash-control feed ---
    virtual CashControl::Context cashControlContext() const = 0;
};

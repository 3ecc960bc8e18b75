/*
 * Stands in for the cashier's desk in tests: the message overrides append to one list in call
 * order, so a test clears the list before a step and then compares what the step added. The
 * customer display text and the view refreshes leave no entry, and the handler passed with a
 * message box is dropped, so a question put that way gets no answer.
 */
#pragma once

#include "engine/deskframe.h"
#include "engine/inertwindow.h"

#include <QStringList>

// A desk for an area built without the engine: it records every message it
// is asked to show, one line each ("refusal title|text"), and answers the
// window questions with the inert window.
class RecordingDeskFrame : public DeskFrame
{
public:
    CashWindow &window() const override { return window_; }
    bool hasWindow() const override { return false; }
    void showMessageBox(const QString &title, const QString &text, int mask, Buttons,
                        CashWindow::MessageHandler) override
    {
        // The mask goes last in decimal, so title A, text B and mask 2 give "box A|B|2".
        shown << QStringLiteral("box %1|%2|%3").arg(title, text).arg(mask);
    }
    void showRefusal(const QString &title, const QString &text) override
    {
        shown << QStringLiteral("refusal %1|%2").arg(title, text);
    }
    void showStandardMessage(const QString &title, const QString &text) override
    {
        shown << QStringLiteral("standard %1|%2").arg(title, text);
    }
    void showMessage(const QString &text) override { shown << QStringLiteral("message ") + text; }
    void showPrinterCriticalError(const QString &text) override { shown << QStringLiteral("printer ") + text; }
    void showWriteErrorMessage(const QString &path) override { shown << QStringLiteral("write ") + path; }
    void showNoSpaceMessage() override { shown << QStringLiteral("no space"); }
    int closeApplication() override
    {
        shown << QStringLiteral("close");
        return 0;
    }
    void showWarning(const QString &text) override { shown << QStringLiteral("warning ") + text; }
    void showLoginLabel(const QString &text, int ms) override
    {
        shown << QStringLiteral("login label %1|%2").arg(text).arg(ms);
    }
    void showCustomerDisplayText(const QString &, bool) override {}
    void refreshHeaderView() override {}
    void refreshUserView() override {}
    CashControl::Context cashControlContext() const override { return {}; }

    QStringList shown;

private:
    // Mutable because window() is const but returns a reference through which the window can be
    // changed.
    mutable InertWindow window_;
};
